// Generation of the text from markup and markup output: the glyph tree is rebuilt from the contents, the
// compositor pair is chosen and installed, and the chapter's cached values follow the text's fields.
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvTxtStyle.h"
#include "host/math/CMT.h"
#include "host/math/KvFinite.h"
#include "host/mo/KvMoValues.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/KvFontAccess.h"
#include "src/layout/CKvCappCompositorChapter.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorChapter.h"
#include "src/layout/CKvCompositorChapterVer.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "src/layout/CKvCompositorParagraphVer.h"
#include "src/layout/CKvGlyphSelection.h"
#include "src/layout/KvLayoutScratch.h"
#include "src/markup/CTxt_Parser.h"
#include "src/markup/KvParagraphMarks.h"
#include "src/markup/KvReaderBreak.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

namespace {

// Magnitudes under this count as zero for the text height, the frame sides and the width factors.
// SetTextHeight uses the finer kMinApplied to decide whether a height is applied at all.
constexpr double kMinLength = 0.001;
constexpr double kMinApplied = 1e-6;
constexpr double kDefaultHeight = 3.5;

// Hands the text out as a newly allocated BSTR that the caller has to free. A failed allocation
// leaves null in the output and is reported as E_OUTOFMEMORY.
HRESULT GiveString(const std::u16string& i_s, BSTR* o_pbs) {
    if (o_pbs == nullptr)
        return E_INVALIDARG;
    *o_pbs = pravel::com::BstrAlloc(i_s);
    return *o_pbs != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The largest height a text takes: its generated sizes (the table width of four heights, relative heights
// of a few times the height, the paper scale) stay finite and below the host's stand-in for infinity.
constexpr double kMaxTextHeight = CMT::INFINITE_VALUE / 1.0e3;

// A height of exactly 0.001 still passes; 0.0009, zero and negative heights do not.
bool UsableHeight(double i_dHeight) {
    return !(i_dHeight < 0.0 || std::fabs(i_dHeight) < kMinLength);
}

// The reader of the library markup into the text.
auto ReadNorvMarkup(IKvDbText* i_ipText) {
    // The lambda keeps the bare pointer without a reference, so it must not outlive the text.
    // GenerateFrom calls it before it returns.
    return [i_ipText](const std::u16string& markup) {
        CTxt_Parser parser;
        parser.GenFromNorvFormatStr(markup, i_ipText, 1, nullptr);
    };
}

// A text of line-spacing style 100 writes its old markup after a carriage return.
std::u16string OldMarkupLead(INT i_iYIntStyle) {
    constexpr INT kReturnFirstStyle = 100;
    return i_iYIntStyle == kReturnFirstStyle ? u"\r" : u"";
}

// Whether the compositor is one of exactly the class T, not of a class derived from it.
template <class T>
bool IsExactly(const std::unique_ptr<CKvCompositor>& i_pCompositor) {
    // A compositor not made yet matches no class, which sends RenewCompositors down the path that
    // creates the pair.
    if (i_pCompositor == nullptr)
        return false;
    // typeid gives the class of the actual object only for an expression of the polymorphic class
    // itself; applied to the pointer it would name the pointer's type.
    const CKvCompositor& compositor = *i_pCompositor;
    return typeid(compositor) == typeid(T);
}

} // namespace

// Glyphs may sit in three places: as children of the root, or in its shape and text lists, which
// hold a merged text. A missing root counts as empty.
bool CKvDbText::RootHasContent() const {
    return m_pRoot != nullptr &&
           (m_pRoot->GetChildCount() != 0 || !m_pRoot->IsShapeListEmpty() || !m_pRoot->IsTextListEmpty());
}

// Tells whether the fonts of the style are ready for measuring, and makes them current if they are
// not, so a call can change the engine's current fonts. Without a style both names stay empty and
// are looked up that way.
bool CKvDbText::CanMeasure() {
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    CComBSTR e;
    CComBSTR c;
    if (style != nullptr) {
        style->get_EFontName(&e);
        style->get_CFontName(&c);
    }
    // Fonts current by exactly these names stay so, and measure: no name is copied for the engine.
    if (KvAreCurEAndCFont(pravel::com::BstrView(e), pravel::com::BstrView(c)))
        return true;
    CString eName = CString(pravel::com::BstrView(e));
    CString cName = CString(pravel::com::BstrView(c));
    return KvMakeFontsCurrent(eName, cName);
}

// Empties the root but keeps the root itself and m_sContents; ClearContents is the variant that
// drops the string too. The serial advances even without a root.
void CKvDbText::ClearGlyphTree() {
    ++m_uMergeSerial;
    if (m_pRoot == nullptr)
        return;
    m_pRoot->DestroyTextList();
    for (CKvGlyph* glyph : m_pRoot->GetShapeList())
        delete glyph;
    // The list holds bare pointers, so after the loop it is full of dangling ones until it is
    // cleared here.
    m_pRoot->GetShapeList().clear();
    m_pRoot->DeleteChildren();
    m_pRoot->Select(CARETPOS_AUTO);
    m_pRoot->SetDrawDataState(false);
}

// Takes ownership of both compositors, while the root gets bare pointers to them. The parameters
// come paragraph first, but UseCompositors wants the chapter first.
void CKvDbText::InstallCompositors(std::unique_ptr<CKvCompositor> i_pPara,
                                   std::unique_ptr<CKvCompositor> i_pChapter) {
    // The root lets go of the old pair before it is destroyed.
    if (m_pRoot != nullptr)
        m_pRoot->UseCompositors(i_pChapter.get(), i_pPara.get());
    // These assignments destroy the previous pair, to which the root no longer points by now.
    m_pParaCompositor = std::move(i_pPara);
    m_pChapterCompositor = std::move(i_pChapter);
}

void CKvDbText::DestroyCompositors() {
    // The root lets go of the pair first. A merged text is held far longer than it is generated: it keeps no
    // compositor, and the next generation makes its pair again.
    InstallCompositors(nullptr, nullptr);
    // The layout is over: a long paragraph's buffers go back to the allocator.
    KvReleaseLargeLayoutScratch();
}

// Both members must be of exactly the wanted classes to be reused; if one differs, both are made
// anew, so the pair never mixes kinds.
template <class Para, class Chapter>
void CKvDbText::RenewCompositors() {
    // Every generation resets the pair, most often to the kinds it had: the objects are kept, not made again.
    if (IsExactly<Para>(m_pParaCompositor) && IsExactly<Chapter>(m_pChapterCompositor)) {
        // Assigning a default-made object wipes the state of the last layout while the address
        // stays the same. The casts hold because IsExactly has just confirmed both classes.
        static_cast<Para&>(*m_pParaCompositor) = Para();
        static_cast<Chapter&>(*m_pChapterCompositor) = Chapter();
        // The by-value parameters empty the members first, so moving the pair back destroys
        // nothing and the root receives the same two addresses again.
        InstallCompositors(std::move(m_pParaCompositor), std::move(m_pChapterCompositor));
    } else {
        InstallCompositors(std::make_unique<Para>(), std::make_unique<Chapter>());
    }
}

// The root's process-planning flag goes before the direction: a text with COMPOSITOR_CAPP gets
// that pair whatever its direction is. Otherwise direction 0 selects the plain pair and any other
// value the Ver pair.
void CKvDbText::ResetCompositors() {
    INT direction = -1;
    GetTextDirection(&direction);
    if (m_pRoot != nullptr && m_pRoot->GetCompositorFlag() == COMPOSITOR_CAPP)
        RenewCompositors<CKvCappCompositorParagraph, CKvCappCompositorChapter>();
    else if (direction != 0)
        RenewCompositors<CKvCompositorParagraphVer, CKvCompositorChapterVer>();
    else
        RenewCompositors<CKvCompositorParagraph, CKvCompositorChapter>();
}

// The pair follows the flag it sets (3 the process-planning pair), so that the flag and the layout agree.
HRESULT CKvDbText::SetCompositor(INT i_iFlag) {
    const CKvLibraryLock lock;
    // The flag has to be stored before ResetCompositors, which reads it back from the root.
    // Without a root it is not kept, and the direction alone decides.
    if (m_pRoot != nullptr)
        m_pRoot->SetCompositorFlag(KvKeptCompositorFlag(i_iFlag));
    ResetCompositors();
    return S_OK;
}

HRESULT CKvDbText::GetCompositor(INT* o_piFlag) {
    const CKvLibraryLock lock;
    return GetCompositorFlag(o_piFlag);
}

// Rebuilds the tree from m_sContents and merges it. Refusals for the frame, the contents, the
// height or the fonts come before the first change, so the former tree survives them.
HRESULT CKvDbText::Generate() {
    const CKvLibraryLock lock;
    // A frame needs both sides or neither: 0 by 0 is a frameless text and 50 by 20 a framed one,
    // but 0 by 50 gives S_FALSE. A small negative side such as -0.0005 counts as missing here and
    // is still refused by the sign test.
    const bool noHeight = std::fabs(m_dAreaHeight) < kMinLength;
    const bool noWidth = std::fabs(m_dAreaWidth) < kMinLength;
    if (noHeight != noWidth || m_dAreaHeight < 0.0 || m_dAreaWidth < 0.0)
        return S_FALSE;
    if (m_sContents.IsEmpty() || !UsableHeight(m_dTextHeight))
        return S_FALSE;
    if (!CanMeasure())
        return E_FAIL;
    ClearGlyphTree();
    if (m_pRoot != nullptr)
        m_pRoot->Init();
    ResetCompositors();
    // A copy is needed because GenerateFrom empties m_sContents before it reads the markup.
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    // The fonts were made current above: the reading does not look them up a second time.
    const HRESULT hr = GenerateFrom(contents, 1, false, ReadNorvMarkup(this), true);
    // The current attribute belongs to the text and is of use only while reading. Clearing the
    // pointer keeps a later delete from freeing it twice.
    delete m_pCurAttribute;
    m_pCurAttribute = nullptr;
    return hr;
}

// Turns a merged text back into an unmerged tree so that GenerateFrom can add markup to it. It
// clears the tree but not the contents, since those are what it reads again. The caller must have
// checked that the root exists.
void CKvDbText::ReopenMergedTree() {
    ClearGlyphTree();
    m_pRoot->Init();
    ResetCompositors();
    m_pRoot->UpdateStyle();
    // With the flag down, GetNorvFormatStr writes from the tree again; otherwise it would return
    // the old contents without the added markup.
    m_byUnited = 0;
    delete m_pCurAttribute;
    m_pCurAttribute = nullptr;
    if (!m_sContents.IsEmpty()) {
        CTxt_Parser parser;
        parser.GenFromNorvFormatStr(std::u16string(m_sContents.GetString(), m_sContents.GetLength()), this, 1,
                                    nullptr);
    }
}

// The common path of the markup readers: check, clear or reopen the tree, let i_Read fill it,
// store the contents, then merge on request. i_bWritten says that the given string is already in
// the form the contents are kept in, so it is stored as it stands.
template <class Reader>
HRESULT CKvDbText::GenerateFrom(BSTR i_sFormatStr, LONG i_bUnite, bool i_bAdd, Reader&& i_Read,
                                bool i_bFontsCurrent, bool i_bWritten) {
    const CKvLibraryLock lock;
    // These refusals, like the font check after them, come before anything is cleared, so the
    // present text stays whole.
    if (i_sFormatStr == nullptr || SysStringLen(i_sFormatStr) == 0 || !UsableHeight(m_dTextHeight) ||
        m_pRoot == nullptr)
        return S_FALSE;
    if (!i_bFontsCurrent && !CanMeasure())
        return E_FAIL;
    // A fresh reading starts from an emptied root. An addition goes on in the present tree, which
    // is reopened first if it is merged or already has draw data.
    if (!i_bAdd) {
        ClearContents();
        m_pRoot->Init();
        ResetCompositors();
    } else if (m_byUnited != 0 || m_pRoot->GetDrawDataState()) {
        ReopenMergedTree();
    }
    // Must be down before GetNorvFormatStr runs below; with the flag set it would return
    // m_sContents, which a fresh reading has just emptied.
    m_byUnited = 0;
    if (!i_bAdd)
        m_pRoot->UpdateStyle();
    i_Read(std::u16string(pravel::com::BstrView(i_sFormatStr)));
    // Written back from the tree, the string covers the whole text, so after an addition the
    // contents hold the earlier part as well as the new one.
    CComBSTR normalised;
    if (i_bWritten)
        normalised.Attach(pravel::com::BstrAlloc(pravel::com::BstrView(i_sFormatStr)));
    else
        GetNorvFormatStr(&normalised);
    SetContents(normalised);
    // Merging comes last because a merged tree can no longer be written as markup.
    if (i_bUnite != 0)
        UniteGlyph();
    // S_FALSE means that the reading left no contents, for instance when the writer finds nothing
    // in the tree.
    return normalised.Length() != 0 ? S_OK : S_FALSE;
}

// Gives a tree that can be written or edited again, with m_sContents ending up as the same string
// it was. The result of GenerateFrom is not passed on, so a caller has to look at the text itself.
void CKvDbText::ReadWrittenContentsUnmerged() {
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    GenerateFrom(contents, 0, false, ReadNorvMarkup(this), false, true);
}

// Reads the contents again from a saved break, putting back the paragraphs before it instead of
// reading them anew. The held paragraphs live outside the tree, so the clearing in GenerateFrom
// does not touch them. If the break cannot be used, the whole markup is read from its start.
void CKvDbText::ReadWrittenContentsFrom(std::vector<std::unique_ptr<CKvGlyphCompParagraph>>& io_Held,
                                        const KvReaderBreak* i_pFrom, bool i_bLaidOutAlone,
                                        std::size_t i_uSaveAt, KvReaderBreak* o_pSave,
                                        std::vector<KvReaderBreak>* o_pBreaks) {
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    GenerateFrom(
        contents, 0, false,
        [&](const std::u16string& markup) {
            CTxt_Parser parser;
            // The break fits only if as many paragraphs are held as it was saved after: with 3 in
            // the break and 2 held, the reading starts from the front and io_Held stays with the
            // caller.
            if (i_pFrom != nullptr && i_pFrom->selection != nullptr &&
                io_Held.size() == i_pFrom->paragraphs) {
                CKvGlyph* last = nullptr;
                for (std::unique_ptr<CKvGlyphCompParagraph>& paragraph : io_Held) {
                    // Each paragraph is linked in after the one before it, which keeps their
                    // order; the first has null as predecessor. The root owns a paragraph from
                    // here on, hence the release that follows.
                    m_pRoot->InsertParagraphAgain(last, paragraph.get());
                    last = paragraph.release();
                }
                // After the releases the vector holds only null pointers; an empty one tells the
                // caller that the paragraphs have moved on.
                io_Held.clear();
                m_pRoot->AttributeMemo().Invalidate();
                if (parser.ReadNorvFormatStrFrom(markup, this, i_pFrom, i_bLaidOutAlone, i_uSaveAt, o_pSave,
                                                 o_pBreaks))
                    return;
                // The resumed reading failed, so the paragraphs put back and whatever it added are
                // deleted before the full reading; otherwise their text would appear twice.
                m_pRoot->DeleteChildren();
            }
            // Breaks noted by a failed attempt belong to the deleted tree and must not mix with
            // those of the full reading.
            if (o_pBreaks != nullptr)
                o_pBreaks->clear();
            parser.ReadNorvFormatStrFrom(markup, this, nullptr, false, i_uSaveAt, o_pSave, o_pBreaks);
        },
        false, true);
}

HRESULT CKvDbText::GenFromNorvFormatStr(BSTR i_sFormatStr, LONG i_bUnite) {
    const CKvLibraryLock lock;
    return GenerateFrom(i_sFormatStr, i_bUnite, false, ReadNorvMarkup(this));
}

HRESULT CKvDbText::GenFromNorvFormatStrAdd(BSTR i_sFormatStr, LONG i_bUnite) {
    const CKvLibraryLock lock;
    return GenerateFrom(i_sFormatStr, i_bUnite, true, ReadNorvMarkup(this));
}

HRESULT CKvDbText::GenFromOyrFormatStr(BSTR i_sFormatStr, LONG i_bUnite) {
    const CKvLibraryLock lock;
    return GenerateFrom(i_sFormatStr, i_bUnite, false, [this](const std::u16string& markup) {
        CTxt_Parser parser;
        parser.GenFromOyrFormatStr(markup, this, nullptr);
    });
}

// The contents stay as they are, so that asking twice gives the same string.
HRESULT CKvDbText::GetOyrFormatStr(BSTR* o_pbsFormatStr) {
    const CKvLibraryLock lock;
    if (o_pbsFormatStr == nullptr)
        return E_INVALIDARG;
    // A merged text gets its lead here, because WriteThroughTemporaryText does not pass the
    // line-spacing style on to the temporary text.
    std::u16string markup = OldMarkupLead(m_iYIntStyle);
    if (m_byUnited != 0) {
        if (!m_sContents.IsEmpty()) {
            CComBSTR written;
            const HRESULT hr = WriteThroughTemporaryText(&IKvDbText::GetOyrFormatStr, true, true, &written);
            if (FAILED(hr))
                return hr;
            markup.append(pravel::com::BstrView(written));
        }
    } else if (m_pRoot != nullptr) {
        // This replaces the string instead of appending to it: WriteOyrOfTree puts the lead in
        // itself, and appending would double the carriage return.
        markup = WriteOyrOfTree(nullptr);
    }
    return GiveString(markup, o_pbsFormatStr);
}

std::u16string CKvDbText::WriteOyrOfTree(KvParagraphMarks* o_pMarks) {
    std::u16string markup = OldMarkupLead(m_iYIntStyle);
    std::u16string tree;
    CTxt_Parser parser;
    parser.GetOyrFormatStr(m_pRoot, tree, nullptr, o_pMarks);
    // The marks were taken in the tree's own string. With a lead of one character, a mark at 5 has
    // to become 6 to point at the same place in the result.
    if (o_pMarks != nullptr)
        o_pMarks->Shift(markup.size());
    markup += tree;
    return markup;
}

HRESULT CKvDbText::GenFromAutoCadFormatStr(BSTR i_sFormatStr, LONG i_bUnite) {
    const CKvLibraryLock lock;
    return GenerateFrom(i_sFormatStr, i_bUnite, false, [this](const std::u16string& markup) {
        // One side different from zero is enough to count as a frame here. The comparison is
        // exact, without the 0.001 tolerance that Generate applies.
        const int area = m_dAreaHeight != 0.0 || m_dAreaWidth != 0.0 ? 1 : 0;
        CTxt_Parser parser;
        parser.GenFromAutoCadFormatStr(markup, area, this, nullptr);
    });
}

// A merged tree is not written: the text is rebuilt unmerged in a temporary text, which writes it.
HRESULT CKvDbText::GetAutoCadFormatStr(BSTR* o_pbsFormatStr) {
    const CKvLibraryLock lock;
    if (o_pbsFormatStr == nullptr)
        return E_INVALIDARG;
    if (m_byUnited != 0) {
        if (m_sContents.IsEmpty())
            return GiveString(std::u16string(), o_pbsFormatStr);
        return WriteThroughTemporaryText(&IKvDbText::GetAutoCadFormatStr, true, true, o_pbsFormatStr);
    }
    std::u16string markup;
    if (m_pRoot != nullptr) {
        CTxt_Parser parser;
        parser.GetAutoCadFormatStr(m_pRoot, markup, nullptr);
    }
    return GiveString(markup, o_pbsFormatStr);
}

HRESULT CKvDbText::GetNonFormatGontents(BSTR* o_pbsContents) {
    const CKvLibraryLock lock;
    if (o_pbsContents == nullptr)
        return E_INVALIDARG;
    if (m_byUnited != 0) {
        if (m_sContents.IsEmpty())
            return GiveString(std::u16string(), o_pbsContents);
        // The plain text is taken from a frameless temporary text, unlike the two markup writers,
        // which pass the frame on.
        return WriteThroughTemporaryText(&IKvDbText::GetNonFormatGontents, false, true, o_pbsContents);
    }
    std::u16string text;
    if (m_pRoot != nullptr) {
        CTxt_Parser parser;
        parser.GetNonFormatGontents(m_pRoot, text, nullptr);
    }
    return GiveString(text, o_pbsContents);
}

HRESULT CKvDbText::GetNorvFormatStr(BSTR* o_pbsFormatStr) {
    const CKvLibraryLock lock;
    if (o_pbsFormatStr == nullptr)
        return E_INVALIDARG;
    // The contents stand in for a tree that cannot be written, be it merged or absent.
    // GenerateFrom stored them before it merged.
    if (m_byUnited != 0 || m_pRoot == nullptr)
        return GiveString(std::u16string(m_sContents.GetString(), m_sContents.GetLength()), o_pbsFormatStr);
    return GiveString(WriteNorvOfTree(nullptr), o_pbsFormatStr);
}

std::u16string CKvDbText::WriteNorvOfTree(KvParagraphMarks* o_pMarks) {
    std::u16string markup;
    CTxt_Parser parser;
    parser.GetNorvFormatStr(m_pRoot, markup, nullptr, o_pMarks);
    return markup;
}

HRESULT CKvDbText::GetStr4Find(BSTR* o_pbsFindStr) {
    const CKvLibraryLock lock;
    if (o_pbsFindStr == nullptr)
        return E_INVALIDARG;
    // Empty contents need no branch of their own: the temporary text refuses to generate from
    // them, and its writer is called all the same.
    if (m_byUnited != 0)
        return WriteThroughTemporaryText(&IKvDbText::GetStr4Find, false, false, o_pbsFindStr);
    std::u16string text;
    if (m_pRoot != nullptr) {
        CTxt_Parser parser;
        parser.GetStr4Find(m_pRoot, text, nullptr);
    }
    return GiveString(text, o_pbsFindStr);
}

// Rebuilds the contents in a new text with the same style and lets i_Writer write that one, so the
// merged original is not disturbed. Height, rotation and alignment are fixed values and not those
// of this text; the frame is taken over only with i_bFramed.
HRESULT CKvDbText::WriteThroughTemporaryText(HRESULT (IKvDbText::*i_Writer)(BSTR*), bool i_bFramed,
                                             bool i_bQuiet, BSTR* o_pbsOut) {
    const CKvLibraryLock lock;
    CComPtr<IKvDbText> temp;
    HRESULT hr = KvCreateDbObject(DoDbText, &temp);
    if (FAILED(hr))
        return hr;
    temp->SetTextHeight(10.0);
    temp->SetAreaHeight(i_bFramed ? m_dAreaHeight : 0.0);
    temp->SetAreaWidth(i_bFramed ? m_dAreaWidth : 0.0);
    temp->SetRotation(0.0);
    // The old markup's special signs take their height from the row height.
    if (i_Writer == &IKvDbText::GetOyrFormatStr)
        temp->SetRowHeight(m_dRowHeight);
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    temp->SetTxtStyle(style);
    temp->SetTextAlign(4);
    INT flag = 1;
    // Display data is switched off just for the generation, and the former setting is put back
    // before the writer runs.
    if (i_bQuiet) {
        temp->GetIfGenerateDisplayData(&flag);
        temp->SetIfGenerateDisplayData(0);
    }
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    // The 0 keeps the temporary tree unmerged. A merged one would send the writer back into this
    // method, which would make yet another temporary text.
    temp->GenFromNorvFormatStr(contents, 0);
    if (i_bQuiet)
        temp->SetIfGenerateDisplayData(flag);
    return (temp.p->*i_Writer)(o_pbsOut);
}

// Stores the string and nothing else: the glyph tree stays as it was until the text is generated
// again. GenerateFrom relies on this when it stores the contents of the tree it has just read.
HRESULT CKvDbText::SetContents(BSTR i_bsContents) {
    const CKvLibraryLock lock;
    m_sContents = CString(pravel::com::BstrView(i_bsContents));
    return S_OK;
}

HRESULT CKvDbText::ClearContents() {
    const CKvLibraryLock lock;
    ClearGlyphTree();
    m_sContents.Empty();
    return S_OK;
}

// A missing style is no error: the result is S_OK with a null output, so callers test the pointer
// and not the return value. A style that is found carries a reference the caller has to release.
HRESULT CKvDbText::GetTxtStyle(IKvTxtStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    *o_ppStyle = nullptr;
    if (m_ipTxtStyle == nullptr)
        return S_OK;
    CComPtr<IKvDbObject> obj;
    m_ipTxtStyle->GetRefObj(&obj);
    if (obj != nullptr)
        obj->QueryInterface(uuidof<IKvTxtStyle>(), reinterpret_cast<void**>(o_ppStyle));
    return S_OK;
}

HRESULT CKvDbText::SetTxtStyle(IKvTxtStyle* i_ipStyle) {
    const CKvLibraryLock lock;
    // A null style leaves the present reference in place; the root still refreshes its style
    // below. The glyphs are not generated again here.
    if (i_ipStyle != nullptr) {
        CComPtr<IKvDbObject> obj;
        i_ipStyle->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj));
        if (obj != nullptr && m_ipTxtStyle != nullptr)
            m_ipTxtStyle->SetRefObj(obj);
    }
    if (m_pRoot != nullptr)
        m_pRoot->UpdateStyle();
    return S_OK;
}

