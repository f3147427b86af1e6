// CKvFontManager, the font engine: the E (Western) and C (Chinese, big font) lists of the TrueType fonts of
// the system and of the shape fonts, the default fonts, the current E and C fonts with their metric blocks,
// code pages, height ratios and spacing factors, the font folders and configuration files, the cache of open
// shape fonts, the cache of character strokes and the cache of its device's answers about characters of
// TrueType fonts. One engine belongs to each font library object (CKvFontLib); every user reaches it through
// IKvFontLib::GetFontLib. SetCurEAndCFont makes a run's two fonts current.
//
// Results: -1 success, -3 not found, -4 index out of range, -2 rejected, -7 already listed, 0 failed; callers
// compare against them exactly. Kinds are eFontKind (2 E, 1 C): a lookup by kind searches the E list for 2
// and the C list otherwise. Records are handed out as pointers into the lists and stay owned by the engine.
//
// Where this engine differs from the plain reading of its design, deliberately:
// - The shape-font cache keeps at most 11 open fonts and evicts the least recently used one, never the
// current
//   E or C font (so a current font always stays loaded and its characters can always be made).
// - A font that cannot be measured (a TrueType font without outline metrics, a shape font whose file can no
//   longer be opened or indexed) does not become current: SetCurEFont / SetCurCFont return 0 and the previous
//   font stays current with its own metric block.
// - During the enumeration a face name too long for a record (32 characters or more) skips that face only.
// - File names are Linux paths (see CKvFontCfgFile): a full path starts with '/', and an empty folder is not
//   read or written.
#pragma once

#include "host/idl/IKvGiDevice.h"
#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "platform/win/Gdi.h"
#include "src/font/engine/CKvCharOutlineCache.h"
#include "src/font/engine/FontRecords.h"
#include "src/idl/IKvFontLib.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct IKvGiDevice;
class KvGePolyLn;

// Engine results.
inline constexpr int KVFONT_OK = -1;
inline constexpr int KVFONT_REJECTED = -2;
inline constexpr int KVFONT_NOTFOUND = -3;
inline constexpr int KVFONT_OUTOFRANGE = -4;
inline constexpr int KVFONT_LISTED = -7;

class CKvFontManager {
public:
    // Longest face name a record takes (LOGFONT's face holds 31 characters and a terminator).
    static constexpr int kMaxFaceLength = 31;
    // Longest shape-font file name that is listed (extra fonts, AddOtherFont).
    static constexpr int kMaxShapeFileNameLength = 23;
    // Open shape fonts kept in the cache.
    static constexpr std::size_t kShapeFontCacheSize = 11;

    CKvFontManager();
    ~CKvFontManager();
    CKvFontManager(const CKvFontManager&) = delete;
    CKvFontManager& operator=(const CKvFontManager&) = delete;

    // Lists.
    int Init();
    // A number that no other engine and no earlier state of this engine's lists or default fonts had: what a
    // font name resolves to is unchanged while it stays the same.
    std::uint64_t GetFontSetSerial() const { return m_uFontSetSerial; }
    int GetFontCount(int kind) const;
    int GetFontName(int kind, int index, CString& o_sName) const;
    int FindFont(const CString& name, int kind, FontItemInfo** o_ppInfo = nullptr) const;
    int GetFontInfoShapeFilePathName(const CString& name, int kind, CString& o_sPath) const;
    void GetDefaultFontName(CString& o_sEName, CString& o_sCName) const;
    void SetDefaultFontName(const CString& eName, const CString& cName);

    // Current fonts.
    int SetCurEFont(const CString& name);
    int SetCurCFont(const CString& name);
    FontItemInfo* GetCurEFont() const { return m_pCurEFont; }
    FontItemInfo* GetCurCFont() const { return m_pCurCFont; }
    const FontMetric& GetCurEFontMetric() const { return m_CurEMetric; }
    const FontMetric& GetCurCFontMetric() const { return m_CurCMetric; }

    // Spacing factors, code pages.
    int GetFontCharXIntFac(const CString& name, double& o_dFactor) const;
    int GetCodePageFromFont(const CString& name, int& o_iCodePage);
    int UpDataCodePageFromBigFontMap();
    // The number of bytes a code up to 256 takes in a code page (CP_ACP for the ANSI one): what
    // WideCharToMultiByte makes of it, 0 when it cannot be converted. Each code page is converted once, into
    // a table.
    int GetSmallCodeByteCount(UINT codePage, WCHAR code);

