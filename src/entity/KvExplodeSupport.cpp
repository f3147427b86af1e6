/*
 * Carries text and attributes over into new entities when a text is broken up. Tree work starts
 * from the handle GetRoot gives, which is cast to the root chapter; KvEnsureParagraph supplies the
 * paragraph that KvInsertCopies can fill, and KvStoreAndUnite then turns the finished tree into
 * stored contents. Points are turned through a matrix built once per KvTurnAbout, and host objects
 * that cannot be made lead to a null or an unturned point instead of an error code.
 */
#include "src/entity/KvExplodeSupport.h"

#include "host/idl/ILine.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

CKvGlyphCompParagraph* KvEnsureParagraph(IKvDbText* i_ipText) {
    LONG_PTR handle = 0;
    if (i_ipText == nullptr || FAILED(i_ipText->GetRoot(&handle)) || handle == 0)
        return nullptr;
    auto* root = reinterpret_cast<CKvGlyphCompChapter*>(handle);
    const KvParagraphs paragraphs = KvParagraphsOf(root);
    if (!paragraphs.empty())
        return paragraphs.front();
    CKvGlyphCompParagraph* paragraph = root->CreateParagraph();
    if (paragraph == nullptr)
        return nullptr;
    root->Insert(nullptr, paragraph);
    paragraph->Update();
    paragraph->Select(CARETPOS_AUTO);
    return paragraph;
}

CKvGlyph* KvInsertCopies(CKvGlyphCompParagraph* i_pParagraph, const std::vector<CKvGlyph*>& i_Glyphs) {
    if (i_pParagraph == nullptr)
        return nullptr;
    CKvGlyph* last = nullptr;
    // Null glyphs and failed copies are skipped without breaking the chain: for A, null, B the
    // copy of B goes in right after the copy of A. The source glyphs stay where they are.
    for (CKvGlyph* glyph : i_Glyphs) {
        CKvGlyph* copy = glyph != nullptr ? glyph->Copy() : nullptr;
        if (copy == nullptr)
            continue;
        i_pParagraph->Insert(last, copy);
        last = copy;
    }
    return last;
}

CComPtr<IKvAttribData> KvCopyAttData(IKvDbEntity* i_ipEntity) {
    CComPtr<IKvAttribData> source;
    CComPtr<IKvAttribData> copy;
    if (i_ipEntity == nullptr || FAILED(i_ipEntity->GetAttData(&source)) || source == nullptr)
        return copy;
    if (FAILED(KvCreateDbObject(DoAttribData, &copy)) || copy == nullptr)
        return CComPtr<IKvAttribData>();
    copy->CopyFrom(source);
    return copy;
}

KvTurnAbout::KvTurnAbout(const XYZ& i_Centre, double i_dAngle) {
    // Every early return leaves m_bActive false, and Turned then hands points back unchanged.
    if (!KvIsRotated(i_dAngle))
        return;
    CComPtr<IMatrix> mat;
    CComPtr<IVector> axis;
    CComPtr<ILine> line;
    if (FAILED(KvCreateMathObject(MoMatrix, &mat)) || FAILED(KvCreateMathObject(MoVector, &axis)) ||
        FAILED(KvCreateMathObject(MoLine, &line)))
        return;
    CComPtr<IXYZ> centre = KvNewPoint(i_Centre);
    if (centre == nullptr)
        return;
    axis->PutXYZ(0.0, 0.0, 1.0);
    mat->Init();
    // The line needs both its point and its direction before Rotate uses it as the axis.
    line->SetPt(centre);
    line->SetDir(axis);
    mat->Rotate(i_dAngle, line);
    // The turn becomes active only once the host matrix has been copied into m_Mat, so Turned
    // needs no host object afterwards.
    m_bActive = SUCCEEDED(mat->GetCMatrix(&m_Mat));
}

XYZ KvTurnAbout::Turned(XYZ i_Pt) const {
    if (m_bActive)
        i_Pt.Trans(m_Mat);
    return i_Pt;
}

CComPtr<IXYZ> KvNewPoint(const XYZ& i_Pt) {
    CComPtr<IXYZ> pt;
    if (SUCCEEDED(KvCreateMathObject(MoXYZ, &pt)) && pt != nullptr)
        pt->PutXYZ(i_Pt.x, i_Pt.y, i_Pt.z);
    return pt;
}

XYZ KvPointOf(IXYZ* i_ipPt) {
    XYZ p;
    if (i_ipPt != nullptr)
        i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
    return p;
}

// The text must not be null. The markup is taken from the tree before SetContents stores it, and
// the root is asked for only after that, so the update reaches the root the text has by then.
void KvStoreAndUnite(IKvDbText* i_ipText) {
    CComBSTR markup;
    i_ipText->GetNorvFormatStr(&markup);
    i_ipText->SetContents(markup);
    LONG_PTR handle = 0;
    if (SUCCEEDED(i_ipText->GetRoot(&handle)) && handle != 0)
        reinterpret_cast<CKvGlyphCompChapter*>(handle)->Update();
    i_ipText->UniteGlyph();
}

void KvAppendTo(IKvDbEntColl* i_ipColl, IUnknown* i_ipEntity) {
    CComPtr<IKvDbEntity> entity;
    if (i_ipColl != nullptr && i_ipEntity != nullptr &&
        SUCCEEDED(i_ipEntity->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity))))
        i_ipColl->AddTail(entity, nullptr);
}

void KvAppendAll(IKvDbEntColl* i_ipTo, IKvDbEntColl* i_ipFrom) {
    if (i_ipTo == nullptr || i_ipFrom == nullptr)
        return;
    // A position of 0 marks the end, so an empty collection appends nothing. A failing GetNext
    // stops the loop and keeps what was appended so far, while a null entity is only passed over.
    LONG_PTR pos = 0;
    i_ipFrom->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> entity;
        if (FAILED(i_ipFrom->GetNext(&pos, &entity)))
            break;
        if (entity != nullptr)
            i_ipTo->AddTail(entity, nullptr);
    }
}
