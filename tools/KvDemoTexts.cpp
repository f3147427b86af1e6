#include "tools/KvDemoTexts.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvFiler.h"
#include "host/idl/IXYZ.h"
#include "host/math/CMT.h"
#include "platform/com/CComBSTR.h"
#include "tools/KvDemoHost.h"

#include <cmath>

namespace {

constexpr double kDegree = CMT::PI / 180.0;
// More texts than this in a stream are taken for a damaged stream.
constexpr LONG kMaxTexts = 10000;

// One text of the section: its markup, insertion point and what the host sets on it.
struct KvDemoTextLayout {
    const char16_t* markup;
    double x, y;
    INT align = 0;
    double rotation = 0.0;
    INT mirror = 0;
    double areaWidth = 0.0, areaHeight = 0.0;
};

// The alignment grid: columns left, centre and right; rows top, middle, bottom and base line.
constexpr double kAlignX[3] = {18.0, 62.0, 106.0};
constexpr double kAlignY[4] = {-30.0, -40.0, -50.0, -60.0};

// The rosette of rotated texts turns about this point.
constexpr double kRosetteX = 40.0, kRosetteY = -146.0;

std::vector<KvDemoTextLayout> Layouts() {
    std::vector<KvDemoTextLayout> layouts;
    static const char16_t* const kAlignNames[12] = {u"0 top left",    u"1 top centre",    u"2 top right",
                                                    u"3 middle left", u"4 middle centre", u"5 middle right",
                                                    u"6 bottom left", u"7 bottom centre", u"8 bottom right",
                                                    u"9 base left",   u"10 base centre",  u"11 base right"};
    for (INT code = 0; code < 12; ++code)
        layouts.push_back({kAlignNames[code], kAlignX[code % 3], kAlignY[code / 3], code});

    // Heights, width factors and colours, Latin and Chinese.
    layouts.push_back({u"{\\H2;height 2} {\\H3.5;height 3.5} {\\H5;height 5}", 122.0, -30.0});
    layouts.push_back({u"{\\W0.6;narrow 0.6} normal {\\W1.6;wide 1.6}", 122.0, -38.0});
    layouts.push_back(
        {u"中文文字 {\\H4;大字} {\\W0.6^0.6;窄字 narrow} {\\W1.6^1.6;宽字 wide}", 122.0, -46.0});
    layouts.push_back({u"Latin 与中文 {\\C1;red 红色} and {\\C5;blue 蓝色}", 122.0, -55.0});

    // Framed texts wrap within their frame; frameless ones keep each paragraph on a row.
    layouts.push_back({u"A framed text wraps its words within the width of its frame.\\P"
                       u"第二段：框内的中文也按框的宽度换行。",
                       12.0, -76.0, 0, 0.0, 0, 55.0, 26.0});
    layouts.push_back({u"Centred in a frame of 45 by 26, {\\H3.5;larger} words too.\\P居中的第二段", 97.0,
                       -89.0, 4, 0.0, 0, 45.0, 26.0});
    layouts.push_back({u"First paragraph\\PSecond, a longer paragraph\\P第三段", 128.0, -76.0, 0});
    layouts.push_back({u"A frameless block\\Pcentred at its point\\P无框居中", 160.0, -93.0, 1});

    // A rosette of texts turned about one point, and a turned frame.
    for (int k = 0; k < 8; ++k)
        layouts.push_back({u"   turned text", kRosetteX, kRosetteY, 3, 45.0 * kDegree * k});
    layouts.push_back({u"A framed text turned by 20 degrees keeps its frame.\\P旋转的框", 75.0, -132.0, 0,
                       20.0 * kDegree, 0, 45.0, 20.0});

    // Mirrored texts beside their unmirrored twins: the axis is the text's own vertical through the insertion
    // point for left-aligned texts and its right edge for right-aligned ones; a turned text is mirrored in
    // its own frame, then turned.
    for (INT mirror = 0; mirror < 2; ++mirror) {
        layouts.push_back({u"Mirror 镜像 left", 158.0, -128.0, 0, 0.0, mirror});
        layouts.push_back({u"Mirror 镜像 right", 158.0, -139.0, 2, 0.0, mirror});
        layouts.push_back({u"Turned 镜像", 158.0, -156.0, 6, 25.0 * kDegree, mirror});
    }

    // Composite characters in running text: super- and subscripts, stacked and slanted fractions, stacked and
    // plus-minus deviations, and sizes with a fit and with deviations in parentheses.
    layouts.push_back({u"{\\H4;x\\S2^; + y\\S^i; H\\S^2;O}", 12.0, -181.0});
    layouts.push_back({u"{\\H4;a\\V\\H0.5x;1^2|a;b or \\V\\H0.5x;3^4|b;}", 56.0, -181.0});
    layouts.push_back({u"{\\H4;20\\D\\H0.5x;+0.02^-0.01|a; 30\\D\\H1x;+0.1^-0.1|c;}", 100.0, -181.0});
    layouts.push_back(
        {u"{\\H4;\\$\\H1x;50^50^^^0^^^^2^0^0^0^H7^g6^; \\$\\H1x;50^50^^^0^^+0.1^-0.2^1^1^0^0^^^;}", 146.0,
         -181.0});
    return layouts;
}

XYZ Turned(double i_dX, double i_dY, double i_dAngle, double i_dDx, double i_dDy) {
    const double c = std::cos(i_dAngle), s = std::sin(i_dAngle);
    return XYZ(i_dX + i_dDx * c - i_dDy * s, i_dY + i_dDx * s + i_dDy * c, 0.0);
}

CComPtr<IKvDbText> MakeText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                            const KvDemoTextLayout& i_Layout) {
    CComPtr<IKvDbText> text = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
    CComPtr<IXYZ> point = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    if (text == nullptr || point == nullptr)
        return nullptr;
    point->PutXYZ(i_Layout.x, i_Layout.y, 0.0);
    // A new entity takes the host's current colour; the glyphs outside coloured groups draw in it.
    CComQIPtr<IKvDbEntity> entity(text);
    CComPtr<IKvAttribData> attributes;
    if (entity == nullptr || FAILED(entity->GetAttData(&attributes)) || attributes == nullptr)
        return nullptr;
    attributes->put_ColorFlag(kKvColorFlagRGB);
    attributes->put_RGBColor(kDemoInk);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(2.5);
    text->SetInsertPt(point);
    text->SetTextAlign(i_Layout.align);
    text->SetRotation(i_Layout.rotation);
    text->SetMirrState(i_Layout.mirror);
    text->SetAreaWidth(i_Layout.areaWidth);
    text->SetAreaHeight(i_Layout.areaHeight);
    if (FAILED(text->GenFromNorvFormatStr(CComBSTR(i_Layout.markup), 1)))
        return nullptr;
    // The host saves only valid objects.
    CComQIPtr<IKvDbObject> object(text);
    object->Validate(TRUE, nullptr);
    return text;
}

