// Every tolerance class made through its class factory, filled, cloned, copied, saved and loaded: the exact
// bytes of the records, and damaged records refused with the object and the stream left as they were.
#include "platform/com/CComBSTR.h"
#include "platform/com/DllExports.h"
#include "platform/com/StreamIo.h"
#include "tests/tolerance/ToleranceFixture.h"

#include <bit>

namespace {

using pravel::com::AppendLittleEndian;

struct ClassCase {
    const char* name;
    CLSID clsid;
    LONG type;
    void (*fill)(IKvDbDimTol*);
    std::vector<BYTE> (*record)();
};

void AppendDouble(std::vector<BYTE>& io, double v) {
    AppendLittleEndian(io, std::bit_cast<ULONGLONG>(v), 8);
}

void AppendString(std::vector<BYTE>& io, std::u16string_view s) {
    AppendLittleEndian(io, (s.size() + 1) * 2, 4);
    for (char16_t c : s)
        AppendLittleEndian(io, c, 2);
    AppendLittleEndian(io, 0, 2);
}

std::vector<BYTE> Head(SHORT form) {
    std::vector<BYTE> r;
    AppendLittleEndian(r, static_cast<USHORT>(form), 2);
    AppendLittleEndian(r, 1, 4);
    return r;
}

const ClassCase kClasses[] = {
    {"deviation", CLSID_KvDbDimDevTol, kTolTypeDev,
     [](IKvDbDimTol* t) {
         CComQIPtr<IKvDbDimDevTol>(t)->SetPara(50.0, 0.025, -0.01, 2);
         t->put_IsUserTol(VARIANT_TRUE);
     },
     [] {
         std::vector<BYTE> r = Head(2);
         AppendDouble(r, 50.0);
         AppendDouble(r, 0.025);
         AppendDouble(r, -0.01);
         return r;
     }},
    {"zone code", CLSID_KvDbDimSymTol, kTolTypeSym,
     [](IKvDbDimTol* t) {
         CComQIPtr<IKvDbDimSymTol>(t)->SetPara(50.0, CComBSTR(u"H7"), 0.025, 0.0, 4);
         t->put_IsUserTol(VARIANT_TRUE);
     },
     [] {
         std::vector<BYTE> r = Head(4);
         AppendDouble(r, 50.0);
         AppendDouble(r, 0.025);
         AppendDouble(r, 0.0);
         AppendString(r, u"H7");
         return r;
     }},
    {"fit", CLSID_KvDbDimAssemTol, kTolTypeAssem,
     [](IKvDbDimTol* t) {
         CComQIPtr<IKvDbDimAssemTol>(t)->SetPara(30.0, 1, CComBSTR(u"H7"), CComBSTR(u""), -3);
         t->put_OutForm(3);
         t->put_IsUserTol(VARIANT_TRUE);
     },
     [] {
         std::vector<BYTE> r = Head(3);
         AppendDouble(r, 30.0);
         AppendLittleEndian(r, 1, 2);
         AppendString(r, u"H7");
         AppendString(r, u"");
         AppendLittleEndian(r, 0xFFFD, 2);
         return r;
     }},
    {"angle", CLSID_KvDbDimAngTol, kTolTypeAng,
     [](IKvDbDimTol* t) {
         CComQIPtr<IKvDbDimAngTol>(t)->SetPara(1, 2, 3, -4, -5, -6);
         t->put_OutForm(1);
         t->put_IsUserTol(VARIANT_TRUE);
     },
     [] {
         std::vector<BYTE> r = Head(1);
         for (LONG v : {1, 2, 3, -4, -5, -6})
             AppendLittleEndian(r, static_cast<ULONG>(v), 4);
         return r;
     }},
};

class ToleranceRecordTest : public ToleranceTest {};

TEST_F(ToleranceRecordTest, EveryClassSavesLoadsAndClonesItsRecord) {
    // Clones are made by class id through the registered server.
    ASSERT_EQ(DllRegisterServer(), S_OK);
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimTol> tol = Make<IKvDbDimTol>(c.clsid);
        ASSERT_TRUE(tol);
        LONG type = -1;
        CLSID clsid{};
        ASSERT_EQ(tol->GetType(&type), S_OK);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(tol->GetClassID(&clsid), S_OK);
        EXPECT_EQ(clsid, c.clsid);
        c.fill(tol);
        const std::vector<BYTE> record = c.record();
        EXPECT_EQ(Saved(tol), record);
        if (c.clsid == CLSID_KvDbDimDevTol || c.clsid == CLSID_KvDbDimAngTol) {
            EXPECT_EQ(record.size(), 30u);
        }

        CComPtr<IKvDbDimTol> loaded = Make<IKvDbDimTol>(c.clsid);
        CComPtr<IStream> stream = StreamOf(record);
        ASSERT_EQ(loaded->Load(stream), S_OK);
        EXPECT_EQ(Saved(loaded), record);
        VARIANT_BOOL user = VARIANT_FALSE;
        loaded->get_IsUserTol(&user);
        EXPECT_EQ(user, VARIANT_TRUE);

        CComPtr<IKvDbDimTol> clone;
        ASSERT_EQ(tol->Clone(&clone), S_OK);
        ASSERT_TRUE(clone);
        EXPECT_NE(clone.p, tol.p);
        EXPECT_EQ(Saved(clone), record);
    }
}

