#include "tests/symbol/frame/FrameLayoutFixture.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"

#include "tests/support/lib/KvSymbolShapeFont.h"

#include <cmath>
#include <cstdlib>

double KvFixedFrameMetrics::GeneratedWidth(IKvDbText*, const std::u16string& i_Markup,
                                           double i_dHeight) const {
    return 0.6 * i_dHeight * static_cast<double>(VisibleLength(i_Markup));
}

pravel::symbol::KvTextExtent KvFixedFrameMetrics::LaidOut(const std::u16string& i_Markup, double i_dHeight,
                                                          IKvTxtStyle*) const {
    return {0.6 * i_dHeight * static_cast<double>(VisibleLength(i_Markup)), i_dHeight};
}

std::size_t KvFixedFrameMetrics::VisibleLength(const std::u16string& i_Markup) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < i_Markup.size(); ++i) {
        if (i_Markup[i] == u'\\' && i + 1 < i_Markup.size() &&
            (i_Markup[i + 1] == u'f' || i_Markup[i + 1] == u'F')) {
            const std::size_t semi = i_Markup.find(u';', i);
            if (semi != std::u16string::npos) {
                i = semi;
                continue;
            }
        }
        ++n;
    }
    return n;
}

const KvFixedFrameMetrics& KvFixedFrameMetrics::Get() {
    static const KvFixedFrameMetrics metrics;
    return metrics;
}

void KvFrameLayoutTest::SetUp() {
    KvDimGeomTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "pravel-symbols-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_SymbolFonts = pattern;
    CComPtr<IUnknown> unk;
    CKvGlobalData::GetFontlib(&unk);
    CComQIPtr<IKvFontLib> lib(unk);
    ASSERT_TRUE(pravel::test::KvInstallSymbolFont(lib, m_SymbolFonts));
}

void KvFrameLayoutTest::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(m_SymbolFonts, ec);
    KvDimGeomTest::TearDown();
}

void KvFrameBuilderTest::SetUp() {
    KvFrameLayoutTest::SetUp();
    m_ipPieces = m_host.Db<IKvDbEntColl>(DoEntColl);
    m_ipAtt = m_host.Db<IKvAttribData>(DoAttribData);
    ASSERT_NE(m_ipPieces, nullptr);
}

pravel::symbol::CKvFrameBuilder KvFrameBuilderTest::Builder(IKvGeoTolStyle* i_ipStyle) {
    return pravel::symbol::CKvFrameBuilder(i_ipStyle, m_ipAtt, 1.0, KvFixedFrameMetrics::Get(), m_ipPieces,
                                           m_Index);
}

CComPtr<IKvGeoTolStyle> KvFrameLayoutTest::FrameStyle(double i_dH) const {
    CComPtr<IKvGeoTolStyle> style = m_host.Db<IKvGeoTolStyle>(DoObj114);
    EXPECT_NE(style, nullptr);
    if (style == nullptr)
        return style;
    style->put_TxtHeight(i_dH);
    style->put_Scale(1.0);
    style->put_TxtStyle(m_ipStyle);
    return style;
}

CComPtr<IKvGeoTol> KvFrameLayoutTest::Row(LONG i_lSymbol, const char16_t* i_sTol1, const char16_t* i_sD1,
                                          const char16_t* i_sD2, const char16_t* i_sD3) const {
    CComPtr<IKvGeoTol> row = m_host.Db<IKvGeoTol>(DoGeoTol);
    EXPECT_NE(row, nullptr);
    row->put_Symbol(i_lSymbol);
    row->put_ToleVal1(CComBSTR(i_sTol1));
    row->put_Datum1(CComBSTR(i_sD1));
    row->put_Datum2(CComBSTR(i_sD2));
    row->put_Datum3(CComBSTR(i_sD3));
    return row;
}

CComPtr<IKvIXYZColl> KvFrameLayoutTest::Points(std::initializer_list<std::pair<double, double>> i_Pts) const {
    CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    for (const auto& [x, y] : i_Pts)
        pts->AddTail(Pt(x, y), nullptr);
    return pts;
}

