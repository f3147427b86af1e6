// KvCellTextMemo: the texts a feature control frame's last generation made (cell texts, symbol letters and
// notes), each under a key that spells every input of its making, so that a generation from the same inputs
// places the same texts again instead of making and generating them anew.
//
// A kept text stands where the last placement put it: it is taken only while the placement is the same, and
// a text that left the frame's hands (its display data, find texts or pieces handed out, or moved in place)
// is never taken again.
#pragma once

#include "host/idl/IKvDbEntity.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

namespace pravel::symbol {

class KvCellTextMemo {
public:
    // Starts a build in the state spelled (what every text of the frame reads besides its own inputs); the
    // texts kept in another state are dropped.
    void Begin(std::u16string i_sState);
    // The kept text made under the key, with the width measured when it was made; null when there is none.
    CComPtr<IKvDbEntity> Take(const std::u16string& i_sKey, double& o_dWidth);
    // A text this build made under the key, not yet placed.
    void Keep(std::u16string i_sKey, IKvDbEntity* i_ipText, double i_dWidth);
    // Ends the build with the placement spelled: false when a text was taken from a placement other than
    // this one (the build must be made again after Forget). The texts this build made are kept.
    bool Settle(std::u16string i_sPlacement);
    // Whether the piece is a text this build took (it stands placed already).
    bool WasTaken(IKvDbEntity* i_ipPiece) const;
    // Nothing is taken again: the texts may have been changed by others.
    void Forget();
    // The number of texts the last build took.
    std::size_t TakenCount() const { return m_Taken.size(); }

private:
    struct Cell {
        std::u16string key;
        CComPtr<IKvDbEntity> text;
        double width = 0.0;
    };
    std::u16string m_sState;
    std::u16string m_sPlacement;
    std::vector<Cell> m_Kept;
    std::vector<Cell> m_Built;
    std::vector<IKvDbEntity*> m_Taken;
    // A build begun and not settled: its texts were never placed.
    bool m_bOpen = false;
};

} // namespace pravel::symbol
