#include "tools/KvDemoOldMarkup.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/win/Utf.h"
#include "src/idl/IKvDbText.h"
#include "tools/KvDemoHost.h"

#include <cstdio>
#include <string>

namespace {

constexpr double kFirstRow = KvDemoOldMarkup::kTop - 14.0;
constexpr double kSecondRow = KvDemoOldMarkup::kTop - 27.0;

struct KvDemoOldText {
    const char16_t* markup;
    double x, y;
};

// Two rows of three texts; each shows the markup it is read from above it.
constexpr KvDemoOldText kTexts[] = {
    {u"%%%d 45%d %p0.02 %c20 3%x4", 10.0, kFirstRow},
    {u"%&1%/2%b and %&3%/16%b", 75.0, kFirstRow},
    {u"20%+0.02%-0.01%b 30%p0.1 5%+0%-0.2%b", 135.0, kFirstRow},
    {u"x%*p2%*p%*b + H%*p%*p2%*bO", 10.0, kSecondRow},
    {u"%uunder%u %oover%o %mmid%m lines", 75.0, kSecondRow},
    {u"%TOLERANCE50%&H7%/g6%b%TOL%%PRE%POST%", 135.0, kSecondRow},
};

CComPtr<IKvDbText> MakeOldText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                               const KvDemoOldText& i_Text) {
    CComPtr<IKvDbText> text = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
    CComPtr<IXYZ> point = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    CComQIPtr<IKvDbEntity> entity(text);
    CComPtr<IKvAttribData> attributes;
    if (point == nullptr || entity == nullptr || FAILED(entity->GetAttData(&attributes)) ||
        attributes == nullptr)
        return nullptr;
    attributes->put_ColorFlag(kKvColorFlagRGB);
    attributes->put_RGBColor(kDemoInk);
    point->PutXYZ(i_Text.x, i_Text.y, 0.0);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(3.0);
    text->SetInsertPt(point);
    text->SetTextAlign(9);
    if (text->GenFromOyrFormatStr(CComBSTR(i_Text.markup), 1) != S_OK)
        return nullptr;
    return text;
}

} // namespace

HRESULT KvDemoOldMarkup::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                              IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Texts read from the old product markup (blue: the markup read)", 10,
                    kTop - 5.0, 3);
    for (const KvDemoOldText& old : kTexts) {
        CComPtr<IKvDbText> text = MakeOldText(i_ipFactory, i_ipStyle, old);
        if (text == nullptr)
            return E_FAIL;
        CComBSTR written;
        const std::u16string back = SUCCEEDED(text->GetOyrFormatStr(&written))
                                        ? std::u16string(pravel::com::BstrView(written))
                                        : std::u16string();
        if (back != old.markup) {
            std::fprintf(stderr, "pravel_demo: the text read from %s wrote %s back\n",
                         pravel::win::Utf16ToUtf8(old.markup).c_str(),
                         pravel::win::Utf16ToUtf8(back).c_str());
            return E_FAIL;
        }
        i_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(i_ipDevice, old.markup, old.x, old.y + 5.5, 2);
        CComQIPtr<IKvDisplay> display(text);
        if (display != nullptr)
            display->Draw(i_ipDevice);
        KvDemoKeep(text);
        KvDemoDrawCross(i_ipDevice, old.x, old.y);
    }
    return S_OK;
}
