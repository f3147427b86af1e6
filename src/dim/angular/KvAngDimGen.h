// The steps that the generations of the angular dimensions (by two lines and by three points) share, on one
// dimension arc about a centre from its first end counter-clockwise to its second: the automatic text
// alignment, the text place and angle, the arc (whole, broken around the text, or extended past its ends)
// with its terminators, the text leader with its shoulder, and the text with its frame. Each class adds its
// own extension lines between the leader and the text.
//
// Angles measured along the arc (the extension past an end, half the text width) are at most the room left
// to a half turn, and are 0 on an arc without radius.
#pragma once

#include "host/idl/GeomCalcService.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/dim/angular/KvAngDimDisplay.h"

#include <string>

// The part numbers of the pieces the shared steps make.
enum eKvAngDimPart : LONG {
    kKvAngDimArc = 1,
    kKvAngDimArcAt1 = 2,
    kKvAngDimArcAt2 = 3,
    kKvAngDimExtAt1 = 4,
    kKvAngDimExtAt2 = 5,
    kKvAngDimLeader = 6,
    kKvAngDimShoulder = 7,
};

class KvAngDimGen {
public:
    struct ArcOf {
        IXYZ* centre;
        IXYZ* end1;
        IXYZ* end2;
        double radius;
        double sweep;
    };
    // The style is the generation's own copy: the automatic alignment is resolved on it.
    KvAngDimGen(IKvDimStyle* i_ipStyle, double i_dPaperScale, KvAngDimDisplay& io_Pieces, BSTR i_bsText,
                const ArcOf& i_Arc);

    bool Usable() const { return m_ipStyle != nullptr && m_ipGeom != nullptr; }
    // Alignment 2 becomes along the arc (0) where the location finds room on it, else horizontal (1).
    void ResolveAlignment(IXYZ* i_ipLocPt);
    // Places the text location from the location (a dragged text keeps its place) and gives the text angle.
    double PlaceText(IXYZ* i_ipLocPt, IXYZ* io_ipTxtLocPt, bool i_bDragged, bool i_bLeader);
    // What the arc step found: the side of the place point (greater than 0 inside the sweep) and whether the
    // text fitted in the sweep.
    struct ArcResult {
        LONG side = 0;
        bool fits = false;
    };
    // The arc pieces and the terminators. The place point (the text location, or for an arc length the
    // location) decides whether the text stands in the sweep and where the arc is broken for it.
    // i_bReverseOutside: reversed terminators also turn over when the text lies outside the sweep.
    ArcResult ArcAndTerminators(IXYZ* i_ipTxtLocPt, double i_dTheta, bool i_bLeader, bool i_bReverse,
                                bool i_bReverseOutside, IXYZ* i_ipPlacePt = nullptr,
                                bool i_bArcLength = false);
    // The leader from the middle of the arc (where the location goes) to a shoulder under the text.
    void Leader(IXYZ* io_ipLocPt, IXYZ* io_ipTxtLocPt);
    // The steps up to the extension lines: the alignment, the text place, the arc with its terminators and,
    // with i_bLeader, the leader. Gives the text angle.
    double ArcTextAndLeader(IXYZ* io_ipLocPt, IXYZ* io_ipTxtLocPt, bool i_bDragged, bool i_bLeader,
                            bool i_bReverse, bool i_bReverseOutside);
    // The frame (when the style draws one and there is no tolerance) and the text; nothing for an empty text.
    void Text(IXYZ* i_ipTxtLocPt, double i_dTheta, bool i_bLeader, bool i_bHasTolerance, bool i_bOwnText);
    // The text entity alone, centred on the point at the angle; nothing for an empty text.
    void TextEntity(IXYZ* i_ipTxtLocPt, double i_dTheta, bool i_bOwnText);
    double TextWidth() const { return m_dW; }
    // The measured box height of the text and the gap between arc and text.
    double TextBoxHeight() const { return m_dHt; }
    double Gap() const { return m_dGap; }

    double TextHeight() const { return m_dH; }
    GeomCalcService* Geom() const { return m_ipGeom; }

private:
    // An angle along the arc of the length, at most the room left to a half turn; 0 without radius.
    double AlongArc(double i_dLen) const;

private:
    CComPtr<IKvDimStyle> m_ipStyle;
    CComPtr<GeomCalcService> m_ipGeom;
    double m_dPaperScale;
    KvAngDimDisplay& m_Pieces;
    BSTR m_bsText;
    std::u16string m_Text;
    ArcOf m_Arc;
    double m_dH = 0.0, m_dW = 0.0, m_dHt = 0.0, m_dGap = 0.0, m_dTol = 0.0;
    XYZ m_ShoulderStart, m_ShoulderEnd;
};
