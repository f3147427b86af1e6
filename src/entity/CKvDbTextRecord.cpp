// The text's record and its copy: SaveData, LoadData and CopyFrom of CKvDbText.
#include "src/entity/CKvDbText.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyphCompChapter.h"

namespace {

// The fields of the record after the common data, read in full before any of them is applied.
struct TextRecord {
    CComBSTR bsContents;
    double dTextHeight = 0.0;
    double dAreaHeight = 0.0;
    double dAreaWidth = 0.0;
    double dRotation = 0.0;
    BYTE byTextFlags = 0;
    LONG lTextAlign = 0;
    double dScaleChange = 1.0;
    LONG lCompositorFlag = 0;
    double dYIntFac = -1.0;
    LONG lYIntStyle = 0;
};

// A stored compositor flag of -1 (a text of the process-planning layout from an old writer) reads as 3.
constexpr LONG kOldCappFlag = -1;

} // namespace

HRESULT CKvDbText::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr || m_ipTxtStyle == nullptr || m_ipInsertPt == nullptr)
        return E_UNEXPECTED;
    // The contents are always written as a string (never the null form), whatever the compositor flag.
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    if (contents.m_str == nullptr)
        return E_OUTOFMEMORY;
    const LONG flag = m_pRoot != nullptr ? m_pRoot->GetCompositorFlag() : 0;
    if (FAILED(hr = contents.WriteToStream(i_ipStream)) ||
        FAILED(hr = KvWriteDouble(i_ipStream, m_dTextHeight)) ||
        FAILED(hr = KvWriteDouble(i_ipStream, m_dAreaHeight)) ||
        FAILED(hr = KvWriteDouble(i_ipStream, m_dAreaWidth)) ||
        FAILED(hr = KvWriteDouble(i_ipStream, m_dRotation)) ||
        FAILED(hr = KvWriteByte(i_ipStream, m_byTextFlags)) ||
        FAILED(hr = KvWriteLong(i_ipStream, m_iTextAlign)) ||
        FAILED(hr = KvWriteDouble(i_ipStream, m_dScaleChange)) ||
        FAILED(hr = m_ipTxtStyle->Save(nullptr, i_ipStream, i_ipDb)) ||
        FAILED(hr = m_ipInsertPt->Save(filer)) || FAILED(hr = KvWriteLong(i_ipStream, flag)) ||
        FAILED(hr = KvWriteDouble(i_ipStream, m_dYIntFac)) ||
        FAILED(hr = KvWriteLong(i_ipStream, m_iYIntStyle)))
        return hr;
    return S_OK;
}

HRESULT CKvDbText::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    // The style reference and the point are read into new objects, so that a damaged record changes nothing.
    CComPtr<StyleRef> style;
    CComPtr<IXYZ> point;
    if (FAILED(hr = KvCreateDbObject(DoStyleRef, &style)) || FAILED(hr = KvCreateMathObject(MoXYZ, &point)))
        return hr;
    TextRecord r;
    if (FAILED(hr = r.bsContents.ReadFromStream(i_ipStream)) ||
        FAILED(hr = KvReadDouble(i_ipStream, r.dTextHeight)) ||
        FAILED(hr = KvReadDouble(i_ipStream, r.dAreaHeight)) ||
        FAILED(hr = KvReadDouble(i_ipStream, r.dAreaWidth)) ||
        FAILED(hr = KvReadDouble(i_ipStream, r.dRotation)) ||
        FAILED(hr = KvReadByte(i_ipStream, r.byTextFlags)) ||
        FAILED(hr = KvReadLong(i_ipStream, r.lTextAlign)) ||
        FAILED(hr = KvReadDouble(i_ipStream, r.dScaleChange)) ||
        FAILED(hr = style->Load(nullptr, i_ipStream, i_ipDb)) || FAILED(hr = point->Load(filer)) ||
        FAILED(hr = KvReadLong(i_ipStream, r.lCompositorFlag)) ||
        FAILED(hr = KvReadDouble(i_ipStream, r.dYIntFac)) ||
        FAILED(hr = KvReadLong(i_ipStream, r.lYIntStyle)))
        return FAILED(hr) ? hr : E_FAIL;

    m_sContents = r.bsContents.m_str != nullptr ? CString(r.bsContents.m_str) : CString();
    m_dTextHeight = r.dTextHeight;
    m_dAreaHeight = r.dAreaHeight;
    m_dAreaWidth = r.dAreaWidth;
    m_dRotation = r.dRotation;
    m_byTextFlags = r.byTextFlags;
    m_iTextAlign = r.lTextAlign;
    m_ipTxtStyle = style;
    if (m_ipInsertPt != nullptr)
        m_ipInsertPt->PutIXYZ(point);
    m_dScaleChange = 1.0;
    SetScaleChange(r.dScaleChange);
    SetTextHeight(m_dTextHeight);
    if (m_pRoot != nullptr)
        m_pRoot->SetCompositorFlag(r.lCompositorFlag == kOldCappFlag ? COMPOSITOR_CAPP : r.lCompositorFlag);
    m_dYIntFac = r.dYIntFac;
    m_iYIntStyle = r.lYIntStyle;
    return S_OK;
}

