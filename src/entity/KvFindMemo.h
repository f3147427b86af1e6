// What a text's search keeps between two calls of a host's "find all" or "replace all": every match of the
// pattern in the text rebuilt unmerged from its contents (or as a replacement left it), and that text's old
// markup, together with the state they were found in. A search that goes on in an unchanged text answers from
// it instead of reading and writing the text again.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"
#include "src/glyph/GlyphAtt.h"
#include "src/markup/KvParagraphMarks.h"

#include <string>
#include <vector>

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

// A match: the last position of the glyph it starts at, and its first and last position.
struct KvFindMemoMatch {
    int startLast;
    int firstPos;
    int lastPos;
};

struct KvFindMemo {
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

    // The first match whose first glyph ends at or after the position; nullptr for none.
    const KvFindMemoMatch* FirstFrom(int i_iBegin) const;
};
