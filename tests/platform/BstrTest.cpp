// BSTR allocation layout, lengths, reallocation and comparison.
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

// A BSTR points at its first character, and its length in bytes lies in the 32 bits just before
// it. Reading through memcpy avoids alignment and aliasing trouble. b must not be null.
UINT PrefixOf(BSTR b) {
    UINT prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const BYTE*>(b) - sizeof(UINT), sizeof prefix);
    return prefix;
}

// The bytes from the start of the string to its terminator, terminator included.
std::string_view BytesOf(BSTR b, std::size_t count) {
    // The view borrows the string's memory, so it must not be used after SysFreeString, and count
    // must stay within the allocation.
    return {reinterpret_cast<const char*>(b), count};
}

TEST(Bstr, LayoutIsPrefixUnitsAndTerminator) {
    BSTR b = SysAllocString(u"abc");
    ASSERT_NE(b, nullptr);
    // Three units of two bytes give 6; the terminator is stored but not counted, which is why
    // eight bytes are compared below.
    EXPECT_EQ(PrefixOf(b), 6u);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(SysStringByteLen(b), 6u);
    EXPECT_EQ(BytesOf(b, 8), std::string_view("a\0b\0c\0\0\0", 8));
    SysFreeString(b);

    // An empty string is a real allocation with a zero prefix and a terminator, unlike the null
    // BSTR, which reads as length 0 without any memory behind it.
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(PrefixOf(empty), 0u);
    EXPECT_EQ(empty[0], u'\0');
    SysFreeString(empty);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(Bstr, LengthComesFromThePrefixNotTheFirstNul) {
    BSTR b = SysAllocStringLen(u"a\0b", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    // The fourth unit is the terminator, written after the counted text whatever that text
    // contains.
    EXPECT_EQ(std::u16string_view(b, 4), std::u16string_view(u"a\0b\0", 4));
    SysFreeString(b);

    // Without a source the units are zeroed: four units make a prefix of 8, and the fifth unit
    // compared is the terminator.
    BSTR zeroed = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(PrefixOf(zeroed), 8u);
    EXPECT_EQ(std::u16string_view(zeroed, 5), std::u16string_view(u"\0\0\0\0\0", 5));
    SysFreeString(zeroed);
}

// The string conversions read a BSTR by its length and write every unit, embedded NULs included; a null
// BSTR reads as empty, an empty string writes as an empty BSTR (not the null one).
TEST(Bstr, ViewAndAllocKeepEmbeddedNuls) {
    EXPECT_TRUE(pravel::com::BstrView(nullptr).empty());
    const std::u16string_view text(u"a\0b", 3);
    BSTR b = pravel::com::BstrAlloc(text);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(b[3], u'\0');
    EXPECT_EQ(pravel::com::BstrView(b), text);
    SysFreeString(b);

    // The default view has a null data pointer, yet the result must still be an allocated empty
    // string.
    BSTR empty = pravel::com::BstrAlloc({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(Bstr, ByteLengthsOddAndEven) {
    struct Case {
        const char* bytes;
        UINT len;
        UINT units;
        std::string_view stored; // content and the zero bytes after it
    };
    // Units are the byte length halved and rounded down, but storage is padded to a whole unit
    // before the two-byte terminator. Five bytes give 2 units and 5 + 1 + 2 = 8 stored bytes; four
    // bytes need no padding and take 6.
    const Case cases[] = {
        {"abcd", 4, 2, {"abcd\0\0", 6}}, {"abcde", 5, 2, {"abcde\0\0\0", 8}},  {"a", 1, 0, {"a\0\0\0", 4}},
        {"", 0, 0, {"\0\0", 2}},         {nullptr, 3, 1, {"\0\0\0\0\0\0", 6}},
    };
    for (const Case& c : cases) {
        BSTR b = SysAllocStringByteLen(c.bytes, c.len);
        ASSERT_NE(b, nullptr) << c.len;
        EXPECT_EQ(PrefixOf(b), c.len);
        EXPECT_EQ(SysStringByteLen(b), c.len);
        EXPECT_EQ(SysStringLen(b), c.units);
        EXPECT_EQ(BytesOf(b, c.stored.size()), c.stored) << c.len;
        SysFreeString(b);
    }
}

TEST(Bstr, RefusesLengthsBeyondThirtyTwoBits) {
    // This many units would need 0x1FFFFFFFE bytes, more than the 32-bit prefix can hold, so the
    // doubling must not be allowed to wrap.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
    // The limit is in bytes, so one unit more than half of it is already too long.
    EXPECT_EQ(SysAllocStringLen(nullptr, kMaxBstrByteLen / 2 + 1), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, kMaxBstrByteLen + 1), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
    BSTR b = SysAllocString(u"keep");
    // A refused reallocation leaves the old string in place and still owned by the caller.
    EXPECT_EQ(SysReAllocStringLen(&b, nullptr, 0xFFFFFFFFu), FALSE);
    EXPECT_EQ(std::u16string_view(b), u"keep");
    SysFreeString(b);
}

TEST(Bstr, ReallocationAcceptsItsOwnContent) {
    BSTR b = SysAllocString(u"hello");
    // The source lies inside the block being replaced, so its text must be copied before that
    // block is freed.
    ASSERT_EQ(SysReAllocString(&b, b + 2), TRUE);
    EXPECT_EQ(std::u16string_view(b, SysStringLen(b)), u"llo");

    // A null source keeps the old units and zero-fills the new ones.
    ASSERT_EQ(SysReAllocStringLen(&b, nullptr, 5), TRUE);
    EXPECT_EQ(std::u16string_view(b, 6), std::u16string_view(u"llo\0\0\0", 6));
    // Shrinking keeps the leading units and writes a new terminator right after them.
    ASSERT_EQ(SysReAllocStringLen(&b, nullptr, 1), TRUE);
    EXPECT_EQ(std::u16string_view(b, 2), std::u16string_view(u"l\0", 2));
    ASSERT_EQ(SysReAllocStringLen(&b, u"xyz", 2), TRUE);
    EXPECT_EQ(std::u16string_view(b, 3), std::u16string_view(u"xy\0", 3));

    // Here a null source makes the string null, whereas SysReAllocStringLen takes null to mean
    // that the old units are kept. Nothing is left to free afterwards.
    ASSERT_EQ(SysReAllocString(&b, nullptr), TRUE);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(SysReAllocString(nullptr, u"x"), FALSE);
    EXPECT_EQ(SysReAllocStringLen(nullptr, u"x", 1), FALSE);
}

TEST(Bstr, VarBstrCmpOrdersByCodeUnits) {
    struct Case {
        std::u16string_view left, right; // data() null stands for a null BSTR
        ULONG flags;
        HRESULT expected;
    };
    const std::u16string_view null;
    // Null and empty compare equal, a longer string follows its own prefix, and an embedded NUL
    // does not end the comparison. Without the flag u"a" (0x61) follows u"B" (0x42); ignoring
    // case, it precedes it.
    const Case cases[] = {
        {null, null, 0, VARCMP_EQ},
        {null, u"", 0, VARCMP_EQ},
        {u"", null, 0, VARCMP_EQ},
        {null, u"a", 0, VARCMP_LT},
        {u"a", u"b", 0, VARCMP_LT},
        {u"b", u"a", 0, VARCMP_GT},
        {u"ab", u"a", 0, VARCMP_GT},
        {std::u16string_view(u"a\0b", 3), u"a", 0, VARCMP_GT},
        {std::u16string_view(u"a\0b", 3), std::u16string_view(u"a\0c", 3), 0, VARCMP_LT},
        {u"abc", u"ABC", 0, VARCMP_GT},
        {u"abc", u"ABC", NORM_IGNORECASE, VARCMP_EQ},
        {u"a", u"B", 0, VARCMP_GT},
        {u"a", u"B", NORM_IGNORECASE, VARCMP_LT},
        {u"\u00E9t\u00E9", u"\u00C9T\u00C9", NORM_IGNORECASE, VARCMP_EQ},
        {u"\u0105\u017C\u00FF", u"\u0104\u017B\u0178", NORM_IGNORECASE, VARCMP_EQ},
        {u"\u0436\u03C9", u"\u0416\u03A9", NORM_IGNORECASE, VARCMP_EQ},
        {u"\u00F7", u"\u00D7", NORM_IGNORECASE, VARCMP_GT}, // division and multiplication signs have no case
    };
    for (const Case& c : cases) {
        // A default view has null data() and becomes the null BSTR, while u"" becomes an allocated
        // empty one. Passing the size keeps embedded NULs.
        BSTR l = c.left.data() ? SysAllocStringLen(c.left.data(), UINT(c.left.size())) : nullptr;
        BSTR r = c.right.data() ? SysAllocStringLen(c.right.data(), UINT(c.right.size())) : nullptr;
        EXPECT_EQ(VarBstrCmp(l, r, LOCALE_USER_DEFAULT, c.flags), c.expected)
            << "left " << c.left.size() << " units, right " << c.right.size() << " units, flags " << c.flags;
        SysFreeString(l);
        SysFreeString(r);
    }
}

TEST(Bstr, CaseMappingPairs) {
    const std::pair<char16_t, char16_t> pairs[] = {
        {u'a', u'A'},   {u'z', u'Z'},   {0xE0, 0xC0},   {0xFE, 0xDE},   {0xFF, 0x178},  {0x101, 0x100},
        {0x131, u'I'},  {0x13A, 0x139}, {0x148, 0x147}, {0x14B, 0x14A}, {0x17E, 0x17D}, {0x3B1, 0x391},
        {0x3C2, 0x3A3}, {0x3AC, 0x386}, {0x3CE, 0x38F}, {0x430, 0x410}, {0x451, 0x401}, {0x44F, 0x42F},
    };
    for (auto [lower, upper] : pairs)
        EXPECT_EQ(int(pravel::com::UpperCaseUnit(lower)), int(upper)) << int(lower);
    // Two lower-case units can share one upper-case unit, so the pairs cannot all be read
    // backwards.
    for (auto [lower, upper] : pairs) {
        if (lower != 0x131 && lower != 0x3C2) { // dotless i and final sigma have other lower-case partners
            EXPECT_EQ(int(pravel::com::LowerCaseUnit(upper)), int(lower)) << int(upper);
        }
    }
    // 0xD7 and 0xF7 lie 0x20 apart amid the Latin-1 letters, so a plain offset would wrongly turn
    // one into the other. 0xDF has no single upper-case unit in this mapping, and 0xD800 is half
    // of a surrogate pair.
    for (char16_t unchanged : {u'1', u'_', char16_t(0xDF), char16_t(0xD7), char16_t(0xF7), char16_t(0x138),
                               char16_t(0x4E2D), char16_t(0xD800)}) {
        EXPECT_EQ(pravel::com::UpperCaseUnit(unchanged), unchanged);
        EXPECT_EQ(pravel::com::LowerCaseUnit(unchanged), unchanged);
    }
}

} // namespace
