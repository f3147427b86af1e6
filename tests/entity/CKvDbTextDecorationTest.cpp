// Underline, midline and overline of a text as drawn: measured from the baseline of the run they belong to,
// whatever the alignment and the frame, and by one rule in the three markup dialects.
#include "tests/entity/TextFixture.h"

#include "host/gi/CKvRecordingDevice.h"
#include "src/glyph/CKvCharGlyph.h"
#include "tests/support/DeviceTrace.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The world point a trace line ends with ("... => x y"); false when the line has none.
bool WorldPoint(const std::string& i_Line, double& o_dX, double& o_dY) {
    const std::size_t at = i_Line.rfind("=> ");
    if (at == std::string::npos)
        return false;
    std::istringstream in(i_Line.substr(at + 3));
    return static_cast<bool>(in >> o_dX >> o_dY);
}

// The drawn run's baseline and the heights of its decoration lines above it, read from the trace.
struct Drawn {
    int runs = 0;
    double baseX = 0.0, baseY = 0.0;
    std::vector<double> lineY;
};

Drawn ReadTrace(const std::vector<std::string>& i_Trace) {
    Drawn d;
    for (std::size_t i = 0; i < i_Trace.size(); ++i) {
        const std::string& line = i_Trace[i];
        double x = 0.0, y = 0.0;
        if (line.rfind("DrawString ", 0) == 0 && WorldPoint(line, x, y)) {
            ++d.runs;
            d.baseX = x;
            d.baseY = y;
        } else if (line.rfind("MoveTo ", 0) == 0 && WorldPoint(line, x, y) && i + 1 < i_Trace.size()) {
            double x2 = 0.0, y2 = 0.0;
            if (i_Trace[i + 1].rfind("LineTo ", 0) == 0 && WorldPoint(i_Trace[i + 1], x2, y2) &&
                std::fabs(y2 - y) < 1e-9)
                d.lineY.push_back(y);
        }
    }
    return d;
}

class TextDecorationTest : public KvTextTest {
protected:
    KvTestDevice<CKvRecordingDevice> m_device;
};

TEST_F(TextDecorationTest, LinesStandByTheBaselineForEveryAlignmentFrameAndDialect) {
    enum Dialect { Library, Old, AutoCad };
    enum Line { Under, Mid, Over };
    struct Case {
        Dialect dialect;
        Line line;
        const char16_t* markup;
    };
    const Case cases[] = {
        {Library, Under, u"\\LHxg\\l"}, {Library, Mid, u"\\MHxg\\m"},  {Library, Over, u"\\OHxg\\o"},
        {Old, Under, u"%uHxg%u"},       {Old, Mid, u"%mHxg%m"},        {Old, Over, u"%oHxg%o"},
        {AutoCad, Under, u"\\LHxg\\l"}, {AutoCad, Over, u"\\OHxg\\o"},
    };
    const double h = 2.5;
    m_device.Obj().SetWorldWindow(-100, -100, 100, 100);
    for (const Case& c : cases) {
        for (INT align = 0; align <= 11; ++align) {
            for (bool framed : {false, true}) {
                SCOPED_TRACE(testing::Message() << "dialect " << c.dialect << " line " << c.line << " align "
                                                << align << (framed ? " framed" : " frameless"));
                CComPtr<IKvDbText> text = NewText(0.0, 0.0);
                text->SetTextAlign(align);
                if (framed) {
                    text->SetAreaWidth(30.0);
                    text->SetAreaHeight(10.0);
                }
                CComBSTR markup(c.markup);
                const HRESULT hr = c.dialect == Library ? text->GenFromNorvFormatStr(markup, 1)
                                   : c.dialect == Old   ? text->GenFromOyrFormatStr(markup, 1)
                                                        : text->GenFromAutoCadFormatStr(markup, 1);
                ASSERT_EQ(hr, S_OK);
                m_device.Obj().Clear();
                ASSERT_EQ(CComQIPtr<IKvDisplay>(text)->Draw(m_device.Itf()), S_OK);
                const Drawn d = ReadTrace(m_device.Obj().GetTrace());
                ASSERT_EQ(d.runs, 1);
                ASSERT_EQ(d.lineY.size(), 1U);
                const double above = d.lineY[0] - d.baseY;
                switch (c.line) {
                case Under: // just below the baseline, above the descenders' ends
                    EXPECT_LT(above, 0.0);
                    EXPECT_GT(above, -0.3 * h);
                    break;
                case Mid: // through the middle of the x-height
                    EXPECT_GT(above, 0.25 * h);
                    EXPECT_LT(above, 0.5 * h);
                    break;
                case Over: // above the caps
                    EXPECT_GE(above, 0.98 * h);
                    EXPECT_LT(above, 1.5 * h);
                    break;
                }
            }
        }
    }
}

