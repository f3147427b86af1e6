#include "src/glyph/CKvGlyphUniteMaj.h"

#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvAttributeCursor.h"
#include "src/glyph/KvFontAccess.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

std::vector<CKvGlyph*> CKvGlyphUniteMaj::m_UnitList;
std::vector<CKvGlyph*> CKvGlyphUniteMaj::m_ParList;
std::vector<CKvGlyph*> CKvGlyphUniteMaj::m_DellList;
CKvGlyphCompParagraph* CKvGlyphUniteMaj::m_pCurPargraph = nullptr;
double CKvGlyphUniteMaj::m_XPressRatio = 1.0;
double CKvGlyphUniteMaj::m_YPressRatio = 1.0;
double CKvGlyphUniteMaj::m_dObliqueAng = 0.0;
double CKvGlyphUniteMaj::m_dXIntFac = 0.0;
double CKvGlyphUniteMaj::m_dCharWidFac = 1.0;
int CKvGlyphUniteMaj::m_iVertical = 0;
BYTE CKvGlyphUniteMaj::m_cEffect = 0;
unsigned int CKvGlyphUniteMaj::m_iNum = 1;

namespace {

constexpr double kSameWidthFactor = 0.001;
constexpr double kNoAngle = 0.001;

// The chapter of the text being merged or split.
CKvGlyphCompChapter* g_pChapter = nullptr;

// A glyph's row in the paragraph whose children are being merged, as the paragraph's rows give it in child
// order: the row of the child the merge is at, and of the last glyph that went from there into the pending
// run. Whether two glyphs share a row is read from them instead of looked up when they are these two.
struct KvRowOf {
    const CKvGlyph* glyph = nullptr;
    const CKvGlyphCompParagraph* paragraph = nullptr;
    LONG row = 0;
};
KvRowOf g_AtChild;
KvRowOf g_LastInRun;

// The chapter merge under way: the paragraphs kept from the last merge, the index of the paragraph being
// merged, and where each paragraph's output starts.
CKvGlyphUniteMaj::KeptParagraphs* g_pKeepNext = nullptr;
CKvGlyphUniteMaj::KeptParagraphs* g_pKept = nullptr;
std::size_t g_uParagraph = 0;
std::vector<std::size_t> g_ParagraphBounds;
// Whether judging the paragraph being merged set a value on a glyph that differs from what the glyph's
// attributes resolved to, which the glyphs after it would then resolve to; one entry per paragraph merged.
bool g_bWalkChanged = false;
std::vector<unsigned char> g_ParagraphWalks;
// Where the first kept paragraphs go whole, and how many of them do.
std::vector<std::unique_ptr<CKvGlyphCompParagraph>>* g_pHeld = nullptr;
std::size_t g_uHeld = 0;
// Whether every paragraph merged anew so far left the walk as it was, and had when the kept glyphs were
// merged: the last paragraphs' kept glyphs resolved their attributes as this merge would.
bool g_bWalkAsKept = true;

// Empties a list, keeping its room for the next text unless a long text left more than texts need.
void Empty(std::vector<CKvGlyph*>& list) {
    constexpr std::size_t kKeptRoom = 4096;
    list.clear();
    if (list.capacity() > kKeptRoom)
        list.shrink_to_fit();
}

bool InSameRow(const CKvGlyph* last, const CKvGlyph* glyph) {
    if (last != nullptr && glyph != nullptr && last == g_LastInRun.glyph && glyph == g_AtChild.glyph)
        return g_LastInRun.paragraph == g_AtChild.paragraph && g_LastInRun.row == g_AtChild.row;
    return CKvGlyphTools::IsInSameRow(const_cast<CKvGlyph*>(last), const_cast<CKvGlyph*>(glyph));
}

double ChapterYPress() {
    return g_pChapter != nullptr ? g_pChapter->GetYPressRatio() : 1.0;
}

int ChapterListSelector() {
    return g_pChapter != nullptr ? g_pChapter->GetUseShapeList() : 0;
}

int CharClass(const CKvGlyph* glyph) {
    const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph);
    return character != nullptr ? character->GetCharType() : 2;
}

// The glyph's absolute position becomes its cached root position.
void CacheRootPos(CKvGlyph* glyph) {
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootPos(x, y);
    glyph->SetRootCache(x, y);
}

