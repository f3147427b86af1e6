#include "tools/KvDemoJoggedRadiusDims.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/Variant.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "tools/KvDemoDimSheet.h"
#include "tools/KvDemoHost.h"

#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every arc is this large; its centre lies this far below its top, well off the sheet.
constexpr double kRadius = 250.0;
// The arcs are drawn this many degrees either side of their top.
constexpr double kHalfSweep = 4.5;

// The angle of the arc point from the centre, and what the case sets on its style and its dimension.
struct KvDemoJogCase {
    XYZ top;
    double deg;
    const char16_t* label;
    std::function<void(IKvDimStyle*)> style;
    std::function<void(IKvDbDimBigArc*)> dim;
};

class KvJoggedSheet : public KvDemoDimSheet {
public:
    KvJoggedSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipTxtStyle, IKvGiDevice* i_ipDevice)
        : KvDemoDimSheet(i_ipFactory, i_ipTxtStyle, i_ipDevice, 0) {
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->SetLArrowStyle(1);
        m_ipStyle->SetTxtAlign(0);
        m_ipStyle->SetTxtVPos(0);
    }
    // An arc of the drawing of the demonstration's radius about the centre, around its top. The arcs are not
    // kept for the stream: each is registered under its id, which a copy read back while this sheet still
    // holds the arc could not take, so the copy would save other bytes.
    CComPtr<IGeArc> NewArc(const XYZ& i_Centre, double i_dRadius) const {
        CComPtr<IGeArc> arc = KvDemoCreateDb<IGeArc>(m_ipFactory, DoDbArc);
        if (CComQIPtr<IKvDbObject> obj(arc); obj != nullptr) {
            CPIDManager::SetSelfPID(obj);
            arc->SetByCenRadAng(Pt(i_Centre), i_dRadius, (90.0 - kHalfSweep) * kPi / 180.0,
                                (90.0 + kHalfSweep) * kPi / 180.0);
        }
        return arc;
    }
    // A jogged radius dimension bound to the arc at the angle: a first leg of 30 towards the centre, a jog
    // of 6 sideways, a last leg of 14.
    CComPtr<IKvDbDimBigArc> NewDim(IGeArc* i_ipArc, const XYZ& i_Centre, double i_dDeg,
                                   IKvDimStyle* i_ipStyle) {
        const XYZ l = KvDemoAt(i_Centre, i_dDeg, kRadius);
        const XYZ fst = KvDemoAt(i_Centre, i_dDeg, kRadius - 30);
        const XYZ snd = KvDemoAt(KvDemoAt(i_Centre, i_dDeg, kRadius - 33), i_dDeg - 90, 6);
        const XYZ end = KvDemoAt(snd, i_dDeg + 180, 14);
        CComPtr<IKvDbRefPt> arcPt = RefPt(l);
        VARIANT none;
        VariantInit(&none);
        CComPtr<IUnknown> unk;
        CComPtr<IKvDbDimBigArc> dim;
        if (arcPt == nullptr || FAILED(arcPt->SetReltnObj(none, CComQIPtr<IKvDbObject>(i_ipArc))) ||
            FAILED(m_ipFactory->CreateByClsid(CLSID_KvDbDimBigArc, nullptr, &unk)) || unk == nullptr ||
            FAILED(unk->QueryInterface(uuidof<IKvDbDimBigArc>(), reinterpret_cast<void**>(&dim))) ||
            FAILED(dim->SetPara(arcPt, Pt(fst), Pt(snd), RefPt(end), Pt(i_Centre), 0.0, nullptr, i_ipStyle,
                                nullptr, CComBSTR(u"R"), nullptr, nullptr)))
            return nullptr;
        return dim;
    }
    void DrawArc(IGeArc* i_ipArc, COLORREF i_Color, double i_dWidth) {
        if (CComQIPtr<IKvDisplay> show(i_ipArc); show != nullptr) {
            m_ipDevice->SetPenColor(i_Color);
            m_ipDevice->SetLineWidth(i_dWidth);
            show->Draw(m_ipDevice);
        }
    }
    // The dimension generated and drawn, its label at the offset from the arc's top.
    bool ShowDim(IKvDbDimBigArc* i_ipDim, const XYZ& i_Top, const char16_t* i_sLabel,
                 double i_dLabelDx = -20) {
        CComQIPtr<IKvDbEntity> ent(i_ipDim);
        CComQIPtr<IKvDisplay> display(i_ipDim);
        if (ent == nullptr || display == nullptr || ent->Generate() != S_OK)
            return false;
        m_ipDevice->SetPenColor(kDemoInk);
        m_ipDevice->SetLineWidth(0.25);
        display->Draw(m_ipDevice);
        KvDemoKeep(i_ipDim);
        m_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(m_ipDevice, i_sLabel, i_Top.x + i_dLabelDx, i_Top.y - 50, 2.5);
        return true;
    }
    bool ShowCase(const KvDemoJogCase& i_Case) {
        CComPtr<IKvDimStyle> style = Style();
        if (style == nullptr)
            return false;
        if (i_Case.style)
            i_Case.style(style);
        const XYZ centre(i_Case.top.x, i_Case.top.y - kRadius, 0);
        CComPtr<IGeArc> arc = NewArc(centre, kRadius);
        CComPtr<IKvDbDimBigArc> dim = arc != nullptr ? NewDim(arc, centre, i_Case.deg, style) : nullptr;
        if (dim == nullptr)
            return false;
        if (i_Case.dim)
            i_Case.dim(dim);
        DrawArc(arc, kDemoInk, 0.5);
        return ShowDim(dim, i_Case.top, i_Case.label);
    }
    // One bound to an arc, and the same after the arc was moved and enlarged: it follows through Update.
    bool ShowFollowing(const XYZ& i_Top, bool i_bMove) {
        XYZ centre(i_Top.x, i_Top.y - kRadius, 0);
        CComPtr<IGeArc> arc = NewArc(centre, kRadius);
        CComPtr<IKvDbDimBigArc> dim = arc != nullptr ? NewDim(arc, centre, 93, Style()) : nullptr;
        CComQIPtr<IKvDbEntity> ent(dim);
        if (dim == nullptr || ent == nullptr || ent->Generate() != S_OK)
            return false;
        if (i_bMove) {
            DrawArc(arc, kDemoGuide, 0.35);
            centre = XYZ(centre.x + 12, centre.y - 5, 0);
            arc->SetByCenRadAng(Pt(centre), kRadius + 10, (90.0 - kHalfSweep) * kPi / 180.0,
                                (90.0 + kHalfSweep) * kPi / 180.0);
            LONG state = 0;
            if (CComQIPtr<IKvDbObject>(dim)->Update(&state) != S_OK)
                return false;
        }
        DrawArc(arc, kDemoInk, 0.5);
        return ShowDim(dim, i_Top, i_bMove ? u"after it moved and grew (Update)" : u"bound, before it moves",
                       -30);
    }
};

} // namespace

