#include "tools/KvDemoRoughSymbols.h"

#include "host/db/StyleObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbDimRough.h"
#include "tools/KvDemoHost.h"

#include <cmath>
#include <numbers>

namespace {

using namespace KvDemoRoughSymbols;

constexpr double kPi = std::numbers::pi;

// The texts of a symbol, in the order of its six fields.
struct RoughTexts {
    const char16_t* up = u"";
    const char16_t* down = u"";
    const char16_t* upCaption = u"";
    const char16_t* downCaption = u"";
    const char16_t* excess = u"";
    const char16_t* minRough = u"";
};

class KvRoughSheet {
public:
    KvRoughSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice)
        : m_ipFactory(i_ipFactory), m_ipDevice(i_ipDevice) {
        CComPtr<IUnknown> unk;
        if (SUCCEEDED(m_ipFactory->CreateByClsid(CLSID_KvRoughStyle, nullptr, &unk)))
            m_ipStyle = unk;
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->put_TxtStyle(i_ipStyle);
        m_ipStyle->put_TxtHeight(2.5);
        m_ipStyle->put_H1(3.5);
        m_ipStyle->put_H2(8.0);
        CComPtr<IKvLeaderStyle> leader;
        m_ipStyle->get_LeaderStyle(&leader);
        leader->put_ArrowSize(2.5);
        m_ipStyle->put_LeaderStyle(leader);
    }
    bool Ready() const { return m_ipStyle != nullptr; }

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const { return KvDemoPt(m_ipFactory, XYZ(i_dX, i_dY, 0)); }

    // A symbol of the kind and lay mark with its tip at (x, y), standing at the angle (radians).
    CComPtr<IKvDbDimRough> Rough(SHORT i_sSymbol, SHORT i_sVein, double i_dX, double i_dY,
                                 double i_dAng = 0.0, const RoughTexts& i_Texts = {}) const {
        CComPtr<IUnknown> unk;
        CComQIPtr<IKvDbDimRough> rough;
        if (SUCCEEDED(m_ipFactory->CreateByClsid(CLSID_KvDbDimRough, nullptr, &unk)))
            rough = unk;
        CComPtr<IKvDbRefPt> tip = KvDemoRefPt(m_ipFactory, XYZ(i_dX, i_dY, 0));
        if (rough == nullptr || tip == nullptr)
            return nullptr;
        // The style lives only while the section is drawn: the saved symbols refer to no style and draw with
        // the default one when read back.
        rough->put_RoughStyle(m_ipStyle);
        rough->put_LocPt(tip);
        rough->put_Symbol(i_sSymbol);
        rough->put_Vein(i_sVein);
        rough->put_Angle(i_dAng);
        rough->put_UpVal(CComBSTR(i_Texts.up));
        rough->put_DownVal(CComBSTR(i_Texts.down));
        rough->put_UpCaption(CComBSTR(i_Texts.upCaption));
        rough->put_DownCaption(CComBSTR(i_Texts.downCaption));
        rough->put_Excess(CComBSTR(i_Texts.excess));
        rough->put_MinRough(CComBSTR(i_Texts.minRough));
        return rough;
    }

    bool Show(IKvDbDimRough* i_ipRough) const {
        CComQIPtr<IKvDbEntity> entity(i_ipRough);
        if (entity == nullptr || entity->Generate() != S_OK)
            return false;
        CComQIPtr<IKvDisplay>(entity)->Draw(m_ipDevice);
        KvDemoKeep(i_ipRough);
        return true;
    }

