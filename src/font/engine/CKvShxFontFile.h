// CKvShxFontFile: the readers of compiled SHX shape-font files (shapes files, big fonts, Unicode fonts; the
// built-in .fnt files use the same format): the tests that tell the three kinds apart, the indexing of a file
// when its font becomes current, and the metric block built from the font-information shape.
//
// The layouts of the three kinds are the structs of ShxHeaders.h.
//
// Every read is checked against the size of what was given: a count, offset or length that reaches beyond the
// end makes a test fail, and an index entry whose definition does not lie wholly inside the file is not
// indexed, so the largest shape length (the shape reader's buffer size) never exceeds the file.
#pragma once

#include "src/font/engine/FontRecords.h"

#include <cstdint>
#include <cstdio>
#include <span>

// Bytes of a shape font: a file or a block in memory.
class CKvShxSource {
public:
    virtual ~CKvShxSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly n bytes at the offset; false (nothing promised about dst) when they are not all there.
    virtual bool Read(std::uint64_t offset, void* dst, std::size_t n) const = 0;
};

class CKvShxMemorySource final : public CKvShxSource {
public:
    explicit CKvShxMemorySource(std::span<const BYTE> data) : m_Data(data) {}
    std::uint64_t Size() const override { return m_Data.size(); }
    bool Read(std::uint64_t offset, void* dst, std::size_t n) const override;

private:
    std::span<const BYTE> m_Data;
};

// Reads an open file (not owned, not closed); the size is taken when the source is made.
class CKvShxFileSource final : public CKvShxSource {
public:
    explicit CKvShxFileSource(std::FILE* file);
    std::uint64_t Size() const override { return m_uSize; }
    bool Read(std::uint64_t offset, void* dst, std::size_t n) const override;

private:
    std::FILE* m_pFile;
    std::uint64_t m_uSize = 0;
};

class CKvShxFontFile {
public:
    // Escape ranges a big font may declare to pass the big-font test.
    static constexpr int kMaxBigFontRanges = 20;
    // The longest font name (before its 0 byte) the readers skip; a longer run is a damaged file.
    static constexpr int kMaxShapeNameLength = 4096;

    // The three tests. The E test is the shapes test, else the Unicode-font test: it gives SHAPEFONT_SHAPES,
    // SHAPEFONT_UNIFONT or 0; the C test is the big-font test.
    static bool IsBigFont(const CKvShxSource& src);
    static bool IsShapesFont(const CKvShxSource& src);
    static bool IsUnicodeFont(const CKvShxSource& src);
    static int TestEFont(const CKvShxSource& src);

    // The same tests on a file path (opened read-only in binary mode and closed again); an unreadable file
    // fails.
    static bool IsBigFontFile(const CString& path);
    static int TestEFontFile(const CString& path);

    // Whether the file at the path indexes as the given type (Index), so that a font that would draw nothing
    // is not listed.
    static bool CanIndexFile(const CString& path, int shapeType);

    // Indexes a shape font of the given type into io_State (the index and the information-shape values);
    // false, io_State unchanged, when the header cannot be read or the index gives no shape inside the file.
    // The file is not stored.
    static bool Index(const CKvShxSource& src, int shapeType, ShapeFontState& io_State);

    // The metric block of a shape font from the information-shape values of an indexed state: shapes files
    // and Unicode fonts from above and below, big fonts from height and second byte.
    static FontMetric BuildMetric(const ShapeFontState& state);
};
