#include "tools/KvDemoRadiusDims.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/Variant.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/tolerance/CKvDbDimSymTol.h"
#include "tools/KvDemoDimSheet.h"
#include "tools/KvDemoHost.h"

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A circle (or arc) with the arc point's direction, the location point and what the case sets on its style
// and its dimension.
struct KvDemoRadCase {
    XYZ centre;
    double radius, arcDeg;
    XYZ loc;
    const char16_t* label;
    std::function<void(IKvDimStyle*)> style;
    std::function<void(IKvDbDimRad*)> dim;
};

class KvRadiusSheet : public KvDemoDimSheet {
public:
    KvRadiusSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipTxtStyle, IKvGiDevice* i_ipDevice)
        : KvDemoDimSheet(i_ipFactory, i_ipTxtStyle, i_ipDevice, 0) {
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->SetDLExtLen(1.25);
        m_ipStyle->SetLArrowStyle(1);
        m_ipStyle->SetTxtAlign(0);
        m_ipStyle->SetTxtVPos(0);
    }
    CComPtr<IKvDbDimRad> NewDim(IKvDbRefPt* i_ipArc, const XYZ& i_Centre, const XYZ& i_Loc,
                                IKvDimStyle* i_ipStyle) const {
        CComPtr<IUnknown> unk;
        CComPtr<IKvDbDimRad> dim;
        if (FAILED(m_ipFactory->CreateByClsid(CLSID_KvDbDimRad, nullptr, &unk)) || unk == nullptr ||
            FAILED(unk->QueryInterface(uuidof<IKvDbDimRad>(), reinterpret_cast<void**>(&dim))) ||
            FAILED(dim->SetPara(i_ipArc, RefPt(i_Centre), Pt(i_Loc), Pt(i_Centre), 0, 0.0, nullptr, i_ipStyle,
                                nullptr, CComBSTR(u"R"), nullptr, nullptr)))
            return nullptr;
        return dim;
    }
    // The circle in the guide colour, the dimension generated and drawn, a cross at the centre, the label.
    bool Show(IKvDbDimRad* i_ipDim, const XYZ& i_Centre, double i_dRadius, const char16_t* i_sLabel) {
        CComPtr<IGeCircle> circle = KvDemoCreateDb<IGeCircle>(m_ipFactory, DoDbCircle);
        if (CComQIPtr<IKvDisplay> guide(circle); guide != nullptr) {
            circle->SetCenRad(Pt(i_Centre), i_dRadius);
            m_ipDevice->SetPenColor(kDemoGuide);
            m_ipDevice->SetLineWidth(0.35);
            guide->Draw(m_ipDevice);
            KvDemoKeep(circle);
        }
        return ShowDim(i_ipDim, i_Centre, i_dRadius, i_sLabel);
    }
    bool ShowDim(IKvDbDimRad* i_ipDim, const XYZ& i_Centre, double i_dRadius, const char16_t* i_sLabel) {
        CComQIPtr<IKvDbEntity> ent(i_ipDim);
        CComQIPtr<IKvDisplay> display(i_ipDim);
        if (ent == nullptr || display == nullptr || ent->Generate() != S_OK)
            return false;
        m_ipDevice->SetPenColor(kDemoInk);
        m_ipDevice->SetLineWidth(0.25);
        display->Draw(m_ipDevice);
        KvDemoKeep(i_ipDim);
        KvDemoDrawCross(m_ipDevice, i_Centre.x, i_Centre.y);
        m_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(m_ipDevice, i_sLabel, i_Centre.x - 20, i_Centre.y - i_dRadius - 7, 2.5);
        return true;
    }
    bool ShowCase(const KvDemoRadCase& i_Case) {
        CComPtr<IKvDimStyle> style = Style();
        if (style == nullptr)
            return false;
        if (i_Case.style)
            i_Case.style(style);
        CComPtr<IKvDbDimRad> dim = NewDim(RefPt(KvDemoAt(i_Case.centre, i_Case.arcDeg, i_Case.radius)),
                                          i_Case.centre, i_Case.loc, style);
        if (dim == nullptr)
            return false;
        if (i_Case.dim)
            i_Case.dim(dim);
        return Show(dim, i_Case.centre, i_Case.radius, i_Case.label);
    }
    // An arc of the drawing with a dimension bound to it; with i_bMove the arc is moved and the dimension
    // follows it through Update, the arc's first place shown in the guide colour.
    bool ShowBound(const XYZ& i_Centre, double i_dRadius, bool i_bMove) {
        CComPtr<IGeArc> arc = KvDemoCreateDb<IGeArc>(m_ipFactory, DoDbArc);
        CComQIPtr<IKvDbObject> arcObj(arc);
        CComQIPtr<IKvDisplay> arcShow(arc);
        if (arc == nullptr || arcObj == nullptr || arcShow == nullptr)
            return false;
        CPIDManager::SetSelfPID(arcObj);
        arc->SetByCenRadAng(Pt(i_Centre), i_dRadius, kPi / 6, kPi * 5 / 6);
        CComPtr<IKvDbRefPt> arcPt = RefPt(KvDemoAt(i_Centre, 60, i_dRadius));
        VARIANT none;
        VariantInit(&none);
        if (arcPt == nullptr || FAILED(arcPt->SetReltnObj(none, arcObj)))
            return false;
        CComPtr<IKvDbDimRad> dim = NewDim(arcPt, i_Centre, KvDemoAt(i_Centre, 60, i_dRadius / 2), Style());
        CComQIPtr<IKvDbEntity> ent(dim);
        if (dim == nullptr || ent == nullptr || ent->Generate() != S_OK)
            return false;
        XYZ centre = i_Centre;
        double radius = i_dRadius;
        if (i_bMove) {
            m_ipDevice->SetPenColor(kDemoGuide);
            m_ipDevice->SetLineWidth(0.35);
            arcShow->Draw(m_ipDevice);
            KvDemoDrawCross(m_ipDevice, i_Centre.x, i_Centre.y);
            centre = XYZ(i_Centre.x + 12, i_Centre.y - 8, 0);
            radius = i_dRadius * 0.75;
            arc->SetByCenRadAng(Pt(centre), radius, kPi / 6, kPi * 5 / 6);
            LONG state = 0;
            if (CComQIPtr<IKvDbObject>(dim)->Update(&state) != S_OK)
                return false;
        }
        m_ipDevice->SetPenColor(kDemoInk);
        m_ipDevice->SetLineWidth(0.5);
        arcShow->Draw(m_ipDevice);
        // The arc is not kept for the stream: it is registered under its id, which a copy read back while
        // this sheet still holds the arc could not take, so the copy would save other bytes.
        return ShowDim(dim, centre, radius,
                       i_bMove ? u"after the arc moved (Update)" : u"bound to an arc, before it moves");
    }
};

} // namespace

