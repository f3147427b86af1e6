// Several threads measuring dimension texts at once through the one process-wide measurement cache, while
// one of them keeps emptying it: every thread gets the widths measured beforehand on one thread.
#include "tests/entity/TextFixture.h"

#include "src/dim/geom/GetTxtImagineWidth.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class TxtMeasureThreadStressTest : public KvTextTest {};

constexpr int kThreads = 6;
constexpr int kRounds = 20;

const char16_t* const kTexts[] = {u"12.5", u"\\A1;40{\\H0.7x;\\S+0.02^-0.01;}", u"TYP", u"%%c30"};
const double kHeights[] = {2.5, 3.5};

TEST_F(TxtMeasureThreadStressTest, ThreadsGetTheWidthsOfOneThread) {
    std::vector<double> expected;
    for (const char16_t* text : kTexts)
        for (double h : kHeights)
            expected.push_back(GetTxtImagineWidth(text, h, m_ipStyle, nullptr, nullptr, nullptr, nullptr));
    KvTxtImagineCacheReset();

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                if (t == 0 && round % 4 == 0)
                    KvTxtImagineCacheReset();
                std::size_t i = 0;
                for (const char16_t* text : kTexts)
                    for (double h : kHeights)
                        if (GetTxtImagineWidth(text, h, m_ipStyle, nullptr, nullptr, nullptr, nullptr) !=
                            expected[i++])
                            ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
