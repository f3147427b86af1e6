// CKvChapterSelection, a text's selection as the glyph model sees it: the few questions and requests that the
// tree and its chapter put to the text's editor (is a typing batch open, select a glyph and place the caret
// by it, the current attribute, the highlight while drawing, typing a loaded string).
//
// The editor of the layout folder implements it and installs the maker by which every chapter makes its own
// selection, so that the model needs nothing of the folders above it. Without a maker (the model built alone)
// a chapter has no selection, which every caller already allows for. Each call stands for one operation of
// the tree, never for one glyph of a walk.
//
// KvParkedSelection, what a held text keeps of a selection that holds nothing but its current attribute and
// its two flags: the selection goes, and the next one made takes the state over.
#pragma once

#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvCaretPosType.h"

#include <memory>
#include <string_view>

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphSelection;

struct KvParkedSelection {
    GlyphAttExt att;
    int iGenDispData = 1;
    int iAttChange = 0;
};

class CKvChapterSelection {
public:
    using Maker = std::unique_ptr<CKvChapterSelection> (*)(CKvGlyphCompChapter* chapter);

    CKvChapterSelection() = default;
    CKvChapterSelection(const CKvChapterSelection&) = delete;
    CKvChapterSelection& operator=(const CKvChapterSelection&) = delete;
    virtual ~CKvChapterSelection() = default;

    // The editor's own class, for the folders above the model; the model only passes the pointer on.
    virtual CKvGlyphSelection* GetGlyphSelection() = 0;
    // While a reader's typing batch is open nothing is laid out and the caret waits for the batch's end.
    virtual bool IsTypingBatch() const = 0;
    // Select while a batch is open: the range moves, the caret waits.
    virtual void SelectInBatch(CKvGlyph* glyph, eCaretPosType type) = 0;
    // Makes the glyph the whole range and places the caret by it.
    virtual void SelectWithCaret(CKvGlyph* glyph, eCaretPosType type) = 0;
    virtual void GetIfGenerateDisplayData(int* o_piFlag) const = 0;
    virtual void SetIfGenerateDisplayData(int flag) = 0;
    virtual void GetIsAttChange(int* o_piFlag) const = 0;
    // In the range state with both ends, sets or clears the highlight of every glyph of the range.
    virtual void HilightSel(bool on) = 0;
    // The effective attributes of the glyph the selection starts at.
    virtual void GetCurAttrib(GlyphAtt& att) = 0;
    virtual void GetCurAttExt(GlyphAttExt& att) const = 0;
    virtual void SetCurAttExt(GlyphAttExt att) = 0;
    // Types the units one after another, each as one key of a markup reader.
    virtual void TypeUnits(std::u16string_view units) = 0;
    // The state of a selection that holds nothing else (no range, anchor, clipboard, undo, batch or device)
    // into the record; false, the record unchanged, when it holds more.
    virtual bool Park(KvParkedSelection& o_Parked) const = 0;
    // Takes over the parked state; the caret is placed afterwards, as for a new selection.
    virtual void Unpark(const KvParkedSelection& parked) = 0;

    // The maker every chapter made from now on asks for its selection; null takes it away.
    static void InstallMaker(Maker maker);
    // The chapter's new selection; null when no maker is installed.
    static std::unique_ptr<CKvChapterSelection> Create(CKvGlyphCompChapter* chapter);
};
