/*
 * Builds diameter dimensions and circles inside a turned block for the tests, and reads a
 * dimension's ends back. Plain coordinates become reference points and then take the same SetPara
 * path as points the caller has bound. CircleInTurnedBlock must run before BoundInBlock, which
 * takes the insertion from m_ipInsert.
 */
#include "tests/dim/radial/DiaDimFixture.h"

#include "host/db/RefPtObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/radial/CKvDbDimDia.h"
#include "src/entity/KvHostObjects.h"

CComPtr<IKvDbDimDia> KvDiaDimTest::NewDia(double i_dLx, double i_dLy, double i_dRx, double i_dRy,
                                          double i_dLocX, double i_dLocY) {
    return NewDiaOn(RefPt(i_dLx, i_dLy), RefPt(i_dRx, i_dRy), i_dLocX, i_dLocY);
}

CComPtr<IKvDbDimDia> KvDiaDimTest::NewDiaOn(IKvDbRefPt* i_ipL, IKvDbRefPt* i_ipR, double i_dLocX,
                                            double i_dLocY) {
    CComPtr<IKvDbDimDia> dim;
    // Null comes back only when creation fails; a refused SetPara fails the test but still returns
    // the dimension.
    if (KvCreateByClsid(CLSID_KvDbDimDia, &dim) != S_OK || dim == nullptr)
        return nullptr;
    EXPECT_EQ(dim->SetPara(i_ipL, i_ipR, Pt(i_dLocX, i_dLocY), 0, 0.0, nullptr, m_ipDim, nullptr,
                           CComBSTR(u"%c"), nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbObject> KvDiaDimTest::CircleInTurnedBlock(double i_dCx, double i_dCy, double i_dRadius,
                                                       double i_dAng) {
    CComPtr<IKvDbObject> circle = Circle(i_dCx, i_dCy, i_dRadius);
    CComPtr<InsertedObject> insert;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvBlockInsert, &insert), S_OK);
    // The fixture holds one insertion, so a second call replaces it and later points bind through
    // the new one.
    m_ipInsert = CComQIPtr<IKvDbObject>(insert);
    CPIDManager::SetSelfPID(m_ipInsert);
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    mat->InitToXYPlnMat();
    // The turn is about the origin: with a quarter turn, a circle centred at (10, 0) stands about
    // (0, 10) in the drawing.
    mat->RotRndZ(i_dAng);
    insert->SetMatrix(mat);
    // The circle keeps its untransformed block coordinates; only the insertion carries the turn.
    return circle;
}

CComPtr<IKvDbRefPt> KvDiaDimTest::BoundInBlock(double i_dX, double i_dY, IKvDbObject* i_ipCircle) const {
    CComPtr<IKvDbRefPt> pt = RefPt(i_dX, i_dY);
    EXPECT_EQ(BindInInsertion(pt, m_ipInsert, i_ipCircle), S_OK);
    return pt;
}

XYZ KvDiaDimTest::LOf(IKvDbDimDia* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_DimLPt(&pt);
    return CalcOf(pt);
}

XYZ KvDiaDimTest::ROf(IKvDbDimDia* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_DimRPt(&pt);
    return CalcOf(pt);
}
