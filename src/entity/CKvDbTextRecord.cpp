// The text's record and its copy: SaveData, LoadData and CopyFrom of CKvDbText, all three walking one list of
// the text's fields.
#include "src/entity/CKvDbText.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvGlyphCompChapter.h"

#include <memory>
#include <span>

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

// One value of the record, written or read.
class TextRecordIo {
public:
    virtual ~TextRecordIo() = default;
    virtual HRESULT String(CString& s) const = 0;
    virtual HRESULT Double(double& d) const = 0;
    virtual HRESULT Byte(BYTE& b) const = 0;
    virtual HRESULT Long(LONG& l) const = 0;
    virtual HRESULT Style(CComPtr<StyleRef>& style) const = 0;
    virtual HRESULT Point(CComPtr<IXYZ>& point) const = 0;
};

class TextRecordWriter final : public TextRecordIo {
public:
    TextRecordWriter(IStream* i_ipStream, IKvDataBase* i_ipDb, IKvFiler* i_ipFiler)
        : m_ipStream(i_ipStream), m_ipDb(i_ipDb), m_ipFiler(i_ipFiler) {}

    // The contents are always written as a string (never the null form), an empty one as well.
    HRESULT String(CString& s) const override {
        CComBSTR contents;
        contents.Attach(pravel::com::BstrAlloc(s.View()));
        return contents.m_str == nullptr ? E_OUTOFMEMORY : contents.WriteToStream(m_ipStream);
    }
    HRESULT Double(double& d) const override { return KvWriteDouble(m_ipStream, d); }
    HRESULT Byte(BYTE& b) const override { return KvWriteByte(m_ipStream, b); }
    HRESULT Long(LONG& l) const override { return KvWriteLong(m_ipStream, l); }
    HRESULT Style(CComPtr<StyleRef>& style) const override {
        return style->Save(nullptr, m_ipStream, m_ipDb);
    }
    HRESULT Point(CComPtr<IXYZ>& point) const override { return point->Save(m_ipFiler); }

private:
    IStream* m_ipStream;
    IKvDataBase* m_ipDb;
    IKvFiler* m_ipFiler;
};

// Reads into the record only; the style reference and the point into new objects.
class TextRecordReader final : public TextRecordIo {
public:
    TextRecordReader(IStream* i_ipStream, IKvDataBase* i_ipDb, IKvFiler* i_ipFiler)
        : m_ipStream(i_ipStream), m_ipDb(i_ipDb), m_ipFiler(i_ipFiler) {}

    // By the stored length: a U+0000 inside the contents is kept.
    HRESULT String(CString& s) const override {
        CComBSTR contents;
        const HRESULT hr = contents.ReadFromStream(m_ipStream);
        if (SUCCEEDED(hr))
            s = CString(pravel::com::BstrView(contents));
        return hr;
    }
    HRESULT Double(double& d) const override { return KvReadDouble(m_ipStream, d); }
    HRESULT Byte(BYTE& b) const override { return KvReadByte(m_ipStream, b); }
    HRESULT Long(LONG& l) const override { return KvReadLong(m_ipStream, l); }
    HRESULT Style(CComPtr<StyleRef>& style) const override {
        const HRESULT hr = KvCreateDbObject(DoStyleRef, &style);
        return FAILED(hr) ? hr : style->Load(nullptr, m_ipStream, m_ipDb);
    }
    HRESULT Point(CComPtr<IXYZ>& point) const override {
        const HRESULT hr = KvCreateMathObject(MoXYZ, &point);
        return FAILED(hr) ? hr : point->Load(m_ipFiler);
    }

private:
    IStream* m_ipStream;
    IKvDataBase* m_ipDb;
    IKvFiler* m_ipFiler;
};

// A stored compositor flag of -1 (a text of the process-planning layout from an old writer) reads as 3.
constexpr LONG kOldCappFlag = -1;

// The source's scale, by which its area sizes are multiplied; 1 when it has none.
double SourceScale(IKvDbText* i_ipSource) {
    double scale = 1.0;
    return SUCCEEDED(i_ipSource->GetScaleChange(&scale)) && scale > 0.0 ? scale : 1.0;
}

// When a field is copied: the insert point first, as it moves the box and border that the copy then takes
// from the source; the style last, as its update reads the other fields (line spacing, text height).
enum class CopyStep { First, Field, Last };

} // namespace

INT KvKeptCompositorFlag(INT i_iFlag) {
    return i_iFlag == kOldCappFlag ? COMPOSITOR_CAPP : i_iFlag;
}

// The text's fields, in the record's order. A field the record holds says how it is stored (io), taken from
// the text for a save (capture), given to the text once a load has read the whole record (apply); every field
// says how a copy takes it from another text through the interface (copy).
struct KvTextFields {
    struct Field {
        HRESULT (*io)(const TextRecordIo&, TextRecord&);
        void (*capture)(const CKvDbText&, TextRecord&);
        void (*apply)(CKvDbText&, const TextRecord&);
        void (*copy)(CKvDbText&, IKvDbText*);
        CopyStep step = CopyStep::Field;
    };

