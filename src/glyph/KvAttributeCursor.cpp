#include "src/glyph/KvAttributeCursor.h"

#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"

const GlyphAtt& KvAttributeCursor::At(CKvGlyph* glyph) {
    KvAttributeMemo::RunPtr run;
    // Paragraphs and the chapter answer for other glyphs than themselves: they are resolved as they answer.
    if (m_pChapter != nullptr && glyph != nullptr && !CKvGlyphTools::IsParagraph(glyph) &&
        !CKvGlyphTools::IsChapter(glyph) && CKvGlyphTools::GetChapter(glyph) == m_pChapter) {
        run = m_pChapter->AttributeMemo().RunAt(m_pChapter, glyph);
        if (run != nullptr && m_Run != nullptr && (run == m_Run || *run == *m_Run))
            return m_Att;
    }
    ++m_uResolutions;
    m_Att = GlyphAtt();
    if (glyph != nullptr)
        glyph->GetAllAttribute(m_Att);
    m_Run = std::move(run);
    return m_Att;
}