void DrawGuides(IKvGiDevice* i_ipDevice, const std::vector<KvDemoTextLayout>& i_Layouts) {
    i_ipDevice->SetPenColor(kDemoGuide);
    i_ipDevice->SetLineWidth(0.1);
    for (double x : kAlignX)
        i_ipDevice->DrawLine(x, kAlignY[0] + 4.0, x, kAlignY[3] - 4.0);
    for (double y : kAlignY)
        i_ipDevice->DrawLine(kAlignX[0] - 8.0, y, kAlignX[2] + 8.0, y);
    for (const KvDemoTextLayout& layout : i_Layouts) {
        if (layout.areaWidth > 0.0) {
            i_ipDevice->SetPenColor(kDemoGuide);
            i_ipDevice->SetLineWidth(0.2);
            // The insertion point is the frame's corner, edge midpoint or centre that the alignment names.
            const double a = layout.rotation;
            const double left = -layout.areaWidth * (layout.align % 3) / 2.0;
            const double top = layout.areaHeight * (layout.align / 3) / 2.0;
            const double right = left + layout.areaWidth, bottom = top - layout.areaHeight;
            KvDemoDrawOutline(i_ipDevice, {Turned(layout.x, layout.y, a, left, top),
                                           Turned(layout.x, layout.y, a, right, top),
                                           Turned(layout.x, layout.y, a, right, bottom),
                                           Turned(layout.x, layout.y, a, left, bottom)});
        }
        if (layout.mirror != 0) {
            i_ipDevice->SetPenColor(kDemoBlue);
            i_ipDevice->SetLineWidth(0.1);
            const XYZ from = Turned(layout.x, layout.y, layout.rotation, 0.0, -4.0);
            const XYZ to = Turned(layout.x, layout.y, layout.rotation, 0.0, 6.0);
            i_ipDevice->DrawLine(from.x, from.y, to.x, to.y);
        }
    }
}

} // namespace

