// Module resources: typed resources by integer or named id and type, and string tables with the copy rules of
// LoadString.
#include "platform/win/Resource.h"

#include "platform/com/AtlBaseModule.h"
#include "platform/com/CString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Supplies a made-up module handle under which the tests register resources and then read them
// back through the Win32 calls. It works purely as a lookup key, so no library has to be loaded,
// but registration, lookup and the fixture's clean-up must all use the same value.
HMODULE TestModule() {
    return reinterpret_cast<HMODULE>(0x1234);
}

class ResourceTest : public ::testing::Test {
protected:
    void TearDown() override { pravel::win::UnregisterModuleResources(TestModule()); }
};

TEST_F(ResourceTest, TypedResourcesAreFoundByIdOrCaseInsensitiveName) {
    const char script[] = "HKCR { }";
    // The size leaves out the literal's terminator, so 8 bytes are stored and compared below.
    pravel::win::RegisterResource(TestModule(), u"REGISTRY", MAKEINTRESOURCEW(101), script,
                                  sizeof script - 1);
    // Type 10 is RT_RCDATA, by which the lookup below finds it.
    pravel::win::RegisterResource(TestModule(), MAKEINTRESOURCEW(10), u"Data", "xy", 2);

    HRSRC r = FindResourceW(TestModule(), MAKEINTRESOURCEW(101), u"registry");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(TestModule(), r), 8u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(TestModule(), r)), script, 8), 0);

    EXPECT_NE(FindResourceW(TestModule(), u"DATA", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(TestModule(), MAKEINTRESOURCEW(102), u"REGISTRY"), nullptr);
    EXPECT_EQ(FindResourceW(reinterpret_cast<HMODULE>(0x99), MAKEINTRESOURCEW(101), u"REGISTRY"), nullptr);
}

TEST_F(ResourceTest, LoadStringCopiesTruncatesOrPoints) {
    pravel::win::RegisterStringResource(TestModule(), 42471, u"Layer name");
    OLECHAR buf[64];
    EXPECT_EQ(LoadStringW(TestModule(), 42471, buf, 64), 10);
    EXPECT_EQ(std::u16string(buf), u"Layer name");
    // A capacity of 6 holds five characters and the terminator, so the text is cut to "Layer".
    EXPECT_EQ(LoadStringW(TestModule(), 42471, buf, 6), 5);
    EXPECT_EQ(std::u16string(buf), u"Layer");

    LPCWSTR direct = nullptr;
    // With size 0 the buffer argument receives a pointer to the stored text, hence the cast. The
    // returned length bounds the text, so no terminator is relied on.
    EXPECT_EQ(LoadStringW(TestModule(), 42471, reinterpret_cast<LPWSTR>(&direct), 0), 10);
    EXPECT_EQ(std::u16string(direct, 10), u"Layer name");

    // Puts a character in first, to show that a missing string still empties the buffer.
    buf[0] = u'x';
    EXPECT_EQ(LoadStringW(TestModule(), 1, buf, 64), 0);
    EXPECT_EQ(buf[0], 0);
}

TEST_F(ResourceTest, CStringLoadsFromTheSwitchedResourceInstance) {
    pravel::win::RegisterStringResource(TestModule(), 42474, u"Colour");
    CString s(u"old");
    // A failed load also clears the old text.
    EXPECT_FALSE(s.LoadString(42474)); // the resource instance is not the test module yet
    EXPECT_TRUE(s.IsEmpty());
    HINSTANCE old = _AtlBaseModule.SetResourceInstance(TestModule());
    EXPECT_TRUE(s.LoadString(42474));
    _AtlBaseModule.SetResourceInstance(old);
    EXPECT_EQ(s, u"Colour");
}

} // namespace
