// The process-planning special sign: its frame and fitted text by shape, drawing, the setters, copying,
// transforms and its record.
#include "tests/entity/TextFixture.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IMatrix.h"
#include "platform/com/Stream.h"
#include "src/entity/CKvCappSpecialSign.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/ObjectRecord.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Builds signs of a given shape and height and checks the geometry they generate against worked
// numbers. Generate fills the display data; Frame turns its circles and lines into PieceShape
// records, and TextPoint reads where the inner text was placed. A sign hangs from its location: x
// grows to the right and y runs down from 0 to minus the height. The remaining tests draw, copy,
// move, save and load signs, and usually generate again to see that the stored members alone
// rebuild the same frame.
struct PieceShape {
    bool bCircle = false;
    double d[4] = {}; // circle: centre x, y, radius; line: start x, y, end x, y
};

class SpecialSignTest : public KvTextTest {
protected:
    // Validates but does not generate, so a test must call Generate itself before it reads the
    // frame or the text position.
    CComPtr<IKvCappSpecialSign> NewSign(INT i_iType, double i_dHeight, const char16_t* i_sContent = u"A") {
        CComPtr<IKvCappSpecialSign> sign;
        EXPECT_EQ(KvCreateByClsid(CLSID_KvCappSpecialSign, &sign), S_OK);
        if (sign == nullptr)
            return sign;
        sign->SetStyleType(i_iType);
        sign->SetSignHeight(i_dHeight);
        sign->SetTextStyle(m_ipStyle);
        sign->SetContent(CComBSTR(i_sContent));
        CComQIPtr<IKvDbObject>(sign)->Validate(TRUE, nullptr);
        return sign;
    }
    // The downcast holds because each sign in these tests is made from CLSID_KvCappSpecialSign; it
    // gives access to the inner text, which the tests reach through Text().
    static CKvCappSpecialSign& Impl(IKvCappSpecialSign* i_ipSign) {
        return static_cast<CKvCappSpecialSign&>(*i_ipSign);
    }
    // The frame pieces of the display data (the text piece, which comes last, left out).
    static std::vector<PieceShape> Frame(IKvCappSpecialSign* i_ipSign) {
        std::vector<PieceShape> out;
        CComPtr<IKvDispData> disp;
        CComQIPtr<IKvDbEntity>(i_ipSign)->GetDispData(&disp);
        CComPtr<IKvDbEntColl> coll;
        CComQIPtr<IKvDispDataPieces>(disp)->GetPieceColl(&coll);
        LONG_PTR pos = 0;
        coll->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbEntity> piece;
            coll->GetNext(&pos, &piece);
            PieceShape shape;
            // The circle is tried first: a circle may also answer as a curve, and would then be
            // recorded by its end points instead of its centre and radius. A piece that is neither
            // is skipped, which is how the text drops out.
            if (CComQIPtr<IGeCircle> circle(piece); circle != nullptr) {
                CComPtr<IXYZ> c;
                circle->GetCenter(&c);
                double z = 0.0;
                c->GetXYZ(&shape.d[0], &shape.d[1], &z);
                circle->GetRadius(&shape.d[2]);
                shape.bCircle = true;
                out.push_back(shape);
            } else if (CComQIPtr<IGeCurve> curve(piece); curve != nullptr) {
                CComPtr<IXYZ> s, e;
                curve->GetStartPt(&s);
                curve->GetEndPt(&e);
                double z = 0.0;
                s->GetXYZ(&shape.d[0], &shape.d[1], &z);
                e->GetXYZ(&shape.d[2], &shape.d[3], &z);
                out.push_back(shape);
            }
        }
        return out;
    }
    // Reads the inner text's insertion point. With the centred placement checked below, this is
    // the middle of the text's area rather than a corner.
    static XYZ TextPoint(IKvCappSpecialSign* i_ipSign) {
        CComPtr<IXYZ> pt;
        Impl(i_ipSign).Text()->GetInsertPt(&pt);
        XYZ p;
        pt->GetXYZ(&p.x, &p.y, &p.z);
        return p;
    }
};

// Wide enough for the rounded figures in the table: 11.547 stands for 11.547005, for example.
constexpr double kTol = 1e-4;

