#include "tools/KvDemoThreePointDims.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "src/dim/angular/CKvDbDim3PtsAng.h"
#include "src/dim/angular/CKvDbDimArcLen.h"
#include "tools/KvDemoHost.h"

#include <algorithm>
#include <cmath>

namespace {

// A centre with two points about it at the angles and distance, and the location's direction and distance.
struct KvDemoThreePtCase {
    XYZ centre;
    double sDeg, eDeg, len;
    double locDeg, locLen;
    const char16_t* label;
};

class KvThreePtSheet {
public:
    KvThreePtSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipTxtStyle, IKvGiDevice* i_ipDevice)
        : m_ipFactory(i_ipFactory), m_ipDevice(i_ipDevice) {
        m_ipStyle = KvDemoCreateDb<IKvDimStyle>(m_ipFactory, DoDimStyle);
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->SetTxtStyle(i_ipTxtStyle);
        m_ipStyle->SetTxtHeight(3.5);
        m_ipStyle->SetArrowSize(2.5);
        m_ipStyle->SetGapToDL(1.0);
        m_ipStyle->SetPrec(1);
        m_ipStyle->SetAngUnit(0);
        m_ipStyle->SetAngPrec(0);
        m_ipStyle->SetBLOutLen(1.25);
        m_ipStyle->SetDistOffDeriv(0.625);
        m_ipStyle->SetDLExtLen(1.25);
        m_ipStyle->SetLBLOn(VARIANT_TRUE);
        m_ipStyle->SetRBLOn(VARIANT_TRUE);
    }
    bool Ready() const { return m_ipStyle != nullptr; }
    CComPtr<IKvDimStyle> Style() const {
        CComPtr<IKvDbObject> clone;
        CComQIPtr<IKvDbObject>(m_ipStyle)->Clone(&clone);
        return CComQIPtr<IKvDimStyle>(clone);
    }
    CComPtr<IXYZ> Pt(const XYZ& i_P) const {
        CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(m_ipFactory, MoXYZ);
        if (pt != nullptr)
            pt->PutXYZ(i_P.x, i_P.y, 0.0);
        return pt;
    }
    CComPtr<IKvDbRefPt> RefPt(const XYZ& i_P) const {
        CComPtr<IKvDbRefPt> pt = KvDemoCreateDb<IKvDbRefPt>(m_ipFactory, DoDbRefPt);
        if (pt != nullptr)
            pt->SetCalcPt(Pt(i_P));
        return pt;
    }
    template <class Q>
    CComPtr<Q> Create(REFCLSID i_Clsid) const {
        CComPtr<IUnknown> unk;
        CComPtr<Q> out;
        if (SUCCEEDED(m_ipFactory->CreateByClsid(i_Clsid, nullptr, &unk)) && unk != nullptr)
            unk->QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(&out));
        return out;
    }
    // Generates and draws the dimension, with a cross at each of its points and the label under it.
    bool Show(IUnknown* i_ipDim, const KvDemoThreePtCase& i_Case, double i_dLabelY) {
        CComQIPtr<IKvDbEntity> ent(i_ipDim);
        if (ent == nullptr || ent->Generate() != S_OK)
            return false;
        CComQIPtr<IKvDisplay> display(i_ipDim);
        m_ipDevice->SetPenColor(kDemoInk);
        m_ipDevice->SetLineWidth(0.25);
        display->Draw(m_ipDevice);
        KvDemoKeep(i_ipDim);
        for (const XYZ& p : {i_Case.centre, KvDemoAt(i_Case.centre, i_Case.sDeg, i_Case.len),
                             KvDemoAt(i_Case.centre, i_Case.eDeg, i_Case.len)})
            KvDemoDrawCross(m_ipDevice, p.x, p.y);
        m_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(m_ipDevice, i_Case.label, std::max(10.0, i_Case.centre.x - 18), i_dLabelY, 2.5);
        return true;
    }
    // The measured arc itself, in the guide colour.
    void Guide(const KvDemoThreePtCase& i_Case) const {
        CComPtr<IGeArc> arc = KvDemoCreateDb<IGeArc>(m_ipFactory, DoDbArc);
        CComQIPtr<IKvDisplay> display(arc);
        if (display == nullptr)
            return;
        arc->SetByCenPts(Pt(i_Case.centre), Pt(KvDemoAt(i_Case.centre, i_Case.sDeg, i_Case.len)),
                         Pt(KvDemoAt(i_Case.centre, i_Case.eDeg, i_Case.len)));
        m_ipDevice->SetPenColor(kDemoGuide);
        display->Draw(m_ipDevice);
        KvDemoKeep(arc);
    }

