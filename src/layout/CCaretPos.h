// CCaretPos, the caret of a text's in-place editor in logical (the text's root coordinates) and screen
// (pixel) coordinates; where it stands relative to the glyph it is placed by is the model's eCaretPosType.
//
// The screen position is known only once the host has given the caret a device; without one the logical
// position is still stored.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Types.h"
#include "src/glyph/KvCaretPosType.h"

struct IKvGiDevice;
class CKvGlyph;

class CCaretPos {
public:
    CCaretPos();
    CCaretPos(const CCaretPos& other);
    CCaretPos& operator=(const CCaretPos& other);
    // Releases the device.
    ~CCaretPos();

    // Stores the logical point; with a device also the screen point (the caret's height above it) and true,
    // without one false.
    bool SetLogCaretPos(double const& x, double const& y);
    bool GetLogCaretPos(double& x, double& y) const;
    // Stores the screen point; with a device also the logical point and true, without one false.
    bool SetScrCaretPos(POINT const& pt);
    bool SetScrCaretPos(int const& x, int const& y);
    // With a device the height becomes the pixel length of the logical height; false in every case.
    bool SetCaretHeight(double const& height);
    // Clamps the screen point into the rectangle: x to the left then the right edge, y to the bottom then the
    // top edge.
    void RestrictCaret(RECT const& rect);

    IKvGiDevice* GetDevice() const { return m_ipDevice; }
    // A new counted reference; nothing when it is the device held.
    void SetDevice(IKvGiDevice* device);
    int GetScrX() const { return m_iScrX; }
    int GetScrY() const { return m_iScrY; }
    int GetHeight() const { return m_iHeight; }
    CKvGlyph* GetGlyph() const { return m_pGlyph; }
    void SetGlyph(CKvGlyph* glyph) { m_pGlyph = glyph; }

private:
    CComPtr<IKvGiDevice> m_ipDevice;
    int m_iScrX = 0;
    int m_iScrY = 0;
    double m_dLogX = 0.0;
    double m_dLogY = 0.0;
    int m_iHeight = 10;
    CKvGlyph* m_pGlyph = nullptr;
};
