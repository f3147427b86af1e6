/*
 * Recognises three kinds of shape-font file (shapes, big font and Unicode font) and turns each
 * into a ShapeFontState that holds the offsets of its character definitions. Bytes come from a
 * CKvShxSource, in memory or in an open file, and pass through Reader, whose reads fail instead of
 * leaving the source. The tests check the header first and then run the same indexing that loading
 * uses, so a file that passes can also be indexed. Index builds a fresh state and hands it over
 * only on success, and BuildMetric then derives the font's metrics from that state. The functions
 * that take a path open the file, run one check and close it again.
 */
#include "src/font/engine/CKvShxFontFile.h"

#include "src/font/engine/CKvFontCfgFile.h"
#include "src/font/engine/ShxHeaders.h"

#include <cstring>

namespace {

// Offsets of the fixed header fields and sizes of the index records (ShxHeaders.h).
constexpr std::uint64_t kShapesCountAt = offsetof(ShxShapesHeader, m_nShapeCount);
// The sizeof values here and below serve as distances in the file, so the header structs must have
// no padding that the file lacks.
constexpr std::uint64_t kShapesIndexAt = sizeof(ShxShapesHeader);
constexpr std::uint64_t kShapesEntrySize = sizeof(ShxShapesIndexEntry);
constexpr std::uint64_t kShapesLengthAt = offsetof(ShxShapesIndexEntry, m_uLength);
constexpr std::uint64_t kBigCountAt = offsetof(ShxBigFontHeader, m_uShapeCount);
constexpr std::uint64_t kBigRangeCountAt = offsetof(ShxBigFontHeader, m_nRangeCount);
// The escape ranges follow the header directly and the index follows the ranges, so the start of
// the index depends on the range count (see BigFontHeader).
constexpr std::uint64_t kBigRangesAt = sizeof(ShxBigFontHeader);
constexpr std::uint64_t kBigRangeSize = sizeof(ShxBigFontRange);
constexpr std::uint64_t kBigEntrySize = sizeof(ShxBigFontIndexEntry);
constexpr std::uint64_t kBigLengthAt = offsetof(ShxBigFontIndexEntry, m_uLength);
constexpr std::uint64_t kBigOffsetAt = offsetof(ShxBigFontIndexEntry, m_uOffset);
constexpr std::uint64_t kUniCountAt = offsetof(ShxUnicodeHeader, m_uShapeCount);
constexpr std::uint64_t kUniInfoLengthAt = offsetof(ShxUnicodeHeader, m_uInfoLength);
// Unicode fonts have no index table: the information shape comes right after the header, and the
// other shapes follow it one by one.
constexpr std::uint64_t kUniInfoAt = sizeof(ShxUnicodeHeader);
constexpr std::uint64_t kUniShapeHeaderSize = sizeof(ShxUnicodeShapeHeader);
constexpr std::uint64_t kUniLengthAt = offsetof(ShxUnicodeShapeHeader, m_uLength);

// Checked little-endian reads from a source.
class Reader {
public:
    // Keeps a reference, so the source has to outlive the reader.
    explicit Reader(const CKvShxSource& src) : m_Src(src) {}

