// The glyph engine's way to the fonts: the font library object that the host hands out (CKvGlobalData::
// GetFontlib) and the font engine behind it.
//
// Without a font library every query answers "none" and the callers keep their defaults. The font engine's
// own services (its current E and C fonts and their character sets, the outline test on its device) are
// reached through the engine behind the font library (KvGetFontManager).
#pragma once

#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/KvFontNamePool.h"
#include "src/idl/IKvFontLib.h"

// The process's font library, or null.
CComPtr<IKvFontLib> KvGetFontLib();
// The font library's default E and C font names; each output is left alone without a font library.
void KvGetDefaultFontNames(CString* o_pEName, CString* o_pCName);
void KvGetDefaultFontNames(KvFontNameField* o_pEName, KvFontNameField* o_pCName);
// The height ratio the font library gives out for a font of a kind (eFontKind: 1.0 when it lists neither the
// font nor the default of its kind); false without a font library.
bool KvGetHightRatio(const CString& fontName, int kind, double& ratio);
// KvGetHightRatio of the E font and of the C font. With the font engine behind the library the two answers
// are kept per thread while the engine's font set stays the same: a name then resolves as it did.
void KvGetHeightRatios(const KvFontNameField& eName, const KvFontNameField& cName, double& eRatio,
                       double& cRatio);
// Whether the font library counts the font among the built-in shape fonts.
bool KvIsNorvShxFont(const CString& fontName);

// Whether characters in the font are TrueType glyphs: a font the engine lists (as a Western font, else as a
// Chinese one) draws as its record says, since a shape font may be listed under a name of TrueType form; any
// other as its name says (IsTrueFile).
bool KvDrawsAsTrueType(const CString& fontName);
// Makes the two fonts the engine's current fonts; a name the engine does not know is replaced by the default
// font of its kind. False, names unchanged, without a font engine.
bool KvSetCurEAndCFont(CString& eName, CString& cName);
// The same for the names of an attribute record; a name replaced by a default is interned in its place.
bool KvSetCurEAndCFont(KvFontNameField& eName, KvFontNameField& cName);
// Whether the engine's current E and C fonts are the ones of exactly these names (making them current again
// changes nothing). False without a font engine.
bool KvAreCurEAndCFont(const CString& eName, const CString& cName);
bool KvAreCurEAndCFont(std::u16string_view eName, std::u16string_view cName);
// KvSetCurEAndCFont, and whether both fonts (or the defaults put in their place) are now current, so that
// text can be measured. False without a font engine or when either font cannot be made current.
bool KvMakeFontsCurrent(CString& eName, CString& cName);
// The engine's current font of a kind: its name and character set. False without a font engine.
bool KvGetCurFont(int kind, CString* o_pName, BYTE* o_pbyCharSet);
// Whether the engine's device can produce the outline of the code in the font. False without a font engine.
bool KvCanGetGlyphOutline(WCHAR code, const CString& fontName, BYTE charSet);
