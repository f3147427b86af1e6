// The device's state: the pen and its two stacks (refusing pops with nothing saved), the enable flags, colour
// modes, logic operations, device states, the reset of DefaultInitialize, the interfaces each device answers,
// the print interface acting on the same device and the refusal of malformed point arrays.
#include "host/gi/CKvRecordingDevice.h"
#include "host/gi/CKvRecordingPrintDevice.h"
#include "host/gi/CKvSvgDevice.h"
#include "host/gi/GiDevices.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

DWORD PenColor(IKvGiDevice* i_ipDev) {
    DWORD color = 0xDEADBEEF;
    EXPECT_EQ(S_OK, i_ipDev->GetPenColor(&color));
    return color;
}

double LineWidth(IKvGiDevice* i_ipDev) {
    double width = -1;
    EXPECT_EQ(S_OK, i_ipDev->GetLineWidth(&width));
    return width;
}

TEST(GiDeviceState, PenDrawParaRestoresThePen) {
    KvTestDevice<CKvRecordingDevice> dev;
    dev->SetPenColor(0x0000FF);
    dev->SetLineWidth(0.5);
    ASSERT_EQ(S_OK, dev->PushPenDrawPara());
    dev->SetPenColor(0xFF0000);
    dev->SetLineWidth(1.0);
    dev->SetLayerColor(0x00FF00);
    dev->UseLayerColor();
    EXPECT_EQ(0x00FF00u, PenColor(dev.Itf()));
    ASSERT_EQ(S_OK, dev->PopPenDrawPara());
    EXPECT_EQ(0x0000FFu, PenColor(dev.Itf()));
    EXPECT_EQ(0.5, LineWidth(dev.Itf()));
    EXPECT_EQ(EKvGiColorMode::Direct, dev.Obj().GetPen().m_eColorMode);
    EXPECT_EQ(KVGI_NO_COLOR, dev.Obj().GetPen().m_dwLayerColor);
}

TEST(GiDeviceState, PenStateGatesTheSettersAndRestoresTheFlags) {
    KvTestDevice<CKvRecordingDevice> dev;
    dev->SetLineWidth(0.25);
    ASSERT_EQ(S_OK, dev->PushPenState());
    ASSERT_EQ(S_OK, dev->EnablePenState(FALSE, TRUE, FALSE));
    IUnknown* lineType = dev.Itf(); // any object stands for a line type
    EXPECT_EQ(S_FALSE, dev->SetLineWidth(2.0));
    EXPECT_EQ(S_FALSE, dev->SetLineType(lineType));
    EXPECT_EQ(S_OK, dev->SetPenColor(0xFFFFFF));
    EXPECT_EQ(0.25, LineWidth(dev.Itf()));
    EXPECT_EQ(nullptr, dev.Obj().GetPen().m_ipLineType.p);
    EXPECT_EQ(0xFFFFFFu, PenColor(dev.Itf()));
    ASSERT_EQ(S_OK, dev->PopPenState());
    EXPECT_EQ(0x000000u, PenColor(dev.Itf()));
    EXPECT_EQ(S_OK, dev->SetLineWidth(2.0));
    EXPECT_EQ(S_OK, dev->SetLineType(lineType));
    EXPECT_EQ(S_OK, dev->SetLineType(nullptr));

    // With colour disabled every colour setter is refused.
    dev->EnablePenState(TRUE, FALSE, TRUE);
    EXPECT_EQ(S_FALSE, dev->SetPenColor(0x123456));
    EXPECT_EQ(S_FALSE, dev->UseLayerColor());
    EXPECT_EQ(S_FALSE, dev->UseBlockColor());
    EXPECT_EQ(S_FALSE, dev->UseBkGrndModePenColor());
    EXPECT_EQ(S_FALSE, dev->SetLayerColor(0x123456));
    EXPECT_EQ(0x000000u, PenColor(dev.Itf()));
}