// Passes the height on to the selection and the root but leaves m_dTextHeight to the caller. The
// table width is four heights, so a height of 3.5 gives 14.
void CKvDbText::ApplyTextHeight(double i_dHeight) {
    if (m_pRoot == nullptr)
        return;
    if (CKvGlyphSelection* selection = m_pRoot->GetSelection()) {
        selection->SetCurGlyphHight(i_dHeight);
        selection->SetCurGlyphTableWide(4.0 * i_dHeight);
    }
    m_pRoot->SetTxtHeight(i_dHeight);
}

HRESULT CKvDbText::SetTextHeight(double i_dHeight) {
    const CKvLibraryLock lock;
    // The limit applies to the height after the paper scale, since that is the size the glyphs
    // reach. A refused height changes nothing.
    if (!KvIsFinite(i_dHeight) || i_dHeight * m_dScaleChange > kMaxTextHeight)
        return E_INVALIDARG;
    if (!(i_dHeight > 0.0))
        return S_FALSE;
    m_dTextHeight = i_dHeight;
    if (std::fabs(i_dHeight) >= kMinApplied) {
        ApplyTextHeight(i_dHeight);
        return S_OK;
    }
    // A positive height under 1e-6 is not applied to the glyphs. If the style has no usable height
    // either, or there is no style, the text falls back to 3.5.
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    double styleHeight = 0.0;
    if (style != nullptr && SUCCEEDED(style->get_Height(&styleHeight)) &&
        std::fabs(styleHeight) >= kMinApplied)
        return S_OK;
    m_dTextHeight = kDefaultHeight;
    ApplyTextHeight(kDefaultHeight);
    return S_OK;
}

