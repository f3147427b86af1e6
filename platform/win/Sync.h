// Synchronisation and locale services of the original platform: critical sections (recursive, as there),
// interlocked operations on 32-bit values and pointers, and the thread and default locales.
//
// Locales: the user and system default locale is 0x0804 (Chinese, PRC), matching the default ANSI code page
// 936. SetDefaultLCID (our own, for tests and hosts) changes the process default. Each thread's locale starts
// as the process default at the time the thread first asks for it, and SetThreadLocale changes it for that
// thread only; LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT given to SetThreadLocale stand for the process
// default.
#pragma once

#include "platform/win/WinBase.h"

#include <mutex>

struct CRITICAL_SECTION {
    std::recursive_mutex*
        LockSemaphore; // created by InitializeCriticalSection, destroyed by DeleteCriticalSection
    LONG RecursionCount;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
using PCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// Increment and Decrement return the new value; Exchange, CompareExchange and ExchangeAdd the old one.
LONG InterlockedIncrement(LONG volatile* Addend);
LONG InterlockedDecrement(LONG volatile* Addend);
LONG InterlockedExchange(LONG volatile* Target, LONG Value);
LONG InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comparand);
LONG InterlockedExchangeAdd(LONG volatile* Addend, LONG Value);
void* InterlockedExchangePointer(void* volatile* Target, void* Value);
void* InterlockedCompareExchangePointer(void* volatile* Destination, void* Exchange, void* Comparand);

// Locale identifiers.
inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD LANG_CHINESE = 0x04;
inline constexpr WORD LANG_ENGLISH = 0x09;
inline constexpr WORD LANG_JAPANESE = 0x11;
inline constexpr WORD LANG_KOREAN = 0x12;
inline constexpr WORD SUBLANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
inline constexpr WORD SUBLANG_SYS_DEFAULT = 0x02;
inline constexpr WORD SUBLANG_CHINESE_TRADITIONAL = 0x01;
inline constexpr WORD SUBLANG_CHINESE_SIMPLIFIED = 0x02;
inline constexpr WORD SUBLANG_ENGLISH_US = 0x01;
inline constexpr WORD SORT_DEFAULT = 0x0;

constexpr LANGID MAKELANGID(WORD p, WORD s) {
    return static_cast<LANGID>((s << 10) | p);
}
constexpr WORD PRIMARYLANGID(LANGID lgid) {
    return static_cast<WORD>(lgid & 0x3FF);
}
constexpr WORD SUBLANGID(LANGID lgid) {
    return static_cast<WORD>(lgid >> 10);
}
constexpr LCID MAKELCID(LANGID lgid, WORD srtid) {
    return (static_cast<DWORD>(srtid) << 16) | lgid;
}
constexpr LANGID LANGIDFROMLCID(LCID lcid) {
    return static_cast<LANGID>(lcid & 0xFFFF);
}

LCID GetThreadLocale();
BOOL SetThreadLocale(LCID Locale);
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
// Our own: sets the process's user and system default locale (0x0804 unless changed).
void SetDefaultLCID(LCID Locale);