CComPtr<IKvDbDimGeoTol> KvFrameLayoutTest::Frame(IKvGeoTolStyle* i_ipStyle,
                                                 std::initializer_list<IKvGeoTol*> i_Rows,
                                                 std::initializer_list<std::pair<double, double>> i_Leader) {
    CComPtr<IKvDbDimGeoTol> frame = m_host.Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr)
        return frame;
    Impl(frame).UseMetrics(&KvFixedFrameMetrics::Get());
    if (i_ipStyle != nullptr)
        EXPECT_EQ(frame->put_GeoTolStyle(i_ipStyle), S_OK);
    CComPtr<IKvGeoTolColl> rows;
    frame->get_GeoTols(&rows);
    for (IKvGeoTol* row : i_Rows)
        rows->AddTail(row, nullptr);
    if (i_Leader.size() > 0) {
        frame->put_LeaderPts(Points(i_Leader));
        CComPtr<IKvDbRefPt> start;
        frame->get_StaRefPt(&start);
        start->SetCalcPt(Pt(i_Leader.begin()->first, i_Leader.begin()->second));
    }
    return frame;
}

CKvDbDimGeoTol& KvFrameLayoutTest::Impl(IKvDbDimGeoTol* i_ipFrame) {
    return static_cast<CKvDbDimGeoTol&>(*static_cast<IDispatchImpl<IKvDbDimGeoTol>*>(i_ipFrame));
}

CComPtr<IKvDbEntity> KvFrameLayoutTest::Ent(IUnknown* i_ipObj) {
    return CComQIPtr<IKvDbEntity>(i_ipObj);
}

KvFrameLayoutTest::Piece KvFrameLayoutTest::Read(IKvDbEntity* i_ipEnt) {
    Piece p;
    p.ipEnt = i_ipEnt;
    CComPtr<IKvExtDataObj> record;
    if (SUCCEEDED(i_ipEnt->GetExtDataObj(CKvGlobalData::GetKvAppID(), CComBSTR(u"KV_INNERPATH"), &record)) &&
        record != nullptr)
        if (CComQIPtr<IKvExtDataValue> value(record); value != nullptr)
            value->GetLongValue(&p.lCode);
    if (CComQIPtr<IKvDbText> text(i_ipEnt); text != nullptr) {
        p.kind = Piece::Text;
        CComPtr<IXYZ> at;
        text->GetInsertPt(&at);
        p.a = At(at);
        INT align = -1;
        text->GetTextAlign(&align);
        p.iAlign = align;
        CComBSTR contents;
        text->GetNorvFormatStr(&contents);
        p.text = std::u16string(pravel::com::BstrView(contents));
    } else if (CComQIPtr<IGeCircle> circle(i_ipEnt); circle != nullptr) {
        p.kind = Piece::Circle;
        CComPtr<IXYZ> centre;
        circle->GetCenter(&centre);
        p.a = At(centre);
        circle->GetRadius(&p.dRadius);
    } else if (CComQIPtr<IGeLineSeg> line(i_ipEnt); line != nullptr) {
        p.kind = Piece::Line;
        CComQIPtr<IGeCurve> curve(line);
        CComPtr<IXYZ> s, e;
        curve->GetStartPt(&s);
        curve->GetEndPt(&e);
        p.a = At(s);
        p.b = At(e);
    }
    return p;
}

std::vector<KvFrameLayoutTest::Piece> KvFrameLayoutTest::Pieces(IKvDbEntColl* i_ipColl) {
    std::vector<Piece> out;
    LONG_PTR pos = 0;
    if (i_ipColl == nullptr)
        return out;
    i_ipColl->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> ent;
        if (FAILED(i_ipColl->GetNext(&pos, &ent)) || ent == nullptr)
            break;
        out.push_back(Read(ent));
    }
    return out;
}

std::vector<KvFrameLayoutTest::Piece> KvFrameLayoutTest::DispPieces(IUnknown* i_ipEntity) {
    CComPtr<IKvDispData> disp;
    Ent(i_ipEntity)->GetDispData(&disp);
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> coll;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)))
        return {};
    return Pieces(coll);
}

::testing::AssertionResult Near(const XYZ& i_Pt, double i_dX, double i_dY, double i_dTol) {
    if (std::fabs(i_Pt.x - i_dX) <= i_dTol && std::fabs(i_Pt.y - i_dY) <= i_dTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << i_dX << ", " << i_dY << "), got (" << i_Pt.x << ", " << i_Pt.y << ")";
}
