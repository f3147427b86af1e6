// Two faults of the SVG device's text that these tests pin:
// - It wrote the device's font height as the SVG font size, so that every character came out about a sixth
//   too large for its box: the device's font height is the font's cell height (ascent + descent, as for a
//   GDI font of positive height) and SVG sizes a font by its em. Pinned: the em size of installed faces, of
//   bold and turned text, and the unchanged size of a face the machine does not have.
// - SVG drops the leading and trailing white space of a <text> and merges runs of it, so that in a run with
//   spaces the characters after them took the places of the spaces. Pinned: a run with spaces keeps them.
#include "host/gi/CKvSvgDevice.h"
#include "platform/com/Bstr.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The first <text> element.
std::string FirstText(const std::string& i_Svg) {
    const std::size_t at = i_Svg.find("<text");
    return at == std::string::npos ? std::string() : i_Svg.substr(at, i_Svg.find("</text>", at) - at);
}

// The font-size attribute of the first <text> element.
double FirstFontSize(const std::string& i_Svg) {
    const std::string key = "font-size=\"";
    const std::size_t at = i_Svg.find(key, i_Svg.find("<text"));
    return at == std::string::npos ? -1.0 : std::strtod(i_Svg.c_str() + at + key.size(), nullptr);
}

// DejaVu Sans: an em of 2048 units in a cell of 1901 + 483 (its OS/2 Windows ascent and descent).
constexpr double kDejaVuEmShare = 2048.0 / (1901.0 + 483.0);

TEST(SvgDeviceText, TheEmOfTheFontWhoseCellIsTheFontHeight) {
    struct Case {
        const char16_t* face;
        LONG weight;
        double height;
        double turn;
        double expected;
    };
    for (const Case& c : {Case{u"DejaVu Sans", 0, 5.0, 0.0, 5.0 * kDejaVuEmShare},
                          Case{u"dejavu sans", 0, 2.5, 0.0, 2.5 * kDejaVuEmShare},
                          Case{u"DejaVu Sans", 700, 5.0, 0.0, 5.0 * kDejaVuEmShare},
                          Case{u"DejaVu Sans", 0, 5.0, 0.7, 5.0 * kDejaVuEmShare},
                          // A face the machine lacks is drawn by a substitute of unknown metrics.
                          Case{u"No Such Face", 0, 5.0, 0.0, 5.0}}) {
        KvTestDevice<CKvSvgDevice> dev;
        dev->SetFontName(c.face);
        dev->SetFontHeight(c.height);
        dev->SetFontBold(c.weight);
        dev->AddScaleRotateAt(1.0, 1.0, c.turn, 0.0, 0.0);
        dev->DrawChar(const_cast<BSTR>(u"H"), 1, 2, 0, 0.8);
        EXPECT_NEAR(FirstFontSize(dev.Obj().GetSvg()), c.expected, 1e-3)
            << std::string(c.face, c.face + 3) << " weight " << c.weight << " turn " << c.turn;
    }
}

TEST(SvgDeviceText, AChangeOfFaceIsMeasuredAgain) {
    KvTestDevice<CKvSvgDevice> dev;
    dev->SetFontHeight(5.0);
    dev->SetFontName(u"No Such Face");
    dev->DrawChar(const_cast<BSTR>(u"a"), 0, 0, 0, 0.8);
    dev.Obj().ClearDrawing();
    dev->SetFontName(u"DejaVu Sans");
    dev->DrawChar(const_cast<BSTR>(u"a"), 0, 0, 0, 0.8);
    EXPECT_NEAR(FirstFontSize(dev.Obj().GetSvg()), 5.0 * kDejaVuEmShare, 1e-3);
}

TEST(SvgDeviceText, ARunWithWhiteSpaceKeepsIt) {
    struct Case {
        const char16_t* text;
        bool kept;
    };
    for (const Case& c : {Case{u"   turned", true}, Case{u"a  b", true}, Case{u"end ", true},
                          Case{u"a\tb", true}, Case{u"ab", false}, Case{u"\u4e2d\u6587", false}}) {
        KvTestDevice<CKvSvgDevice> dev;
        dev->SetFontName(u"DejaVu Sans");
        BSTR text = SysAllocString(c.text);
        dev->DrawString(text, 0, 0, 10, 0.8, nullptr, static_cast<LONG>(SysStringLen(text)));
        SysFreeString(text);
        const std::string element = FirstText(dev.Obj().GetSvg());
        EXPECT_EQ(element.find(" xml:space=\"preserve\"") != std::string::npos, c.kept) << element;
    }
    // Each character, the spaces too, stands at its own place.
    KvTestDevice<CKvSvgDevice> dev;
    dev->DrawString(const_cast<BSTR>(u"  ab"), 0, 0, 8, 0.8, nullptr, 4);
    EXPECT_NE(FirstText(dev.Obj().GetSvg()).find("x=\"0 2 4 6\""), std::string::npos);
}

} // namespace