// The cached root y lowered from the glyph's top to its baseline.
void LowerRootToBase(CKvGlyph* glyph) {
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootCache(x, y);
    glyph->SetRootCache(x, y - glyph->GetHeight() * glyph->GetBaseRatio() * ChapterYPress());
}

void TransformCharStrokes(CKvGlyph* glyph, double xFac, double yFac) {
    if (CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph))
        character->TransformStrokes(xFac, yFac);
}

double LeftBearingOf(const CKvGlyph* glyph) {
    const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph);
    return character != nullptr ? character->GetLeftBearing() : 0.0;
}

double RightBearingOf(const CKvGlyph* glyph) {
    const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph);
    return character != nullptr ? character->GetRightBearing() : 0.0;
}

const std::vector<double>& DecorationLinesOf(const CKvGlyph* glyph) {
    if (const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph))
        return character->GetDecorationLines();
    if (const CKvStringGlyph* string = KvGlyphCast<CKvStringGlyph>(glyph))
        return string->GetDecorationLines();
    return kKvNoDecorationLines;
}

void SetDecorationLinesOf(CKvGlyph* glyph, std::vector<double> lines) {
    if (CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph))
        character->ReplaceDecorationLines(std::move(lines));
    else if (CKvStringGlyph* string = KvGlyphCast<CKvStringGlyph>(glyph))
        string->ReplaceDecorationLines(std::move(lines));
}

// The decorated glyph placed last, whose lines a next glyph may carry on: the heights of its lines and where
// its ink ends.
struct KvLineStretch {
    std::vector<double> heights;
    double inkTo = 0.0;
};
std::optional<KvLineStretch> g_Stretch;

// The decoration lines of the glyphs placed one after the other in a row run without a break from the black
// box of the first glyph they decorate to that of the last, the tracking between the glyphs included but
// none before the first or after the last: the lines of the glyph just placed (absolute, its ink from inkFrom
// to inkTo) end at its ink and start at its ink, or where the ink of the glyph before ends when they carry
// on that glyph's lines (as many lines, at its heights within a twentieth of the glyph's height: the lines
// of a character stand by its own height). Any glyph placed without lines ends the stretch, a space
// character not.
void KeepLinesOnInk(CKvGlyph* glyph, double inkFrom, double inkTo) {
    std::vector<double> lines = DecorationLinesOf(glyph);
    // A space character is not drawn, nor its lines: those of the characters around it run on across it.
    WCHAR code = 0;
    if (const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph))
        character->GetChar(code);
    if (code == u' ' || code == 0x3000)
        return;
    if (lines.empty()) {
        g_Stretch.reset();
        return;
    }
    std::vector<double> heights;
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4)
        heights.push_back(lines[i + 1]);
    const double near = 0.05 * glyph->GetHeight();
    bool carriesOn = g_Stretch && g_Stretch->heights.size() == heights.size() && inkTo > g_Stretch->inkTo;
    for (std::size_t k = 0; carriesOn && k < heights.size(); ++k)
        carriesOn = std::fabs(heights[k] - g_Stretch->heights[k]) <= near;
    const double from = carriesOn ? g_Stretch->inkTo : inkFrom;
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
        lines[i] = from;
        lines[i + 2] = inkTo;
    }
    SetDecorationLinesOf(glyph, std::move(lines));
    g_Stretch = KvLineStretch{std::move(heights), inkTo};
}

// A glyph placed by other means than a run of characters ends the stretch of lines.
void EndLineStretch() {
    g_Stretch.reset();
}

// Copies the source's own overrides with the given ids onto the target.
void CopyOverrides(const CKvGlyph* source, CKvGlyph* target, LONG firstId) {
    const CKvGlyph::AttributeMap* map = source->GetAttributeMap();
    if (map == nullptr)
        return;
    for (const auto& [id, value] : *map) {
        if (id >= firstId && (id <= GAID_RATIO || (id >= GAID_EWIDFAC && id <= GAID_TABLEWIDE)))
            target->SetAttribute(id, value);
    }
}

