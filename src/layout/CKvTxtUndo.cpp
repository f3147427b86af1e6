#include "src/layout/CKvTxtUndo.h"

#include "src/layout/CKvGlyphSelection.h"

CKvTxtUndo::CKvTxtUndo() : m_pInitial(std::make_unique<CKvTxtUndoInfo>()), m_pCurrent(m_pInitial.get()) {}

CKvTxtUndo::~CKvTxtUndo() = default;

int CKvTxtUndo::AddModify(std::unique_ptr<CKvTxtUndoInfo> info, LONG mode) {
    if (info == nullptr)
        return 0;
    if (!m_UndoList.empty() && info->IsSame(*m_UndoList.back(), mode))
        return 0;
    m_UndoList.push_back(std::move(info));
    return 1;
}

int CKvTxtUndo::Undo() {
    if (m_UndoList.empty())
        return 0;
    if (m_RedoList.empty() && m_pSelection != nullptr) {
        if (std::unique_ptr<CKvTxtUndoInfo> present = m_pSelection->GenCurUndoInfo())
            AddModify(std::move(present), m_pSelection->GetSelType());
    }
    if (m_UndoList.size() > 1) {
        m_RedoList.push_back(std::move(m_UndoList.back()));
        m_UndoList.pop_back();
    }
    m_pCurrent = m_UndoList.back().get();
    return 1;
}

int CKvTxtUndo::Redo() {
    if (m_RedoList.empty())
        return 0;
    m_pCurrent = m_RedoList.back().get();
    m_UndoList.push_back(std::move(m_RedoList.back()));
    m_RedoList.pop_back();
    return 1;
}

int CKvTxtUndo::GetCurTxtUndoInfo(CKvTxtUndoInfo** o_ppInfo) const {
    if (o_ppInfo == nullptr)
        return 0;
    *o_ppInfo = m_pCurrent;
    return m_pCurrent != nullptr ? 1 : 0;
}
