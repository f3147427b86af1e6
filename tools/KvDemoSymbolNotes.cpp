#include "tools/KvDemoSymbolNotes.h"

#include "platform/com/CString.h"
#include "tools/KvDemoHost.h"

namespace {

using namespace KvDemoSymbolNotes;

// A roughness symbol with material removal required, an upper value and a lower caption.
constexpr const char16_t* kRough = u"\\R\\H1x;0^0^7^Ra 1.6^^ground^^^;";
// The same symbol with the all-around circle and a lay mark.
constexpr const char16_t* kRoughAround = u"\\R\\H1x;0^1^1^Ra 3.2^^^^^;";
// Fillet welds on both sides with their size and length texts.
constexpr const char16_t* kWeld = u"\\~\\H1x;9^9^7^7^0^-1^2^300^a5^a5^^300^^^^^^^^^0^0^;";
// A single-V butt weld on the arrow side with the all-around circle and the field flag.
constexpr const char16_t* kWeldField = u"\\~\\H1x;2^15^7^7^12^-1^0^^4^^^^^^^^^^^^0^0^;";
// A position frame: diameter 0.05 to the datums A and B.
constexpr const char16_t* kFrame = u"\\#\\H1x;9^0.05^^%c^^$$$$A$B$$0^0^0^0^;";

} // namespace

bool KvDemoSymbolNotes::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle,
                             IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Drafting symbols in notes", 10, kTop - 7.0, 4);
    auto note = [&](const CString& i_sMarkup, double i_dHeight, double i_dX, double i_dY, double i_dWidth) {
        return KvDemoDrawNote(i_ipFactory, i_ipStyle, i_ipDevice, i_sMarkup.GetString(), false, i_dHeight,
                              i_dX, i_dY, i_dWidth);
    };
    bool ok = true;
    // Two columns: the roughness notes on the left, the weld notes on the right, each at 3.5 and 5 and in
    // a row compressed to about half its width.
    const double left = 12.0, right = 105.0;
    const double row1 = kTop - 22.0, row2 = kTop - 44.0, row3 = kTop - 74.0, row4 = kTop - 104.0;
    KvDemoDrawLabel(i_ipDevice, u"Roughness glyphs at 3.5 and 5, and a compressed row", left, row1 + 6.0,
                    2.0);
    ok = ok && note(CString(u"Bore ") + kRough + u" after honing", 3.5, left, row1, 0.0);
    ok = ok && note(CString(u"Faces ") + kRoughAround + u" lapped", 5.0, left, row2, 0.0);
    KvDemoDrawLabel(i_ipDevice, u"compressed into 40 units", left, row3 + 6.0, 2.0);
    ok = ok && note(CString(u"Bore ") + kRough + u" after honing", 3.5, left, row3, 40.0);

    KvDemoDrawLabel(i_ipDevice, u"Weld glyphs at 3.5 and 5, and a compressed row", right, row1 + 6.0, 2.0);
    ok = ok && note(CString(u"Weld ") + kWeld + u" both sides", 3.5, right, row1, 0.0);
    ok = ok && note(CString(u"Seam ") + kWeldField + u" on site", 5.0, right, row2, 0.0);
    KvDemoDrawLabel(i_ipDevice, u"compressed into 40 units", right, row3 + 6.0, 2.0);
    ok = ok && note(CString(u"Weld ") + kWeld + u" both sides", 3.5, right, row3, 40.0);

    // A frame glyph beside both kinds in one note.
    KvDemoDrawLabel(i_ipDevice, u"A frame, a roughness and a weld glyph in one note", left, row4 + 6.0, 2.0);
    ok = ok && note(CString(u"Hole ") + kFrame + u" finish " + kRough + u" weld " + kWeld + u" done", 3.5,
                    left, row4, 0.0);
    return ok;
}