// Pops with nothing saved are refused and change nothing; each stack counts only its own pushes.
TEST(GiDeviceState, UnbalancedPopsAreRefused) {
    KvTestDevice<CKvRecordingDevice> dev;
    dev->SetPenColor(0x0000FF);
    dev->AddTranslate(3, 4);
    const CMatrix matrix = dev.Obj().GetCurrentMatrix();
    EXPECT_EQ(E_FAIL, dev->PopPenDrawPara());
    EXPECT_EQ(E_FAIL, dev->PopPenState());
    EXPECT_EQ(E_FAIL, dev->PopTransMatrix(0));
    dev->PushPenDrawPara();
    EXPECT_EQ(E_FAIL, dev->PopPenState());
    EXPECT_EQ(S_OK, dev->PopPenDrawPara());
    EXPECT_EQ(E_FAIL, dev->PopPenDrawPara());
    EXPECT_EQ(0x0000FFu, PenColor(dev.Itf()));
    EXPECT_TRUE(matrix.IsSame(dev.Obj().GetCurrentMatrix(), 0.0));
    EXPECT_EQ("PopPenDrawPara => E_FAIL", dev.Obj().GetTrace()[2]);
    EXPECT_EQ("PopTransMatrix 0 => E_FAIL", dev.Obj().GetTrace()[4]);
}

TEST(GiDeviceState, StacksHaveADepthLimit) {
    const std::function<HRESULT(IKvGiDevice*)> pushes[] = {
        [](IKvGiDevice* d) { return d->PushTransMatrix(0); },
        [](IKvGiDevice* d) { return d->PushPenDrawPara(); },
        [](IKvGiDevice* d) { return d->PushPenState(); },
    };
    for (const auto& push : pushes) {
        KvTestDevice<CKvRecordingDevice> dev;
        for (std::size_t i = 0; i < CKvGiDeviceBase::kMaxStackDepth; ++i)
            ASSERT_EQ(S_OK, push(dev.Itf()));
        EXPECT_EQ(E_FAIL, push(dev.Itf()));
    }
}

TEST(GiDeviceState, ColourModes) {
    struct Case {
        const char* name;
        std::function<void(CKvGiDeviceBase&)> setUp;
        DWORD drawn;
    };
    const Case cases[] = {
        {"own colour, high byte ignored", [](CKvGiDeviceBase& d) { d.SetPenColor(0xFF123456); }, 0x123456},
        {"layer without colour: foreground", [](CKvGiDeviceBase& d) { d.UseLayerColor(); }, 0x000000},
        {"layer colour",
         [](CKvGiDeviceBase& d) {
             d.SetLayerColor(0x0000FF);
             d.UseLayerColor();
         },
         0x0000FF},
        {"layer colour taken back with -1",
         [](CKvGiDeviceBase& d) {
             d.SetLayerColor(0x0000FF);
             d.SetLayerColor(static_cast<DWORD>(-1));
             d.UseLayerColor();
         },
         0x000000},
        {"block without colour: foreground", [](CKvGiDeviceBase& d) { d.UseBlockColor(); }, 0x000000},
        {"block colour",
         [](CKvGiDeviceBase& d) {
             d.SetBlockColor(0x00FF00);
             d.UseBlockColor();
         },
         0x00FF00},
        {"foreground on white", [](CKvGiDeviceBase& d) { d.UseBkGrndModePenColor(); }, 0x000000},
        {"foreground on dark blue",
         [](CKvGiDeviceBase& d) {
             d.SetBkColor(0x800000);
             d.UseBkGrndModePenColor();
         },
         0xFFFFFF},
        {"own colour after a mode",
         [](CKvGiDeviceBase& d) {
             d.UseBkGrndModePenColor();
             d.SetPenColor(0x00D6D6);
         },
         0x00D6D6},
    };
    for (const Case& c : cases) {
        KvTestDevice<CKvRecordingDevice> dev;
        c.setUp(dev.Obj());
        EXPECT_EQ(c.drawn, PenColor(dev.Itf())) << c.name;
    }
    KvTestDevice<CKvRecordingDevice> dev;
    DWORD bk = 0;
    EXPECT_EQ(S_OK, dev->GetBkColor(&bk));
    EXPECT_EQ(0xFFFFFFu, bk);
    EXPECT_EQ(E_POINTER, dev->GetPenColor(nullptr));
}

TEST(GiDeviceState, LogicOperations) {
    KvTestDevice<CKvRecordingDevice> dev;
    BOOL enabled = -1;
    dev->GetColorLogOP(&enabled);
    EXPECT_EQ(FALSE, enabled);
    dev->EnableColorLogOP(TRUE);
    dev->GetColorLogOP(&enabled);
    EXPECT_EQ(TRUE, enabled);
    LONG old = 0;
    ASSERT_EQ(S_OK, dev->SetLogicOp(IOP_XOR, &old));
    EXPECT_EQ(IOP_COPY, old);
    for (LONG bad : {0L, 17L, -7L})
        EXPECT_EQ(E_INVALIDARG, dev->SetLogicOp(bad, &old)) << bad;
    EXPECT_EQ(IOP_XOR, dev.Obj().GetLogicOp());
    EXPECT_EQ(S_OK, dev->SetLogicOp(IOP_COPY, nullptr));
    EXPECT_EQ("SetLogicOp 7 => 13", dev.Obj().GetTrace()[3]);
}

