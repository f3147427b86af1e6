// The text style and the database-object base it shares with other host objects: properties and their
// defaults, the record (exact bytes, every truncation and each kind of damage refused without change),
// copying by class, cloning through the host factory, and the identity and status rules.
#include "host/db/CKvTxtStyle.h"

#include "platform/com/CComBSTR.h"
#include "tests/host/db/HostDbTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using pravel::test::HostDbTest;
using pravel::test::Make;
using pravel::test::NewStream;
using pravel::test::Position;
using pravel::test::StreamBytes;

// A second class on the same base, with one field: the base serves any class that supplies its fields.
constexpr CLSID CLSID_TestHostObj = pravel::com::GuidLiteral("{0D7B5B7E-3C3A-4C55-9E0A-6F6B1F2E7A10}");

class CTestHostObj : public CKvHostObjectRoot, public CKvHostDbObjectImpl<CTestHostObj> {
public:
    BEGIN_COM_MAP(CTestHostObj)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvHostDbData)
    END_COM_MAP()
    struct HostFields {
        LONG value = 0;
    };
    HostFields m_Fields;
    static const CLSID& HostClassID() { return CLSID_TestHostObj; }
    static void WriteHostFields(const HostFields& f, CKvRecordWriter& w) { w.I32(f.value); }
    static bool ReadHostFields(CKvRecordReader& r, HostFields& f) { return r.I32(f.value); }
};

using Getter = HRESULT (IKvTxtStyle::*)(double*);
using Putter = HRESULT (IKvTxtStyle::*)(double);
struct Factor {
    const char* name;
    Getter get;
    Putter put;
    double initial;
};
const Factor kFactors[] = {
    {"EWidFac", &IKvTxtStyle::get_EWidFac, &IKvTxtStyle::put_EWidFac, 1.0},
    {"CWidFac", &IKvTxtStyle::get_CWidFac, &IKvTxtStyle::put_CWidFac, 1.0},
    {"ObliqueAng", &IKvTxtStyle::get_ObliqueAng, &IKvTxtStyle::put_ObliqueAng, 0.0},
    {"XIntFac", &IKvTxtStyle::get_XIntFac, &IKvTxtStyle::put_XIntFac, 0.0},
    {"YIntFac", &IKvTxtStyle::get_YIntFac, &IKvTxtStyle::put_YIntFac, 0.4},
    {"Height", &IKvTxtStyle::get_Height, &IKvTxtStyle::put_Height, 0.0},
    {"Indent", &IKvTxtStyle::get_Indent, &IKvTxtStyle::put_Indent, 0.0},
};

std::u16string NameOf(IKvTxtStyle* s, HRESULT (IKvTxtStyle::*get)(BSTR*)) {
    CComBSTR b;
    EXPECT_EQ((s->*get)(&b), S_OK);
    return b.m_str == nullptr ? u"" : std::u16string(b.m_str, b.Length());
}

// Every property of a style.
struct StyleValues {
    std::vector<std::u16string> names;
    std::vector<double> factors;
    bool operator==(const StyleValues&) const = default;
};

StyleValues Snapshot(IKvTxtStyle* s) {
    StyleValues out{{NameOf(s, &IKvTxtStyle::get_Name), NameOf(s, &IKvTxtStyle::get_EFontName),
                     NameOf(s, &IKvTxtStyle::get_CFontName)},
                    {}};
    for (const Factor& f : kFactors) {
        double v = 0;
        (s->*f.get)(&v);
        out.factors.push_back(v);
    }
    return out;
}

class CKvTxtStyleTest : public HostDbTest {
protected:
    // Name "St", E font "E", no C font, E width factor 0.5, id 7, valid.
    CComPtr<IKvTxtStyle> Sample() {
        auto s = Make<IKvTxtStyle>(KvCreateTxtStyle);
        CComBSTR name(u"St"), font(u"E");
        EXPECT_EQ(s->put_Name(name), S_OK);
        EXPECT_EQ(s->put_EFontName(font), S_OK);
        EXPECT_EQ(s->put_EWidFac(0.5), S_OK);
        CComQIPtr<IKvDbObject> obj(s);
        obj->SetID(7);
        obj->Validate(TRUE, nullptr);
        return s;
    }
    static std::vector<BYTE> SampleRecord() {
        return {
            0xC1, 0x0B, 0x16, 0xFB, 0x7B, 0xC9, 0x26, 0x43, 0xA9,
            0xA3, 0x69, 0xCA, 0xD3, 0xBF, 0x4E, 0x90,             // class id
            0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, // id 7, no owner, flag 1
            0x4A, 0x00, 0x00, 0x00,                               // 74 data bytes
            0x02, 0x00, 0x00, 0x00, 0x53, 0x00, 0x74, 0x00,       // Name "St"
            0x01, 0x00, 0x00, 0x00, 0x45, 0x00,                   // EFontName "E"
            0x00, 0x00, 0x00, 0x00,                               // CFontName
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,       // EWidFac 0.5
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,       // CWidFac 1
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // ObliqueAng 0
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // XIntFac 0
            0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xD9, 0x3F,       // YIntFac 0.4
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // Height 0
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // Indent 0
        };
    }
};

