// KvPrefetch, a request for the cache line at an address ahead of the walk that reads it: only a hint, it
// never faults and no result depends on it.
//
// An asm statement rather than the compiler's builtin: the compiler takes a loop of nothing but builtin
// prefetches, or a function that makes one, for code without effect and removes it.
#pragma once

#include <cstddef>
#include <cstdint>

inline void KvPrefetch(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// The cache line the requests are made by.
inline constexpr std::size_t kKvCacheLine = 64;

// Requests every cache line that holds any of the bytes from the address on, the line of the last byte too
// when the span does not start on a line.
inline void KvPrefetchSpan(const void* from, std::size_t bytes) {
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(from);
    for (std::uintptr_t line = first & ~(kKvCacheLine - 1); line < first + bytes; line += kKvCacheLine)
        KvPrefetch(reinterpret_cast<const void*>(line));
}
