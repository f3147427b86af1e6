// CKvCompositor, the base of every compositor: the object that a chapter or paragraph node holds and calls to
// lay itself out. The chapter calls Compose when it is repaired, a paragraph its three-vector Compose, which
// the paragraph compositors answer (KvParagraphCompositor).
//
// The base holds the node it composed last; it does not own it. The constants below are the lengths and
// factors every compositor lays out with; h is the text height times the paper scale.
#pragma once

#include <vector>

class CKvGlyph;
class CKvGlyphCompExt;

// A length, width, ratio or factor of a smaller magnitude counts as zero.
inline constexpr double kKvLayoutZero = 0.001;
// The least gap between one row's descent and the next row's ascent, in h.
inline constexpr double kKvLeadingFactor = 0.333;
// The default line-spacing factor; a factor that differs from it widens a stretched gap by the difference.
inline constexpr double kKvDefaultLineSpace = 1.667;
// The slack added to a wrapping width, in h.
inline constexpr double kKvWrapSlack = 0.01;
// The pitch of the tab stops, in h.
inline constexpr double kKvTabPitch = 4.0;

// The gap between two baselines under minimum spacing: the line distance, or when the rows need more room
// (need: the previous descent plus the next ascent plus the leading) that room, widened by the line-spacing
// factor's difference from the default.
double KvMinimumGap(double need, double lineDist, double lineSpace, double h);

class CKvCompositor {
public:
    CKvCompositor() = default;
    CKvCompositor(const CKvCompositor&) = default;
    CKvCompositor& operator=(const CKvCompositor&) = default;
    virtual ~CKvCompositor() = default;

    // False, changing nothing, when the node's line width is negative; otherwise remembers the node and
    // returns true. Every derived layout runs this first.
    virtual bool Compose(CKvGlyphCompExt* glyph);
    // Lays a paragraph out, filling the first vector with the first glyph and the second with the last glyph
    // of every row; a compositor that lays out no paragraph answers false and changes nothing.
    virtual bool Compose(CKvGlyphCompExt* paragraph, std::vector<CKvGlyph*>& rowStarts,
                         std::vector<CKvGlyph*>& rowEnds);
    // Whether the rows it makes are columns (the vertical layout).
    virtual bool IsColumnLayout() const { return false; }

    CKvGlyphCompExt* GetComposedGlyph() const { return m_pComposedGlyph; }

protected:
    CKvGlyphCompExt* m_pComposedGlyph = nullptr;
};
