/*
 * Moves texts between two lists from build to build. Begin turns the last build's list into the
 * stock, Take moves a match from the stock to the current list, Keep adds a new text there, and
 * Settle discards the stock left over.
 */
#include "src/symbol/frame/KvCellTextMemo.h"

#include <algorithm>
#include <utility>

namespace pravel::symbol {

void KvCellTextMemo::Begin(std::u16string i_sState) {
    if (m_bOpen)
        Forget();
    m_bOpen = true;
    // What the last build made is what this one may take.
    if (!m_Built.empty()) {
        m_Kept = std::move(m_Built);
        m_Built.clear();
    }
    m_Taken.clear();
    if (i_sState != m_sState) {
        m_Kept.clear();
        m_sState = std::move(i_sState);
    }
}

CComPtr<IKvDbEntity> KvCellTextMemo::Take(const std::u16string& i_sKey, double& o_dWidth) {
    const auto found =
        std::find_if(m_Kept.begin(), m_Kept.end(), [&](const Cell& cell) { return cell.key == i_sKey; });
    if (found == m_Kept.end())
        return nullptr;
    CComPtr<IKvDbEntity> text = found->text;
    o_dWidth = found->width;
    m_Taken.push_back(text);
    // Moving the entry out of the stock hands each text out once per build, so two equal cells
    // need two entries under one key. It also keeps alive the object m_Taken points to.
    m_Built.push_back(std::move(*found));
    m_Kept.erase(found);
    return text;
}

void KvCellTextMemo::Keep(std::u16string i_sKey, IKvDbEntity* i_ipText, double i_dWidth) {
    if (i_ipText != nullptr)
        m_Built.push_back({std::move(i_sKey), i_ipText, i_dWidth});
}

bool KvCellTextMemo::Settle(std::u16string i_sPlacement) {
    // Compared before m_sPlacement is overwritten; when nothing was taken, any placement passes.
    const bool placed = m_bOpen && (m_Taken.empty() || i_sPlacement == m_sPlacement);
    m_bOpen = false;
    m_Kept.clear();
    m_sPlacement = std::move(i_sPlacement);
    return placed;
}

bool KvCellTextMemo::WasTaken(IKvDbEntity* i_ipPiece) const {
    return i_ipPiece != nullptr && std::find(m_Taken.begin(), m_Taken.end(), i_ipPiece) != m_Taken.end();
}

void KvCellTextMemo::Forget() {
    m_Kept.clear();
    m_Built.clear();
    m_Taken.clear();
    m_sPlacement.clear();
    m_bOpen = false;
}

} // namespace pravel::symbol
