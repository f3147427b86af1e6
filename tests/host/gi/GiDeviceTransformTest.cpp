// The device's geometry: the order in which the transformation stack composes, the mirror state, the mapping
// of world to screen and back, pixel lengths, the on-screen test and the simple-text threshold.
#include "host/gi/CKvRecordingDevice.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr double kPi = 3.14159265358979323846;

std::string LastLine(const CKvRecordingDevice& i_Dev) {
    return i_Dev.GetTrace().empty() ? std::string() : i_Dev.GetTrace().back();
}

struct ComposeCase {
    const char* name;
    std::function<void(IKvGiDevice*)> setUp;
    const char* drawn; // the trace line of DrawLine(1, 1, 2, 1)
};

TEST(GiDeviceTransform, EachAdditionActsFirstOnDrawnCoordinates) {
    const ComposeCase cases[] = {
        {"translate then scale",
         [](IKvGiDevice* d) {
             d->AddTranslate(10, 20);
             d->AddScale(2, 3);
         },
         "DrawLine 1 1 2 1 => 12 23 14 23"},
        {"scale then translate",
         [](IKvGiDevice* d) {
             d->AddScale(2, 3);
             d->AddTranslate(10, 20);
         },
         "DrawLine 1 1 2 1 => 22 63 24 63"},
        {"scale and rotation about a point", [](IKvGiDevice* d) { d->AddScaleRotateAt(2, 1, kPi / 2, 1, 0); },
         "DrawLine 1 1 2 1 => 0 0 0 2"},
        {"reflection about the y axis", [](IKvGiDevice* d) { d->AddReflexBy2Pt(0, 0, 0, 10); },
         "DrawLine 1 1 2 1 => -1 1 -2 1"},
        // A mirrored text turned by 90 degrees: reflected about the axis at rotation - 90 degrees, then
        // rotated; its own x axis ends up pointing down (mirrored in its own frame, then rotated).
        {"mirrored text",
         [](IKvGiDevice* d) {
             d->AddTranslate(5, 5);
             d->AddReflexBy2Pt(0, 0, 10, 0);
             d->AddScaleRotateAt(1, 1, kPi / 2, 0, 0);
         },
         "DrawLine 1 1 2 1 => 4 4 4 3"},
    };
    for (const ComposeCase& c : cases) {
        KvTestDevice<CKvRecordingDevice> dev;
        ASSERT_EQ(S_OK, dev->PushTransMatrix(0));
        c.setUp(dev.Itf());
        ASSERT_EQ(S_OK, dev->DrawLine(1, 1, 2, 1));
        EXPECT_EQ(c.drawn, LastLine(dev.Obj())) << c.name;
        // The pop brings back the identity.
        ASSERT_EQ(S_OK, dev->PopTransMatrix(0));
        dev->DrawLine(1, 1, 2, 1);
        EXPECT_EQ("DrawLine 1 1 2 1 => 1 1 2 1", LastLine(dev.Obj())) << c.name;
    }
}

TEST(GiDeviceTransform, NestedPushesRestoreInOrder) {
    KvTestDevice<CKvRecordingDevice> dev;
    LONG depth = -1;
    dev->PushTransMatrix(0);
    dev->AddTranslate(10, 0);
    dev->PushTransMatrix(0);
    dev->AddScale(2, 2);
    dev->GetMatrixStackDepth(&depth);
    EXPECT_EQ(2, depth);
    dev->MoveTo(1, 1);
    EXPECT_EQ("MoveTo 1 1 => 12 2", LastLine(dev.Obj()));
    dev->PopTransMatrix(0);
    // The current point stays where it was drawn; the next point uses the restored matrix.
    dev->LineTo(1, 1);
    EXPECT_EQ("LineTo 1 1 => 11 1", LastLine(dev.Obj()));
    dev->PopTransMatrix(0);
    dev->GetMatrixStackDepth(&depth);
    EXPECT_EQ(0, depth);
}

