/*
 * Sets up what the text tests work on and carries texts between markup, glyphs and saved bytes.
 * SetUp registers the class server, then makes the font library and one style, which NewText gives
 * to each text it creates. Saved and Loaded are the two halves of a round trip through the object
 * record, and a new or loaded text is validated before a test gets it.
 */
#include "tests/entity/TextFixture.h"

#include "host/idl/IKvClassFactoryList.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "platform/com/Stream.h"
#include "src/entity/IKvDbObjectImpl.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "tests/support/ObjectRecord.h"

void KvTextTest::SetUp() {
    ASSERT_EQ(CoRegisterInprocServer(&DllGetClassObject, &m_dwServer), S_OK);
    m_ipFontLib = KvCreateTestFontLib(m_fonts);
    ASSERT_NE(m_ipFontLib, nullptr);
    m_ipStyle = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    ASSERT_NE(m_ipStyle, nullptr);
    m_ipStyle->put_EFontName(CComBSTR(u"DejaVu Sans"));
    m_ipStyle->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
    // Rows one and two thirds of the height apart, as drafting styles have them.
    m_ipStyle->put_YIntFac(1.667);
}

// The style and font library are released while the class server is still registered; the cookie
// from SetUp is revoked last.
void KvTextTest::TearDown() {
    m_ipStyle.Release();
    m_ipFontLib.Release();
    CoRevokeInprocServer(m_dwServer);
}

CComPtr<IKvDbText> KvTextTest::NewText(double i_dX, double i_dY) {
    CComPtr<IKvDbText> text = m_host.Db<IKvDbText>(DoDbText);
    EXPECT_NE(text, nullptr);
    if (text == nullptr)
        return text;
    text->SetTxtStyle(m_ipStyle);
    text->SetTextHeight(2.5);
    CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
    pt->PutXYZ(i_dX, i_dY, 0.0);
    text->SetInsertPt(pt);
    // Only valid objects are saved.
    CComQIPtr<IKvDbObject> obj(text);
    obj->Validate(TRUE, nullptr);
    return text;
}

void KvTextTest::Fill(IKvDbText* i_ipText, const char16_t* i_sMarkup, LONG i_bUnite) {
    EXPECT_EQ(i_ipText->GenFromNorvFormatStr(CComBSTR(i_sMarkup), i_bUnite), S_OK);
}

// A null string reads as empty, and the length comes from the BSTR, so embedded nulls survive.
std::u16string KvTextTest::Contents(IKvDbText* i_ipText) {
    CComBSTR contents;
    i_ipText->GetContents(&contents);
    return contents.m_str != nullptr ? std::u16string(contents.m_str, contents.Length()) : std::u16string();
}

// Returns the tree's own glyph pointers, not copies. No root, no children or a first child of
// another kind gives an empty row.
std::vector<CKvGlyph*> KvTextTest::FirstRow(IKvDbText* i_ipText) {
    CKvGlyphCompChapter* root = Impl(i_ipText).Root();
    if (root == nullptr || root->GetChildList().empty())
        return {};
    const auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(root->GetChildList().front());
    if (paragraph == nullptr)
        return {};
    return {paragraph->GetChildList().begin(), paragraph->GetChildList().end()};
}

std::vector<BYTE> KvTextTest::Saved(IKvDbText* i_ipText) {
    return KvSavedRecord(CComQIPtr<IKvDbObject>(i_ipText));
}

CComPtr<IKvDbText> KvTextTest::Loaded(const std::vector<BYTE>& i_Bytes, HRESULT* o_phr) {
    CComPtr<IKvDbText> text = m_host.Db<IKvDbText>(DoDbText);
    CComQIPtr<IKvDbObject> obj(text);
    const HRESULT hr = KvLoadRecord(obj, i_Bytes);
    // Stored before the failure branch, so a test can read the code although it gets a null text.
    if (o_phr != nullptr)
        *o_phr = hr;
    if (FAILED(hr))
        text.Release();
    else
        obj->Validate(TRUE, nullptr);
    return text;
}