    // A line of the drawing (the surface). One that a point is bound to is registered, as the drawing's
    // entities are; it is not kept for the sheet's stream, where it would read back without its id.
    CComPtr<IKvDbObject> Line(double i_dX1, double i_dY1, double i_dX2, double i_dY2,
                              bool i_bBound = false) const {
        CComPtr<IGeLineSeg> line = KvDemoCreateDb<IGeLineSeg>(m_ipFactory, DoDbLine);
        CComQIPtr<IKvDbObject> obj(line);
        if (line == nullptr || obj == nullptr)
            return nullptr;
        line->SetCoords(i_dX1, i_dY1, 0, i_dX2, i_dY2, 0);
        m_ipDevice->SetPenColor(kDemoInk);
        CComQIPtr<IKvDisplay>(line)->Draw(m_ipDevice);
        if (i_bBound)
            CPIDManager::SetSelfPID(obj);
        else
            KvDemoKeep(line);
        return obj;
    }
    CComPtr<IKvDbObject> Arc(double i_dX, double i_dY, double i_dRadius) const {
        CComPtr<IGeArc> arc = KvDemoCreateDb<IGeArc>(m_ipFactory, DoDbArc);
        CComQIPtr<IKvDbObject> obj(arc);
        CComPtr<IXYZ> centre = Pt(i_dX, i_dY);
        if (arc == nullptr || obj == nullptr || centre == nullptr)
            return nullptr;
        // Registered for the point bound to it, and so not kept (see Line).
        CPIDManager::SetSelfPID(obj);
        arc->SetByCenRadAng(centre, i_dRadius, 0, kPi);
        m_ipDevice->SetPenColor(kDemoInk);
        CComQIPtr<IKvDisplay>(arc)->Draw(m_ipDevice);
        return obj;
    }
    static bool Bind(IKvDbDimRough* i_ipRough, IKvDbObject* i_ipObj) {
        CComPtr<IKvDbRefPt> tip;
        VARIANT none;
        VariantInit(&none);
        return i_ipRough != nullptr && i_ipObj != nullptr && SUCCEEDED(i_ipRough->get_LocPt(&tip)) &&
               SUCCEEDED(tip->SetReltnObj(none, i_ipObj));
    }
    // Reached through a leader from (x, y) over (x1, y1) to the tip.
    bool Lead(IKvDbDimRough* i_ipRough, double i_dX, double i_dY, double i_dX1, double i_dY1) const {
        CComPtr<IKvIXYZColl> pts = KvDemoCreateMath<IKvIXYZColl>(m_ipFactory, MoIXYZColl);
        CComPtr<IKvDbRefPt> start = KvDemoRefPt(m_ipFactory, XYZ(i_dX, i_dY, 0));
        if (i_ipRough == nullptr || pts == nullptr || start == nullptr)
            return false;
        pts->AddTail(Pt(i_dX1, i_dY1), nullptr);
        i_ipRough->put_HasLeaderLn(VARIANT_TRUE);
        i_ipRough->put_LeaderPts(pts);
        i_ipRough->put_StaRefPt(start);
        return true;
    }

private:
    IKvClassFactoryList* m_ipFactory;
    IKvGiDevice* m_ipDevice;
    CComQIPtr<IKvRoughStyle> m_ipStyle;
};

} // namespace

