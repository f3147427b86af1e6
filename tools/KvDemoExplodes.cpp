#include "tools/KvDemoExplodes.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/CKvDbText.h"
#include "tools/KvDemoHost.h"

#include <iterator>
#include <vector>

namespace {

constexpr double kSourceX = 40.0;
constexpr double kExplodedX = 115.0;
constexpr double kRowStep = 12.0;

enum class Kind { Rows, Parts, Strokes, AutoCad, Capp, Symbol };

struct Row {
    Kind kind;
    const char16_t* label;
    const char16_t* markup;
};

const Row kRows[] = {
    {Kind::Rows, u"rows", u"First row\\PSecond row 第二行"},
    {Kind::Parts, u"parts", u"x\\S2^3;y and a\\V\\H0.5x;1^22|a;b"},
    {Kind::Strokes, u"strokes", u"Strokes 笔画"},
    {Kind::AutoCad, u"AutoCAD", u"\\D\\H0.5x;+0.02^-0.01|a; x\\S2^3;y"},
    {Kind::Capp, u"process planning", u"Step 1\\PStep 2"},
    // Written in the AutoCAD-style markup, whose font code names a TrueType face with its options.
    {Kind::Symbol, u"font pieces", u"Sans {\\fDejaVu Serif|b0|i0|c0|p0;Serif} Sans"},
};

CComPtr<IKvDbText> MakeText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, Kind i_Kind,
                            const char16_t* i_sMarkup, double i_dX, double i_dY) {
    CComPtr<IKvDbText> text = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
    CComPtr<IXYZ> point = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    CComQIPtr<IKvDbEntity> entity(text);
    CComPtr<IKvAttribData> attributes;
    if (entity == nullptr || point == nullptr || FAILED(entity->GetAttData(&attributes)) ||
        attributes == nullptr)
        return nullptr;
    attributes->put_ColorFlag(kKvColorFlagRGB);
    attributes->put_RGBColor(kDemoInk);
    point->PutXYZ(i_dX, i_dY, 0.0);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(3.0);
    text->SetInsertPt(point);
    const HRESULT hr = i_Kind == Kind::Symbol ? text->GenFromAutoCadFormatStr(CComBSTR(i_sMarkup), 1)
                                              : text->GenFromNorvFormatStr(CComBSTR(i_sMarkup), 1);
    if (FAILED(hr))
        return nullptr;
    return text;
}

CComPtr<IKvDbEntColl> Exploded(IKvDbText* i_ipText, Kind i_Kind) {
    CComPtr<IKvDbEntColl> coll;
    switch (i_Kind) {
    case Kind::Rows:
    case Kind::Parts:
    case Kind::Strokes:
        CComQIPtr<IKvDbEntity>(i_ipText)->Explode(&coll);
        break;
    case Kind::AutoCad:
        i_ipText->Explode2AutoCad(&coll);
        break;
    case Kind::Capp:
        i_ipText->ExplodeForCapp(&coll);
        break;
    case Kind::Symbol: {
        CComPtr<IKvDbObjColl> styles;
        i_ipText->ExplodeSymbol2Part(&coll, &styles);
        break;
    }
    }
    return coll;
}

void DrawRowsOf(IKvGiDevice* i_ipDevice, IKvDbText* i_ipText) {
    LONG_PTR border = 0;
    i_ipText->GetBorder(&border);
    if (border == 0)
        return;
    const auto& rows = *reinterpret_cast<const KvTextBorder*>(border);
    i_ipDevice->SetPenColor(kDemoRows);
    i_ipDevice->SetLineWidth(0.05);
    for (std::size_t k = 0; k + 3 < rows.size(); k += 4)
        KvDemoDrawOutline(i_ipDevice, {rows[k], rows[k + 1], rows[k + 2], rows[k + 3]});
}

void DrawEntity(IKvGiDevice* i_ipDevice, IKvDbEntity* i_ipEntity) {
    CComQIPtr<IKvDbText> text(i_ipEntity);
    // The pieces of one font are not merged yet: the host generates them when it adds them.
    if (text != nullptr && !static_cast<CKvDbText*>(text.p)->IsUnited())
        i_ipEntity->Generate();
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.1);
    if (CComQIPtr<IKvDisplay> display(i_ipEntity); display != nullptr)
        display->Draw(i_ipDevice);
    KvDemoKeep(i_ipEntity);
    if (text != nullptr)
        DrawRowsOf(i_ipDevice, text);
}

} // namespace

namespace KvDemoExplodes {

std::size_t RowCount() {
    return std::size(kRows);
}

CComPtr<IKvDbText> MakeRowText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, std::size_t i_iRow,
                               double i_dX, double i_dY) {
    if (i_iRow >= RowCount())
        return nullptr;
    return MakeText(i_ipFactory, i_ipStyle, kRows[i_iRow].kind, kRows[i_iRow].markup, i_dX, i_dY);
}

CComPtr<IKvDbEntColl> ExplodeRowText(IKvDbText* i_ipText, std::size_t i_iRow) {
    if (i_ipText == nullptr || i_iRow >= RowCount())
        return nullptr;
    return Exploded(i_ipText, kRows[i_iRow].kind);
}

bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice,
                    u"Explodes: a text (left) and what it explodes into (right; green: the pieces' rows)", 10,
                    kTop - 7.0, 3.5);
    double y = kTop - 16.0;
    for (std::size_t i = 0; i < RowCount(); ++i) {
        const Row& row = kRows[i];
        CComPtr<IKvDbText> source = MakeRowText(i_ipFactory, i_ipStyle, i, kSourceX, y);
        CComPtr<IKvDbText> twin = MakeRowText(i_ipFactory, i_ipStyle, i, kExplodedX, y);
        if (source == nullptr || twin == nullptr)
            return false;
        i_ipDevice->SetPenColor(kDemoInk);
        KvDemoDrawLabel(i_ipDevice, row.label, 10, y - 1.0, 2.5);
        DrawEntity(i_ipDevice, CComQIPtr<IKvDbEntity>(source));
        KvDemoDrawCross(i_ipDevice, kSourceX, y);
        KvDemoDrawCross(i_ipDevice, kExplodedX, y);
        CComPtr<IKvDbEntColl> parts = ExplodeRowText(twin, i);
        LONG_PTR pos = 0;
        if (parts != nullptr)
            parts->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbEntity> part;
            if (FAILED(parts->GetNext(&pos, &part)))
                break;
            if (part != nullptr)
                DrawEntity(i_ipDevice, part);
        }
        y -= kRowStep;
    }
    return true;
}

} // namespace KvDemoExplodes
