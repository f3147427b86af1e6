// The demonstration host. It installs the host's object factory and global data, creates objects by number,
// draws on the SVG device and writes the sheet to <output folder>/sheet.svg; it saves what it made to
// <output folder>/sheet.stream, reads that file back and checks that the objects came back as they were.
//
//   pravel_demo <output folder>
#include "host/factory/CKvClassFactoryList.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvFiler.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvGlobalData.h"
#include "host/stream/CKvHostStream.h"
#include "platform/com/Stream.h"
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
#include <fstream>
#include <iterator>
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

template <class Q>
CComPtr<Q> CreateMath(IKvClassFactoryList* f, LONG number) {
    CComPtr<IUnknown> unk;
    CComPtr<Q> q;
    if (SUCCEEDED(f->CreateMathObject(number, nullptr, &unk)))
        unk.QueryInterface(&q);
    return q;
}

template <class Q>
CComPtr<Q> CreateDb(IKvClassFactoryList* f, LONG number) {
    CComPtr<IUnknown> unk;
    CComPtr<Q> q;
    if (SUCCEEDED(f->CreateDbObject(number, nullptr, &unk)))
        unk.QueryInterface(&q);
    return q;
}

// What the host makes through its factory: a hexagon of points, turned by a matrix about its centre, in a
// colour object. The objects are drawn, then saved and read back.
struct FactoryObjects {
    std::vector<CComPtr<IXYZ>> points;
    CComPtr<IMatrix> turn;
    CComPtr<IKvColor> colour;
};

bool MakeFactoryObjects(IKvClassFactoryList* f, FactoryObjects& out) {
    for (int i = 0; i < 6; ++i) {
        CComPtr<IXYZ> p = CreateMath<IXYZ>(f, MoXYZ);
        if (!p)
            return false;
        p->PutXYZ(100 + 14 * std::cos(CMT::PI * i / 3.0), 30 + 14 * std::sin(CMT::PI * i / 3.0), 0);
        out.points.push_back(p);
    }
    CComPtr<IXYZ> centre = CreateMath<IXYZ>(f, MoXYZ);
    out.turn = CreateMath<IMatrix>(f, MoMatrix);
    out.colour = CreateDb<IKvColor>(f, DoColor);
    if (!centre || !out.turn || !out.colour)
        return false;
    centre->PutXYZ(100, 30, 0);
    out.turn->Move(centre);
    out.turn->RotRndZ(CMT::PI / 12.0);
    out.colour->put_RGB(static_cast<LONG>(RGB(40, 150, 90)));
    return true;
}

void DrawFactoryObjects(IKvGiDevice* dev, const FactoryObjects& objs) {
    LONG rgb = 0;
    objs.colour->get_RGB(&rgb);
    dev->SetPenColor(static_cast<DWORD>(rgb));
    for (int turn = 0; turn < 3; ++turn) {
        std::vector<double> pts;
        for (const CComPtr<IXYZ>& p : objs.points) {
            double x = 0, y = 0, z = 0;
            p->GetXYZ(&x, &y, &z);
            pts.insert(pts.end(), {x, y, z});
        }
        pts.insert(pts.end(), pts.begin(), pts.begin() + 3);
        dev->DrawVertexs(static_cast<LONG>(pts.size() / 3), pts.data());
        for (const CComPtr<IXYZ>& p : objs.points)
            p->Trans(objs.turn);
    }
    DrawLabel(dev, u"Points, matrix and colour made by number", 70, 8, 3);
}

HRESULT SaveFactoryObjects(const FactoryObjects& objs, IStream* stream) {
    CComQIPtr<IKvFiler> filer(stream);
    if (!filer)
        return E_NOINTERFACE;
    HRESULT hr = filer->WriteLong(static_cast<LONG>(objs.points.size()));
    for (const CComPtr<IXYZ>& p : objs.points)
        if (SUCCEEDED(hr))
            hr = p->Save(filer);
    if (SUCCEEDED(hr))
        hr = objs.turn->Save(filer);
    if (SUCCEEDED(hr))
        hr = objs.colour->Save(nullptr, stream, nullptr);
    return hr;
}