bool KvDemoRadiusDims::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                            IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Radius dimensions on circles and arcs (red crosses: the centres)", 10,
                    kTop - 7.0, 4);
    KvRadiusSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;

    const double row1 = kTop - 32.0, row2 = kTop - 82.0, row3 = kTop - 128.0;
    auto align = [](SHORT a, SHORT v) {
        return [a, v](IKvDimStyle* s) {
            s->SetTxtAlign(a);
            s->SetTxtVPos(v);
        };
    };
    const XYZ c1(28, row1, 0), c2(74, row1, 0), c3(120, row1, 0), c4(166, row1, 0);
    const XYZ d1(28, row2, 0), d2(74, row2, 0), d3(120, row2, 0), d4(166, row2, 0);
    const KvDemoRadCase cases[] = {
        {c1, 16, 35, KvDemoAt(c1, 35, 8), u"inside, along the line", align(0, 0), nullptr},
        {c2, 12, 20, KvDemoAt(c2, 20, 22), u"beyond the arc point", align(0, 0), nullptr},
        {c3, 12, 45, KvDemoAt(c3, 45, 20) + CVector(0, 3, 0), u"horizontal on a shoulder", align(1, 0),
         nullptr},
        {c4, 14, 150, KvDemoAt(c4, 150, 7), u"dragged away", align(0, 0),
         [c4](IKvDbDimRad* d) {
             d->put_DragTxtLoc(1);
             CComPtr<IXYZ> txt;
             d->get_LocPt(&txt);
             txt->PutXYZ(c4.x - 4, c4.y + 20, 0);
             d->put_TxtLocPt(txt);
         }},
        {d1, 15, 30, KvDemoAt(d1, 30, 7), u"note, alternate units apart",
         [](IKvDimStyle* s) {
             s->SetDispAltUnit(VARIANT_TRUE);
             s->SetAltValPlace(1);
             s->SetAltScale(1.0 / 25.4);
             s->SetAltPrec(2);
             s->SetTxtVPos(0);
         },
         [](IKvDbDimRad* d) { d->put_NoteText(CComBSTR(u"4 holes")); }},
        // The value of a radius of 12.5 with one decimal, so that it reads as the circle is drawn.
        {d2, 12.5, 25, KvDemoAt(d2, 25, 6), u"deviations of H7 looked up",
         [](IKvDimStyle* s) {
             s->SetTxtAlign(0);
             s->SetTxtVPos(0);
             s->SetPrec(1);
         },
         [](IKvDbDimRad* d) {
             CComPtr<IKvDbDimSymTol> sym;
             if (SUCCEEDED(KvCreateByClsid(CLSID_KvDbDimSymTol, &sym)) && sym != nullptr) {
                 sym->SetPara(0.0, CComBSTR(u"H7"), 0.0, 0.0, 1);
                 d->put_Tolerance(CComQIPtr<IKvDbDimTol>(sym));
             }
         }},
        {d3, 13, 60, KvDemoAt(d3, 60, 6), u"framed", [](IKvDimStyle* s) { s->SetDrawTxtFrm(VARIANT_TRUE); },
         nullptr},
    };
    for (const KvDemoRadCase& c : cases)
        if (!sheet.ShowCase(c))
            return false;
    // Three terminator kinds on one circle, their values beyond the arc points so that they stay clear of
    // each other at the centre.
    {
        const SHORT kinds[] = {1, 3, 7};
        const double dirs[] = {60, 180, 300};
        for (int i = 0; i < 3; ++i) {
            CComPtr<IKvDimStyle> style = sheet.Style();
            style->SetLArrowStyle(kinds[i]);
            CComPtr<IKvDbDimRad> dim =
                sheet.NewDim(sheet.RefPt(KvDemoAt(d4, dirs[i], 14)), d4, KvDemoAt(d4, dirs[i], 20), style);
            if (dim == nullptr)
                return false;
            const bool ok =
                i == 0 ? sheet.Show(dim, d4, 14, u"terminators 1, 3 and 7") : sheet.ShowDim(dim, d4, 14, u"");
            if (!ok)
                return false;
        }
    }
    return sheet.ShowBound(XYZ(40, row3, 0), 20, false) && sheet.ShowBound(XYZ(120, row3, 0), 20, true);
}