    // Shape fonts and their files.
    int AddOtherFont(int kind, const CString& name, const CString& path);
    int AddShxFontByFileName(const CString& name, int kind);
    int AddOtherFontToCfg(int kind, const CString& name, const CString& path);
    int FindShxFilePosition(const CString& name, CString& o_sPath, int kind);
    void SetCallbackFun(FSHXCALLBACKFUN callback) { m_pfnShxCallback = callback; }
    void clearUnknownFontList() { m_UnknownFonts.clear(); }

    // Folders: copied in and out as they are.
    CString GetDefShxFilePath() const { return m_sDefShxFilePath; }
    void SetDefShxFilePath(const CString& path) { m_sDefShxFilePath = path; }
    CString GetLocFontpath() const { return m_sLocFontPath; }
    void SetLocFontpath(const CString& path) { m_sLocFontPath = path; }
    CString GetExtraFontsPath() const { return m_sExtraFontsPath; }
    void SetExtraFontsPath(const CString& path) { m_sExtraFontsPath = path; }
    CString GetTempPath() const { return m_sTempPath; }
    void SetTempPath(const CString& path) { m_sTempPath = path; }
    CString GetUserAtlShxTempPath() const { return m_sUserAtlShxTempPath; }
    void SetUserAtlShxTempPath(const CString& path) { m_sUserAtlShxTempPath = path; }

    // The shape-font cache and the current shape-font state (KvCurShapeFontState). SelectShapeFont copies the
    // record's index into the state (E fields for kind 2, C fields otherwise) and counts as a use of it.
    ShapeFontItem* FindShapeFont(const CString& name) const;
    int SelectShapeFont(const CString& name, int kind, ShapeFontItem** o_ppItem = nullptr);
    std::size_t GetShapeFontCacheCount() const { return m_ShapeFonts.size(); }

    // The stroke cache: copies of the unscaled strokes of letters, digits, ',' and '.' of shape fonts, with
    // the advance the shape builder stores beside them. The list handed out stays owned by the cache.
    int FindCachedStrokes(const CString& fontName, WCHAR code, const std::vector<KvGePolyLn>** o_ppStrokes,
                          double* o_pdFinalX) const;
    int CacheStrokes(const CString& fontName, WCHAR code, double finalX,
                     const std::vector<KvGePolyLn*>& strokes);
    static bool IsCachedStrokeChar(WCHAR code);

    // The engine device's answers about single characters of TrueType fonts, kept (CKvCharOutlineCache): the
    // metrics (and the outline when wanted) of a code in a record's font at its em size, null without a
    // device; the character scale of a code at a height, 0 without a device or when it cannot be measured.
    // The cache is emptied when the lists are built again (Init).
    // Bold and italic characters are answered from the font's bold or italic face.
    const KvCharOutline* GetCharOutline(const FontItemInfo& font, WCHAR code, bool wantOutline,
                                        bool bold = false, bool italic = false);
    double GetCharHWScale(double height, const FontItemInfo& font, WCHAR code, bool bold = false,
                          bool italic = false);
    std::size_t GetCharOutlineCacheCount() const { return m_CharOutlines.GetEntryCount(); }

    // Names.
    CString GetOnlyFontByFont(const CString& face, BYTE charSet) const;
    int GetOnlyFontName(int kind, int index, CString& o_sName) const {
        return GetFontName(kind, index, o_sName);
    }
    int GetSysFontName(int kind, int index, CString& o_sName) const;
    CString GetOnlyFontBySysFont(const CString& sysName) const;
    CString GetSysFontByOnlyFont(const CString& uniqueName) const;
    static int GetUseCFontName(const CString& name, CString& o_sName);
    static bool IsNorvShxFont(const CString& name);

    // Adding a font record (enumeration, built-in and extra fonts): -1, or -2 for a face too long for a
    // record or a shape-font file that cannot be indexed.
    int AddFontRecord(int kind, const CString& face, BYTE charSet, BYTE pitchAndFamily, LONG emSize,
                      const CString& path, int shapeType);

