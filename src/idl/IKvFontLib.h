// IKvFontLib, the dual interface of the font library object through which the host and every part of the
// library reach the font engine; its event interface _IKvFontLibEvents (no methods, nothing is fired); the
// class id of the coclass KvFontLib; eFontKind, the kind codes of the font lists; and FSHXCALLBACKFUN, the
// host's shape-file lookup callback.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvDbObjMgr;

// The kind of a font list: C (Chinese, big) fonts and E (Western and shape) fonts.
enum eFontKind : int {
    FONTKIND_C = 1,
    FONTKIND_E = 2,
};

// The host's lookup of a shape-font file that is not listed: called with the file name, the string that is to
// receive the result and the kind (1 or 2). It returns non-zero when it has written a result into
// *o_pbsFound, a BSTR that it allocates and the engine frees: either a full path (starting with '/') or the
// name of a listed font whose file is to be used instead. Installed as a LONG_PTR through
// IKvFontLib::SetCallbackFun.
using FSHXCALLBACKFUN = BOOL (*)(LPCOLESTR i_szFileName, BSTR* o_pbsFound, INT i_iType);

struct IKvFontLib : IDispatch {
    PRAVEL_UUID(IKvFontLib, "{75C96D1B-07BC-424D-8F8A-EA4DB468A1D5}");

    // The engine's address (a CKvFontManager*).
    virtual HRESULT GetFontLib(LONG_PTR* o_FontLib) = 0;
    virtual HRESULT Init() = 0;
    virtual HRESULT GetFontCount(BYTE i_cType, INT* o_iCount) = 0;
    virtual HRESULT GetFontName(BYTE i_cType, INT i_iIndex, BSTR* o_sFontName) = 0;
    // S_OK with the address of the engine's record of a listed font, S_FALSE when it is not listed.
    virtual HRESULT GetFontInfo(BSTR i_sFontName, BYTE i_cType, LONG_PTR* o_ppFontInfo) = 0;
    virtual HRESULT SetCurEFont(BSTR i_sEFontName) = 0;
    virtual HRESULT SetCurCFont(BSTR i_sCFontName) = 0;
    // The address of the engine's FontMetric block of the current E or C font (valid until it changes).
    virtual HRESULT GetEFontMetric(LONG_PTR* o_pMetric) = 0;
    virtual HRESULT GetCFontMetric(LONG_PTR* o_pMetric) = 0;
    // The height ratio of a font (1.0 given out first); S_FALSE when neither it nor the default of its kind
    // is listed.
    virtual HRESULT GetHightRatio(BSTR i_sFontName, BYTE i_cType, double* o_dHighRatio) = 0;
    virtual HRESULT GetSysFontName(BYTE i_cType, INT i_iIndex, BSTR* o_sSysFontName) = 0;
    virtual HRESULT GetOnlyFontName(BYTE i_cType, INT i_iIndex, BSTR* o_sOnlyFontName) = 0;
    virtual HRESULT GetOnlyFontBySysFont(BSTR i_sSysFontName, BSTR* o_sOnlyFontName) = 0;
    virtual HRESULT GetSysFontByOnlyFont(BSTR i_sOnlyFontName, BSTR* o_sSysFontName) = 0;
    virtual HRESULT AddOtherFont(BYTE cType, BSTR i_sFontName, BSTR i_sFontFilePath) = 0;
    virtual HRESULT FindShxFilePosition(BSTR i_sFontFileName, BSTR* o_sFontFilePath) = 0;
    // Each out pointer that is not null receives its default name.
    virtual HRESULT GetDefaultFontName(BSTR* o_sEFontName, BSTR* o_sCFontName) = 0;
    virtual HRESULT GetUseCFontName(BSTR i_sEnglishCFontName, BSTR* o_sUseCFontName) = 0;
    virtual HRESULT AddShxFontByFileName(BSTR i_sFontFileName, BYTE i_cType) = 0;
    virtual HRESULT SetCallbackFun(LONG_PTR FSHXCALLBACKFUN) = 0;
    virtual HRESULT AddOtherFontToCfg(BYTE i_cType, BSTR i_bsFontName, BSTR i_bsFontFileName) = 0;
    virtual HRESULT RealGenShape(IKvDbObjMgr** o_ppObjMgr, BSTR i_sContent) = 0;
    virtual HRESULT GetOnlyFontByFont(BSTR i_sFontName, BYTE i_cCharSet, BSTR* o_sOnlyFontName) = 0;
    // S_OK for one of the built-in shape fonts, S_FALSE otherwise.
    virtual HRESULT IsNorvShxFont(BSTR i_sFontName) = 0;
    virtual HRESULT SetDefShxFilePath(BSTR i_sFilePath) = 0;
    virtual HRESULT SetDefaultFontName(BSTR i_sEFontName, BSTR i_sCFontName) = 0;
    virtual HRESULT SetLocFontpath(BSTR i_sLocFontpath) = 0;
    virtual HRESULT GetLocFontpath(BSTR* o_sLocFontpath) = 0;
    virtual HRESULT SetExtraFontsPath(BSTR i_sExtraFontsPath) = 0;
    virtual HRESULT GetExtraFontsPath(BSTR* o_sExtraFontsPath) = 0;
    virtual HRESULT SetTempPath(BSTR i_sTempPath) = 0;
    virtual HRESULT GetTempPath(BSTR* o_sTempPath) = 0;
    virtual HRESULT GetCodePageFromFont(BSTR i_sFont, INT* o_iCodePage) = 0;
    virtual HRESULT UpDataCodePageFromBigFontMap() = 0;
    virtual HRESULT GetAscentRatio(BSTR i_sFontName, BYTE i_cType, double* o_dHighRatio) = 0;
    virtual HRESULT GetACADModifyRatio(BSTR i_bsFontName, double* o_dHightRatio, double* o_dBaseline) = 0;
    virtual HRESULT clearUnknownFontList() = 0;
    virtual HRESULT GetDefShxFilePath(BSTR* o_sDefShxFilePath) = 0;
    virtual HRESULT SetUserAtlShxTempPath(BSTR i_sTempPath) = 0;
    virtual HRESULT GetUserAtlShxTempPath(BSTR* o_sTempPath) = 0;
    // S_OK with the font's character spacing factor, S_FALSE (out untouched) when it has none.
    virtual HRESULT GetFontCharXIntFac(BSTR i_bsFontName, double* o_pdCharXIntFac) = 0;
    virtual HRESULT GetFontInfoShapeFilePathName(BSTR i_sFontName, BYTE i_cType, BSTR* o_sShxFilePath) = 0;

protected:
    ~IKvFontLib() = default;
};

// The event interface of KvFontLib: a dispatch interface without methods.
struct _IKvFontLibEvents : IDispatch {
    PRAVEL_UUID(_IKvFontLibEvents, "{CADAA089-99E1-4A39-A211-CA085E8A4ED4}");

protected:
    ~_IKvFontLibEvents() = default;
};

inline constexpr IID IID_IKvFontLib = IKvFontLib::kUuid;
inline constexpr IID DIID__IKvFontLibEvents = _IKvFontLibEvents::kUuid;
inline constexpr CLSID CLSID_KvFontLib = pravel::com::GuidLiteral("{FF65B6AD-0022-418B-B417-D95FC8D1DCE0}");
