// The chamfer dimension: its text ("C" and the size, or size "%x" angle "%d", typed or automatic), SetPara,
// its record with the proxy record after it, copy and transforms, generation (leg, text, shoulder), the end
// point and text point setters, the grips and the start point bound to an edge.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeLineSeg.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimChamfer.h"
#include "src/dim/coord/CKvDbDimLeader.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/coord/LeaderDimFixture.h"

#include <cmath>
#include <cstring>

namespace {

using ChamferDimTest = KvLeaderDimTest;

// Copies the value's bytes in memory order, so V must be trivially copyable. The argument's type
// sets the width: SHORT(3) gives 2 bytes, LONG(0) gives 4.
template <class V>
std::vector<BYTE> Bytes(V i_Value) {
    std::vector<BYTE> b(sizeof(V));
    std::memcpy(b.data(), &i_Value, sizeof(V));
    return b;
}

// The C notation needs both an angle of 45 and the mode 1; the other combinations here give size
// and angle. The measuring scale applies to the size alone: size 2 at scale 2 shows 4, while 30
// degrees stays 30.
TEST_F(ChamferDimTest, TheTextIsTheSizeInOneOfTwoNotations) {
    // With precision 0 the numbers show without decimals, which is what the expected strings rely
    // on.
    m_ipDim->SetPrec(0);
    struct Case {
        const char* name;
        double size, angle;
        SHORT mode;
        double mscale;
        const char16_t* text;
        const char16_t* shown;
    } cases[] = {
        {"45 degrees in C notation", 2, 45, 1, 1, u"", u"C2"},
        {"45 degrees by size and angle", 2, 45, 0, 1, u"", u"2%x45%d"},
        {"30 degrees", 2, 30, 1, 1, u"", u"2%x30%d"},
        {"the angle keeps its degrees", 2, 30, 0, 2, u"", u"4%x30%d"},
        {"a typed text", 2, 45, 1, 1, u"CHAMFER", u"CHAMFER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetMScale(c.mscale);
        CComPtr<IKvDbDimChamfer> dim =
            NewChamfer({0, 0, 0}, {5, 5, 0}, {9, 5, 0}, c.size, c.angle, c.text, c.mode);
        EXPECT_EQ(TextOf(dim), c.shown);
        VARIANT_BOOL user = 7;
        dim->get_IsUserText(&user);
        EXPECT_EQ(user, c.text[0] == 0 ? VARIANT_FALSE : VARIANT_TRUE);
    }
    // The dimension settings are shared by the whole test, so the scale of the last cases is put
    // back before the sizes below are read as they stand.
    m_ipDim->SetMScale(1);
    // The automatic text given back is no user text, and the value then still shows.
    CComPtr<IKvDbDimChamfer> dim = NewChamfer({0, 0, 0}, {5, 5, 0}, {9, 5, 0}, 2, 45, u"C2", 1);
    VARIANT_BOOL user = 7;
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    // Changing the value tells the two kinds of text apart: an automatic text is built anew as C3,
    // while a typed "C2" would have stayed.
    dim->put_Value(3);
    EXPECT_EQ(TextOf(dim), u"C3");
    // A Text wins with prefix and postfix.
    dim->put_Prefix(CComBSTR(u"<"));
    dim->put_Postfix(CComBSTR(u">"));
    dim->put_Text(CComBSTR(u"T"));
    EXPECT_EQ(TextOf(dim), u"<T>");
    // The user's base value stands between them.
    CComPtr<IKvDbDimChamfer> typed = NewChamfer({0, 0, 0}, {5, 5, 0}, {9, 5, 0}, 2, 45, u"2x45", 1);
    typed->put_Prefix(CComBSTR(u"<"));
    // "2x45" differs from the automatic "C2", so it counts as typed although it describes the same
    // chamfer. No postfix was set, hence only the leading sign.
    EXPECT_EQ(TextOf(typed), u"<2x45");
}

// Which fault it pins: the text shown for an angle just off 45 and SetPara's test of that text disagreed.
TEST_F(ChamferDimTest, SetParaAndTheTextDecideTheNotationAlike) {
    m_ipDim->SetPrec(0);
    CComPtr<IKvDbDimChamfer> dim = NewChamfer({0, 0, 0}, {5, 5, 0}, {9, 5, 0}, 2, 45.00002, u"", 1);
    // The test does not say which notation 45.00002 should get. It takes whatever text is shown
    // and hands it back to SetPara, which must recognise it as its own automatic text.
    const std::u16string shown = TextOf(dim);
    CComPtr<IKvDbDimChamfer> again =
        NewChamfer({0, 0, 0}, {5, 5, 0}, {9, 5, 0}, 2, 45.00002, shown.c_str(), 1);
    VARIANT_BOOL user = 7;
    again->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE) << std::string(shown.begin(), shown.end());
}

// SetPara has no parameters for the two middle points; it places them on the end point, so all
// three getters answer (5, 5).
TEST_F(ChamferDimTest, SetParaPutsThePointsOnTheEndAndRefusesBeforeAnyChange) {
    CComPtr<IKvDbDimChamfer> dim = NewChamfer({1, 1, 0}, {5, 5, 0}, {9, 5, 0}, 2, 45);
    for (auto get :
         {&IKvDbDimChamfer::get_MidFstPt, &IKvDbDimChamfer::get_MidSndPt, &IKvDbDimChamfer::get_EPt}) {
        CComPtr<IXYZ> pt;
        // The member pointer is applied to the raw pointer p, because CComPtr overloads -> but not
        // ->*.
        ASSERT_EQ((dim.p->*get)(&pt), S_OK);
        EXPECT_TRUE(XYNear(At(pt), 5, 5));
    }
    // The refused calls carry another start, other points and another size than the chamfer holds,
    // so an argument stored before the checks were done would change the record. A null text is
    // refused, whereas an empty one is valid and asks for the automatic text.
    const std::vector<BYTE> before = Saved(dim);
    CComPtr<IKvDbRefPt> s = RefPt(0, 0);
    CComPtr<IXYZ> p = Pt(1, 2);
    EXPECT_EQ(dim->SetPara(s, p, p, 1, 45, nullptr, m_ipDim, 0, 1), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(nullptr, p, p, 1, 45, CComBSTR(u""), m_ipDim, 0, 1), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(s, nullptr, p, 1, 45, CComBSTR(u""), m_ipDim, 0, 1), E_INVALIDARG);
    EXPECT_EQ(dim->SetPara(s, p, p, std::nan(""), 45, CComBSTR(u""), m_ipDim, 0, 1), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
    // The flag is stored as 1 for any value but 0, and reported.
    for (BOOL lead : {1, -1, 0x10000}) {
        SCOPED_TRACE(lead);
        // The value 0x10000 has only zeros in its low 16 bits. Cut down to a 16-bit VARIANT_BOOL
        // it would turn into 0, so the flag has to be compared with 0 before it is narrowed.
        ASSERT_EQ(dim->SetPara(s, p, p, 1, 45, CComBSTR(u""), m_ipDim, lead, 1), S_OK);
        VARIANT_BOOL vb = 7;
        dim->get_HasLeadLine(&vb);
        EXPECT_EQ(vb, VARIANT_TRUE);
    }
    dim->put_HasLeadLine(1);
    VARIANT_BOOL vb = 7;
    dim->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE) << "1 is no VARIANT_BOOL: ignored";
    double angle = 0;
    EXPECT_EQ(dim->get_Angle(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_Chamfer45Mode(nullptr), E_INVALIDARG);
    dim->get_Angle(&angle);
    EXPECT_EQ(angle, 45.0);
    LONG type = 0;
    dim->GetType(&type);
    EXPECT_EQ(type, kDimTypeChamfer);
}

TEST_F(ChamferDimTest, TheRecordEndsInTheAngleAndTheModeBeforeTheProxyRecord) {
    // In doubles 0.1 + 0.2 is 0.30000000000000004 and not 0.3, so a loss of even the last bit
    // shows. The mode 3 has to be kept as given and not reduced to 0 or 1.
    CComPtr<IKvDbDimChamfer> dim = NewChamfer({1, 2, 0}, {5, 7, 0}, {9, 7, 0}, 2.5, 0.1 + 0.2, u"", 3);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> record = Saved(dim);
    const std::vector<BYTE> block = KvRecordDataBlock(record);
    // The expected end of the data block is 4 + 8 + 2 = 14 bytes: a LONG 0, the angle as a double
    // and the mode as a SHORT.
    std::vector<BYTE> tail = Bytes(LONG(0));
    for (const std::vector<BYTE>& part : {Bytes(0.1 + 0.2), Bytes(SHORT(3))})
        tail.insert(tail.end(), part.begin(), part.end());
    // This guards the next line, where stepping back further than the block is long would be
    // undefined.
    ASSERT_GT(block.size(), tail.size());
    EXPECT_EQ(std::vector<BYTE>(block.end() - static_cast<std::ptrdiff_t>(tail.size()), block.end()), tail);
    EXPECT_GT(record.size(), block.size() + 30) << "the proxy record follows the data block";
    CComPtr<IKvDbDimChamfer> loaded;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimChamfer, &loaded), S_OK);
    Obj(loaded)->Validate(TRUE, nullptr);
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    EXPECT_EQ(Saved(loaded), record);
    double angle = 0;
    loaded->get_Angle(&angle);
    EXPECT_EQ(angle, 0.1 + 0.2);
    // Every cut of the record, and a flipped byte in the chamfer's part, leave the target as it was.
    CComPtr<IKvDbDimChamfer> target = NewChamfer({0, 0, 0}, {3, 3, 0}, {6, 3, 0}, 1, 30);
    // The target is a chamfer with data of its own, not a new object, so a load that changed it
    // before failing can be seen in its record.
    const std::vector<BYTE> kept = Saved(target);
    ExpectEveryCutRefused(target, record, kept, 9, 160);
    ExpectFlipsWholeOrRefused(target, record, 400, 13);
}