// The merged glyphs whose overrides read the same hold one map between them: a held text keeps each look
// of its runs once (the glyphs of one text only, ShareAttributeMap). The glyphs are grouped by the hash of
// their maps; within a group each shares the first glyph before it whose map reads the same (which of them
// keeps its map does not matter: they read the same).
void ShareEqualOverrides(const std::vector<CKvGlyph*>& glyphs) {
    std::vector<std::pair<std::uint64_t, CKvGlyph*>> keyed;
    for (CKvGlyph* glyph : glyphs) {
        const CKvGlyph::AttributeMap* map = glyph->GetAttributeMap();
        if (map == nullptr || map->empty())
            continue;
        if (keyed.empty())
            keyed.reserve(glyphs.size());
        keyed.emplace_back(map->Hash(), glyph);
    }
    if (keyed.size() < 2)
        return;
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t group = 0; group < keyed.size();) {
        std::size_t end = group + 1;
        while (end < keyed.size() && keyed[end].first == keyed[group].first)
            ++end;
        for (std::size_t i = group + 1; i < end; ++i) {
            for (std::size_t j = group; j < i; ++j) {
                if (keyed[i].second->ShareAttributeMap(*keyed[j].second))
                    break;
            }
        }
        group = end;
    }
}

void SetHeightOverride(CKvGlyph* glyph, double height) {
    CComVariant value(height);
    glyph->SetAttribute(GAID_HEIGHT, value);
}

// The state of one driving loop: the fonts that the run so far is merged under and the attribute changes
// met since the run began.
struct UniteLoop {
    CString curE;
    CString curC;
    double curEhr = 1.0;
    bool widthEqual = true;
    int prevClass = 2;
    bool flags[kGlyphAttIdCount] = {};

    void ClearFlags() { std::fill(std::begin(flags), std::end(flags), false); }
    // A character of the other class under equal width factors continues the run only when both classes
    // draw with one font; a glyph whose font the text did not set here gets it as its own override, with
    // its height ratio, so that the string made from the run that starts with it keeps them.
    void ChangeClass(CKvGlyph* glyph, CString& font, const CString& otherFont, const CString& resolved,
                     LONG fontId, LONG ratioId, double ratio, double resolvedRatio) {
        if (flags[fontId]) {
            if (font != otherFont)
                CKvGlyphUniteMaj::Updata();
            return;
        }
        font = resolved;
        if (font == otherFont)
            return;
        CComVariant fontValue(font.GetString());
        glyph->SetAttribute(fontId, fontValue);
        CComVariant ratioValue(ratio);
        glyph->SetAttribute(ratioId, ratioValue);
        // The font is the one the glyph resolved to: only a ratio of the run's own changes the text's walk.
        if (std::bit_cast<std::uint64_t>(ratio) != std::bit_cast<std::uint64_t>(resolvedRatio))
            g_bWalkChanged = true;
        CKvGlyphUniteMaj::Updata();
    }
    bool AnySpanFlag() const {
        for (LONG id : {GAID_HEIGHT, GAID_COLOR, GAID_OBLIQUEANG, GAID_IFTHICK, GAID_IFOBLIQUE})
            if (flags[id])
                return true;
        for (LONG id = GAID_IFOVERLINE; id <= GAID_TABLEWIDE; ++id)
            if (flags[id])
                return true;
        return false;
    }
};

CString StringOf(const VARIANT& value) {
    if (value.vt != VT_BSTR || value.bstrVal == nullptr)
        return CString();
    return CString(pravel::com::BstrView(value.bstrVal));
}

} // namespace

CKvGlyphUniteMaj::~CKvGlyphUniteMaj() {
    m_UnitList.clear();
}

void CKvGlyphUniteMaj::KeepParagraphs(KeptParagraphs* kept) {
    g_pKeepNext = kept;
    g_ParagraphBounds.clear();
    g_ParagraphWalks.clear();
}

const std::vector<std::size_t>& CKvGlyphUniteMaj::ParagraphBounds() {
    return g_ParagraphBounds;
}

const std::vector<unsigned char>& CKvGlyphUniteMaj::ParagraphWalks() {
    return g_ParagraphWalks;
}

void CKvGlyphUniteMaj::UniteChildren(CKvGlyphCompExt* node) {
    if (node == nullptr || node->GetChildList().empty())
        return;
    const bool root = CKvGlyphTools::IsChapter(node);
    if (root) {
        g_pKept = std::exchange(g_pKeepNext, nullptr);
        g_pHeld = g_pKept != nullptr ? g_pKept->held : nullptr;
        g_uHeld = 0;
        g_bWalkAsKept = true;
        g_uParagraph = 0;
        g_ParagraphBounds.clear();
        g_ParagraphWalks.clear();
    }
    JudgeChildren(node, true);
    if (root) {
        // A run still pending (its last glyph had a glyph to its right outside the text's paragraphs) must
        // not be lost with the paragraphs.
        CreatStringGlyph();
        g_ParagraphBounds.push_back(m_ParList.size());
        const auto& children = node->GetChildList();
        if (g_ParagraphBounds.size() != children.size() + 1 || g_ParagraphWalks.size() != children.size() ||
            !std::all_of(children.begin(), children.end(), CKvGlyphTools::IsParagraph)) {
            g_ParagraphBounds.clear();
            g_ParagraphWalks.clear();
        }
        g_pKept = nullptr;
        CreatGenerList(node);
        g_pHeld = nullptr;
        g_uHeld = 0;
    }
}

