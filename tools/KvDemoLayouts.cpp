#include "tools/KvDemoLayouts.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbText.h"
#include "tools/KvDemoHost.h"

#include <algorithm>
#include <vector>

namespace {

struct KvDemoLayoutText {
    const char16_t* markup;
    double x, y;
    double areaWidth, areaHeight;
    bool vertical;
    double rowHeight;
    double indent;
    const char16_t* label;
};

const KvDemoLayoutText kTexts[] = {
    {u"\u6280\u672F\u8981\u6C42\uFF1A\u672A\u6CE8\u5706\u89D2R2\u3002\\P\u5DE5\u4EF6\u5E94\u53BB\u6BDB\u523A"
     u"\u3002",
     12.0, KvDemoLayouts::kTop - 13.0, 40.0, 30.0, true, 0.0, 0.0,
     u"Vertical: columns right to left in a frame"},
    {u"10 \u4E0B\u6599 \u00D840x120\\P20 \u8F66\u524A\u5916\u5706\u81F3\u00D838\\P30 \u94BB\u5B54 \u00D88 "
     u"\u6DF1 20\\P40 \u6E05\u6D17\u3001\u68C0\u9A8C",
     80.0, KvDemoLayouts::kTop - 13.0, 100.0, 30.0, false, 6.0, 2.0,
     u"Process planning: row grid of 6, indent 2"},
};

CComPtr<IKvDbText> MakeText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                            const KvDemoLayoutText& i_Text) {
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
    text->SetTextHeight(3.0);
    text->SetInsertPt(point);
    text->SetAreaWidth(i_Text.areaWidth);
    text->SetAreaHeight(i_Text.areaHeight);
    if (i_Text.vertical) {
        text->SetTextDirection(1);
    } else {
        text->SetRowHeight(i_Text.rowHeight);
        text->SetIndent(i_Text.indent);
        text->SetCompositor(3);
    }
    if (FAILED(text->GenFromNorvFormatStr(CComBSTR(i_Text.markup), 1)))
        return nullptr;
    return text;
}

} // namespace

KvDemoLayouts::CardGrid KvDemoLayouts::CardGridOf(IKvDbText* i_ipText) {
    CardGrid grid;
    LONG_PTR handle = 0;
    CComPtr<IXYZ> insert;
    if (i_ipText == nullptr || FAILED(i_ipText->GetBorder(&handle)) || handle == 0 ||
        FAILED(i_ipText->GetInsertPt(&insert)) || insert == nullptr)
        return grid;
    const auto& rows = *reinterpret_cast<const std::vector<XYZ>*>(handle);
    if (rows.size() < 4)
        return grid;
    double x = 0.0, y = 0.0, z = 0.0, width = 0.0, height = 0.0;
    insert->GetXYZ(&x, &y, &z);
    i_ipText->GetRowHeight(&grid.pitch);
    i_ipText->GetAreaWidth(&width);
    i_ipText->GetAreaHeight(&height);
    // The layout centres each row on its grid line: the first cell reaches half a pitch above the first row's
    // middle, and the card's edge is where the rows start.
    double middle = 0.0;
    grid.left = x;
    for (std::size_t i = 0; i < 4; ++i)
        middle += rows[i].y / 4.0;
    for (const XYZ& corner : rows)
        grid.left = std::min(grid.left, corner.x);
    grid.top = middle + grid.pitch / 2.0;
    grid.right = grid.left + width;
    grid.bottom = grid.top - height;
    return grid;
}

bool KvDemoLayouts::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Vertical and process-planning layouts (grey: the frames)", 10, kTop - 7.0,
                    4);
    for (const KvDemoLayoutText& entry : kTexts) {
        CComPtr<IKvDbText> text = MakeText(i_ipFactory, i_ipStyle, entry);
        if (text == nullptr)
            return false;
        i_ipDevice->SetPenColor(kDemoGuide);
        i_ipDevice->SetLineWidth(0.2);
        if (entry.vertical) {
            KvDemoDrawOutline(i_ipDevice,
                              {XYZ(entry.x, entry.y, 0), XYZ(entry.x + entry.areaWidth, entry.y, 0),
                               XYZ(entry.x + entry.areaWidth, entry.y - entry.areaHeight, 0),
                               XYZ(entry.x, entry.y - entry.areaHeight, 0)});
        } else {
            // The card and its row grid, where the layout puts the rows.
            const CardGrid card = CardGridOf(text);
            KvDemoDrawOutline(i_ipDevice, {XYZ(card.left, card.top, 0), XYZ(card.right, card.top, 0),
                                           XYZ(card.right, card.bottom, 0), XYZ(card.left, card.bottom, 0)});
            for (double y = card.top - card.pitch; card.pitch > 0.0 && y > card.bottom + 1e-9;
                 y -= card.pitch)
                KvDemoDrawOutline(i_ipDevice, {XYZ(card.left, y, 0), XYZ(card.right, y, 0)});
        }
        CComQIPtr<IKvDisplay> display(text);
        if (display != nullptr)
            display->Draw(i_ipDevice);
        KvDemoKeep(text);
        KvDemoDrawCross(i_ipDevice, entry.x, entry.y);
        i_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(i_ipDevice, entry.label, entry.x, entry.y - entry.areaHeight - 3.0, 1.5);
    }
    return true;
}
