// KvSymbolEntity<T, Itf, Style, Qel, Category, EntityBase>, what every drafting-symbol entity T holds and
// answers alike over its entity base and its own interface Itf: the override map on the kind's key table, the
// paper scale, the style reference, its class id (T's coclass), its category name (the Mirrol string
// Category), its run-time wrapper Qel, and the relations that run through the style reference and the members
// T binds (T::BoundMembers(), with the text style's override key T::kTxtStyleOverride).
// KvSymbolHideFlag<Base> adds the symbol's own hide flag for the kinds whose interface has one.
//
// The property sheet is the kind's too, on what it gives: its style interface Style, the style group's
// property key T::kPropStyle (with the shared text height and scale keys) and their override keys
// T::kOvrTxtHeight and T::kOvrScale, its style copy with the overrides (T::BuildSelfStyle), its groups
// (T::PropGroups()), which keys are its own (T::IsOwnProp) and the values of its other own properties
// (T::GetKindProp, T::SetKindProp; a value set regenerates the symbol).
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IMatrix.h"
#include "host/idl/StyleRef.h"
#include "host/math/KvFinite.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/AtlCom.h"
#include "platform/com/CComVariant.h"
#include "platform/com/Guid.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"
#include "src/entity/KvCategoryName.h"
#include "src/symbol/CKvSymbolOverrideMap.h"
#include "src/symbol/CKvSymbolPropSheet.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/KvSymbolStyleOverrides.h"

#include <cmath>
#include <memory>
#include <span>

template <class T, class Itf, class Style, class Qel, UINT Category,
          class EntityBase = IKvDbEntityToProxyImpl<IKvDbEntity>>
class KvSymbolEntity : public EntityBase, public IDispatchImpl<Itf> {
public:
    using Entity = EntityBase;
    using Symbol = T;

