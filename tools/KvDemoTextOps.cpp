#include "tools/KvDemoTextOps.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IXYZ.h"
#include "host/math/CMT.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/CKvDbText.h"
#include "tools/KvDemoHost.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kDegree = CMT::PI / 180.0;

// The section's points are given as for a section whose top is at y -200.
constexpr double Y(double i_dY) {
    return i_dY + (KvDemoTextOps::kTop + 200.0);
}

struct KvDemoAxis {
    XYZ a, b;
};

CComPtr<IXYZ> Point(IKvClassFactoryList* i_ipFactory, double i_dX, double i_dY) {
    CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    if (pt != nullptr)
        pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

CComPtr<IKvDbText> MakeText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                            const char16_t* i_sMarkup, double i_dX, double i_dY, INT i_iAlign,
                            double i_dRotation, double i_dWidth = 0.0, double i_dHeight = 0.0) {
    CComPtr<IKvDbText> text = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
    CComPtr<IXYZ> point = Point(i_ipFactory, i_dX, i_dY);
    CComQIPtr<IKvDbEntity> entity(text);
    CComPtr<IKvAttribData> attributes;
    if (entity == nullptr || point == nullptr || FAILED(entity->GetAttData(&attributes)) ||
        attributes == nullptr)
        return nullptr;
    attributes->put_ColorFlag(kKvColorFlagRGB);
    attributes->put_RGBColor(kDemoInk);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(3.5);
    text->SetInsertPt(point);
    text->SetTextAlign(i_iAlign);
    text->SetRotation(i_dRotation);
    text->SetAreaWidth(i_dWidth);
    text->SetAreaHeight(i_dHeight);
    if (FAILED(text->GenFromNorvFormatStr(CComBSTR(i_sMarkup), 1)))
        return nullptr;
    return text;
}

// A copy of the text mirrored about the axis, as the host's mirror command makes it.
CComPtr<IKvDbText> MirroredCopy(IKvClassFactoryList* i_ipFactory, IKvDbText* i_ipText,
                                const KvDemoAxis& i_Axis) {
    CComPtr<IKvDbText> copy = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
    CComQIPtr<IKvDbObject> object(copy);
    CComQIPtr<IKvDbEntity> entity(copy);
    if (object == nullptr || entity == nullptr || FAILED(object->CopyFrom(CComQIPtr<IKvDbObject>(i_ipText))))
        return nullptr;
    CComQIPtr<IKvDbEntity>(copy)->Generate();
    copy->SetMirrorAxisAng(std::atan2(i_Axis.b.y - i_Axis.a.y, i_Axis.b.x - i_Axis.a.x));
    if (FAILED(entity->Mirror(Point(i_ipFactory, i_Axis.a.x, i_Axis.a.y),
                              Point(i_ipFactory, i_Axis.b.x, i_Axis.b.y), nullptr)))
        return nullptr;
    return copy;
}

void DrawText(IKvGiDevice* i_ipDevice, IKvDbText* i_ipText) {
    if (CComQIPtr<IKvDisplay> display(i_ipText); display != nullptr)
        display->Draw(i_ipDevice);
    KvDemoKeep(i_ipText);
    LONG_PTR border = 0;
    i_ipText->GetBorder(&border);
    const auto& rows = *reinterpret_cast<const KvTextBorder*>(border);
    i_ipDevice->SetPenColor(kDemoRows);
    i_ipDevice->SetLineWidth(0.05);
    for (std::size_t k = 0; k + 3 < rows.size(); k += 4)
        KvDemoDrawOutline(i_ipDevice, {rows[k], rows[k + 1], rows[k + 2], rows[k + 3]});
}

void DrawAxis(IKvGiDevice* i_ipDevice, const KvDemoAxis& i_Axis) {
    i_ipDevice->SetPenColor(kDemoBlue);
    i_ipDevice->SetLineWidth(0.15);
    i_ipDevice->DrawLine(i_Axis.a.x, i_Axis.a.y, i_Axis.b.x, i_Axis.b.y);
}

// The text's grips as the host shows them: a square at each, red for the frame's corners.
void DrawGrips(IKvClassFactoryList* i_ipFactory, IKvGiDevice* i_ipDevice, IKvDbText* i_ipText) {
    CComPtr<IKvGripColl> grips = KvDemoCreateDb<IKvGripColl>(i_ipFactory, DoGripColl);
    if (grips == nullptr || FAILED(CComQIPtr<IKvDbEntity>(i_ipText)->GetGrips(nullptr, grips)))
        return;
    LONG_PTR pos = 0;
    grips->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvGrip> grip;
        grips->GetNext(&pos, &grip);
        CComPtr<IXYZ> at;
        LONG id = 0;
        grip->get_Position(&at);
        grip->get_ID(&id);
        if (at == nullptr)
            continue;
        double x = 0, y = 0, z = 0;
        at->GetXYZ(&x, &y, &z);
        constexpr double s = 1.1;
        i_ipDevice->SetPenColor(id == 1 ? kDemoBlue : kDemoRed);
        i_ipDevice->SetLineWidth(0.25);
        KvDemoDrawOutline(i_ipDevice,
                          {XYZ(x - s, y - s), XYZ(x + s, y - s), XYZ(x + s, y + s), XYZ(x - s, y + s)});
    }
}

