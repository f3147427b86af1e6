/*
 * Searches and replaces in a dimension's two strings, the text (string 0) and the note (string 1).
 * The markup functions build a scratch text entity for each call, so no search state is kept here
 * between calls. The two walks sit on top of them: they pick the string, merge the result codes of
 * both strings and write the outputs the caller needs to go on. Handing piInxStrNext and piInxNext
 * back as iInxStr and iInxBegin continues the walk. The replace walk only gives the new strings
 * back; storing them in the dimension is left to its caller.
 */
#include "src/dim/base/KvDimFind.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/KvFontAccess.h"
#include "src/idl/IKvDbText.h"

namespace {

// Attach takes over the string that BstrAlloc made, so the returned object owns it and frees it.
CComBSTR Bstr(const CString& i_s) {
    CComBSTR s;
    s.Attach(pravel::com::BstrAlloc(i_s.View()));
    return s;
}

CString FromBstr(const CComBSTR& i_bs) {
    return CString(pravel::com::BstrView(i_bs));
}

// The scratch text filled from the markup, with a style of the default fonts; null when it cannot be made.
CComPtr<IKvDbText> ScratchText(const CString& i_sMarkup) {
    CComPtr<IKvDbText> text;
    CComPtr<IKvTxtStyle> style;
    if (FAILED(KvCreateDbObject(DoDbText, &text)) || FAILED(KvCreateDbObject(DoTxtStyle, &style)))
        return nullptr;
    CString eName, cName;
    KvGetDefaultFontNames(&eName, &cName);
    // The fonts are the defaults and the numbers are fixed; nothing comes from the dimension, so a
    // search cannot depend on the dimension's own style.
    style->put_CFontName(Bstr(cName));
    style->put_EFontName(Bstr(eName));
    style->put_CWidFac(1.0);
    style->put_EWidFac(1.0);
    style->put_Height(5.0);
    style->put_Indent(1.0);
    style->put_Name(CComBSTR(u""));
    style->put_ObliqueAng(1.0);
    style->put_XIntFac(1.0);
    style->put_YIntFac(1.0);
    text->SetTextHeight(10.0);
    text->SetAreaHeight(0.0);
    text->SetAreaWidth(0.0);
    text->SetRotation(0.0);
    text->SetTxtStyle(style);
    text->SetTextAlign(4);
    text->GenFromNorvFormatStr(Bstr(i_sMarkup), 0);
    return text;
}

CComPtr<IKvDbEntity> EntityOf(IKvDbText* i_ipText) {
    CComPtr<IKvDbEntity> entity;
    i_ipText->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity));
    return entity;
}

} // namespace

LONG FindTextInMarkup(CString i_sMarkup, const CString& i_sFind, BOOL i_bMatch, BOOL i_bWholeWord,
                      int i_iBegin, int* o_piNext, CString* o_psContent) {
    // This return and the next one leave both outputs untouched, which is why the walks set their
    // next index to 0 before calling.
    if (i_sMarkup.GetLength() == 0)
        return kKvFindNone;
    CComPtr<IKvDbText> text = ScratchText(i_sMarkup);
    CComPtr<IKvDbEntity> entity = text != nullptr ? EntityOf(text) : nullptr;
    if (entity == nullptr)
        return kKvFindNone;
    int strNext = 0, next = 0;
    CComBSTR content;
    // Preset to not found, so a FindText that fails without writing a result counts as no match.
    LONG result = kKvFindNone;
    entity->FindText(Bstr(i_sFind), i_bMatch, i_bWholeWord, 1, i_iBegin, &strNext, &next, &content, &result);
    if (o_piNext != nullptr)
        *o_piNext = next;
    if (o_psContent != nullptr)
        *o_psContent = FromBstr(content);
    return result;
}

LONG ReplaceTextInMarkup(CString i_sMarkup, const CString& i_sFind, const CString& i_sReplace, BOOL i_bMatch,
                         BOOL i_bWholeWord, CString* o_psNewMarkup, int i_iBegin, int* o_piNext) {
    if (i_sMarkup.GetLength() == 0)
        return kKvFindNone;
    CComPtr<IKvDbText> text = ScratchText(i_sMarkup);
    CComPtr<IKvDbEntity> entity = text != nullptr ? EntityOf(text) : nullptr;
    if (entity == nullptr)
        return kKvFindNone;
    int strNext = 0, next = 0;
    CComBSTR found, replaced;
    LONG result = kKvFindNone;
    entity->ReplaceText(Bstr(i_sFind), Bstr(i_sReplace), i_bMatch, i_bWholeWord, 1, i_iBegin, &strNext, &next,
                        &found, &replaced, &result);
    if (o_piNext != nullptr)
        *o_piNext = next;
    // The dimension keeps library markup: the text's own contents after the replacement, not the old
    // markup its ReplaceText hands out.
    if (o_psNewMarkup != nullptr) {
        // Without a match the caller gets its own input back, so a string that was not changed is
        // not rewritten by the trip through the entity.
        CComBSTR markup;
        text->GetContents(&markup);
        *o_psNewMarkup = result == kKvFindNone ? i_sMarkup : FromBstr(markup);
    }
    return result;
}

