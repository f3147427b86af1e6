/*
 * Builds the four coordinate dimensions for the tests and reads back what they hold and draw. Each
 * builder creates its object by class id, fills it through SetPara from a Place and validates it,
 * but leaves Generate to the test, so a test can still change switches or the style first. The
 * readers take the feature point and text from the dimension's interface, and count or find drawn
 * parts by walking the list Pieces returns.
 */
#include "tests/dim/coord/CoordDimFixture.h"

#include "host/idl/IKvOriginMarker.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimHolePos.h"
#include "src/dim/coord/CKvDbDimOriAlign.h"
#include "src/dim/coord/CKvDbDimOrigin.h"
#include "src/entity/KvHostObjects.h"

// Returns null if creation fails. A refused SetPara only records a failure, and the dimension is
// still returned.
CComPtr<IKvDbDimCoord> KvCoordDimTest::NewCoord(const Place& i_At, IKvDbRefPt* i_ipSta) {
    CComPtr<IKvDbDimCoord> dim;
    if (KvCreateByClsid(CLSID_KvDbDimCoord, &dim) != S_OK || dim == nullptr)
        return nullptr;
    // A reference point passed in wins over fx and fy, which lets a test hand over one already
    // bound to a line.
    CComPtr<IKvDbRefPt> sta = i_ipSta != nullptr ? CComPtr<IKvDbRefPt>(i_ipSta) : RefPt(i_At.fx, i_At.fy);
    EXPECT_EQ(dim->SetPara(sta, Pt(i_At.lx, i_At.ly), Pt(i_At.ox, i_At.oy), i_At.angle, 0.0, nullptr, 0,
                           m_ipDim, nullptr, i_At.direction, i_At.sign, nullptr, nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbDimHolePos> KvCoordDimTest::NewHolePos(const Place& i_At, const char16_t* i_szText,
                                                    IKvDbRefPt* i_ipSta) {
    CComPtr<IKvDbDimHolePos> dim;
    if (KvCreateByClsid(CLSID_KvDbDimHolePos, &dim) != S_OK || dim == nullptr)
        return nullptr;
    CComPtr<IKvDbRefPt> sta = i_ipSta != nullptr ? CComPtr<IKvDbRefPt>(i_ipSta) : RefPt(i_At.fx, i_At.fy);
    EXPECT_EQ(dim->SetPara(sta, Pt(i_At.lx, i_At.ly), Pt(i_At.ox, i_At.oy), i_At.angle, 0.0,
                           CComBSTR(i_szText), m_ipDim, nullptr, i_At.direction, i_At.sign, nullptr, nullptr,
                           nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

// The alignment point goes first in SetPara, ahead of the feature point. Zero for both i_lDimLn
// and i_lArrow, the defaults, draws the dimension line with its terminator.
CComPtr<IKvDbDimOriAlign> KvCoordDimTest::NewOriAlign(const Place& i_At, double i_dAx, double i_dAy,
                                                      LONG i_lDimLn, LONG i_lArrow, IKvDbRefPt* i_ipSta) {
    CComPtr<IKvDbDimOriAlign> dim;
    if (KvCreateByClsid(CLSID_KvDbDimOriAlign, &dim) != S_OK || dim == nullptr)
        return nullptr;
    CComPtr<IKvDbRefPt> sta = i_ipSta != nullptr ? CComPtr<IKvDbRefPt>(i_ipSta) : RefPt(i_At.fx, i_At.fy);
    EXPECT_EQ(dim->SetPara(Pt(i_dAx, i_dAy), sta, Pt(i_At.lx, i_At.ly), Pt(i_At.ox, i_At.oy), i_At.angle, 0.0,
                           nullptr, 0, i_lDimLn, i_lArrow, m_ipDim, nullptr, i_At.direction, i_At.sign,
                           nullptr, nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

// The value is passed in because this form does not measure it. The sign in i_At is not used here.
CComPtr<IKvDbDimOrigin> KvCoordDimTest::NewOrigin(const Place& i_At, double i_dValue, VARIANT_BOOL i_vbBi,
                                                  IKvDbRefPt* i_ipSta) {
    CComPtr<IKvDbDimOrigin> dim;
    if (KvCreateByClsid(CLSID_KvDbDimOrigin, &dim) != S_OK || dim == nullptr)
        return nullptr;
    CComPtr<IKvDbRefPt> sta = i_ipSta != nullptr ? CComPtr<IKvDbRefPt>(i_ipSta) : RefPt(i_At.fx, i_At.fy);
    EXPECT_EQ(dim->SetPara(sta, Pt(i_At.lx, i_At.ly), i_vbBi, Pt(i_At.ox, i_At.oy), i_At.angle, i_dValue,
                           nullptr, m_ipDim, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    // SetPara of this form has no direction argument, so a direction other than 1 is set
    // separately.
    if (i_At.direction != 1)
        dim->put_Direction(i_At.direction);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

XYZ KvCoordDimTest::FeatureOf(IKvDbDimCoordBase* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_StaPt(&pt);
    CComPtr<IXYZ> calc;
    // Without a feature point, calc stays null and is handed to At like that.
    if (pt != nullptr)
        pt->GetCalcPt(VARIANT_TRUE, &calc);
    return At(calc);
}

std::u16string KvCoordDimTest::ShownText(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    i_ipDim->RegenText(&text);
    // A null BSTR stands for empty text, and a string must not be built from a null pointer.
    return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str);
}

// Skips texts and markers even if they carry the same code. When nothing matches, the test fails
// but runs on with a default Piece.
KvLinearDimTest::Piece KvCoordDimTest::LineTagged(IUnknown* i_ipDim, LONG i_lCode) {
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine && p.lCode == i_lCode)
            return p;
    ADD_FAILURE() << "no line tagged " << i_lCode;
    return Piece();
}

int KvCoordDimTest::TextCount(IUnknown* i_ipDim) {
    int n = 0;
    for (const Piece& p : Pieces(i_ipDim))
        n += p.bText ? 1 : 0;
    return n;
}

int KvCoordDimTest::MarkerCount(IUnknown* i_ipDim) {
    int n = 0;
    // Markers are recognised by the interface they answer to, so the origin marker and the feature
    // dot both count: with both switched on the result is 2.
    for (const Piece& p : Pieces(i_ipDim))
        n += CComQIPtr<IKvOriginMarker>(p.ipUnk) != nullptr ? 1 : 0;
    return n;
}