HRESULT KvDemoTexts::Make(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle) {
    m_Texts.clear();
    for (const KvDemoTextLayout& layout : Layouts()) {
        CComPtr<IKvDbText> text = MakeText(i_ipFactory, i_ipStyle, layout);
        if (text == nullptr)
            return E_FAIL;
        m_Texts.push_back(text);
    }
    return S_OK;
}

void KvDemoTexts::Draw(IKvGiDevice* i_ipDevice) const {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Texts drawn by the library (green: the rows it reports)", 10, kTop - 9.0,
                    5);
    KvDemoDrawLabel(i_ipDevice, u"Alignment codes (red cross: insertion point)", 10, -21, 3);
    KvDemoDrawLabel(i_ipDevice, u"Heights, width factors, colours", 122, -21, 3);
    KvDemoDrawLabel(i_ipDevice, u"Framed (grey frame) and frameless paragraphs", 10, -70, 3);
    KvDemoDrawLabel(i_ipDevice, u"Turned and mirrored texts (blue: mirror axis)", 10, -119, 3);
    KvDemoDrawLabel(i_ipDevice, u"Composite characters: super/subscripts, fractions, deviations, tolerances",
                    10, -172, 3);

    const std::vector<KvDemoTextLayout> layouts = Layouts();
    DrawGuides(i_ipDevice, layouts);
    for (const CComPtr<IKvDbText>& text : m_Texts) {
        CComQIPtr<IKvDisplay> display(text);
        if (display != nullptr)
            display->Draw(i_ipDevice);
        i_ipDevice->SetPenColor(kDemoRows);
        i_ipDevice->SetLineWidth(0.05);
        const KvTextBorder& rows = BorderOf(text);
        for (std::size_t k = 0; k + 3 < rows.size(); k += 4)
            KvDemoDrawOutline(i_ipDevice, {rows[k], rows[k + 1], rows[k + 2], rows[k + 3]});
    }
    for (const KvDemoTextLayout& layout : layouts)
        KvDemoDrawCross(i_ipDevice, layout.x, layout.y);
}

HRESULT KvDemoTexts::Generate() const {
    for (const CComPtr<IKvDbText>& text : m_Texts) {
        CComQIPtr<IKvDbEntity> entity(text);
        if (entity == nullptr || FAILED(entity->Generate()))
            return E_FAIL;
    }
    return S_OK;
}

const KvTextBorder& KvDemoTexts::BorderOf(IKvDbText* i_ipText) {
    LONG_PTR border = 0;
    i_ipText->GetBorder(&border);
    return *reinterpret_cast<const KvTextBorder*>(border);
}

HRESULT KvDemoTexts::Save(IStream* i_ipStream) const {
    CComQIPtr<IKvFiler> filer(i_ipStream);
    if (!filer)
        return E_NOINTERFACE;
    HRESULT hr = filer->WriteLong(static_cast<LONG>(m_Texts.size()));
    for (const CComPtr<IKvDbText>& text : m_Texts) {
        CComQIPtr<IKvDbObject> object(text);
        if (SUCCEEDED(hr))
            hr = object->Save(nullptr, i_ipStream, nullptr);
    }
    return hr;
}

HRESULT KvDemoTexts::Load(IKvClassFactoryList* i_ipFactory, IStream* i_ipStream) {
    m_Texts.clear();
    CComQIPtr<IKvFiler> filer(i_ipStream);
    LONG count = 0;
    if (!filer || FAILED(filer->ReadLong(&count)) || count < 0 || count > kMaxTexts)
        return E_FAIL;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IKvDbText> text = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
        CComQIPtr<IKvDbObject> object(text);
        if (object == nullptr || FAILED(object->Load(nullptr, i_ipStream, nullptr)))
            return E_FAIL;
        // A loaded object becomes valid when the host takes it in, as a new one does.
        object->Validate(TRUE, nullptr);
        m_Texts.push_back(text);
    }
    return S_OK;
}