// The horizontal lines of a trace, grouped by their height (within 0.05 of the first of a group's), each as
// (from x, to x).
std::vector<std::vector<std::pair<double, double>>> LineExtents(const std::vector<std::string>& i_Trace) {
    std::vector<std::pair<double, std::pair<double, double>>> pieces;
    for (std::size_t i = 0; i + 1 < i_Trace.size(); ++i) {
        double x = 0.0, y = 0.0, x2 = 0.0, y2 = 0.0;
        if (i_Trace[i].rfind("MoveTo ", 0) == 0 && WorldPoint(i_Trace[i], x, y) &&
            i_Trace[i + 1].rfind("LineTo ", 0) == 0 && WorldPoint(i_Trace[i + 1], x2, y2) &&
            std::fabs(y2 - y) < 1e-9)
            pieces.push_back({y, {std::min(x, x2), std::max(x, x2)}});
    }
    std::sort(pieces.begin(), pieces.end());
    std::vector<std::vector<std::pair<double, double>>> lines;
    double groupY = 0.0;
    for (const auto& [y, extent] : pieces) {
        if (lines.empty() || y - groupY > 0.05) {
            lines.emplace_back();
            groupY = y;
        }
        lines.back().push_back(extent);
    }
    return lines;
}

// A tracked underline started one tracking step before the run's first character and ran one past its last.
// Every line covers the ink it decorates without a break, from the black box of its first character to that
// of its last, the tracking between them included, across the runs of its colours.
TEST_F(TextDecorationTest, LinesCoverTheRunsInkWithItsTracking) {
    const char16_t* markups[] = {u"\\T1.5;\\LTRACKED\\l",      u"\\LHxg\\l",
                                 u"\\T0.5;\\OHxg\\o",          u"\\T0.5;\\MWave\\m",
                                 u"\\T0.5;\\L\\O\\MAll three", u"\\L\\C1;red \\C5;and blue\\l"};
    m_device.Obj().SetWorldWindow(-100, -100, 100, 100);
    for (const char16_t* markup : markups) {
        SCOPED_TRACE(std::string(markup, markup + std::char_traits<char16_t>::length(markup)));
        CComPtr<IKvDbText> text = NewText(0.0, 0.0);
        Fill(text, markup);
        m_device.Obj().Clear();
        ASSERT_EQ(CComQIPtr<IKvDisplay>(text)->Draw(m_device.Itf()), S_OK);
        const auto lines = LineExtents(m_device.Obj().GetTrace());
        ASSERT_FALSE(lines.empty());
        // Where the characters' black boxes lie, read from the same text laid out and not merged.
        CComPtr<IKvDbText> twin = NewText(0.0, 0.0);
        Fill(twin, markup, 0);
        const std::vector<CKvGlyph*> row = FirstRow(twin);
        ASSERT_FALSE(row.empty());
        const auto* first = KvGlyphCast<CKvCharGlyph>(row.front());
        const auto* last = KvGlyphCast<CKvCharGlyph>(row.back());
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        first->GetRootPos(x0, y0);
        last->GetRootPos(x1, y1);
        const double inkFrom = x0 + first->GetLeftBearing();
        const double inkTo = x1 + last->GetWidth() - last->GetRightBearing();
        // Each line (the pieces drawn at one height) runs without a break from the ink's start to its end.
        for (auto pieces : lines) {
            std::sort(pieces.begin(), pieces.end());
            double reach = pieces.front().second;
            for (const auto& [from, to] : pieces) {
                EXPECT_LE(from, reach + 1e-4) << "a break before " << from;
                reach = std::max(reach, to);
            }
            // The trace writes six digits.
            EXPECT_NEAR(pieces.front().first, inkFrom, 1e-4);
            EXPECT_NEAR(reach, inkTo, 1e-4);
        }
    }
}

} // namespace
