/*
 * Turns one character into strokes from a shape font, measures it and draws it.
 * GenerateShapeStrokes takes the metrics of the engine's current E or C font by character type,
 * gets strokes in shape units from the engine's cache or the interpreter, scales and slants them,
 * and derives the glyph's box from their extent. The strokes stay in m_Polylines until
 * TransformPolylines turns them into absolute m_VertexRecords and empties that list; Draw uses
 * whichever form is filled. The engine's current fonts are shared state, so the result depends on
 * what is current at the call.
 */
#include "src/glyph/CKvShapeCharGlyph.h"

#include "host/idl/IKvGiDevice.h"
#include "platform/win/CodePage.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvGlyphTools.h"

#include <algorithm>
#include <cmath>

namespace {

// The code page of the engine's current C font; the ANSI code page when the engine has none for it.
UINT CurCFontCodePage(CKvFontManager* engine) {
    UINT codePage = CP_ACP;
    if (engine != nullptr && engine->GetCurCFont() != nullptr) {
        int cp = -1;
        // A successful lookup is not enough: a code page of 0 or below also leaves the ANSI code
        // page in force.
        if (engine->GetCodePageFromFont(engine->GetCurCFont()->m_sName, cp) == KVFONT_OK && cp > 0)
            codePage = static_cast<UINT>(cp);
    }
    return codePage;
}

} // namespace

std::string KvCharToCurCFontBytes(WCHAR code) {
    const UINT codePage = CurCFontCodePage(KvGetFontManager());
    const char16_t text[1] = {code};
    char bytes[8] = {};
    const int n = WideCharToMultiByte(codePage, 0, text, 1, bytes, sizeof(bytes), nullptr, nullptr);
    return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
}

CKvShapeCharGlyph::CKvShapeCharGlyph() : CKvCharGlyph(kGlyphKind) {}

int CKvShapeCharGlyph::GetCharType() const {
    // Only 1 and 2 are valid classes; the initial 255 means not classified yet. Once stored, the
    // class stays for this glyph even if the current C font changes later.
    if (m_byClassCache == 1 || m_byClassCache == 2)
        return m_byClassCache;
    int type = 2;
    if (KvIsShapeCCode(m_wCode))
        type = 1;
    else if (KvIsShapeECode(m_wCode))
        type = 2;
    else if (CKvFontManager* engine = KvGetFontManager())
        type = engine->GetSmallCodeByteCount(CurCFontCodePage(engine), m_wCode) == 2 ? 1 : 2;
    else
        type = KvCharToCurCFontBytes(m_wCode).size() == 2 ? 1 : 2;
    m_byClassCache = static_cast<BYTE>(type);
    return type;
}

int CKvShapeCharGlyph::OpenShapeFont(const CString& name, int kind, ShapeState* state) {
    CKvFontManager* engine = KvGetFontManager();
    if (engine == nullptr)
        return 0;
    ShapeFontItem* item = nullptr;
    // On a first failure the name is made the engine's current font of its kind and the selection
    // is tried once more, so a call can change the current E or C font even when it returns 0.
    if (engine->SelectShapeFont(name, kind, &item) != KVFONT_OK) {
        if (kind == FONTKIND_E)
            engine->SetCurEFont(name);
        else
            engine->SetCurCFont(name);
        if (engine->SelectShapeFont(name, kind, &item) != KVFONT_OK)
            return 0;
    }
    // The pointer is borrowed from the engine's item, so the state must not outlive or free it.
    if (state != nullptr)
        state->m_pFile = item->m_pFile.get();
    return -1;
}

namespace {

bool EqualNoCase(const CString& a, const char16_t* b) {
    const std::u16string_view x = a.View();
    const std::u16string_view y(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char16_t p, char16_t q) {
               // Folds A to Z only; other letters must match exactly.
               const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
               return lower(p) == lower(q);
           });
}

} // namespace

