#include "src/font/engine/CKvFontManager.h"

#include "host/ge/KvGePolyLn.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/ComPtr.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Module.h"
#include "src/font/engine/CKvFontCfgFile.h"
#include "src/font/engine/CKvShxFontFile.h"
#include "src/font/engine/KvFontFacts.h"
#include "src/font/engine/KvFontResource.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace {

// The built-in shape fonts in the order Init adds them.
struct BuiltInFont {
    UINT displayName; // string of Mirrol; 0: the file name is the display name
    const char16_t* file;
    int kind;
    int shapeType;
};
constexpr BuiltInFont kBuiltInFonts[] = {
    {IDS_FONT_ISO9, u"iso9.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
    {IDS_FONT_NORV1, u"norv1.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
    {IDS_FONT_NORV2, u"norv2.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
    {IDS_FONT_NORV3, u"norv3.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
    {IDS_FONT_NORV4, u"norv4.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
    {IDS_FONT_NORV_2, u"norv_2.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
    {IDS_FONT_SIMPLEX, u"simplex.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
    {IDS_FONT_NORVDX, u"norvdx.fnt", FONTKIND_C, SHAPEFONT_BIGFONT},
    {IDS_FONT_NORVDX1, u"norvdx1.fnt", FONTKIND_C, SHAPEFONT_BIGFONT},
    {IDS_FONT_NORV_1, u"norv_1.fnt", FONTKIND_C, SHAPEFONT_BIGFONT},
    {0, u"RIROR.shx", FONTKIND_E, SHAPEFONT_UNIFONT},
    {0, u"KVGDTSHP.shx", FONTKIND_E, SHAPEFONT_UNIFONT},
};
constexpr int kNorvFontCount = 10; // the first ten rows are the built-in text fonts

// Height-ratio factors by font name (compared ignoring case); a localised name is the text of its string.
struct RatioFactor {
    const char16_t* name;
    UINT localName;
    double factor;
};
constexpr RatioFactor kRatioFactors[] = {
    {u"FangSong_GB2312", IDS_FONT_FANGSONG, 0.9081},
    {u"SimSun", 0, 0.9502},
    {u"NSimSun", 0, 0.9504},
    {u"SimHei", 0, 0.9665},
    {u"STCaiyun", 0, 0.9735},
    {u"STXihei", 0, 0.961},
    {u"STXinwei", 0, 1.003},
    {u"STXingkai", 0, 1.1628},
    {u"STZhongsong", 0, 0.951},
    {u"KaiTi_GB2312", IDS_FONT_KAITI, 0.9085},
    {u"LiSu", 0, 0.95},
    {u"FZShuTi", 0, 0.956},
    {u"wingdings", 0, 0.5},
    {u"Times New Roman", 0, 0.9778},
};

// The big-font classes of BigFont.ini and their ANSI code pages.
constexpr int kBigFontCodePages[] = {936, 950, 932, 949};

CString Lower(CString s) {
    s.MakeLower();
    return s;
}

// Case folding maps unit to unit, so names of different lengths never match: the font list's scan skips
// them without folding.
bool EqualNoCase(const CString& a, const CString& b) {
    return a.GetLength() == b.GetLength() && a.CompareNoCase(b) == 0;
}

double RatioFactorOf(const CString& name) {
    for (const RatioFactor& f : kRatioFactors) {
        if (EqualNoCase(name, CString(f.name)))
            return f.factor;
        if (f.localName != 0) {
            const CKvMirrolResourceScope mirrol;
            const CString local(KvLoadResString(f.localName));
            if (!local.IsEmpty() && EqualNoCase(name, local))
                return f.factor;
        }
    }
    return 1.0;
}

// The display name of a built-in font row, or its file name when it has none (or Mirrol is missing).
// Mirrol is the resource instance while it runs.
CString DisplayNameOf(const BuiltInFont& row) {
    CString name = row.displayName != 0 ? CString(KvLoadResString(row.displayName)) : CString();
    return name.IsEmpty() ? CString(row.file) : name;
}

// Fills a metric block from outline text metrics.
FontMetric MetricFromOutline(const OUTLINETEXTMETRICW& otm, double heightRatio) {
    FontMetric m;
    m.m_dHeight = otm.otmTextMetrics.tmHeight;
    m.m_dAscent = otm.otmTextMetrics.tmAscent;
    m.m_dDescent = otm.otmTextMetrics.tmDescent;
    m.m_dAveCharWidth = otm.otmTextMetrics.tmAveCharWidth;
    m.m_lSubscriptSizeX = otm.otmptSubscriptSize.x;
    m.m_lSubscriptSizeY = otm.otmptSubscriptSize.y;
    m.m_lSubscriptOffsetX = otm.otmptSubscriptOffset.x;
    m.m_lSubscriptOffsetY = otm.otmptSubscriptOffset.y;
    m.m_lSuperscriptSizeX = otm.otmptSuperscriptSize.x;
    m.m_lSuperscriptSizeY = otm.otmptSuperscriptSize.y;
    m.m_lSuperscriptOffsetX = otm.otmptSuperscriptOffset.x;
    m.m_lSuperscriptOffsetY = otm.otmptSuperscriptOffset.y;
    m.m_dStrikeoutPosition = otm.otmsStrikeoutPosition;
    m.m_dUnderscorePosition = otm.otmsUnderscorePosition;
    m.m_dHeightRatio = heightRatio;
    return m;
}

// A font created from a LOGFONT and selected into a DC for the lifetime of the object.
class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONTW& lf) : m_hDC(dc), m_hFont(CreateFontIndirectW(&lf)) {
        if (m_hDC != nullptr && m_hFont != nullptr)
            m_hOld = SelectObject(m_hDC, m_hFont);
    }
    ~SelectedFont() {
        if (m_hOld != nullptr)
            SelectObject(m_hDC, m_hOld);
        if (m_hFont != nullptr)
            DeleteObject(m_hFont);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    bool IsSelected() const { return m_hOld != nullptr; }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld = nullptr;
};

CComPtr<IKvGiDevice> CreateEngineDevice(HDC dc) {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (!CKvGlobalData::GetCCFL(&unknown) || unknown == nullptr || FAILED(unknown->QueryInterface(&factory)))
        return nullptr;
    CComPtr<IUnknown> deviceUnknown;
    CComPtr<IKvGiDevice> device;
    if (FAILED(factory->CreateMathObject(MoGiDevice, nullptr, &deviceUnknown)) || deviceUnknown == nullptr ||
        FAILED(deviceUnknown->QueryInterface(&device)))
        return nullptr;
    device->DefaultInitialize(dc, nullptr);
    return device;
}

} // namespace

int KvFontManagerEnumProc(const LOGFONTW* lpelfe, const TEXTMETRICW* lpntme, DWORD FontType, LPARAM lParam) {
    auto* engine = reinterpret_cast<CKvFontManager*>(lParam);
    if (lpelfe == nullptr || lpntme == nullptr || (FontType & TRUETYPE_FONTTYPE) == 0)
        return 1;
    int kind = 0;
    switch (lpelfe->lfCharSet) {
    case ANSI_CHARSET:
    case SYMBOL_CHARSET:
        kind = FONTKIND_E;
        break;
    case SHIFTJIS_CHARSET:
    case HANGUL_CHARSET:
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET:
        kind = FONTKIND_C;
        break;
    default:
        return 1;
    }
    const CString face(lpelfe->lfFaceName);
    // A face too long for a record is skipped; the other faces are still listed.
    if (face.GetLength() > CKvFontManager::kMaxFaceLength)
        return 1;
    const auto* ntm = reinterpret_cast<const NEWTEXTMETRICW*>(lpntme);
    const int added = engine->AddFontRecord(kind, face, lpelfe->lfCharSet, lpelfe->lfPitchAndFamily,
                                            static_cast<LONG>(ntm->ntmSizeEM), CString(), SHAPEFONT_TRUETYPE);
    return added == KVFONT_REJECTED ? 0 : 1;
}

void CKvFontManager::NewFontSetSerial() {
    static std::atomic<std::uint64_t> s_uLast{0};
    m_uFontSetSerial = ++s_uLast;
}

CKvFontManager::CKvFontManager() {
    NewFontSetSerial();
    m_hDisplayDC = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    m_ipDevice = CreateEngineDevice(m_hDisplayDC);
}

CKvFontManager::~CKvFontManager() {
    ShapeFontState& state = KvCurShapeFontState();
    for (const auto& [key, cached] : m_ShapeFonts) {
        if (state.m_pFile == cached.item->m_pFile.get())
            state.m_pFile = nullptr;
        if (state.m_pCFieldsOf == cached.item.get())
            state.m_pCFieldsOf = nullptr;
    }
    m_ShapeFonts.clear();
    if (m_hDisplayDC != nullptr)
        DeleteDC(m_hDisplayDC);
    m_ipDevice.Release();
}

// ---- Lists ----

int CKvFontManager::Init() {
    NewFontSetSerial();
    m_pCurEFont = nullptr;
    m_pCurCFont = nullptr;
    m_pEList.reset();
    m_pCList.reset();
    m_UnknownFonts.clear();
    m_CharOutlines.Clear();
    m_pEList.reset(new (std::nothrow) FontList);
    m_pCList.reset(new (std::nothrow) FontList);
    if (!m_pEList || !m_pCList)
        return KVFONT_REJECTED;

    EnumerateTrueTypeFonts();
    // ANSI fonts can draw the ASCII characters of a C run, so they are offered in the C list as well.
    const std::size_t eCount = m_pEList->size();
    for (std::size_t i = 0; i < eCount; ++i) {
        const FontItemInfo& e = *(*m_pEList)[i];
        if (e.m_byCharSet == ANSI_CHARSET && FindFont(e.m_sName, FONTKIND_C) != KVFONT_OK)
            m_pCList->push_back(std::make_unique<FontItemInfo>(e));
    }
    AddBuiltInFonts();
    AddExtraFonts();
    ReadShxFileInfo();

    if (FindFont(m_sDefCFontName, FONTKIND_C) != KVFONT_OK) {
        m_sDefEFontName = u"simsun";
        m_sDefCFontName = u"simsun";
        if (FindFont(m_sDefCFontName, FONTKIND_C) != KVFONT_OK) {
            m_sDefEFontName = u"iso9.fnt";
            m_sDefCFontName = u"norvdx.fnt";
        }
    }
    ReadCharXIntDef();
    UpDataCodePageFromBigFontMap();
    return KVFONT_OK;
}

int CKvFontManager::GetFontCount(int kind) const {
    const FontList* list = kind == FONTKIND_C ? m_pCList.get() : m_pEList.get();
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

int CKvFontManager::GetFontName(int kind, int index, CString& o_sName) const {
    const FontList* list = ListOf(kind);
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size())
        return KVFONT_OUTOFRANGE;
    o_sName = (*list)[static_cast<std::size_t>(index)]->m_sName;
    return KVFONT_OK;
}

int CKvFontManager::FindFont(const CString& name, int kind, FontItemInfo** o_ppInfo) const {
    const FontList* list = ListOf(kind);
    if (list == nullptr)
        return KVFONT_NOTFOUND;
    for (const auto& item : *list) {
        if (EqualNoCase(item->m_sName, name)) {
            if (o_ppInfo != nullptr)
                *o_ppInfo = item.get();
            return KVFONT_OK;
        }
    }
    return KVFONT_NOTFOUND;
}

int CKvFontManager::GetFontInfoShapeFilePathName(const CString& name, int kind, CString& o_sPath) const {
    FontItemInfo* info = nullptr;
    if (FindFont(name, kind, &info) != KVFONT_OK) {
        o_sPath.Empty();
        return 0;
    }
    o_sPath = info->m_sFilePath;
    return 1;
}

void CKvFontManager::GetDefaultFontName(CString& o_sEName, CString& o_sCName) const {
    o_sEName = m_sDefEFontName;
    o_sCName = m_sDefCFontName;
}

void CKvFontManager::SetDefaultFontName(const CString& eName, const CString& cName) {
    NewFontSetSerial();
    m_sDefEFontName = eName;
    m_sDefCFontName = cName;
}

int CKvFontManager::AddFontRecord(int kind, const CString& face, BYTE charSet, BYTE pitchAndFamily,
                                  LONG emSize, const CString& path, int shapeType) {
    NewFontSetSerial();
    if (face.GetLength() > kMaxFaceLength)
        return KVFONT_REJECTED;
    FontList* list = ListOf(kind);
    if (list == nullptr)
        return KVFONT_REJECTED;
    auto info = std::make_unique<FontItemInfo>();
    if (!path.IsEmpty()) {
        // A file that passes its test on the header alone but gives no shape would become current and draw
        // nothing.
        if (!CKvShxFontFile::CanIndexFile(path, shapeType))
            return KVFONT_REJECTED;
        info->m_sName = face;
        const CKvMirrolResourceScope mirrol;
        for (int i = 0; i < kNorvFontCount; ++i) {
            const CString display(KvLoadResString(kBuiltInFonts[i].displayName));
            if (!display.IsEmpty() && EqualNoCase(face, display)) {
                info->m_sName = kBuiltInFonts[i].file;
                break;
            }
        }
        info->m_sFilePath = path;
        info->m_nShapeType = static_cast<std::int16_t>(shapeType);
        info->m_dHeightRatio = MeasureHeightRatio(*info);
        m_UniqueNameMap.emplace(Lower(info->m_sName), Lower(face));
        list->push_back(std::move(info));
        return KVFONT_OK;
    }

    CString unique = GetOnlyFontByFont(face, charSet);
    if (unique.IsEmpty())
        return KVFONT_OK;
    if (!face.IsEmpty() && face[0] == u'@' && (unique.IsEmpty() || unique[0] != u'@'))
        unique = u'@' + unique;
    if (FindFont(unique, kind) == KVFONT_OK)
        return KVFONT_OK;
    info->m_sName = unique;
    info->m_lEmSize = emSize;
    info->m_byCharSet = charSet;
    info->m_byPitchAndFamily = pitchAndFamily;
    info->m_nShapeType = SHAPEFONT_TRUETYPE;
    info->m_dHeightRatio = MeasureHeightRatio(*info);
    m_UniqueNameMap.emplace(Lower(unique), Lower(face));
    const bool copyToE = kind != FONTKIND_E && FindFont(unique, FONTKIND_E) != KVFONT_OK;
    std::unique_ptr<FontItemInfo> copy = copyToE ? std::make_unique<FontItemInfo>(*info) : nullptr;
    list->push_back(std::move(info));
    if (copy)
        m_pEList->push_back(std::move(copy));
    return KVFONT_OK;
}

LOGFONTW CKvFontManager::MakeLogFont(const FontItemInfo& info) {
    LOGFONTW lf{};
    lf.lfHeight = info.m_lEmSize;
    lf.lfCharSet = info.m_byCharSet;
    lf.lfPitchAndFamily = info.m_byPitchAndFamily;
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    const std::u16string_view name = info.m_sName.View();
    const std::size_t n = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.begin(), n, lf.lfFaceName);
    lf.lfFaceName[n] = 0;
    return lf;
}

double CKvFontManager::MeasureHeightRatio(const FontItemInfo& info) const {
    double ratio = 1.0;
    if (info.IsTrueType()) {
        HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
        if (dc != nullptr) {
            {
                const SelectedFont font(dc, MakeLogFont(info));
                TEXTMETRICW tm{};
                GLYPHMETRICS gm{};
                const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
                if (font.IsSelected() && GetTextMetricsW(dc, &tm) &&
                    GetGlyphOutlineW(dc, u'E', GGO_METRICS, &gm, 0, nullptr, &identity) != GDI_ERROR &&
                    gm.gmBlackBoxY > 1)
                    ratio = static_cast<double>(info.m_lEmSize) / gm.gmBlackBoxY;
            }
            DeleteDC(dc);
        }
    }
    return ratio * RatioFactorOf(info.m_sName);
}

void CKvFontManager::EnumerateTrueTypeFonts() {
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    if (dc == nullptr)
        return;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    EnumFontFamiliesExW(dc, &lf, &KvFontManagerEnumProc, reinterpret_cast<LPARAM>(this), 0);
    DeleteDC(dc);
}

void CKvFontManager::AddBuiltInFonts() {
    const CKvMirrolResourceScope mirrol;
    for (const BuiltInFont& row : kBuiltInFonts) {
        const CString path = CKvFontCfgFile::JoinPath(m_sLocFontPath, CString(row.file));
        if (CKvFontCfgFile::IsReadable(path))
            AddFontRecord(row.kind, DisplayNameOf(row), 0, 0, 0, path, row.shapeType);
    }
}

void CKvFontManager::AddExtraFonts() {
    const CString pattern = CKvFontCfgFile::JoinPath(m_sExtraFontsPath, CString(u"*.shx"));
    if (pattern.IsEmpty())
        return;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern.GetString(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const CString name(data.cFileName);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            name.GetLength() >= kMaxShapeFileNameLength)
            continue;
        const CString path = CKvFontCfgFile::JoinPath(m_sExtraFontsPath, name);
        if (CKvShxFontFile::IsBigFontFile(path)) {
            AddFontRecord(FONTKIND_C, name, 0, 0, 0, path, SHAPEFONT_BIGFONT);
        } else if (const int type = CKvShxFontFile::TestEFontFile(path); type != 0) {
            AddFontRecord(FONTKIND_E, name, 0, 0, 0, path, type);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

void CKvFontManager::ReadShxFileInfo() {
    std::vector<BYTE> disk;
    if (!CKvFontCfgFile::ReadFile(CKvFontCfgFile::JoinPath(m_sTempPath, CString(u"ShxFileInfo")), disk))
        return;
    std::vector<ShxFileInfoEntry> entries;
    CKvFontCfgFile::DecodeShxFileInfo(disk, entries);
    for (const ShxFileInfoEntry& e : entries)
        AddOtherFont(e.m_byKind, e.m_sName, e.m_sPath);
}

// ---- Current fonts ----

int CKvFontManager::SetCurEFont(const CString& name) {
    return SetCurFont(name, FONTKIND_E);
}

int CKvFontManager::SetCurCFont(const CString& name) {
    return SetCurFont(name, FONTKIND_C);
}

int CKvFontManager::SetCurFont(const CString& name, int kind) {
    const bool isE = kind == FONTKIND_E;
    FontItemInfo*& current = isE ? m_pCurEFont : m_pCurCFont;
    FontMetric& metric = isE ? m_CurEMetric : m_CurCMetric;
    // The exact name first: a text makes its fonts current for every character, by the name it made current.
    if (current != nullptr && (current->m_sName == name || EqualNoCase(current->m_sName, name)))
        return KVFONT_OK;
    FontItemInfo* info = nullptr;
    if (FindFont(name, kind, &info) != KVFONT_OK)
        return KVFONT_NOTFOUND;
    ShapeFontItem* cached = nullptr;
    if (SelectShapeFont(name, kind, &cached) == KVFONT_OK) {
        current = info;
        metric = cached->m_Metric;
        return KVFONT_OK;
    }
    FontMetric measured;
    const int result = info->IsTrueType() ? MeasureTrueType(*info, measured) : LoadShapeFont(*info, measured);
    // A font that cannot be measured does not become current: the previous font keeps its own metrics.
    if (result != KVFONT_OK)
        return result;
    current = info;
    metric = measured;
    return KVFONT_OK;
}

int CKvFontManager::MeasureTrueType(const FontItemInfo& info, FontMetric& o_Metric) {
    if (info.m_TrueTypeMetric) {
        o_Metric = *info.m_TrueTypeMetric;
        return KVFONT_OK;
    }
    const SelectedFont font(m_hDisplayDC, MakeLogFont(info));
    if (!font.IsSelected())
        return 0;
    const UINT size = GetOutlineTextMetricsW(m_hDisplayDC, 0, nullptr);
    if (size < sizeof(OUTLINETEXTMETRICW))
        return 0;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    if (!buffer)
        return KVFONT_REJECTED;
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.get());
    if (GetOutlineTextMetricsW(m_hDisplayDC, size, otm) == 0)
        return 0;
    o_Metric = MetricFromOutline(*otm, info.m_dHeightRatio);
    info.m_TrueTypeMetric = o_Metric;
    return KVFONT_OK;
}

int CKvFontManager::LoadShapeFont(const FontItemInfo& info, FontMetric& o_Metric) {
    auto image = std::make_unique<KvShxFileImage>();
    if (!CKvFontCfgFile::ReadFile(info.m_sFilePath, *image))
        return 0;
    ShapeFontState loaded;
    if (!CKvShxFontFile::Index(CKvShxMemorySource(*image), info.m_nShapeType, loaded))
        return 0;
    loaded.m_pFile = image.get();
    ShapeFontState& state = KvCurShapeFontState();
    state = std::move(loaded);
    o_Metric = CKvShxFontFile::BuildMetric(state);
    auto item = std::make_unique<ShapeFontItem>();
    static_cast<ShapeFontIndex&>(*item) = state;
    item->m_Metric = o_Metric;
    item->m_pFile = std::move(image);
    InsertShapeFont(Lower(info.m_sName), std::move(item));
    return KVFONT_OK;
}

void CKvFontManager::InsertShapeFont(const CString& key, std::unique_ptr<ShapeFontItem> item) {
    if (m_ShapeFonts.size() >= kShapeFontCacheSize) {
        const CString curE = m_pCurEFont != nullptr ? Lower(m_pCurEFont->m_sName) : CString();
        const CString curC = m_pCurCFont != nullptr ? Lower(m_pCurCFont->m_sName) : CString();
        auto victim = m_ShapeFonts.end();
        for (auto it = m_ShapeFonts.begin(); it != m_ShapeFonts.end(); ++it) {
            if (it->first == curE || it->first == curC)
                continue;
            if (victim == m_ShapeFonts.end() || it->second.lastUse < victim->second.lastUse)
                victim = it;
        }
        if (victim != m_ShapeFonts.end()) {
            ShapeFontState& state = KvCurShapeFontState();
            if (state.m_pFile == victim->second.item->m_pFile.get())
                state.m_pFile = nullptr;
            if (state.m_pCFieldsOf == victim->second.item.get())
                state.m_pCFieldsOf = nullptr;
            m_ShapeFonts.erase(victim);
        }
    }
    auto [it, inserted] = m_ShapeFonts.try_emplace(key);
    if (inserted)
        it->second.item = std::move(item);
    it->second.lastUse = ++m_uUseClock;
    // A record already cached under the key keeps its own file; the state must not point at the one dropped.
    if (!inserted)
        KvCurShapeFontState().m_pFile = it->second.item->m_pFile.get();
}

ShapeFontItem* CKvFontManager::FindShapeFont(const CString& name) const {
    const auto it = m_ShapeFonts.find(Lower(name));
    return it != m_ShapeFonts.end() ? it->second.item.get() : nullptr;
}

int CKvFontManager::SelectShapeFont(const CString& name, int kind, ShapeFontItem** o_ppItem) {
    const auto it = m_ShapeFonts.find(Lower(name));
    if (it == m_ShapeFonts.end())
        return KVFONT_NOTFOUND;
    it->second.lastUse = ++m_uUseClock;
    const ShapeFontItem& item = *it->second.item;
    ShapeFontState& state = KvCurShapeFontState();
    state.m_lOffset2205 = item.m_lOffset2205;
    state.m_lMaxShapeLength = item.m_lMaxShapeLength;
    state.m_nShapeType = item.m_nShapeType;
    if (kind == FONTKIND_E) {
        std::copy(std::begin(item.m_lOffsets), std::end(item.m_lOffsets), std::begin(state.m_lOffsets));
    } else if (state.m_pCFieldsOf != &item) {
        // A big font's index is 64 KB: the drawing selects the default fonts for every run.
        state.m_OtherCodes = item.m_OtherCodes;
        if (item.m_nShapeType == SHAPEFONT_BIGFONT)
            state.m_DoubleOffsets = item.m_DoubleOffsets;
        state.m_LeadBytes = item.m_LeadBytes;
        state.m_iExtHeight = item.m_iExtHeight;
        state.m_iExtWidth = item.m_iExtWidth;
        state.m_pCFieldsOf = &item;
    }
    if (o_ppItem != nullptr)
        *o_ppItem = it->second.item.get();
    return KVFONT_OK;
}

// ---- Stroke cache ----

bool CKvFontManager::IsCachedStrokeChar(WCHAR code) {
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') ||
           (code >= u'a' && code <= u'z') || code == u',' || code == u'.';
}

int CKvFontManager::FindCachedStrokes(const CString& fontName, WCHAR code,
                                      const std::vector<KvGePolyLn>** o_ppStrokes, double* o_pdFinalX) const {
    if (m_pLastStrokeFont == nullptr || m_pLastStrokeFont->first != fontName) {
        const auto font = m_StrokeCache.find(fontName);
        if (font == m_StrokeCache.end())
            return 0;
        m_pLastStrokeFont = &*font;
    }
    const FontStrokes& strokes = m_pLastStrokeFont->second;
    const auto it = strokes.find(code);
    if (it == strokes.end())
        return 0;
    if (o_ppStrokes != nullptr)
        *o_ppStrokes = &it->second.strokes;
    if (o_pdFinalX != nullptr)
        *o_pdFinalX = it->second.finalX;
    return 1;
}

int CKvFontManager::CacheStrokes(const CString& fontName, WCHAR code, double finalX,
                                 const std::vector<KvGePolyLn*>& strokes) {
    if (!IsCachedStrokeChar(code))
        return 0;
    auto [it, inserted] = m_StrokeCache[fontName].try_emplace(code);
    if (inserted) {
        it->second.finalX = finalX;
        for (const KvGePolyLn* stroke : strokes)
            if (stroke != nullptr)
                it->second.strokes.push_back(*stroke);
    }
    return 1;
}

// ---- Character outlines and scales ----

const KvCharOutline* CKvFontManager::GetCharOutline(const FontItemInfo& font, WCHAR code, bool wantOutline,
                                                    bool bold, bool italic) {
    if (m_ipDevice == nullptr)
        return nullptr;
    return &m_CharOutlines.GetOutline(*m_ipDevice, font.m_sName, font.m_byCharSet,
                                      static_cast<double>(font.m_lEmSize), code, wantOutline,
                                      bold ? FW_BOLD : CKvCharOutlineCache::kWeight, italic);
}

double CKvFontManager::GetCharHWScale(double height, const FontItemInfo& font, WCHAR code, bool bold,
                                      bool italic) {
    if (m_ipDevice == nullptr)
        return 0.0;
    return m_CharOutlines.GetCharHWScale(*m_ipDevice, font.m_sName, font.m_byCharSet, height, code,
                                         bold ? FW_BOLD : CKvCharOutlineCache::kWeight, italic);
}

// ---- Spacing factors and code pages ----

int CKvFontManager::GetFontCharXIntFac(const CString& name, double& o_dFactor) const {
    for (const auto& [font, factor] : m_CharXIntFactors) {
        if (EqualNoCase(font, name)) {
            o_dFactor = factor;
            return 1;
        }
    }
    return 0;
}

int CKvFontManager::ReadCharXIntDef() {
    std::vector<BYTE> text;
    if (!CKvFontCfgFile::ReadFile(CKvFontCfgFile::JoinPath(m_sLocFontPath, CString(u"FontCharXIntDef")),
                                  text))
        return 0;
    CKvFontCfgFile::ParseCharXIntDef(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), m_CharXIntFactors);
    return KVFONT_OK;
}

int CKvFontManager::UpDataCodePageFromBigFontMap() {
    const CString ini = CKvFontCfgFile::JoinPath(m_sTempPath, CString(u"BigFont.ini"));
    std::vector<BYTE> text;
    if (!CKvFontCfgFile::ReadFile(ini, text)) {
        const CString def = CKvFontCfgFile::JoinPath(m_sLocFontPath, CString(u"BigFontDef"));
        if (ini.IsEmpty() || def.IsEmpty() || !CopyFileW(def.GetString(), ini.GetString(), TRUE) ||
            !CKvFontCfgFile::ReadFile(ini, text))
            return 0;
    }
    m_LastCodePage.valid = false;
    for (const char16_t* builtIn : {u"norvdx.fnt", u"norvdx1.fnt", u"norv_1.fnt"})
        m_BigFontToCodePageMap.emplace(CString(builtIn), 1);
    CKvFontCfgFile::ParseBigFontIni(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                    m_BigFontToCodePageMap);
    return KVFONT_OK;
}

int CKvFontManager::GetCodePageFromFont(const CString& name, int& o_iCodePage) {
    if (m_LastCodePage.valid && m_LastCodePage.name == name) {
        o_iCodePage = m_LastCodePage.codePage;
        return m_LastCodePage.result;
    }
    const auto remember = [this, &name, &o_iCodePage](int result) {
        m_LastCodePage.name = name;
        m_LastCodePage.result = result;
        m_LastCodePage.codePage = o_iCodePage;
        m_LastCodePage.valid = true;
        return result;
    };
    o_iCodePage = -1;
    if (const auto it = m_CodePages.find(name); it != m_CodePages.end()) {
        o_iCodePage = it->second;
        return remember(KVFONT_OK);
    }
    if (!KvIsTrueFile(name)) {
        for (const auto& [font, bigFontClass] : m_BigFontToCodePageMap) {
            if (EqualNoCase(font, name) && bigFontClass >= 1 && bigFontClass <= 4) {
                o_iCodePage = kBigFontCodePages[bigFontClass - 1];
                return remember(KVFONT_OK);
            }
        }
        return remember(0);
    }
    FontItemInfo* info = nullptr;
    if (m_pCurCFont != nullptr && EqualNoCase(m_pCurCFont->m_sName, name))
        info = m_pCurCFont;
    else if (FindFont(name, FONTKIND_C, &info) != KVFONT_OK) {
        if (m_pCurEFont != nullptr && EqualNoCase(m_pCurEFont->m_sName, name))
            info = m_pCurEFont;
        else if (FindFont(name, FONTKIND_E, &info) != KVFONT_OK)
            return 0;
    }
    const SelectedFont font(m_hDisplayDC, MakeLogFont(*info));
    if (!font.IsSelected())
        return 0;
    const int charSet = GetTextCharset(m_hDisplayDC);
    CHARSETINFO csi{};
    if (charSet < 0 ||
        !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(charSet)), &csi, TCI_SRCCHARSET))
        return 0;
    o_iCodePage = static_cast<int>(csi.ciACP);
    m_CodePages.emplace(name, o_iCodePage);
    return KVFONT_OK;
}

int CKvFontManager::GetSmallCodeByteCount(UINT codePage, WCHAR code) {
    if (code > 256)
        return 0;
    // The ANSI code page is a process setting: the table is kept under the code page it stood for.
    if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_MACCP || codePage == CP_THREAD_ACP)
        codePage = GetACP();
    auto table = std::find_if(m_SmallCodeBytes.begin(), m_SmallCodeBytes.end(),
                              [codePage](const SmallCodeBytes& t) { return t.codePage == codePage; });
    if (table == m_SmallCodeBytes.end()) {
        SmallCodeBytes made;
        made.codePage = codePage;
        for (std::size_t c = 0; c < made.counts.size(); ++c) {
            const char16_t text[1] = {static_cast<char16_t>(c)};
            char bytes[8] = {};
            const int n = WideCharToMultiByte(codePage, 0, text, 1, bytes, sizeof(bytes), nullptr, nullptr);
            made.counts[c] = static_cast<signed char>(std::max(n, 0));
        }
        table = m_SmallCodeBytes.insert(m_SmallCodeBytes.end(), made);
    }
    return table->counts[code];
}

// ---- Shape fonts added by name ----

int CKvFontManager::AddOtherFont(int kind, const CString& name, const CString& path) {
    if (name.GetLength() > kMaxShapeFileNameLength)
        return KVFONT_REJECTED;
    if (kind == FONTKIND_C) {
        if (FindFont(name, FONTKIND_C) == KVFONT_OK)
            return KVFONT_LISTED;
        if (!CKvShxFontFile::IsBigFontFile(path))
            return KVFONT_REJECTED;
        return AddFontRecord(FONTKIND_C, name, 0, 0, 0, path, SHAPEFONT_BIGFONT);
    }
    if (kind == FONTKIND_E) {
        if (FindFont(name, FONTKIND_E) == KVFONT_OK)
            return KVFONT_LISTED;
        const int type = CKvShxFontFile::TestEFontFile(path);
        if (type == 0)
            return KVFONT_REJECTED;
        return AddFontRecord(FONTKIND_E, name, 0, 0, 0, path, type);
    }
    return KVFONT_NOTFOUND;
}

bool CKvFontManager::IsUnknownFont(const CString& name) const {
    return std::any_of(m_UnknownFonts.begin(), m_UnknownFonts.end(),
                       [&](const CString& unknown) { return EqualNoCase(unknown, name); });
}

int CKvFontManager::AddShxFontByFileName(const CString& name, int kind) {
    const int dot = name.ReverseFind(u'.');
    if (dot < 0 || !EqualNoCase(name.Mid(dot), CString(u".shx")))
        return KVFONT_OK;
    if (kind != FONTKIND_C)
        kind = FONTKIND_E;
    const int other = kind == FONTKIND_C ? FONTKIND_E : FONTKIND_C;
    if (FindFont(name, kind) == KVFONT_OK)
        return KVFONT_OK;
    if (FindFont(name, other) == KVFONT_OK || IsUnknownFont(name))
        return KVFONT_NOTFOUND;
    CString path;
    if (!FindShxFilePosition(name, path, kind)) {
        m_UnknownFonts.push_back(name);
        return KVFONT_NOTFOUND;
    }
    if (!CKvFontCfgFile::IsFullPath(path)) {
        // The callback named a listed font whose file is to be used instead.
        FontItemInfo* substitute = nullptr;
        if (FindFont(path, kind, &substitute) != KVFONT_OK) {
            m_UnknownFonts.push_back(name);
            return KVFONT_NOTFOUND;
        }
        path = substitute->m_sFilePath;
    }
    if (AddOtherFont(kind, name, path) != KVFONT_OK)
        return KVFONT_NOTFOUND;
    const int written = AddOtherFontToCfg(kind, name, path);
    if (kind == FONTKIND_C && written != KVFONT_OK)
        return KVFONT_NOTFOUND;
    return KVFONT_OK;
}

int CKvFontManager::AddOtherFontToCfg(int kind, const CString& name, const CString& path) {
    const bool usable = (kind == FONTKIND_C && CKvShxFontFile::IsBigFontFile(path)) ||
                        (kind == FONTKIND_E && CKvShxFontFile::TestEFontFile(path) != 0);
    if (!usable)
        return 0;
    const std::vector<BYTE> entry =
        CKvFontCfgFile::EncodeShxFileInfoEntry(static_cast<BYTE>(kind), name, path);
    return CKvFontCfgFile::AppendToFile(CKvFontCfgFile::JoinPath(m_sTempPath, CString(u"ShxFileInfo")), entry)
               ? KVFONT_OK
               : 0;
}

int CKvFontManager::FindShxFilePosition(const CString& name, CString& o_sPath, int kind) {
    if (!m_sDefShxFilePath.IsEmpty() && CKvFontCfgFile::HasSeparator(m_sDefShxFilePath)) {
        const CString candidate = CKvFontCfgFile::JoinPath(m_sDefShxFilePath, name);
        if (CKvFontCfgFile::IsReadable(candidate)) {
            o_sPath = candidate;
            return 1;
        }
    }
    WCHAR program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        const CString folder = CKvFontCfgFile::FolderOf(CString(program, static_cast<int>(length)));
        const CString candidate = CKvFontCfgFile::JoinPath(folder, name);
        if (CKvFontCfgFile::IsReadable(candidate)) {
            o_sPath = candidate;
            return 1;
        }
    }
    if (m_pfnShxCallback != nullptr) {
        BSTR found = nullptr;
        const BOOL answered = m_pfnShxCallback(name.GetString(), &found, kind);
        if (answered)
            o_sPath = CString(pravel::com::BstrView(found));
        SysFreeString(found);
        if (answered)
            return 1;
    }
    return 0;
}