// The frame of a framed text, from its corner at the alignment's anchor, turned as the text is.
void DrawFrame(IKvGiDevice* i_ipDevice, IKvDbText* i_ipText) {
    CComPtr<IXYZ> insert;
    i_ipText->GetInsertPt(&insert);
    double x = 0, y = 0, z = 0, w = 0, h = 0, r = 0;
    INT align = 0;
    insert->GetXYZ(&x, &y, &z);
    i_ipText->GetAreaWidth(&w);
    i_ipText->GetAreaHeight(&h);
    i_ipText->GetRotation(&r);
    i_ipText->GetTextAlign(&align);
    const double left = -(align % 3) * w / 2.0, top = (align / 3) * h / 2.0;
    const double c = std::cos(r), s = std::sin(r);
    auto at = [&](double u, double v) { return XYZ(x + u * c - v * s, y + u * s + v * c, 0.0); };
    i_ipDevice->SetPenColor(kDemoGuide);
    i_ipDevice->SetLineWidth(0.2);
    KvDemoDrawOutline(i_ipDevice,
                      {at(left, top), at(left + w, top), at(left + w, top - h), at(left, top - h)});
}

// Drags the text's grip of the id to the point, as the host's grip editing does.
void DragGrip(IKvClassFactoryList* i_ipFactory, IKvDbText* i_ipText, LONG i_lID, double i_dX, double i_dY) {
    CComPtr<IKvGrip> grip = KvDemoCreateDb<IKvGrip>(i_ipFactory, DoGrip);
    if (grip == nullptr)
        return;
    grip->put_ID(i_lID);
    grip->put_Position(Point(i_ipFactory, i_dX, i_dY));
    BOOL valid = FALSE;
    CComQIPtr<IKvDbEntity>(i_ipText)->UpdateByGrip(nullptr, grip, &valid);
}

} // namespace

std::vector<CComPtr<IKvDbText>> KvDemoTextOps::FramedTexts(IKvClassFactoryList* i_ipFactory,
                                                           IKvTxtStyle* i_ipStyle) {
    CComPtr<IKvDbText> framed = MakeText(i_ipFactory, i_ipStyle, u"A framed note with its three grips", 128,
                                         Y(-213), 0, -8 * kDegree, 36, 18);
    CComPtr<IKvDbText> dragged =
        MakeText(i_ipFactory, i_ipStyle, u"The bottom-right grip dragged out", 150, Y(-250), 4, 0.0, 30, 14);
    if (framed == nullptr || dragged == nullptr)
        return {};
    DragGrip(i_ipFactory, dragged, 3, 185, Y(-272));
    return {framed, dragged};
}

HRESULT KvDemoTextOps::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                            IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Text operations: mirror images stay readable (blue: axis), grips (squares)",
                    10, kTop - 8.0, 4);

    // A text and its mirror images about a vertical, a horizontal and a slanted axis.
    CComPtr<IKvDbText> original = MakeText(i_ipFactory, i_ipStyle, u"Mirror 镜像 text", 12, Y(-215), 0, 0.0);
    CComPtr<IKvDbText> turned =
        MakeText(i_ipFactory, i_ipStyle, u"Turned 镜像", 12, Y(-262), 6, 15 * kDegree);
    if (original == nullptr || turned == nullptr)
        return E_FAIL;
    const KvDemoAxis vertical{XYZ(52, Y(-210), 0), XYZ(52, Y(-247), 0)};
    const KvDemoAxis horizontal{XYZ(8, Y(-229), 0), XYZ(48, Y(-229), 0)};
    const KvDemoAxis slanted{XYZ(52, Y(-285), 0), XYZ(62, Y(-247.6), 0)};
    std::vector<CComPtr<IKvDbText>> shown = {original, turned};
    for (const auto& [text, axis] :
         {std::pair(original.p, vertical), std::pair(original.p, horizontal), std::pair(turned.p, slanted)}) {
        CComPtr<IKvDbText> image = MirroredCopy(i_ipFactory, text, axis);
        if (image == nullptr)
            return E_FAIL;
        shown.push_back(image);
        DrawAxis(i_ipDevice, axis);
    }
    // The image of the vertical mirror, mirrored about the horizontal axis too: the half turn of the
    // original.
    if (CComPtr<IKvDbText> both = MirroredCopy(i_ipFactory, shown[2], horizontal))
        shown.push_back(both);
    DrawAxis(i_ipDevice, KvDemoAxis{XYZ(52, Y(-229), 0), XYZ(92, Y(-229), 0)});

    // Framed texts with their grips: the insertion point (blue) and the frame's corners (red); the second one
    // after its bottom-right corner was dragged further out.
    const std::vector<CComPtr<IKvDbText>> framedTexts = FramedTexts(i_ipFactory, i_ipStyle);
    if (framedTexts.size() != 2)
        return E_FAIL;
    const CComPtr<IKvDbText>& framed = framedTexts[0];
    const CComPtr<IKvDbText>& dragged = framedTexts[1];
    i_ipDevice->SetPenColor(kDemoInk);
    KvDemoDrawLabel(i_ipDevice, u"a turned frame", 166, Y(-216), 3);
    KvDemoDrawLabel(i_ipDevice, u"after a corner drag", 128, Y(-283), 3);
    shown.push_back(framed);
    shown.push_back(dragged);
    for (const CComPtr<IKvDbText>& text : shown)
        DrawText(i_ipDevice, text);
    for (IKvDbText* text : {framed.p, dragged.p}) {
        DrawFrame(i_ipDevice, text);
        DrawGrips(i_ipFactory, i_ipDevice, text);
    }
    return S_OK;
}
