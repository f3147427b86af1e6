#include "tools/KvDemoCurveText.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeEllipse.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "host/math/CMT.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/CKvDbCurveText.h"
#include "src/entity/KvCurveTextLayout.h"
#include "tools/KvDemoHost.h"

#include <string>
#include <vector>

namespace {

constexpr double kColumnWidth = 47.0;
constexpr double kRowHeight = 38.0;
constexpr const char16_t* kModeNames[] = {u"mode 0: from the start", u"mode 1: from the end",
                                          u"mode 2: centred", u"mode 3: spread"};
constexpr const char16_t* kContents[] = {u"FLANGE A", u"ELLIPSE", u"ROAD 12"};

CComPtr<IXYZ> Point(IKvClassFactoryList* i_ipFactory, double i_dX, double i_dY) {
    CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    if (pt != nullptr)
        pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

// The curve of a row, with the centre of its cell at (x, y).
CComPtr<IGeCurve> MakeCurve(IKvClassFactoryList* i_ipFactory, int i_iRow, double i_dX, double i_dY) {
    if (i_iRow == 0) {
        CComPtr<IGeArc> arc = KvDemoCreateDb<IGeArc>(i_ipFactory, DoDbArc);
        if (arc == nullptr || FAILED(arc->SetByCenRadAng(Point(i_ipFactory, i_dX, i_dY - 12.0), 17.0,
                                                         25.0 * CMT::PI / 180.0, 155.0 * CMT::PI / 180.0)))
            return nullptr;
        return CComPtr<IGeCurve>(CComQIPtr<IGeCurve>(arc));
    }
    if (i_iRow == 1) {
        CComPtr<IGeEllipse> ell = KvDemoCreateMath<IGeEllipse>(i_ipFactory, MoObj18);
        if (ell == nullptr ||
            FAILED(ell->SetByCenAxes(Point(i_ipFactory, i_dX, i_dY - 4.0), 18.0, 11.0, 0.0, 0.0, 0.0)))
            return nullptr;
        return CComPtr<IGeCurve>(CComQIPtr<IGeCurve>(ell));
    }
    CComPtr<IGePolyline> poly = KvDemoCreateDb<IGePolyline>(i_ipFactory, DoDbPolyline);
    const double pts[][2] = {{-20, -8}, {-8, 6}, {4, -4}, {20, 6}};
    if (poly == nullptr || FAILED(poly->SetVertexCount(4)))
        return nullptr;
    for (LONG i = 0; i < 4; ++i)
        poly->SetVertexAt(i, Point(i_ipFactory, i_dX + pts[i][0], i_dY + pts[i][1]));
    return CComPtr<IGeCurve>(CComQIPtr<IGeCurve>(poly));
}

// The curve in the guide colour, through points along it.
void DrawCurve(IKvGiDevice* i_ipDevice, IGeCurve* i_ipCurve) {
    std::vector<double> pts;
    for (int i = 0; i <= 96; ++i) {
        CComPtr<IXYZ> p;
        if (FAILED(i_ipCurve->GetPt(i / 96.0, &p)) || p == nullptr)
            continue;
        double x = 0, y = 0, z = 0;
        p->GetXYZ(&x, &y, &z);
        pts.insert(pts.end(), {x, y, z});
    }
    i_ipDevice->SetPenColor(kDemoGuide);
    i_ipDevice->SetLineWidth(0.35);
    i_ipDevice->DrawVertexs(static_cast<LONG>(pts.size() / 3), pts.data());
}

// The start, middle and end points of the run in red.
void DrawMarks(IKvGiDevice* i_ipDevice, IGeCurve* i_ipCurve, const double (&i_Paras)[3]) {
    for (double para : i_Paras) {
        CComPtr<IXYZ> p;
        if (FAILED(i_ipCurve->GetPt(para, &p)) || p == nullptr)
            continue;
        double x = 0, y = 0, z = 0;
        p->GetXYZ(&x, &y, &z);
        KvDemoDrawCross(i_ipDevice, x, y);
    }
}

void DrawEntity(IKvGiDevice* i_ipDevice, IUnknown* i_ipEntity) {
    if (CComQIPtr<IKvDisplay> display(i_ipEntity); display != nullptr)
        display->Draw(i_ipDevice);
    KvDemoKeep(i_ipEntity);
}

bool DrawCell(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice, int i_iRow,
              SHORT i_sMode, double i_dX, double i_dY) {
    CComPtr<IGeCurve> curve = MakeCurve(i_ipFactory, i_iRow, i_dX, i_dY);
    if (curve == nullptr)
        return false;
    DrawCurve(i_ipDevice, curve);
    const double paras[3] = {0.1, 0.5, 0.9};
    DrawMarks(i_ipDevice, curve, paras);
    i_ipDevice->SetPenColor(kDemoInk);
    if (i_iRow == 1) {
        pravel::entity::KvCurveTextSettings settings;
        settings.dOffsetDist = 1.0;
        settings.dStartPara = paras[0];
        settings.dMidPara = paras[1];
        settings.dEndPara = i_sMode == 3 ? 0.45 : paras[2];
        settings.dTxtHeight = 3.0;
        settings.dSpaceFactor = 0.1;
        settings.sAlignMode = i_sMode;
        settings.sTextDir = 1;
        settings.sContent = kContents[i_iRow];
        settings.ipStyle = i_ipStyle;
        pravel::entity::KvCurveTextRun run;
        if (pravel::entity::KvLayCurveText(curve, settings, run) != S_OK)
            return false;
        for (const CComPtr<IKvDbText>& text : run.texts) {
            if (CComQIPtr<IKvDbEntity> entity(text); entity != nullptr) {
                CComPtr<IKvAttribData> att;
                entity->GetAttData(&att);
                if (att != nullptr) {
                    att->put_ColorFlag(kKvColorFlagRGB);
                    att->put_RGBColor(kDemoInk);
                }
            }
            DrawEntity(i_ipDevice, text);
        }
        return !run.texts.empty();
    }
    CComPtr<IKvDbCurveText> text;
    if (FAILED(KvCreateByClsid(CLSID_CKvDbCurveText, &text)) || text == nullptr)
        return false;
    CComQIPtr<IKvDbEntity> entity(text);
    CComPtr<IKvAttribData> att;
    if (entity == nullptr || FAILED(entity->GetAttData(&att)) || att == nullptr)
        return false;
    att->put_ColorFlag(kKvColorFlagRGB);
    att->put_RGBColor(kDemoInk);
    text->put_BakRefCurve(CComQIPtr<IKvDbObject>(curve));
    text->put_TextStyle(i_ipStyle);
    text->put_Context(CComBSTR(kContents[i_iRow]));
    text->put_StartPara(paras[0]);
    text->put_MidPara(paras[1]);
    text->put_EndPara(paras[2]);
    text->put_TxtHeight(3.0);
    text->put_OffsetDist(1.0);
    text->put_SpaceFactor(0.1);
    text->put_AlignMode(i_sMode);
    text->put_TextDir(1);
    if (entity->Generate() != S_OK)
        return false;
    DrawEntity(i_ipDevice, entity);
    return true;
}

} // namespace

bool KvDemoCurveText::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                           IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Texts along an arc, an ellipse and a polyline (red: start, middle, end)",
                    10, kTop - 7.0, 4);
    for (int mode = 0; mode < 4; ++mode)
        KvDemoDrawLabel(i_ipDevice, kModeNames[mode], 10.0 + mode * kColumnWidth, kTop - 13.0, 2.5);
    bool ok = true;
    for (int row = 0; row < 3; ++row)
        for (SHORT mode = 0; mode < 4; ++mode) {
            const double x = 10.0 + kColumnWidth / 2.0 + mode * kColumnWidth - 5.0;
            const double y = kTop - 32.0 - row * kRowHeight;
            ok = DrawCell(i_ipFactory, i_ipStyle, i_ipDevice, row, mode, x, y) && ok;
        }
    return ok;
}
