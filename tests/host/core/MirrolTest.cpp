// The resource library Mirrol: its handle by file name, its string table installed on first use and loaded
// with the module's resource instance switched to it, and the Chinese font names that pair each face with its
// vertical "@" face.
#include "host/nls/KvGetResHandle.h"

#include "host/nls/MirrolStrings.h"
#include "platform/com/AtlBaseModule.h"
#include "platform/win/Resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a string as the library's callers do: switch the resource instance to Mirrol, load, switch back.
std::u16string LoadMirrol(UINT id) {
    HINSTANCE old = _AtlBaseModule.SetResourceInstance(KvGetResHandle(u"Mirrol.dll"));
    OLECHAR buf[128] = {};
    int n = LoadStringW(_AtlBaseModule.GetResourceInstance(), id, buf, 128);
    _AtlBaseModule.SetResourceInstance(old);
    return std::u16string(buf, static_cast<std::size_t>(n));
}

TEST(Mirrol, HandleIsGivenForItsFileNameOnly) {
    HINSTANCE h = KvGetResHandle(u"Mirrol.dll");
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(KvGetResHandle(u"MIRROL.DLL"), h);
    for (LPCWSTR other : {u"Mirrol", u"Other.dll", u"Mirrol.dll ", u""})
        EXPECT_EQ(KvGetResHandle(other), nullptr);
    EXPECT_EQ(KvGetResHandle(nullptr), nullptr);
}

TEST(Mirrol, StringsLoadByNumberThroughTheResourceSwitch) {
    const HINSTANCE before = _AtlBaseModule.GetResourceInstance();
    const struct {
        UINT id;
        const char16_t* text;
    } cases[] = {
        {42290, u"Style"},
        {42471, u"Layer"},
        {42474, u"Color"},
        {42479, u"General"},
        {42366, u"None"},
        {42797, u"S-curve"},
        {42526, u"iso9.fnt"},
        {42532, u"simplex.fnt"},
        {42533, u"FangSong_GB2312"},
        {42557, u"SimSun"},
        {42558, u"@SimSun"},
        {42672, u"?"},
        {42537, u""},
        {42359, u""},
        {1, u""}, // ids without a text
    };
    for (const auto& k : cases)
        EXPECT_EQ(LoadMirrol(k.id), k.text) << k.id;
    EXPECT_EQ(_AtlBaseModule.GetResourceInstance(), before);

    // Without the switch the module's own instance has none of these strings.
    OLECHAR buf[16];
    EXPECT_EQ(LoadStringW(_AtlBaseModule.GetResourceInstance(), 42471, buf, 16), 0);
}

TEST(Mirrol, EveryStringOfTheTableIsInstalledEvenAfterTheTableWasDropped) {
    pravel::win::UnregisterModuleResources(KvGetResHandle(u"Mirrol.dll"));
    UINT previous = 0;
    for (const KvResString& s : KvMirrolStrings()) {
        EXPECT_GT(s.id, previous);
        previous = s.id;
        ASSERT_NE(s.text[0], u'\0') << s.id;
        EXPECT_EQ(LoadMirrol(s.id), s.text) << s.id;
    }
}

TEST(Mirrol, ChineseFontNamesPairEachFaceWithItsVerticalFace) {
    const std::pair<UINT, UINT> pairs[] = {{42533, 42534}, {42535, 42536}, {42541, 42542}, {42543, 42544},
                                           {42545, 42546}, {42547, 42548}, {42549, 42550}, {42551, 42552},
                                           {42555, 42556}, {42557, 42558}, {42559, 42560}, {42567, 42568},
                                           {42569, 42570}, {42571, 42572}, {42573, 42574}, {42575, 42576}};
    for (const auto& [face, vertical] : pairs) {
        const std::u16string name = LoadMirrol(face);
        ASSERT_FALSE(name.empty()) << face;
        EXPECT_NE(name[0], u'@') << face;
        EXPECT_EQ(LoadMirrol(vertical), u"@" + name) << vertical;
    }
    // The faces that one id names for both forms.
    for (UINT id : {42538u, 42540u, 42561u})
        EXPECT_NE(LoadMirrol(id)[0], u'@') << id;
}

} // namespace