TEST(GiDeviceState, DeviceStatesAndMarks) {
    KvTestDevice<CKvRecordingDevice> dev;
    KVGIDEVICESTATE state = IKVGI_DRAG;
    dev->GetDeviceState(&state);
    EXPECT_EQ(IKVGI_NORMAL, state);
    for (KVGIDEVICESTATE s : {IKVGI_PRINTPREVER, IKVGI_PRINT, IKVGI_HIGHLIGHT, IKVGI_DRAG, IKVGI_NORMAL}) {
        ASSERT_EQ(S_OK, dev->SetDeviceState(s));
        dev->GetDeviceState(&state);
        EXPECT_EQ(s, state);
    }
    dev->SetDeviceState(IKVGI_PRINT);
    EXPECT_EQ(E_INVALIDARG, dev->SetDeviceState(static_cast<KVGIDEVICESTATE>(5)));
    EXPECT_EQ(E_INVALIDARG, dev->SetDeviceState(static_cast<KVGIDEVICESTATE>(-1)));
    dev->GetDeviceState(&state);
    EXPECT_EQ(IKVGI_PRINT, state);
    EXPECT_EQ(E_POINTER, dev->GetDeviceState(nullptr));

    BOOL show = FALSE;
    dev->GetShowMarkFlag(&show);
    EXPECT_EQ(TRUE, show);
    dev->SetShowMarkFlag(FALSE);
    dev->GetShowMarkFlag(&show);
    EXPECT_EQ(FALSE, show);
}

TEST(GiDeviceState, DefaultInitializeResetsTheDrawingStateOnly) {
    KvTestDevice<CKvRecordingDevice> dev;
    dev.Obj().SetWorldWindow(0, 0, 10, 10);
    dev->SetDeviceState(IKVGI_HIGHLIGHT);
    dev->SetShowMarkFlag(FALSE);
    dev->SetPenColor(0x0000FF);
    dev->PushPenDrawPara();
    dev->PushTransMatrix(0);
    dev->AddScale(3, 3);
    dev->SetFontName(u"DejaVu Sans");
    dev->SetLogicOp(IOP_XOR, nullptr);
    ASSERT_EQ(S_OK, dev->DefaultInitialize(nullptr, nullptr));
    EXPECT_EQ(0x000000u, PenColor(dev.Itf()));
    EXPECT_EQ(E_FAIL, dev->PopPenDrawPara());
    LONG depth = -1;
    dev->GetMatrixStackDepth(&depth);
    EXPECT_EQ(0, depth);
    EXPECT_TRUE(CMatrix().IsSame(dev.Obj().GetCurrentMatrix(), 0.0));
    EXPECT_TRUE(dev.Obj().GetFont().m_Name.empty());
    EXPECT_EQ(IOP_COPY, dev.Obj().GetLogicOp());
    KVGIDEVICESTATE state = IKVGI_NORMAL;
    dev->GetDeviceState(&state);
    EXPECT_EQ(IKVGI_HIGHLIGHT, state);
    EXPECT_EQ(75.0, dev.Obj().GetPixelsPerUnit());
}

// Screen devices never answer the print interface (so they get edit marks); the print device answers both,
// and its print operations act on the same pen and print colours.
TEST(GiDeviceState, InterfacesAnswered) {
    struct Case {
        const char* name;
        HRESULT (*create)(IUnknown*, IUnknown**);
        bool print;
    };
    const Case cases[] = {
        {"factory device", KvCreateGiDevice, false},
        {"recording device", KvCreateRecordingDevice, false},
        {"SVG device", KvCreateSvgDevice, false},
        {"recording print device", KvCreateRecordingPrintDevice, true},
    };
    for (const Case& c : cases) {
        CComPtr<IUnknown> unk;
        ASSERT_EQ(S_OK, c.create(nullptr, &unk)) << c.name;
        CComQIPtr<IKvGiDevice> dev(unk);
        CComQIPtr<IDispatch> disp(unk);
        CComQIPtr<IKvGiPrintDevice> print(unk);
        EXPECT_NE(nullptr, dev.p) << c.name;
        EXPECT_NE(nullptr, disp.p) << c.name;
        EXPECT_EQ(c.print, print.p != nullptr) << c.name;
        // Identity: every interface leads back to the same IUnknown.
        CComPtr<IUnknown> back;
        dev->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back));
        EXPECT_EQ(unk.p, back.p) << c.name;

        IUnknown* outer = unk;
        IUnknown* refused = reinterpret_cast<IUnknown*>(0x1);
        EXPECT_EQ(CLASS_E_NOAGGREGATION, c.create(outer, &refused)) << c.name;
        EXPECT_EQ(nullptr, refused) << c.name;
    }
}

