#include "tools/KvDemoSectionCuts.h"

#include "host/db/RefPtObjects.h"
#include "host/db/StyleObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IXYZ.h"
#include "host/idl/InsertedObject.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbDimCuts.h"
#include "tools/KvDemoHost.h"

#include <initializer_list>
#include <utility>

namespace {

using namespace KvDemoSectionCuts;

constexpr double kPi = 3.14159265358979323846;

struct CutLook {
    SHORT sPlaneState = 1;
    bool bIso = false;
    bool bSetIn = false;
};

class KvCutSheet {
public:
    KvCutSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice)
        : m_ipFactory(i_ipFactory), m_ipStyle(i_ipStyle), m_ipDevice(i_ipDevice) {}

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const { return KvDemoPt(m_ipFactory, XYZ(i_dX, i_dY, 0.0)); }

    // A cuts style of the sheet: letters 3.5 high, arrows 3, strokes 5 long and 0.7 wide.
    CComPtr<IKvCutsStyle> Style(const CutLook& i_Look) const {
        CComPtr<IKvCutsStyle> style;
        if (FAILED(KvCreateByClsid(CLSID_KvCutsStyle, &style)) || style == nullptr)
            return nullptr;
        style->put_TxtStyle(m_ipStyle);
        style->put_TxtHeight(3.5);
        style->put_ArrowSize(3.0);
        style->put_BaseLnLength(5.0);
        style->put_BaseLnWidth(0.7);
        style->put_PlaneLineVisibleState(i_Look.sPlaneState);
        style->put_PlaneLineType(KvDemoChainLineType());
        style->put_IsISOArrow(i_Look.bIso ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_ArrowOffsetType(i_Look.bSetIn ? 1 : 0);
        // Registered, so that the saved cuts find their style again.
        CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(style));
        return style;
    }

    // A cut through the points with its letter at the given places.
    CComPtr<IKvDbDimCuts> Cut(const CutLook& i_Look, std::initializer_list<std::pair<double, double>> i_Pts,
                              const char16_t* i_sLetter,
                              std::initializer_list<std::pair<double, double>> i_Letters,
                              SHORT i_sSide = 0) const {
        CComPtr<IKvDbDimCuts> cut;
        CComPtr<IKvCutsStyle> style = Style(i_Look);
        if (FAILED(KvCreateByClsid(CLSID_KvDbDimCuts, &cut)) || cut == nullptr || style == nullptr)
            return nullptr;
        cut->put_CutsStyle(style);
        cut->put_ArrowDir(i_sSide);
        for (const auto& [x, y] : i_Pts)
            cut->AddCutsPtCoord(x, y, 0.0);
        for (const auto& [x, y] : i_Letters)
            cut->AddCutsText(Pt(x, y), CComBSTR(i_sLetter));
        return cut;
    }

    void Show(IKvDbDimCuts* i_ipCut) const {
        CComQIPtr<IKvDbEntity> entity(i_ipCut);
        if (entity == nullptr)
            return;
        entity->Generate();
        m_ipDevice->SetPenColor(kDemoInk);
        CComQIPtr<IKvDisplay>(entity)->Draw(m_ipDevice);
        KvDemoKeep(i_ipCut);
    }

    // The outline of a view's frame, its origin at (x, y).
    void ViewFrame(double i_dX, double i_dY, COLORREF i_Colour) const {
        m_ipDevice->SetPenColor(i_Colour);
        KvDemoDrawOutline(m_ipDevice, {XYZ(i_dX, i_dY, 0), XYZ(i_dX + 40, i_dY, 0),
                                       XYZ(i_dX + 40, i_dY + 24, 0), XYZ(i_dX, i_dY + 24, 0)});
    }

private:
    IKvClassFactoryList* m_ipFactory;
    IKvTxtStyle* m_ipStyle;
    IKvGiDevice* m_ipDevice;
};

CComPtr<IMatrix> Placement(IKvClassFactoryList* i_ipFactory, double i_dX, double i_dY) {
    CComPtr<IMatrix> mat = KvDemoCreateMath<IMatrix>(i_ipFactory, MoMatrix);
    CComPtr<IXYZ> at = KvDemoPt(i_ipFactory, XYZ(i_dX, i_dY, 0.0));
    if (mat == nullptr || at == nullptr || FAILED(mat->Move(at)))
        return nullptr;
    return mat;
}

} // namespace

