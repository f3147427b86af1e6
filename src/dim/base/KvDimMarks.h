// The edit marks every dimension kind draws where the user set its text, its tolerance or its value: short
// strokes and small circles, drawn straight on a device that shows marks and never kept. The colour tells the
// cause: magenta for an own text, red for a typed value with a typed tolerance, yellow for a typed tolerance
// alone (green in the kinds that do not tell it apart), green for a typed value.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGiDevice.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbDimTol.h"

#include <vector>

// The mark colours (red in the low byte).
inline constexpr DWORD kKvMarkMagenta = 0xFF00FF;
inline constexpr DWORD kKvMarkRed = 0x0000FF;
inline constexpr DWORD kKvMarkYellow = 0x00FFFF;
inline constexpr DWORD kKvMarkGreen = 0x00FF00;

// The device shows edit marks: it is no printing device and its mark flag is set.
bool KvDimMarksWanted(IKvGiDevice* i_ipDevice);

// What the marks tell: an own text, a typed value, a typed tolerance.
struct KvDimMarkCause {
    bool textSet = false;
    bool userText = false;
    bool userTol = false;
    bool Any() const { return textSet || userText || userTol; }
    // The colour of the cause; a typed tolerance alone is yellow only with i_bTolAloneYellow, else green.
    DWORD Colour(bool i_bTolAloneYellow) const;
};
KvDimMarkCause KvDimMarkCauseOf(bool i_bTextSet, bool i_bUserText, IKvDbDimTol* i_ipTolerance);

class KvDimMarks {
public:
    // The mark attributes: the entity's layer, the line type of generated pieces, width 0.5 (width flag 2)
    // and the colour, which the RGB colour flag makes the marks' own.
    KvDimMarks(IKvAttribData* i_ipEntityAtt, DWORD i_dwRgb);

    // False when the host gave no attribute data; such marks draw nothing.
    bool IsReady() const { return m_ipAtt != nullptr; }
    void Stroke(const XYZ& i_A, const XYZ& i_B);
    // The asterisk of three strokes through the centre, each reaching the distance on both sides, in the
    // directions pi/4, -pi/4 and pi/2 turned by the angle.
    void Asterisk(const XYZ& i_Centre, double i_dHalf, double i_dTurn = 0.0);
    void Circle(const XYZ& i_Centre, double i_dRadius);
    // The strokes in the order made, then the circles.
    void Draw(IKvGiDevice* i_ipDevice) const;

private:
    void Keep(IUnknown* i_ipPiece, std::vector<CComPtr<IKvDisplay>>& io_List);

    CComPtr<IKvAttribData> m_ipAtt;
    std::vector<CComPtr<IKvDisplay>> m_Strokes;
    std::vector<CComPtr<IKvDisplay>> m_Circles;
};
