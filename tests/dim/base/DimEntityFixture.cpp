/*
 * Reads a dimension back through its interfaces and feeds its record reader with cut and damaged
 * input. Both refusal checks spoil a copy of a good record, load it into one target and compare
 * the target's saved bytes with the expected ones. That target is reused from round to round, so
 * it has to hold the expected state before the first. The readers of pieces and properties walk
 * collections by position and return what they have gathered so far when a step fails.
 */
#include "tests/dim/base/DimEntityFixture.h"

#include "host/db/DbEntityObjects.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "tests/support/ObjectRecord.h"

#include <random>

CComPtr<IKvDbRefPt> KvDimEntityTest::RefPt(double i_dX, double i_dY) const {
    CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    if (pt != nullptr)
        pt->SetCalcPt(Pt(i_dX, i_dY));
    return pt;
}

CComPtr<IKvDbEntity> KvDimEntityTest::Ent(IUnknown* i_ipDim) {
    CComPtr<IKvDbEntity> ent;
    i_ipDim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&ent));
    return ent;
}

CComPtr<IKvDbObject> KvDimEntityTest::Obj(IUnknown* i_ipDim) {
    CComPtr<IKvDbObject> obj;
    i_ipDim->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj));
    return obj;
}

double KvDimEntityTest::Value(IKvDbDimension* i_ipDim) {
    double v = 0.0;
    i_ipDim->get_Value(&v);
    return v;
}

std::vector<BYTE> KvDimEntityTest::Saved(IUnknown* i_ipDim) {
    return KvSavedRecord(Obj(i_ipDim));
}

HRESULT KvDimEntityTest::LoadInto(IUnknown* i_ipDim, const std::vector<BYTE>& i_Bytes) {
    return KvLoadRecord(Obj(i_ipDim), i_Bytes);
}

void KvDimEntityTest::ExpectEveryCutRefused(IUnknown* i_ipTarget, const std::vector<BYTE>& i_Record,
                                            const std::vector<BYTE>& i_Expected, std::size_t i_nStep,
                                            std::size_t i_nFineEnds) {
    // The full length is left out, as the uncut record is meant to load. i_nStep has to be at
    // least 1, or the loop could stay at one length for good.
    const std::size_t size = i_Record.size();
    for (std::size_t n = 0; n < size; n += (n < i_nFineEnds || size - n < i_nFineEnds) ? 1 : i_nStep) {
        SCOPED_TRACE(n);
        const std::vector<BYTE> cut(i_Record.begin(), i_Record.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_TRUE(FAILED(LoadInto(i_ipTarget, cut)));
        // A fatal check ends the loop, since later cuts would start from a target that is already
        // wrong.
        ASSERT_EQ(Saved(i_ipTarget), i_Expected);
    }
}

void KvDimEntityTest::ExpectDamageRefused(IUnknown* i_ipTarget, const std::vector<BYTE>& i_Record,
                                          const std::vector<BYTE>& i_Expected, unsigned i_uSeed,
                                          int i_nVariants) {
    // The generator's sequence is fixed by the standard, so a seed and a variant number are enough
    // to repeat a failure.
    std::mt19937 random(i_uSeed);
    int failed = 0;
    for (int variant = 0; variant < i_nVariants; ++variant) {
        std::vector<BYTE> bytes = i_Record;
        const int flips = 1 + static_cast<int>(random() % 3);
        // The XOR value runs from 1 to 255, never 0, so a single flip does change its byte. The
        // record must not be empty, because its size is the divisor.
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] ^= static_cast<BYTE>(1 + random() % 255);
        // Damage may hit a plain value and still load. The expected record is then loaded again so
        // that the next variant starts from the known state.
        if (SUCCEEDED(LoadInto(i_ipTarget, bytes))) {
            ASSERT_EQ(LoadInto(i_ipTarget, i_Expected), S_OK);
            continue;
        }
        ++failed;
        ASSERT_EQ(Saved(i_ipTarget), i_Expected) << "variant " << variant;
    }
    // Without one refusal the loop would have checked nothing about failing loads.
    EXPECT_GT(failed, 0);
}

std::vector<KvDimEntityTest::DimPiece> KvDimEntityTest::DispPieces(IUnknown* i_ipDim) {
    std::vector<DimPiece> out;
    CComPtr<IKvDispData> disp;
    Ent(i_ipDim)->GetDispData(&disp);
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> coll;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)) || coll == nullptr)
        return out;
    LONG_PTR pos = 0;
    coll->GetHeadPosition(&pos);
    // Position 0 marks the end, and also an empty collection when GetHeadPosition leaves it at 0.
    while (pos != 0) {
        DimPiece p;
        if (FAILED(coll->GetNext(&pos, &p.ipEnt)) || p.ipEnt == nullptr)
            break;
        CComPtr<IKvExtDataObj> record;
        p.bTagged = SUCCEEDED(p.ipEnt->GetExtDataObj(CKvGlobalData::GetKvAppID(), CComBSTR(u"KV_INNERPATH"),
                                                     &record)) &&
                    record != nullptr;
        // A record that holds no long value leaves lCode at 0, so bTagged is what tells an
        // untagged piece from part number 0.
        if (CComQIPtr<IKvExtDataValue> value(record); value != nullptr)
            value->GetLongValue(&p.lCode);
        out.push_back(p);
    }
    return out;
}

std::vector<LONG> KvDimEntityTest::OwnPropGroup::Keys() const {
    std::vector<LONG> keys;
    for (const CComPtr<IKvDbProperty>& p : props) {
        LONG key = 0;
        p->get_PropKey(&key);
        keys.push_back(key);
    }
    return keys;
}

KvDimEntityTest::OwnPropGroup KvDimEntityTest::LastPropGroup(IUnknown* i_ipDim) {
    OwnPropGroup out;
    CComPtr<IUnknown> unk;
    EXPECT_EQ(KvCreatePropertyGroupColl(nullptr, &unk), S_OK);
    CComQIPtr<IKvDbPropertyGroupColl> groups(unk);
    if (groups == nullptr || Ent(i_ipDim)->GetPropGroupColl(groups) != S_OK)
        return out;
    CComPtr<IKvDbPropertyGroup> last;
    groups->GetTail(&last);
    if (last == nullptr)
        return out;
    CComBSTR name;
    last->get_GroupName(&name);
    // A BSTR may be null for an empty string, and a null pointer should not reach the string
    // constructor.
    out.name = name.m_str == nullptr ? u"" : std::u16string(name.m_str, name.Length());
    CComPtr<IKvDbPropertyColl> props;
    last->GetSubProperties(&props);
    LONG_PTR pos = 0;
    // With no property collection pos stays 0, which keeps the loop below from using the null
    // pointer.
    if (props != nullptr)
        props->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbProperty> p;
        if (FAILED(props->GetNext(&pos, &p)))
            break;
        out.props.push_back(p);
    }
    return out;
}
