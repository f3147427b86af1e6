#include "tools/KvDemoCenterHoles.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCenterHole.h"
#include "tools/KvDemoDimSheet.h"
#include "tools/KvDemoHost.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A shaft is drawn this long behind its end face and this thick.
constexpr double kShaftLength = 22.0;
constexpr double kShaftHalf = 6.0;

struct KvDemoHoleCase {
    INT manner;
    XYZ start;
    double angle;
    const char16_t* text;
    XYZ knee = XYZ();
    bool arrow = false;
    // Bound to this line of the drawing; a free start point when none.
    IKvDbObject* line = nullptr;
};

class KvCenterHoleSheet : public KvDemoDimSheet {
public:
    KvCenterHoleSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipTxtStyle, IKvGiDevice* i_ipDevice)
        : KvDemoDimSheet(i_ipFactory, i_ipTxtStyle, i_ipDevice, 0) {}
    // A shaft whose end face stands at the point, facing the angle: its outline and its axis.
    void Shaft(const XYZ& i_End, double i_dAngle) {
        const double c = std::cos(i_dAngle), s = std::sin(i_dAngle);
        auto at = [&](double i_dAlong, double i_dAcross) {
            return XYZ(i_End.x + i_dAlong * c - i_dAcross * s, i_End.y + i_dAlong * s + i_dAcross * c, 0);
        };
        const XYZ a = at(0, kShaftHalf), b = at(0, -kShaftHalf), d = at(-kShaftLength, kShaftHalf),
                  e = at(-kShaftLength, -kShaftHalf);
        NewLine(a, b);
        NewLine(a, d);
        NewLine(b, e);
        NewLine(at(4, 0), at(-kShaftLength - 3, 0), kDemoGuide, 0.25);
    }
    bool Show(const KvDemoHoleCase& i_Case) {
        CComPtr<IUnknown> unk;
        CComPtr<IKvDbDimCenterHole> dim;
        CComPtr<IKvDbRefPt> start =
            i_Case.line != nullptr ? BoundPt(i_Case.line, i_Case.start) : RefPt(i_Case.start);
        if (start == nullptr || FAILED(m_ipFactory->CreateByClsid(CLSID_KvDbDimCenterHole, nullptr, &unk)) ||
            unk == nullptr ||
            FAILED(unk->QueryInterface(uuidof<IKvDbDimCenterHole>(), reinterpret_cast<void**>(&dim))))
            return false;
        dim->put_RefDimStyle(Style());
        dim->put_Manner(i_Case.manner);
        dim->put_Angle(i_Case.angle);
        dim->put_DrawArrow(i_Case.arrow ? VARIANT_TRUE : VARIANT_FALSE);
        dim->put_RefStartPoint(start);
        dim->put_LocPt(Pt(i_Case.knee));
        dim->put_Text(CComBSTR(i_Case.text));
        return GenerateDrawKeep(dim);
    }
};

} // namespace

bool KvDemoCenterHoles::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                             IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Centre-hole symbols on shaft ends", 10, kTop - 7.0, 4);
    KvCenterHoleSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;
    bool ok = true;

    // The V at four angles (its text turns over rather than read upside down), and a V bound to an end line
    // that stops 2 short of the shaft's axis: its start point lies on the line's extension.
    const double r1 = kTop - 35.0;
    const struct {
        XYZ end;
        double angle;
    } vs[] = {{XYZ(35, r1, 0), 0.0},
              {XYZ(88, r1, 0), kPi},
              {XYZ(125, r1 - 10, 0), kPi / 2},
              {XYZ(148, r1 + 5, 0), 3 * kPi / 2}};
    for (const auto& v : vs) {
        sheet.Shaft(v.end, v.angle);
        ok = ok && sheet.Show({kCenterHoleV, v.end, v.angle, u"A4/8.5"});
    }
    const XYZ end(172, r1, 0);
    sheet.NewLine(XYZ(end.x, end.y + 2, 0), XYZ(end.x - 12, end.y + 2, 0));
    sheet.NewLine(XYZ(end.x, end.y + kShaftHalf, 0), XYZ(end.x - 12, end.y + kShaftHalf, 0));
    CComPtr<IKvDbObject> face = sheet.NewLine(XYZ(end.x, end.y + kShaftHalf, 0), XYZ(end.x, end.y + 2, 0));
    ok = ok && sheet.Show({kCenterHoleV, end, 0.0, u"A2", XYZ(), false, face});
    sheet.Label(u"the V at 0, 180, 90 and 270 degrees", 15, kTop - 62);
    sheet.Label(u"bound to a line that stops short", 150, kTop - 62);

    // The V with a bar, and designations of one row to the left with an arrowhead and of two rows to the
    // right without.
    const double r2 = kTop - 95.0;
    sheet.Shaft(XYZ(35, r2, 0), 0.0);
    ok = ok && sheet.Show({kCenterHoleBarredV, XYZ(35, r2, 0), 0.0, u"B3.15/10"});
    sheet.Shaft(XYZ(105, r2, 0), 0.0);
    ok = ok &&
         sheet.Show({kCenterHoleDesignation, XYZ(105, r2, 0), 0.0, u"A2/4.25", XYZ(98, r2 + 14, 0), true});
    sheet.Shaft(XYZ(140, r2, 0), 0.0);
    ok = ok && sheet.Show({kCenterHoleDesignation, XYZ(140, r2, 0), 0.0, u"GB/T 4459.5^/B3.15/10",
                           XYZ(146, r2 + 14, 0), false});
    sheet.Label(u"V with a bar; designations of one row (arrowhead) and of two rows", 15, kTop - 122);
    return ok;
}