int CKvShapeCharGlyph::GenerateShapeStrokes(double eWidFac, double cWidFac, double oblique, double charSpace,
                                            const GlyphAtt& att, BYTE) {
    // Kept aside because SetShapeMetrics overwrites m_dHeight with the height of the final box,
    // while the scales and the decoration lines need the requested height.
    const double h0 = m_dHeight;
    const int t = GetCharType();
    m_dGenHeight = att.dHeight;
    ShapeState state;
    // Points at a local, so every return below has to reset m_pState first.
    m_pState = &state;
    m_Polylines.clear();

    CKvFontManager* engine = KvGetFontManager();
    if (engine == nullptr) {
        m_pState = nullptr;
        return 0;
    }
    const FontMetric ME = engine->GetCurEFontMetric();
    const FontMetric MC = engine->GetCurCFontMetric();
    const FontMetric& M = t == 2 ? ME : MC;
    // Shape units to drawing units: with h0 = 5, a metric height of 10 and a width factor of 0.8,
    // sx is 0.4 and sy is 0.5.
    const double sx = KvSafeDiv(h0, M.m_dHeight) * (t == 2 ? eWidFac : cWidFac);
    const double sy = KvSafeDiv(h0, M.m_dHeight);

    MakeShapeStrokes(*engine, att.sEFontName, t, M, state);
    const ShapeBounds bounds = PlaceShapeStrokes(sx, sy, oblique);
    SetShapeMetrics(*engine, att, t, M, h0, state.m_dFinalX * sx, bounds);
    // Must follow SetShapeMetrics, since it reads the new width, height and base ratio.
    SetDecorationLines(KvBuildDecorationLines(att, charSpace * h0, m_dWidth, m_dHeight,
                                              m_dBaseRatio * m_dHeight, 0.5 * std::tan(oblique) * m_dHeight,
                                              KvSafeDiv(h0, M.m_dHeight), M));
    const double s = att.dXIntFac;
    // Extra spacing is capped at three widths: for a width of 10, s = 0.5 gives 15, and s = 3 or
    // more gives 40. Zero or negative s leaves the plain width.
    m_dAdvance = s > 3.0 ? m_dWidth * 4.0 : s > 0.0 ? m_dWidth * (1.0 + s) : m_dWidth;
    m_pState = nullptr;
    return -1;
}

void CKvShapeCharGlyph::MakeShapeStrokes(CKvFontManager& engine, const CString& eFontName, int t,
                                         const FontMetric& M, ShapeState& state) {
    const std::vector<KvGePolyLn>* cached = nullptr;
    double cachedX = 0.0;
    if (engine.FindCachedStrokes(eFontName, m_wCode, &cached, &cachedX) == 1 && cached != nullptr) {
        // A copy, because PlaceShapeStrokes scales the glyph's polylines in place and the cached
        // ones must stay in shape units.
        m_Polylines = *cached;
        state.m_dFinalX = cachedX;
        return;
    }
    if (!InterpretCharShape(engine, t, state)) {
        // The font cannot be opened: the character stays, blank, one average character wide.
        state.m_dFinalX = M.m_dAveCharWidth;
        return;
    }
    std::vector<KvGePolyLn*> strokes;
    for (KvGePolyLn& p : m_Polylines)
        strokes.push_back(&p);
    // Done before any scaling, so that the strokes handed over suit every height and width factor.
    engine.CacheStrokes(eFontName, m_wCode, state.m_dFinalX, strokes);
}

