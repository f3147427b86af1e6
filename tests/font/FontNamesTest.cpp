// The names of fonts that need no font list: the localised names of common Chinese fonts (GetUseCFontName),
// the built-in shape fonts (IsNorvShxFont) and the records of a 'name' table.
#include "platform/win/Utf.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/CUniqueFontNameGetter.h"

#include <gtest/gtest.h>

namespace {

TEST(FontNames, UseCFontNameMapsEnglishNamesOfChineseFonts) {
    // Mirrol's texts of these strings are the fonts' own family names ("SimSun", "@SimSun", ...).
    const struct {
        const char16_t* name;
        int result;
        const char16_t* out;
    } cases[] = {
        {u"simsun", 1, u"simsun"}, // compared case-sensitively: no entry, the name is its own result
        {u"SimSun", 1, u"SimSun"},
        {u"@SimSun", 1, u"SimSun"}, // the leading "@" of the result is removed
        {u"@LiSu", 1, u"LiSu"},
        {u"FangSong_GB2312", 1, u"FangSong_GB2312"},
        {u"@KaiTi_GB2312", 1, u"KaiTi_GB2312"},
        {u"@Arial", 1, u"Arial"},
        {u"@", 0, u""},
        {u"", 0, u""},
    };
    for (const auto& c : cases) {
        CString out = u"unchanged";
        EXPECT_EQ(CKvFontManager::GetUseCFontName(CString(c.name), out), c.result)
            << pravel::win::Utf16ToUtf8(c.name);
        EXPECT_EQ(out, CString(c.out));
    }
}

TEST(FontNames, NorvShxFontsAreTheTenBuiltInTextFonts) {
    const struct {
        const char16_t* name;
        bool norv;
    } cases[] = {
        {u"iso9.FNT", true},    {u"norvdx.fnt", true},    {u"NORV_1.fnt", true},
        {u"simplex.fnt", true}, {u"my norv4.fnt", true}, // the display name found inside the name
        {u"RIROR.shx", false},  {u"KVGDTSHP.shx", false}, {u"iso9.shx", false},
        {u"", false},           {u"SimSun", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKvFontManager::IsNorvShxFont(CString(c.name)), c.norv) << pravel::win::Utf16ToUtf8(c.name);
}

// A 'name' table with a Macintosh record, a Windows record (UTF-16BE) and a record whose string lies outside
// the table, which is left out.
TEST(FontNames, NameTableRecords) {
    std::vector<BYTE> t = {0, 0, 0, 3, 0, 42};
    const auto record = [&](int platform, int encoding, int language, int id, int length, int offset) {
        for (int v : {platform, encoding, language, id, length, offset}) {
            t.push_back(static_cast<BYTE>(v >> 8));
            t.push_back(static_cast<BYTE>(v));
        }
    };
    record(1, 0, 0, 1, 4, 0);
    record(3, 1, 1033, 4, 6, 4);
    record(3, 1, 1033, 1, 200, 0);
    for (char c : std::string("Sans"))
        t.push_back(static_cast<BYTE>(c));
    for (char16_t c : std::u16string(u"S\u00e9r")) {
        t.push_back(static_cast<BYTE>(c >> 8));
        t.push_back(static_cast<BYTE>(c));
    }
    const auto records = CUniqueFontNameGetter::ParseNameTable(t);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].platform, 1);
    EXPECT_EQ(records[0].nameId, 1);
    EXPECT_EQ(records[0].text, CString(u"Sans"));
    EXPECT_EQ(records[1].language, 1033);
    EXPECT_EQ(records[1].nameId, 4);
    EXPECT_EQ(records[1].text, CString(u"S\u00e9r"));
    // Cut tables give what lies inside them.
    EXPECT_TRUE(CUniqueFontNameGetter::ParseNameTable(std::vector<BYTE>(t.begin(), t.begin() + 5)).empty());
    EXPECT_EQ(CUniqueFontNameGetter::ParseNameTable(std::vector<BYTE>(t.begin(), t.begin() + 20)).size(), 0u);
    EXPECT_EQ(CUniqueFontNameGetter::ParseNameTable(std::vector<BYTE>(t.begin(), t.begin() + 46)).size(), 1u);
}

// Many records may point at one stored string; a table whose records reference far more string bytes than
// it holds (here 5,000 records on one string) cost seconds and hundreds of megabytes to decode. It is refused
// whole; records that share a few strings are still read.
TEST(FontNames, NameTableWhoseRecordsOverlapBeyondItsSizeIsRefused) {
    const auto table = [](std::size_t count, std::size_t length) {
        const std::size_t storage = 6 + 12 * count;
        std::vector<BYTE> t = {0,
                               0,
                               static_cast<BYTE>(count >> 8),
                               static_cast<BYTE>(count),
                               static_cast<BYTE>(storage >> 8),
                               static_cast<BYTE>(storage)};
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t v :
                 {std::size_t(1), std::size_t(0), std::size_t(0), std::size_t(1), length, std::size_t(0)}) {
                t.push_back(static_cast<BYTE>(v >> 8));
                t.push_back(static_cast<BYTE>(v));
            }
        t.resize(storage + length, BYTE('a'));
        return t;
    };
    const std::vector<BYTE> hostile = table(5000, 1000);
    std::vector<CUniqueFontNameGetter::NameRecord> records;
    EXPECT_FALSE(CUniqueFontNameGetter::ReadNameRecords(hostile, records));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(CUniqueFontNameGetter::ParseNameTable(hostile).empty());

    const std::vector<BYTE> shared = table(8, 40);
    EXPECT_TRUE(CUniqueFontNameGetter::ReadNameRecords(shared, records));
    ASSERT_EQ(records.size(), 8u);
    EXPECT_TRUE(records[7].text.IsEmpty()); // headers only
    EXPECT_EQ(CUniqueFontNameGetter::DecodeName(shared, records[7]), CString(std::u16string(40, u'a')));
}

} // namespace
