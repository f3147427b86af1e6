#include "tools/KvDemoAutoCadMarkup.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbText.h"
#include "tools/KvDemoHost.h"

#include <string>

namespace {

struct KvDemoAutoCadText {
    const char16_t* markup;
    double x, y;
    // How far below the insertion point the markup and the plain content are shown.
    double labelDrop;
    double areaWidth = 0.0, areaHeight = 0.0;
};

// The fonts named are those of the sheet's style: a font the library does not know is replaced by its
// default fonts, which the sheet's font folder does not hold.
const KvDemoAutoCadText kTexts[] = {
    {u"{\\fDejaVu Sans|b1|i0|c0|p34;\\H1.4x;NOTES:}\\P1. {\\C1;ALL} EDGES %%c0.5\\P2. HARDEN 58-62 HRC", 12.0,
     -212.0, 14.0},
    {u"%%c25{\\H0.7x;\\S+0.021^-0.008;}  45%%d  %%p0.05", 72.0, -212.0, 7.0},
    {u"3\\H0.7x;\\S1/4;\\H1.42857x;\" THREAD  M\\H0.7x;\\S1#2;", 118.0, -212.0, 7.0},
    {u"{\\W0.7;NARROW} {\\O\\C5;OVERLINED} {\\T1.5;\\LTRACKED\\l}", 12.0, -238.0, 7.0},
    {u"\\fWenQuanYi Micro Hei|b0|i0|c134|p2;\u6280\u672F\u8981\u6C42\\P{\\C3;\u672A\u6CE8\u5706\u89D2} R2",
     82.0, -238.0, 10.0},
    {u"A text box from AutoCAD wraps its {\\C1;words} within the width of its frame.", 128.0, -231.0, 17.0,
     60.0, 14.0},
};

CComPtr<IKvDbText> MakeText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                            const KvDemoAutoCadText& i_Text) {
    CComPtr<IKvDbText> text = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
    CComPtr<IXYZ> point = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    CComQIPtr<IKvDbEntity> entity(text);
    CComPtr<IKvAttribData> attributes;
    if (point == nullptr || entity == nullptr || FAILED(entity->GetAttData(&attributes)) ||
        attributes == nullptr)
        return nullptr;
    attributes->put_ColorFlag(kKvColorFlagRGB);
    attributes->put_RGBColor(kDemoInk);
    point->PutXYZ(i_Text.x, i_Text.y, 0.0);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(2.5);
    text->SetInsertPt(point);
    text->SetAreaWidth(i_Text.areaWidth);
    text->SetAreaHeight(i_Text.areaHeight);
    if (FAILED(text->GenFromAutoCadFormatStr(CComBSTR(i_Text.markup), 1)))
        return nullptr;
    return text;
}

} // namespace

bool KvDemoAutoCadMarkup::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                               IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice,
                    u"Texts read from AutoCAD markup (blue: the markup read; green: its plain content)", 10,
                    kTop - 7.0, 4);
    for (const KvDemoAutoCadText& entry : kTexts) {
        CComPtr<IKvDbText> text = MakeText(i_ipFactory, i_ipStyle, entry);
        if (text == nullptr)
            return false;
        if (entry.areaWidth > 0.0) {
            i_ipDevice->SetPenColor(kDemoGuide);
            i_ipDevice->SetLineWidth(0.2);
            KvDemoDrawOutline(i_ipDevice,
                              {XYZ(entry.x, entry.y, 0), XYZ(entry.x + entry.areaWidth, entry.y, 0),
                               XYZ(entry.x + entry.areaWidth, entry.y - entry.areaHeight, 0),
                               XYZ(entry.x, entry.y - entry.areaHeight, 0)});
        }
        CComQIPtr<IKvDisplay> display(text);
        if (display != nullptr)
            display->Draw(i_ipDevice);
        KvDemoKeep(text);
        KvDemoDrawCross(i_ipDevice, entry.x, entry.y);
        CComBSTR plain;
        text->GetNonFormatGontents(&plain);
        const double below = entry.labelDrop;
        i_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(i_ipDevice, entry.markup, entry.x, entry.y - below, 1.3);
        i_ipDevice->SetPenColor(kDemoRows);
        KvDemoDrawLabel(i_ipDevice, plain.m_str != nullptr ? plain.m_str : u"", entry.x,
                        entry.y - below - 2.0, 1.3);
    }
    return true;
}
