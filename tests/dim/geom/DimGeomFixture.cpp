/*
 * Sets up a dimension style with known lengths on top of the text fixture and gives the geometry
 * tests their helpers. Some make points, registered lines and scaled insertions, others bind a
 * point inside an insertion, and the rest measure texts or read back what an entity draws and the
 * box it reports. The helpers rely on the host and text style of the base fixture, so its SetUp
 * runs first and its TearDown last.
 */
#include "tests/dim/geom/DimGeomFixture.h"

#include "host/db/RefPtObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/entity/KvHostObjects.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>

void KvDimGeomTest::SetUp() {
    KvTextTest::SetUp();
    // Reset before and after each test, so no cached measurement passes from one test to another.
    KvTxtImagineCacheReset();
    m_ipDim = m_host.Db<IKvDimStyle>(DoDimStyle);
    ASSERT_NE(m_ipDim, nullptr);
    // The text style comes from the base fixture and must exist by now.
    m_ipDim->SetTxtStyle(m_ipStyle);
    m_ipDim->SetTxtHeight(3.5);
    m_ipDim->SetScale(1.0);
    m_ipDim->SetArrowSize(2.5);
    m_ipDim->SetGapToDL(1.0);
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(0);
    m_ipDim->SetTxtHPos(0);
    m_ipDim->SetLArrowStyle(1);
    m_ipDim->SetRArrowStyle(1);
    m_ipDim->SetLDLOn(VARIANT_TRUE);
    m_ipDim->SetRDLOn(VARIANT_TRUE);
    m_ipDim->SetDrawTxtFrm(VARIANT_FALSE);
    m_ipDim->SetFit(0);
    m_ipDim->SetTxtPlace(0);
    m_ipDim->SetBLOutLen(1.25);
    m_ipDim->SetDistOffDeriv(0.625);
}

void KvDimGeomTest::TearDown() {
    m_ipDim.Release();
    KvTxtImagineCacheReset();
    KvTextTest::TearDown();
}

CComPtr<IXYZ> KvDimGeomTest::Pt(double i_dX, double i_dY, double i_dZ) const {
    CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
    if (pt != nullptr)
        pt->PutXYZ(i_dX, i_dY, i_dZ);
    return pt;
}

XYZ KvDimGeomTest::At(IXYZ* i_ipPt) {
    XYZ p;
    if (i_ipPt != nullptr)
        i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

KvDimGeomTest::Box KvDimGeomTest::Measure(const std::u16string& i_Text, double i_dHeight) const {
    // The extremes start at zero, so a measurement that writes nothing gives a box of 0 by 0.
    double maxX = 0, minX = 0, maxY = 0, minY = 0;
    GetTxtImagineWidth(i_Text, i_dHeight, m_ipStyle, &maxX, &minX, &maxY, &minY);
    return {std::fabs(maxX - minX), std::fabs(maxY - minY)};
}

::testing::AssertionResult PtNear(IXYZ* i_ipPt, double i_dX, double i_dY, double i_dTol) {
    if (i_ipPt == nullptr)
        return ::testing::AssertionFailure() << "no point, expected (" << i_dX << ", " << i_dY << ")";
    double x = 0, y = 0, z = 0;
    i_ipPt->GetXYZ(&x, &y, &z);
    // Each axis is checked on its own, with the tolerance itself still accepted; z is not
    // compared. A NaN coordinate fails, since its comparisons are false.
    if (std::fabs(x - i_dX) <= i_dTol && std::fabs(y - i_dY) <= i_dTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << i_dX << ", " << i_dY << "), got (" << x << ", " << y << ")";
}

CComPtr<IKvDbObject> KvDimGeomTest::ScaledInsertion(double i_dScale) const {
    CComPtr<InsertedObject> insert;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvBlockInsert, &insert), S_OK);
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    if (insert == nullptr || mat == nullptr)
        return nullptr;
    // A factor of 2 takes (3, 4) to (6, 8), as the origin is the fixed point.
    mat->InitToScaleMat(Pt(0, 0), i_dScale);
    EXPECT_EQ(insert->SetMatrix(mat), S_OK);
    CComQIPtr<IKvDbObject> obj(insert);
    // BindInInsertion reads this object's id for its path, so the insertion is registered before
    // it is handed out.
    CPIDManager::SetSelfPID(obj);
    return CComPtr<IKvDbObject>(obj);
}

CComPtr<IKvDbObject> KvDimGeomTest::RegisteredLine(double i_dX1, double i_dY1, double i_dX2,
                                                   double i_dY2) const {
    CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
    CPIDManager::SetSelfPID(line);
    CComQIPtr<IGeLineSeg>(line)->SetCoords(i_dX1, i_dY1, 0, i_dX2, i_dY2, 0);
    return line;
}

HRESULT KvDimGeomTest::BindInInsertion(IKvDbRefPt* i_ipPt, IKvDbObject* i_ipInsert, IKvDbObject* i_ipObj) {
    LONG id = 0;
    i_ipInsert->GetID(&id);
    VARIANT path;
    VariantInit(&path);
    // The path is an array of LONG ids with a single element, as the object lies directly in one
    // insertion.
    path.vt = VT_ARRAY | VT_I4;
    path.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG index = 0;
    SafeArrayPutElement(path.parray, &index, &id);
    // The result is kept so that the variant, which owns the array, can be cleared before
    // returning.
    const HRESULT hr = i_ipPt->SetReltnObj(path, i_ipObj);
    VariantClear(&path);
    return hr;
}

std::vector<std::string> KvDimGeomTest::DrawnTrace(IUnknown* i_ipEnt) {
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-500, -500, 500, 500);
    // Clears the line that setting the window may have recorded.
    device.Obj().Clear();
    CComQIPtr<IKvDisplay> display(i_ipEnt);
    EXPECT_TRUE(display != nullptr && display->Draw(device.Itf()) == S_OK);
    // The trace is returned by value and so outlives the local device.
    return device.Obj().GetTrace();
}

std::array<double, 4> KvDimGeomTest::BoxOf(IUnknown* i_ipEnt) {
    // Starts at zeros, which are returned when the entity is null; the expectation then fails
    // without a call through the null pointer.
    std::array<double, 4> box{};
    CComQIPtr<IKvDbEntity> ent(i_ipEnt);
    EXPECT_TRUE(ent != nullptr && ent->GetBoxCoord(&box[0], &box[1], &box[2], &box[3]) == S_OK);
    return box;
}
