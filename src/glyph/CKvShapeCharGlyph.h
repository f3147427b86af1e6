// CKvShapeCharGlyph, the character glyph of a character drawn from a shape font (an SHX file or a built-in
// .fnt file): polylines made by the SHX shape interpreter from the character's shape program, the vertex
// records they become when the glyph is merged into absolute draw data, and the metrics of CKvCharGlyph.
//
// The interpreter (LoadShape, ShxShapeInterpreter, in CKvShapeCharGlyphShx.cpp) reads the current shape font
// of the font engine (KvCurShapeFontState) through the glyph's ShapeState. Its pen position, saved position
// and nesting depth are process-wide; one generation runs at a time, on the host's user-interface thread.
//
// Where this glyph differs from the plain reading of its design, deliberately:
// - A shape font that cannot be opened does not lose the character: it gets blank strokes and the metrics
//   of the current metric block (the average character width as its advance) and generation reports success.
// - The interpreter reads every operand within the shape's bytes (a missing operand ends the program), calls
//   subshapes at most kMaxShapeNesting deep and kMaxShapeCalls times per character (a shape that calls
//   itself ends), ignores a scale divisor of 0, and draws no arc of radius 0.
// - A zero height in the current metric block gives zero lengths, never NaN or infinities.
#pragma once

#include "host/ge/KvGePolyLn.h"
#include "src/glyph/CKvCharGlyph.h"

#include <cstdio>
#include <vector>

class CKvFontManager;

class CKvShapeCharGlyph : public CKvCharGlyph {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_SHAPECHAR;
    // Interpreter calls in progress at most (the character's own shape and its subshapes).
    static constexpr int kMaxShapeNesting = 16;
    // Shapes interpreted at most for one character, subshapes included.
    static constexpr int kMaxShapeCalls = 256;
    // The trail byte that tells LoadShape to use the single-code table.
    static constexpr int kNoSecondByte = -1;

    // The working state of one generation, shared with the interpreter.
    struct ShapeState {
        double m_dScale = 1.0;
        const KvShxFileImage* m_pFile = nullptr; // owned by the engine's shape-font cache
        int m_iInSubshape = 0;
        double m_dFinalX = 0.0; // the pen's x after the shape: the advance in shape units
        double m_dXFactor = 1.0;
        double m_dYFactor = 1.0;
        int m_iCalls = 0; // shapes interpreted so far (kMaxShapeCalls)
    };
    // A polyline of merged draw data: 3 doubles (x, y, z) per point.
    struct VertexRecord {
        std::vector<double> m_Points;
        LONG m_lCount = 0;
    };

    CKvShapeCharGlyph(); // out of line, as CKvCharGlyph()
    ~CKvShapeCharGlyph() override = default;

    CKvGlyph* Copy() override;
    void Draw(IKvGiDevice* device) override;
    int GetCharType() const override;

    // -1 done (also when the shape font cannot be opened: the character keeps blank strokes, see the
    // header). textFlag is not read.
    int GenerateShapeStrokes(double eWidFac, double cWidFac, double oblique, double charSpace,
                             const GlyphAtt& att, BYTE textFlag);
    void TransformPolylines(double xFac, double yFac);
    std::vector<VertexRecord>* GetShapeList() { return &m_VertexRecords; }
    const std::vector<KvGePolyLn>& GetPolylines() const { return m_Polylines; }
    // Makes the font the engine's current shape font and takes its open file into the state; -1, or 0 when
    // the font cannot be selected or loaded.
    static int OpenShapeFont(const CString& name, int kind, ShapeState* state);

    // The interpreter. RunShapeProgram runs one shape (name, 0, program) from a fresh state at the origin,
    // as the character's own shape, and keeps the polylines; it returns the final x in shape units.
    double RunShapeProgram(const BYTE* bytes, int length);
    void LoadShape(int code, int second, int fallback);
    void ShxShapeInterpreter(const BYTE* bytes, int length);
    static double BulgeArcStartAngle(double dx, double dy, double theta, double bulge);

private:
    class ShxRun;
    // The extent of the strokes after scaling, before the slant.
    struct ShapeBounds {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
    };

    // The steps of GenerateShapeStrokes: the strokes in shape units (from the engine's cache, else from the
    // shape program, then cached), their scaling and slant, and the glyph's metrics from their extent.
    void MakeShapeStrokes(CKvFontManager& engine, const CString& eFontName, int t, const FontMetric& M,
                          ShapeState& state);
    bool InterpretCharShape(CKvFontManager& engine, int t, ShapeState& state);
    ShapeBounds PlaceShapeStrokes(double sx, double sy, double oblique);
    void SetShapeMetrics(CKvFontManager& engine, const GlyphAtt& att, int t, const FontMetric& M, double h0,
                         double advance, ShapeBounds b);

    void FlushPolyline(std::vector<KvGePt>& points);
    void AddArcPolyline(const XYZ& centre, const XYZ& from, const XYZ& to);
    void AddLinePolyline(const XYZ& from, const XYZ& to);

    // First: one byte right after the fields of CKvCharGlyph, its padding before the vectors.
    mutable BYTE m_byClassCache = 255;
    std::vector<KvGePolyLn> m_Polylines;
    std::vector<VertexRecord> m_VertexRecords;
    ShapeState* m_pState = nullptr; // exists only while a shape is generated or run
};

// The bytes of a character in the code page of the current C font (the ANSI code page when the engine has
// none for it); empty when it cannot be converted.
std::string KvCharToCurCFontBytes(WCHAR code);