    // As in the other reads, v is written only on success.
    bool U8(std::uint64_t at, int& v) const {
        BYTE b = 0;
        if (!m_Src.Read(at, &b, 1))
            return false;
        v = b;
        return true;
    }
    bool U16(std::uint64_t at, int& v) const {
        BYTE b[2];
        if (!m_Src.Read(at, b, 2))
            return false;
        // The low byte comes first: the bytes 05 22 give 0x2205. The result is between 0 and
        // 65535.
        v = b[0] | (b[1] << 8);
        return true;
    }
    bool I16(std::uint64_t at, int& v) const {
        if (!U16(at, v))
            return false;
        // Restores the sign: the bytes FF FF are read as 65535 and become -1, which lets callers
        // reject such counts with a simple comparison.
        v = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
        return true;
    }
    bool U32(std::uint64_t at, std::uint32_t& v) const {
        BYTE b[4];
        if (!m_Src.Read(at, b, 4))
            return false;
        // The bytes are widened to unsigned before the shift, because a top byte of 0x80 or more
        // shifted by 24 would not fit a signed int.
        v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
            (std::uint32_t(b[3]) << 24);
        return true;
    }
    // The offset just after the 0 byte that ends the name starting at the offset.
    bool SkipName(std::uint64_t at, std::uint64_t& after) const {
        BYTE chunk[64];
        // The length limit is tested between chunks of up to 64 bytes, so it stops a search
        // through a large file without a 0 byte but does not cut names at exactly that length.
        for (int done = 0; done <= CKvShxFontFile::kMaxShapeNameLength;) {
            // An offset past the end gives 0 instead of wrapping round to a huge unsigned number.
            std::uint64_t left = at < m_Src.Size() ? m_Src.Size() - at : 0;
            std::size_t n = left < sizeof chunk ? static_cast<std::size_t>(left) : sizeof chunk;
            if (n == 0 || !m_Src.Read(at, chunk, n))
                return false;
            if (const void* zero = std::memchr(chunk, 0, n)) {
                // For a name at offset 100 whose 0 byte is chunk[4], the result is 105.
                after = at + static_cast<std::uint64_t>(static_cast<const BYTE*>(zero) - chunk) + 1;
                return true;
            }
            at += n;
            done += static_cast<int>(n);
        }
        return false;
    }
    // Whether [at, at + n) lies inside the source.
    bool Inside(std::uint64_t at, std::uint64_t n) const {
        // Subtracts instead of testing at + n, which could wrap round for large values. An empty
        // range at the very end counts as inside.
        return at <= m_Src.Size() && n <= m_Src.Size() - at;
    }

private:
    const CKvShxSource& m_Src;
};

// The three bytes after the name of an information shape: above, below and modes (or height, second byte and
// modes of a big font).
bool ReadInfoBytes(const Reader& r, std::uint64_t nameAt, int& b0, int& b1, int& modes,
                   std::uint64_t* o_pNext) {
    std::uint64_t at = 0;
    if (!r.SkipName(nameAt, at) || !r.U8(at, b0) || !r.U8(at + 1, b1) || !r.U8(at + 2, modes))
        return false;
    // In a big font the byte at this position is the optional width, which IndexBigFont reads.
    if (o_pNext != nullptr)
        *o_pNext = at + 3;
    return true;
}

// The information shape of a shapes file or Unicode font at the offset is usable.
bool HasUsableEInfo(const Reader& r, std::uint64_t nameAt) {
    int above = 0;
    int below = 0;
    int modes = 0;
    // BuildMetric uses above as the font height, so a font with above 0 would have no height and
    // is refused here.
    return ReadInfoBytes(r, nameAt, above, below, modes, nullptr) && modes <= 2 && above >= below &&
           above != 0;
}

// Shapes file: the shape count and the offset of the definitions.
bool ShapesHeader(const Reader& r, int& count, std::uint64_t& defsAt) {
    // The count is read as signed, so a stored value above 32767 turns negative and is rejected
    // along with 0.
    if (!r.I16(kShapesCountAt, count) || count <= 0)
        return false;
    // The index has one entry per shape, including the information shape, and the definitions
    // start right behind it.
    defsAt = kShapesIndexAt + kShapesEntrySize * static_cast<std::uint64_t>(count);
    return r.Inside(kShapesIndexAt, kShapesEntrySize * static_cast<std::uint64_t>(count));
}

// Big font: the escape-range count and the offset of the information shape.
bool BigFontHeader(const Reader& r, int& ranges, std::uint64_t& indexAt, std::uint32_t& infoAt) {
    int code = 0;
    int length = 0;
    // No ranges at all is accepted here; IsBigFont is stricter and asks for at least one.
    if (!r.I16(kBigRangeCountAt, ranges) || ranges < 0)
        return false;
    indexAt = kBigRangesAt + kBigRangeSize * static_cast<std::uint64_t>(ranges);
    // The first index entry has to describe the information shape, which is known by its code 0.
    if (!r.U16(indexAt, code) || !r.U16(indexAt + kBigLengthAt, length) ||
        !r.U32(indexAt + kBigOffsetAt, infoAt))
        return false;
    // The cast also rejects offsets of 2^31 and more, which would not fit the signed 32-bit
    // offsets of the state.
    return code == 0 && static_cast<std::int32_t>(infoAt) > 0;
}

// Index entries hold a code and a length but no offset, so offsets come from adding up the lengths
// in index order. With lengths 20, 30 and 12 the definitions lie at defsAt, defsAt + 20 and defsAt
// + 50.
bool IndexShapes(const Reader& r, ShapeFontState& st) {
    int count = 0;
    std::uint64_t defsAt = 0;
    int firstLength = 0;
    if (!ShapesHeader(r, count, defsAt) || !r.U16(kShapesIndexAt + kShapesLengthAt, firstLength))
        return false;
    int modes = 0;
    if (!ReadInfoBytes(r, defsAt, st.m_iAbove, st.m_iBelow, modes, nullptr))
        return false;
    // Entry 0 is the information shape, so the loop starts at entry 1 and its definition lies
    // behind the first length.
    std::uint64_t offset = defsAt + static_cast<std::uint64_t>(firstLength);
    for (int i = 1; i < count; ++i) {
        int code = 0;
        int length = 0;
        const std::uint64_t entryAt = kShapesIndexAt + kShapesEntrySize * static_cast<std::uint64_t>(i);
        // Definitions follow each other in index order; an index that promises more than the file holds is
        // that of a damaged (cut) file, which would be made current and draw nothing.
        if (!r.U16(entryAt, code) || !r.U16(entryAt + kShapesLengthAt, length) ||
            !r.Inside(offset, std::uint64_t(length)))
            return false;
        // Codes beyond the table get no offset, but their length still has to be added below or
        // every later offset would be wrong.
        if (code < ShapeFontIndex::kSingleCodes)
            st.m_lOffsets[code] = static_cast<std::int32_t>(offset);
        // The information shape is not counted, so a file that holds nothing else keeps 0 and is
        // refused by Index.
        if (length > st.m_lMaxShapeLength)
            st.m_lMaxShapeLength = length;
        offset += static_cast<std::uint64_t>(length);
    }
    return true;
}

// Walks from shape to shape: each has a small header with code and length, followed by its
// definition, so the length leads to the next header.
bool IndexUnicode(const Reader& r, ShapeFontState& st) {
    std::uint32_t count = 0;
    int infoLength = 0;
    int modes = 0;
    if (!r.U32(kUniCountAt, count) || !r.U16(kUniInfoLengthAt, infoLength) ||
        !ReadInfoBytes(r, kUniInfoAt, st.m_iAbove, st.m_iBelow, modes, nullptr))
        return false;
    // Drops the upper half of the count. IsUnicodeFont refuses a file where that half is not zero,
    // but CanIndexFile calls Index without that test.
    const int shapes = static_cast<int>(count & 0xFFFF);
    std::uint64_t at = kUniInfoAt + static_cast<std::uint64_t>(infoLength);
    for (int i = 1; i < shapes; ++i) {
        int code = 0;
        int length = 0;
        // As for shapes files: a count that promises more shapes than the file holds marks a damaged file.
        if (!r.U16(at, code) || !r.U16(at + kUniLengthAt, length) ||
            !r.Inside(at + kUniShapeHeaderSize, std::uint64_t(length)))
            return false;
        // Points behind the shape's header, at the definition itself, as the offsets of the other
        // two kinds do.
        const auto defAt = static_cast<std::int32_t>(at + kUniShapeHeaderSize);
        // This code has a field of its own because it lies far above the single-byte codes.
        if (code == 0x2205)
            st.m_lOffset2205 = defAt;
        else if (code < ShapeFontIndex::kSingleCodes)
            st.m_lOffsets[code] = defAt;
        if (length > st.m_lMaxShapeLength)
            st.m_lMaxShapeLength = length;
        at += kUniShapeHeaderSize + static_cast<std::uint64_t>(length);
    }
    return true;
}

// Unlike the other two kinds, a big font stores an offset in each index entry, so one bad entry
// does not disturb the rest.
bool IndexBigFont(const Reader& r, ShapeFontState& st) {
    int ranges = 0;
    int count = 0;
    std::uint64_t indexAt = 0;
    std::uint32_t infoAt = 0;
    if (!r.U16(kBigCountAt, count) || !BigFontHeader(r, ranges, indexAt, infoAt))
        return false;
    st.m_LeadBytes.clear();
    // Each range is a pair of 16-bit bounds, of which the low byte is kept: two ranges give four
    // bytes, ordered as in the file.
    for (int i = 0; i < 2 * ranges; ++i) {
        int bound = 0;
        if (!r.I16(kBigRangesAt + 2ull * static_cast<std::uint64_t>(i), bound))
            return false;
        st.m_LeadBytes.push_back(static_cast<BYTE>(bound & 0xFF));
    }
    int modes = 0;
    std::uint64_t next = 0;
    if (!ReadInfoBytes(r, infoAt, st.m_iHeight, st.m_iSecondByte, modes, &next))
        return false;
    int width = 0;
    // The width byte may be missing at the end of the source, which counts as no width and not as
    // an error.
    if (!r.U8(next, width))
        width = 0;
    // Has to come before the extended height is copied below, so that it too receives the
    // replacement value 8 and not 0.
    if (st.m_iHeight == 0) {
        st.m_iHeight = 8;
        st.m_iSecondByte = 0;
    }
    if (width != 0) {
        st.m_iExtHeight = st.m_iHeight;
        st.m_iExtWidth = width;
    }
    // -1 marks a code without a shape.
    st.m_DoubleOffsets.assign(ShapeFontIndex::kDoubleByteSide * ShapeFontIndex::kDoubleByteSide, -1);
    for (int i = 1; i < count; ++i) {
        const std::uint64_t entryAt = indexAt + kBigEntrySize * static_cast<std::uint64_t>(i);
        int code = 0;
        int length = 0;
        std::uint32_t offset = 0;
        // A cut index ends the loop but keeps the shapes found so far. IsBigFont has already made
        // sure that the whole index is inside the file, so this matters when Index is called
        // without that test.
        if (!r.U16(entryAt, code) || !r.U16(entryAt + kBigLengthAt, length) ||
            !r.U32(entryAt + kBigOffsetAt, offset))
            break;
        const auto signedOffset = static_cast<std::int32_t>(offset);
        // Entries are independent here: one whose definition lies outside the file is left out.
        if (signedOffset <= 0 || length == 0 || !r.Inside(offset, std::uint64_t(length)))
            continue;
        const int hi = code >> 8;
        const int lo = code & 0xFF;
        // With both bytes above 127 the code goes into the square table: 0xB0A1 splits into 176
        // and 161, which gives row 48 and column 33. Any other code goes into the separate map.
        if (hi > 127 && lo > 127)
            st.m_DoubleOffsets[static_cast<std::size_t>((hi - 128) * ShapeFontIndex::kDoubleByteSide +
                                                        (lo - 128))] = signedOffset;
        else
            st.m_OtherCodes.emplace(code, signedOffset);
        if (length > st.m_lMaxShapeLength)
            st.m_lMaxShapeLength = length;
    }
    return true;
}

// A file passes its test only when it also indexes: a file cut after its header would otherwise pass, be
// listed and draw nothing.
bool Indexes(const CKvShxSource& src, int shapeType) {
    // A scratch state; its offsets are thrown away and only the outcome counts.
    ShapeFontState state;
    return CKvShxFontFile::Index(src, shapeType, state);
}

} // namespace

