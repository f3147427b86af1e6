/*
 * Builds radius dimensions and the curves they are bound to, reads their state back as plain
 * values, and checks what they draw. NewRad goes through NewRadOn, which sets the parameters and
 * validates but leaves Generate to the test. The readers fetch a reference point or property from
 * the dimension and return copies, so a value read before an edit can be compared with one read
 * after it.
 */
#include "tests/dim/radial/RadDimFixture.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/SafeArray.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/entity/KvHostObjects.h"
#include "tests/support/ObjectRecord.h"

#include <algorithm>
#include <cmath>

CComPtr<IKvDbDimRad> KvRadDimTest::NewRad(double i_dCx, double i_dCy, double i_dAx, double i_dAy,
                                          double i_dLocX, double i_dLocY) {
    return NewRadOn(RefPt(i_dAx, i_dAy), RefPt(i_dCx, i_dCy), i_dCx, i_dCy, i_dLocX, i_dLocY);
}

CComPtr<IKvDbDimRad> KvRadDimTest::NewRadOn(IKvDbRefPt* i_ipArc, IKvDbRefPt* i_ipR, double i_dCx,
                                            double i_dCy, double i_dLocX, double i_dLocY) {
    CComPtr<IKvDbDimRad> dim;
    if (KvCreateByClsid(CLSID_KvDbDimRad, &dim) != S_OK || dim == nullptr)
        return nullptr;
    // EXPECT and not ASSERT, because gtest's ASSERT needs a function that returns void; the
    // dimension is returned even if SetPara fails.
    EXPECT_EQ(dim->SetPara(i_ipArc, i_ipR, Pt(i_dLocX, i_dLocY), Pt(i_dCx, i_dCy), 0, 0.0, nullptr, m_ipDim,
                           nullptr, CComBSTR(u"R"), nullptr, nullptr),
              S_OK);
    Obj(dim)->Validate(TRUE, nullptr);
    return dim;
}

CComPtr<IKvDbObject> KvRadDimTest::Circle(double i_dCx, double i_dCy, double i_dRadius) const {
    CComPtr<IKvDbObject> circle = m_host.Db<IKvDbObject>(DoDbCircle);
    CPIDManager::SetSelfPID(circle);
    CComQIPtr<IGeCircle>(circle)->SetCenRad(Pt(i_dCx, i_dCy), i_dRadius);
    return circle;
}

CComPtr<IKvDbObject> KvRadDimTest::Arc(double i_dCx, double i_dCy, double i_dRadius, double i_dStart,
                                       double i_dEnd) const {
    CComPtr<IKvDbObject> arc = m_host.Db<IKvDbObject>(DoDbArc);
    CPIDManager::SetSelfPID(arc);
    CComQIPtr<IGeArc>(arc)->SetByCenRadAng(Pt(i_dCx, i_dCy), i_dRadius, i_dStart, i_dEnd);
    return arc;
}

CComPtr<IKvDbRefPt> KvRadDimTest::BoundPt(double i_dX, double i_dY, IKvDbObject* i_ipObj) const {
    CComPtr<IKvDbRefPt> pt = RefPt(i_dX, i_dY);
    Bind(pt, i_ipObj);
    return pt;
}

XYZ KvRadDimTest::CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    i_ipPt->GetCalcPt(VARIANT_TRUE, &pt);
    return At(pt);
}

XYZ KvRadDimTest::ArcPtOf(IKvDbDimRadBase* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_DimLPt(&pt);
    return CalcOf(pt);
}

// Reads the reference point DimRPt, while CentreOf reads the dimension's own CenPt; the two are
// separate values, so a test can check that they move together.
XYZ KvRadDimTest::RPtOf(IKvDbDimRadBase* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_DimRPt(&pt);
    return CalcOf(pt);
}

XYZ KvRadDimTest::CentreOf(IKvDbDimRadBase* i_ipDim) {
    CComPtr<IXYZ> pt;
    i_ipDim->get_CenPt(&pt);
    return At(pt);
}

std::u16string KvRadDimTest::TextOf(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    i_ipDim->RegenText(&text);
    // A null BSTR is an empty string, but constructing a u16string from a null pointer is
    // undefined, hence the test.
    return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str);
}

std::vector<KvLinearDimTest::Piece> KvRadDimTest::LinesTagged(IUnknown* i_ipDim, LONG i_lCode) {
    std::vector<Piece> out;
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine && p.lCode == i_lCode)
            out.push_back(p);
    return out;
}

std::vector<LONG> KvRadDimTest::TagsOf(IKvDbRefPt* i_ipPt) {
    SAFEARRAY* tags = nullptr;
    double para = 0;
    i_ipPt->GetPara(&tags, &para);
    std::vector<LONG> out;
    if (tags != nullptr) {
        // These starting bounds make an empty range, so the loop does not run if the bounds cannot
        // be read.
        LONG lo = 0, hi = -1;
        SafeArrayGetLBound(tags, 1, &lo);
        SafeArrayGetUBound(tags, 1, &hi);
        for (LONG i = lo; i <= hi; ++i) {
            LONG v = 0;
            SafeArrayGetElement(tags, &i, &v);
            out.push_back(v);
        }
        SafeArrayDestroy(tags);
    }
    return out;
}

void KvRadDimTest::SetTags(IKvDbRefPt* i_ipPt, std::initializer_list<LONG> i_Tags) {
    SAFEARRAY* tags = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(i_Tags.size()));
    LONG at = 0;
    for (LONG t : i_Tags) {
        SafeArrayPutElement(tags, &at, &t);
        ++at;
    }
    // SetPara writes tags and parameter together, so the present parameter is read first and put
    // back; only the tags change.
    double para = 0;
    i_ipPt->GetPara(nullptr, &para);
    i_ipPt->SetPara(tags, para);
    SafeArrayDestroy(tags);
}