bool KvDemoSectionCuts::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                             IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Section cuts: cutting lines with viewing arrows and letters", 10,
                    kTop - 7.0, 4);
    const KvCutSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);

    // The first row: A-A straight, B-B stepped with ISO arrows set in (thick at its ends and where it turns,
    // a thin chain between), C-C a thin line throughout.
    const double y1 = kTop - 30.0;
    CComPtr<IKvDbDimCuts> a =
        sheet.Cut({1, false, false}, {{15, y1}, {60, y1}}, u"A", {{11, y1 + 4}, {64, y1 + 4}});
    CComPtr<IKvDbDimCuts> b =
        sheet.Cut({1, true, true}, {{75, y1 + 8}, {100, y1 + 8}, {100, y1 - 8}, {125, y1 - 8}}, u"B",
                  {{73, y1 + 14}, {127, y1 - 2}});
    CComPtr<IKvDbDimCuts> c =
        sheet.Cut({2, false, false}, {{140, y1}, {185, y1}}, u"C", {{136, y1 - 4}, {189, y1 - 4}}, 1);
    if (!a || !b || !c)
        return false;
    for (IKvDbDimCuts* cut : {a.p, b.p, c.p})
        sheet.Show(cut);
    KvDemoDrawLabel(i_ipDevice, u"A-A: plain arrows at the ends, thin chain between", 12, y1 - 16.0, 2.0);
    KvDemoDrawLabel(i_ipDevice, u"B-B: stepped, ISO arrows set in", 75, y1 - 16.0, 2.0);
    KvDemoDrawLabel(i_ipDevice, u"C-C: thin throughout, arrows right", 140, y1 - 16.0, 2.0);

    // The second row: the same cut with its arrows on either side, no plane line, and the type-1 arrow.
    const double y2 = kTop - 68.0;
    CComPtr<IKvDbDimCuts> left =
        sheet.Cut({0, false, false}, {{15, y2}, {45, y2 - 12}}, u"D", {{12, y2 + 5}, {50, y2 - 6}}, 0);
    CComPtr<IKvDbDimCuts> right =
        sheet.Cut({0, true, false}, {{60, y2}, {90, y2 - 12}}, u"E", {{57, y2 - 6}, {96, y2 - 14}}, 1);
    CComPtr<IKvDbDimCuts> view = sheet.Cut({0, false, false}, {{118, y2 - 10}}, u"F", {{126, y2 - 2}});
    if (!left || !right || !view)
        return false;
    view->put_type(1);
    view->put_RotateAngle(kPi / 4.0);
    for (IKvDbDimCuts* cut : {left.p, right.p, view.p})
        sheet.Show(cut);
    KvDemoDrawLabel(i_ipDevice, u"D-D: arrows left of the line", 12, y2 - 20.0, 2.0);
    KvDemoDrawLabel(i_ipDevice, u"E-E: ISO arrows right", 60, y2 - 20.0, 2.0);
    KvDemoDrawLabel(i_ipDevice, u"F: a viewing arrow at 45 degrees", 105, y2 - 20.0, 2.0);

    // The third row: a cut tied to a view (grey where the view stood), which the view takes along when it is
    // moved by (60, 4).
    const double y3 = kBottom + 12.0;
    CComPtr<InsertedObject> insert;
    if (FAILED(KvCreateByClsid(CLSID_KvBlockInsert, &insert)) || insert == nullptr)
        return false;
    CComQIPtr<IKvDbObject> viewObj(insert);
    CPIDManager::SetSelfPID(viewObj);
    CComPtr<IMatrix> at = Placement(i_ipFactory, 20, y3), moved = Placement(i_ipFactory, 80, y3 + 4);
    if (at == nullptr || moved == nullptr || FAILED(insert->SetMatrix(at)))
        return false;
    CComPtr<IKvDbDimCuts> tied =
        sheet.Cut({1, false, false}, {{25, y3 + 12}, {55, y3 + 12}}, u"G", {{22, y3 + 16}, {58, y3 + 16}});
    if (!tied)
        return false;
    tied->SetCutView(viewObj);
    sheet.ViewFrame(20, y3, kDemoGuide);
    CComQIPtr<IKvDbEntity>(tied)->Generate();
    CComQIPtr<IKvDisplay>(tied)->Draw(i_ipDevice);
    insert->SetMatrix(moved);
    viewObj->SetStatus(0x40000000);
    LONG done = 0;
    CComQIPtr<IKvDbObject>(tied)->Update(&done);
    sheet.ViewFrame(80, y3 + 4, kDemoBlue);
    sheet.Show(tied);
    KvDemoDrawLabel(i_ipDevice, u"G-G tied to its view (grey), which moved (blue)", 130, y3 + 14.0, 2.0);
    return done == 1;
}
