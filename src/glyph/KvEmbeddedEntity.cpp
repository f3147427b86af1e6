/*
 * Makes host objects and uses them to prepare, measure, move, press and draw an entity that stands
 * in a text as a glyph. Attributes, leader points and colour are put on the entity first;
 * measuring, moving and pressing then work on the box and display pieces that its generation left.
 * Moving and pressing change those pieces in place and recalculate the box, so a measure taken
 * earlier no longer holds. Drawing shifts the device instead of the entity. A missing factory or
 * interface makes a helper return null or false or do nothing.
 */
#include "src/glyph/KvEmbeddedEntity.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvGlobalData.h"
#include "host/math/CMatrix.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <cmath>

namespace {

// The factory is asked for anew on each call and not cached, so the answer follows what the host
// has installed at that moment. A failed query leaves the pointer null, which callers treat like
// no factory.
CComPtr<IKvClassFactoryList> Factory() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (CKvGlobalData::GetCCFL(&unknown) && unknown)
        unknown->QueryInterface(&factory);
    return factory;
}

template <class Q>
CComPtr<Q> NewObject(bool i_bMath, LONG i_lNumber) {
    return KvNewHostObject<Q>(i_bMath, i_lNumber);
}

} // namespace

// Both objects must exist before either is filled, so a caller gets a finished matrix or null. The
// origin is the fixed point of the scaling: a piece away from it moves as well as changing size.
CComPtr<IMatrix> KvScaleMatrix(double i_dSx, double i_dSy, double i_dSz) {
    CComPtr<IMatrix> mat = NewObject<IMatrix>(true, MoMatrix);
    CComPtr<IXYZ> origin = NewObject<IXYZ>(true, MoXYZ);
    if (mat == nullptr || origin == nullptr)
        return nullptr;
    mat->Init();
    origin->PutXYZ(0.0, 0.0, 0.0);
    mat->SetScaleByPt(origin, i_dSx, i_dSy, i_dSz);
    return mat;
}

namespace {

bool IsTrue(VARIANT_BOOL i_vb) {
    return i_vb == VARIANT_TRUE;
}

// The colour a text has when its attribute names none.
constexpr DWORD kUnsetColor = 0xFFFFFFFF;

} // namespace

CComPtr<IUnknown> KvNewHostObject(bool i_bMath, LONG i_lNumber) {
    CComPtr<IUnknown> created;
    CComPtr<IKvClassFactoryList> factory = Factory();
    if (factory == nullptr)
        return created;
    // The flag picks the number space: the same number means one thing to the math creator and
    // another to the database creator.
    const HRESULT hr = i_bMath ? factory->CreateMathObject(i_lNumber, nullptr, &created)
                               : factory->CreateDbObject(i_lNumber, nullptr, &created);
    // Whatever a failed call may have stored is dropped, so callers need to test only for null.
    if (FAILED(hr))
        created.Release();
    return created;
}

bool KvHasHostFactory() {
    return Factory() != nullptr;
}

CComPtr<IUnknown> KvNewListObject(LONG i_lNumber) {
    CComPtr<IUnknown> created;
    CComPtr<IKvClassFactoryList> factory = Factory();
    const CComBSTR list(kCcflListName);
    if (factory == nullptr || list.m_str == nullptr ||
        FAILED(factory->CreateFromList(i_lNumber, list.m_str, nullptr, &created)))
        created.Release();
    return created;
}

// All bits set is the one value that means no colour; 0 is a real colour and is returned as it is.
// The root starts at 0, so a failed GetRoot falls back to the attribute's value. The cast relies
// on the root being the address of a CKvGlyphCompChapter.
DWORD KvEmbeddedColorOf(const GlyphAtt& i_Att, IKvDbText* i_ipOwner) {
    if (i_Att.ulColor != kUnsetColor || i_ipOwner == nullptr)
        return i_Att.ulColor;
    LONG_PTR root = 0;
    i_ipOwner->GetRoot(&root);
    const auto* chapter = reinterpret_cast<const CKvGlyphCompChapter*>(root);
    return chapter != nullptr ? chapter->GetTxtColor() : i_Att.ulColor;
}

CComPtr<IKvColor> KvNewEncodedColor(DWORD i_dwColor) {
    CComPtr<IKvColor> color = NewObject<IKvColor>(false, DoColor);
    if (color != nullptr)
        color->put_Color(static_cast<LONG>(i_dwColor));
    return color;
}

CComPtr<IKvDbObject> KvOwnerLineType(IKvDbText* i_ipOwner) {
    CComPtr<IKvAttribData> att;
    CComPtr<IKvDbObject> lineType;
    if (CComQIPtr<IKvDbEntity> owner(i_ipOwner); owner == nullptr || FAILED(owner->GetAttData(&att)) ||
                                                 att == nullptr || FAILED(att->get_LineType(&lineType)))
        lineType.Release();
    return lineType;
}

