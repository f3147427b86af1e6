// Critical sections, interlocked operations and the thread locale.
#include "platform/win/Sync.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(Sync, CriticalSectionsAreRecursiveAndExclusive) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs); // the owner may enter again
    EXPECT_EQ(cs.RecursionCount, 2);
    bool otherGotIn = true;
    std::thread([&] { otherGotIn = TryEnterCriticalSection(&cs) != FALSE; }).join();
    EXPECT_FALSE(otherGotIn);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);

    int plain = 0;
    LONG counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                EnterCriticalSection(&cs);
                ++plain;
                LeaveCriticalSection(&cs);
                InterlockedIncrement(&counter);
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(plain, 40000);
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&cs);
}

TEST(Sync, InterlockedOperationsReturnWhatTheOriginalReturns) {
    LONG v = 5;
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9); // no match: unchanged
    EXPECT_EQ(v, 9);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 10), 1);
    EXPECT_EQ(v, 11);
    int a = 0, b = 0;
    void* p = &a;
    EXPECT_EQ(InterlockedExchangePointer(&p, &b), &a);
    EXPECT_EQ(InterlockedCompareExchangePointer(&p, &a, &a), &b);
    EXPECT_EQ(p, &b);
}

TEST(Sync, ThreadLocaleDefaultsToChineseAndIsPerThread) {
    EXPECT_EQ(GetUserDefaultLCID(), 0x0804u);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x0804u);
    EXPECT_EQ(GetUserDefaultLangID(), MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    EXPECT_EQ(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT), 0x0409u);

    LCID seen = 0;
    std::thread([&] {
        EXPECT_TRUE(SetThreadLocale(0x0409));
        seen = GetThreadLocale();
    }).join();
    EXPECT_EQ(seen, 0x0409u);
    EXPECT_EQ(GetThreadLocale(), 0x0804u); // untouched on this thread

    SetDefaultLCID(0x0404);
    std::thread([&] { seen = GetThreadLocale(); }).join();
    EXPECT_EQ(seen, 0x0404u);
    EXPECT_TRUE(SetThreadLocale(LOCALE_USER_DEFAULT));
    EXPECT_EQ(GetThreadLocale(), 0x0404u);
    SetDefaultLCID(0x0804);
    EXPECT_TRUE(SetThreadLocale(LOCALE_SYSTEM_DEFAULT));
    EXPECT_EQ(GetThreadLocale(), 0x0804u);
    EXPECT_FALSE(SetThreadLocale(0x00010000));
}

} // namespace