private:
    IKvClassFactoryList* m_ipFactory;
    IKvGiDevice* m_ipDevice;
    CComPtr<IKvDimStyle> m_ipStyle;
};

} // namespace

bool KvDemoThreePointDims::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                                IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Three-point angles and arc lengths (red crosses: the given points)", 10,
                    kTop - 7.0, 4);
    KvThreePtSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;

    // Row 1: angles at a vertex, the sector chosen by the location.
    const double row1 = kTop - 48.0;
    const KvDemoThreePtCase angles[] = {
        {XYZ(25, row1, 0), 0, 50, 32, 25, 26, u"acute, 50 degrees"},
        {XYZ(95, row1, 0), 10, 140, 26, 75, 20, u"obtuse, 130 degrees"},
        {XYZ(163, row1 + 16, 0), 60, 0, 16, 210, 14, u"reflex, the location below"},
    };
    for (const KvDemoThreePtCase& c : angles) {
        CComPtr<IKvDbDim3PtsAng> dim = sheet.Create<IKvDbDim3PtsAng>(CLSID_KvDbDim3PtsAng);
        if (dim == nullptr ||
            FAILED(dim->SetPara(sheet.RefPt(c.centre), sheet.RefPt(KvDemoAt(c.centre, c.sDeg, c.len)),
                                sheet.RefPt(KvDemoAt(c.centre, c.eDeg, c.len)),
                                sheet.Pt(KvDemoAt(c.centre, c.locDeg, c.locLen)), 0, nullptr, sheet.Style(),
                                nullptr, nullptr, nullptr, nullptr, 0)) ||
            !sheet.Show(dim, c, row1 - 8))
            return false;
    }

    // Row 2: arc lengths of the grey arcs, by extension-line and symbol style.
    const double row2 = kBottom + 14.0;
    struct ArcCase {
        KvDemoThreePtCase geometry;
        SHORT lineStyle, symbolStyle;
    };
    const ArcCase arcs[] = {
        {{XYZ(35, row2, 0), 30, 110, 24, 70, 34, u"radial extension lines"}, 1, 0},
        {{XYZ(103, row2, 0), 40, 140, 24, 90, 34, u"square to the chord"}, 0, 0},
        {{XYZ(168, row2, 0), 35, 120, 20, 80, 30, u"radial, symbol above"}, 1, 1},
    };
    for (const ArcCase& a : arcs) {
        const KvDemoThreePtCase& c = a.geometry;
        CComPtr<IKvDimStyle> style = sheet.Style();
        style->SetArcLenStyle(a.lineStyle);
        style->SetArcLenSymStyle(a.symbolStyle);
        CComPtr<IKvDbDimArcLen> dim = sheet.Create<IKvDbDimArcLen>(CLSID_KvDbDimArcLen);
        sheet.Guide(c);
        if (dim == nullptr ||
            FAILED(dim->SetPara(sheet.RefPt(c.centre), sheet.RefPt(KvDemoAt(c.centre, c.sDeg, c.len)),
                                sheet.RefPt(KvDemoAt(c.centre, c.eDeg, c.len)),
                                sheet.Pt(KvDemoAt(c.centre, c.locDeg, c.locLen)), 0, nullptr, style, nullptr,
                                nullptr, nullptr, nullptr)) ||
            !sheet.Show(dim, c, row2 - 9))
            return false;
    }
    return true;
}
