/*
 * Makes cuts, styles, colours and views through the host's factories and reads back what a
 * generated or saved cut holds. Cut joins a style, a type and points; once a test has called
 * Generate, DispPieces fetches the cut's piece collection, Pieces walks it and Read turns each
 * entity into a plain Piece. OwnData works on the saved record instead and strips what stands
 * around the cut's own bytes. A failed creation by class id is recorded as a test failure and
 * gives back null, so callers run on with null.
 */
#include "tests/symbol/cuts/CutsFixture.h"

#include "host/db/RefPtObjects.h"
#include "host/db/StyleObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

CComPtr<IKvCutsStyle> KvCutsTest::CutsStyle() const {
    CComPtr<IKvCutsStyle> style;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvCutsStyle, &style), S_OK);
    if (style == nullptr)
        return style;
    style->put_TxtStyle(m_ipStyle);
    style->put_TxtHeight(5.0);
    style->put_Scale(1.0);
    // The arrow tests count on stems of twice this size, 2 x 4 = 8, and so on free ends at y 8 or
    // -8.
    style->put_ArrowSize(4.0);
    style->put_ArrowStyle(1);
    style->put_IsArrowVisible(VARIANT_TRUE);
    style->put_IsISOArrow(VARIANT_FALSE);
    style->put_ArrowOffsetType(0);
    // A segment shorter than two strokes becomes one thick line: at paper scale 1 and plane line
    // state 0 a length of 20 has strokes 0 to 6 and 14 to 20, a length of 10 a single one.
    style->put_BaseLnLength(6.0);
    style->put_BaseLnWidth(0.7);
    style->put_PlaneLineVisibleState(0);
    return style;
}

CComPtr<IKvDbDimCuts> KvCutsTest::Cut(IKvCutsStyle* i_ipStyle,
                                      std::initializer_list<std::pair<double, double>> i_Pts,
                                      LONG i_lType) const {
    CComPtr<IKvDbDimCuts> cut;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvDbDimCuts, &cut), S_OK);
    if (cut == nullptr)
        return cut;
    Obj(cut)->Validate(TRUE, nullptr);
    if (i_ipStyle != nullptr)
        EXPECT_EQ(cut->put_CutsStyle(i_ipStyle), S_OK);
    cut->put_type(i_lType);
    CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    for (const auto& [x, y] : i_Pts)
        pts->AddTail(Pt(x, y), nullptr);
    EXPECT_EQ(cut->put_CutsPts(pts), S_OK);
    return cut;
}

// Both casts are unchecked, so the pointer has to come from a CKvDbDimCuts. The reference holds no
// count: the caller keeps the cut alive while using it.
CKvDbDimCuts& KvCutsTest::Impl(IKvDbDimCuts* i_ipCut) {
    return static_cast<CKvDbDimCuts&>(*static_cast<IDispatchImpl<IKvDbDimCuts>*>(i_ipCut));
}

CComPtr<IKvDbEntity> KvCutsTest::Ent(IUnknown* i_ipObj) {
    return CComQIPtr<IKvDbEntity>(i_ipObj);
}

CComPtr<IKvDbObject> KvCutsTest::Obj(IUnknown* i_ipObj) {
    return CComQIPtr<IKvDbObject>(i_ipObj);
}

CComPtr<IKvColor> KvCutsTest::Colour(DWORD i_dwRgb) const {
    CComPtr<IKvColor> colour = m_host.Db<IKvColor>(DoColor);
    if (colour != nullptr)
        colour->put_Color(static_cast<LONG>(i_dwRgb));
    return colour;
}

CComPtr<IKvDbObject> KvCutsTest::View(double i_dX, double i_dY) const {
    CComPtr<InsertedObject> insert;
    EXPECT_EQ(KvCreateByClsid(CLSID_KvBlockInsert, &insert), S_OK);
    if (insert == nullptr)
        return nullptr;
    CComQIPtr<IKvDbObject> obj(insert);
    CPIDManager::SetSelfPID(obj);
    MoveView(obj, i_dX, i_dY);
    return CComPtr<IKvDbObject>(obj);
}

void KvCutsTest::MoveView(IKvDbObject* i_ipView, double i_dX, double i_dY) const {
    // The matrix is made anew and replaces the old one, so the arguments are a place and not a
    // step: a view at (100, 50) sent to (105, 53) moves by (5, 3).
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    mat->Move(Pt(i_dX, i_dY));
    EXPECT_EQ(CComQIPtr<InsertedObject>(i_ipView)->SetMatrix(mat), S_OK);
}

KvCutsTest::Piece KvCutsTest::Read(IKvDbEntity* i_ipEnt) {
    Piece p;
    CComPtr<IKvAttribData> att;
    if (SUCCEEDED(i_ipEnt->GetAttData(&att)) && att != nullptr) {
        CComPtr<IKvColor> colour;
        att->get_ColorFlag(&p.lColorFlag);
        att->get_RGBColor(&p.dwRgb);
        att->get_LineWidthFlag(&p.lWidthFlag);
        att->get_LineWidth(&p.fWidth);
        att->get_LineTypeFlag(&p.lTypeFlag);
    }
    if (CComQIPtr<IKvDbText> text(i_ipEnt); text != nullptr) {
        p.kind = Piece::Text;
        CComPtr<IXYZ> at;
        text->GetInsertPt(&at);
        p.a = At(at);
        text->GetTextHeight(&p.dTextHeight);
        CComBSTR contents;
        text->GetNonFormatGontents(&contents);
        p.text = std::u16string(pravel::com::BstrView(contents));
    } else if (CComQIPtr<IGeLineSeg> line(i_ipEnt); line != nullptr) {
        p.kind = Piece::Line;
        CComQIPtr<IGeCurve> curve(line);
        CComPtr<IXYZ> s, e;
        curve->GetStartPt(&s);
        curve->GetEndPt(&e);
        p.a = At(s);
        p.b = At(e);
    } else {
        // The box is worked out before its corners are read; BoxHolds needs a as the low corner
        // and b as the high one.
        i_ipEnt->CalBox();
        i_ipEnt->GetBoxCoord(&p.a.x, &p.a.y, &p.b.x, &p.b.y);
    }
    return p;
}