void CKvGlyphUniteMaj::TakeKept(CKvGlyphCompParagraph* paragraph, std::size_t index) {
    // Judging sets nothing that the walk would carry on unless it did so when the kept glyphs were merged.
    const bool changesWalk = (*g_pKept->walks)[index] != 0;
    if (changesWalk)
        JudgeChildren(paragraph, false);
    g_bWalkChanged = changesWalk;
    std::vector<CKvGlyph*>& kept = *g_pKept->glyphs;
    const std::vector<std::size_t>& bounds = *g_pKept->bounds;
    for (std::size_t i = bounds[index]; i < bounds[index + 1]; ++i)
        m_ParList.push_back(std::exchange(kept[i], nullptr));
    if (index >= g_pKept->from)
        g_pKept->tookLast = true;
    // Judging may have set values on the glyphs: only those of paragraphs it left alone are held.
    if (g_pHeld != nullptr && !changesWalk && index == g_uHeld) {
        ++g_uHeld;
        return;
    }
    m_DellList.insert(m_DellList.end(), paragraph->GetChildList().begin(), paragraph->GetChildList().end());
}

void CKvGlyphUniteMaj::JudgeChildren(CKvGlyphCompExt* node, bool place) {
    CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(node);
    g_pChapter = chapter;
    // No lines carry on from a glyph of another merge.
    EndLineStretch();
    UniteLoop loop;
    if (chapter != nullptr) {
        m_dObliqueAng = chapter->GetTxtOblique();
        m_cEffect = chapter->GetMirrState() == 1 ? static_cast<BYTE>(m_cEffect | 0x82)
                                                 : static_cast<BYTE>(m_cEffect & ~0x02);
        loop.widthEqual = std::fabs(chapter->GetTxtEWidFac() - chapter->GetTxtCWidFac()) < kSameWidthFactor;
        loop.curE = chapter->GetTxtFontEName();
        loop.curC = chapter->GetTxtFontCName();
        loop.curEhr = chapter->GetTxtEHeightRatio();
        m_iVertical = chapter->GetTxtDirection() == 1 ? 1 : 0;
    }
    const std::vector<CKvGlyph*> children(node->GetChildList().begin(), node->GetChildList().end());
    const auto* paragraph = place ? KvGlyphCast<CKvGlyphCompParagraph>(node) : nullptr;
    const std::vector<LONG> rows = paragraph != nullptr ? paragraph->RowOrders() : std::vector<LONG>();
    KvAttributeCursor attributes(chapter);
    const GlyphAtt unresolved;
    for (std::size_t i = 0; i < children.size(); ++i) {
        CKvGlyph* child = children[i];
        if (child == nullptr)
            continue;
        g_AtChild = paragraph != nullptr ? KvRowOf{child, paragraph, rows[i]} : KvRowOf{};
        // A paragraph's attributes are not read (its children set the values below before the merge reads
        // them), and resolving them walks to the text's end: a merge that set a font on a character after
        // that would start the walk again from the text's start for every paragraph.
        const GlyphAtt& att = CKvGlyphTools::IsParagraph(child) ? unresolved : attributes.At(child);
        if (!CKvGlyphTools::IsParagraph(child)) {
            m_dObliqueAng = att.dObliqueAng;
            m_dXIntFac = att.dXIntFac;
            m_dCharWidFac = att.dCWidFac;
        }
        if (CKvGlyphTools::IsTrueTypeChar(child)) {
            if (const CKvGlyph::AttributeMap* map = child->GetAttributeMap()) {
                for (const auto& [id, value] : *map) {
                    if (id == GAID_EFONTNAME)
                        loop.curE = StringOf(value);
                    else if (id == GAID_CFONTNAME)
                        loop.curC = StringOf(value);
                    else if (id == GAID_EHEIGHTRATIO && value.vt == VT_R8)
                        loop.curEhr = value.dblVal;
                    if (id != GAID_EHEIGHTRATIO && id != GAID_CHEIGHTRATIO && id != GAID_RATIO && id >= 0 &&
                        id < kGlyphAttIdCount)
                        loop.flags[id] = true;
                }
            }
            const int c = CharClass(child);
            if (loop.AnySpanFlag()) {
                loop.prevClass = c;
                CreatStringGlyph();
                loop.ClearFlags();
            } else {
                if (c == loop.prevClass) {
                    if ((loop.flags[GAID_EFONTNAME] && c == 2) || (loop.flags[GAID_CFONTNAME] && c == 1))
                        CreatStringGlyph();
                } else if (!loop.widthEqual) {
                    CreatStringGlyph();
                } else if (c == 1) {
                    loop.ChangeClass(child, loop.curC, loop.curE, att.sCFontName, GAID_CFONTNAME,
                                     GAID_CHEIGHTRATIO, att.dCHeightRatio, att.dCHeightRatio);
                } else {
                    loop.ChangeClass(child, loop.curE, loop.curC, att.sEFontName, GAID_EFONTNAME,
                                     GAID_EHEIGHTRATIO, loop.curEhr, att.dEHeightRatio);
                }
                loop.prevClass = c;
                loop.ClearFlags();
            }
        }
        if (place)
            UniteGlyph(child);
    }
    g_AtChild = KvRowOf{};
}