TEST_F(ToleranceRecordTest, CloneOfAnUnregisteredClassGivesNothing) {
    CComPtr<IKvDbDimTol> tol = Make<IKvDbDimTol>(CLSID_KvDbDimDevTol);
    IKvDbDimTol* clone = tol;
    EXPECT_EQ(tol->Clone(&clone), S_FALSE);
    EXPECT_EQ(clone, nullptr);
}

TEST_F(ToleranceRecordTest, DamagedRecordsAreRefusedAndChangeNothing) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimTol> tol = Make<IKvDbDimTol>(c.clsid);
        c.fill(tol);
        const std::vector<BYTE> before = Saved(tol);
        std::vector<std::vector<BYTE>> damaged;
        for (std::size_t n = 0; n < before.size(); ++n)
            damaged.emplace_back(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(n));
        std::vector<BYTE> form = before;
        form[0] = 9; // no class takes OutForm 9
        damaged.push_back(form);
        std::vector<BYTE> user = before;
        user[2] = 2; // IsUserTol is 0 or 1
        damaged.push_back(user);
        for (const std::vector<BYTE>& bytes : damaged) {
            CComPtr<IStream> stream = StreamOf(bytes);
            EXPECT_TRUE(FAILED(tol->Load(stream))) << bytes.size();
            EXPECT_EQ(Saved(tol), before) << bytes.size();
            ULARGE_INTEGER at{};
            stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
            EXPECT_EQ(at.QuadPart, 0u);
        }
    }
}

TEST_F(ToleranceRecordTest, StringLongerThanTheRecordIsRefused) {
    CComPtr<IKvDbDimTol> tol = Make<IKvDbDimTol>(CLSID_KvDbDimSymTol);
    std::vector<BYTE> record = kClasses[1].record();
    record[30] = 0xFE; // the code's byte count, far beyond the block
    record[33] = 0x7F;
    CComPtr<IStream> stream = StreamOf(record);
    EXPECT_TRUE(FAILED(tol->Load(stream)));
    CComBSTR code;
    CComQIPtr<IKvDbDimSymTol>(tol)->get_Symbol(&code);
    EXPECT_EQ(Text(code), u"");
}

TEST_F(ToleranceRecordTest, TheDeviationFormStartsAtZeroAndLoadsSo) {
    CComPtr<IKvDbDimTol> fresh = Make<IKvDbDimTol>(CLSID_KvDbDimDevTol);
    const std::vector<BYTE> record = Saved(fresh);
    ASSERT_EQ(record.size(), 30u);
    CComPtr<IKvDbDimTol> loaded = Make<IKvDbDimTol>(CLSID_KvDbDimDevTol);
    CComPtr<IStream> stream = StreamOf(record);
    EXPECT_EQ(loaded->Load(stream), S_OK);
    // The refused forms of the deviation object do not load.
    std::vector<BYTE> three = record;
    three[0] = 3;
    CComPtr<IStream> bad = StreamOf(three);
    EXPECT_TRUE(FAILED(loaded->Load(bad)));
}

TEST_F(ToleranceRecordTest, CopyFromGoesThroughTheInterfaces) {
    CComPtr<IKvDbDimTol> sym = Make<IKvDbDimTol>(CLSID_KvDbDimSymTol);
    kClasses[1].fill(sym); // OutForm 4
    CComPtr<IKvDbDimTol> ang = Make<IKvDbDimTol>(CLSID_KvDbDimAngTol);
    ang->put_OutForm(2);
    EXPECT_EQ(ang->CopyFrom(sym), S_FALSE);
    SHORT form = 0;
    ang->get_OutForm(&form);
    EXPECT_EQ(form, 2);
    VARIANT_BOOL user = VARIANT_FALSE;
    ang->get_IsUserTol(&user);
    EXPECT_EQ(user, VARIANT_TRUE);

    // A deviation object gives the zone code its values, then S_FALSE for the code it has not.
    CComPtr<IKvDbDimTol> dev = Make<IKvDbDimTol>(CLSID_KvDbDimDevTol);
    kClasses[0].fill(dev);
    CComPtr<IKvDbDimTol> target = Make<IKvDbDimTol>(CLSID_KvDbDimSymTol);
    EXPECT_EQ(target->CopyFrom(dev), S_FALSE);
    double up = 0;
    CComQIPtr<IKvDbDimSymTol>(target)->get_UpTol(&up);
    EXPECT_EQ(up, 0.025);
    // The zone code offers no deviation interface of the deviation object's own.
    CComPtr<IKvDbDimTol> back = Make<IKvDbDimTol>(CLSID_KvDbDimDevTol);
    EXPECT_EQ(back->CopyFrom(sym), S_FALSE);
    EXPECT_EQ(back->CopyFrom(nullptr), E_INVALIDARG);
}

} // namespace
