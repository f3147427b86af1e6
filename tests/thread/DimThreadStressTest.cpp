// Several threads generating dimensions at once: each thread makes every dimension kind over one shared
// dimension style, generates, draws, saves and loads it. A dimension's style is cloned during generation and
// every object released registers with the host's process-wide table of ids, which raced before the table had
// a lock; run under ThreadSanitizer in CI.
#include "tests/entity/TextFixture.h"

#include "host/gi/CKvRecordingDevice.h"
#include "src/entity/KvHostObjects.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/ObjectRecord.h"
#include "tests/support/lib/KvDimKinds.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 3;

class DimThreadStressTest : public KvTextTest {};

TEST_F(DimThreadStressTest, EightThreadsGenerateDrawSaveAndLoadEveryDimensionKind) {
    CComPtr<IKvDimStyle> style = m_host.Db<IKvDimStyle>(DoDimStyle);
    ASSERT_NE(style, nullptr);
    style->SetTxtStyle(m_ipStyle);
    style->SetTxtHeight(3.5);
    style->SetArrowSize(2.5);
    for (const KvDimKind& kind : KvDimKinds())
        ASSERT_NE(kind.pfnMake(style), nullptr) << kind.sName;

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            KvTestDevice<CKvRecordingDevice> device;
            for (int round = 0; round < kRounds; ++round) {
                for (const KvDimKind& kind : KvDimKinds()) {
                    CComPtr<IKvDbDimension> dim = kind.pfnMake(style);
                    CComQIPtr<IKvDbEntity> ent(dim);
                    CComQIPtr<IKvDisplay> display(dim);
                    CComQIPtr<IKvDbObject> obj(dim);
                    if (dim == nullptr || ent == nullptr || display == nullptr || obj == nullptr ||
                        FAILED(ent->Generate()) || FAILED(display->Draw(device.Itf()))) {
                        ++failures;
                        continue;
                    }
                    const std::vector<BYTE> saved = KvSavedRecord(obj);
                    CLSID clsid{};
                    obj->GetClassID(&clsid);
                    CComPtr<IKvDbObject> loaded;
                    if (FAILED(KvCreateByClsid(clsid, &loaded)) || FAILED(loaded->Validate(TRUE, nullptr)) ||
                        KvLoadRecord(loaded, saved) != S_OK || KvSavedRecord(loaded) != saved)
                        ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
