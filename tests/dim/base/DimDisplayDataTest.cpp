// A generated dimension's pieces as the host reaches them: the text piece of a searched string, the piece of
// a part number as a curve, and the hand-over of every piece to a sink, nested dimensions included.
#include "tests/dim/base/DimFixture.h"

#include "host/idl/IMatrix.h"
#include "src/dim/base/CKvDbDimension.h"
#include "src/dim/geom/SetInnerPathCode.h"
#include "src/idl/IKvDbText.h"

#include <string>

namespace {

// A sink that writes down what it is told: B (a host opened with the identity), A (a piece), E (a host
// closed).
class CRecordingSink : public IDispatchImpl<IKvDisplayDataSink>,
                       public CComObjectRootEx<CComSingleThreadModel> {
public:
    // The map lets the host query this object for IKvDisplayDataSink, the one interface the tests
    // hand it through.
    BEGIN_COM_MAP(CRecordingSink)
    COM_INTERFACE_ENTRY(IKvDisplayDataSink)
    END_COM_MAP()

    HRESULT BeginHost(IKvDataHost*, IMatrix* i_ipMat) override {
        // Both start at values that fail the identity test below, so a null matrix, or a getter
        // that writes nothing, is logged as "b". Only a matrix that answers scale 1 and angle 0
        // earns the "B" the tests expect.
        double scale = 0, angle = 1;
        if (i_ipMat != nullptr) {
            i_ipMat->GetScale(&scale);
            i_ipMat->GetRotZAng(&angle);
        }
        log += scale == 1.0 && angle == 0.0 ? u"B" : u"b";
        return S_OK;
    }
    HRESULT AddPiece(IKvDbObject*) override {
        log += u"A";
        return S_OK;
    }
    HRESULT EndHost() override {
        log += u"E";
        return S_OK;
    }
    HRESULT WantPieces(IKvDataHost*, BOOL* io_pbWant) override {
        // The flag is only ever cleared here. When pieces are wanted it keeps whatever the host
        // put in before the call.
        if (!want)
            *io_pbWant = FALSE;
        return S_OK;
    }

    std::u16string log;
    bool want = true;
};

class DimDisplayDataTest : public KvDimTest {
protected:
    // A negative part number leaves the piece without its KV_INNERPATH record, which is how the
    // tests make an untagged piece.
    CComPtr<IKvDbEntity> Line(LONG i_lPart) {
        CComPtr<IKvDbEntity> line = m_host.Db<IKvDbEntity>(DoDbLine);
        if (i_lPart >= 0)
            SetInnerPathCode(line, u"KV_INNERPATH", i_lPart);
        return line;
    }
    CComPtr<IKvDbEntity> TextPiece(const char16_t* i_pMarkup, LONG i_lPart = -1) {
        CComPtr<IKvDbText> text = m_host.Db<IKvDbText>(DoDbText);
        text->SetContents(CComBSTR(i_pMarkup));
        if (i_lPart >= 0)
            SetInnerPathCode(text, u"KV_INNERPATH", i_lPart);
        return CComQIPtr<IKvDbEntity>(text);
    }
    static CComPtr<IKvDbEntity> Ent(IKvDbDimension* i_ipDim) { return CComQIPtr<IKvDbEntity>(i_ipDim); }
    // The dimension holding the pieces as if generated.
    CComPtr<IKvDbDimension> Generated(std::vector<CComPtr<IKvDbEntity>> i_Pieces, bool i_bProxy = false) {
        // The pieces go in before Generate, because that call is what takes them up.
        CComPtr<IKvDbDimension> dim = NewDim(i_bProxy);
        Test(dim)->SetGeneratedPieces(std::move(i_Pieces));
        Ent(dim)->Generate();
        return dim;
    }
    // Builds a one-dimensional array whose first index is i_lLower. The caller owns it and has to
    // free it with SafeArrayDestroy.
    static SAFEARRAY* Parts(std::initializer_list<LONG> i_Parts, LONG i_lLower = 0, VARTYPE i_vt = VT_I4) {
        SAFEARRAY* psa = SafeArrayCreateVector(i_vt, i_lLower, static_cast<ULONG>(i_Parts.size()));
        // SafeArrayPutElement takes an index in the array's own bounds, so counting starts at the
        // lower bound: with i_lLower 1 the first part goes to index 1, not 0.
        LONG at = i_lLower;
        for (LONG part : i_Parts) {
            LONG v = part;
            SafeArrayPutElement(psa, &at, &v);
            ++at;
        }
        return psa;
    }
};

TEST_F(DimDisplayDataTest, FindTextNamesTheTextPieceOfTheString) {
    CComPtr<IKvDbEntity> first = TextPiece(u"A"), second = TextPiece(u"BC"), note = TextPiece(u"note");
    CComPtr<IKvDbDimension> dim = Generated({Line(1), first, second, note}, true);
    dim->put_Text(CComBSTR(u"A^/BC"));
    dim->put_NoteText(CComBSTR(u"note"));
    // String 0 is the dimension text and string 1 the note. In "A^/BC" the A sits at 0, the mark
    // ^/ at 1 and 2, and BC from 3 on, so begin 1 still names the piece "A" and begin 3 names
    // "BC". String 2 has no piece here: the answer is null, yet still S_OK.
    const struct {
        int str, begin;
        IKvDbEntity* piece;
    } cases[] = {{0, 0, first}, {0, 1, first}, {0, 3, second}, {1, 0, note}, {2, 0, nullptr}};
    for (const auto& c : cases) {
        CComPtr<IKvDbObject> found;
        EXPECT_EQ(Ent(dim)->GetFindText(c.str, c.begin, &found), S_OK);
        // Found pieces come back as IKvDbObject while the expected ones are held as IKvDbEntity,
        // so the expected one is queried for the same interface before the pointers are compared.
        EXPECT_EQ(found.p, c.piece == nullptr ? nullptr : CComQIPtr<IKvDbObject>(c.piece).p)
            << c.str << " " << c.begin;
    }
    // A dimension that was never generated names nothing.
    CComPtr<IKvDbObject> none;
    EXPECT_EQ(Ent(NewDim())->GetFindText(0, 0, &none), S_OK);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DimDisplayDataTest, InnerObjectsAreFoundByTheirPartNumber) {
    CComPtr<IKvDbEntity> line1 = Line(1), line1b = Line(1), untagged = Line(-1);
    CComPtr<IKvDbDimension> dim = NewDim();
    Test(dim)->SetGeneratedPieces({untagged, line1, line1b, TextPiece(u"7", 5)});
    CComPtr<IKvDbEntity> ent = Ent(dim);
    // An empty array answers at once, without generating.
    SAFEARRAY* empty = SafeArrayCreateVector(VT_I4, 0, 0);
    // The address 1 is a marker that is never dereferenced. It tells an out value the call set to
    // null from one it left alone, and it sits in a raw pointer because a CComPtr would try to
    // release it.
    IGeCurve* curve = reinterpret_cast<IGeCurve*>(1);
    EXPECT_EQ(ent->GetInnerObj(empty, &curve), S_OK);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(Test(dim)->Generated(), 0);
    // The first piece of the number, the dimension generated first; only element 0 counts.
    SAFEARRAY* one = Parts({1, 5});
    CComPtr<IGeCurve> found;
    EXPECT_EQ(ent->GetInnerObj(one, &found), S_OK);
    // The untagged piece is passed over, and line1 wins over line1b, which carries the same number
    // 1.
    EXPECT_EQ(found.p, CComQIPtr<IGeCurve>(line1).p);
    EXPECT_EQ(Test(dim)->Generated(), 1);
    // A text piece is no curve; a number no piece carries leaves the out value.
    SAFEARRAY* text = Parts({5});
    curve = reinterpret_cast<IGeCurve*>(1);
    EXPECT_EQ(ent->GetInnerObj(text, &curve), S_OK);
    EXPECT_EQ(curve, nullptr);
    SAFEARRAY* missing = Parts({9});
    curve = reinterpret_cast<IGeCurve*>(1);
    // S_FALSE passes a SUCCEEDED check, so a caller has to test for it or preset the pointer.
    EXPECT_EQ(ent->GetInnerObj(missing, &curve), S_FALSE);
    EXPECT_EQ(curve, reinterpret_cast<IGeCurve*>(1));
    // Unusable arrays.
    SAFEARRAY* oneBased = Parts({1}, 1);
    SAFEARRAY* shorts = SafeArrayCreateVector(VT_I2, 0, 1);
    for (SAFEARRAY* bad : {static_cast<SAFEARRAY*>(nullptr), oneBased, shorts})
        EXPECT_EQ(ent->GetInnerObj(bad, &curve), E_INVALIDARG);
    // Still the one generation that the first search needed: later searches reuse it, and refused
    // arrays do not start another.
    EXPECT_EQ(Test(dim)->Generated(), 1);
    for (SAFEARRAY* psa : {empty, one, text, missing, oneBased, shorts})
        SafeArrayDestroy(psa);
}

TEST_F(DimDisplayDataTest, PiecesAreHandedOverWithNestedDimensionsAsHosts) {
    CComPtr<IKvDbDimension> inner = Generated({Line(1)});
    CComPtr<IKvDbDimension> outer =
        Generated({Line(1), CComQIPtr<IKvDbEntity>(inner), TextPiece(u"x")}, true);
    // CreateInstance hands back an object with no reference counted yet. The sink pointer takes
    // the first one and owns the object, while raw only borrows it to read the log and set want.
    CComObject<CRecordingSink>* raw = nullptr;
    ASSERT_EQ(CComObject<CRecordingSink>::CreateInstance(&raw), S_OK);
    CComPtr<IKvDisplayDataSink> sink(raw);
    CComQIPtr<IKvDataHost> host(outer);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->EmitDisplayData(sink), S_OK);
    // The outer host opens (B) and gives its line (A), the inner dimension opens (B), gives its
    // line (A) and closes (E), then come the text (A) and the outer close (E). The nested
    // dimension is not handed over as a piece itself.
    EXPECT_EQ(raw->log, u"BABAEAE");
    // A sink that wants no pieces hears the host open and close; so does one for an empty dimension.
    raw->log.clear();
    raw->want = false;
    host->EmitDisplayData(sink);
    EXPECT_EQ(raw->log, u"BE");
    raw->want = true;
    raw->log.clear();
    CComQIPtr<IKvDataHost>(NewDim())->EmitDisplayData(sink);
    EXPECT_EQ(raw->log, u"BE");
    EXPECT_EQ(host->EmitDisplayData(nullptr), E_INVALIDARG);
}