    static std::span<const Field> List();
    // The text height is applied once the style is in, as a height too small to use falls back on it.
    static void AfterLoad(CKvDbText& t) { t.SetTextHeight(t.m_dTextHeight); }
};

std::span<const KvTextFields::Field> KvTextFields::List() {
    using T = CKvDbText;
    using R = TextRecord;
    static const Field kFields[] = {
        {[](const TextRecordIo& io, R& r) { return io.String(r.sContents); },
         [](const T& t, R& r) { r.sContents = t.m_sContents; },
         [](T& t, const R& r) { t.m_sContents = r.sContents; },
         [](T& t, IKvDbText* s) {
             CComBSTR contents;
             if (SUCCEEDED(s->GetContents(&contents)))
                 t.m_sContents = CString(pravel::com::BstrView(contents));
         }},
        {[](const TextRecordIo& io, R& r) { return io.Double(r.dTextHeight); },
         [](const T& t, R& r) { r.dTextHeight = t.m_dTextHeight; },
         [](T& t, const R& r) { t.m_dTextHeight = r.dTextHeight; },
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetTextHeight(&d)))
                 t.SetTextHeight(d);
         }},
        {[](const TextRecordIo& io, R& r) { return io.Double(r.dAreaHeight); },
         [](const T& t, R& r) { r.dAreaHeight = t.m_dAreaHeight; },
         [](T& t, const R& r) { t.m_dAreaHeight = r.dAreaHeight; },
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetAreaHeight(&d)))
                 t.SetAreaHeight(d / SourceScale(s));
         }},
        {[](const TextRecordIo& io, R& r) { return io.Double(r.dAreaWidth); },
         [](const T& t, R& r) { r.dAreaWidth = t.m_dAreaWidth; },
         [](T& t, const R& r) { t.m_dAreaWidth = r.dAreaWidth; },
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetAreaWidth(&d)))
                 t.SetAreaWidth(d / SourceScale(s));
         }},
        {[](const TextRecordIo& io, R& r) { return io.Double(r.dRotation); },
         [](const T& t, R& r) { r.dRotation = t.m_dRotation; },
         [](T& t, const R& r) { t.m_dRotation = r.dRotation; },
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetRotation(&d)))
                 t.SetRotation(d);
         }},
        // The flag bits, each copied through its own accessors.
        {[](const TextRecordIo& io, R& r) { return io.Byte(r.byTextFlags); },
         [](const T& t, R& r) { r.byTextFlags = t.m_byTextFlags; },
         [](T& t, const R& r) { t.m_byTextFlags = r.byTextFlags; },
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetFitMode(&i)))
                 t.SetFitMode(i);
             if (SUCCEEDED(s->GetTextDirection(&i)))
                 t.SetTextDirection(i);
             if (SUCCEEDED(s->GetMirrState(&i)))
                 t.SetMirrState(i);
             if (SUCCEEDED(s->GetHideFlag(&i)))
                 t.SetTextHideFlag(i);
             if (SUCCEEDED(s->GetOutlineDraw(&i)))
                 t.SetOutlineDraw(i);
         }},
        {[](const TextRecordIo& io, R& r) { return io.Long(r.lTextAlign); },
         [](const T& t, R& r) { r.lTextAlign = t.m_iTextAlign; },
         [](T& t, const R& r) { t.m_iTextAlign = r.lTextAlign; },
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetTextAlign(&i)))
                 t.SetTextAlign(i);
         }},
        // The scale multiplies from 1, then brings the area sizes to the text's root.
        {[](const TextRecordIo& io, R& r) { return io.Double(r.dScaleChange); },
         [](const T& t, R& r) { r.dScaleChange = t.m_dScaleChange; },
         [](T& t, const R& r) {
             t.m_dScaleChange = 1.0;
             t.SetScaleChange(r.dScaleChange);
         },
         [](T& t, IKvDbText* s) {
             t.m_dScaleChange = 1.0;
             double d = 0.0;
             if (SUCCEEDED(s->GetScaleChange(&d)))
                 t.SetScaleChange(d);
             t.SetAreaHeight(t.m_dAreaHeight);
             t.SetAreaWidth(t.m_dAreaWidth);
         }},
        {[](const TextRecordIo& io, R& r) { return io.Style(r.ipTxtStyle); },
         [](const T& t, R& r) { r.ipTxtStyle = t.m_ipTxtStyle; },
         [](T& t, const R& r) { t.m_ipTxtStyle = r.ipTxtStyle; },
         [](T& t, IKvDbText* s) {
             CComPtr<IKvTxtStyle> style;
             s->GetTxtStyle(&style);
             t.SetTxtStyle(style);
         },
         CopyStep::Last},
        {[](const TextRecordIo& io, R& r) { return io.Point(r.ipInsertPt); },
         [](const T& t, R& r) { r.ipInsertPt = t.m_ipInsertPt; },
         [](T& t, const R& r) {
             if (t.m_ipInsertPt != nullptr)
                 t.m_ipInsertPt->PutIXYZ(r.ipInsertPt);
         },
         [](T& t, IKvDbText* s) {
             CComPtr<IXYZ> point;
             if (SUCCEEDED(s->GetInsertPt(&point)) && point != nullptr)
                 t.SetInsertPt(point);
         },
         CopyStep::First},
        {[](const TextRecordIo& io, R& r) { return io.Long(r.lCompositorFlag); },
         [](const T& t, R& r) {
             r.lCompositorFlag = t.m_pRoot != nullptr ? t.m_pRoot->GetCompositorFlag() : 0;
         },
         [](T& t, const R& r) {
             if (t.m_pRoot != nullptr)
                 t.m_pRoot->SetCompositorFlag(KvKeptCompositorFlag(r.lCompositorFlag));
         },
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetCompositorFlag(&i)))
                 t.SetCompositorFlag(i);
         }},
        {[](const TextRecordIo& io, R& r) { return io.Double(r.dYIntFac); },
         [](const T& t, R& r) { r.dYIntFac = t.m_dYIntFac; },
         [](T& t, const R& r) { t.m_dYIntFac = r.dYIntFac; },
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetYIntFac(&d)))
                 t.SetYIntFac(d);
         }},
        {[](const TextRecordIo& io, R& r) { return io.Long(r.lYIntStyle); },
         [](const T& t, R& r) { r.lYIntStyle = t.m_iYIntStyle; },
         [](T& t, const R& r) { t.m_iYIntStyle = r.lYIntStyle; },
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetYIntStyle(&i)))
                 t.SetYIntStyle(i);
         }},
        // Fields the record does not hold, copied so that a copy saves and explodes as its source.
        {nullptr, nullptr, nullptr,
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetVisiable(&i)))
                 t.SetVisiable(i);
         }},
        {nullptr, nullptr, nullptr,
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetIndent(&d)))
                 t.SetIndent(d);
         }},
        {nullptr, nullptr, nullptr,
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetRowHeight(&d)))
                 t.SetRowHeight(d);
         }},
        {nullptr, nullptr, nullptr,
         [](T& t, IKvDbText* s) {
             double d = 0.0;
             if (SUCCEEDED(s->GetMirrorAxisAng(&d)))
                 t.SetMirrorAxisAng(d);
         }},
        {nullptr, nullptr, nullptr,
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetCfgMirrState(&i)))
                 t.SetCfgMirrState(i);
         }},
        {nullptr, nullptr, nullptr,
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetSingleExplode(&i)))
                 t.SetSingleExplode(i);
         }},
        {nullptr, nullptr, nullptr,
         [](T& t, IKvDbText* s) {
             INT i = 0;
             if (SUCCEEDED(s->GetSpaceExpLode(&i)))
                 t.SetSpaceExpLode(i);
         }},
    };
    return kFields;
}

