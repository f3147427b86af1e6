// The texts the demonstration host saves into its sheet's stream, damaged: every text record, flipped in 1 to
// 4 bytes, loaded into a filled text. A load that fails leaves that text exactly as it was.
#include "tests/entity/TextFixture.h"

#include "tests/support/ObjectRecord.h"
#include "tools/KvDemoTexts.h"

#include <random>

namespace {

class DemoStreamTest : public KvTextTest {
protected:
    static HRESULT LoadInto(IKvDbText* i_ipText, const std::vector<BYTE>& i_Bytes) {
        return KvLoadRecord(CComQIPtr<IKvDbObject>(i_ipText), i_Bytes);
    }
};

} // namespace

TEST_F(DemoStreamTest, AFlippedDemoTextRecordThatFailsToLoadChangesNothing) {
    KvDemoTexts demo;
    ASSERT_EQ(S_OK, demo.Make(m_host.Factory(), m_ipStyle));
    std::vector<std::vector<BYTE>> records;
    for (const CComPtr<IKvDbText>& text : demo.Texts())
        records.push_back(Saved(text));
    ASSERT_FALSE(records.empty());

    CComPtr<IKvDbText> target = NewText();
    Fill(target, u"target {\\C1;text}\\P2nd");
    const std::vector<BYTE> before = Saved(target);
    std::mt19937 random(2026);
    int failed = 0;
    int changed = 0;
    // 2,000 variants over the records in turn, so that every record is damaged in many places.
    for (int variant = 0; variant < 2000; ++variant) {
        std::vector<BYTE> bytes = records[static_cast<std::size_t>(variant) % records.size()];
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] ^= static_cast<BYTE>(1 + random() % 255);
        if (SUCCEEDED(LoadInto(target, bytes))) {
            ASSERT_EQ(S_OK, LoadInto(target, before));
            ASSERT_EQ(before, Saved(target));
            continue;
        }
        ++failed;
        if (Saved(target) != before)
            ++changed;
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(0, changed) << "of " << failed << " failed loads over " << records.size() << " records";
}