namespace {

template <class T>
void Put(T* o_p, T i_v) {
    if (o_p != nullptr)
        *o_p = i_v;
}

// Frees the string already held by the output first, so the caller must pass null or a valid BSTR
// in it, not an uninitialised pointer.
void PutString(BSTR* o_pbs, const CString& i_s) {
    if (o_pbs == nullptr)
        return;
    SysFreeString(*o_pbs);
    *o_pbs = pravel::com::BstrAlloc(i_s.View());
}

// Whether the note holds the string at all (the look-ahead after the last match of string 0).
bool NoteHolds(const CString& i_sNote, const KvDimFindArgs& i_Args) {
    // The look-ahead starts at 0 because a walk still in string 0 has not entered the note yet.
    if (i_sNote.GetLength() == 0)
        return false;
    int next = 0;
    CString content;
    return FindTextInMarkup(i_sNote, i_Args.sFind, i_Args.bMatch, i_Args.bWholeWord, 0, &next, &content) !=
           kKvFindNone;
}

} // namespace

void KvDimFindWalk(const CString& i_sText, const CString& i_sNote, const KvDimFindArgs& i_Args,
                   const KvDimFindOut& o_Out) {
    CString content;
    // Used both when the walk moves on from the text and when it resumes in the note. It always
    // names string 1 as the next one, even on a miss, but writes the content only on a match.
    auto searchNote = [&](int i_iBegin) {
        Put(o_Out.piInxNext, 0);
        int next = 0;
        const LONG r = FindTextInMarkup(i_sNote, i_Args.sFind, i_Args.bMatch, i_Args.bWholeWord, i_iBegin,
                                        &next, &content);
        Put(o_Out.piInxNext, next);
        Put(o_Out.plVal, r);
        Put(o_Out.piInxStrNext, 1);
        if (r != kKvFindNone)
            PutString(o_Out.pbsContent, content);
    };
    // With text "A1 A2", note "A3" and "A" to find, the first call matches A1 with more to follow.
    // The second matches A2, the last in the text, but reports more because the note holds an A.
    // The third finds nothing further in the text and goes on to the note.
    if (i_Args.iInxStr == 0) {
        int next = 0;
        const LONG r = FindTextInMarkup(i_sText, i_Args.sFind, i_Args.bMatch, i_Args.bWholeWord,
                                        i_Args.iInxBegin, &next, &content);
        if (r != kKvFindNone)
            Put(o_Out.piInxNext, next);
        Put(o_Out.plVal, r);
        if (r == kKvFindMatchMore || r == kKvFindMatch) {
            Put(o_Out.piInxStrNext, 0);
            PutString(o_Out.pbsContent, content);
            if (r == kKvFindMatch && NoteHolds(i_sNote, i_Args))
                Put(o_Out.plVal, kKvFindMatchMore);
        } else if (r == kKvFindNone && i_sNote.GetLength() > 0) {
            searchNote(0);
        }
        return;
    }
    // Any string index other than 0 is taken as the note.
    if (i_sNote.GetLength() > 0) {
        searchNote(i_Args.iInxBegin);
        return;
    }
    // With an empty note the caller's string index is handed back unchanged, together with not
    // found.
    Put(o_Out.piInxStrNext, i_Args.iInxStr);
    Put(o_Out.plVal, kKvFindNone);
}

void KvDimReplaceWalk(const CString& i_sText, const CString& i_sNote, const KvDimFindArgs& i_Args,
                      const CString& i_sReplace, const KvDimReplaceOut& o_Out, CString& o_sNewText,
                      bool& o_bText, CString& o_sNewNote, bool& o_bNote) {
    o_bText = false;
    o_bNote = false;
    auto replaceNote = [&](int i_iBegin) {
        Put(o_Out.piInxNext, 0);
        int next = 0;
        CString fresh;
        const LONG r = ReplaceTextInMarkup(i_sNote, i_Args.sFind, i_sReplace, i_Args.bMatch,
                                           i_Args.bWholeWord, &fresh, i_iBegin, &next);
        Put(o_Out.piInxNext, next);
        Put(o_Out.plVal, r);
        Put(o_Out.piInxStrNext, 1);
        // Written on a miss too, when it is the unchanged note. The find content and the o_bNote
        // flag are set only after a real replacement.
        PutString(o_Out.pbsReplaceContent, fresh);
        if (r != kKvFindNone) {
            PutString(o_Out.pbsFindContent, i_sNote);
            o_sNewNote = fresh;
            o_bNote = true;
        }
    };
    if (i_Args.iInxStr == 0) {
        int next = 0;
        CString fresh;
        const LONG r = ReplaceTextInMarkup(i_sText, i_Args.sFind, i_sReplace, i_Args.bMatch,
                                           i_Args.bWholeWord, &fresh, i_Args.iInxBegin, &next);
        if (r != kKvFindNone)
            Put(o_Out.piInxNext, next);
        Put(o_Out.plVal, r);
        // An empty text leaves this string empty; if the walk then moves on to the note,
        // replaceNote overwrites it.
        PutString(o_Out.pbsReplaceContent, fresh);
        if (r == kKvFindMatchMore || r == kKvFindMatch) {
            if (r == kKvFindMatch && NoteHolds(i_sNote, i_Args))
                Put(o_Out.plVal, kKvFindMatchMore);
            Put(o_Out.piInxStrNext, 0);
            // The whole old string is given here, not the found content that the scratch text
            // returns.
            PutString(o_Out.pbsFindContent, i_sText);
            o_sNewText = fresh;
            o_bText = true;
        } else if (r == kKvFindNone && i_sNote.GetLength() > 0) {
            replaceNote(0);
        }
        return;
    }
    if (i_sNote.GetLength() > 0) {
        replaceNote(i_Args.iInxBegin);
        return;
    }
    Put(o_Out.piInxStrNext, i_Args.iInxStr);
    Put(o_Out.plVal, kKvFindNone);
}