TEST_F(SpecialSignTest, EachShapeBuildsItsFrameAndFitsTheTextIntoIt) {
    struct Case {
        INT iType;
        std::vector<PieceShape> frame;
        XYZ textPt;
        double dAreaH, dAreaW;
    };
    // Half the side of an equilateral triangle of height 10: the side is 20/√3 = 11.547, so the
    // apex lies at x = 5.7735.
    const double r3 = 10.0 / std::numbers::sqrt3;
    // In every row the text area is half the sign's height, 5 of 10, and as wide as the shape
    // allows there. In the circle of radius 5 the chord 2.5 from the centre is 2·√(25 − 6.25) =
    // 8.66025. The square gives its full 10. In the triangle the area stands on the base from y =
    // -10 to -5, where the shape is half its side wide, 5.7735, so the text's centre is at y =
    // -7.5.
    const Case cases[] = {
        {0, {{true, {5, -5, 5, 0}}}, {5, -5, 0}, 5, 8.66025},
        {1,
         {{false, {0, 0, 10, 0}},
          {false, {10, 0, 10, -10}},
          {false, {10, -10, 0, -10}},
          {false, {0, -10, 0, 0}}},
         {5, -5, 0},
         5,
         10},
        {2,
         {{false, {5.7735, 0, 11.547, -10}}, {false, {11.547, -10, 0, -10}}, {false, {0, -10, 5.7735, 0}}},
         {r3, -7.5, 0},
         5,
         5.7735},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iType);
        CComPtr<IKvCappSpecialSign> sign = NewSign(c.iType, 10.0);
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(sign)->Generate(), S_OK);
        const std::vector<PieceShape> frame = Frame(sign);
        // The sizes must agree before the loop indexes both lists together. The order of the
        // pieces counts too, since they are compared one by one.
        ASSERT_EQ(frame.size(), c.frame.size());
        for (std::size_t i = 0; i < frame.size(); ++i) {
            EXPECT_EQ(frame[i].bCircle, c.frame[i].bCircle);
            // A circle fills only three of the four numbers.
            for (int k = 0; k < (frame[i].bCircle ? 3 : 4); ++k)
                EXPECT_NEAR(frame[i].d[k], c.frame[i].d[k], kTol) << "piece " << i << " value " << k;
        }
        const XYZ pt = TextPoint(sign);
        EXPECT_NEAR(pt.x, c.textPt.x, kTol);
        EXPECT_NEAR(pt.y, c.textPt.y, kTol);
        IKvDbText* text = Impl(sign).Text();
        double h = 0, areaH = 0, areaW = 0;
        // Starting at -1 keeps an output that was not written from passing as a real setting.
        INT align = -1, fit = -1;
        text->GetTextHeight(&h);
        text->GetAreaHeight(&areaH);
        text->GetAreaWidth(&areaW);
        text->GetTextAlign(&align);
        text->GetFitMode(&fit);
        EXPECT_DOUBLE_EQ(h, 5.0);
        EXPECT_NEAR(areaH, c.dAreaH, kTol);
        EXPECT_NEAR(areaW, c.dAreaW, kTol);
        EXPECT_EQ(align, 4);
        EXPECT_EQ(fit, 1);
        EXPECT_EQ(Contents(text), u"A");
    }
}

TEST_F(SpecialSignTest, EachShapeDrawsItsFrameAndText) {
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-50, -50, 50, 50);
    for (INT type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        CComPtr<IKvCappSpecialSign> sign = NewSign(type, 10.0);
        CComQIPtr<IKvDbEntity>(sign)->Generate();
        device.Obj().Clear();
        EXPECT_EQ(CComQIPtr<IKvDisplay>(sign)->Draw(device.Itf()), S_OK);
        const auto& trace = device.Obj().GetTrace();
        // Counts the trace lines that begin with the given name.
        const auto count = [&](const char* name) {
            return std::count_if(trace.begin(), trace.end(),
                                 [&](const std::string& l) { return l.rfind(name, 0) == 0; });
        };
        // The circle is drawn as a closed run of vertices, the lines one by one, the text by characters.
        EXPECT_EQ(count(type == 0 ? "DrawVertexs" : "DrawLine"), type == 0 ? 1 : (type == 1 ? 4 : 3));
        // One call, because the content is the single letter A.
        EXPECT_EQ(count("DrawChar"), 1);
    }
}

// A shape number outside 0 to 2 is no error: Generate still succeeds, adds no frame, and leaves
// the text at the sign's location instead of at a centre.
TEST_F(SpecialSignTest, AnUnknownShapeGivesTheTextAlone) {
    CComPtr<IKvCappSpecialSign> sign = NewSign(5, 10.0);
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(sign)->Generate(), S_OK);
    EXPECT_TRUE(Frame(sign).empty());
    const XYZ pt = TextPoint(sign);
    EXPECT_DOUBLE_EQ(pt.x, 0.0);
    EXPECT_DOUBLE_EQ(pt.y, 0.0);
}

// Null is treated differently by the two setters: as content it means an empty string, while as a
// style it is ignored and the earlier style stays.
TEST_F(SpecialSignTest, SettersStoreAndGuardTheirArguments) {
    CComPtr<IKvCappSpecialSign> sign = NewSign(0, 4.0);
    sign->SetContent(nullptr);
    CComBSTR content;
    ASSERT_EQ(sign->GetContent(&content), S_OK);
    EXPECT_EQ(content.Length(), 0u);
    sign->SetTextStyle(nullptr);
    CComPtr<IKvTxtStyle> style;
    sign->GetTextStyle(&style);
    EXPECT_EQ(style.p, m_ipStyle.p);
    EXPECT_EQ(sign->GetLocPt(nullptr), E_INVALIDARG);
    CComPtr<IKvDbRefPt> loc;
    EXPECT_EQ(sign->GetLocPt(&loc), S_OK);
    EXPECT_NE(loc, nullptr);
}

