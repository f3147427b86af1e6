// CKvTxtUndo, the undo object of a text's in-place editor, owned by the selection it serves: two stacks of
// whole-text snapshots (CKvTxtUndoInfo) and the snapshot the text is to be restored from.
//
// Undo moves the top snapshot to the redo stack and makes the one below it current (the last one stays);
// Redo moves the top of the redo stack back. Recording a snapshot does not clear the redo stack. The object
// owns every snapshot it holds; it cannot be copied, as two copies would own the same snapshots.
#pragma once

#include "platform/com/Types.h"
#include "src/layout/CKvTxtUndoInfo.h"

#include <list>
#include <memory>

class CKvGlyphSelection;

class CKvTxtUndo {
public:
    CKvTxtUndo();
    CKvTxtUndo(const CKvTxtUndo&) = delete;
    CKvTxtUndo& operator=(const CKvTxtUndo&) = delete;
    virtual ~CKvTxtUndo();

    CKvGlyphSelection* GetSelection() const { return m_pSelection; }
    void SetSelection(CKvGlyphSelection* selection) { m_pSelection = selection; }

    // Pushes the snapshot unless it equals the top of the undo stack by the mode (CKvTxtUndoInfo::IsSame):
    // 1 pushed, 0 dropped (and destroyed).
    int AddModify(std::unique_ptr<CKvTxtUndoInfo> info, LONG mode);
    // 1 when a snapshot became current, 0 for an empty stack. Undo with nothing to redo first records the
    // present state.
    int Undo();
    int Redo();
    // The current snapshot (1), or null (0).
    int GetCurTxtUndoInfo(CKvTxtUndoInfo** o_ppInfo) const;

    const std::list<std::unique_ptr<CKvTxtUndoInfo>>& GetUndoList() const { return m_UndoList; }
    const std::list<std::unique_ptr<CKvTxtUndoInfo>>& GetRedoList() const { return m_RedoList; }

private:
    std::list<std::unique_ptr<CKvTxtUndoInfo>> m_UndoList;
    std::list<std::unique_ptr<CKvTxtUndoInfo>> m_RedoList;
    // The snapshot made with the object, current until the first Undo.
    std::unique_ptr<CKvTxtUndoInfo> m_pInitial;
    CKvTxtUndoInfo* m_pCurrent = nullptr;
    CKvGlyphSelection* m_pSelection = nullptr;
};
