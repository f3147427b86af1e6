#include "tools/KvDemoStackedFrames.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "src/idl/IKvDbText.h"
#include "tools/KvDemoHost.h"

#include <initializer_list>
#include <vector>

namespace {

using namespace KvDemoStackedFrames;

constexpr const char16_t* kMmc = u"{\\fRIROR|b0|i0;m}";
constexpr const char16_t* kDia = u"{\\fRIROR|b0|i0;n}";

struct RowCase {
    LONG symbol;
    const char16_t *prefix, *value, *postfix;
    const char16_t *d1, *d2, *d3;
};

struct Flags {
    bool mergeSymbol, mergeTol, mergeDatum, columns;
};

class KvStackedSheet {
public:
    KvStackedSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice)
        : m_ipFactory(i_ipFactory), m_ipStyle(i_ipStyle), m_ipDevice(i_ipDevice) {}

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(m_ipFactory, MoXYZ);
        if (pt != nullptr)
            pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }

    CComPtr<IKvGeoTolStyle> Style(const Flags& i_Flags) const {
        CComPtr<IKvGeoTolStyle> style = KvDemoCreateDb<IKvGeoTolStyle>(m_ipFactory, DoObj114);
        if (style == nullptr)
            return style;
        auto vb = [](bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; };
        style->put_TxtStyle(m_ipStyle);
        style->put_TxtHeight(3.0);
        style->put_IsMergeSymbol(vb(i_Flags.mergeSymbol));
        style->put_IsMergeTolText(vb(i_Flags.mergeTol));
        style->put_IsMergeDatum(vb(i_Flags.mergeDatum));
        style->put_IsUnitAlign(vb(i_Flags.columns));
        return style;
    }

    // A frame of the rows on a leader from the tip to the left of its end.
    bool Frame(const Flags& i_Flags, std::initializer_list<RowCase> i_Rows, double i_dX, double i_dY,
               const char16_t* i_sLabel) const {
        CComPtr<IKvGeoTolStyle> style = Style(i_Flags);
        CComPtr<IKvDbDimGeoTol> frame = KvDemoCreateDb<IKvDbDimGeoTol>(m_ipFactory, DoDbDimGeoTol);
        CComPtr<IKvGeoTolColl> rows = KvDemoCreateDb<IKvGeoTolColl>(m_ipFactory, DoGeoTolColl);
        CComPtr<IKvIXYZColl> leader = KvDemoCreateMath<IKvIXYZColl>(m_ipFactory, MoIXYZColl);
        CComPtr<IKvDbRefPt> start = KvDemoCreateDb<IKvDbRefPt>(m_ipFactory, DoDbRefPt);
        if (!style || !frame || !rows || !leader || !start)
            return false;
        for (const RowCase& c : i_Rows) {
            CComPtr<IKvGeoTol> row = KvDemoCreateDb<IKvGeoTol>(m_ipFactory, DoGeoTol);
            if (row == nullptr)
                return false;
            row->put_Symbol(c.symbol);
            row->put_TolePrefix1(CComBSTR(c.prefix));
            row->put_ToleVal1(CComBSTR(c.value));
            row->put_TolePostfix1(CComBSTR(c.postfix));
            row->put_Datum1(CComBSTR(c.d1));
            row->put_Datum2(CComBSTR(c.d2));
            row->put_Datum3(CComBSTR(c.d3));
            rows->AddTail(row, nullptr);
        }
        leader->AddTail(Pt(i_dX - 8.0, i_dY), nullptr);
        leader->AddTail(Pt(i_dX, i_dY), nullptr);
        start->SetCalcPt(Pt(i_dX - 12.0, i_dY - 6.0));
        frame->put_GeoTolStyle(style);
        frame->put_GeoTols(rows);
        frame->put_LeaderPts(leader);
        frame->put_StaRefPt(start);
        CComQIPtr<IKvDbEntity> entity(frame);
        if (entity == nullptr || FAILED(entity->Generate()))
            return false;
        CComQIPtr<IKvDisplay>(entity)->Draw(m_ipDevice);
        KvDemoKeep(frame);
        KvDemoDrawLabel(m_ipDevice, i_sLabel, i_dX - 12.0, i_dY + 10.0, 2.0);
        return true;
    }

    // A note with frames inside, from library or old markup, at the height; compressed into the width when
    // one is given.
    bool Note(const char16_t* i_sMarkup, bool i_bOld, double i_dHeight, double i_dX, double i_dY,
              double i_dWidth = 0.0) const {
        return KvDemoDrawNote(m_ipFactory, m_ipStyle, m_ipDevice, i_sMarkup, i_bOld, i_dHeight, i_dX, i_dY,
                              i_dWidth);
    }

