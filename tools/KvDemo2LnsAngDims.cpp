#include "tools/KvDemo2LnsAngDims.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/tolerance/CKvDbDimAngTol.h"
#include "tools/KvDemoHost.h"

#include <cmath>

namespace {

// Two lines from a vertex, each drawn from distance near to far along its direction, and the location point
// of the dimension (which picks the sector and the radius).
struct KvDemoAngCase {
    XYZ vertex;
    double firstDeg, secondDeg;
    double nearDist, farDist;
    double locDeg, radius;
};

class KvAngSheet {
public:
    KvAngSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice)
        : m_ipFactory(i_ipFactory), m_ipDevice(i_ipDevice) {
        m_ipStyle = KvDemoCreateDb<IKvDimStyle>(m_ipFactory, DoDimStyle);
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->SetTxtStyle(i_ipStyle);
        m_ipStyle->SetTxtHeight(3.0);
        m_ipStyle->SetArrowSize(2.5);
        m_ipStyle->SetGapToDL(1.0);
        m_ipStyle->SetBLOutLen(1.25);
        m_ipStyle->SetDistOffDeriv(0.625);
        m_ipStyle->SetDLExtLen(1.25);
        m_ipStyle->SetAngUnit(0);
        m_ipStyle->SetAngPrec(1);
        m_ipStyle->SetAngTxtAlign(0);
        m_ipStyle->SetAngTxtVPos(0);
    }
    bool Ready() const { return m_ipStyle != nullptr; }
    IKvDimStyle* Style() const { return m_ipStyle; }

    CComPtr<IKvDimStyle> Copy(IKvDimStyle* i_ipStyle) const {
        CComPtr<IKvDbObject> clone;
        CComQIPtr<IKvDbObject>(i_ipStyle)->Clone(&clone);
        return CComQIPtr<IKvDimStyle>(clone);
    }
    CComPtr<IXYZ> Pt(const XYZ& i_Pt) const {
        CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(m_ipFactory, MoXYZ);
        if (pt != nullptr)
            pt->PutXYZ(i_Pt.x, i_Pt.y, 0.0);
        return pt;
    }
    CComPtr<IKvDbRefPt> RefPt(const XYZ& i_Pt) const {
        CComPtr<IKvDbRefPt> pt = KvDemoCreateDb<IKvDbRefPt>(m_ipFactory, DoDbRefPt);
        if (pt != nullptr)
            pt->SetCalcPt(Pt(i_Pt));
        return pt;
    }
    // The dimension of the case in the style with the tolerance; null when it cannot be made.
    CComPtr<IKvDbDim2LnsAng> Make(const KvDemoAngCase& i_Case, IKvDimStyle* i_ipStyle,
                                  IKvDbDimTol* i_ipTol = nullptr) const {
        CComPtr<IKvDbDim2LnsAng> dim;
        if (FAILED(KvCreateByClsid(CLSID_KvDbDim2LnsAng, &dim)) || dim == nullptr)
            return nullptr;
        const XYZ& v = i_Case.vertex;
        if (FAILED(dim->SetPara(RefPt(KvDemoAt(v, i_Case.firstDeg, i_Case.nearDist)),
                                RefPt(KvDemoAt(v, i_Case.firstDeg, i_Case.farDist)),
                                RefPt(KvDemoAt(v, i_Case.secondDeg, i_Case.nearDist)),
                                RefPt(KvDemoAt(v, i_Case.secondDeg, i_Case.farDist)),
                                Pt(KvDemoAt(v, i_Case.locDeg, i_Case.radius)), 0.0, nullptr, i_ipStyle,
                                i_ipTol, nullptr, nullptr, nullptr, 0)))
            return nullptr;
        return dim;
    }
    // The two lines of the case in ink.
    void DrawLines(const KvDemoAngCase& i_Case) const {
        m_ipDevice->SetPenColor(kDemoInk);
        m_ipDevice->SetLineWidth(0.35);
        for (double deg : {i_Case.firstDeg, i_Case.secondDeg}) {
            const XYZ a = KvDemoAt(i_Case.vertex, deg, i_Case.nearDist),
                      b = KvDemoAt(i_Case.vertex, deg, i_Case.farDist);
            m_ipDevice->DrawLine(a.x, a.y, b.x, b.y);
        }
    }
    bool Show(IKvDbDim2LnsAng* i_ipDim) const {
        CComQIPtr<IKvDbEntity> ent(i_ipDim);
        if (ent == nullptr || ent->Generate() != S_OK)
            return false;
        m_ipDevice->SetLineWidth(0.25);
        CComQIPtr<IKvDisplay>(i_ipDim)->Draw(m_ipDevice);
        KvDemoKeep(i_ipDim);
        return true;
    }
    void Label(const char16_t* i_sText, double i_dX, double i_dY) const {
        m_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(m_ipDevice, i_sText, i_dX, i_dY, 2.5);
    }

private:
    IKvClassFactoryList* m_ipFactory;
    IKvGiDevice* m_ipDevice;
    CComPtr<IKvDimStyle> m_ipStyle;
};