TEST(GiDeviceTransform, MirrorStateFollowsTheCurrentMatrix) {
    struct Case {
        const char* name;
        std::function<void(IKvGiDevice*)> setUp;
        VARIANT_BOOL mirrored;
    };
    const Case cases[] = {
        {"identity", [](IKvGiDevice*) {}, VARIANT_FALSE},
        {"negative x scale", [](IKvGiDevice* d) { d->AddScale(-1, 1); }, VARIANT_TRUE},
        {"negative x and y scale (a half turn)", [](IKvGiDevice* d) { d->AddScale(-1, -1); }, VARIANT_FALSE},
        {"reflection", [](IKvGiDevice* d) { d->AddReflexBy2Pt(0, 0, 1, 1); }, VARIANT_TRUE},
        {"two reflections",
         [](IKvGiDevice* d) {
             d->AddReflexBy2Pt(0, 0, 1, 1);
             d->AddReflexBy2Pt(0, 0, 1, 0);
         },
         VARIANT_FALSE},
        {"rotation", [](IKvGiDevice* d) { d->AddScaleRotateAt(1, 1, 2.0, 3, 4); }, VARIANT_FALSE},
    };
    for (const Case& c : cases) {
        KvTestDevice<CKvRecordingDevice> dev;
        dev->PushTransMatrix(0);
        c.setUp(dev.Itf());
        VARIANT_BOOL mirrored = 1;
        ASSERT_EQ(S_OK, dev->IsMirrorState(&mirrored));
        EXPECT_EQ(c.mirrored, mirrored) << c.name;
        dev->PopTransMatrix(0);
        dev->IsMirrorState(&mirrored);
        EXPECT_EQ(VARIANT_FALSE, mirrored) << c.name;
    }
}

TEST(GiDeviceTransform, RefusedAdditionsLeaveTheMatrix) {
    KvTestDevice<CKvRecordingDevice> dev;
    dev->AddTranslate(1, 2);
    const CMatrix before = dev.Obj().GetCurrentMatrix();
    EXPECT_EQ(E_INVALIDARG, dev->AddReflexBy2Pt(3, 3, 3, 3));
    EXPECT_EQ(E_INVALIDARG, dev->AddTranslate(kNaN, 0));
    EXPECT_EQ(E_INVALIDARG, dev->AddScale(1, kInf));
    EXPECT_EQ(E_INVALIDARG, dev->AddScaleRotateAt(1, 1, kNaN, 0, 0));
    EXPECT_TRUE(before.IsSame(dev.Obj().GetCurrentMatrix(), 0.0));
    EXPECT_EQ("AddReflexBy2Pt 3 3 3 3 => E_INVALIDARG", dev.Obj().GetTrace()[1]);
}

TEST(GiDeviceTransform, WorldAndScreenRoundTrip) {
    KvTestDevice<CKvRecordingDevice> dev; // 1000 x 750 pixels showing (0, 0)-(200, 150): 5 pixels a unit
    struct Case {
        double x, y;
        LONG sx, sy;
    };
    const Case cases[] = {{0, 0, 0, 750}, {200, 150, 1000, 0}, {100, 75, 500, 375}, {10.2, 20.2, 51, 649}};
    for (const Case& c : cases) {
        POINT p{-1, -1};
        ASSERT_EQ(S_OK, dev->LogPtToScrPt(c.x, c.y, &p));
        EXPECT_EQ(c.sx, p.x) << c.x << "," << c.y;
        EXPECT_EQ(c.sy, p.y) << c.x << "," << c.y;
        double x = 0, y = 0;
        ASSERT_EQ(S_OK, dev->ScrPtToLogPt(p, &x, &y));
        EXPECT_NEAR(c.x, x, 0.1);
        EXPECT_NEAR(c.y, y, 0.1);
    }
    // Through a transform the logical point comes back.
    dev->AddTranslate(10, 0);
    dev->AddScale(2, 2);
    POINT p{};
    dev->LogPtToScrPt(1, 1, &p);
    EXPECT_EQ(60, p.x);
    EXPECT_EQ(740, p.y);
    double x = 0, y = 0;
    dev->ScrPtToLogPt(POINT{60, 740}, &x, &y);
    EXPECT_DOUBLE_EQ(1.0, x);
    EXPECT_DOUBLE_EQ(1.0, y);
    // A singular matrix has no way back.
    dev->AddScale(0, 1);
    EXPECT_EQ(E_FAIL, dev->ScrPtToLogPt(POINT{60, 740}, &x, &y));
    EXPECT_EQ(E_POINTER, dev->LogPtToScrPt(1, 1, nullptr));
    EXPECT_EQ(E_INVALIDARG, dev->LogPtToScrPt(kNaN, 1, &p));
}

