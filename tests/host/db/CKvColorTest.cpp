// The colour object: encoded colour flags with the RGB value kept underneath, colour indices, sameness, and
// the 4-byte record with its refusal of short and damaged input.
#include "host/db/CKvColor.h"

#include "tests/host/db/HostDbTestSupport.h"

namespace {

using pravel::test::Make;
using pravel::test::NewStream;
using pravel::test::Position;
using pravel::test::StreamBytes;

// The check inside is non-fatal, so a failed read is reported and the calling test carries on with
// whatever v then holds.
LONG ColorOf(IKvColor* c) {
    LONG v = 0;
    EXPECT_EQ(c->get_Color(&v), S_OK);
    return v;
}

::testing::AssertionResult HasFlags(IKvColor* c, VARIANT_BOOL layer, VARIANT_BOOL block, VARIANT_BOOL fore) {
    // All three start at 1, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a query
    // that writes nothing fails the comparison whatever was expected.
    VARIANT_BOOL l = 1, b = 1, f = 1;
    c->IsByLayer(&l);
    c->IsByBlock(&b);
    c->IsForeground(&f);
    if (l == layer && b == block && f == fore)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "flags (layer, block, foreground) are (" << l << ", " << b << ", " << f << "), expected ("
           << layer << ", " << block << ", " << fore << ")";
}

TEST(CKvColor, FlagsKeepTheRGBValueUnderneathAndGiveTheirIndex) {
    auto c = Make<IKvColor>(KvCreateColor);
    // A new colour is by layer over RGB 0. The cast is needed because 0x80000000 does not fit a
    // signed 32-bit LONG.
    EXPECT_EQ(ColorOf(c), static_cast<LONG>(0x80000000u));
    EXPECT_TRUE(HasFlags(c, VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE));

    // Setting a plain RGB value drops the by-layer flag the object started with.
    ASSERT_EQ(c->put_RGB(0x0000FF), S_OK);
    EXPECT_EQ(ColorOf(c), 0x0000FF);
    EXPECT_TRUE(HasFlags(c, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE));

    struct Case {
        HRESULT (IKvColor::*set)();
        LONG encoded;
        LONG index;
        VARIANT_BOOL layer, block, fore;
    };
    // The cases run in order on one object, so each setter must also clear the flag before it:
    // 0x400000FF becomes 0x200000FF, then 0x800000FF, while the low 24 bits stay 0x0000FF.
    const Case cases[] = {
        {&IKvColor::SetByBlock, 0x400000FF, 0, VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE},
        {&IKvColor::SetForeground, 0x200000FF, 7, VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE},
        {&IKvColor::SetByLayer, static_cast<LONG>(0x800000FFu), 256, VARIANT_TRUE, VARIANT_FALSE,
         VARIANT_FALSE},
    };
    for (const Case& k : cases) {
        ASSERT_EQ((c.p->*k.set)(), S_OK);
        EXPECT_EQ(ColorOf(c), k.encoded);
        EXPECT_TRUE(HasFlags(c, k.layer, k.block, k.fore));
        // No case expects -5, so an index left unwritten shows up as a failure.
        LONG rgb = 0, index = -5;
        EXPECT_EQ(c->get_RGB(&rgb), S_OK);
        EXPECT_EQ(rgb, 0x0000FF);
        EXPECT_EQ(c->GetColorIndex(&index), S_OK);
        EXPECT_EQ(index, k.index);
    }

    // A plain colour gives the index the map holds for it, or -1 with S_FALSE.
    LONG index = 0;
    ASSERT_EQ(c->put_RGB(0x00FFFF), S_OK);
    EXPECT_EQ(c->GetColorIndex(&index), S_OK);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(c->put_RGB(0x123456), S_OK);
    // S_FALSE is a success code, so a caller testing only FAILED() would go on to use -1 as an
    // index.
    EXPECT_EQ(c->GetColorIndex(&index), S_FALSE);
    EXPECT_EQ(index, -1);
}

TEST(CKvColor, OnlyEncodedColoursAreAccepted) {
    auto c = Make<IKvColor>(KvCreateColor);
    // Accepted values carry at most one of the top three bits and nothing in bits 24 to 28.
    // 0xC0000000, 0x60000000 and 0xA0000000 each set two flags; 0x01000000 and 0x10000000 set a
    // bit between the flags and the RGB value.
    const struct {
        DWORD value;
        HRESULT hr;
    } cases[] = {
        {0x00000000, S_OK},         {0x00FFFFFF, S_OK},         {0x80000000, S_OK},
        {0x40123456, S_OK},         {0x20000001, S_OK},         {0xC0000000, E_INVALIDARG},
        {0x60000000, E_INVALIDARG}, {0xA0000000, E_INVALIDARG}, {0x01000000, E_INVALIDARG},
        {0x10000000, E_INVALIDARG}, {0xFFFFFFFF, E_INVALIDARG},
    };
    for (const auto& k : cases) {
        // The known value is put back before each case, so a refusal must leave exactly 0x000102
        // and not the result of an earlier case.
        ASSERT_EQ(c->put_Color(0x000102), S_OK);
        EXPECT_EQ(c->put_Color(static_cast<LONG>(k.value)), k.hr) << std::hex << k.value;
        EXPECT_EQ(ColorOf(c), SUCCEEDED(k.hr) ? static_cast<LONG>(k.value) : 0x000102) << std::hex << k.value;
    }
    // put_RGB takes 24 bits only, and -1 has every bit set. The last loop case was refused too, so
    // the colour is still 0x000102 afterwards.
    EXPECT_EQ(c->put_RGB(0x01000000), E_INVALIDARG);
    EXPECT_EQ(c->put_RGB(-1), E_INVALIDARG);
    EXPECT_EQ(ColorOf(c), 0x000102);
}

TEST(CKvColor, SamenessComparesFlagsOrPlainRGBValues) {
    auto a = Make<IKvColor>(KvCreateColor);
    auto b = Make<IKvColor>(KvCreateColor);
    // When both carry the same flag the RGB value underneath is ignored; when the flags differ,
    // equal RGB values do not help.
    const struct {
        DWORD a, b;
        VARIANT_BOOL same;
    } cases[] = {
        {0x80000000, 0x80123456, VARIANT_TRUE},  // both by layer
        {0x40000000, 0x80000000, VARIANT_FALSE}, // by block vs by layer
        {0x20000000, 0x00FFFFFF, VARIANT_FALSE}, // foreground vs white
        {0x000000FF, 0x000000FF, VARIANT_TRUE},  {0x000000FF, 0x0000FF00, VARIANT_FALSE},
        {0x000000FF, 0x400000FF, VARIANT_FALSE}, // red vs by block over red
    };
    for (const auto& k : cases) {
        ASSERT_EQ(a->put_Color(static_cast<LONG>(k.a)), S_OK);
        ASSERT_EQ(b->put_Color(static_cast<LONG>(k.b)), S_OK);
        VARIANT_BOOL same = 1;
        EXPECT_EQ(a->JudgeSame(b, &same), S_OK);
        EXPECT_EQ(same, k.same) << std::hex << k.a << " " << k.b;
    }
    VARIANT_BOOL same = 1;
    // The two null arguments are told apart: a missing colour is a bad argument, a missing result
    // is a bad pointer.
    EXPECT_EQ(a->JudgeSame(nullptr, &same), E_INVALIDARG);
    EXPECT_EQ(a->JudgeSame(b, nullptr), E_POINTER);
}

TEST(CKvColor, RecordRoundTripsAndRefusesShortOrDamagedInput) {
    auto c = Make<IKvColor>(KvCreateColor);
    ASSERT_EQ(c->put_Color(0x400000FF), S_OK);
    auto s = NewStream();
    ASSERT_EQ(c->Save(nullptr, s, nullptr), S_OK);
    const std::vector<BYTE> record = StreamBytes(s);
    // The encoded value is written low byte first, so 0x400000FF ends with its flag byte 0x40.
    EXPECT_EQ(record, (std::vector<BYTE>{0xFF, 0x00, 0x00, 0x40}));

    auto d = Make<IKvColor>(KvCreateColor);
    // Saving leaves the stream behind the record, so it must be rewound before the same bytes can
    // be read.
    pravel::test::Rewind(s);
    ASSERT_EQ(d->Load(nullptr, s, nullptr), S_OK);
    EXPECT_EQ(ColorOf(d), 0x400000FF);
    // Loading takes exactly the four bytes of the record, leaving the stream ready for whatever
    // follows it.
    EXPECT_EQ(Position(s), 4u);

    const std::vector<std::vector<BYTE>> bad = {
        {},
        {0xFF},
        {0xFF, 0x00, 0x00},       // short
        {0x00, 0x00, 0x00, 0xC0}, // by layer and by block at once
        {0x00, 0x00, 0x00, 0x01}, // a bit between the RGB value and the flags
    };
    // d still holds the colour loaded above, so each round shows that a refused record changes
    // neither the object nor the stream position, even when one or three bytes were there to read.
    for (const auto& bytes : bad) {
        auto in = NewStream(bytes);
        EXPECT_EQ(d->Load(nullptr, in, nullptr), E_FAIL) << bytes.size();
        EXPECT_EQ(ColorOf(d), 0x400000FF);
        EXPECT_EQ(Position(in), 0u);
    }
    EXPECT_EQ(d->Load(nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(d->Save(nullptr, nullptr, nullptr), E_POINTER);

    CLSID clsid{};
    EXPECT_EQ(c->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_KvColor);
}

} // namespace