// The attribute data is read, changed and set back as a whole, so values not touched here survive.
void KvSetEmbeddedAttData(IKvDbEntity* i_ipEntity, IKvColor* i_ipColor, IKvDbText* i_ipOwner) {
    CComPtr<IKvAttribData> att;
    if (i_ipEntity == nullptr || FAILED(i_ipEntity->GetAttData(&att)) || att == nullptr)
        return;
    // The symbol is drawn in the line type of the text it stands in.
    if (CComPtr<IKvDbObject> lineType = KvOwnerLineType(i_ipOwner); lineType != nullptr)
        att->put_LineType(lineType);
    // Without a colour object the RGB flag is still written, while the colour already in the data
    // stays.
    LONG flag = kKvColorFlagRGB;
    if (i_ipColor != nullptr) {
        att->put_Color(i_ipColor);
        // The answers start as false, so a query that fails counts as no. The tests below run in
        // order, and by block wins over by layer and foreground.
        VARIANT_BOOL byBlock = VARIANT_FALSE, byLayer = VARIANT_FALSE, foreground = VARIANT_FALSE;
        i_ipColor->IsByBlock(&byBlock);
        i_ipColor->IsByLayer(&byLayer);
        i_ipColor->IsForeground(&foreground);
        flag = IsTrue(byBlock)      ? kKvColorFlagByBlock
               : IsTrue(byLayer)    ? kKvColorFlagByLayer
               : IsTrue(foreground) ? kKvColorFlagForeground
                                    : kKvColorFlagRGB;
    }
    att->put_ColorFlag(flag);
    att->put_LineTypeFlag(kKvLineTypeFlagByBlock);
    att->put_LineWidthFlag(kKvLineWidthFlagByBlock);
    i_ipEntity->SetAttData(att);
}

CComPtr<IKvDbRefPt> KvNewOriginStart() {
    CComPtr<IXYZ> point = NewObject<IXYZ>(true, MoXYZ);
    CComPtr<IKvDbRefPt> start;
    // The start is created inside the condition, after the point has been tested, so no start is
    // made when there is no point for it.
    if (point == nullptr || (start = NewObject<IKvDbRefPt>(false, DoDbRefPt)) == nullptr)
        return nullptr;
    point->PutXYZ(0.0, 0.0, 0.0);
    start->put_type(0);
    start->SetCalcPt(point);
    return start;
}

void KvPutOriginPoints(IKvIXYZColl* io_ipPoints) {
    if (io_ipPoints == nullptr)
        return;
    CComPtr<IXYZ> points[2];
    for (CComPtr<IXYZ>& point : points)
        if ((point = NewObject<IXYZ>(true, MoXYZ)) != nullptr)
            point->PutXYZ(0.0, 0.0, 0.0);
    // The new points are made before the list is emptied. The old points go even when creation
    // failed, so the list ends with two, one or no points.
    io_ipPoints->RemoveAll();
    for (const CComPtr<IXYZ>& point : points)
        if (point != nullptr)
            io_ipPoints->AddTail(point, nullptr);
}

// Only the RGB value changes; the colour flag stays as it was. The colour is read before the
// attribute data is fetched, so a colour that gives no value leaves the entity untouched.
CComPtr<IKvAttribData> KvSetEmbeddedRGB(IKvDbEntity* i_ipEntity, IKvColor* i_ipColor) {
    CComPtr<IKvAttribData> data;
    LONG rgb = 0;
    if (i_ipEntity == nullptr || i_ipColor == nullptr || FAILED(i_ipColor->get_Color(&rgb)) ||
        FAILED(i_ipEntity->GetAttData(&data)) || data == nullptr)
        return nullptr;
    data->put_RGBColor(static_cast<DWORD>(rgb));
    i_ipEntity->SetAttData(data);
    return data;
}

bool KvMeasureEmbedded(IKvDbEntity* i_ipEntity, double& o_dWidth, double& o_dHeight) {
    o_dWidth = o_dHeight = 0.0;
    // The corners are read as they stand: a box object would only carry the same four numbers.
    double maxX = 0.0, maxY = 0.0, minX = 0.0, minY = 0.0;
    if (i_ipEntity == nullptr || FAILED(i_ipEntity->GetBoxCoord(&minX, &minY, &maxX, &maxY)))
        return false;
    // The absolute difference makes the order of the corners irrelevant: y values of 0 and -3.5
    // give a height of 3.5.
    o_dWidth = std::fabs(maxX - minX);
    o_dHeight = std::fabs(maxY - minY);
    return true;
}

// Everything that can be missing is checked before the first piece moves, so false means the
// entity is as it was.
bool KvMoveEmbedded(IKvDbEntity* i_ipEntity, double i_dDx, double i_dDy) {
    CComPtr<IMatrix> move = NewObject<IMatrix>(true, MoMatrix);
    CComPtr<IKvDispData> disp;
    if (i_ipEntity == nullptr || move == nullptr || FAILED(i_ipEntity->GetDispData(&disp)) || disp == nullptr)
        return false;
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> list;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&list)) || list == nullptr)
        return false;
    // The unit matrix moved by the offset, as the matrix object's own move makes it, without a point
    // object to carry the offset.
    CMatrix translation, unit;
    translation.InitToMove(CVector(i_dDx, i_dDy, 0.0));
    const CMatrix moved = translation * unit;
    move->SetCMatrix(&moved);
    LONG_PTR pos = 0;
    list->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (SUCCEEDED(list->GetNext(&pos, &piece)) && piece != nullptr)
            piece->Trans(move);
    }
    // Trans acted on the pieces and not on the entity, so without this step KvMeasureEmbedded and
    // KvDrawEmbeddedByBox would still read the box of the old place.
    if (CComQIPtr<IKvDisplay> display(i_ipEntity); display != nullptr)
        display->CalBox();
    return true;
}