TEST_F(CKvTxtStyleTest, PropertiesStartAsNoStyleAndRefuseValuesThatAreNotFinite) {
    auto s = Make<IKvTxtStyle>(KvCreateTxtStyle);
    BSTR b = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(s->get_Name(&b), S_OK);
    EXPECT_EQ(b, nullptr);
    for (const Factor& f : kFactors) {
        double v = -9;
        EXPECT_EQ((s.p->*f.get)(&v), S_OK) << f.name;
        EXPECT_EQ(v, f.initial) << f.name;
        EXPECT_EQ((s.p->*f.put)(2.5), S_OK) << f.name;
        for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()})
            EXPECT_EQ((s.p->*f.put)(bad), E_INVALIDARG) << f.name;
        (s.p->*f.get)(&v);
        EXPECT_EQ(v, 2.5) << f.name;
        EXPECT_EQ((s.p->*f.get)(nullptr), E_POINTER) << f.name;
    }
    CComBSTR name(u"Standard");
    EXPECT_EQ(s->put_CFontName(name), S_OK);
    EXPECT_EQ(NameOf(s, &IKvTxtStyle::get_CFontName), u"Standard");
    EXPECT_EQ(s->put_CFontName(nullptr), S_OK);
    EXPECT_EQ(NameOf(s, &IKvTxtStyle::get_CFontName), u"");
}

TEST_F(CKvTxtStyleTest, RecordHasExactBytesAndRoundTrips) {
    auto s = Sample();
    CComQIPtr<IKvDbObject> obj(s);
    auto out = NewStream();
    ASSERT_EQ(obj->Save(nullptr, out, nullptr), S_OK);
    ASSERT_EQ(StreamBytes(out), SampleRecord());

    // Load, save again: the same bytes; the loaded style keeps its own identity.
    auto t = Make<IKvDbObject>(KvCreateTxtStyle);
    t->SetID(3);
    t->Validate(TRUE, nullptr);
    pravel::test::Rewind(out);
    ASSERT_EQ(t->Load(nullptr, out, nullptr), S_OK);
    LONG id = 0;
    t->GetID(&id);
    EXPECT_EQ(id, 3);
    t->SetID(7);
    auto again = NewStream();
    ASSERT_EQ(t->Save(nullptr, again, nullptr), S_OK);
    EXPECT_EQ(StreamBytes(again), SampleRecord());
}

TEST_F(CKvTxtStyleTest, OnlyValidStylesAreSaved) {
    auto obj = Make<IKvDbObject>(KvCreateTxtStyle);
    auto out = NewStream();
    EXPECT_EQ(obj->Save(nullptr, out, nullptr), S_FALSE);
    EXPECT_TRUE(StreamBytes(out).empty());
    EXPECT_EQ(obj->Save(nullptr, nullptr, nullptr), E_POINTER);
}

