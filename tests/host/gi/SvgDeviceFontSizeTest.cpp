// The SVG device used to write the device's font height as the SVG font size, so that every character came
// out about a sixth too large for its box: the device's font height is the font's cell height (ascent +
// descent, as for a GDI font of positive height) and SVG sizes a font by its em. These tests pin the em size
// of installed faces, of bold and turned text, and the unchanged size of a face the machine does not have.
#include "host/gi/CKvSvgDevice.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The font-size attribute of the first <text> element.
double FirstFontSize(const std::string& i_Svg) {
    const std::string key = "font-size=\"";
    const std::size_t at = i_Svg.find(key, i_Svg.find("<text"));
    return at == std::string::npos ? -1.0 : std::strtod(i_Svg.c_str() + at + key.size(), nullptr);
}

// DejaVu Sans: an em of 2048 units in a cell of 1901 + 483 (its OS/2 Windows ascent and descent).
constexpr double kDejaVuEmShare = 2048.0 / (1901.0 + 483.0);

TEST(SvgDeviceFontSize, TheEmOfTheFontWhoseCellIsTheFontHeight) {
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

TEST(SvgDeviceFontSize, AChangeOfFaceIsMeasuredAgain) {
    KvTestDevice<CKvSvgDevice> dev;
    dev->SetFontHeight(5.0);
    dev->SetFontName(u"No Such Face");
    dev->DrawChar(const_cast<BSTR>(u"a"), 0, 0, 0, 0.8);
    dev.Obj().ClearDrawing();
    dev->SetFontName(u"DejaVu Sans");
    dev->DrawChar(const_cast<BSTR>(u"a"), 0, 0, 0, 0.8);
    EXPECT_NEAR(FirstFontSize(dev.Obj().GetSvg()), 5.0 * kDejaVuEmShare, 1e-3);
}

} // namespace
