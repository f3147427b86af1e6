// GUID text forms, comparison and the id declared on an interface type.
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// Checks GUIDs as text, as values and as interface ids. The tests turn literals and strings into
// GUIDs, turn them back into text, and compare the results with known fields or constants.
// ITestThing exists to give the last test an interface with an id of its own, distinct from the
// one IUnknown carries.
struct ITestThing : IUnknown {
    PRAVEL_UUID(ITestThing, "{26CBD671-5550-45F5-B476-94002B3E8560}");
};

TEST(Guid, ParsesAndFormatsTheBracedForm) {
    constexpr GUID g = pravel::com::GuidLiteral("{25F3ECEF-D553-4939-93B6-E84B023588E9}");
    EXPECT_EQ(g.Data1, 0x25F3ECEFu);
    EXPECT_EQ(g.Data2, 0xD553u);
    EXPECT_EQ(g.Data3, 0x4939u);
    EXPECT_EQ(g.Data4[0], 0x93);
    EXPECT_EQ(g.Data4[7], 0xE9);
    EXPECT_EQ(pravel::com::GuidToString(g), u"{25F3ECEF-D553-4939-93B6-E84B023588E9}");

    OLECHAR buf[39];
    EXPECT_EQ(StringFromGUID2(g, buf, 39), 39);
    EXPECT_EQ(std::u16string(buf), u"{25F3ECEF-D553-4939-93B6-E84B023588E9}");
    // The text is 38 characters (32 digits, 4 hyphens, 2 braces), so 38 units leave no room for
    // the terminator and the call must return 0.
    EXPECT_EQ(StringFromGUID2(g, buf, 38), 0);

    // Lower-case digits must parse to the same value.
    CLSID back{};
    EXPECT_EQ(CLSIDFromString(u"{25f3ecef-d553-4939-93b6-e84b023588e9}", &back), S_OK);
    EXPECT_EQ(back, g);
}

TEST(Guid, RefusesMalformedText) {
    CLSID c{};
    for (const char16_t* bad :
         {u"", u"{25F3ECEF-D553-4939-93B6-E84B023588E}", u"25F3ECEF-D553-4939-93B6-E84B023588E9",
          u"{25F3ECEF+D553-4939-93B6-E84B023588E9}", u"{25F3ECEG-D553-4939-93B6-E84B023588E9}",
          u"{25F3ECEF-D553-4939-93B6-E84B023588E9"})
        EXPECT_EQ(CLSIDFromString(bad, &c), CO_E_CLASSSTRING)
            << std::string(bad, bad + std::u16string_view(bad).size());
    IID i{};
    EXPECT_EQ(IIDFromString(u"nonsense", &i), E_INVALIDARG);
}

TEST(Guid, ComparesOrdersAndHashes) {
    // The literal parser also takes the form without braces, which CLSIDFromString refuses above.
    GUID a = pravel::com::GuidLiteral("00000000-0000-0000-C000-000000000046");
    GUID b = a;
    // Only the last byte differs, 0x46 against 0x47, so the ordering must look at all of Data4.
    b.Data4[7] = 0x47;
    EXPECT_TRUE(a == IID_IUnknown);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a < b);
    std::unordered_set<GUID> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Guid, InterfaceTypesCarryTheirIds) {
    EXPECT_EQ(uuidof<IUnknown>(), IID_IUnknown);
    EXPECT_EQ(pravel::com::GuidToString(uuidof<ITestThing>()), u"{26CBD671-5550-45F5-B476-94002B3E8560}");
    EXPECT_FALSE(uuidof<ITestThing>() == uuidof<IUnknown>());
}

} // namespace
