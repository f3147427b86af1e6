// Helpers of the entity tests: host objects made by their creators; and, for the tests of a placed text's
// operations (transforms, grips, property sheet, fitting, find and replace), reading a text's values and the
// outline of a text's block of rows as drawing points.
#pragma once

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "src/entity/CKvDbText.h"
#include "tests/host/GeomAssert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// A host object made by its creator and queried for Q.
template <class Q>
CComPtr<Q> Made(HRESULT (*i_Create)(IUnknown*, IUnknown**)) {
    CComPtr<IUnknown> unk;
    CComPtr<Q> obj;
    EXPECT_EQ(i_Create(nullptr, &unk), S_OK);
    unk.QueryInterface(&obj);
    return obj;
}

// The keys of a property group's properties in the group's order.
inline std::vector<LONG> KeysOf(IKvDbPropertyGroup* i_ipGroup) {
    CComPtr<IKvDbPropertyColl> props;
    i_ipGroup->GetSubProperties(&props);
    std::vector<LONG> keys;
    LONG_PTR pos = 0;
    if (props != nullptr)
        props->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbProperty> prop;
        props->GetNext(&pos, &prop);
        LONG key = 0;
        prop->get_PropKey(&key);
        keys.push_back(key);
    }
    return keys;
}

template <class V, class Getter>
V TextValue(IKvDbText* i_ipText, Getter i_Get) {
    V value{};
    EXPECT_EQ((i_ipText->*i_Get)(&value), S_OK);
    return value;
}

inline XYZ InsertOf(IKvDbText* i_ipText) {
    CComPtr<IXYZ> pt;
    i_ipText->GetInsertPt(&pt);
    XYZ p;
    pt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

inline XYZ PointOf(IXYZ* i_ipPt) {
    XYZ p;
    i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

// The four corners of the rectangle that holds all rows, in the text's own turned frame.
inline std::vector<XYZ> BlockCorners(CKvDbText& i_Text) {
    const XYZ o = InsertOf(&i_Text);
    double r = 0.0;
    i_Text.GetRotation(&r);
    const double c = std::cos(r), s = std::sin(r);
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
    for (const XYZ& p : i_Text.Border()) {
        const double u = (p.x - o.x) * c + (p.y - o.y) * s;
        const double v = -(p.x - o.x) * s + (p.y - o.y) * c;
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
        v0 = std::min(v0, v);
        v1 = std::max(v1, v);
    }
    auto at = [&](double u, double v) { return XYZ(o.x + u * c - v * s, o.y + u * s + v * c, 0.0); };
    return {at(u0, v1), at(u1, v1), at(u1, v0), at(u0, v0)};
}

// Whether the two sets of points are the same within the tolerance, in any order.
inline ::testing::AssertionResult SamePointSet(std::vector<XYZ> i_Expected, const std::vector<XYZ>& i_Actual,
                                               double i_dTol = 1e-6) {
    if (i_Expected.size() != i_Actual.size())
        return ::testing::AssertionFailure() << "sizes " << i_Expected.size() << " and " << i_Actual.size();
    for (const XYZ& p : i_Actual) {
        auto it = std::find_if(i_Expected.begin(), i_Expected.end(),
                               [&](const XYZ& q) { return std::hypot(p.x - q.x, p.y - q.y) <= i_dTol; });
        if (it == i_Expected.end())
            return ::testing::AssertionFailure() << PtText(p) << " is not among the expected points";
        i_Expected.erase(it);
    }
    return ::testing::AssertionSuccess();
}

// The mirror image of the point in the line through a and b.
inline XYZ MirroredPt(const XYZ& p, const XYZ& a, const XYZ& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    return XYZ(2.0 * (a.x + t * dx) - p.x, 2.0 * (a.y + t * dy) - p.y, p.z);
}