bool KvDemoJoggedRadiusDims::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                                  IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice,
                    u"Jogged radius dimensions on arcs of radius 250, their centres off the sheet", 10,
                    kTop - 7.0, 4);
    KvJoggedSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;
    const double row1 = kTop - 16.0, row2 = kTop - 74.0;
    auto vpos = [](SHORT v) { return [v](IKvDimStyle* s) { s->SetTxtVPos(v); }; };
    const KvDemoJogCase cases[] = {
        {XYZ(30, row1, 0), 93, u"text beside the first leg", vpos(0), nullptr},
        {XYZ(76, row1, 0), 87, u"text breaking the first leg", vpos(1), nullptr},
        {XYZ(122, row1, 0), 93, u"note, alternate units apart",
         [](IKvDimStyle* s) {
             s->SetDispAltUnit(VARIANT_TRUE);
             s->SetAltValPlace(1);
             s->SetAltScale(1.0 / 25.4);
             s->SetAltPrec(2);
         },
         [](IKvDbDimBigArc* d) { d->put_NoteText(CComBSTR(u"rim")); }},
        {XYZ(168, row1, 0), 87, u"framed", [](IKvDimStyle* s) { s->SetDrawTxtFrm(VARIANT_TRUE); }, nullptr},
    };
    for (const KvDemoJogCase& c : cases)
        if (!sheet.ShowCase(c))
            return false;
    return sheet.ShowFollowing(XYZ(50, row2, 0), false) && sheet.ShowFollowing(XYZ(140, row2, 0), true);
}