bool KvDemoRoughSymbols::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                              IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Surface roughness symbols", 10, kTop - 7.0, 4);
    const KvRoughSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;
    bool ok = true;
    auto show = [&](const CComPtr<IKvDbDimRough>& i_ipRough, const char16_t* i_sLabel, double i_dX,
                    double i_dY) {
        ok = ok && i_ipRough != nullptr && sheet.Show(i_ipRough);
        KvDemoDrawLabel(i_ipDevice, i_sLabel, i_dX, i_dY, 2.0);
    };

    // The three basic symbols and the seven lay marks.
    const double row1 = kTop - 35.0;
    const char16_t* const basics[] = {u"removal required", u"not permitted", u"basic"};
    for (SHORT kind = 0; kind < 3; ++kind) {
        const double x = 15.0 + 22.0 * kind;
        sheet.Line(x - 8, row1, x + 8, row1);
        show(sheet.Rough(kind, 7, x, row1), basics[kind], x - 8, row1 - 5);
    }
    const char16_t* const lays[] = {u"=", u"perpendicular", u"X", u"M", u"C", u"R", u"P"};
    for (SHORT vein = 0; vein < 7; ++vein) {
        const double x = 84.0 + 16.0 * vein;
        sheet.Line(x - 6, row1, x + 8, row1);
        show(sheet.Rough(0, vein, x, row1), lays[vein], x - 6, row1 - 5);
    }

    // Values, captions, the minimum roughness, the allowance, the same requirement and a leader.
    const double row2 = kTop - 85.0;
    sheet.Line(8, row2, 32, row2);
    show(sheet.Rough(0, 7, 22, row2, 0.0, {u"Ra 3.2", u"Ra 0.8"}), u"upper and lower values", 8, row2 - 5);
    sheet.Line(40, row2, 70, row2);
    show(sheet.Rough(0, 1, 45, row2, 0.0, {u"Ra 1.6", u"", u"ground", u"lapped"}), u"captions", 40, row2 - 5);
    sheet.Line(80, row2, 112, row2);
    show(sheet.Rough(0, 7, 85, row2, 0.0, {u"Ra 6.3", u"", u"", u"milled", u"", u"Rz 25"}),
         u"minimum roughness", 80, row2 - 5);
    sheet.Line(118, row2, 140, row2);
    show(sheet.Rough(0, 7, 130, row2, 0.0, {u"Ra 3.2", u"", u"", u"", u"0.3"}), u"allowance", 118, row2 - 5);
    CComPtr<IKvDbDimRough> same = sheet.Rough(0, 2, 150, row2, 0.0, {u"Ra 12.5"});
    ok = ok && same != nullptr && SUCCEEDED(same->put_SameReqirement(VARIANT_TRUE));
    sheet.Line(144, row2, 168, row2);
    show(same, u"all around", 144, row2 - 5);
    // The value runs right of the long leg: the symbol stands far enough from the sheet's edge.
    sheet.Line(161, row2 - 20, 181, row2 - 20);
    CComPtr<IKvDbDimRough> led = sheet.Rough(1, 7, 175, row2, 1.0, {u"Rz 6.3"});
    ok = ok && sheet.Lead(led, 167, row2 - 20, 175, row2);
    show(led, u"leader", 165, row2 - 25);

    // Bound to the edges of a hexagon, standing outside it at 0, 300, 270, 180, 120 and 90 degrees, and on
    // an arc.
    const double row3 = kBottom + 60.0;
    const double sx = 32.0, sy = row3 + 10.0, r3 = std::sqrt(3.0);
    const XYZ corners[] = {XYZ(sx, sy, 0),
                           XYZ(sx + 40, sy, 0),
                           XYZ(sx + 50, sy - 10 * r3, 0),
                           XYZ(sx + 50, sy - 10 * r3 - 20, 0),
                           XYZ(sx + 10, sy - 10 * r3 - 20, 0),
                           XYZ(sx, sy - 20, 0)};
    const double dirs[] = {0, 300, 270, 180, 120, 90};
    const char16_t* const values[] = {u"Ra 0.8", u"Ra 1.6", u"Ra 3.2", u"Ra 6.3", u"Ra 12.5", u"Ra 25"};
    for (int i = 0; i < 6; ++i) {
        const XYZ& a = corners[i];
        const XYZ& b = corners[(i + 1) % 6];
        CComPtr<IKvDbObject> edge = sheet.Line(a.x, a.y, b.x, b.y, true);
        CComPtr<IKvDbDimRough> on = sheet.Rough(0, static_cast<SHORT>(i % 2 == 0 ? 1 : 7), (a.x + b.x) / 2,
                                                (a.y + b.y) / 2, dirs[i] * kPi / 180.0, {values[i]});
        ok = ok && KvRoughSheet::Bind(on, edge);
        ok = ok && on != nullptr && sheet.Show(on);
    }
    KvDemoDrawLabel(i_ipDevice, u"bound to a polygon's edges", sx - 10, row3 - 60, 2.0);
    CComPtr<IKvDbObject> arc = sheet.Arc(135, row3 - 30, 20);
    CComPtr<IKvDbDimRough> onArc =
        sheet.Rough(0, 7, 135 + 20 * std::cos(kPi / 3), row3 - 30 + 20 * std::sin(kPi / 3), 0.0, {u"Ra 1.6"});
    ok = ok && KvRoughSheet::Bind(onArc, arc);
    show(onArc, u"on an arc", 120, row3 - 36);
    return ok;
}