TEST_F(ChamferDimTest, GenerateMakesTheLegTheTextAndTheShoulder) {
    m_ipDim->SetPrec(0);
    // The width and height of the text are measured and not written as numbers, so the expected
    // points follow the font in use. The gap is the distance between the shoulder and the text box
    // above it.
    const double h = 3.5, w = Measure(u"C2", h).width, boxH = Measure(u"C2", h).height, gap = 1.0;
    // With the text above, the shoulder runs under its whole width, from x = 20 to 30 + w/2, and
    // the text centre sits at 20 + gap + boxH/2. With the text on the line it stops at the near
    // edge, 30 - w/2. When both points coincide, generation moves the text point left by w/2, and
    // the shoulder then ends at the far edge: 20 - w/2 - w/2 = 20 - w.
    struct Case {
        const char* name;
        SHORT vpos;
        XYZ loc;
        XYZ newLoc;
        double textY;
        double shoulderEndX;
    } cases[] = {
        {"text above", 0, {30, 20, 0}, {30, 20, 0}, 20 + gap + boxH / 2, 30 + w / 2},
        {"text on the line: the shoulder stops short", 1, {30, 20, 0}, {30, 20, 0}, 20, 30 - w / 2},
        {"the text point on the end point", 0, {20, 20, 0}, {20 - w / 2, 20, 0}, 20 + gap + boxH / 2, 20 - w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimChamfer> dim = NewChamfer({0, 0, 0}, {20, 20, 0}, c.loc, 2, 45);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        // The vector fixes both the number and the order of the lines: one leg, then one shoulder.
        EXPECT_EQ(LineCodes(dim), (std::vector<LONG>{kChamferPieceLeg, kChamferPieceShoulder}));
        const std::vector<Piece> leg = LinesTagged(dim, kChamferPieceLeg),
                                 shoulder = LinesTagged(dim, kChamferPieceShoulder);
        EXPECT_TRUE(XYNear(leg[0].a, 0, 0) && XYNear(leg[0].b, 20, 20));
        EXPECT_TRUE(XYNear(shoulder[0].a, 20, 20));
        EXPECT_TRUE(XYNear(shoulder[0].b, c.shoulderEndX, 20));
        // Generation may write the text point back, as it does in the last case; in the other two
        // it must stay where it was given.
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), c.newLoc.x, c.newLoc.y));
        const std::vector<Row> rows = Rows(dim);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text, u"C2");
        EXPECT_TRUE(XYNear(rows[0].at, c.newLoc.x, c.textY));
    }
}

