// CKvSpecialGlyph, the composite character of a process-planning special sign: a short text in a circle, a
// square or a triangle, standing in a text as one character. It has no children; it embeds a special-sign
// entity of the library (IKvCappSpecialSign), which holds the sign's content, shape, height and text style,
// and measures and draws that entity in its own place.
//
// Decision: the sign's content is handed to Generate as an argument, so that building a sign never touches
// the contents of the text that owns it.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/GlyphAtt.h"
#include "src/idl/IKvCappSpecialSign.h"

struct IKvDbText;

class CKvSpecialGlyph : public CKvCompChar {
public:
    // Creates the embedded sign in-process; the field stays null when it cannot be created.
    CKvSpecialGlyph();
    ~CKvSpecialGlyph() override = default;
    CKvSpecialGlyph(const CKvSpecialGlyph&) = delete;
    CKvSpecialGlyph& operator=(const CKvSpecialGlyph&) = delete;

    // The composite fields and a new sign that copies the source's, with its style type, content, height,
    // text style and location point.
    static constexpr unsigned kGlyphKind = GLYPHKIND_SPECIAL;
    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_SPECIAL; }
    // The sign generates and is measured; mode 1 presses it by the factors first. The base ratio is 0.83
    // after mode 1, else 1.0.
    void Compose(int mode, double xScale, double yScale) override;
    // The sign at the glyph's place, then the plain glyph drawing (the highlight).
    void Draw(IKvGiDevice* device) override;
    // Configures the sign from the owner's text style, the content, the style type, the height and the
    // attribute's colour, and generates it; -1.
    virtual int Generate(GlyphAtt att, IKvDbText* owner, const CString& content, double height, int type);

    void GetStyleType(int* o_piType) const;
    void SetStyleType(int type);
    // The sign's content; empty when the sign gives no string.
    CString GetContent() const;
    IKvCappSpecialSign* GetSpecialSign() const { return m_ipSign; }

private:
    void Measure();

    CComPtr<IKvCappSpecialSign> m_ipSign;
};