void CKvGlyphUniteMaj::UniteGlyph(CKvGlyph* glyph) {
    if (glyph == nullptr)
        return;
    if (CKvGlyphTools::IsShapeChar(glyph)) {
        CreatStringGlyph();
        EndLineStretch();
        CacheRootPos(glyph);
        static_cast<CKvShapeCharGlyph*>(glyph)->TransformPolylines(m_XPressRatio * m_YPressRatio,
                                                                   m_YPressRatio);
        m_ParList.push_back(glyph);
    } else if (CKvGlyphTools::IsTrueTypeChar(glyph)) {
        if (m_iVertical == 1 || std::fabs(m_dXIntFac) > kSameWidthFactor ||
            std::fabs(m_dCharWidFac - 1.0) > kSameWidthFactor) {
            CreatStringGlyph();
            m_UnitList.push_back(glyph);
            CreatStringGlyph();
        } else if (std::fabs(m_dObliqueAng) >= kNoAngle || ChapterListSelector() != 0) {
            CreatStringGlyph();
            EndLineStretch();
            CacheRootPos(glyph);
            TransformCharStrokes(glyph, m_XPressRatio, m_YPressRatio);
            m_ParList.push_back(glyph);
        } else {
            if (m_UnitList.empty())
                m_pCurPargraph = CKvGlyphTools::GetParagraph(glyph);
            else if (!InSameRow(m_UnitList.back(), glyph))
                CreatStringGlyph();
            m_UnitList.push_back(glyph);
            g_LastInRun = glyph == g_AtChild.glyph ? g_AtChild : KvRowOf{};
            if (glyph->Right(false) == glyph)
                CreatStringGlyph();
        }
    } else if (CKvGlyphTools::IsParagraph(glyph)) {
        CreatStringGlyph();
        g_ParagraphBounds.push_back(m_ParList.size());
        auto* paragraph = static_cast<CKvGlyphCompParagraph*>(glyph);
        m_pCurPargraph = paragraph;
        m_XPressRatio = paragraph->GetXPressRatio();
        m_YPressRatio = ChapterYPress();
        const std::size_t index = g_uParagraph++;
        g_bWalkChanged = false;
        if (g_pKept != nullptr && (index < g_pKept->count || (index >= g_pKept->from && g_bWalkAsKept &&
                                                              index + 1 < g_pKept->bounds->size()))) {
            TakeKept(paragraph, index);
        } else {
            paragraph->UniteGlyph();
            if (g_pKept != nullptr &&
                (g_bWalkChanged || index >= g_pKept->walks->size() || (*g_pKept->walks)[index] != 0))
                g_bWalkAsKept = false;
        }
        g_ParagraphWalks.push_back(g_bWalkChanged ? 1 : 0);
    } else if (CKvGlyphTools::IsCompChar(glyph)) {
        CreatStringGlyph();
        EndLineStretch();
        const int kind = CKvGlyphTools::CompCharType(glyph);
        if (kind == COMPCHAR_SUPER || kind == COMPCHAR_DIM)
            Explode(glyph);
        else
            PlaceWhole(glyph, true);
    } else {
        m_DellList.push_back(glyph);
    }
}

