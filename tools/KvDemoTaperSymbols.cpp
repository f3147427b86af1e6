#include "tools/KvDemoTaperSymbols.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimPitch.h"
#include "src/dim/coord/CKvDbDimTaper.h"
#include "tools/KvDemoDimSheet.h"
#include "tools/KvDemoHost.h"

#include <initializer_list>
#include <utility>

namespace {

// One symbol: on the edge at the start point, its leader ending at E, bound to the axis unless none is given.
struct KvDemoTaperCase {
    bool pitch;
    IKvDbObject* edge;
    XYZ start, end;
    LONG dir;
    IKvDbObject* axis;
    bool framed = false;
    bool leader = true;
    double angle = 0.0;
    // What SetPara gives; a symbol with both lines bound measures its own.
    double value = 0.0;
};

class KvTaperSheet : public KvDemoDimSheet {
public:
    KvTaperSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipTxtStyle, IKvGiDevice* i_ipDevice)
        : KvDemoDimSheet(i_ipFactory, i_ipTxtStyle, i_ipDevice, 0) {
        if (m_ipStyle != nullptr)
            m_ipStyle->SetTxtAlign(0);
    }
    void Outline(std::initializer_list<XYZ> i_Pts) {
        const std::vector<XYZ> pts(i_Pts);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            NewLine(pts[i], pts[i + 1]);
    }
    bool Show(const KvDemoTaperCase& i_Case) {
        CComPtr<IKvDimStyle> style = Style();
        CComPtr<IUnknown> unk;
        CComPtr<IKvDbDimTaper> dim;
        if (style == nullptr ||
            FAILED(m_ipFactory->CreateByClsid(i_Case.pitch ? CLSID_KvDbDimPitch : CLSID_KvDbDimTaper, nullptr,
                                              &unk)) ||
            unk == nullptr ||
            FAILED(unk->QueryInterface(uuidof<IKvDbDimTaper>(), reinterpret_cast<void**>(&dim))))
            return false;
        style->SetDrawTxtFrm(i_Case.framed ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbRefPt> base = i_Case.axis != nullptr ? BoundPt(i_Case.axis, i_Case.start) : RefPt(XYZ());
        if (FAILED(dim->SetPara(BoundPt(i_Case.edge, i_Case.start), Pt(i_Case.end), i_Case.angle, i_Case.dir,
                                1, i_Case.leader ? VARIANT_TRUE : VARIANT_FALSE, i_Case.value, nullptr, style,
                                base, CComBSTR(u"1:"), nullptr, nullptr)))
            return false;
        return GenerateDrawKeep(dim);
    }
};

} // namespace

bool KvDemoTaperSymbols::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                              IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Taper and slope symbols, their ratios measured from the edge and the axis",
                    10, kTop - 7.0, 4);
    KvTaperSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;

    // Two cones of taper 1:5 (the diameter changes by 10 over 50), the second narrowing the other way.
    const double c = kTop - 45.0;
    bool ok = true;
    for (const auto& [x, wideLeft] : {std::pair{15.0, true}, std::pair{110.0, false}}) {
        const double l = wideLeft ? 10.0 : 5.0, r = wideLeft ? 5.0 : 10.0;
        CComPtr<IKvDbObject> axis = sheet.NewLine(XYZ(x - 5, c, 0), XYZ(x + 55, c, 0), kDemoGuide, 0.25);
        CComPtr<IKvDbObject> top = sheet.NewLine(XYZ(x, c + l, 0), XYZ(x + 50, c + r, 0));
        CComPtr<IKvDbObject> bottom = sheet.NewLine(XYZ(x, c - l, 0), XYZ(x + 50, c - r, 0));
        sheet.Outline({XYZ(x, c + l, 0), XYZ(x, c - l, 0)});
        sheet.Outline({XYZ(x + 50, c + r, 0), XYZ(x + 50, c - r, 0)});
        ok = ok && sheet.Show({false, top, XYZ(x + 25, c + 7.5, 0), XYZ(x + 32, c + 20, 0), 0, axis}) &&
             sheet.Show({false, bottom, XYZ(x + 25, c - 7.5, 0), XYZ(x + 32, c - 22, 0), 1, axis});
    }
    sheet.Label(u"1:5 cone: edges falling above and rising below, direction 0 above and 1 below", 15, c - 30);

    // Two wedges of slope 1:10, one rising and one falling, and a slope whose base line is not bound.
    const double w = kTop - 100.0;
    CComPtr<IKvDbObject> base1 = sheet.NewLine(XYZ(15, w - 10, 0), XYZ(75, w - 10, 0));
    CComPtr<IKvDbObject> top1 = sheet.NewLine(XYZ(15, w, 0), XYZ(75, w + 6, 0));
    sheet.Outline({XYZ(15, w, 0), XYZ(15, w - 10, 0)});
    sheet.Outline({XYZ(75, w + 6, 0), XYZ(75, w - 10, 0)});
    CComPtr<IKvDbObject> base2 = sheet.NewLine(XYZ(85, w - 10, 0), XYZ(135, w - 10, 0));
    CComPtr<IKvDbObject> top2 = sheet.NewLine(XYZ(85, w + 5, 0), XYZ(135, w, 0));
    sheet.Outline({XYZ(85, w + 5, 0), XYZ(85, w - 10, 0)});
    sheet.Outline({XYZ(135, w, 0), XYZ(135, w - 10, 0)});
    CComPtr<IKvDbObject> top3 = sheet.NewLine(XYZ(145, w - 5, 0), XYZ(185, w - 1, 0));
    ok = ok && sheet.Show({true, top1, XYZ(30, w + 1.5, 0), XYZ(36, w + 14, 0), 0, base1}) &&
         sheet.Show({true, top2, XYZ(100, w + 3.5, 0), XYZ(106, w + 14, 0), 1, base2, true}) &&
         sheet.Show(
             {true, top3, XYZ(160, w - 3.5, 0), XYZ(160, w + 8, 0), 0, nullptr, false, false, 0.6, 10.0});
    sheet.Label(u"1:10 wedges: right angle below, framed with right angle above", 15, w - 17);
    sheet.Label(u"base line unbound: laid flat, no leader", 140, w - 17);
    return ok;
}
