// The demonstration host. It installs the host's object factory, creates objects by number, draws on the SVG
// device and writes the sheet to <output folder>/sheet.svg.
//
//   pravel_demo <output folder>
#include "host/factory/CKvClassFactoryList.h"
#include "host/ge/KvGeArc.h"
#include "host/ge/KvGePolyLn.h"
#include "host/gi/CKvSvgDevice.h"
#include "host/idl/IKvGiDevice.h"
#include "host/math/CMT.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr COLORREF kInk = RGB(20, 20, 20);
constexpr COLORREF kRed = RGB(200, 30, 30);
constexpr COLORREF kBlue = RGB(30, 60, 200);

void DrawPolyline(IKvGiDevice* dev, const KvGePolyLn& poly) {
    std::vector<double> pts;
    for (const KvGePt& p : poly.GetPts()) {
        pts.push_back(p.x);
        pts.push_back(p.y);
        pts.push_back(p.z);
    }
    dev->DrawVertexs(static_cast<LONG>(poly.GetPtCount()), pts.data());
}

void DrawLabel(IKvGiDevice* dev, const char16_t* text, double x, double y, double height) {
    BSTR s = SysAllocString(text);
    dev->SetFontName(u"DejaVu Sans");
    dev->SetFontHeight(height);
    dev->SetFontWidthRatio(1.0);
    dev->DrawString(s, x, y, 0.0, 0.8, nullptr, static_cast<LONG>(SysStringLen(s)));
    SysFreeString(s);
}

// The host's own geometry: a frame, arcs discretised within a chord height, a filled polygon and a rosette of
// rotated copies drawn through the device's transformation stack.
void DrawHostGeometry(IKvGiDevice* dev) {
    dev->SetPenColor(kInk);
    dev->SetLineWidth(0.35);
    dev->DrawLine(5, 5, 195, 5);
    dev->DrawLine(195, 5, 195, 145);
    dev->DrawLine(195, 145, 5, 145);
    dev->DrawLine(5, 145, 5, 5);
    DrawLabel(dev, u"Host geometry", 10, 135, 5);

    KvGeArc arc;
    KvGePolyLn poly;
    for (int i = 0; i < 4; ++i) {
        arc.SetByCenRadAng(XYZ(40, 80, 0), 10.0 + 6.0 * i, CMT::PI * (1.9 - 0.1 * i), CMT::PI * (0.1 + 0.2 * i));
        arc.DscrtByHeight(0.05, poly);
        dev->SetPenColor(i % 2 == 0 ? kRed : kBlue);
        DrawPolyline(dev, poly);
    }

    const double star[] = {100, 100, 0, 106, 84, 0, 122, 84, 0, 109, 74, 0, 114, 58, 0,
                           100, 68, 0, 86, 58, 0,  91, 74, 0, 78, 84, 0,  94, 84, 0};
    dev->SetPenColor(RGB(240, 180, 40));
    dev->FillPolygon(star, 10);

    dev->SetPenColor(kBlue);
    for (int i = 0; i < 12; ++i) {
        dev->PushTransMatrix(0);
        dev->AddScaleRotateAt(1.0, 1.0, CMT::PI * i / 6.0, 160, 80);
        dev->DrawLine(160, 80, 185, 80);
        dev->DrawLine(185, 80, 180, 84);
        dev->PopTransMatrix(0);
    }
    DrawLabel(dev, u"Arcs, polygon and rotated copies", 10, 20, 4);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : "build/demo";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    CComPtr<IUnknown> factoryUnk;
    CComQIPtr<IKvClassFactoryList> factory;
    if (SUCCEEDED(KvCreateClassFactoryList(nullptr, &factoryUnk)))
        factory = factoryUnk;
    if (!factory) {
        std::fprintf(stderr, "pravel_demo: the host factory could not be created\n");
        return 1;
    }

    CComObject<CKvSvgDevice>* svg = nullptr;
    if (FAILED(CComObject<CKvSvgDevice>::CreateInstance(&svg)))
        return 1;
    CComPtr<IKvGiDevice> device(static_cast<IKvGiDevice*>(svg));
    svg->SetWorldWindow(0, 0, 200, 150);

    DrawHostGeometry(device);

    std::filesystem::path sheet = out / "sheet.svg";
    if (FAILED(svg->WriteSvg(sheet))) {
        std::fprintf(stderr, "pravel_demo: cannot write %s\n", sheet.string().c_str());
        return 1;
    }
    std::printf("pravel_demo: wrote %s\n", sheet.string().c_str());
    return 0;
}
