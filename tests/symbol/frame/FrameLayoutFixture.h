// The fixture of the frame's layout and generation tests: the dimension geometry fixture's host, fonts and
// text style (a TrueType font), frames with a style of text height h, rows made from their texts, the pieces
// of the frame block and of the display data read back, and text metrics of fixed size (a character 0.6 h
// wide, a text h high), so that every coordinate of a layout is exact.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "src/symbol/KvFrameMetrics.h"
#include "src/symbol/frame/CKvDbDimGeoTol.h"
#include "src/symbol/frame/CKvFrameBuilder.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// A character of the visible text is 0.6 h wide (font commands "\f...;" and "\F...;" count nothing); a text
// is h high.
class KvFixedFrameMetrics : public pravel::symbol::KvFrameMetrics {
public:
    double GeneratedWidth(IKvDbText* i_ipText, const std::u16string& i_Markup,
                          double i_dHeight) const override;
    pravel::symbol::KvTextExtent LaidOut(const std::u16string& i_Markup, double i_dHeight,
                                         IKvTxtStyle* i_ipStyle) const override;
    static std::size_t VisibleLength(const std::u16string& i_Markup);
    static const KvFixedFrameMetrics& Get();
};

class KvFrameLayoutTest : public KvDimGeomTest {
public:
    // A piece as the tests compare it: its part number (0 untagged), a text's insertion point, alignment
    // and contents, a line's ends, a circle's centre and radius.
    struct Piece {
        LONG lCode = 0;
        enum { Other, Text, Line, Circle } kind = Other;
        XYZ a, b;
        int iAlign = -1;
        std::u16string text;
        double dRadius = 0.0;
        CComPtr<IKvDbEntity> ipEnt;
    };

protected:
    // The fixture's fonts with the drafting-symbol font installed.
    void SetUp() override;
    void TearDown() override;

    // A frame style: text height h, scale 1, the fixture's text style.
    CComPtr<IKvGeoTolStyle> FrameStyle(double i_dH) const;
    // A row of the symbol, the first tolerance and the datums.
    CComPtr<IKvGeoTol> Row(LONG i_lSymbol, const char16_t* i_sTol1, const char16_t* i_sD1 = u"",
                           const char16_t* i_sD2 = u"", const char16_t* i_sD3 = u"") const;
    // A frame with the style, the rows and the leader points (the first point also the start point),
    // measured with the fixed metrics.
    CComPtr<IKvDbDimGeoTol> Frame(IKvGeoTolStyle* i_ipStyle, std::initializer_list<IKvGeoTol*> i_Rows,
                                  std::initializer_list<std::pair<double, double>> i_Leader = {});
    CComPtr<IKvIXYZColl> Points(std::initializer_list<std::pair<double, double>> i_Pts) const;
    static CKvDbDimGeoTol& Impl(IKvDbDimGeoTol* i_ipFrame);
    static CComPtr<IKvDbEntity> Ent(IUnknown* i_ipObj);

    static Piece Read(IKvDbEntity* i_ipEnt);
    static std::vector<Piece> Pieces(IKvDbEntColl* i_ipColl);
    static std::vector<Piece> DispPieces(IUnknown* i_ipEntity);

private:
    std::filesystem::path m_SymbolFonts;
};

// A frame builder's own piece list and cell index, for tests of the layouts without an entity.
class KvFrameBuilderTest : public KvFrameLayoutTest {
protected:
    void SetUp() override;
    // A builder of the style at paper scale 1, measuring with the fixed metrics.
    pravel::symbol::CKvFrameBuilder Builder(IKvGeoTolStyle* i_ipStyle);
    std::vector<Piece> Built() const { return Pieces(m_ipPieces); }

    CComPtr<IKvDbEntColl> m_ipPieces;
    CComPtr<IKvAttribData> m_ipAtt;
    pravel::symbol::KvCellTextIndex m_Index;
};

::testing::AssertionResult Near(const XYZ& i_Pt, double i_dX, double i_dY, double i_dTol = 1e-9);