void CKvGlyphUniteMaj::Explode(CKvGlyph* comp) {
    auto* composite = static_cast<CKvCompChar*>(comp);
    GlyphAtt att;
    comp->GetAllAttribute(att);
    const bool sameFonts = att.sEFontName.CompareNoCase(att.sCFontName) == 0;
    const double d = composite->GetHeightRatio() * att.dHeight;
    const CKvFractionGlyph* twoString = dynamic_cast<const CKvFractionGlyph*>(comp);
    const std::size_t upper = CKvGlyphTools::CompCharType(comp) == COMPCHAR_SUPER && twoString != nullptr
                                  ? static_cast<std::size_t>(twoString->GetUpStr().GetLength())
                                  : 0;
    std::size_t counter = 1;
    for (CKvGlyph* child : composite->GetChildList()) {
        CacheRootPos(child);
        if (CKvGlyphTools::IsShapeChar(child)) {
            CreatStringforCompChar(comp, d);
            if (CKvGlyph* copy = child->Copy()) {
                static_cast<CKvShapeCharGlyph*>(copy)->TransformPolylines(m_XPressRatio, m_YPressRatio);
                m_ParList.push_back(copy);
            }
        } else if (CKvGlyphTools::IsTrueTypeChar(child)) {
            if (std::fabs(m_dObliqueAng) < kNoAngle && ChapterListSelector() == 0) {
                if (CharClass(child) != 2 && !sameFonts)
                    CreatStringforCompChar(comp, d);
                m_UnitList.push_back(child);
            } else {
                CreatStringforCompChar(comp, d);
                if (CKvGlyph* copy = child->Copy()) {
                    TransformCharStrokes(copy, m_XPressRatio, m_YPressRatio);
                    m_ParList.push_back(copy);
                }
            }
        }
        if (counter == upper)
            CreatStringforCompChar(comp, d);
        ++counter;
    }
    CreatStringforCompChar(comp, d);
    m_DellList.push_back(comp);
}

void CKvGlyphUniteMaj::PlaceWhole(CKvGlyph* comp, bool intoOutput) {
    CacheRootPos(comp);
    const bool tolerance = CKvGlyphTools::CompCharType(comp) == COMPCHAR_TOL;
    for (CKvGlyph* child : static_cast<CKvCompChar*>(comp)->GetChildList()) {
        const int kind = CKvGlyphTools::CompCharType(child);
        if (CKvGlyphTools::IsShapeChar(child)) {
            CacheRootPos(child);
            static_cast<CKvShapeCharGlyph*>(child)->TransformPolylines(m_XPressRatio, m_YPressRatio);
        } else if (tolerance && (kind == COMPCHAR_FRACTION || kind == COMPCHAR_DEVIATION)) {
            PlaceWhole(child, false);
        } else {
            CacheRootPos(child);
            TransformCharStrokes(child, m_XPressRatio, m_YPressRatio);
            LowerRootToBase(child);
        }
    }
    if (CKvGlyphTools::CompCharType(comp) == COMPCHAR_FRACTION) {
        double x = 0.0;
        double y = 0.0;
        comp->GetRootCache(x, y);
        static_cast<CKvFractionGlyph*>(comp)->OffsetLine(x, y);
    }
    if (intoOutput)
        m_ParList.push_back(comp);
}

void CKvGlyphUniteMaj::CreatStringGlyph() {
    FlushRun(nullptr, 0.0);
}

void CKvGlyphUniteMaj::CreatStringforCompChar(CKvGlyph* comp, double height) {
    if (comp != nullptr)
        FlushRun(comp, height);
}