HRESULT CKvDbText::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr || m_ipTxtStyle == nullptr || m_ipInsertPt == nullptr)
        return E_UNEXPECTED;
    TextRecord r;
    const TextRecordWriter writer(i_ipStream, i_ipDb, filer);
    for (const KvTextFields::Field& field : KvTextFields::List()) {
        if (field.io == nullptr)
            continue;
        field.capture(*this, r);
        if (FAILED(hr = field.io(writer, r)))
            return hr;
    }
    return S_OK;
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
    const TextRecordReader reader(i_ipStream, i_ipDb, filer);
    for (const KvTextFields::Field& field : KvTextFields::List())
        if (field.io != nullptr && FAILED(hr = field.io(reader, *r)))
            return hr;
    // Applied only when the whole record, its block length checked, was read.
    m_LoadCommit.Defer([this, r] {
        for (const KvTextFields::Field& field : KvTextFields::List())
            if (field.apply != nullptr)
                field.apply(*this, *r);
        KvTextFields::AfterLoad(*this);
    });
    return S_OK;
}

HRESULT CKvDbText::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    if (this->IsCopyFromSelf(i_ipSource))
        return S_OK;
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    IKvDbEntityImpl<IKvDbEntity>::CopyFrom(i_ipSource);
    CComPtr<IKvDbText> source;
    if (FAILED(i_ipSource->QueryInterface(uuidof<IKvDbText>(), reinterpret_cast<void**>(&source))) ||
        source == nullptr)
        return S_FALSE;

    for (CopyStep step : {CopyStep::First, CopyStep::Field, CopyStep::Last})
        for (const KvTextFields::Field& field : KvTextFields::List())
            if (field.step == step)
                field.copy(*this, source);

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
    ++m_uMergeSerial;
    LONG_PTR root = 0;
    if (m_pRoot != nullptr && SUCCEEDED(source->GetRoot(&root)) && root != 0)
        m_pRoot->CopyFrom(reinterpret_cast<CKvGlyphCompChapter*>(root));
    m_byUnited = 1;
    return S_OK;
}
