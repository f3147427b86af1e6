// KvParagraphMarks, where each paragraph's markup lies in a string a writer made from a whole glyph tree and
// the writer's state at every paragraph break. A paragraph written again from the state before it can then
// take the place of its old markup, and the rest of the string stands: what a writer writes after a break
// depends on its state there and the glyphs after it alone. A text that changes one paragraph at a time (a
// replace-all) writes that paragraph instead of the whole text.
#pragma once

#include "src/glyph/GlyphAtt.h"

#include <cstddef>
#include <string>
#include <vector>

// What a markup writer carries from one paragraph into the next: the attribute its codes last set and whether
// a group is open.
struct KvWriterState {
    GlyphAtt prevAtt;
    int groupOpen = 0;

    bool operator==(const KvWriterState& other) const {
        return groupOpen == other.groupOpen && prevAtt.IsSame(other.prevAtt);
    }
};

class KvParagraphMarks {
public:
    // The writer's own record: the text's attribute the codes are written against, the state and place at
    // the start of each paragraph in order, its end, and the state after the last paragraph.
    void Begin(const GlyphAtt& i_Base);
    void StartParagraph(std::size_t i_uOffset, const KvWriterState& i_State);
    void EndParagraph(std::size_t i_uOffset);
    void Finish(const KvWriterState& i_State);

    std::size_t ParagraphCount() const { return m_Starts.size(); }
    // Where the paragraph's markup starts: after the break that ends the paragraph before it.
    std::size_t Start(std::size_t i_uParagraph) const { return m_Starts[i_uParagraph]; }
    const GlyphAtt& Base() const { return m_Base; }
    // The state the writer starts the paragraph with.
    const KvWriterState& StateBefore(std::size_t i_uParagraph) const { return m_States[i_uParagraph]; }
    // Lets the paragraph's new markup, which the writer ended in the state given, take the place of its old
    // markup in the string the marks describe, and moves the marks after it; false, nothing changed, when
    // the state differs from the one the next paragraph was written from, so that the rest would not read
    // as the writer would write it now.
    bool Replace(std::size_t i_uParagraph, const std::u16string& i_sMarkup, const KvWriterState& i_End,
                 std::u16string& io_sText);
    // The marks of the same text behind a prefix of the given length.
    void Shift(std::size_t i_uLength);

private:
    GlyphAtt m_Base;
    std::vector<std::size_t> m_Starts;
    std::vector<std::size_t> m_Ends;
    // One more than the paragraphs: the last is the state after the text.
    std::vector<KvWriterState> m_States;
};
