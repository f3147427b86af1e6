// What a text's search keeps between two calls of a host's "find all" or "replace all": every match of the
// pattern in the text rebuilt unmerged from its contents (or as a replacement left it), and that text's old
// markup, together with the state they were found in. A search that goes on in an unchanged text answers from
// it instead of reading and writing the text again.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"
#include "src/glyph/GlyphAtt.h"
#include "src/markup/KvParagraphMarks.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKvGlyph;
class CKvGlyphCompParagraph;
struct KvReaderBreak;

// Everything the unmerged rebuild of a text reads besides the markup, as it stood when the memo was made.
struct KvFindMemoState {
    std::u16string pattern;
    bool exactCase = false;
    CString contents;
    GlyphAtt chapter;
    double textHeight = 0.0;
    double areaWidth = 0.0;
    double areaHeight = 0.0;
    double rotation = 0.0;
    double paperScale = 0.0;
    double yIntFac = 0.0;
    INT yIntStyle = 0;
    INT align = 0;
    INT direction = 0;
    int compositor = 0;
    BYTE flags = 0;
    const void* style = nullptr;

    bool operator==(const KvFindMemoState& other) const;
};

// Where each paragraph's merged glyphs lie in a text's draw list, and what placed the paragraph, as the
// text's last merge left them.
struct KvMergedPieces {
    struct Paragraph {
        double x = 0.0;
        double y = 0.0;
        double xPress = 1.0;
        double yPress = 1.0;
        std::size_t rowStarts = 0;
        std::size_t rowEnds = 0;

        bool operator==(const Paragraph&) const = default;
    };
    // Where each paragraph's merged glyphs start in the draw list, and the end of the last.
    std::vector<std::size_t> bounds;
    // Whether merging each paragraph changed what the glyphs after it resolve to.
    std::vector<unsigned char> walks;
    std::vector<Paragraph> paragraphs;
    double rootX = 0.0;
    double rootY = 0.0;
    double cacheX = 0.0;
    double cacheY = 0.0;
    double yPress = 1.0;
    int shapeList = 0;
    // The text's count of changes of its merged glyphs right after the merge.
    std::uint32_t serial = 0;

    bool IsMarked() const {
        return !paragraphs.empty() && bounds.size() == paragraphs.size() + 1 &&
               walks.size() == paragraphs.size();
    }
    // Whether the text as a whole stands where it stood.
    bool SamePlace(const KvMergedPieces& other) const {
        return rootX == other.rootX && rootY == other.rootY && cacheX == other.cacheX &&
               cacheY == other.cacheY && yPress == other.yPress && shapeList == other.shapeList;
    }
};

// The merged glyphs a replace-all's last call left in the text, taken out before the text is read again, so
// that this call's merge can keep those of the first and the last paragraphs that come out as they did.
// The merge takes a glyph over by setting its place in the list to null; the rest is destroyed with the
// holder.
struct KvMergeKeep {
    KvMergeKeep() = default;
    KvMergeKeep(const KvMergeKeep&) = delete;
    KvMergeKeep& operator=(const KvMergeKeep&) = delete;
    ~KvMergeKeep();

    // The pieces the glyphs are in; null when nothing was taken out.
    const KvMergedPieces* before = nullptr;
    std::vector<CKvGlyph*> glyphs;
    std::vector<CKvGlyph*> rowStarts;
    std::vector<CKvGlyph*> rowEnds;
    // How many of the first paragraphs are read from what the kept glyphs were merged from.
    std::size_t keepable = 0;
    // The first of the last paragraphs read from what the kept glyphs were merged from, all of them up to
    // the text's end; the largest size for none.
    std::size_t keepableFrom = static_cast<std::size_t>(-1);
    // The pieces of this call's merge; none where it did not mark them.
    KvMergedPieces after;
    // The first paragraphs this call's merge kept the merged glyphs of, as they were read, whole.
    std::vector<std::unique_ptr<CKvGlyphCompParagraph>> held;
};

// A match: the last position of the glyph it starts at, and its first and last position.
struct KvFindMemoMatch {
    int startLast;
    int firstPos;
    int lastPos;
};

struct KvFindMemo {
    KvFindMemo();
    KvFindMemo(const KvFindMemo&) = delete;
    KvFindMemo& operator=(const KvFindMemo&) = delete;
    ~KvFindMemo();

    KvFindMemoState state;
    std::vector<KvFindMemoMatch> matches;
    // The last position of the text, and the first of each paragraph.
    int lastPos = -1;
    std::vector<int> paragraphStarts;
    std::u16string content;
    // Where each paragraph lies in the old markup and in the contents, for a replacement that writes one
    // paragraph again; none where the search did not write them.
    KvParagraphMarks contentMarks;
    KvParagraphMarks contentsMarks;
    // The paragraph a replacement typed into, whose glyphs a reading of the contents may give otherwise
    // (the largest size for none).
    std::size_t editedParagraph = static_cast<std::size_t>(-1);
    // The contents the merged text was read from, and where its paragraphs' merged glyphs lie; none where
    // the text was not read from its contents or the merge did not mark them.
    std::u16string readFrom;
    KvMergedPieces merged;
    // The first paragraphs of the unmerged text, as reading the contents gave them, which the merge kept
    // the merged glyphs of; and the reader's state right before the break after the last of them, taken
    // when that reading went there. With both, the next reading of those contents goes on from the break.
    std::vector<std::unique_ptr<CKvGlyphCompParagraph>> heldParagraphs;
    std::unique_ptr<KvReaderBreak> readerBreak;
    // The reader's state at every break that reading met, in order: where the state at a break after the
    // paragraph the next call types into is the same, the paragraphs after it come out as they did.
    std::vector<KvReaderBreak> readerBreaks;
    // Whether typing the replacement may have given a glyph after its paragraph overrides of its own.
    bool editedOn = true;

    // The first match whose first glyph ends at or after the position; nullptr for none.
    const KvFindMemoMatch* FirstFrom(int i_iBegin) const;
};