// With factors 0.5 and 0.8, sx is 0.4: matrix a scales by (0.4, 0.8, 0.8) and b by 0.4 each way. A
// line piece 10 by 10 becomes 4 by 8, while a circle of radius 5 gets radius 2 and stays round.
// The pieces are changed in place, so pressing again without a new generation multiplies the
// factors.
void KvPressEmbedded(IKvDbEntity* i_ipEntity, double i_dXScale, double i_dYScale, bool i_bScaleFirstText) {
    if (i_ipEntity == nullptr)
        return;
    const double sx = i_dXScale * i_dYScale;
    CComPtr<IMatrix> a = KvScaleMatrix(sx, i_dYScale, i_dYScale);
    const double m = std::min(sx, i_dYScale);
    CComPtr<IMatrix> b = KvScaleMatrix(m, m, m);
    if (a == nullptr || b == nullptr)
        return;
    CComPtr<IKvDispData> disp;
    VARIANT_BOOL empty = VARIANT_TRUE;
    if (FAILED(i_ipEntity->GetDispData(&disp)) || disp == nullptr)
        return;
    // Generation may put new display data in place, so the old pointer is released and the data
    // fetched again. If it is still empty there is nothing to press. A failed first IsEmpty counts
    // as not empty.
    if (SUCCEEDED(disp->IsEmpty(&empty)) && IsTrue(empty)) {
        i_ipEntity->Generate();
        disp.Release();
        if (FAILED(i_ipEntity->GetDispData(&disp)) || disp == nullptr || FAILED(disp->IsEmpty(&empty)) ||
            IsTrue(empty))
            return;
    }
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbEntColl> list;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&list)) || list == nullptr)
        return;
    CComPtr<IKvAttribData> att;
    i_ipEntity->GetAttData(&att);
    bool firstText = true;
    LONG_PTR pos = 0;
    list->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (FAILED(list->GetNext(&pos, &piece)) || piece == nullptr)
            continue;
        // The order of the tests decides: a piece that answers as a text is never treated as a
        // circle.
        if (CComQIPtr<IKvDbText> text(piece); text != nullptr) {
            text->Press(a);
            piece->SetAttData(att);
            if (firstText && i_bScaleFirstText)
                piece->Trans(b);
            // Cleared whether or not b was applied, so just the first text in list order can get
            // the extra scaling.
            firstText = false;
        } else if (CComQIPtr<IGeCircle> circle(piece); circle != nullptr) {
            piece->Trans(b);
        } else {
            piece->Trans(a);
        }
    }
    // The entity's box follows its pressed pieces.
    if (CComQIPtr<IKvDisplay> display(i_ipEntity); display != nullptr)
        display->CalBox();
}

void KvDrawEmbedded(const CKvGlyph& i_Glyph, IKvDisplay* i_ipEntity, IKvGiDevice* i_ipDevice,
                    double i_dOffsetX, double i_dOffsetY) {
    if (i_ipEntity == nullptr || i_ipDevice == nullptr)
        return;
    double x = -1.0, y = -1.0;
    i_Glyph.GetRootCache(x, y);
    // A cached x of exactly -1 stands for an unfilled cache; y is not tested.
    if (x == -1.0)
        i_Glyph.GetRootPos(x, y);
    i_ipDevice->PushTransMatrix(0);
    i_ipDevice->AddTranslate(x + i_dOffsetX, y + i_dOffsetY);
    // The entity's Draw may change pen colour and line width, so both are saved before it and put
    // back after it, ahead of the pop that ends the translation.
    DWORD pen = 0;
    double width = 0.0;
    i_ipDevice->GetPenColor(&pen);
    i_ipDevice->GetLineWidth(&width);
    i_ipEntity->Draw(i_ipDevice);
    i_ipDevice->SetPenColor(pen);
    i_ipDevice->SetLineWidth(width);
    i_ipDevice->PopTransMatrix(0);
}

// A box from (2, -3) to (6, 1) gives the offset (-2, -1), which brings its top-left corner (2, 1)
// to the glyph's place. Without a box the offset is 0, whatever a failed call wrote.
void KvDrawEmbeddedByBox(const CKvGlyph& i_Glyph, IKvDbEntity* i_ipEntity, IKvGiDevice* i_ipDevice) {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    if (i_ipEntity == nullptr || FAILED(i_ipEntity->GetBoxCoord(&minX, &minY, &maxX, &maxY)))
        minX = maxY = 0.0;
    KvDrawEmbedded(i_Glyph, CComQIPtr<IKvDisplay>(i_ipEntity), i_ipDevice, -minX, -maxY);
}
