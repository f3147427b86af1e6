// KvPrefetch, a request for the cache line at an address ahead of the walk that reads it: only a hint, it
// never faults and no result depends on it.
//
// An asm statement rather than the compiler's builtin: the compiler takes a loop of nothing but builtin
// prefetches, or a function that makes one, for code without effect and removes it.
#pragma once

inline void KvPrefetch(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}
