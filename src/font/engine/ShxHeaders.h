// The fixed binary layouts of compiled SHX shape fonts (the built-in .fnt files use the same format). The
// structs are the layouts, not images to copy into: the readers read each field on its own, little-endian, at
// the offset these structs give, and check it against the size of what they were given. Signatures are not
// compared.
#pragma once

#include "platform/com/Types.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// A shapes file: the header, then `m_nShapeCount` ShxShapesIndexEntry, then the definitions in index order.
// The first definition is the information shape: name, 0, above, below, modes.
struct ShxShapesHeader {
    BYTE m_Signature[24];
    std::int16_t m_nFirstCode;
    std::int16_t m_nLastCode;
    std::int16_t m_nShapeCount;
};
struct ShxShapesIndexEntry {
    std::uint16_t m_uCode;
    std::uint16_t m_uLength;
};

// A big font: the header, then `m_nRangeCount` ShxBigFontRange, then `m_uShapeCount` ShxBigFontIndexEntry.
// The first entry (code 0) points at the information shape: name, 0, height, second byte, modes, width.
struct ShxBigFontHeader {
    BYTE m_Signature[25];
    std::int16_t m_nUnused;
    std::uint16_t m_uShapeCount;
    std::int16_t m_nRangeCount;
};
struct ShxBigFontRange {
    std::int16_t m_nFirst;
    std::int16_t m_nLast;
};
struct ShxBigFontIndexEntry {
    std::uint16_t m_uCode;
    std::uint16_t m_uLength;
    std::uint32_t m_uOffset;
};

// A Unicode font: the header, the information shape of `m_uInfoLength` bytes (name, 0, above, below, modes,
// ...), then per shape a ShxUnicodeShapeHeader and its definition.
struct ShxUnicodeHeader {
    BYTE m_Signature[25];
    std::uint32_t m_uShapeCount;
    std::uint16_t m_uInfoLength;
};
struct ShxUnicodeShapeHeader {
    std::uint16_t m_uCode;
    std::uint16_t m_uLength;
};

#pragma pack(pop)

static_assert(offsetof(ShxShapesHeader, m_nFirstCode) == 24);
static_assert(offsetof(ShxShapesHeader, m_nLastCode) == 26);
static_assert(offsetof(ShxShapesHeader, m_nShapeCount) == 28);
static_assert(sizeof(ShxShapesHeader) == 30);
static_assert(offsetof(ShxShapesIndexEntry, m_uLength) == 2 && sizeof(ShxShapesIndexEntry) == 4);

static_assert(offsetof(ShxBigFontHeader, m_nUnused) == 25);
static_assert(offsetof(ShxBigFontHeader, m_uShapeCount) == 27);
static_assert(offsetof(ShxBigFontHeader, m_nRangeCount) == 29);
static_assert(sizeof(ShxBigFontHeader) == 31);
static_assert(offsetof(ShxBigFontRange, m_nLast) == 2 && sizeof(ShxBigFontRange) == 4);
static_assert(offsetof(ShxBigFontIndexEntry, m_uLength) == 2);
static_assert(offsetof(ShxBigFontIndexEntry, m_uOffset) == 4);
static_assert(sizeof(ShxBigFontIndexEntry) == 8);

static_assert(offsetof(ShxUnicodeHeader, m_uShapeCount) == 25);
static_assert(offsetof(ShxUnicodeHeader, m_uInfoLength) == 29);
static_assert(sizeof(ShxUnicodeHeader) == 31);
static_assert(offsetof(ShxUnicodeShapeHeader, m_uLength) == 2 && sizeof(ShxUnicodeShapeHeader) == 4);