bool CKvShxMemorySource::Read(std::uint64_t offset, void* dst, std::size_t n) const {
    // The offset is tested first, so the subtraction cannot wrap round.
    if (offset > m_Data.size() || n > m_Data.size() - offset)
        return false;
    // Empty data may have a null pointer, which memcpy must not be given even for 0 bytes.
    if (n != 0)
        std::memcpy(dst, m_Data.data() + offset, n);
    return true;
}

// Measures the size once by seeking to the end and leaves the position there, which is harmless
// because Read seeks before it reads. The file has to stay open as long as the source is used; the
// path functions below open and close it themselves.
CKvShxFileSource::CKvShxFileSource(std::FILE* file) : m_pFile(file) {
    if (m_pFile != nullptr && std::fseek(m_pFile, 0, SEEK_END) == 0) {
        const auto end = std::ftell(m_pFile);
        if (end > 0)
            m_uSize = static_cast<std::uint64_t>(end);
    }
}

bool CKvShxFileSource::Read(std::uint64_t offset, void* dst, std::size_t n) const {
    if (m_pFile == nullptr || offset > m_uSize || n > m_uSize - offset)
        return false;
    if (std::fseek(m_pFile, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    // A short read counts as a failure, though dst may then be partly filled.
    return std::fread(dst, 1, n, m_pFile) == n;
}

// Checks the header, the whole index and the information shape before Indexes walks through the
// entries, so most other files are refused after a few small reads.
bool CKvShxFontFile::IsBigFont(const CKvShxSource& src) {
    const Reader r(src);
    int ranges = 0;
    std::uint64_t indexAt = 0;
    std::uint32_t infoAt = 0;
    int count = 0;
    int infoLength = 0;
    if (!BigFontHeader(r, ranges, indexAt, infoAt) || ranges < 1 || ranges > kMaxBigFontRanges ||
        !r.U16(kBigCountAt, count) || !r.Inside(indexAt, kBigEntrySize * static_cast<std::uint64_t>(count)) ||
        !r.U16(indexAt + kBigLengthAt, infoLength) || !r.Inside(infoAt, std::uint64_t(infoLength)))
        return false;
    int height = 0;
    int second = 0;
    int modes = 0;
    return ReadInfoBytes(r, infoAt, height, second, modes, nullptr) && modes <= 2 &&
           Indexes(src, SHAPEFONT_BIGFONT);
}

bool CKvShxFontFile::IsShapesFont(const CKvShxSource& src) {
    const Reader r(src);
    int count = 0;
    int code = 0;
    int infoLength = 0;
    std::uint64_t defsAt = 0;
    // The first index entry has to be the information shape, with code 0.
    if (!ShapesHeader(r, count, defsAt) || !r.U16(kShapesIndexAt, code) || code != 0 ||
        !r.U16(kShapesIndexAt + kShapesLengthAt, infoLength) || !r.Inside(defsAt, std::uint64_t(infoLength)))
        return false;
    return HasUsableEInfo(r, defsAt) && Indexes(src, SHAPEFONT_SHAPES);
}

bool CKvShxFontFile::IsUnicodeFont(const CKvShxSource& src) {
    const Reader r(src);
    std::uint32_t count = 0;
    int infoLength = 0;
    // IndexUnicode uses the low 16 bits of the count, so a count of 65536 would look like 0 there;
    // it is refused here.
    if (!r.U32(kUniCountAt, count) || count == 0 || (count & 0xFFFF0000u) != 0 ||
        !r.U16(kUniInfoLengthAt, infoLength) || !r.Inside(kUniInfoAt, std::uint64_t(infoLength)))
        return false;
    return HasUsableEInfo(r, kUniInfoAt) && Indexes(src, SHAPEFONT_UNIFONT);
}

// Shapes files are tried first. The result can be passed to Index as the shape type, while 0 means
// neither kind; big fonts are not tested here.
int CKvShxFontFile::TestEFont(const CKvShxSource& src) {
    if (IsShapesFont(src))
        return SHAPEFONT_SHAPES;
    if (IsUnicodeFont(src))
        return SHAPEFONT_UNIFONT;
    return 0;
}

bool CKvShxFontFile::IsBigFontFile(const CString& path) {
    std::FILE* file = CKvFontCfgFile::OpenRead(path);
    if (file == nullptr)
        return false;
    // The temporary source lives until the end of this statement, so it is gone before the file is
    // closed.
    const bool big = IsBigFont(CKvShxFileSource(file));
    std::fclose(file);
    return big;
}

// Asks only whether the file indexes as the given type, without the header tests of IsBigFont,
// IsShapesFont and IsUnicodeFont.
bool CKvShxFontFile::CanIndexFile(const CString& path, int shapeType) {
    std::FILE* file = CKvFontCfgFile::OpenRead(path);
    if (file == nullptr)
        return false;
    ShapeFontState state;
    const bool indexed = Index(CKvShxFileSource(file), shapeType, state);
    std::fclose(file);
    return indexed;
}

int CKvShxFontFile::TestEFontFile(const CString& path) {
    std::FILE* file = CKvFontCfgFile::OpenRead(path);
    if (file == nullptr)
        return 0;
    const int type = TestEFont(CKvShxFileSource(file));
    std::fclose(file);
    return type;
}

// On failure io_State stays as it was, because the work is done in a local state.
bool CKvShxFontFile::Index(const CKvShxSource& src, int shapeType, ShapeFontState& io_State) {
    ShapeFontState st;
    const Reader r(src);
    bool ok = false;
    switch (shapeType) {
    case SHAPEFONT_SHAPES:
        ok = IndexShapes(r, st);
        break;
    case SHAPEFONT_BIGFONT:
        ok = IndexBigFont(r, st);
        break;
    case SHAPEFONT_UNIFONT:
        ok = IndexUnicode(r, st);
        break;
    default:
        break;
    }
    // A font whose index gives no shape at all would draw nothing: it cannot be used.
    if (!ok || st.m_lMaxShapeLength <= 0)
        return false;
    st.m_nShapeType = static_cast<std::int16_t>(shapeType);
    // The open file belongs to the caller's state and has to be carried over before the assignment
    // below, which would otherwise overwrite the pointer.
    st.m_pFile = io_State.m_pFile;
    io_State = std::move(st);
    return true;
}

// Ascent and descent share the height in the proportion of the two values. Above 6 and below 2
// give height 6, ascent 6 * 6 / 8 = 4.5 and descent 2 * 6 / 8 = 1.5, which add up to the height
// again.
FontMetric CKvShxFontFile::BuildMetric(const ShapeFontState& state) {
    FontMetric m;
    const bool big = state.m_nShapeType == SHAPEFONT_BIGFONT;
    // E fonts measure from above and below the baseline, big fonts from their height and second byte.
    const int a = big ? state.m_iHeight : state.m_iAbove;
    const int b = big ? state.m_iSecondByte : state.m_iBelow;
    const double sum = static_cast<double>(a) + b;
    m.m_dHeight = a;
    // The test keeps a font whose two values are both 0 from dividing by zero.
    m.m_dAscent = sum > 0 ? static_cast<double>(a) * a / sum : 0.0;
    m.m_dDescent = sum > 0 ? static_cast<double>(b) * a / sum : 0.0;
    m.m_dAveCharWidth = a;
    // The divisions of a are integer divisions, also for the strikeout position below: 21 gives 10
    // for a / 2, 5 for a / 4 and 2 for a / 8.
    m.m_lSubscriptSizeX = a / 2;
    m.m_lSubscriptSizeY = a / 2;
    m.m_lSubscriptOffsetX = 0;
    m.m_lSubscriptOffsetY = a / 8;
    m.m_lSuperscriptSizeX = a / 2;
    m.m_lSuperscriptSizeY = a / 2;
    m.m_lSuperscriptOffsetX = 0;
    m.m_lSuperscriptOffsetY = a / 2;
    m.m_dStrikeoutPosition = a / 4;
    // Negative, so below the baseline, by a tenth of the ascent: an ascent of 4.5 gives -0.45. Big
    // fonts use 0.
    m.m_dUnderscorePosition = big ? 0.0 : -(m.m_dAscent / 10.0);
    m.m_dHeightRatio = 1.0;
    return m;
}
