// CKvTxtUndo, the undo object of a text's in-place editor, owned by the selection it serves.
//
// This holds the link to the selection; the undo and redo stacks of whole-text snapshots are built with the
// editor's undo.
#pragma once

class CKvGlyphSelection;

class CKvTxtUndo {
public:
    CKvTxtUndo() = default;
    CKvTxtUndo(const CKvTxtUndo&) = delete;
    CKvTxtUndo& operator=(const CKvTxtUndo&) = delete;
    virtual ~CKvTxtUndo() = default;

    CKvGlyphSelection* GetSelection() const { return m_pSelection; }
    void SetSelection(CKvGlyphSelection* selection) { m_pSelection = selection; }

private:
    CKvGlyphSelection* m_pSelection = nullptr;
};