// Checks that the text lies within its frame, that the frame keeps its gap on one side of the line
// A to B and does not straddle the circle, and that the line is unbroken beside it. A failed
// ASSERT leaves only this method, and the calling test goes on.
void KvRadDimTest::ExpectFrameClear(IUnknown* i_ipDim, const XYZ& i_A, const XYZ& i_B, const XYZ& i_Centre,
                                    double i_dRadius, double i_dGap) {
    std::vector<XYZ> frame;
    for (const Piece& p : Pieces(i_ipDim))
        if (p.bLine && p.lCode == 0)
            frame.push_back(p.a);
    ASSERT_EQ(frame.size(), 4u) << "the frame's four sides";
    const std::vector<std::vector<XYZ>> borders = TextBorders(i_ipDim);
    ASSERT_FALSE(borders.empty());
    const std::vector<XYZ>& text = borders.front();
    ASSERT_FALSE(text.empty());
    // The frame's sides run from corner to corner in turn: a text corner lies on the inner side of each.
    for (const XYZ& q : text)
        for (size_t i = 0; i < 4; ++i) {
            const XYZ& a = frame[i];
            const XYZ& b = frame[(i + 1) % 4];
            const XYZ& c = frame[(i + 2) % 4];
            const double side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            // The corner two ahead shows which side is inner, so the frame may run either way
            // round. With a (0,0), b (4,0), c (4,2), inner is 8; a text corner (1,1) gives side 4
            // and passes, (1,-1) gives -4 and fails.
            const double inner = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_GE(side * (inner > 0 ? 1.0 : -1.0), -1e-6) << "a text corner outside the frame";
        }
    const double len = i_A.GetDistToPt(i_B);
    ASSERT_GT(len, 0.0);
    int inside = 0;
    double firstSide = 0.0;
    for (const XYZ& q : frame) {
        // The cross product over the length is the signed distance from the line. The first corner
        // fixes the sign: distances 1.5 and -1.5 multiply to -2.25, so a frame across the line
        // fails.
        const double d = ((i_B.x - i_A.x) * (q.y - i_A.y) - (i_B.y - i_A.y) * (q.x - i_A.x)) / len;
        EXPECT_GE(std::fabs(d), i_dGap - 1e-6) << "a frame corner nearer the line than the gap";
        if (firstSide == 0.0)
            firstSide = d;
        EXPECT_GT(d * firstSide, 0.0) << "the frame across the line";
        inside += q.GetDistToPt(i_Centre) < i_dRadius ? 1 : 0;
    }
    EXPECT_TRUE(inside == 0 || inside == 4) << inside << " frame corners inside the circle";
    // No text stands on the line, so the line runs on unbroken beside the frame, where it is drawn there.
    const CVector u = (i_B - i_A) * (1.0 / len);
    // Extreme starting values let the first corner set both ends of the frame's shadow along the
    // line, measured from A.
    double from = 1e300, to = -1e300;
    for (const XYZ& q : frame) {
        from = std::min(from, (q - i_A).GetDotProd(u));
        to = std::max(to, (q - i_A).GetDotProd(u));
    }
    std::vector<std::pair<double, double>> runs;
    for (const Piece& p : Pieces(i_ipDim)) {
        const double da = (i_B.x - i_A.x) * (p.a.y - i_A.y) - (i_B.y - i_A.y) * (p.a.x - i_A.x);
        const double db = (i_B.x - i_A.x) * (p.b.y - i_A.y) - (i_B.y - i_A.y) * (p.b.x - i_A.x);
        // Keeps only lines outside the frame with both ends on the infinite line through A and B,
        // each stored low end first whichever way it was drawn.
        if (p.bLine && p.lCode != 0 && std::fabs(da) / len < 1e-6 && std::fabs(db) / len < 1e-6)
            runs.emplace_back(std::min((p.a - i_A).GetDotProd(u), (p.b - i_A).GetDotProd(u)),
                              std::max((p.a - i_A).GetDotProd(u), (p.b - i_A).GetDotProd(u)));
    }
    auto drawn = [&](double i_dAt) {
        return std::any_of(runs.begin(), runs.end(), [&](const std::pair<double, double>& r) {
            return r.first - 1e-6 <= i_dAt && i_dAt <= r.second + 1e-6;
        });
    };
    // Samples nine inner points: a shadow from 2 to 12 is tested at 3, 4 and so on to 11. If the
    // line reaches neither end of the shadow, nothing is demanded.
    for (int i = 1; i < 10; ++i) {
        const double at = from + (to - from) * i / 10.0;
        if (drawn(from) || drawn(to))
            EXPECT_TRUE(drawn(at)) << "the line broken beside the frame at " << at;
    }
}

// Generates once for reference, then three times more, comparing saved bytes and drawn trace each
// time, so anything that builds up or drifts from one Generate to the next shows.
void KvRadDimTest::ExpectGeneratesAlike(IUnknown* i_ipDim) {
    ASSERT_EQ(Ent(i_ipDim)->Generate(), S_OK);
    const std::vector<BYTE> first = KvSavedRecord(CComQIPtr<IKvDbObject>(i_ipDim));
    const std::vector<std::string> trace = DrawnTrace(i_ipDim);
    for (int again = 2; again <= 4; ++again) {
        ASSERT_EQ(Ent(i_ipDim)->Generate(), S_OK);
        EXPECT_TRUE(KvSavedRecord(CComQIPtr<IKvDbObject>(i_ipDim)) == first)
            << "record, generation " << again;
        EXPECT_TRUE(DrawnTrace(i_ipDim) == trace) << "pieces, generation " << again;
    }
}