// Serves both width setters; i_bWestern selects the E factor, otherwise the C factor. The root is
// given a width and not a factor, so the text height must be set beforehand: 0.7 at a height of
// 3.5 gives 2.45.
HRESULT CKvDbText::ApplyWidFac(double i_dFactor, bool i_bWestern) {
    const CKvLibraryLock lock;
    if (!KvIsFinite(i_dFactor))
        return E_INVALIDARG;
    if (m_pRoot == nullptr)
        return S_OK;
    CKvGlyphSelection* selection = m_pRoot->GetSelection();
    auto apply = [&](double factor) {
        if (selection != nullptr) {
            if (i_bWestern)
                selection->SetCurGlyphEWidFac(factor);
            else
                selection->SetCurGlyphCWidFac(factor);
        }
        m_pRoot->SetWidth(factor * m_dTextHeight);
    };
    if (std::fabs(i_dFactor) >= kMinLength) {
        apply(i_dFactor);
        return S_OK;
    }
    // A factor near zero means that none was given. If the style's own factor is near zero too,
    // 1.0 is applied; if the style has a usable one, or there is no style, nothing changes.
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    double styleFactor = 0.0;
    if (style != nullptr &&
        SUCCEEDED(i_bWestern ? style->get_EWidFac(&styleFactor) : style->get_CWidFac(&styleFactor)) &&
        std::fabs(styleFactor) < kMinLength)
        apply(1.0);
    return S_OK;
}