    HRESULT SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) override {
        const CKvLibraryLock lock;
        return m_OverrideMap.Set(i_lKey, i_varVal);
    }
    HRESULT GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) override {
        const CKvLibraryLock lock;
        return m_OverrideMap.Get(i_lKey, o_pvarVal);
    }
    HRESULT SetOverrideMap(LONG_PTR i_lMapAddress) override {
        const CKvLibraryLock lock;
        return m_OverrideMap.CopyFromAddress(i_lMapAddress);
    }
    HRESULT GetOverrideMap(LONG_PTR* o_plMapAddress) override {
        return pravel::symbol::KvGiveValue(m_OverrideMap.Address(), o_plMapAddress);
    }

    HRESULT put_PaperScale(double i_dScale) override {
        if (!KvIsFinite(i_dScale))
            return E_INVALIDARG;
        m_dPaperScale = i_dScale;
        return S_OK;
    }
    HRESULT get_PaperScale(double* o_pdScale) override {
        return pravel::symbol::KvGiveValue(m_dPaperScale, o_pdScale);
    }
    // A factor that is not positive changes nothing; one that would take the paper scale out of range (to
    // infinity, or underflowing to 0) is refused.
    HRESULT SetScaleChange(double i_dFactor) override {
        if (!(i_dFactor > 0.0))
            return S_OK;
        if (!KvIsScale(m_dPaperScale * i_dFactor))
            return E_INVALIDARG;
        m_dPaperScale *= i_dFactor;
        return S_OK;
    }

    // IKvDbObject.
    HRESULT GetClassID(CLSID* o_pClsid) override {
        if (o_pClsid == nullptr)
            return E_POINTER;
        *o_pClsid = T::GetObjectCLSID();
        return S_OK;
    }
    HRESULT GetCategoryName(BSTR* o_pbsName) override {
        return pravel::entity::KvGiveCategoryName(o_pbsName, Category, E_POINTER);
    }
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override {
        if (o_ppWrapper == nullptr)
            return E_POINTER;
        *o_ppWrapper = new Qel(static_cast<T*>(this));
        return S_OK;
    }
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override {
        const CKvLibraryLock lock;
        if (io_ipColl == nullptr)
            return E_INVALIDARG;
        pravel::symbol::KvAddSymbolRelations(i_lRelnType, io_ipColl, m_ipStyleRef, Self().BoundMembers());
        return EntityBase::GetRelations(i_lRelnType, io_ipColl);
    }
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        EntityBase::UpdateRelation(i_lpIdMap, i_ipDb);
        pravel::symbol::KvUpdateSymbolRelations(i_lpIdMap, i_ipDb, m_ipStyleRef, Self().BoundMembers());
        return S_OK;
    }
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override {
        const CKvLibraryLock lock;
        const HRESULT hr = EntityBase::IsDirectRelateTo(i_lStatus, i_ipObj, o_pbRelate);
        if (FAILED(hr) || *o_pbRelate)
            return hr;
        pravel::symbol::KvSymbolRelatesTo(i_lStatus, i_ipObj, m_ipStyleRef, Self().BoundMembers(),
                                          o_pbRelate);
        return S_OK;
    }
    HRESULT DeduceStatusFromRelations() override {
        const CKvLibraryLock lock;
        CComVariant textStyle;
        m_OverrideMap.Get(T::kTxtStyleOverride, &textStyle);
        const bool modified = pravel::symbol::KvTakeModifiedStatus(m_ipStyleRef, Self().BoundMembers(),
                                                                   pravel::symbol::KvStyleRefOf(textStyle));
        this->SetStatus(modified ? KVDB_MODIFIED : KVDB_NOTHING_DEDUCED);
        return S_OK;
    }

    // The property sheet: the common groups, then the kind's.
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override {
        const CKvLibraryLock lock;
        const HRESULT hr = EntityBase::GetPropGroupColl(io_ipColl);
        if (FAILED(hr))
            return hr;
        return pravel::symbol::KvAppendSymbolPropGroups(io_ipColl, Self().PropGroups());
    }
    // The style group: the style's place among its owner's styles, and the text height and scale the style
    // copy with the overrides gives.
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override {
        const CKvLibraryLock lock;
        if (io_ipProp == nullptr)
            return E_INVALIDARG;
        LONG key = 0;
        io_ipProp->get_PropKey(&key);
        if (!T::IsOwnProp(key))
            return EntityBase::GetPropVal(io_ipProp);
        if (key == T::kPropStyle)
            return pravel::symbol::KvGetStylePosition(io_ipProp, ReferencedStyle(), uuidof<Style>());
        if (key == pravel::symbol::kSymbolPropTxtHeight || key == pravel::symbol::kSymbolPropScale) {
            CComPtr<Style> self;
            return pravel::symbol::KvGiveStyleSize(io_ipProp, key == pravel::symbol::kSymbolPropTxtHeight,
                                                   Me().BuildSelfStyle(&self) == S_OK ? self.p : nullptr);
        }
        return Me().GetKindProp(io_ipProp, key);
    }
    // A style chosen by its place (refused where there is none to choose), a size override, or the kind's
    // own value; the symbol regenerates after a value is taken.
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override {
        const CKvLibraryLock lock;
        if (i_ipProp == nullptr)
            return E_INVALIDARG;
        LONG key = 0;
        i_ipProp->get_PropKey(&key);
        if (!T::IsOwnProp(key))
            return EntityBase::SetPropVal(i_ipProp, io_ipInfluenced);
        HRESULT hr = S_OK;
        if (key == T::kPropStyle) {
            CComPtr<Style> style;
            hr = pravel::symbol::KvStyleAtPosition(i_ipProp, ReferencedStyle(), uuidof<Style>(),
                                                   reinterpret_cast<void**>(&style));
            // No current style, no owner to walk or no style at that place: nothing to choose.
            if (hr != S_OK)
                return FAILED(hr) ? hr : E_INVALIDARG;
            hr = ReferStyle(style);
        } else if (key == pravel::symbol::kSymbolPropTxtHeight || key == pravel::symbol::kSymbolPropScale) {
            hr = pravel::symbol::KvSetSizeOverride(
                i_ipProp, m_OverrideMap,
                key == pravel::symbol::kSymbolPropTxtHeight ? T::kOvrTxtHeight : T::kOvrScale);
        } else {
            hr = Me().SetKindProp(i_ipProp, key);
        }
        if (FAILED(hr))
            return hr;
        Me().Generate();
        return S_OK;
    }

    // For tests.
    const CKvSymbolOverrideMap& OverrideMap() const { return m_OverrideMap; }