void CKvGlyphUniteMaj::FlushRun(CKvGlyph* comp, double height) {
    if (m_UnitList.empty())
        return;
    if (m_UnitList.size() <= m_iNum) {
        for (CKvGlyph* glyph : m_UnitList) {
            if (comp == nullptr) {
                CacheRootPos(glyph);
                TransformCharStrokes(glyph, m_XPressRatio, m_YPressRatio);
                double x = 0.0, y = 0.0;
                glyph->GetRootCache(x, y);
                KeepLinesOnInk(glyph, x + LeftBearingOf(glyph) * m_XPressRatio,
                               x + (glyph->GetWidth() - RightBearingOf(glyph)) * m_XPressRatio);
                LowerRootToBase(glyph);
                m_ParList.push_back(glyph);
            } else if (CKvGlyph* copy = glyph->Copy()) {
                // The copy takes the root position cached on the composite's child.
                LowerRootToBase(copy);
                SetHeightOverride(copy, height);
                m_ParList.push_back(copy);
            }
        }
        Empty(m_UnitList);
        g_LastInRun = KvRowOf{};
        return;
    }
    CKvGlyph* first = m_UnitList.front();
    CKvGlyph* last = m_UnitList.back();
    CString text;
    text.Preallocate(static_cast<int>(m_UnitList.size()));
    double D = 0.0;
    double H = 0.0;
    double T = -1e10;
    for (CKvGlyph* glyph : m_UnitList) {
        WCHAR code = 0;
        if (const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph))
            character->GetChar(code);
        text += code;
        D = std::max(D, glyph->GetHeight() * glyph->GetBaseRatio());
        H = std::max(H, glyph->GetHeight());
        double x = 0.0;
        double y = 0.0;
        glyph->GetRootPos(x, y);
        T = std::max(T, y);
    }
    D *= ChapterYPress();
    H *= ChapterYPress();
    double firstX = 0.0;
    double firstY = 0.0;
    first->GetRelativePos(firstX, firstY);
    double lastX = 0.0;
    double lastY = 0.0;
    last->GetRelativePos(lastX, lastY);
    const double runWidth = last->GetWidth() * m_XPressRatio * m_YPressRatio + std::fabs(lastX - firstX);

    GlyphAtt att;
    (comp != nullptr ? comp : first)->GetAllAttribute(att);
    KvSetCurEAndCFont(att.sEFontName, att.sCFontName);
    const double eWidFac = g_pChapter != nullptr ? g_pChapter->GetTxtEWidFac() : 1.0;
    const double cWidFac = g_pChapter != nullptr ? g_pChapter->GetTxtCWidFac() : 1.0;
    const double charSpace = g_pChapter != nullptr ? g_pChapter->GetTxtCharSpace() : 0.0;

    double rootX = 0.0;
    double rootY = 0.0;
    first->GetRootPos(rootX, rootY);
    auto* string = new CKvStringGlyph();
    string->SetString(text);
    string->SetHeight(att.dHeight * (CharClass(first) == 2 ? att.dEHeightRatio : att.dCHeightRatio));
    string->SetRunWidth(runWidth);
    string->BuildCharWidths(first, m_XPressRatio, m_YPressRatio);
    string->SetBaseRatio(first->GetBaseRatio());
    // The decoration lines are measured from the run's top, which lies D above its baseline wherever the
    // alignment and the frame put the run; the run's top is added when the lines are placed.
    string->SetRootCache(rootX, -D);
    string->GenerateStringStrokes(eWidFac, cWidFac, charSpace, att);
    string->SetRelativePos(firstX, firstY);
    string->SetRootCache(rootX, T);
    string->TransformDecorationLines(m_XPressRatio, m_YPressRatio);
    const double press = m_XPressRatio * m_YPressRatio;
    KeepLinesOnInk(string, rootX + LeftBearingOf(first) * press,
                   rootX + runWidth - RightBearingOf(last) * press);
    string->SetRootCache(rootX, T - D);
    string->SetBaseRatio(KvSafeDiv(D, H));
    if (const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(first))
        string->SetLeftBearing(character->GetLeftBearing());
    if (comp == nullptr) {
        CopyOverrides(first, string, GAID_HEIGHT);
    } else {
        CopyOverrides(comp, string, GAID_COLOR);
        SetHeightOverride(string, height);
    }
    m_ParList.push_back(string);
    if (comp == nullptr)
        m_DellList.insert(m_DellList.end(), m_UnitList.begin(), m_UnitList.end());
    Empty(m_UnitList);
    g_LastInRun = KvRowOf{};
}

void CKvGlyphUniteMaj::TakeOutput(CKvGlyphCompExt* node) {
    // The node's glyphs already stand in the merge output or on the list of the destroyed, which own them.
    node->ReleaseChildren([](std::unique_ptr<CKvGlyph> child) { static_cast<void>(child.release()); });
    CKvGlyph* last = nullptr;
    for (CKvGlyph* glyph : m_ParList) {
        node->Insert(last, glyph);
        last = glyph;
    }
    Empty(m_ParList);
    EndLineStretch();
    for (CKvGlyph* glyph : m_DellList)
        delete glyph;
    Empty(m_DellList);
    m_pCurPargraph = nullptr;
}