TEST(GiDeviceState, PrintInterfaceActsOnTheSameDevice) {
    KvTestDevice<CKvRecordingPrintDevice> dev;
    CComQIPtr<IKvGiPrintDevice> print(dev.Itf());
    ASSERT_NE(nullptr, print.p);
    BOOL state = -1;
    ASSERT_EQ(S_OK, print->GetWhiteToBlackState(&state));
    EXPECT_EQ(FALSE, state);
    print->SetWhiteToBlackState(TRUE);
    print->SetBlackPrint(TRUE);
    print->SetPenColor(0xFFFFFF);
    const double quad[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    print->FillPolygon(quad, 3);
    dev->GetBlackPrint(&state);
    EXPECT_EQ(TRUE, state);
    dev->GetWhiteToBlackState(&state);
    EXPECT_EQ(TRUE, state);
    EXPECT_EQ(0xFFFFFFu, PenColor(dev.Itf()));
    const std::vector<std::string> expected = {
        "Print.GetWhiteToBlackState => 0",
        "Print.SetWhiteToBlackState 1",
        "Print.SetBlackPrint 1",
        "Print.SetPenColor 0xFFFFFF",
        "Print.FillPolygon 3 (0 0 0) (1 0 0) (1 1 0) => (0 0) (1 0) (1 1)",
        "GetBlackPrint => 1",
        "GetWhiteToBlackState => 1",
        "GetPenColor => 0xFFFFFF",
    };
    EXPECT_EQ(expected, dev.Obj().GetTrace());
}

TEST(GiDeviceState, MalformedPointArraysAreRefused) {
    const double pts[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    struct Case {
        const char* name;
        std::function<HRESULT(IKvGiDevice*)> call;
        HRESULT hr;
    };
    const LONG four[] = {4};
    const LONG tooMany[] = {3, 2};
    const LONG negative[] = {-1};
    const LONG fewer[] = {3, 0};
    const Case cases[] = {
        {"counts beyond the total", [&](IKvGiDevice* d) { return d->FillPolyPolygon(pts, 4, tooMany, 2); },
         E_INVALIDARG},
        {"negative count", [&](IKvGiDevice* d) { return d->DrawPolyPolygon(pts, 4, negative, 1); },
         E_INVALIDARG},
        {"negative total", [&](IKvGiDevice* d) { return d->FillPolyPolygon(pts, -4, four, 1); },
         E_INVALIDARG},
        {"null points", [&](IKvGiDevice* d) { return d->FillPolyPolygon(nullptr, 4, four, 1); }, E_POINTER},
        {"null counts", [&](IKvGiDevice* d) { return d->FillPolyPolygon(pts, 4, nullptr, 1); }, E_POINTER},
        {"counts below the total", [&](IKvGiDevice* d) { return d->FillPolyPolygon(pts, 4, fewer, 2); },
         S_OK},
        {"negative vertex count", [&](IKvGiDevice* d) { return d->DrawVertexs(-1, pts); }, E_INVALIDARG},
        {"null vertices", [&](IKvGiDevice* d) { return d->DrawVertexs(2, nullptr); }, E_POINTER},
        {"no vertices", [&](IKvGiDevice* d) { return d->DrawVertexs(0, nullptr); }, S_OK},
        {"null polygon", [&](IKvGiDevice* d) { return d->FillPolygon(nullptr, 4); }, E_POINTER},
        {"non-finite line", [&](IKvGiDevice* d) { return d->DrawLine(0, 0, kNaN, 1); }, E_INVALIDARG},
        {"negative string count",
         [&](IKvGiDevice* d) { return d->DrawString(const_cast<BSTR>(u"ab"), 0, 0, 1, 1, nullptr, -1); },
         E_INVALIDARG},
    };
    for (const Case& c : cases) {
        KvTestDevice<CKvSvgDevice> dev;
        const std::string empty = dev.Obj().GetSvg();
        EXPECT_EQ(c.hr, c.call(dev.Itf())) << c.name;
        if (FAILED(c.hr)) {
            EXPECT_EQ(empty, dev.Obj().GetSvg()) << c.name;
        }
    }
}

} // namespace
