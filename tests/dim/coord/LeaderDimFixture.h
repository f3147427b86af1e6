// The fixture of the leader and chamfer dimension tests: the radius dimension's fixture (its style of text
// height 3.5, arrows 2.5 and gap 1, its readers of the display data, its circles and lines to bind points
// to) with leaders and chamfer dimensions made through the class factory by class id, and readers of their
// points and text rows.
#pragma once

#include "src/idl/IKvDbDimChamfer.h"
#include "src/idl/IKvDbDimLeader.h"
#include "tests/dim/radial/RadDimFixture.h"

#include <initializer_list>
#include <string>
#include <vector>

class KvLeaderDimTest : public KvRadDimTest {
protected:
    // A text row of the display data: its insertion point, contents and rotation.
    struct Row {
        XYZ at;
        std::u16string text;
        double rotation = 0.0;
    };

    // A leader from the start point through the points (the last one the end point) with the text point and
    // text, set up with SetPara and the fixture's style, not generated.
    CComPtr<IKvDbDimLeader> NewLeaderOn(IKvDbRefPt* i_ipStart, const std::vector<XYZ>& i_Pts,
                                        const XYZ& i_Loc, const char16_t* i_sText);
    CComPtr<IKvDbDimLeader> NewLeader(const XYZ& i_Start, const std::vector<XYZ>& i_Pts, const XYZ& i_Loc,
                                      const char16_t* i_sText);
    // A chamfer dimension from SetPara with the fixture's style, not generated.
    CComPtr<IKvDbDimChamfer> NewChamferOn(IKvDbRefPt* i_ipStart, const XYZ& i_End, const XYZ& i_Loc,
                                          double i_dSize, double i_dAngle, const char16_t* i_sText = u"",
                                          SHORT i_sMode = 1);
    CComPtr<IKvDbDimChamfer> NewChamfer(const XYZ& i_Start, const XYZ& i_End, const XYZ& i_Loc,
                                        double i_dSize, double i_dAngle, const char16_t* i_sText = u"",
                                        SHORT i_sMode = 1);

    CComPtr<IKvIXYZColl> Coll(const std::vector<XYZ>& i_Pts) const;
    static std::vector<XYZ> PointsOf(IKvDbDimLeader* i_ipDim);
    static XYZ EndOf(IUnknown* i_ipDim);
    static XYZ StartOf(IUnknown* i_ipDim);
    static std::vector<Row> Rows(IUnknown* i_ipDim);
    // Each byte of the record flipped in turn (every one of the last i_nFine bytes, one in i_nStep before
    // them): the target either loads the whole damaged record or refuses it and saves as before.
    static void ExpectFlipsWholeOrRefused(IUnknown* i_ipTarget, const std::vector<BYTE>& i_Record,
                                          std::size_t i_nFine, std::size_t i_nStep);
    // The lines of the display data in their order (tagged or not).
    static std::vector<Piece> Lines(IUnknown* i_ipDim);
};