TEST_F(ChamferDimTest, TheEndAndTextPointsKeepTheShoulder) {
    // A level shoulder hands its y to the other point: with the end at (25, 25) the text goes to
    // (30, 25), and a text at (40, 10) slides the end along y = x to (10, 10). An upright shoulder
    // does the same with x. In the sloped case the shoulder from (22, 22) to (30, 30) runs
    // parallel to the leg, so a line through (40, 20) in its direction never meets the leg, and
    // the end stays.
    struct Case {
        const char* name;
        XYZ loc;
        XYZ newEnd;
        XYZ locAfterEnd;
        XYZ newLoc;
        XYZ endAfterLoc;
    } cases[] = {
        // The leg runs along y = x from the start at the origin.
        {"horizontal", {30, 20, 0}, {25, 25, 0}, {30, 25, 0}, {40, 10, 0}, {10, 10, 0}},
        {"vertical", {20, 30, 0}, {25, 25, 0}, {25, 30, 0}, {12, 40, 0}, {12, 12, 0}},
        {"sloped: along the old shoulder", {30, 30, 0}, {22, 22, 0}, {30, 30, 0}, {40, 20, 0}, {22, 22, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimChamfer> dim = NewChamfer({0, 0, 0}, {20, 20, 0}, c.loc, 2, 45);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        // The text point is set again after generation, so that each case starts from the position
        // in its table row.
        dim->put_LocPt(Pt(c.loc.x, c.loc.y));
        // Every point on the end point moves with it.
        ASSERT_EQ(dim->put_EPt(Pt(c.newEnd.x, c.newEnd.y)), S_OK);
        for (auto get : {&IKvDbDimChamfer::get_MidFstPt, &IKvDbDimChamfer::get_EPt}) {
            CComPtr<IXYZ> pt;
            (dim.p->*get)(&pt);
            EXPECT_TRUE(XYNear(At(pt), c.newEnd.x, c.newEnd.y));
        }
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), c.locAfterEnd.x, c.locAfterEnd.y));
        // Generated again, so that the text point setter works from the leg and shoulder as they
        // are after the end point has moved.
        Ent(dim)->Generate();
        ASSERT_EQ(dim->put_LocPt(Pt(c.newLoc.x, c.newLoc.y)), S_OK);
        EXPECT_TRUE(XYNear(EndOf(dim), c.endAfterLoc.x, c.endAfterLoc.y));
    }
    CComPtr<IKvDbDimChamfer> dim = NewChamfer({0, 0, 0}, {20, 20, 0}, {30, 20, 0}, 2, 45);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
}

