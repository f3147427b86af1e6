#include "tools/KvDemoWeldSymbols.h"

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvSymbolStyles.h"
#include "platform/com/CComBSTR.h"
#include "src/symbol/weld/CKvDbDimWeld.h"
#include "tools/KvDemoHost.h"

#include <string>

namespace {

using namespace KvDemoWeldSymbols;

constexpr const char16_t* kBasicNames[15] = {
    u"0 raised edges",     u"1 square butt",   u"2 single-V", u"3 single-bevel",  u"4 V, root face",
    u"5 bevel, root face", u"6 single-U",      u"7 single-J", u"8 backing run",   u"9 fillet",
    u"10 plug, slot",      u"11 spot on line", u"12 spot",    u"13 seam on line", u"14 seam",
};
constexpr const char16_t* kSpecialNames[5] = {u"16 flare-V", u"17 flare-bevel", u"18 surfacing", u"19",
                                              u"20"};
constexpr const char16_t* kAuxNames[7] = {u"0 flat",           u"1 flat, slope", u"2 flat, rising",
                                          u"3 concave, slope", u"4 concave",     u"5 convex, slope",
                                          u"6 convex"};

// A label in ink (the pieces leave the pen in their colour).
void Label(IKvGiDevice* i_ipDevice, const char16_t* i_sText, double i_dX, double i_dY, double i_dHeight) {
    i_ipDevice->SetPenColor(kDemoInk);
    KvDemoDrawLabel(i_ipDevice, i_sText, i_dX, i_dY, i_dHeight);
}

class KvWeldSheet {
public:
    KvWeldSheet(IKvClassFactoryList* i_ipFactory, IKvGiDevice* i_ipDevice, CKvDbDimWeld& i_Weld)
        : m_ipFactory(i_ipFactory), m_ipDevice(i_ipDevice), m_Weld(i_Weld) {}

    // A short reference line through the origin.
    void ReferenceLine(double i_dX, double i_dY, double i_dHalf) const {
        CComPtr<IGeLineSeg> line = KvDemoCreateDb<IGeLineSeg>(m_ipFactory, DoDbLine);
        if (line == nullptr)
            return;
        line->SetCoords(i_dX - i_dHalf, i_dY, 0, i_dX + i_dHalf, i_dY, 0);
        m_ipDevice->SetPenColor(kDemoInk);
        CComQIPtr<IKvDisplay>(line)->Draw(m_ipDevice);
        KvDemoKeep(line);
    }

    // Draws and keeps what the drawers added since the last call.
    void ShowNewPieces() {
        IKvDbEntColl* pieces = m_Weld.SymbolPieces();
        LONG_PTR pos = 0;
        pieces->GetHeadPosition(&pos);
        for (ULONG i = 0; pos != 0; ++i) {
            CComPtr<IKvDbEntity> piece;
            pieces->GetNext(&pos, &piece);
            if (i < m_ulShown || piece == nullptr)
                continue;
            CComQIPtr<IKvDisplay>(piece)->Draw(m_ipDevice);
            KvDemoKeep(piece);
        }
        pieces->GetCount(&m_ulShown);
    }

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const { return KvDemoPt(m_ipFactory, XYZ(i_dX, i_dY, 0)); }

private:
    IKvClassFactoryList* m_ipFactory;
    IKvGiDevice* m_ipDevice;
    CKvDbDimWeld& m_Weld;
    ULONG m_ulShown = 0;
};

} // namespace

bool KvDemoWeldSymbols::Draw(IKvClassFactoryList* i_ipFactory, IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    Label(i_ipDevice, u"Weld symbol drawings (blue) above and below their reference lines", 10, kTop - 7.0,
          4);

    CComPtr<IUnknown> made, styleMade;
    CComBSTR list(kCcflListName);
    if (FAILED(i_ipFactory->CreateFromList(McfDbDimWeld, list, nullptr, &made)) ||
        FAILED(i_ipFactory->CreateFromList(McfWeldStyle, list, nullptr, &styleMade)))
        return false;
    CComQIPtr<IKvDbDimWeld> weld(made);
    CComQIPtr<IKvWeldStyle> style(styleMade);
    CComPtr<IKvColor> blue = KvDemoCreateDb<IKvColor>(i_ipFactory, DoColor);
    if (weld == nullptr || style == nullptr || blue == nullptr)
        return false;
    blue->put_Color(static_cast<LONG>(kDemoBlue));
    style->put_TxtHeight(3.5);
    style->put_SymbolColor(blue);
    weld->put_WeldStyle(style);
    CKvDbDimWeld& impl = static_cast<CKvDbDimWeld&>(*static_cast<IDispatchImpl<IKvDbDimWeld>*>(weld.p));
    KvWeldSheet sheet(i_ipFactory, i_ipDevice, impl);

    // The basic symbols, five to a row, each on both sides of its line.
    Label(i_ipDevice, u"Basic symbols", 10, kTop - 15.0, 3);
    for (int kind = 0; kind < 15; ++kind) {
        const double x = 27.0 + (kind % 5) * 37.0, y = kTop - 30.0 - (kind / 5) * 26.0;
        sheet.ReferenceLine(x, y, 9.0);
        impl.DrawWeldBasicSymbol(kind, sheet.Pt(x, y), 0);
        impl.DrawWeldBasicSymbol(kind, sheet.Pt(x, y), 1);
        sheet.ShowNewPieces();
        Label(i_ipDevice, kBasicNames[kind], x - 15.0, y - 10.0, 2.2);
    }
    // The special symbols, standing above (Location 0) and below (Location 1) the line.
    const double special = kTop - 115.0;
    Label(i_ipDevice, u"Special symbols: above, and below the line", 10, special + 11.0, 3);
    for (int i = 0; i < 5; ++i) {
        const double x = 18.0 + i * 37.0;
        for (int side = 0; side < 2; ++side) {
            const double ox = x + side * 16.0;
            sheet.ReferenceLine(ox, special, 6.0);
            impl.DrawWeldSpecialSymbol(16 + i, sheet.Pt(ox, special), side);
        }
        sheet.ShowNewPieces();
        Label(i_ipDevice, kSpecialNames[i], x - 5.0, special - 9.0, 2.2);
    }
    // The supplementary symbols over a fillet (the slope forms follow its sloping side) and over a V.
    const double aux = kTop - 148.0;
    Label(i_ipDevice, u"Supplementary symbols over a fillet and over a V", 10, aux + 13.0, 3);
    for (int kind = 0; kind < 7; ++kind) {
        const double x = 20.0 + kind * 26.0;
        for (int row = 0; row < 2; ++row) {
            const double y = aux - row * 18.0;
            sheet.ReferenceLine(x, y, 7.0);
            impl.DrawWeldBasicSymbol(row == 0 ? 9 : 2, sheet.Pt(x, y), 0);
            impl.DrawWeldAuxiliarySymbol(kind, sheet.Pt(x, y), 0);
        }
        sheet.ShowNewPieces();
        Label(i_ipDevice, kAuxNames[kind], x - 11.0, aux - 24.0, 2.0);
    }
    KvDemoKeep(weld);
    return true;
}
