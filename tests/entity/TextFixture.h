// The fixture of the text entity's tests: the host installed, the library served to the host's factory as an
// in-process server (as a host that loaded it), a font library over generated shape fonts and the installed
// TrueType fonts, and a text style of DejaVu Sans (Western) and WenQuanYi Micro Hei (Chinese) with rows 1.667
// heights apart.
#pragma once

#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/CKvDbText.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class KvTextTest : public KvHostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new text from the host factory (DoDbText), with the test style, height 2.5 and the point (x, y).
    CComPtr<IKvDbText> NewText(double i_dX = 0.0, double i_dY = 0.0);
    // The class behind the interface.
    static CKvDbText& Impl(IKvDbText* i_ipText) { return *static_cast<CKvDbText*>(i_ipText); }
    // Fills the text from library markup (united unless told otherwise) and checks that it took.
    static void Fill(IKvDbText* i_ipText, const char16_t* i_sMarkup, LONG i_bUnite = 1);
    static std::u16string Contents(IKvDbText* i_ipText);
    // The glyphs of the text's first paragraph (as read, when filled without merging).
    static std::vector<CKvGlyph*> FirstRow(IKvDbText* i_ipText);
    // The saved record of the text (the whole object record) as bytes.
    static std::vector<BYTE> Saved(IKvDbText* i_ipText);
    // A new text loaded from the bytes; null when the load failed.
    CComPtr<IKvDbText> Loaded(const std::vector<BYTE>& i_Bytes, HRESULT* o_phr = nullptr);

    CComPtr<IKvTxtStyle> m_ipStyle;

private:
    KvTestFontFolder m_fonts;
    CComPtr<IKvFontLib> m_ipFontLib;
    DWORD m_dwServer = 0;
};