void CKvGlyphUniteMaj::CreatNewParagraph() {
    if (m_pCurPargraph == nullptr)
        return;
    // The string glyphs on the list of the destroyed are those whose characters took their place.
    TakeOutput(m_pCurPargraph);
}

void CKvGlyphUniteMaj::CreatGenerList(CKvGlyph* chapter) {
    auto* root = KvGlyphCast<CKvGlyphCompExt>(chapter);
    if (root == nullptr)
        return;
    // The paragraphs go; their glyphs now stand in the merge output or on the list of the destroyed, but
    // for those of the paragraphs held whole.
    std::size_t index = 0;
    root->ReleaseChildren([&index](std::unique_ptr<CKvGlyph> child) {
        auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child.get());
        if (paragraph != nullptr && index++ < g_uHeld && g_pHeld != nullptr) {
            // Held apart from the text, the paragraph lends nothing of it: the next reading gives it back.
            paragraph->LendCompositor(nullptr);
            child->SetParent(nullptr);
            g_pHeld->emplace_back(static_cast<CKvGlyphCompParagraph*>(child.release()));
        } else if (paragraph != nullptr) {
            paragraph->ReleaseChildren(
                [](std::unique_ptr<CKvGlyph> glyph) { static_cast<void>(glyph.release()); });
        } else {
            // Anything else the root held is in the merge output already.
            static_cast<void>(child.release());
        }
    });
    ShareEqualOverrides(m_ParList);
    TakeOutput(root);
}

void CKvGlyphUniteMaj::SplitChildren(CKvGlyphCompExt* node) {
    if (node == nullptr || node->GetChildList().empty())
        return;
    const bool chapter = CKvGlyphTools::IsChapter(node);
    g_pChapter = CKvGlyphTools::GetChapter(node);
    if (chapter) {
        for (const CKvGlyph* child : node->GetChildList())
            if (!CKvGlyphTools::IsParagraph(child))
                return;
    }
    const std::vector<CKvGlyph*> children(node->GetChildList().begin(), node->GetChildList().end());
    for (CKvGlyph* child : children)
        SplitStringGlyph(child);
    if (CKvGlyphTools::IsParagraph(node) || chapter)
        CreatNewParagraph();
}

void CKvGlyphUniteMaj::SplitStringGlyph(CKvGlyph* glyph) {
    if (glyph == nullptr)
        return;
    if (CKvGlyphTools::IsParagraph(glyph)) {
        CreatNewParagraph();
        static_cast<CKvGlyphCompParagraph*>(glyph)->SplitStringGlyph();
        return;
    }
    if (m_UnitList.empty())
        m_pCurPargraph = CKvGlyphTools::GetParagraph(glyph);
    if (CKvGlyphTools::IsStringGlyph(glyph)) {
        CreatCharGlyphForString(glyph);
        m_DellList.push_back(glyph);
    } else {
        m_ParList.push_back(glyph);
    }
}

void CKvGlyphUniteMaj::CreatCharGlyphForString(CKvGlyph* string) {
    auto* source = KvGlyphCast<CKvStringGlyph>(string);
    if (source == nullptr)
        return;
    const double oblique = g_pChapter != nullptr ? g_pChapter->GetTxtOblique() : 0.0;
    const double charSpace = g_pChapter != nullptr ? g_pChapter->GetTxtCharSpace() : 0.0;
    GlyphAtt att;
    source->GetAllAttribute(att);
    const CString text = source->GetString();
    for (int i = 0; i < text.GetLength(); ++i) {
        KvSetCurEAndCFont(att.sEFontName, att.sCFontName);
        auto* character = new CKvCharGlyph();
        character->SetChar(text[i]);
        character->SetHeight(att.dHeight *
                             (character->GetCharType() == 2 ? att.dEHeightRatio : att.dCHeightRatio));
        // A character whose strokes cannot be made is kept without them: the text keeps every character.
        character->GenerateCharStrokes(1.0, 1.0, oblique, charSpace, att, 0, 0);
        if (i == 0)
            CopyOverrides(source, character, GAID_HEIGHT);
        m_ParList.push_back(character);
    }
}