// Which fault it pins: the end-point grip slid on the line of its first drag for the object's life.
TEST_F(ChamferDimTest, TheEndGripSlidesOnTheLegAsItStands) {
    CComPtr<IKvDbDimChamfer> dim = NewChamfer({0, 0, 0}, {10, 10, 0}, {20, 10, 0}, 2, 45);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // As the drags below show, grip 0 moves the start, 1 the end and 2 the text.
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1, 2}));
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = 0;
    // The drag position is projected onto the leg. On the line y = x the point (20, 10) lands at
    // ((20 + 10) / 2, the same) = (15, 15).
    ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(1, 20, 10), &valid), S_OK);
    // Validity is reported as -1, so callers should test for non-zero and not compare with TRUE.
    EXPECT_EQ(valid, -1);
    EXPECT_TRUE(XYNear(EndOf(dim), 15, 15));
    // The start moves: the next drag slides on the new leg (from (0, 10)).
    Ent(dim)->UpdateByGrip(coord, Grip(0, 0, 10), &valid);
    EXPECT_TRUE(XYNear(StartOf(dim), 0, 10));
    // The leg now runs from (0, 10) to (15, 15), in the direction (3, 1). The drag to (30, 10)
    // lies (30, 0) from the start; its projection is 90 / 10 = 9 times (3, 1), or (27, 9), which
    // gives (27, 19).
    Ent(dim)->UpdateByGrip(coord, Grip(1, 30, 10), &valid);
    EXPECT_TRUE(XYNear(EndOf(dim), 27, 19));
    Ent(dim)->UpdateByGrip(coord, Grip(2, 40, 19), &valid);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 40, 19));
    // UpdateGripPosition works the other way round: the grip starts at (0, 0) and takes over the
    // end point of the chamfer.
    CComPtr<IKvGrip> where = Grip(1, 0, 0);
    ASSERT_EQ(Ent(dim)->UpdateGripPosition(coord, where, &valid), S_OK);
    CComPtr<IXYZ> pos;
    where->get_Position(&pos);
    EXPECT_TRUE(XYNear(At(pos), 27, 19));
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(coord, nullptr, &valid), E_INVALIDARG);
    const std::vector<BYTE> before = Saved(dim);
    // Asking for the grips must only read the chamfer, hence the records compared before and
    // after.
    GripIds(dim);
    EXPECT_EQ(Saved(dim), before);
}