HRESULT CKvDbText::SetTextEWidFac(double i_dFactor) {
    const CKvLibraryLock lock;
    return ApplyWidFac(i_dFactor, true);
}

HRESULT CKvDbText::SetTextCWidFac(double i_dFactor) {
    const CKvLibraryLock lock;
    return ApplyWidFac(i_dFactor, false);
}

HRESULT CKvDbText::GetTextYFac(double* o_pdFactor) {
    const CKvLibraryLock lock;
    if (o_pdFactor == nullptr)
        return E_INVALIDARG;
    // The output is not written in this case, so a caller must check for S_FALSE before using it.
    if (m_sContents.IsEmpty())
        return S_FALSE;
    *o_pdFactor = m_pRoot != nullptr ? m_pRoot->GetYPressRatio() : 1.0;
    return S_OK;
}

// Every angle is brought into [0, 2pi); an angle within 1e-9 of a whole turn counts as no rotation, so that
// turns that add up to whole turns give back 0.
HRESULT CKvDbText::SetRotation(double i_dRotation) {
    const CKvLibraryLock lock;
    constexpr double twoPi = 2.0 * std::numbers::pi;
    constexpr double kWholeTurn = 1e-9;
    if (!KvIsFinite(i_dRotation))
        return E_INVALIDARG;
    // fmod keeps the sign of its argument, so a quarter turn backwards comes out as -pi/2 and
    // becomes 3pi/2 by the added turn.
    double a = std::fmod(i_dRotation, twoPi);
    if (a < 0.0)
        a += twoPi;
    // The second test also covers a tiny negative angle: -1e-20 plus a whole turn rounds to the
    // whole turn itself, which would lie outside the range.
    if (a < kWholeTurn || twoPi - a < kWholeTurn)
        a = 0.0;
    m_dRotation = a;
    return S_OK;
}

