// The explode into entities that a reader of AutoCAD drawings takes over: plain texts without the composites
// only this library shows, lines for fraction bars; super/subscripts stay in the texts. A text of several
// paragraphs is cut into rows first and every row text is exploded the same way.
#include "src/entity/CKvDbText.h"

#include "platform/com/LibraryLock.h"
#include "src/entity/KvDrawnLayout.h"
#include "src/entity/KvExplodeSupport.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/markup/CTxt_Parser.h"

HRESULT CKvDbText::Explode2AutoCad(IKvDbEntColl** o_ppColl) {
    const CKvLibraryLock lock;
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    if (m_pRoot == nullptr)
        return S_OK;
    const ExplodeSnapshot snap = TakeExplodeSnapshot();
    const KvDrawnLayout drawn = KvDrawnLayoutOf(m_pRoot);
    ClearGlyphTree();
    if (m_pParaCompositor == nullptr || m_pChapterCompositor == nullptr)
        ResetCompositors();
    m_pRoot->Init();
    m_pRoot->UpdateStyle();
    m_byUnited = 0;
    if (!m_sContents.IsEmpty() && CanMeasure()) {
        CTxt_Parser parser;
        parser.GenFromNorvFormatStr(std::u16string(m_sContents.GetString(), m_sContents.GetLength()), this, 1,
                                    nullptr);
    }
    const KvParagraphs paragraphs = KvParagraphsOf(m_pRoot);
    if (paragraphs.empty()) {
        RestoreAfterExplode(snap);
        return S_OK;
    }
    CComPtr<IKvDbEntColl> coll;
    const HRESULT hr = KvCreateDbObject(DoEntColl, &coll);
    if (FAILED(hr)) {
        RestoreAfterExplode(snap);
        return hr;
    }
    if (paragraphs.size() > 1) {
        CComPtr<IKvDbEntColl> rows;
        Explode(&rows);
        LONG_PTR pos = 0;
        if (rows != nullptr)
            rows->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbEntity> entity;
            if (FAILED(rows->GetNext(&pos, &entity)))
                break;
            CComQIPtr<IKvDbText> row(entity);
            if (row == nullptr)
                continue;
            CComPtr<IKvDbEntColl> parts;
            row->Explode2AutoCad(&parts);
            KvAppendAll(coll, parts);
        }
    } else {
        ExplodeCompositeRow(paragraphs.front(), coll, true, &drawn);
    }
    RestoreAfterExplode(snap);
    *o_ppColl = coll.Detach();
    // A filled collection is a success, also for a text of several paragraphs.
    return S_OK;
}