bool CKvShapeCharGlyph::InterpretCharShape(CKvFontManager& engine, int t, ShapeState& state) {
    const FontItemInfo* record = t == 2 ? engine.GetCurEFont() : engine.GetCurCFont();
    if (record == nullptr || OpenShapeFont(record->m_sName, t == 2 ? FONTKIND_E : FONTKIND_C, &state) != -1)
        return false;
    if (t == 2) {
        int code = m_wCode;
        // In fonts of this type these three characters sit at 256 to 258, the last entries
        // LoadShape accepts in its single-code table. In other types the code passes unchanged,
        // and LoadShape looks up 0x2205 separately.
        if (KvCurShapeFontState().m_nShapeType == SHAPEFONT_SHAPES)
            code = code == 176 ? 256 : code == 177 ? 257 : code == 0x2205 ? 258 : code;
        LoadShape(code, kNoSecondByte, 0);
        return true;
    }
    const std::string bytes = KvCharToCurCFontBytes(m_wCode);
    const int lead = bytes.empty() ? 0 : static_cast<BYTE>(bytes[0]);
    int trail = bytes.size() > 1 ? static_cast<BYTE>(bytes[1]) : 0;
    const std::vector<BYTE>& ranges = KvCurShapeFontState().m_LeadBytes;
    bool inRange = false;
    // The list holds pairs of first and last lead byte, both inclusive; an unpaired last entry is
    // ignored. With the pair 129, 254 a lead of 176 keeps its trail byte, while a lead of 65 loses
    // it and is looked up alone.
    for (std::size_t i = 0; i + 1 < ranges.size(); i += 2)
        inRange = inRange || (lead >= ranges[i] && lead <= ranges[i + 1]);
    if (!inRange)
        trail = 0;
    LoadShape(lead, trail, 0);
    return true;
}

CKvShapeCharGlyph::ShapeBounds CKvShapeCharGlyph::PlaceShapeStrokes(double sx, double sy, double oblique) {
    for (KvGePolyLn& p : m_Polylines)
        p.TransInPlane(sx, 0.0, 0.0, 0.0, sy, 0.0);
    ShapeBounds b;
    // The first point sets all four limits, so strokes lying wholly right of or above the origin
    // are not stretched to 0. Without points the bounds stay 0.
    bool first = true;
    for (const KvGePolyLn& p : m_Polylines)
        for (const KvGePt& v : p.GetPts()) {
            b.minX = first ? v.x : std::min(b.minX, v.x);
            b.maxX = first ? v.x : std::max(b.maxX, v.x);
            b.minY = first ? v.y : std::min(b.minY, v.y);
            b.maxY = first ? v.y : std::max(b.maxY, v.y);
            first = false;
        }
    // The slant comes after measuring, so an oblique angle does not widen the glyph's box or
    // change its bearings.
    const double slant = std::tan(oblique);
    for (KvGePolyLn& p : m_Polylines)
        p.TransInPlane(1.0, slant, 0.0, 0.0, 1.0, 0.0);
    return b;
}

void CKvShapeCharGlyph::SetShapeMetrics(CKvFontManager& engine, const GlyphAtt& att, int t,
                                        const FontMetric& M, double h0, double advance, ShapeBounds b) {
    const double asc = KvSafeDiv(M.m_dAscent, M.m_dHeight);
    const double dsc = KvSafeDiv(M.m_dDescent, M.m_dHeight);
    // The symbol fonts of tolerances keep their own leading and descend below the baseline.
    const bool g =
        t == 2 && (EqualNoCase(att.sEFontName, u"RIROR.shx") ||
                   EqualNoCase(att.sEFontName, u"KVGDTSHP.shx") || EqualNoCase(att.sEFontName, u"amgdt.shx"));
    double adv = advance;
    const FontItemInfo* cFont = engine.GetCurCFont();
    if (m_wCode == 32 && cFont != nullptr && !CKvGlyphTools::IsTrueFile(cFont->m_sName))
        adv /= 2.0;
    // The bearings and leading need the bare stroke extent, so they are taken before the box is
    // widened below. An advance of 10 with strokes ending at 8 leaves 2; strokes past the advance
    // leave 0.
    m_dRightBearing = std::max(0.0, adv - b.maxX);
    m_dLeftBearing = b.minX;
    if (!g)
        m_dExtLeading = std::max(0.0, asc * h0 - b.maxY);

    b.minX = std::min(b.minX, 0.0);
    b.maxX = std::max(b.maxX, adv);
    b.maxY = std::max(b.maxY, h0 * asc);
    const bool descender =
        m_wCode == 'g' || m_wCode == 'j' || m_wCode == 'q' || m_wCode == 'p' || m_wCode == 'y';
    // With h0 = 10 and a descent ratio of 0.2, a 'g' reaches down to at least -2. Other type 2
    // characters are cut at the baseline, even if a stroke goes lower; type 1 characters keep
    // their real depth.
    if (g || (t == 2 && descender))
        b.minY = std::min(b.minY, -h0 * dsc);
    else if (t == 2)
        b.minY = 0.0;
    else
        b.minY = std::min(b.minY, 0.0);
    const double bw = std::fabs(b.maxX - b.minX);
    const double bh = std::fabs(b.maxY - b.minY);
    if (h0 != 0.0)
        m_dWidth = bw;
    if (att.iIfOverLine != 0) {
        // With an overline the part above the baseline is at least h0. For maxY = 8, minY = -2 and
        // h0 = 10 the height is 12 and the ratio 10/12; without an overline they are 10 and 0.8.
        const double top = std::max(b.maxY, h0);
        if (b.minY < 0.0) {
            m_dHeight = top + std::fabs(b.minY);
            m_dBaseRatio = KvSafeDiv(top, m_dHeight);
        } else {
            m_dHeight = top;
            m_dBaseRatio = 1.0;
        }
    } else {
        m_dHeight = bh;
        m_dBaseRatio = KvSafeDiv(b.maxY, bh);
    }
}

