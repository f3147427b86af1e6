/*
 * Builds critical sections on std::recursive_mutex and interlocked operations on the compiler's
 * atomic builtins, and keeps one atomic default locale for the process beside a locale for each
 * thread. A critical section owns its mutex through a plain pointer, so it must be initialised
 * before it is entered and deleted only when no thread holds it.
 */
#include "platform/win/Sync.h"

#include <atomic>

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    // Any earlier pointer is overwritten unread, so a section must be deleted before it is
    // initialised again.
    lpCriticalSection->LockSemaphore = new std::recursive_mutex();
    lpCriticalSection->RecursionCount = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD) {
    InitializeCriticalSection(lpCriticalSection);
    return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    lpCriticalSection->LockSemaphore->lock();
    // The count is not atomic: it is changed only while the mutex is held, so it goes up after the
    // lock and down before the unlock.
    ++lpCriticalSection->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    if (!lpCriticalSection->LockSemaphore->try_lock())
        return FALSE;
    ++lpCriticalSection->RecursionCount;
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    --lpCriticalSection->RecursionCount;
    lpCriticalSection->LockSemaphore->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    delete lpCriticalSection->LockSemaphore;
    // With the pointer null, a second delete does nothing.
    lpCriticalSection->LockSemaphore = nullptr;
    lpCriticalSection->RecursionCount = 0;
}

LONG InterlockedIncrement(LONG volatile* Addend) {
    return __atomic_add_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(LONG volatile* Addend) {
    return __atomic_sub_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchange(LONG volatile* Target, LONG Value) {
    return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comparand) {
    // The false asks for the strong form, which fails only on a real mismatch; otherwise a caller
    // could get its comparand back, the sign of success, with nothing stored. On success Comparand
    // already equals the old value, so both outcomes return what was there: with 5 stored and
    // comparand 4, the result is 5.
    __atomic_compare_exchange_n(Destination, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comparand; // on failure the builtin stored the value it found
}

LONG InterlockedExchangeAdd(LONG volatile* Addend, LONG Value) {
    // Returns the value before the addition: adding 3 to 5 stores 8 and returns 5.
    return __atomic_fetch_add(Addend, Value, __ATOMIC_SEQ_CST);
}

void* InterlockedExchangePointer(void* volatile* Target, void* Value) {
    return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}

void* InterlockedCompareExchangePointer(void* volatile* Destination, void* Exchange, void* Comparand) {
    __atomic_compare_exchange_n(Destination, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comparand;
}

namespace {

constexpr LCID kDefaultLocale = 0x0804; // Chinese (PRC), the locale of the ANSI code page 936
std::atomic<LCID> g_defaultLocale{kDefaultLocale};
// 0 until the thread first asks: the thread then takes the process default of that moment.
thread_local LCID t_threadLocale = 0;

} // namespace

LCID GetThreadLocale() {
    // Zero can stand for "not asked yet" because SetThreadLocale refuses a locale whose language
    // part is 0.
    if (t_threadLocale == 0)
        t_threadLocale = g_defaultLocale.load();
    return t_threadLocale;
}

BOOL SetThreadLocale(LCID Locale) {
    // The default is looked up now, so a later SetDefaultLCID does not alter this thread's locale.
    if (Locale == LOCALE_USER_DEFAULT || Locale == LOCALE_SYSTEM_DEFAULT)
        Locale = g_defaultLocale.load();
    // Only the low 16 bits count: 0x00010000 has a sort part but no language, and is refused with
    // the thread's locale unchanged.
    if (LANGIDFROMLCID(Locale) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    t_threadLocale = Locale;
    return TRUE;
}

LCID GetUserDefaultLCID() {
    return g_defaultLocale.load();
}

LCID GetSystemDefaultLCID() {
    return g_defaultLocale.load();
}

LANGID GetUserDefaultLangID() {
    return LANGIDFROMLCID(g_defaultLocale.load());
}

LANGID GetSystemDefaultLangID() {
    return LANGIDFROMLCID(g_defaultLocale.load());
}

void SetDefaultLCID(LCID Locale) {
    g_defaultLocale.store(Locale);
}