HRESULT CKvDbText::SetInsertPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt) || m_ipInsertPt == nullptr)
        return E_INVALIDARG;
    // A text that is already laid out is moved, not generated again: its box and border shift by
    // the same offset as the point. From (10, 10) to (15, 8) that is 5 in x and -2 in y; z plays
    // no part.
    if (RootHasContent() && m_pRoot->GetDrawDataState()) {
        double nx = 0.0, ny = 0.0, nz = 0.0, ox = 0.0, oy = 0.0, oz = 0.0;
        i_ipPt->GetXYZ(&nx, &ny, &nz);
        m_ipInsertPt->GetXYZ(&ox, &oy, &oz);
        const double dx = nx - ox;
        const double dy = ny - oy;
        m_Box.dMinX += dx;
        m_Box.dMaxX += dx;
        m_Box.dMinY += dy;
        m_Box.dMaxY += dy;
        for (XYZ& p : m_Border) {
            p.x += dx;
            p.y += dy;
        }
    }
    // The new point is stored last, because the offset above is taken from the old one.
    return m_ipInsertPt->PutIXYZ(i_ipPt);
}

HRESULT CKvDbText::GetActWidth(double* o_pdWidth) {
    const CKvLibraryLock lock;
    // With an empty tree the result is S_OK too, but the output keeps the value the caller gave
    // it.
    if (o_pdWidth == nullptr || !RootHasContent())
        return S_OK;
    double widest = 0.0;
    // The border holds four corners per frame, and the width is the distance from the first to the
    // second. Eight points are read at 0 and 4; an incomplete group at the end is passed over, and
    // an empty border gives 0.
    for (std::size_t i = 0; i + 3 < m_Border.size(); i += 4)
        widest = std::max(widest, m_Border[i].GetDistToPt(m_Border[i + 1]));
    *o_pdWidth = widest;
    return S_OK;
}
