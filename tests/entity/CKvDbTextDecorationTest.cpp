// Underline, midline and overline of a text as drawn: measured from the baseline of the run they belong to,
// whatever the alignment and the frame, and by one rule in the three markup dialects.
#include "tests/entity/TextFixture.h"

#include "host/gi/CKvRecordingDevice.h"
#include "tests/support/DeviceTrace.h"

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

} // namespace