// +0 deg 30 min / -0 deg 15 min.
CComPtr<IKvDbDimTol> AngleTolerance() {
    CComPtr<IKvDbDimAngTol> tol;
    if (FAILED(KvCreateByClsid(CLSID_KvDbDimAngTol, &tol)) || tol == nullptr)
        return nullptr;
    tol->SetPara(0, 30, 0, 0, -15, 0);
    return CComPtr<IKvDbDimTol>(CComQIPtr<IKvDbDimTol>(tol).p);
}

// A pair of lines crossing at the vertex, drawn across it, measured in each of its four sectors.
bool FourSectors(const KvAngSheet& i_Sheet, const XYZ& i_Vertex, double i_dFirst, double i_dSecond,
                 double i_dRadius, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol) {
    const double between = i_dSecond - i_dFirst;
    const double bisectors[] = {i_dFirst + between / 2, i_dSecond + (180 - between) / 2,
                                i_dFirst + 180 + between / 2, i_dSecond + 180 + (180 - between) / 2};
    i_Sheet.DrawLines({i_Vertex, i_dFirst, i_dSecond, -34.0, 34.0, 0.0, 0.0});
    for (double bisector : bisectors) {
        // The lines as the user picked them: the half on the side of the sector.
        const KvDemoAngCase item{i_Vertex, i_dFirst, i_dSecond, 0.0, 34.0, bisector, i_dRadius};
        CComPtr<IKvDbDim2LnsAng> dim = i_Sheet.Make(item, i_ipStyle, i_ipTol);
        if (dim == nullptr || !i_Sheet.Show(dim))
            return false;
    }
    return true;
}

} // namespace

bool KvDemo2LnsAngDims::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                             IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Angular dimensions between two lines", 10, kTop - 7.0, 4);
    KvAngSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;

    // Row 1: one pair of crossing lines in each of its four sectors, in decimal degrees; and again in
    // degrees, minutes and seconds with an angle tolerance.
    const double row1 = kTop - 50.0;
    if (!FourSectors(sheet, XYZ(50, row1, 0), 10.0, 75.0, 21.0, sheet.Style(), nullptr))
        return false;
    sheet.Label(u"the four sectors, decimal degrees", 22, row1 - 36);
    CComPtr<IKvDimStyle> dms = sheet.Copy(sheet.Style());
    dms->SetAngUnit(1);
    if (!FourSectors(sheet, XYZ(146, row1, 0), 12.5, 75.0, 27.0, dms, AngleTolerance()))
        return false;
    sheet.Label(u"degrees, minutes, seconds; tolerance +0\u00b030'/-0\u00b015'", 103, row1 - 36);

    // Row 2: short lines, off the vertex, whose extension lines reach the arc; a text led out on a leader.
    const double row2 = kBottom + 12.0;
    const KvDemoAngCase shortLines[] = {
        {XYZ(14, row2, 0), 0.0, 48.0, 5.0, 13.0, 24.0, 27.0},
        {XYZ(76, row2, 0), 0.0, 48.0, 22.0, 32.0, 24.0, 15.0},
    };
    for (const KvDemoAngCase& item : shortLines) {
        sheet.DrawLines(item);
        CComPtr<IKvDbDim2LnsAng> dim = sheet.Make(item, sheet.Style());
        if (dim == nullptr || !sheet.Show(dim))
            return false;
    }
    sheet.Label(u"lines ending before the arc", 12, row2 - 7);
    sheet.Label(u"lines beyond the arc", 74, row2 - 7);
    const KvDemoAngCase lead{XYZ(134, row2, 0), 0.0, 35.0, 0.0, 26.0, 17.5, 12.0};
    sheet.DrawLines(lead);
    CComPtr<IKvDbDim2LnsAng> dim = sheet.Make(lead, sheet.Style());
    if (dim == nullptr)
        return false;
    dim->put_HasTextLeadLn(VARIANT_TRUE);
    dim->put_DragTxtLoc(1);
    dim->put_TxtLocPt(sheet.Pt(XYZ(176, row2 + 24, 0)));
    if (!sheet.Show(dim))
        return false;
    sheet.Label(u"text on a leader", 134, row2 - 7);
    return true;
}