std::vector<KvCutsTest::Piece> KvCutsTest::Pieces(IKvDbEntColl* i_ipColl) {
    std::vector<Piece> out;
    LONG_PTR pos = 0;
    if (i_ipColl == nullptr)
        return out;
    i_ipColl->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> ent;
        // Leaving at a failure keeps a GetNext that does not move the position from looping for
        // ever; the pieces read so far are returned.
        if (FAILED(i_ipColl->GetNext(&pos, &ent)) || ent == nullptr)
            break;
        out.push_back(Read(ent));
    }
    return out;
}

std::vector<KvCutsTest::Piece> KvCutsTest::DispPieces(IUnknown* i_ipCut) {
    CComPtr<IKvDispData> disp;
    Ent(i_ipCut)->GetDispData(&disp);
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> coll;
    // A null disp also ends here, as querying null gives null. A failed call reads as no pieces
    // too.
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)))
        return {};
    return Pieces(coll);
}

std::vector<KvCutsTest::Piece> KvCutsTest::OfKind(const std::vector<Piece>& i_Pieces, int i_iKind) {
    std::vector<Piece> out;
    for (const Piece& p : i_Pieces)
        if (p.kind == i_iKind)
            out.push_back(p);
    return out;
}

Bytes KvCutsTest::OwnData(IUnknown* i_ipCut) {
    CComPtr<IKvAttribData> att;
    CComPtr<IKvDispData> disp;
    Ent(i_ipCut)->GetAttData(&att);
    Ent(i_ipCut)->GetDispData(&disp);
    // Serialised again from the live objects, so its size needs no constant. If these bytes do not
    // stand in the record where expected, the result is empty instead of shifted.
    const Bytes common = Concat({OwnRecord(att.p), OwnRecord(disp.p)});
    const Bytes record = SavedRecord(Obj(i_ipCut));
    // The header, the data block's length, the common data.
    const std::size_t at = kKvDbObjectHeaderSize + 1 + 4;
    if (record.size() < at + common.size() ||
        !std::equal(common.begin(), common.end(), record.begin() + static_cast<long>(at)))
        return {};
    LONG length = 0;
    // Low byte first: 10 01 00 00 in hex is 16 + 256 = 272. The length counts from behind its own
    // field and takes in the common data; if that were 80 bytes, 192 would be the cut's own.
    for (int i = 0; i < 4; ++i)
        length |= static_cast<LONG>(record[kKvDbObjectHeaderSize + 1 + i]) << (8 * i);
    const std::size_t end = kKvDbObjectHeaderSize + 1 + 4 + static_cast<std::size_t>(length);
    // A negative length fails here as well: -1 wraps round in size_t, which puts end one byte
    // before at.
    if (end > record.size() || end < at + common.size())
        return {};
    return Bytes(record.begin() + static_cast<long>(at + common.size()),
                 record.begin() + static_cast<long>(end));
}

std::vector<XYZ> KvCutsTest::CutPoints(IKvDbDimCuts* i_ipCut) {
    std::vector<XYZ> out;
    ULONG_PTR n = 0;
    i_ipCut->GetCutsPtsCount(&n);
    for (ULONG_PTR i = 0; i < n; ++i) {
        CComPtr<IXYZ> pt;
        i_ipCut->GetCutsPt(i, &pt);
        out.push_back(At(pt));
    }
    return out;
}

::testing::AssertionResult Near3(const XYZ& i_Pt, double i_dX, double i_dY, double i_dZ, double i_dTol) {
    // Each axis is held to the tolerance by itself, and a NaN coordinate fails, since no
    // comparison with it is true.
    if (std::fabs(i_Pt.x - i_dX) <= i_dTol && std::fabs(i_Pt.y - i_dY) <= i_dTol &&
        std::fabs(i_Pt.z - i_dZ) <= i_dTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << i_dX << ", " << i_dY << ", " << i_dZ << "), got ("
                                         << i_Pt.x << ", " << i_Pt.y << ", " << i_Pt.z << ")";
}

bool BoxHolds(const KvCutsTest::Piece& i_Piece, const XYZ& i_Pt, double i_dTol) {
    return i_Pt.x >= i_Piece.a.x - i_dTol && i_Pt.x <= i_Piece.b.x + i_dTol &&
           i_Pt.y >= i_Piece.a.y - i_dTol && i_Pt.y <= i_Piece.b.y + i_dTol;
}

Bytes XyzRecord(double i_dX, double i_dY, double i_dZ) {
    return Concat({LeF64(i_dX), LeF64(i_dY), LeF64(i_dZ)});
}
