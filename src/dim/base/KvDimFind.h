// Find and replace in a string of library markup through a scratch text entity (DoDbText), which lives only
// for the one call: it is filled from the markup and searched with its own FindText / ReplaceText.
//
// Result codes: -93 found and a further occurrence follows, -94 found and the last, -99 not found or
// nothing to search (empty markup, or no scratch text could be made).
#pragma once

#include "host/idl/IKvDbEntity.h"
#include "platform/com/CString.h"

// o_sContent: the scratch text's contents in the old markup, as its FindText gives them.
LONG FindTextInMarkup(CString i_sMarkup, const CString& i_sFind, BOOL i_bMatch, BOOL i_bWholeWord,
                      int i_iBegin, int* o_piNext, CString* o_psContent);
// o_psNewMarkup: the markup after the replacement, in library markup.
LONG ReplaceTextInMarkup(CString i_sMarkup, const CString& i_sFind, const CString& i_sReplace, BOOL i_bMatch,
                         BOOL i_bWholeWord, CString* o_psNewMarkup, int i_iBegin, int* o_piNext);

// The search walk of a dimension over its two strings: 0 the dimension text (its Text, or the text it
// builds), 1 the note. The outputs as IKvDbEntity::FindText has them; an output is written only where the
// walk says.
struct KvDimFindArgs {
    const CString& sFind;
    BOOL bMatch;
    BOOL bWholeWord;
    int iInxStr;
    int iInxBegin;
};
struct KvDimFindOut {
    int* piInxStrNext;
    int* piInxNext;
    BSTR* pbsContent;
    LONG* plVal;
};
void KvDimFindWalk(const CString& i_sText, const CString& i_sNote, const KvDimFindArgs& i_Args,
                   const KvDimFindOut& o_Out);

// The replace walk: as the find walk, with the new strings given back (o_bText / o_bNote say which string
// was replaced).
struct KvDimReplaceOut {
    int* piInxStrNext;
    int* piInxNext;
    BSTR* pbsFindContent;
    BSTR* pbsReplaceContent;
    LONG* plVal;
};
void KvDimReplaceWalk(const CString& i_sText, const CString& i_sNote, const KvDimFindArgs& i_Args,
                      const CString& i_sReplace, const KvDimReplaceOut& o_Out, CString& o_sNewText,
                      bool& o_bText, CString& o_sNewNote, bool& o_bNote);
