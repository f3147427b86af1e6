// KvDemoTexts: the demonstration sheet's section of texts. The texts come from the host factory (DoDbText,
// served by the library), are filled from library markup and drawn by the library on the host's device, as a
// host does it: Latin and Chinese text, heights and width factors, the alignment codes, framed and frameless
// paragraphs, rotated and mirrored texts. Guides for the reader are drawn with them: a cross at every
// insertion point, the frames of framed texts, the mirror axes, and the outlines of the rows as the library
// reports them (the text's border). The texts are saved into the sheet's stream
// and loaded back from it.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "src/entity/CKvDbText.h"
#include "src/idl/IKvDbText.h"

#include <vector>

class KvDemoTexts {
public:
    // The section's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
    static constexpr double kTop = -5.0;
    static constexpr double kBottom = -170.0;

    // Makes and generates the texts of the section in the style given.
    HRESULT Make(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle);
    // The outline, the titles, the guides and the texts.
    void Draw(IKvGiDevice* i_ipDevice) const;
    // The count of texts, then each text's record.
    HRESULT Save(IStream* i_ipStream) const;
    // Fresh texts from the records that Save wrote; the texts are not generated.
    HRESULT Load(IKvClassFactoryList* i_ipFactory, IStream* i_ipStream);
    // Generates every text from its contents.
    HRESULT Generate() const;

    // The corner points of the rows of a generated text, four per row.
    static const KvTextBorder& BorderOf(IKvDbText* i_ipText);

    const std::vector<CComPtr<IKvDbText>>& Texts() const { return m_Texts; }

private:
    std::vector<CComPtr<IKvDbText>> m_Texts;
};
