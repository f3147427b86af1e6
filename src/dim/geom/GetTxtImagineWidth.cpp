#include "src/dim/geom/GetTxtImagineWidth.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CString.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

#include <cmath>

namespace {

// The last measurement. Every input that changes the layout is part of the key, the height and the font
// named by the caller included: a layout does not scale linearly with its height (hinting, shape fonts).
struct TxtImagineWidthCache {
    std::u16string Content;
    std::u16string EFontName;
    std::u16string CFontName;
    std::u16string CurFontName;
    double Height = -1.0;
    double EWidFac = -1.0;
    double CWidFac = -1.0;
    double Indent = -1.0;
    double Width = -1.0;
    double MaxX = -1.0, MinX = -1.0, MaxY = -1.0, MinY = -1.0;
    bool HasBox = false;
};

TxtImagineWidthCache& Cache() {
    static TxtImagineWidthCache cache;
    return cache;
}

unsigned long g_ulMeasured = 0;

std::u16string Str(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

bool SameNoCase(const std::u16string& i_A, const std::u16string& i_B) {
    if (i_A.size() != i_B.size())
        return false;
    for (size_t i = 0; i < i_A.size(); ++i)
        if (pravel::com::ToLowerUnit(i_A[i]) != pravel::com::ToLowerUnit(i_B[i]))
            return false;
    return true;
}

} // namespace

unsigned long KvTxtImagineMeasureCount() {
    return g_ulMeasured;
}

void KvTxtImagineCacheReset() {
    Cache() = TxtImagineWidthCache();
}

double GetTxtImagineWidth(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
                          double* o_pdMaxX, double* o_pdMinX, double* o_pdMaxY, double* o_pdMinY) {
    if (i_ipStyle == nullptr)
        return 0.0;
    CComBSTR name;
    i_ipStyle->get_EFontName(&name);
    return GetTxtImagineWidthImpl(i_Content, i_dHeight, i_ipStyle, Str(name), o_pdMaxX, o_pdMinX, o_pdMaxY,
                                  o_pdMinY);
}

double GetTxtImagineWidthImpl(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
                              const std::u16string& i_EFontName, double* o_pdMaxX, double* o_pdMinX,
                              double* o_pdMaxY, double* o_pdMinY) {
    const bool wantBox = o_pdMaxX != nullptr && o_pdMinX != nullptr && o_pdMaxY != nullptr && o_pdMinY != nullptr;
    auto putBox = [&](double maxX, double minX, double maxY, double minY) {
        if (wantBox) {
            *o_pdMaxX = maxX;
            *o_pdMinX = minX;
            *o_pdMaxY = maxY;
            *o_pdMinY = minY;
        }
    };
    // A text of no content, or at a height no text can have, lays out to nothing and is never cached.
    if (i_Content.empty() || !(i_dHeight > 0.0) || i_ipStyle == nullptr) {
        putBox(0.0, 0.0, 0.0, 0.0);
        return 0.0;
    }
    const double tol = KvDimGeom::SysTol();
    double eWidFac = 0.0, cWidFac = 0.0, indent = 0.0;
    CComBSTR eFont, cFont;
    i_ipStyle->get_EWidFac(&eWidFac);
    i_ipStyle->get_CWidFac(&cWidFac);
    i_ipStyle->get_Indent(&indent);
    i_ipStyle->get_EFontName(&eFont);
    i_ipStyle->get_CFontName(&cFont);
    const std::u16string eName = Str(eFont);
    const std::u16string cName = Str(cFont);

    TxtImagineWidthCache& cache = Cache();
    const bool match = cache.Content == i_Content && cache.Width > 0.0 &&
                       std::fabs(cache.Height - i_dHeight) < tol && std::fabs(eWidFac - cache.EWidFac) < tol &&
                       std::fabs(cWidFac - cache.CWidFac) < tol && std::fabs(indent - cache.Indent) < tol &&
                       SameNoCase(eName, cache.EFontName) && SameNoCase(cName, cache.CFontName) &&
                       SameNoCase(i_EFontName, cache.CurFontName);
    if (match && wantBox == cache.HasBox) {
        if (wantBox)
            putBox(cache.MaxX, cache.MinX, cache.MaxY, cache.MinY);
        return cache.Width;
    }

    CComPtr<IKvDbText> text;
    CComPtr<IXYZ> origin = KvDimGeom::NewPt(XYZ());
    if (FAILED(KvCreateDbObject(DoDbText, &text)) || text == nullptr || origin == nullptr)
        return 0.0;
    CComQIPtr<IKvDbEntity> entity(text);
    if (entity == nullptr)
        return 0.0;
    text->SetInsertPt(origin);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(i_dHeight);
    text->SetTextAlign(0);
    text->SetCurFontEName(CComBSTR(static_cast<int>(i_EFontName.size()), i_EFontName.c_str()));
    CComBSTR content(static_cast<int>(i_Content.size()), i_Content.c_str());
    if (content.m_str == nullptr)
        throw static_cast<HRESULT>(E_OUTOFMEMORY);
    text->AddString(content);
    // No text area: a measured text never wraps, however wide it is.
    text->SetAreaHeight(0.0);
    text->SetAreaWidth(0.0);
    ++g_ulMeasured;
    if (entity->Generate() != S_OK)
        return 0.0;
    double width = 0.0;
    TxtImagineWidthCache fresh;
    if (wantBox) {
        CComPtr<IBox> box;
        double maxX = 0.0, maxY = 0.0, minX = 0.0, minY = 0.0, z = 0.0;
        if (SUCCEEDED(text->GetBox(&box)) && box != nullptr) {
            box->GetMaxPosCoord(&maxX, &maxY, &z);
            box->GetMinPosCoord(&minX, &minY, &z);
        }
        putBox(maxX, minX, maxY, minY);
        width = std::fabs(maxX - minX);
        fresh.MaxX = maxX;
        fresh.MinX = minX;
        fresh.MaxY = maxY;
        fresh.MinY = minY;
        fresh.HasBox = true;
    } else {
        text->GetActWidth(&width);
    }
    fresh.Content = i_Content;
    fresh.Width = width;
    fresh.Height = i_dHeight;
    fresh.EWidFac = eWidFac;
    fresh.CWidFac = cWidFac;
    fresh.Indent = indent;
    fresh.EFontName = eName;
    fresh.CFontName = cName;
    fresh.CurFontName = i_EFontName;
    cache = std::move(fresh);
    return width;
}

double CalTwoRowTextMaxLength(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                              const std::u16string& i_Separator, std::u16string& o_FirstRow,
                              std::u16string& o_SecondRow) {
    std::u16string first, second;
    const size_t at = i_Text.find(i_Separator);
    if (at == std::u16string::npos) {
        first = i_Text;
    } else {
        first = i_Text.substr(0, at);
        second = i_Text.substr(at + i_Separator.size());
    }
    o_FirstRow = first;
    o_SecondRow = second;
    if (first.empty() && second.empty())
        return 0.0;
    const double h = KvDimGeom::TextHeight(i_ipStyle, i_dAnnoScale);
    CComPtr<IKvTxtStyle> style = KvDimGeom::TxtStyleOf(i_ipStyle);
    double maxX, minX, maxY, minY;
    const double w1 = GetTxtImagineWidth(first, h, style, &maxX, &minX, &maxY, &minY);
    const double w2 = GetTxtImagineWidth(second, h, style, &maxX, &minX, &maxY, &minY);
    return w1 > w2 ? w1 : w2;
}