TEST(GiDeviceTransform, WindowIsFittedAndCentred) {
    KvTestDevice<CKvRecordingDevice> dev;
    ASSERT_EQ(S_OK, dev.Obj().SetWorldWindow(0, 0, 100, 100)); // 7.5 pixels a unit: the height decides
    double minX, minY, maxX, maxY;
    dev.Obj().GetShownWorld(minX, minY, maxX, maxY);
    EXPECT_DOUBLE_EQ(7.5, dev.Obj().GetPixelsPerUnit());
    EXPECT_NEAR(50 - 500 / 7.5, minX, 1e-12);
    EXPECT_NEAR(50 + 500 / 7.5, maxX, 1e-12);
    EXPECT_DOUBLE_EQ(0, minY);
    EXPECT_DOUBLE_EQ(100, maxY);
    POINT p{};
    dev->LogPtToScrPt(50, 50, &p);
    EXPECT_EQ(500, p.x);
    EXPECT_EQ(375, p.y);

    EXPECT_EQ(E_INVALIDARG, dev.Obj().SetWorldWindow(0, 0, 0, 10));
    EXPECT_EQ(E_INVALIDARG, dev.Obj().SetWorldWindow(0, 0, kInf, 10));
    EXPECT_EQ(E_INVALIDARG, dev.Obj().SetWorldWindow(-1e308, 0, 1e308, 10));
    EXPECT_EQ(E_INVALIDARG, dev.Obj().SetScreenSize(0, 10));
    EXPECT_DOUBLE_EQ(7.5, dev.Obj().GetPixelsPerUnit());
}

TEST(GiDeviceTransform, PixelLengthsFollowTheMatrix) {
    struct Case {
        const char* name;
        std::function<void(IKvGiDevice*)> setUp;
        double len;
        LONG pixels;
    };
    const Case cases[] = {
        {"plain", [](IKvGiDevice*) {}, 10, 50},
        {"rounded to nearest", [](IKvGiDevice*) {}, 0.15, 1},
        {"sign kept", [](IKvGiDevice*) {}, -10, -50},
        {"uniform scale", [](IKvGiDevice* d) { d->AddScale(2, 2); }, 10, 100},
        {"area factor of an uneven scale", [](IKvGiDevice* d) { d->AddScale(8, 0.5); }, 10, 100},
        {"rotation keeps lengths", [](IKvGiDevice* d) { d->AddScaleRotateAt(1, 1, 0.7, 5, 5); }, 10, 50},
        {"huge lengths saturate", [](IKvGiDevice*) {}, 1e300, INT32_MAX},
    };
    for (const Case& c : cases) {
        KvTestDevice<CKvRecordingDevice> dev;
        c.setUp(dev.Itf());
        LONG pixels = 0;
        ASSERT_EQ(S_OK, dev->LogToScrLen(c.len, &pixels)) << c.name;
        EXPECT_EQ(c.pixels, pixels) << c.name;
    }
}

TEST(GiDeviceTransform, SimpleTextBelowTwoPixels) {
    KvTestDevice<CKvRecordingDevice> dev;
    VARIANT_BOOL simple = 0;
    dev->IsDrawSimpleText(0.39, &simple); // 1.95 pixels
    EXPECT_EQ(VARIANT_TRUE, simple);
    dev->IsDrawSimpleText(0.4, &simple); // 2 pixels
    EXPECT_EQ(VARIANT_FALSE, simple);
    dev->AddScale(10, 10);
    dev->IsDrawSimpleText(0.39, &simple);
    EXPECT_EQ(VARIANT_FALSE, simple);
    EXPECT_EQ(E_INVALIDARG, dev->IsDrawSimpleText(kNaN, &simple));
    EXPECT_EQ(E_POINTER, dev->IsDrawSimpleText(1, nullptr));
}

TEST(GiDeviceTransform, InScreenAfterTheTransform) {
    struct Case {
        const char* name;
        double dx;
        double box[4];
        BOOL in;
    };
    const Case cases[] = {
        {"overlapping the corner", 0, {190, 140, 210, 160}, TRUE},
        {"touching the edge", 0, {200, 150, 210, 160}, TRUE},
        {"right of the screen", 0, {201, 0, 300, 10}, FALSE},
        {"brought in by the matrix", -100, {201, 0, 300, 10}, TRUE},
        {"inverted box", 0, {300, 10, 201, 0}, FALSE},
        {"inside", 0, {1, 1, 2, 2}, TRUE},
    };
    for (const Case& c : cases) {
        KvTestDevice<CKvRecordingDevice> dev;
        dev->AddTranslate(c.dx, 0);
        BOOL in = -5;
        ASSERT_EQ(S_OK, dev->IsInScreen(c.box[0], c.box[1], c.box[2], c.box[3], &in)) << c.name;
        EXPECT_EQ(c.in, in) << c.name;
    }
}

} // namespace
