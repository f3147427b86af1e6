#include "host/math/KvNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

bool KvFormatFixed(double i_dValue, int i_iPrec, double i_dRound, std::u16string& o_Text) {
    if (!std::isfinite(i_dValue) || !std::isfinite(i_dRound) || i_dRound < 0.0 || i_iPrec < 0 ||
        i_iPrec > kKvMaxNumberPrec)
        return false;
    double value = i_dValue;
    if (i_dRound > 0.0) {
        value = std::round(value / i_dRound) * i_dRound;
        if (!std::isfinite(value))
            return false;
    }
    // Room for the 309 digits of the largest double, the sign, the point and the decimals.
    char text[340];
    const std::to_chars_result res =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, i_iPrec);
    if (res.ec != std::errc())
        return false;
    const char* first = text;
    const char* last = res.ptr;
    if (*first == '-' && std::all_of(first + 1, last, [](char c) { return c == '0' || c == '.'; }))
        ++first;
    o_Text.assign(first, last);
    return true;
}

void KvSuppressZeros(std::u16string& io_Text, SHORT i_sBits, char16_t i_chDecimal) {
    const std::size_t start = !io_Text.empty() && (io_Text[0] == u'-' || io_Text[0] == u'+') ? 1 : 0;
    std::size_t end = start;
    while (end < io_Text.size() && io_Text[end] >= u'0' && io_Text[end] <= u'9')
        ++end;
    const std::size_t point = end;
    const bool hasPoint = point < io_Text.size() && io_Text[point] == i_chDecimal;
    if (hasPoint) {
        ++end;
        while (end < io_Text.size() && io_Text[end] >= u'0' && io_Text[end] <= u'9')
            ++end;
    }
    std::u16string intPart = io_Text.substr(start, point - start);
    std::u16string decimals = hasPoint ? io_Text.substr(point + 1, end - point - 1) : std::u16string();
    if ((i_sBits & kKvZeroSuppressTrailing) != 0) {
        while (!decimals.empty() && decimals.back() == u'0')
            decimals.pop_back();
    }
    if ((i_sBits & kKvZeroSuppressLeading) != 0 && intPart == u"0" && !decimals.empty())
        intPart.clear();
    std::u16string number = intPart;
    if (!decimals.empty() || (hasPoint && (i_sBits & kKvZeroSuppressTrailing) == 0))
        number += i_chDecimal + decimals;
    if (number.empty())
        number = u"0";
    io_Text = io_Text.substr(0, start) + number + io_Text.substr(end);
}

void KvSetDecimalChar(std::u16string& io_Text, char16_t i_chDecimal) {
    const std::size_t point = io_Text.find(u'.');
    if (point != std::u16string::npos)
        io_Text[point] = i_chDecimal;
}

bool KvFormatDms(double i_dDegrees, int i_iPrec, std::u16string& o_Text) {
    if (!std::isfinite(i_dDegrees) || std::fabs(i_dDegrees) > kKvMaxDmsDegrees)
        return false;
    const int prec = std::clamp(i_iPrec, 0, kKvMaxDmsPrec);
    const double deg = std::fabs(i_dDegrees);
    // The angle in whole units of the last part written, so that rounding carries into the parts above it.
    const int secPrec = prec > 4 ? prec - 4 : 0;
    long long perDegree = prec == 0 ? 1 : prec <= 2 ? 60 : 3600;
    for (int i = 0; i < secPrec; ++i)
        perDegree *= 10;
    const long long units = std::llround(deg * double(perDegree));
    auto digits = [](long long v) {
        const std::string text = std::to_string(v);
        return std::u16string(text.begin(), text.end());
    };
    std::u16string text = digits(units / perDegree) + u"%d";
    if (prec > 0) {
        const long long perMinute = perDegree / 60;
        const long long rest = units % perDegree;
        text += digits(rest / perMinute) + u"'";
        if (prec > 2) {
            const long long sec = rest % perMinute;
            const long long perSecond = perMinute / 60;
            text += digits(sec / perSecond);
            if (secPrec > 0) {
                std::u16string frac = digits(sec % perSecond);
                frac.insert(0, std::size_t(secPrec) - frac.size(), u'0');
                text += u'.' + frac;
            }
            text += u"\"";
        }
    }
    o_Text = std::move(text);
    return true;
}
