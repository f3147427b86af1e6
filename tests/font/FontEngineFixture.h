// The fixture of the font engine tests: the host installed, a font folder of generated shape fonts, and a
// font library over it installed as the host's, with its engine at hand.
#pragma once

#include "platform/win/Utf.h"
#include "src/font/engine/CKvFontManager.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <gtest/gtest.h>

class FontEngineTest : public KvHostTest {
protected:
    void SetUp() override { Open(); }

    // (Re)creates the font library over the folder and calls Init.
    void Open() {
        m_lib = KvCreateTestFontLib(m_fonts);
        ASSERT_NE(m_lib, nullptr);
        LONG_PTR engine = 0;
        ASSERT_EQ(m_lib->GetFontLib(&engine), S_OK);
        m_engine = reinterpret_cast<CKvFontManager*>(engine);
        ASSERT_NE(m_engine, nullptr);
    }
    void Reinit() { ASSERT_EQ(m_lib->Init(), S_OK); }
    // Makes a run's two fonts current, as a text does before it builds its glyphs.
    void MakeCurrent(const char16_t* e, const char16_t* c) {
        CString eName(e);
        CString cName(c);
        ASSERT_EQ(SetCurEAndCFont(eName, cName), KVFONT_OK);
    }

    static CString Path(const std::filesystem::path& p) { return KvTestFontFolder::ToCString(p); }

    // The names of a list, in order.
    std::vector<CString> Names(int kind) const {
        std::vector<CString> names;
        CString name;
        for (int i = 0; m_engine->GetFontName(kind, i, name) == KVFONT_OK; ++i)
            names.push_back(name);
        return names;
    }
    const FontItemInfo* Record(const CString& name, int kind) const {
        FontItemInfo* info = nullptr;
        return m_engine->FindFont(name, kind, &info) == KVFONT_OK ? info : nullptr;
    }

    KvTestFontFolder m_fonts;
    CComPtr<IKvFontLib> m_lib;
    CKvFontManager* m_engine = nullptr;
};

// The TrueType fonts the setup step installs: DejaVu for Western faces, WenQuanYi Micro Hei for Chinese
// faces.
inline constexpr const char16_t* kKvTestWesternFont = u"DejaVu Sans";
inline constexpr const char16_t* kKvTestChineseFont = u"WenQuanYi Micro Hei";

// The font engine tests over the installed TrueType fonts; skipped where they are not installed.
class TrueTypeFontTest : public FontEngineTest {
protected:
    void SetUp() override {
        FontEngineTest::SetUp();
        if (Record(CString(kKvTestWesternFont), FONTKIND_E) == nullptr ||
            Record(CString(kKvTestChineseFont), FONTKIND_C) == nullptr)
            GTEST_SKIP() << "the test fonts are not installed (DejaVu, fonts-wqy-microhei)";
    }
};