    // The engine's drawing device (may be null when the host has no object factory) and display DC.
    IKvGiDevice* GetDevice() const { return m_ipDevice; }
    HDC GetDisplayDC() const { return m_hDisplayDC; }
    // Makes the LOGFONT every TrueType font of a record is created from.
    static LOGFONTW MakeLogFont(const FontItemInfo& info);

private:
    using FontList = std::vector<std::unique_ptr<FontItemInfo>>;

    FontList* ListOf(int kind) const { return kind == FONTKIND_E ? m_pEList.get() : m_pCList.get(); }
    int SetCurFont(const CString& name, int kind);
    int MeasureTrueType(const FontItemInfo& info, FontMetric& o_Metric);
    int LoadShapeFont(const FontItemInfo& info, FontMetric& o_Metric);
    void InsertShapeFont(const CString& key, std::unique_ptr<ShapeFontItem> item);
    double MeasureHeightRatio(const FontItemInfo& info) const;
    void EnumerateTrueTypeFonts();
    void AddBuiltInFonts();
    void AddExtraFonts();
    void ReadShxFileInfo();
    int ReadCharXIntDef();
    bool IsUnknownFont(const CString& name) const;

    std::unique_ptr<FontList> m_pEList;
    std::unique_ptr<FontList> m_pCList;
    FontMetric m_CurEMetric;
    FontMetric m_CurCMetric;
    FontItemInfo* m_pCurEFont = nullptr;
    FontItemInfo* m_pCurCFont = nullptr;
    std::map<CString, CString> m_UniqueNameMap;
    std::vector<CString> m_UnknownFonts;
    FSHXCALLBACKFUN m_pfnShxCallback = nullptr;
    CString m_sDefShxFilePath;
    CString m_sDefCFontName = u"fangsong_gb2312";
    CString m_sDefEFontName = u"fangsong_gb2312";
    CString m_sLocFontPath;
    CString m_sExtraFontsPath;
    CString m_sTempPath;
    CString m_sUserAtlShxTempPath = u"%CommonProgramFiles%\\NORV Shared\\ExtraFonts";
    std::map<CString, int> m_BigFontToCodePageMap;
    std::map<CString, int> m_CodePages;
    // The last answer of GetCodePageFromFont that no later font lookup can change (a code page found before,
    // or a shape font's from the big-font map): text asks for the same font character after character.
    struct CodePageMemo {
        CString name;
        int result = 0;
        int codePage = -1;
        bool valid = false;
    };
    CodePageMemo m_LastCodePage;
    struct SmallCodeBytes {
        UINT codePage = 0;
        std::array<signed char, 257> counts{};
    };
    std::vector<SmallCodeBytes> m_SmallCodeBytes;
    std::map<CString, double> m_CharXIntFactors;

    struct CachedShapeFont {
        std::unique_ptr<ShapeFontItem> item;
        std::uint64_t lastUse = 0;
    };
    std::map<CString, CachedShapeFont> m_ShapeFonts;
    std::uint64_t m_uUseClock = 0;

    struct CachedStrokes {
        std::vector<KvGePolyLn> strokes;
        double finalX = 0.0;
    };
    using FontStrokes = std::map<WCHAR, CachedStrokes>;
    std::map<CString, FontStrokes> m_StrokeCache;
    // The font of the last stroke-cache lookup (entries are never removed): a text asks for one font's
    // strokes character after character.
    mutable const std::pair<const CString, FontStrokes>* m_pLastStrokeFont = nullptr;
    CKvCharOutlineCache m_CharOutlines;

    CComPtr<IKvGiDevice> m_ipDevice;
    HDC m_hDisplayDC = nullptr;
    std::uint64_t m_uFontSetSerial = 0;
    void NewFontSetSerial();
};

// The enumeration callback of Init (lParam is the engine): adds the face's record to the list of its
// character set; non-TrueType fonts, other character sets and faces too long for a record are skipped.
int KvFontManagerEnumProc(const LOGFONTW* lpelfe, const TEXTMETRICW* lpntme, DWORD FontType, LPARAM lParam);

// Makes a run's E and C fonts current in the engine of the host's font library. An unknown name is replaced
// in the caller's string by the default of its kind. Returns -1; -3 when the C name was unknown; 0 or -2 from
// making the E font current (the C font then stays as it was) or the C font current; 0 without a font
// library.
int SetCurEAndCFont(CString& io_sEFontName, CString& io_sCFontName);

// The engine of the host's font library, or null.
CKvFontManager* KvGetFontManager();
