/*
 * Cuts marked-up text into items in one pass from left to right. A line switch yields no item but
 * sets or clears a flag that outlives the items, and later plain characters take the set flags up
 * as prefixes. Percent codes and brace groups are copied as they stand, without these prefixes.
 */
#include "src/entity/KvCurveTextSplitter.h"

namespace pravel::entity {

namespace {

bool IsPercentLetter(char16_t c) {
    return c == u'c' || c == u'd' || c == u'p' || c == u'x' || c == u'%';
}

bool IsGroupLetter(char16_t c) {
    return c == u'D' || c == u'F' || c == u'R' || c == u'S' || c == u'V' || c == u'f';
}

} // namespace

std::vector<std::u16string> KvSplitCurveTextContent(const std::u16string& i_sContent) {
    std::vector<std::u16string> items;
    bool underline = false;
    bool overline = false;
    bool midline = false;
    const std::size_t n = i_sContent.size();
    std::size_t i = 0;
    while (i < n) {
        const char16_t c = i_sContent[i];
        const char16_t next = i + 1 < n ? i_sContent[i + 1] : u'\0';
        if (c == u'%') {
            if (i + 1 < n && IsPercentLetter(next)) {
                items.push_back(i_sContent.substr(i, 2));
                i += 2;
            } else {
                // A '%' without a code letter still takes a place as an empty item, and only the
                // '%' is consumed: "5%a" gives "5", "" and "a".
                items.emplace_back();
                i += 1;
            }
            continue;
        }
        if (c == u'{') {
            if (next == u'\\' && i + 2 < n && IsGroupLetter(i_sContent[i + 2])) {
                // The search starts past the group letter and stops at the first '}', so "{\Fx}y"
                // gives "{\Fx}" and then "y".
                const std::size_t close = i_sContent.find(u'}', i + 3);
                const std::size_t end = close == std::u16string::npos ? n : close + 1;
                items.push_back(i_sContent.substr(i, end - i));
                i = end;
            } else {
                items.emplace_back(u"{");
                i += 1;
            }
            continue;
        }
        if (c == u'\\') {
            switch (next) {
            case u'L':
                underline = true;
                break;
            case u'l':
                underline = false;
                break;
            case u'O':
                overline = true;
                break;
            case u'o':
                overline = false;
                break;
            case u'M':
                midline = true;
                break;
            case u'm':
                midline = false;
                break;
            default:
                break;
            }
            // A backslash at the very end has no partner, so i moves by one and does not pass n.
            i += i + 1 < n ? 2 : 1;
            continue;
        }
        std::u16string item;
        // The prefix order is fixed whatever the order of the switches: "\O\La" gives "\L\Oa".
        if (underline)
            item += u"\\L";
        if (overline)
            item += u"\\O";
        if (midline)
            item += u"\\M";
        item += c;
        items.push_back(std::move(item));
        i += 1;
    }
    return items;
}

} // namespace pravel::entity