HRESULT CKvDbText::CopyFrom(IKvDbObject* i_ipSource) {
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    IKvDbEntityImpl<IKvDbEntity>::CopyFrom(i_ipSource);
    CComPtr<IKvDbText> source;
    if (FAILED(i_ipSource->QueryInterface(uuidof<IKvDbText>(), reinterpret_cast<void**>(&source))) ||
        source == nullptr)
        return S_FALSE;

    CComPtr<IXYZ> point;
    if (SUCCEEDED(source->GetInsertPt(&point)) && point != nullptr)
        SetInsertPt(point);
    INT i = 0;
    double d = 0.0;
    if (SUCCEEDED(source->GetVisiable(&i)))
        SetVisiable(i);
    m_dScaleChange = 1.0;
    if (SUCCEEDED(source->GetScaleChange(&d)))
        SetScaleChange(d);
    if (SUCCEEDED(source->GetTextHeight(&d)))
        SetTextHeight(d);
    if (SUCCEEDED(source->GetAreaHeight(&d)))
        SetAreaHeight(d / m_dScaleChange);
    if (SUCCEEDED(source->GetAreaWidth(&d)))
        SetAreaWidth(d / m_dScaleChange);
    if (SUCCEEDED(source->GetRotation(&d)))
        SetRotation(d);
    if (SUCCEEDED(source->GetFitMode(&i)))
        SetFitMode(i);
    if (SUCCEEDED(source->GetTextAlign(&i)))
        SetTextAlign(i);
    if (SUCCEEDED(source->GetTextDirection(&i)))
        SetTextDirection(i);
    if (SUCCEEDED(source->GetMirrState(&i)))
        SetMirrState(i);
    if (SUCCEEDED(static_cast<IKvDbText*>(source)->GetHideFlag(&i)))
        SetTextHideFlag(i);
    if (SUCCEEDED(source->GetOutlineDraw(&i)))
        SetOutlineDraw(i);
    if (SUCCEEDED(source->GetYIntFac(&d)))
        SetYIntFac(d);
    if (SUCCEEDED(source->GetYIntStyle(&i)))
        SetYIntStyle(i);
    CComPtr<IKvTxtStyle> style;
    source->GetTxtStyle(&style);
    SetTxtStyle(style);
    if (SUCCEEDED(source->GetIndent(&d)))
        SetIndent(d);
    // Every other persisted or settable field as well, so that a copy saves and explodes as its source.
    if (SUCCEEDED(source->GetCompositorFlag(&i)))
        SetCompositorFlag(i);
    if (SUCCEEDED(source->GetRowHeight(&d)))
        SetRowHeight(d);
    if (SUCCEEDED(source->GetMirrorAxisAng(&d)))
        SetMirrorAxisAng(d);
    if (SUCCEEDED(source->GetCfgMirrState(&i)))
        SetCfgMirrState(i);
    if (SUCCEEDED(source->GetSingleExplode(&i)))
        SetSingleExplode(i);
    if (SUCCEEDED(source->GetSpaceExpLode(&i)))
        SetSpaceExpLode(i);

    CComBSTR contents;
    if (SUCCEEDED(source->GetContents(&contents)))
        m_sContents = contents.m_str != nullptr ? CString(contents.m_str) : CString();

    CComPtr<IBox> box;
    if (SUCCEEDED(source->GetBox(&box)) && box != nullptr) {
        double z = 0.0;
        box->GetMinPosCoord(&m_Box.dMinX, &m_Box.dMinY, &z);
        box->GetMaxPosCoord(&m_Box.dMaxX, &m_Box.dMaxY, &z);
    }

    m_Border.clear();
    LONG_PTR border = 0;
    if (SUCCEEDED(source->GetBorder(&border)) && border != 0)
        for (const XYZ& p : *reinterpret_cast<const KvTextBorder*>(border))
            m_Border.push_back(XYZ(p.x, p.y, 0.0));

    source->UniteGlyph();
    LONG_PTR root = 0;
    if (m_pRoot != nullptr && SUCCEEDED(source->GetRoot(&root)) && root != 0)
        m_pRoot->CopyFrom(reinterpret_cast<CKvGlyphCompChapter*>(root));
    m_byUnited = 1;
    return S_OK;
}