private:
    IKvClassFactoryList* m_ipFactory;
    IKvTxtStyle* m_ipStyle;
    IKvGiDevice* m_ipDevice;
};

} // namespace

bool KvDemoStackedFrames::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                               IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Stacked feature control frames, and frames inside texts", 10, kTop - 7.0,
                    4);
    const KvStackedSheet sheet(i_ipFactory, i_ipStyle, i_ipDevice);
    const RowCase pos1{9, kDia, u"0.1", kMmc, u"A", u"B", u"C"};
    const RowCase pos2{9, kDia, u"0.05", kMmc, u"A", u"", u""};
    const RowCase pos3{9, kDia, u"0.02", u"", u"", u"", u""};
    const double y1 = kTop - 30.0, y2 = kTop - 75.0, y3 = kTop - 120.0;
    bool ok = true;
    // First row: merged symbols over two and three rows, merged cells in columns.
    ok = ok && sheet.Frame({true, false, false, false}, {pos1, pos2}, 22, y1,
                           u"one symbol over two rows, row by row");
    ok = ok &&
         sheet.Frame({true, false, false, false}, {pos1, pos2, pos3}, 82, y1, u"one symbol over three rows");
    ok = ok && sheet.Frame({true, true, true, true},
                           {{6, u"", u"0.1", u"", u"A", u"", u""}, {6, u"", u"0.1", u"", u"A", u"", u""}},
                           142, y1, u"merged tolerance and datum, columns");
    // Second row: the column layout, row by row, the broken symbol column.
    ok = ok && sheet.Frame({false, false, false, true},
                           {{1, u"", u"0.05", u"", u"", u"", u""},
                            {6, u"", u"0.1", u"", u"A", u"", u""},
                            {9, kDia, u"0.2", kMmc, u"A", u"B", u""}},
                           22, y2, u"three rows in columns");
    ok = ok && sheet.Frame({false, false, false, false},
                           {{1, u"", u"0.05", u"", u"", u"", u""},
                            {6, u"", u"0.1", u"", u"A", u"", u""},
                            {9, kDia, u"0.2", kMmc, u"A", u"B", u""}},
                           82, y2, u"the same rows, row by row");
    ok = ok && sheet.Frame({false, false, false, true},
                           {{5, u"", u"0.3", u"", u"A", u"", u""},
                            {14, u"", u"0.1", u"", u"A", u"", u""},
                            {7, u"", u"0.05", u"", u"A", u"", u""}},
                           142, y2, u"rows with and without a symbol");
    // Third row: four rows.
    ok = ok && sheet.Frame({true, true, true, true},
                           {pos1, pos2, pos3, {9, kDia, u"0.01", u"", u"A", u"", u""}}, 22, y3, u"four rows");
    // Notes with frames inside: library and old markup, two heights, a compressed row.
    const char16_t* library = u"Bore \\#\\H1x;9^0.05^^%c^^$$$$A$B$$0^0^0^0^; on both ends";
    const char16_t* old =
        u"Face %#%SYMBOLb%SI0%FI0%KN0%MT0.02%ML10%ML20%BT1%BL10%BT2%BL20%BT3%BL30%NOTE%b flat";
    KvDemoDrawLabel(i_ipDevice,
                    u"Notes with frames: library markup at 3.5 and 5, old markup, a compressed row", 82,
                    y3 + 10.0, 2.0);
    ok = ok && sheet.Note(library, false, 3.5, 82, y3);
    ok = ok && sheet.Note(u"Bore \\#\\H1x;9^0.05^^%c^^$$$$A$B$$0^0^0^0^;", false, 5.0, 82, y3 - 16.0);
    ok = ok && sheet.Note(old, true, 3.5, 82, y3 - 36.0);
    ok = ok && sheet.Note(library, false, 3.5, 82, y3 - 52.0, 60.0);
    return ok;
}