protected:
    // The key table lives as long as the program (the kind's constant table).
    explicit KvSymbolEntity(std::span<const KvOverrideKey> i_Keys) : m_OverrideMap(i_Keys) {}

    // The members every symbol makes first, the attribute data given: its style reference and its display
    // data; the kind's own follow.
    pravel::symbol::KvSymbolMemberMaker MakeSymbolMembers() {
        pravel::symbol::KvSymbolMemberMaker make(this->m_ipAttData == nullptr ? E_OUTOFMEMORY : S_OK);
        make.Db(DoStyleRef, m_ipStyleRef).Made([this] { return this->CreateDispData(); }, this->m_ipDispData);
        return make;
    }
    // The end of the construction after the members were made (MakeSymbolMembers' answer): a symbol whose
    // members could not all be made is not made at all; a made one starts with its initial style status.
    HRESULT ConstructSymbol(HRESULT i_hrMembers) {
        if (FAILED(i_hrMembers))
            return i_hrMembers;
        this->SetStatus(kInitialStyleStatus);
        return S_OK;
    }

    // The opening of a copy: nothing for the symbol itself (S_OK, no source given), E_INVALIDARG for null,
    // then the common data; o_ipSource the source as the kind's interface, S_FALSE for a source of another
    // kind. The kind's values follow where the source is given.
    HRESULT CopyCommonFrom(IKvDbObject* i_ipSource, CComPtr<Itf>& o_ipSource) {
        if (this->IsCopyFromSelf(i_ipSource))
            return S_OK;
        if (i_ipSource == nullptr)
            return E_INVALIDARG;
        const HRESULT hr = EntityBase::CopyFrom(i_ipSource);
        if (FAILED(hr))
            return hr;
        if (FAILED(i_ipSource->QueryInterface(&o_ipSource)) || o_ipSource == nullptr)
            return S_FALSE;
        return S_OK;
    }

    // What a copy takes from a source of its kind after the kind's own values: the override map (its
    // objects shared), the paper scale and the display data.
    void CopySymbolShared(Itf* i_ipSource) {
        LONG_PTR map = 0;
        if (SUCCEEDED(i_ipSource->GetOverrideMap(&map)))
            SetOverrideMap(map);
        double paper = m_dPaperScale;
        if (SUCCEEDED(i_ipSource->get_PaperScale(&paper)))
            m_dPaperScale = paper;
        CComQIPtr<IKvDbEntity> entity(i_ipSource);
        CComPtr<IKvDispData> disp;
        if (entity != nullptr && SUCCEEDED(entity->GetDispData(&disp)) && disp != nullptr)
            this->m_ipDispData->CopyFrom(disp);
    }

    // The status spread over the entity base and the style reference.
    HRESULT DiffuseToStyle(LONG i_lStatus) {
        const CKvLibraryLock lock;
        EntityBase::DiffuseStatus(i_lStatus);
        m_ipStyleRef->DiffuseStatus(i_lStatus);
        return S_OK;
    }

    // The kind's record after the common data, its fields written by i_Write (given the record writer).
    template <class Write>
    HRESULT SaveSymbolRecord(IStream* i_ipStream, IKvDataBase* i_ipDb, Write i_Write) {
        const CKvLibraryLock lock;
        KvSymbolRecordOut out(i_ipStream, i_ipDb, EntityBase::SaveData(i_ipStream, i_ipDb));
        i_Write(out);
        return out.Result();
    }
    // The kind's record after the common data, read by i_Read (given the record reader and a new Record, a
    // KvSymbolLoaded) field by field. A load replaces what the symbol held, and only once the whole record
    // was read: at the commit i_Take takes the kind's values from the record, then the paper scale and the
    // overrides are taken.
    template <class Record, class Read, class Take>
    HRESULT LoadSymbolRecord(IStream* i_ipStream, IKvDataBase* i_ipDb, Read i_Read, Take i_Take) {
        const CKvLibraryLock lock;
        auto record = std::make_shared<Record>();
        KvSymbolRecordIn in(i_ipStream, i_ipDb, this->m_LoadCommit, EntityBase::LoadData(i_ipStream, i_ipDb));
        i_Read(in, *record);
        if (const HRESULT hr = in.Result(); FAILED(hr))
            return hr;
        this->m_LoadCommit.Defer([this, record, i_Take] {
            i_Take(*record);
            m_dPaperScale = record->dPaperScale;
            m_OverrideMap.Replace(std::move(record->overrides));
        });
        return S_OK;
    }

    // The style copy with the overrides set through the kind's setters, for a kind that draws with the
    // host's default style (made by i_MakeDefault) where its reference refers to no style of its kind:
    // S_FALSE and null without a style reference, E_INVALIDARG for a null out-pointer, else the first
    // failure.
    template <class MakeDefault>
    HRESULT MakeStyleCopy(Style** o_ppStyle, MakeDefault i_MakeDefault,
                          std::span<const pravel::symbol::KvStyleSetter<Style>> i_Setters) const {
        const CKvLibraryLock lock;
        if (o_ppStyle == nullptr)
            return E_INVALIDARG;
        *o_ppStyle = nullptr;
        if (m_ipStyleRef == nullptr)
            return S_FALSE;
        CComPtr<Style> copy = pravel::symbol::KvCloneReferencedStyle<Style>(m_ipStyleRef);
        HRESULT hr = S_OK;
        if (copy == nullptr)
            hr = pravel::symbol::KvMadeMember(i_MakeDefault(&copy), copy);
        if (SUCCEEDED(hr))
            hr = pravel::symbol::KvApplyStyleOverrides<Style>(m_OverrideMap, copy, i_Setters);
        if (FAILED(hr))
            return hr;
        *o_ppStyle = copy.Detach();
        return S_OK;
    }

    // A scaling transform scales the symbol: its scale override becomes the matrix's scale times the style
    // copy's scale (1 where the copy gives none). The frame, cut and weld kinds make the style copy before
    // they look at the scale (a copy takes a database id whether or not it is used), the datum and
    // roughness kinds only for a finite scale that is not 1.
    void ScaleByTransform(IMatrix* i_ipMat, bool i_bStyleCopyFirst) {
        const double factor = pravel::symbol::KvMatrixScale(i_ipMat);
        const bool scales = std::fabs(factor - 1.0) > 1e-10;
        if (!i_bStyleCopyFirst && (!std::isfinite(factor) || !scales))
            return;
        double styleScale = 1.0;
        CComPtr<Style> self;
        if (Me().BuildSelfStyle(&self) != S_OK || self == nullptr || FAILED(self->get_Scale(&styleScale)))
            styleScale = 1.0;
        if (scales)
            m_OverrideMap.Set(T::kOvrScale, CComVariant(factor * styleScale));
    }

    // The box of what the symbol shows; an empty box while it shows nothing (the entity base would
    // generate an empty display again to measure it).
    void RecalcBox() {
        VARIANT_BOOL empty = VARIANT_TRUE;
        this->m_ipDispData->IsEmpty(&empty);
        if (empty != VARIANT_FALSE)
            this->m_Box = KvEntityBox();
        else
            this->CalBox();
    }

    // The referenced style as the kind's style interface, or null.
    CComPtr<Style> ReferencedStyle() const { return pravel::symbol::KvReferencedStyle<Style>(m_ipStyleRef); }
    // The referenced style with a new reference (null when there is none); E_INVALIDARG for a null
    // out-pointer.
    HRESULT GiveStyle(Style** o_ppStyle) const {
        const CKvLibraryLock lock;
        if (o_ppStyle == nullptr)
            return E_INVALIDARG;
        *o_ppStyle = ReferencedStyle().Detach();
        return S_OK;
    }
    // The style reference made to refer to the style; nothing for null.
    HRESULT ReferStyle(Style* i_ipStyle) {
        const CKvLibraryLock lock;
        return pravel::symbol::KvReferStyle(m_ipStyleRef, i_ipStyle);
    }

    CKvSymbolOverrideMap m_OverrideMap;
    double m_dPaperScale = 1.0;
    CComPtr<StyleRef> m_ipStyleRef;