// Pins that a record cut anywhere, or damaged in any field, leaves the style and the stream as they were.
TEST_F(CKvTxtStyleTest, TruncatedOrDamagedRecordsAreRefusedWithoutChange) {
    auto target = Make<IKvTxtStyle>(KvCreateTxtStyle);
    CComQIPtr<IKvDbObject> obj(target);
    const auto before = Snapshot(target);
    const std::vector<BYTE> good = SampleRecord();

    for (std::size_t n = 0; n < good.size(); ++n) {
        auto in = NewStream(std::vector<BYTE>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(obj->Load(nullptr, in, nullptr), E_FAIL) << n;
        EXPECT_EQ(Position(in), 0u) << n;
    }

    auto damaged = [&](std::size_t at, std::initializer_list<BYTE> bytes) {
        std::vector<BYTE> r = good;
        std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
        return r;
    };
    std::vector<BYTE> trailing = damaged(25, {0x4B});
    trailing.push_back(0);
    std::vector<BYTE> shorter = good;
    shorter[25] = 0x46; // 70: Indent cut off
    shorter.resize(good.size() - 4);
    const struct {
        const char* defect;
        std::vector<BYTE> record;
    } cases[] = {
        {"other-class-id", damaged(0, {0x28})},
        {"flag-byte-3", damaged(24, {0x03})},
        {"negative-length", damaged(25, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge-length", damaged(25, {0x00, 0x00, 0x00, 0x40})},
        {"byte-left-over", trailing},
        {"length-short-of-fields", shorter},
        {"negative-name-count", damaged(29, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"name-count-beyond-block", damaged(29, {0x50})},
        {"nan-width-factor", damaged(47, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F})},
        {"infinite-indent", damaged(95, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F})},
    };
    for (const auto& k : cases) {
        auto in = NewStream(k.record);
        EXPECT_EQ(obj->Load(nullptr, in, nullptr), E_FAIL) << k.defect;
        EXPECT_EQ(Position(in), 0u) << k.defect;
    }
    EXPECT_EQ(Snapshot(target), before);

    auto in = NewStream(good);
    EXPECT_EQ(obj->Load(nullptr, in, nullptr), S_OK);
    EXPECT_EQ(NameOf(target, &IKvTxtStyle::get_Name), u"St");
}

TEST_F(CKvTxtStyleTest, CopyFromTakesDataOfTheSameClassOnly) {
    auto source = Sample();
    CComQIPtr<IKvDbObject> src(source);
    auto copy = Make<IKvDbObject>(KvCreateTxtStyle);
    copy->SetID(11);
    ASSERT_EQ(copy->CopyFrom(src), S_OK);
    CComQIPtr<IKvTxtStyle> style(copy);
    EXPECT_EQ(Snapshot(style), Snapshot(source));
    LONG id = 0, status = 0;
    copy->GetID(&id);
    copy->GetStatus(&status);
    EXPECT_EQ(id, 11);
    EXPECT_EQ(status, 0);

    auto other = Make<IKvDbObject>(KvCreateHostObject<CTestHostObj>);
    EXPECT_EQ(copy->CopyFrom(other), S_FALSE);
    EXPECT_EQ(other->CopyFrom(src), S_FALSE);
    EXPECT_EQ(Snapshot(style), Snapshot(source));
    EXPECT_EQ(copy->CopyFrom(nullptr), E_INVALIDARG);
}

TEST_F(CKvTxtStyleTest, CloneIsMadeByClassIdAndGetsAnIdOfItsOwn) {
    auto source = Sample();
    CComQIPtr<IKvDbObject> src(source);
    auto owner = Make<IKvDbObject>(KvCreateTxtStyle);
    CPIDManager::SetSelfPID(owner);
    src->SetOwner(owner);
    CPIDManager::SetSelfPID(src); // keeps its id 7

    IKvDbObject* clone = reinterpret_cast<IKvDbObject*>(0x1);
    EXPECT_EQ(src->Clone(&clone), REGDB_E_CLASSNOTREG); // no factory, class not registered
    EXPECT_EQ(clone, nullptr);

    pravel::test::CTestFactory::Install();
    ASSERT_EQ(src->Clone(&clone), S_OK);
    CComPtr<IKvDbObject> held;
    held.Attach(clone);
    CComQIPtr<IKvTxtStyle> style(held);
    EXPECT_EQ(Snapshot(style), Snapshot(source));

    LONG id = 0;
    held->GetID(&id);
    EXPECT_EQ(id, 8); // the owner holds 1, the source 7
    PID* registered = CPIDManager::FindPID(id);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->m_pObject, held.p);
    CComPtr<IKvDbObject> cloneOwner;
    held->GetOwner(&cloneOwner);
    EXPECT_EQ(cloneOwner.p, owner.p);
}

TEST_F(CKvTxtStyleTest, IdentityAndStatusFollowTheDatabaseObjectRules) {
    auto obj = Make<IKvDbObject>(KvCreateTxtStyle);
    PID* pid = nullptr;
    ASSERT_EQ(obj->GetPID(&pid), S_OK);
    EXPECT_EQ(pid->m_lID, 0);
    EXPECT_EQ(pid->m_lStatus, 0);
    EXPECT_EQ(pid->m_pObject, obj.p);

    BOOL same = FALSE;
    obj->JudgeSame(obj, &same);
    EXPECT_TRUE(same);
    auto other = Make<IKvDbObject>(KvCreateTxtStyle);
    obj->JudgeSame(other, &same);
    EXPECT_FALSE(same);

    // No relations: deducing the modified bit finds nothing, once.
    obj->DeduceStatus(0x10000000);
    LONG status = 0;
    obj->GetStatus(&status);
    EXPECT_EQ(status, 0x08000000);

    // Diffusing reaches the owner, unless the identity is invalid.
    obj->SetOwner(other);
    obj->DiffuseStatus(0x00200000);
    other->GetStatus(&status);
    EXPECT_EQ(status, 0x00200000);
    obj->SetID(-1);
    obj->DiffuseStatus(0x00400000);
    obj->GetStatus(&status);
    EXPECT_EQ(status, 0x08200000);

    // A new record keeps the status and takes the object.
    auto* fresh = new PID(5, 0, nullptr);
    ASSERT_EQ(obj->SetPID(fresh), S_OK);
    EXPECT_EQ(fresh->m_lStatus, 0x08200000);
    EXPECT_EQ(fresh->m_pObject, obj.p);
    EXPECT_EQ(obj->SetOwnerID(4), S_OK);
    obj->SetOwner(nullptr);
    EXPECT_EQ(obj->SetOwnerID(4), E_FAIL);
    LONG ownerId = 0;
    EXPECT_EQ(obj->GetOwnerID(&ownerId), E_FAIL);
}

} // namespace