// ---- The engine of the host's font library ----

namespace {

// The engine of the installed font library, asked for through its interfaces.
CKvFontManager* FindFontManager() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvFontLib> fontLib;
    if (!CKvGlobalData::GetFontlib(&unknown) || unknown == nullptr ||
        FAILED(unknown->QueryInterface(&fontLib)))
        return nullptr;
    LONG_PTR engine = 0;
    if (FAILED(fontLib->GetFontLib(&engine)))
        return nullptr;
    return reinterpret_cast<CKvFontManager*>(engine);
}

} // namespace

CKvFontManager* KvGetFontManager() {
    // The engine lives as long as the installed library, which the host holds: each thread keeps the pointer
    // until the library changes, rather than taking and dropping references on every call. The memo is a
    // few plain bytes in the initial thread storage, read with one load: every character asks.
    struct Memo {
        std::uint64_t generation = 0;
        CKvFontManager* engine = nullptr;
    };
    [[gnu::tls_model("initial-exec")]] thread_local Memo memo;
    const std::uint64_t generation = CKvGlobalData::GetFontlibGeneration();
    if (memo.generation != generation) {
        memo.engine = FindFontManager();
        memo.generation = generation;
    }
    return memo.engine;
}

int SetCurEAndCFont(CString& io_sEFontName, CString& io_sCFontName) {
    CKvFontManager* engine = KvGetFontManager();
    if (engine == nullptr)
        return 0;
    CString defE;
    CString defC;
    int result = engine->SetCurEFont(io_sEFontName);
    if (result == 0 || result == KVFONT_REJECTED)
        return result;
    if (result == KVFONT_NOTFOUND) {
        engine->GetDefaultFontName(defE, defC);
        io_sEFontName = defE;
        engine->SetCurEFont(io_sEFontName);
    }
    result = engine->SetCurCFont(io_sCFontName);
    if (result == 0 || result == KVFONT_REJECTED)
        return result;
    if (result == KVFONT_NOTFOUND) {
        engine->GetDefaultFontName(defE, defC);
        io_sCFontName = defC;
        engine->SetCurCFont(io_sCFontName);
        return KVFONT_NOTFOUND;
    }
    return KVFONT_OK;
}
