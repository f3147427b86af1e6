#include "tools/KvDemoHalfRayDims.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbDimHalf.h"
#include "src/idl/IKvDbDimRay.h"
#include "tools/KvDemoHost.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One step of the shaft: from x0 to x1 at the radius; its diameter is dimensioned at dimX.
struct KvDemoShaftStep {
    double x0, x1, radius, dimX;
};

// A ray dimension from (x1, y1) to (x2, y2) with its location point.
struct KvDemoRayCase {
    double x1, y1, x2, y2, locX, locY;
    const char16_t* note;
    bool onLine;
    const char16_t* label;
};

class KvHalfRaySheet {
public:
    KvHalfRaySheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice)
        : m_ipFactory(i_ipFactory), m_ipDevice(i_ipDevice) {
        m_ipStyle = KvDemoCreateDb<IKvDimStyle>(m_ipFactory, DoDimStyle);
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->SetTxtStyle(i_ipStyle);
        m_ipStyle->SetTxtHeight(3.5);
        m_ipStyle->SetArrowSize(2.5);
        m_ipStyle->SetGapToDL(1.0);
        m_ipStyle->SetPrec(0);
        m_ipStyle->SetBLOutLen(1.25);
        m_ipStyle->SetDistOffDeriv(0.625);
        CComPtr<IKvDbObject> clone;
        CComQIPtr<IKvDbObject>(m_ipStyle)->Clone(&clone);
        m_ipOnLine = CComQIPtr<IKvDimStyle>(clone);
        if (m_ipOnLine != nullptr)
            m_ipOnLine->SetTxtVPos(1);
    }
    bool Ready() const { return m_ipStyle != nullptr && m_ipOnLine != nullptr; }

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(m_ipFactory, MoXYZ);
        if (pt != nullptr)
            pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const {
        CComPtr<IKvDbRefPt> pt = KvDemoCreateDb<IKvDbRefPt>(m_ipFactory, DoDbRefPt);
        if (pt != nullptr)
            pt->SetCalcPt(Pt(i_dX, i_dY));
        return pt;
    }
    // Generates and draws the dimension in thin lines.
    bool Show(IUnknown* i_ipDim) {
        CComQIPtr<IKvDbEntity> ent(i_ipDim);
        CComQIPtr<IKvDisplay> display(i_ipDim);
        if (ent == nullptr || display == nullptr || ent->Generate() != S_OK)
            return false;
        m_ipDevice->SetLineWidth(0.25);
        display->Draw(m_ipDevice);
        KvDemoKeep(i_ipDim);
        return true;
    }
    // The diameter of a step: from its contour down to the centre line, the line run 4 past it.
    bool ShowDiameter(const KvDemoShaftStep& i_Step, double i_dAxisY) {
        CComPtr<IKvDbDimHalf> dim = KvDemoCreateDb<IKvDbDimHalf>(m_ipFactory, DoDbDimHalf);
        if (dim == nullptr ||
            FAILED(dim->SetPara(RefPt(i_Step.x0, i_dAxisY + i_Step.radius), RefPt(i_Step.x0, i_dAxisY),
                                Pt(i_Step.dimX, i_dAxisY + i_Step.radius / 2), 0.0, kPi / 2, 4.0, 0, 0.0,
                                nullptr, m_ipStyle, nullptr, CComBSTR(u"\u00D8"), nullptr, nullptr)))
            return false;
        return Show(dim);
    }
    bool ShowRay(const KvDemoRayCase& i_Case) {
        CComPtr<IKvDbDimRay> dim = KvDemoCreateDb<IKvDbDimRay>(m_ipFactory, DoDbDimRay);
        if (dim == nullptr || FAILED(dim->SetPara(RefPt(i_Case.x1, i_Case.y1), RefPt(i_Case.x2, i_Case.y2),
                                                  Pt(i_Case.locX, i_Case.locY), 0, 0.0, nullptr,
                                                  i_Case.onLine ? m_ipOnLine.p : m_ipStyle.p, nullptr,
                                                  nullptr, nullptr, CComBSTR(i_Case.note))))
            return false;
        if (!Show(dim))
            return false;
        KvDemoDrawCross(m_ipDevice, i_Case.x1, i_Case.y1);
        m_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(m_ipDevice, i_Case.label, i_Case.x1, i_Case.y1 - (i_Case.note != nullptr ? 10 : 6),
                        2.5);
        return true;
    }
    // A ray generated once, then its end set off the ray: the end lands on the ray through the location.
    bool ShowProjected(double i_dX, double i_dY) {
        CComPtr<IKvDbDimRay> dim = KvDemoCreateDb<IKvDbDimRay>(m_ipFactory, DoDbDimRay);
        if (dim == nullptr ||
            FAILED(dim->SetPara(RefPt(i_dX, i_dY), RefPt(i_dX + 20, i_dY + 20), Pt(i_dX + 10, i_dY + 10), 0,
                                0.0, nullptr, m_ipStyle, nullptr, nullptr, nullptr, nullptr)))
            return false;
        // Generated once (not drawn), so that the point setter projects.
        CComQIPtr<IKvDbEntity> ent(dim);
        if (ent == nullptr || ent->Generate() != S_OK || FAILED(dim->put_DimRPt(RefPt(i_dX + 36, i_dY + 22))))
            return false;
        if (!Show(dim))
            return false;
        KvDemoDrawCross(m_ipDevice, i_dX, i_dY);
        KvDemoDrawCross(m_ipDevice, i_dX + 36, i_dY + 22);
        m_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(m_ipDevice, u"end set at the right cross: projected onto the ray", i_dX, i_dY - 6,
                        2.5);
        return true;
    }

