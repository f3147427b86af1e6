#include "tools/KvDemoOrdinateLeaders.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCrdLeader.h"
#include "src/dim/coord/CKvDbDimCrdList.h"
#include "tools/KvDemoDimSheet.h"
#include "tools/KvDemoHost.h"

#include <cmath>

namespace {

using namespace KvDemoOrdinateLeaders;

// A hole of the row: its centre's x, the spread end of its jog, and the text's vertical position.
struct KvDemoHoleCase {
    double x;
    double spreadX;
    SHORT vpos;
};

// A list leader: the angle of its start on the part's rim, its end and text point, text and leader switch.
struct KvDemoListCase {
    double rimAngle;
    XYZ end, loc;
    const char16_t* text;
    BOOL lead;
    const char16_t* label;
    XYZ labelAt;
};

class KvOrdinateLeaderSheet : public KvDemoDimSheet {
public:
    KvOrdinateLeaderSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipTxtStyle,
                          IKvGiDevice* i_ipDevice)
        : KvDemoDimSheet(i_ipFactory, i_ipTxtStyle, i_ipDevice, 0) {
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->SetTxtAlign(0);
        m_ipStyle->SetDistOffDeriv(1.0);
    }
    template <class Itf>
    CComPtr<Itf> Make(const CLSID& i_Clsid) const {
        CComPtr<IUnknown> unk;
        CComPtr<Itf> dim;
        if (SUCCEEDED(m_ipFactory->CreateByClsid(i_Clsid, nullptr, &unk)) && unk != nullptr)
            unk->QueryInterface(uuidof<Itf>(), reinterpret_cast<void**>(&dim));
        return dim;
    }
    // A registered circle of the drawing, drawn in ink; not kept for the stream, as the lines are not.
    CComPtr<IKvDbObject> NewCircle(const XYZ& i_Centre, double i_dRadius) const {
        CComPtr<IGeCircle> circle = KvDemoCreateDb<IGeCircle>(m_ipFactory, DoDbCircle);
        CComQIPtr<IKvDbObject> obj(circle);
        if (obj == nullptr)
            return nullptr;
        CPIDManager::SetSelfPID(obj);
        circle->SetCenRad(Pt(i_Centre), i_dRadius);
        if (CComQIPtr<IKvDisplay> show(circle); show != nullptr) {
            m_ipDevice->SetPenColor(kDemoInk);
            m_ipDevice->SetLineWidth(0.5);
            show->Draw(m_ipDevice);
        }
        return CComPtr<IKvDbObject>(obj);
    }
    // The x ordinate of a hole in the plate whose datum corner is the origin: the first run up to the bend
    // row, the jog to the spread end, the shoulder up to the text.
    bool Ordinate(const XYZ& i_Hole, const XYZ& i_Origin, double i_dBendY, double i_dEndY, double i_dLocY,
                  const KvDemoHoleCase& i_Case, VARIANT_BOOL i_vbOrigin) {
        CComPtr<IKvDimStyle> style = Style();
        CComPtr<IKvDbDimCrdLeader> dim = Make<IKvDbDimCrdLeader>(CLSID_KvDbDimCrdLeader);
        if (style == nullptr || dim == nullptr)
            return false;
        style->SetTxtVPos(i_Case.vpos);
        if (FAILED(dim->SetPara(RefPt(i_Hole), Pt(XYZ(i_Hole.x, i_dBendY, 0)),
                                Pt(XYZ(i_Case.spreadX, i_dEndY, 0)), Pt(XYZ(i_Case.spreadX, i_dLocY, 0)),
                                Pt(i_Origin), 0.0, 0, 0.0, nullptr, style, nullptr, 2, 0, nullptr, nullptr,
                                nullptr)))
            return false;
        dim->put_DrawOriPt(i_vbOrigin);
        return GenerateAndDraw(dim);
    }
    bool List(IKvDbObject* i_ipPart, const XYZ& i_Centre, double i_dRadius, const KvDemoListCase& i_Case) {
        CComPtr<IKvDbDimCrdList> dim = Make<IKvDbDimCrdList>(CLSID_KvDbDimCrdList);
        const XYZ rim(i_Centre.x + i_dRadius * std::cos(i_Case.rimAngle),
                      i_Centre.y + i_dRadius * std::sin(i_Case.rimAngle), 0);
        if (dim == nullptr ||
            FAILED(dim->SetPara(BoundPt(i_ipPart, rim), Pt(i_Case.end), Pt(i_Case.loc), CComBSTR(i_Case.text),
                                Style(), i_Case.lead)) ||
            !GenerateAndDraw(dim))
            return false;
        Label(i_Case.label, i_Case.labelAt.x, i_Case.labelAt.y);
        return true;
    }
};

} // namespace

bool KvDemoOrdinateLeaders::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                                 IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Bent-leader ordinates and list leaders", 10, kTop - 7.0, 4);
    KvOrdinateLeaderSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    if (!sheet.Ready())
        return false;

    // The plate with its row of holes 5 apart; the ordinates spread 12 apart.
    const double bottom = kTop - 122.0, top = kTop - 92.0, holeY = kTop - 100.0;
    const XYZ datum(12, bottom, 0);
    sheet.NewLine(datum, XYZ(110, bottom, 0));
    sheet.NewLine(XYZ(110, bottom, 0), XYZ(110, top, 0));
    sheet.NewLine(XYZ(110, top, 0), XYZ(12, top, 0));
    sheet.NewLine(XYZ(12, top, 0), datum);
    const KvDemoHoleCase holes[] = {
        {40, 22, 0}, {45, 34, 0}, {50, 46, 1}, {55, 58, 1}, {60, 70, 2}, {65, 82, 2},
    };
    for (std::size_t i = 0; i < std::size(holes); ++i) {
        const XYZ centre(holes[i].x, holeY, 0);
        sheet.NewCircle(centre, 1.5);
        if (!sheet.Ordinate(centre, datum, kTop - 80.0, kTop - 66.0, kTop - 36.0, holes[i],
                            i == 0 ? VARIANT_TRUE : VARIANT_FALSE))
            return false;
    }
    sheet.Label(u"text above", 16, kTop - 20.0);
    sheet.Label(u"on the shoulder", 40, kTop - 20.0);
    sheet.Label(u"below", 66, kTop - 20.0);
    sheet.Label(u"holes 5 apart, their x ordinates spread 12 apart", 14, kBottom + 4.0);

    // A round part with its list leaders.
    const XYZ centre(152, kTop - 78.0, 0);
    const double radius = 14.0;
    CComPtr<IKvDbObject> part = sheet.NewCircle(centre, radius);
    if (part == nullptr)
        return false;
    const KvDemoListCase lists[] = {
        {0.7, {176, kTop - 50.0, 0}, {184, kTop - 50.0, 0}, u"1", -1, u"leader line", {166, kTop - 40.0, 0}},
        {2.2,
         {128, kTop - 50.0, 0},
         {136, kTop - 50.0, 0},
         u"PART 12",
         0,
         u"no leader line",
         {120, kTop - 40.0, 0}},
        {3.6, {126, kTop - 100.0, 0}, {118, kTop - 100.0, 0}, u"", -1, u"empty text", {114, kTop - 110.0, 0}},
        {5.6,
         {166, kTop - 104.0, 0},
         {175, kTop - 104.0, 0},
         u"{\\C1;STEEL} 45",
         -1,
         u"markup",
         {164, kTop - 114.0, 0}},
    };
    for (const KvDemoListCase& c : lists)
        if (!sheet.List(part, centre, radius, c))
            return false;
    return true;
}