HRESULT LoadFactoryObjects(IKvClassFactoryList* f, IStream* stream, FactoryObjects& objs) {
    CComQIPtr<IKvFiler> filer(stream);
    LONG count = 0;
    if (!filer || FAILED(filer->ReadLong(&count)) || count < 0 || count > 1000)
        return E_FAIL;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IXYZ> p = CreateMath<IXYZ>(f, MoXYZ);
        if (!p || FAILED(p->Load(filer)))
            return E_FAIL;
        objs.points.push_back(p);
    }
    objs.turn = CreateMath<IMatrix>(f, MoMatrix);
    objs.colour = CreateDb<IKvColor>(f, DoColor);
    if (!objs.turn || !objs.colour || FAILED(objs.turn->Load(filer)))
        return E_FAIL;
    return objs.colour->Load(nullptr, stream, nullptr);
}

// Saves to the file, reads it back into fresh objects and compares them with what was saved.
bool SaveAndReload(IKvClassFactoryList* f, const FactoryObjects& objs, const std::filesystem::path& file) {
    CComPtr<IStream> out;
    if (FAILED(KvCreateHostStream(&out)) || FAILED(SaveFactoryObjects(objs, out)))
        return false;
    std::vector<BYTE> bytes;
    if (FAILED(GetMemoryStreamBytes(out, &bytes)))
        return false;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));

    std::ifstream in(file, std::ios::binary);
    std::vector<BYTE> read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CComPtr<IStream> back;
    if (FAILED(KvCreateHostStream(&back)) || FAILED(back->Write(read.data(), static_cast<ULONG>(read.size()), nullptr)))
        return false;
    LARGE_INTEGER zero{0};
    back->Seek(zero, STREAM_SEEK_SET, nullptr);
    FactoryObjects loaded;
    if (FAILED(LoadFactoryObjects(f, back, loaded)) || loaded.points.size() != objs.points.size())
        return false;
    for (std::size_t i = 0; i < objs.points.size(); ++i) {
        VARIANT_BOOL same = VARIANT_FALSE;
        loaded.points[i]->IsSame(objs.points[i], &same);
        if (same != VARIANT_TRUE)
            return false;
    }
    VARIANT_BOOL sameColour = VARIANT_FALSE;
    loaded.colour->JudgeSame(objs.colour, &sameColour);
    std::printf("pravel_demo: saved %zu bytes to %s and read them back\n", read.size(), file.string().c_str());
    return sameColour == VARIANT_TRUE;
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
    CKvGlobalData::SetCCFL(factory);

    CComObject<CKvSvgDevice>* svg = nullptr;
    if (FAILED(CComObject<CKvSvgDevice>::CreateInstance(&svg)))
        return 1;
    CComPtr<IKvGiDevice> device(static_cast<IKvGiDevice*>(svg));
    svg->SetWorldWindow(0, 0, 200, 150);

    DrawHostGeometry(device);
    FactoryObjects objs;
    if (!MakeFactoryObjects(factory, objs)) {
        std::fprintf(stderr, "pravel_demo: the factory did not make the host objects\n");
        return 1;
    }
    DrawFactoryObjects(device, objs);

    std::filesystem::path sheet = out / "sheet.svg";
    if (FAILED(svg->WriteSvg(sheet))) {
        std::fprintf(stderr, "pravel_demo: cannot write %s\n", sheet.string().c_str());
        return 1;
    }
    std::printf("pravel_demo: wrote %s\n", sheet.string().c_str());
    if (!SaveAndReload(factory, objs, out / "sheet.stream")) {
        std::fprintf(stderr, "pravel_demo: the saved objects did not come back as they were\n");
        return 1;
    }
    CKvGlobalData::SetCCFL(nullptr);
    return 0;
}