private:
    static constexpr LONG kInitialStyleStatus = 0x200000;

    const T& Self() const { return static_cast<const T&>(*this); }
    T& Me() { return static_cast<T&>(*this); }
};

// The symbol's own hide flag (0 or 1) besides the attribute data's hide flag of every entity.
template <class Base>
class KvSymbolHideFlag : public Base {
public:
    HRESULT GetHideFlag(BYTE* o_pbyHide) override {
        return pravel::symbol::KvGiveValue(m_byUnHide, o_pbyHide);
    }
    HRESULT SetHideFlag(BYTE i_byHide) override {
        m_byUnHide = i_byHide != 0 ? 1 : 0;
        return S_OK;
    }
    using Base::Entity::GetHideFlag;
    using Base::Entity::SetHideFlag;

protected:
    using Base::Base;

    BYTE m_byUnHide = 0;
};

// The blanking border of a symbol that blanks what lies under it, over its hide flag (Base a
// KvSymbolHideFlag): the solid painted before the symbol's pieces, and whether blanking is on. The kind
// builds its border in T::BuildBorder() through RebuildBorder; a kind that leaves a border pending settles it
// in T::SettleBorder() before the border is painted.
template <class Base>
class KvSymbolBlanking : public Base {
public:
    HRESULT get_HideBorder(IKvDbSolid** o_ppBorder) override {
        return pravel::symbol::KvGiveHideBorder(m_ipHideBorder, o_ppBorder);
    }
    HRESULT put_HideBorder(IKvDbSolid* i_ipBorder) override {
        pravel::symbol::KvPutHideBorder(m_ipHideBorder, m_lBlankingEnabled, i_ipBorder);
        return S_OK;
    }
    // The border first (built now when there is none while blanking is on; a hidden symbol paints none),
    // then the pieces; a symbol that shows nothing yet generates first.
    HRESULT Draw(IKvGiDevice* i_ipDevice) override {
        const CKvLibraryLock lock;
        pravel::symbol::KvPaintBorderFirst(
            i_ipDevice, this->m_ipDispData, this->m_byUnHide != 0, [this] { Kind().Generate(); },
            [this] {
                Kind().SettleBorder();
                if (m_ipHideBorder == nullptr && m_lBlankingEnabled != 0)
                    Kind().BuildBorder();
                return m_ipHideBorder.p;
            });
        return Base::Entity::Draw(i_ipDevice);
    }

    // For tests.
    LONG BlankingEnabled() const { return m_lBlankingEnabled; }

protected:
    using Base::Base;

    // Blanking on, and the border i_Make makes into the place it is given; one it does not make (an answer
    // other than S_OK, or no solid) turns blanking off.
    template <class Make>
    void RebuildBorder(Make i_Make) {
        m_ipHideBorder.Release();
        m_lBlankingEnabled = 1;
        if (i_Make(&m_ipHideBorder) != S_OK || m_ipHideBorder == nullptr) {
            m_ipHideBorder.Release();
            m_lBlankingEnabled = 0;
        }
    }
    // Nothing is left pending (a kind that leaves its border pending hides this).
    void SettleBorder() {}

    CComPtr<IKvDbSolid> m_ipHideBorder;
    LONG m_lBlankingEnabled = 1;

private:
    typename Base::Symbol& Kind() { return static_cast<typename Base::Symbol&>(*this); }
};
