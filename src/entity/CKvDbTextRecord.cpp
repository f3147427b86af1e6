// The text's record and its copy: SaveData, LoadData and CopyFrom of CKvDbText.
#include "src/entity/CKvDbText.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvGlyphCompChapter.h"

#include <memory>

namespace {

// The text's fields after the common data, as the record holds them.
struct TextRecord {
    CString sContents;
    double dTextHeight = 0.0;
    double dAreaHeight = 0.0;
    double dAreaWidth = 0.0;
    double dRotation = 0.0;
    BYTE byTextFlags = 0;
    LONG lTextAlign = 0;
    double dScaleChange = 1.0;
    CComPtr<StyleRef> ipTxtStyle;
    CComPtr<IXYZ> ipInsertPt;
    LONG lCompositorFlag = 0;
    double dYIntFac = -1.0;
    LONG lYIntStyle = 0;
};

// The one list of the record's fields in their stored order; SaveData runs it with a writer, LoadData with a
// reader. The first failing field ends it.
template <class Io>
HRESULT TextRecordFields(Io& io, TextRecord& r) {
    HRESULT hr = S_OK;
    if (FAILED(hr = io.String(r.sContents)) || FAILED(hr = io.Double(r.dTextHeight)) ||
        FAILED(hr = io.Double(r.dAreaHeight)) || FAILED(hr = io.Double(r.dAreaWidth)) ||
        FAILED(hr = io.Double(r.dRotation)) || FAILED(hr = io.Byte(r.byTextFlags)) ||
        FAILED(hr = io.Long(r.lTextAlign)) || FAILED(hr = io.Double(r.dScaleChange)) ||
        FAILED(hr = io.Style(r.ipTxtStyle)) || FAILED(hr = io.Point(r.ipInsertPt)) ||
        FAILED(hr = io.Long(r.lCompositorFlag)) || FAILED(hr = io.Double(r.dYIntFac)) ||
        FAILED(hr = io.Long(r.lYIntStyle)))
        return hr;
    return S_OK;
}

struct TextRecordWriter {
    IStream* ipStream;
    IKvDataBase* ipDb;
    IKvFiler* ipFiler;

    // The contents are always written as a string (never the null form), an empty one as well.
    HRESULT String(CString& s) const {
        CComBSTR contents;
        contents.Attach(SysAllocStringLen(s.GetString(), static_cast<UINT>(s.GetLength())));
        return contents.m_str == nullptr ? E_OUTOFMEMORY : contents.WriteToStream(ipStream);
    }
    HRESULT Double(double& d) const { return KvWriteDouble(ipStream, d); }
    HRESULT Byte(BYTE& b) const { return KvWriteByte(ipStream, b); }
    HRESULT Long(LONG& l) const { return KvWriteLong(ipStream, l); }
    HRESULT Style(CComPtr<StyleRef>& style) const { return style->Save(nullptr, ipStream, ipDb); }
    HRESULT Point(CComPtr<IXYZ>& point) const { return point->Save(ipFiler); }
};

// Reads into the record only; the style reference and the point into new objects.
struct TextRecordReader {
    IStream* ipStream;
    IKvDataBase* ipDb;
    IKvFiler* ipFiler;

    // By the stored length: a U+0000 inside the contents is kept.
    HRESULT String(CString& s) const {
        CComBSTR contents;
        const HRESULT hr = contents.ReadFromStream(ipStream);
        if (SUCCEEDED(hr))
            s = contents.m_str != nullptr ? CString(contents.m_str, static_cast<int>(contents.Length()))
                                          : CString();
        return hr;
    }
    HRESULT Double(double& d) const { return KvReadDouble(ipStream, d); }
    HRESULT Byte(BYTE& b) const { return KvReadByte(ipStream, b); }
    HRESULT Long(LONG& l) const { return KvReadLong(ipStream, l); }
    HRESULT Style(CComPtr<StyleRef>& style) const {
        const HRESULT hr = KvCreateDbObject(DoStyleRef, &style);
        return FAILED(hr) ? hr : style->Load(nullptr, ipStream, ipDb);
    }
    HRESULT Point(CComPtr<IXYZ>& point) const {
        const HRESULT hr = KvCreateMathObject(MoXYZ, &point);
        return FAILED(hr) ? hr : point->Load(ipFiler);
    }
};

// A stored compositor flag of -1 (a text of the process-planning layout from an old writer) reads as 3.
constexpr LONG kOldCappFlag = -1;

} // namespace

HRESULT CKvDbText::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr || m_ipTxtStyle == nullptr || m_ipInsertPt == nullptr)
        return E_UNEXPECTED;
    TextRecord r;
    r.sContents = m_sContents;
    r.dTextHeight = m_dTextHeight;
    r.dAreaHeight = m_dAreaHeight;
    r.dAreaWidth = m_dAreaWidth;
    r.dRotation = m_dRotation;
    r.byTextFlags = m_byTextFlags;
    r.lTextAlign = m_iTextAlign;
    r.dScaleChange = m_dScaleChange;
    r.ipTxtStyle = m_ipTxtStyle;
    r.ipInsertPt = m_ipInsertPt;
    r.lCompositorFlag = m_pRoot != nullptr ? m_pRoot->GetCompositorFlag() : 0;
    r.dYIntFac = m_dYIntFac;
    r.lYIntStyle = m_iYIntStyle;
    TextRecordWriter writer{i_ipStream, i_ipDb, filer};
    return TextRecordFields(writer, r);
}

HRESULT CKvDbText::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    auto r = std::make_shared<TextRecord>();
    TextRecordReader reader{i_ipStream, i_ipDb, filer};
    if (FAILED(hr = TextRecordFields(reader, *r)))
        return hr;
    // Applied only when the whole record, its block length checked, was read.
    m_LoadCommit.Defer([this, r] {
        m_sContents = r->sContents;
        m_dTextHeight = r->dTextHeight;
        m_dAreaHeight = r->dAreaHeight;
        m_dAreaWidth = r->dAreaWidth;
        m_dRotation = r->dRotation;
        m_byTextFlags = r->byTextFlags;
        m_iTextAlign = r->lTextAlign;
        m_ipTxtStyle = r->ipTxtStyle;
        if (m_ipInsertPt != nullptr)
            m_ipInsertPt->PutIXYZ(r->ipInsertPt);
        m_dScaleChange = 1.0;
        SetScaleChange(r->dScaleChange);
        SetTextHeight(m_dTextHeight);
        if (m_pRoot != nullptr)
            m_pRoot->SetCompositorFlag(r->lCompositorFlag == kOldCappFlag ? COMPOSITOR_CAPP
                                                                          : r->lCompositorFlag);
        m_dYIntFac = r->dYIntFac;
        m_iYIntStyle = r->lYIntStyle;
    });
    return S_OK;
}

HRESULT CKvDbText::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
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
        m_sContents = contents.m_str != nullptr ? CString(contents.m_str, static_cast<int>(contents.Length()))
                                                : CString();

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