TEST_F(DimDisplayDataTest, TheGenericDimensionClonesThroughItsObjectPart) {
    CComPtr<IKvDbDimension> dim;
    ASSERT_EQ(CoCreateInstance(CLSID_KvDbDimension, nullptr, CLSCTX_INPROC_SERVER, uuidof<IKvDbDimension>(),
                               reinterpret_cast<void**>(&dim)),
              S_OK);
    dim->put_Value(3.25);
    dim->put_RefDimStyle(m_ipStyle);
    CComPtr<IDispatch> disp;
    dim->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&disp));
    // The downcast holds only because the dimension answers IDispatch with its IKvDbObject part.
    // An answer from another base would make this pointer wrong.
    CComPtr<IKvDbObject> obj(static_cast<IKvDbObject*>(disp.p));
    CComPtr<IKvDbObject> clone;
    ASSERT_EQ(obj->Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.p, obj.p);
    CLSID clsid{};
    clone->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_KvDbDimension);
    CComPtr<IKvDbDimension> copy;
    ASSERT_EQ(clone->QueryInterface(uuidof<IKvDbDimension>(), reinterpret_cast<void**>(&copy)), S_OK);
    double v = 0;
    copy->get_Value(&v);
    EXPECT_EQ(v, 3.25);
    // Equal records also cover what is not read singly here, such as the style reference set
    // above.
    EXPECT_EQ(Saved(copy), Saved(dim));
}

} // namespace