private:
    IKvClassFactoryList* m_ipFactory;
    IKvGiDevice* m_ipDevice;
    CComPtr<IKvDimStyle> m_ipStyle;
    CComPtr<IKvDimStyle> m_ipOnLine;
};

void DrawShaft(IKvGiDevice* i_ipDevice, const KvDemoShaftStep* i_pSteps, int i_nSteps, double i_dAxisY) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.5);
    double lastRadius = 0.0;
    for (int i = 0; i < i_nSteps; ++i) {
        const KvDemoShaftStep& s = i_pSteps[i];
        i_ipDevice->DrawLine(s.x0, i_dAxisY + lastRadius, s.x0, i_dAxisY + s.radius);
        i_ipDevice->DrawLine(s.x0, i_dAxisY + s.radius, s.x1, i_dAxisY + s.radius);
        lastRadius = s.radius;
    }
    const double end = i_pSteps[i_nSteps - 1].x1;
    i_ipDevice->DrawLine(end, i_dAxisY + lastRadius, end, i_dAxisY);
    // The centre line, dash-dotted.
    i_ipDevice->SetPenColor(kDemoRed);
    i_ipDevice->SetLineWidth(0.25);
    for (double x = i_pSteps[0].x0 - 5; x < end + 5; x += 8) {
        i_ipDevice->DrawLine(x, i_dAxisY, std::fmin(x + 5, end + 5), i_dAxisY);
        if (x + 6.5 < end + 5)
            i_ipDevice->DrawLine(x + 6, i_dAxisY, x + 6.5, i_dAxisY);
    }
}

} // namespace

bool KvDemoHalfRayDims::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                             IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice,
                    u"Half dimensions on a symmetric shaft, ray dimensions (red crosses: the points)", 10,
                    kTop - 7.0, 4);
    KvHalfRaySheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;

    // The upper half of a stepped shaft; each diameter dimensioned to the centre line.
    const double axis = kBottom + 40.0;
    const KvDemoShaftStep steps[] = {
        {15, 40, 14, 27},
        {40, 72, 24, 56},
        {72, 92, 18, 82},
        {92, 104, 10, 98},
    };
    DrawShaft(i_ipDevice, steps, static_cast<int>(std::size(steps)), axis);
    for (const KvDemoShaftStep& step : steps)
        if (!sheet.ShowDiameter(step, axis))
            return false;
    i_ipDevice->SetPenColor(kDemoBlue);
    KvDemoDrawLabel(i_ipDevice, u"half dimensions: one side drawn, the line run 4 past the centre line", 15,
                    axis - 16, 2.5);

    // Ray dimensions from a point.
    const KvDemoRayCase rays[] = {
        {115, kTop - 40, 150, kTop - 20, 132, kTop - 30, nullptr, false, u"plain"},
        {158, kTop - 40, 188, kTop - 40, 173, kTop - 40, u"TYP", false, u"note mirrored"},
        {115, kTop - 70, 150, kTop - 58, 132, kTop - 64, nullptr, true, u"text on the line"},
    };
    for (const KvDemoRayCase& ray : rays)
        if (!sheet.ShowRay(ray))
            return false;
    return sheet.ShowProjected(115, kBottom + 22);
}
