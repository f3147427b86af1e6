// The three text entities of the dimensions along a line (the linear family, the ray and the radial
// dimensions): the dimension text, the note and the alternate-unit text shown apart, with the markup each was
// last filled from: made once, refilled by Generate only when what they show changed (or always once Update
// cleared the reuse switch), stacked beside the dimension line by the style's vertical position and handed to
// the display data.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComPtr.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/idl/IKvDbText.h"

#include <initializer_list>
#include <string>

class CKvLinearTexts {
protected:
    // Makes the dimension text; refused when the host gives none. The note and the alternate-unit text are
    // made by the first run that shows them.
    HRESULT CreateTexts();
    void ReleaseTexts();

    // A new run of Generate: the run's attribute data (StartGenRun), the display data emptied and the markup
    // of the alternate-unit text forgotten. E_UNEXPECTED, nothing changed, for a dimension without its
    // display data, location point or text point; E_OUTOFMEMORY when the host gives no attribute data.
    HRESULT StartRun(KvLinearGenRun& io_Run, IKvAttribData* i_ipEntityAtt, IKvDispData* i_ipDisp,
                     IXYZ* i_ipLocPt, IXYZ* i_ipTxtLocPt);

    // The run's attribute data takes the text colour; then FillTexts with the alternate-unit value that
    // i_fnAlt (void(BSTR*)) builds when the value stands apart from a text the user did not set. A text the
    // user set is fitted to its frame unless i_bFitUserText is false.
    template <class BuildAlt>
    void FillRunTexts(KvLinearGenRun& io_Run, bool i_bReuse, bool i_bTextSet, BuildAlt i_fnAlt,
                      bool i_bFitUserText = true) {
        pravel::dim::SetPieceColor(io_Run, &IKvDimStyle::GetTxtColor);
        CComBSTR alt;
        const bool apart = AltShownApart(io_Run.style, i_bTextSet);
        if (apart)
            i_fnAlt(&alt);
        FillTexts(io_Run, i_bReuse, i_bTextSet && i_bFitUserText, apart, alt);
    }

    // Sets the three insertion points for a text at T on a line through L and R whose normal has the angle
    // i_dNormalAng - pi/2: above or below (0, 2), the note (or the alternate text) on the other side of the
    // line; on the line (1), the dimension text above and the other below, or all three stacked. With
    // i_bBreakStack a stack of three moves the run's break points to the box around it.
    void PlaceTextGroup(KvLinearGenRun& io_Run, SHORT i_sVPos, const XYZ& i_T, const XYZ& i_L, const XYZ& i_R,
                        double i_dDimLnAng, bool i_bBreakStack);
    // PlaceTextGroup without moving the break points, except that a text on the line (1) with both a note and
    // an alternate text has the dimension text above the line and the alternate text and then the note below
    // it (the radial dimensions' stack).
    void PlaceRadialTextGroup(KvLinearGenRun& io_Run, const XYZ& i_T, const XYZ& i_L, const XYZ& i_R,
                              double i_dDimLnAng);
    // Whether a text that shows something lies across the circle about the centre at its insertion point:
    // its box (with the frame margins when the style draws frames) reaches both inside and outside it.
    bool TextsCrossCircle(const KvLinearGenRun& i_Run, const XYZ& i_Centre, double i_dRadius) const;
    // The texts that show something join the display data.
    void AddTexts(IKvDispData* i_ipDisp, const KvLinearGenRun& i_Run) const;

    CComPtr<IKvDbText> m_ipDimTxtEnt;
    CComPtr<IKvDbText> m_ipNoteTxtEnt;
    CComPtr<IKvDbText> m_ipAltTxtEnt;
    std::u16string m_DimTxtMarkup;
    std::u16string m_NoteTxtMarkup;
    std::u16string m_AltTxtMarkup;

private:
    // Fills the dimension text and the note (each only when i_bReuse is false or it changed; a user text
    // fits its frame) and the alternate-unit text, which is rebuilt as "[value]" when i_bAltApart and the
    // value is not empty. The texts get the run's height, angle, text style and attribute data.
    void FillTexts(const KvLinearGenRun& i_Run, bool i_bReuse, bool i_bFitted, bool i_bAltApart,
                   BSTR i_bsAlt);
    // Whether the alternate-unit value stands apart from the dimension text.
    static bool AltShownApart(IKvDimStyle* i_ipStyle, bool i_bHasUserText);
};

namespace pravel::dim {

// The text's insertion point (nothing for a missing text).
void SetTextInsert(IKvDbText* i_ipText, const XYZ& i_Pt);
// The box of a text of the run's height centred at the point with the angle.
KvBoxCorners TextBoxAt(const KvLinearGenRun& i_Run, const std::u16string& i_Text, const XYZ& i_At,
                       double i_dAng);
// The run's break points become where the segment L-R crosses the box, each kept when it finds none.
void BreakRunAround(KvLinearGenRun& io_Run, double i_dDimLnAng, const XYZ& i_L, const XYZ& i_R,
                    const KvBoxCorners& i_Box);
// The run's break points around the texts that stand on the line through L and R (the boxes it crosses);
// past texts stacked clear of it the line runs whole, its break points on L and R.
void BreakRunAroundTextsOn(KvLinearGenRun& io_Run, double i_dDimLnAng, const XYZ& i_L, const XYZ& i_R,
                           std::initializer_list<KvBoxCorners> i_Boxes);

} // namespace pravel::dim