void CKvShapeCharGlyph::TransformPolylines(double xFac, double yFac) {
    double X = 0.0;
    double Y = 0.0;
    GetRootPos(X, Y);
    // A later call finds no polylines and keeps the records already made.
    if (!m_Polylines.empty()) {
        m_VertexRecords.clear();
        for (const KvGePolyLn& p : m_Polylines) {
            VertexRecord record;
            // The root is at the top of the box, so the baseline lies m_dBaseRatio * m_dHeight
            // below it: with Y = 20, height 10 and ratio 0.8, a point at 3 lands at 15 before
            // yFac.
            for (const KvGePt& v : p.GetPts())
                record.m_Points.insert(record.m_Points.end(),
                                       {xFac * v.x + X, yFac * (v.y + Y - m_dBaseRatio * m_dHeight), 0.0});
            record.m_lCount = static_cast<LONG>(p.GetPtCount());
            m_VertexRecords.push_back(std::move(record));
        }
        m_Polylines.clear();
    }
    TransformDecorationLines(X, Y, xFac, yFac);
}

void CKvShapeCharGlyph::Draw(IKvGiDevice* device) {
    if (device == nullptr)
        return;
    VARIANT_BOOL simple = VARIANT_FALSE;
    device->IsDrawSimpleText(m_dHeight, &simple);
    if (simple == VARIANT_TRUE) {
        // Simplified text is one vertical line of the glyph's height; a space shows nothing.
        if (m_wCode != 32)
            device->DrawLine(m_dRootX, m_dRootY, m_dRootX, m_dRootY - m_dHeight);
        return;
    }
    const double dy = m_dBaseRatio * m_dHeight;
    const bool pushed = KvPushGlyphFrame(this, device, dy);
    if (!m_Polylines.empty()) {
        for (const KvGePolyLn& p : m_Polylines) {
            const auto& pts = p.GetPts();
            if (pts.size() < 2)
                continue;
            device->MoveTo(pts[0].x, pts[0].y);
            for (std::size_t i = 1; i < pts.size(); ++i)
                device->LineTo(pts[i].x, pts[i].y);
        }
    } else {
        for (const VertexRecord& r : m_VertexRecords)
            device->DrawVertexs(r.m_lCount, r.m_Points.data());
    }
    // The strokes are measured from the baseline; the decoration lines are drawn after this
    // further shift, inside the same frame, so the pop has to wait for them.
    if (pushed)
        device->AddTranslate(0.0, dy);
    KvDrawDecorationLines(device, GetDecorationLines());
    if (pushed)
        device->PopTransMatrix(0);
    CKvGlyph::Draw(device);
}

CKvGlyph* CKvShapeCharGlyph::Copy() {
    auto* copy = new CKvShapeCharGlyph();
    // The class cache and m_pState are not carried over: the copy classifies its character anew
    // and has no generation in progress.
    CopyCharStateTo(*copy);
    copy->m_Polylines = m_Polylines;
    copy->m_VertexRecords = m_VertexRecords;
    return copy;
}
