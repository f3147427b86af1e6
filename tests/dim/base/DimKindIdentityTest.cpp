// What every dimension kind on the entity bases answers alike, made through the factory by its class id: its
// type, class id and category, the faces of its COM map, and E_INVALIDARG for a null category out-pointer.
#include "platform/com/CComBSTR.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/CKvDbDim3PtsAng.h"
#include "src/dim/angular/CKvDbDimArcLen.h"
#include "src/dim/coord/CKvDbDimCenterHole.h"
#include "src/dim/coord/CKvDbDimChamfer.h"
#include "src/dim/coord/CKvDbDimCrdLeader.h"
#include "src/dim/coord/CKvDbDimCrdList.h"
#include "src/dim/coord/CKvDbDimLeader.h"
#include "src/dim/coord/CKvDbDimPitch.h"
#include "src/dim/coord/CKvDbDimTaper.h"
#include "src/dim/linear/CKvDbDimHalf.h"
#include "src/dim/linear/CKvDbDimLinear.h"
#include "src/dim/linear/CKvDbDimRay.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimEntityFixture.h"

#include <vector>

namespace {

using DimKindIdentityTest = KvDimEntityTest;

// Runs one table of kinds through the same questions. A new kind needs only a row here, with its
// class id, its type code and the interfaces that set it apart.
TEST_F(DimKindIdentityTest, EveryKindAnswersItsIdentityAndFaces) {
    // Asked of every row in addition to its own list, so a row names only what is particular to
    // its kind.
    const std::vector<IID> common = {uuidof<IKvDbDimension>(), uuidof<IKvDbEntity>(),  uuidof<IKvDbObject>(),
                                     uuidof<IKvDisplay>(),     uuidof<IKvQelObject>(), uuidof<IDispatch>()};
    struct Case {
        const char* name;
        CLSID clsid;
        LONG type;
        // The kind's class interface and, where it has one, that of its family: the pitch row, for
        // instance, must answer the taper interface as well.
        std::vector<IID> own;
    };
    const Case cases[] = {
        {"linear",
         CLSID_KvDbDimLinear,
         kDimTypeLinear,
         {uuidof<IKvDbDimLinear>(), uuidof<IKvDbDimLinearBase>()}},
        {"half", CLSID_KvDbDimHalf, kDimTypeHalf, {uuidof<IKvDbDimHalf>(), uuidof<IKvDbDimLinearBase>()}},
        {"ray", CLSID_KvDbDimRay, kDimTypeRay, {uuidof<IKvDbDimRay>()}},
        {"two-line angle", CLSID_KvDbDim2LnsAng, kDimType2LnsAng, {uuidof<IKvDbDim2LnsAng>()}},
        {"three-point angle", CLSID_KvDbDim3PtsAng, kDimType3PtsAng, {uuidof<IKvDbDim3PtsAng>()}},
        {"arc length", CLSID_KvDbDimArcLen, kDimTypeArcLen, {uuidof<IKvDbDimArcLen>()}},
        {"radius", CLSID_KvDbDimRad, kDimTypeRad, {uuidof<IKvDbDimRad>(), uuidof<IKvDbDimRadBase>()}},
        {"jogged radius",
         CLSID_KvDbDimBigArc,
         kDimTypeBigArc,
         {uuidof<IKvDbDimBigArc>(), uuidof<IKvDbDimRadBase>()}},
        {"taper", CLSID_KvDbDimTaper, kDimTypeTaper, {uuidof<IKvDbDimTaper>()}},
        {"pitch", CLSID_KvDbDimPitch, kDimTypePitch, {uuidof<IKvDbDimPitch>(), uuidof<IKvDbDimTaper>()}},
        {"centre hole", CLSID_KvDbDimCenterHole, kDimTypeCenterHole, {uuidof<IKvDbDimCenterHole>()}},
        {"leader", CLSID_KvDbDimLeader, kDimTypeLeader, {uuidof<IKvDbDimLeader>()}},
        {"chamfer", CLSID_KvDbDimChamfer, kDimTypeChamfer, {uuidof<IKvDbDimChamfer>()}},
        {"bent-leader coordinate",
         CLSID_KvDbDimCrdLeader,
         kDimTypeCrdLeader,
         {uuidof<IKvDbDimCrdLeader>(), uuidof<IKvDbDimCoordBase>()}},
        {"list leader", CLSID_KvDbDimCrdList, kDimTypeCrdList, {uuidof<IKvDbDimCrdList>()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimension> dim;
        // Creation is asserted because the checks below dereference the pointer. A failure here
        // ends the whole test, so later rows are not tried, while a failed EXPECT lets them run.
        ASSERT_EQ(KvCreateByClsid(c.clsid, &dim), S_OK);
        ASSERT_NE(dim, nullptr);
        LONG type = -1;
        EXPECT_EQ(dim->GetType(&type), S_OK);
        EXPECT_EQ(type, c.type);
        CLSID clsid{};
        EXPECT_EQ(Obj(dim)->GetClassID(&clsid), S_OK);
        EXPECT_EQ(clsid, c.clsid);
        CComBSTR category;
        EXPECT_EQ(Ent(dim)->GetCategoryName(&category), S_OK);
        // Only the presence of a string is checked, so a change of the category's wording does not
        // break the test.
        EXPECT_NE(category.m_str, nullptr);
        // E_POINTER would be the usual COM answer to a null out-pointer, so a change to that
        // convention shows up here.
        EXPECT_EQ(Ent(dim)->GetCategoryName(nullptr), E_INVALIDARG);
        // Copied because the table is const. The half row gives 2 own and 6 common interfaces,
        // hence 8 queries.
        std::vector<IID> faces = c.own;
        faces.insert(faces.end(), common.begin(), common.end());
        for (const IID& iid : faces) {
            // A new pointer for each query releases the reference at the end of the pass. IUnknown
            // can hold whichever interface comes back, since every COM interface starts with its
            // methods.
            CComPtr<IUnknown> unk;
            EXPECT_EQ(dim->QueryInterface(iid, reinterpret_cast<void**>(&unk)), S_OK);
            EXPECT_NE(unk, nullptr);
        }
    }
}

} // namespace
