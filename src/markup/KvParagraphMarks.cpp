#include "src/markup/KvParagraphMarks.h"

void KvParagraphMarks::Begin(const GlyphAtt& i_Base) {
    m_Base = i_Base;
    m_Starts.clear();
    m_Ends.clear();
    m_States.clear();
}

void KvParagraphMarks::StartParagraph(std::size_t i_uOffset, const KvWriterState& i_State) {
    m_Starts.push_back(i_uOffset);
    m_States.push_back(i_State);
}

void KvParagraphMarks::EndParagraph(std::size_t i_uOffset) {
    m_Ends.push_back(i_uOffset);
}

void KvParagraphMarks::Finish(const KvWriterState& i_State) {
    m_States.push_back(i_State);
}

bool KvParagraphMarks::Replace(std::size_t i_uParagraph, const std::u16string& i_sMarkup,
                               const KvWriterState& i_End, std::u16string& io_sText) {
    if (i_uParagraph >= m_Starts.size() || m_Ends.size() != m_Starts.size() ||
        m_States.size() != m_Starts.size() + 1 || !(i_End == m_States[i_uParagraph + 1]))
        return false;
    const std::size_t start = m_Starts[i_uParagraph];
    const std::size_t end = m_Ends[i_uParagraph];
    if (start > end || end > io_sText.size())
        return false;
    io_sText.replace(start, end - start, i_sMarkup);
    const std::size_t newEnd = start + i_sMarkup.size();
    m_Ends[i_uParagraph] = newEnd;
    // Unsigned arithmetic wraps alike for a paragraph that became shorter.
    const std::size_t moved = newEnd - end;
    for (std::size_t i = i_uParagraph + 1; i < m_Starts.size(); ++i) {
        m_Starts[i] += moved;
        m_Ends[i] += moved;
    }
    return true;
}

void KvParagraphMarks::Shift(std::size_t i_uLength) {
    for (std::size_t i = 0; i < m_Starts.size(); ++i) {
        m_Starts[i] += i_uLength;
        m_Ends[i] += i_uLength;
    }
}
