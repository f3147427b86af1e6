/*
 * Creates centre-hole symbols and the geometry they bind to, then reads back what they generated.
 * NewHole fills a symbol's fields through its setters and validates it, but leaves Generate to the
 * test. Texts and LinesOf filter the list that Pieces returns, so they show the pieces of the
 * latest generation. Arc and TurnedInsertion give their object its own PID before handing it out
 * for a start point to be bound to.
 */
#include "tests/dim/coord/CenterHoleFixture.h"

#include "host/db/RefPtObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCenterHole.h"
#include "src/entity/KvHostObjects.h"

// The height goes on m_ipDim after the base set-up, and NewHole later hands that same dimension to
// each symbol as its style reference.
void KvCenterHoleTest::SetUp() {
    KvLinearDimTest::SetUp();
    m_ipDim->SetTxtHeight(kH);
}

CComPtr<IKvDbDimCenterHole> KvCenterHoleTest::NewHole(INT i_iManner, double i_dAngle,
                                                      const std::u16string& i_Text, IKvDbRefPt* i_ipStart,
                                                      const XYZ& i_Knee) {
    // A null result means that the class factory failed, so a test that goes on to use it must not
    // ignore that.
    CComPtr<IKvDbDimCenterHole> dim;
    if (KvCreateByClsid(CLSID_KvDbDimCenterHole, &dim) != S_OK || dim == nullptr)
        return nullptr;
    dim->put_RefDimStyle(m_ipDim);
    dim->put_Manner(i_iManner);
    dim->put_Angle(i_dAngle);
    dim->put_Text(CComBSTR(static_cast<int>(i_Text.size()), i_Text.c_str()));
    // Without a given reference point the symbol starts at a new one at the origin, which is bound
    // to nothing here.
    dim->put_RefStartPoint(i_ipStart != nullptr ? CComPtr<IKvDbRefPt>(i_ipStart) : RefPt(0, 0));
    dim->put_LocPt(Pt(i_Knee.x, i_Knee.y));
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbObject> KvCenterHoleTest::Arc(double i_dCx, double i_dCy, double i_dRadius, double i_dStart,
                                           double i_dEnd) const {
    CComPtr<IGeArc> arc = m_host.Db<IGeArc>(DoDbArc);
    CComQIPtr<IKvDbObject> obj(arc);
    CPIDManager::SetSelfPID(obj);
    arc->SetByCenRadAng(Pt(i_dCx, i_dCy), i_dRadius, i_dStart, i_dEnd);
    return CComPtr<IKvDbObject>(obj);
}

CComPtr<IKvDbObject> KvCenterHoleTest::TurnedInsertion(double i_dAngle) const {
    CComPtr<InsertedObject> insert;
    // EXPECT only records a failure and runs on, hence the separate null check before the pointers
    // are used.
    EXPECT_EQ(KvCreateByClsid(CLSID_KvBlockInsert, &insert), S_OK);
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    if (insert == nullptr || mat == nullptr)
        return nullptr;
    mat->InitToXYPlnMat();
    mat->RotRndZ(i_dAngle);
    EXPECT_EQ(insert->SetMatrix(mat), S_OK);
    CComQIPtr<IKvDbObject> obj(insert);
    CPIDManager::SetSelfPID(obj);
    return CComPtr<IKvDbObject>(obj);
}

double KvCenterHoleTest::AngleOf(IKvDbDimCenterHole* i_ipDim) {
    // The start value is no angle a test expects, so a getter that writes nothing cannot pass
    // unnoticed.
    double angle = -99.0;
    i_ipDim->get_Angle(&angle);
    return angle;
}

std::vector<CComPtr<IKvDbText>> KvCenterHoleTest::Texts(IUnknown* i_ipDim) {
    std::vector<CComPtr<IKvDbText>> out;
    for (const Piece& p : Pieces(i_ipDim))
        if (CComQIPtr<IKvDbText> text(p.ipUnk); text != nullptr)
            out.push_back(CComPtr<IKvDbText>(text));
    return out;
}

std::u16string KvCenterHoleTest::ContentsOf(IKvDbText* i_ipText) {
    CComBSTR contents;
    i_ipText->GetContents(&contents);
    // A null BSTR stands for empty text, and building a string from a null pointer would be
    // undefined.
    return contents.m_str == nullptr ? std::u16string() : std::u16string(contents.m_str);
}

std::vector<KvLinearDimTest::Piece> KvCenterHoleTest::LinesOf(IUnknown* i_ipDim) {
    std::vector<Piece> out;
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine)
            out.push_back(p);
    return out;
}

::testing::AssertionResult LineIs(const KvLinearDimTest::Piece& i_Line, double i_dX1, double i_dY1,
                                  double i_dX2, double i_dY2, double i_dTol) {
    // The ends are compared in order, so the same segment drawn the other way round fails.
    if (XYNear(i_Line.a, i_dX1, i_dY1, i_dTol) && XYNear(i_Line.b, i_dX2, i_dY2, i_dTol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "line (" << i_Line.a.x << ", " << i_Line.a.y << ") - (" << i_Line.b.x << ", " << i_Line.b.y
           << "), expected (" << i_dX1 << ", " << i_dY1 << ") - (" << i_dX2 << ", " << i_dY2 << ")";
}