TEST_F(ChamferDimTest, CopiesTransformsAndFollowsTheEdge) {
    CComPtr<IKvDbObject> edge = Line(0, 0, 10, 10);
    CComPtr<IKvDbRefPt> start = RefPt(5, 5);
    Bind(start, edge);
    CComPtr<IKvDbDimChamfer> dim = NewChamferOn(start, {15, 20, 0}, {25, 20, 0}, 2, 30, u"", 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IKvDbDimChamfer> copy;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimChamfer, &copy), S_OK);
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(dim)), S_OK);
    EXPECT_TRUE(XYNear(EndOf(copy), 15, 20));
    double angle = 0;
    copy->get_Angle(&angle);
    EXPECT_EQ(angle, 30.0);
    EXPECT_EQ(TextOf(copy), TextOf(dim));
    // Which fault it pins: copied through the setters of a generated target, the middle points ran together.
    CComPtr<IKvDbDimChamfer> source = NewChamfer({0, 0, 0}, {15, 20, 0}, {25, 20, 0}, 2, 45);
    // The three points are set apart in the source, while in the generated target they coincide at
    // (8, 8). Setting the end point carries along the points that lie on it, so only a copy that
    // goes past that rule keeps them apart.
    source->put_MidFstPt(Pt(1, 2));
    source->put_MidSndPt(Pt(3, 4));
    source->put_EPt(Pt(5, 6));
    CComPtr<IKvDbDimChamfer> generated = NewChamfer({0, 0, 0}, {8, 8, 0}, {12, 8, 0}, 2, 45);
    ASSERT_EQ(Ent(generated)->Generate(), S_OK);
    ASSERT_EQ(Obj(generated)->CopyFrom(Obj(source)), S_OK);
    int k = 0;
    for (auto get :
         {&IKvDbDimChamfer::get_MidFstPt, &IKvDbDimChamfer::get_MidSndPt, &IKvDbDimChamfer::get_EPt}) {
        CComPtr<IXYZ> pt;
        (generated.p->*get)(&pt);
        // The expected points follow from k: (1, 2), (3, 4) and (5, 6) for 0, 1 and 2.
        EXPECT_TRUE(XYNear(At(pt), 1 + 2 * k, 2 + 2 * k)) << k;
        ++k;
    }
    CComPtr<IKvDbDimLeader> leader;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimLeader, &leader), S_OK);
    const std::vector<BYTE> before = Saved(copy);
    // A leader is another class of dimension, so the copy answers S_FALSE and leaves even the
    // common fields alone.
    EXPECT_EQ(Obj(copy)->CopyFrom(Obj(leader)), S_FALSE);
    EXPECT_EQ(Saved(copy), before);

    // The edge moves: the start point follows it.
    CComQIPtr<IGeLineSeg>(edge)->SetCoords(10, 0, 0, 20, 10, 0);
    // The start was bound at the middle of the edge. The moved edge runs from (10, 0) to (20, 10),
    // whose middle is (15, 5), and both the start point and the first end of the leg must be there
    // after generation.
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_TRUE(XYNear(StartOf(dim), 15, 5));
    EXPECT_TRUE(XYNear(LinesTagged(dim, kChamferPieceLeg)[0].a, 15, 5));
    // The start point is among the relations; once its edge is gone the chamfer is no longer valid.
    BOOL relate = FALSE;
    ASSERT_EQ(Obj(dim)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), edge, &relate), S_OK);
    EXPECT_TRUE(relate);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
    // Clearing the object pointer in the edge's PID stands for an edge that is gone. It is
    // restored right after the check, because the edge is still alive and is released later as
    // usual.
    PID* pid = CPIDManager::GetSelfPID(edge);
    IKvDbObject* object = pid->m_pObject;
    pid->m_pObject = nullptr;
    EXPECT_EQ(Obj(dim)->AssertValid(), S_FALSE);
    pid->m_pObject = object;

    // All cases begin with the end point at (15, 20). Moving adds (1, 2), a quarter turn maps (x,
    // y) to (-y, x), scaling doubles both coordinates, and the mirror in the x axis changes the
    // sign of y.
    struct Case {
        const char* name;
        std::function<void(IKvDbEntity*)> op;
        XYZ end;
    } cases[] = {
        {"moved", [&](IKvDbEntity* e) { e->Move(Pt(0, 0), Pt(1, 2)); }, {16, 22, 0}},
        {"turned", [&](IKvDbEntity* e) { e->Rotate(Pt(0, 0), kHalfPi); }, {-20, 15, 0}},
        {"scaled", [&](IKvDbEntity* e) { e->Scale(Pt(0, 0), 2.0); }, {30, 40, 0}},
        {"mirrored", [&](IKvDbEntity* e) { e->Mirror(Pt(0, 0), Pt(1, 0), nullptr); }, {15, -20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chamfer is made for each case, so the transforms do not add up. Its start is free,
        // so no edge can pull it back.
        CComPtr<IKvDbDimChamfer> d = NewChamfer({5, 5, 0}, {15, 20, 0}, {25, 20, 0}, 2, 45);
        c.op(Ent(d));
        EXPECT_TRUE(XYNear(EndOf(d), c.end.x, c.end.y));
    }
}

} // namespace