TEST_F(SpecialSignTest, CopyingTakesTheSignsOwnMembers) {
    CComPtr<IKvCappSpecialSign> source = NewSign(2, 7.0, u"X1");
    // Differs from the source in shape, height and content, so none of the checks can pass on a
    // value the target already had.
    CComPtr<IKvCappSpecialSign> target = NewSign(0, 1.0, u"");
    EXPECT_EQ(CComQIPtr<IKvDbObject>(target)->CopyFrom(CComQIPtr<IKvDbObject>(source)), S_OK);
    INT type = -1;
    double h = 0;
    CComBSTR content;
    target->GetStyleType(&type);
    target->GetSignHeight(&h);
    target->GetContent(&content);
    EXPECT_EQ(type, 2);
    EXPECT_DOUBLE_EQ(h, 7.0);
    EXPECT_EQ(std::u16string(content.m_str, content.Length()), u"X1");
}

// Moves the circle by (20, 30), which takes its centre from (5, -5) to (25, 25).
TEST_F(SpecialSignTest, ATransformedSignStaysWhereItWasPutWhenGeneratedAgain) {
    CComPtr<IKvCappSpecialSign> sign = NewSign(0, 10.0);
    CComQIPtr<IKvDbEntity> ent(sign);
    ent->Generate();
    CComPtr<IMatrix> move = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IXYZ> offset = m_host.Math<IXYZ>(MoXYZ);
    offset->PutXYZ(20.0, 30.0, 0.0);
    move->Move(offset);
    ASSERT_EQ(ent->Trans(move), S_OK);
    // Makes sure there is a piece before the lines below index the first one.
    ASSERT_EQ(Frame(sign).size(), 1u);
    EXPECT_NEAR(Frame(sign)[0].d[0], 25.0, kTol);
    EXPECT_NEAR(Frame(sign)[0].d[1], 25.0, kTol);
    // Generate rebuilds the frame from the sign's location. Had Trans moved only the finished
    // pieces, the centre would jump back to (5, -5) here.
    ent->Generate();
    EXPECT_NEAR(Frame(sign)[0].d[0], 25.0, kTol);
    EXPECT_NEAR(TextPoint(sign).y, 25.0, kTol);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    CComQIPtr<IKvDisplay>(sign)->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    // The box follows from the circle: 25 − 5 = 20 on the left and 25 + 5 = 30 at the top.
    EXPECT_NEAR(minX, 20.0, kTol);
    EXPECT_NEAR(maxY, 30.0, kTol);
}

// After loading, the frame is generated from the restored members, so the four lines show that the
// shape number came back as the square.
TEST_F(SpecialSignTest, ASavedSignComesBackWithItsOwnMembers) {
    CComPtr<IKvCappSpecialSign> sign = NewSign(1, 6.0, u"B2");
    CComPtr<IKvColor> color = m_host.Db<IKvColor>(DoColor);
    color->put_RGB(0x0000FF);
    sign->SetColor(color);
    CComQIPtr<IKvDbEntity>(sign)->Generate();
    const std::vector<BYTE> bytes = KvSavedRecord(CComQIPtr<IKvDbObject>(sign));

    CComPtr<IKvCappSpecialSign> loaded;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvCappSpecialSign, &loaded), S_OK);
    ASSERT_EQ(KvLoadRecord(CComQIPtr<IKvDbObject>(loaded), bytes), S_OK);
    INT type = -1;
    double h = 0;
    CComBSTR content;
    loaded->GetStyleType(&type);
    loaded->GetSignHeight(&h);
    loaded->GetContent(&content);
    EXPECT_EQ(type, 1);
    EXPECT_DOUBLE_EQ(h, 6.0);
    EXPECT_EQ(std::u16string(content.m_str, content.Length()), u"B2");

    ASSERT_EQ(CComQIPtr<IKvDbEntity>(loaded)->Generate(), S_OK);
    EXPECT_EQ(Frame(loaded).size(), 4u);

    // A short record leaves the sign as it was.
    CComPtr<IKvCappSpecialSign> other = NewSign(2, 3.0, u"Q");
    // Cuts the last 20 bytes, so loading runs out of data partway. It must report failure and keep
    // the old height of 3; h still holds 6 from the check above, so the getter has to write it.
    const std::vector<BYTE> cut(bytes.begin(), bytes.end() - 20);
    EXPECT_TRUE(FAILED(KvLoadRecord(CComQIPtr<IKvDbObject>(other), cut)));
    other->GetSignHeight(&h);
    EXPECT_DOUBLE_EQ(h, 3.0);
}

} // namespace
