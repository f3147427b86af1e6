// The host's symbol styles (host/idl/IKvSymbolStyles.h): CKvLeaderStyle, CKvGeoTolStyle, CKvRoughStyle,
// CKvWeldStyle, CKvDatumStyle and CKvCutsStyle, database objects through CKvHostDbObjectImpl whose fields,
// getters, puts and record are made from the property lists of the interfaces. Clone gives a registered copy
// with the same owner; a copy refers to the same text style and line types as its source.
//
// The record holds the properties in list order: LEN as binary64; CODE and FLAG as int32; TEXT as an int32
// count of UTF-16 code units and the units; COLOR as the encoded int32 colour; LTYPE and TXTSTYLE as the
// object's id value (int32, 0 for none; found again among the registered objects); LEADER as the leader
// style's own fields. A value outside its range marks the record damaged.
#pragma once

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/db/KvStyleValues.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <string>

// The copy of another style's fields (the same class) for CopyFrom, object references included.
struct IKvHostStyleFields : IUnknown {
    // The id lets QueryInterface find this interface on a style, which is how CopyFrom and
    // KvTakeLeaderStyle reach the fields of an object they know only by a public interface.
    PRAVEL_UUID(IKvHostStyleFields, "{A61F3D08-7C2E-4B95-8E41-0D9B5C7A23F6}");
    // Points at the object's own m_Fields, not at a copy, so it may be used only while the object
    // is held. The type is lost here: the caller must know that the object is of the class whose
    // HostFields it casts to.
    virtual const void* StyleFields() = 0;

protected:
    // Protected and not virtual, so that nobody can delete a style through this interface; its
    // life is ruled by its reference count.
    ~IKvHostStyleFields() = default;
};

// The kind of a property in a list is pasted onto these prefixes to choose its storage type, its
// write, its read and its accessors. A new kind therefore needs an entry in each of the four
// groups: TYPE, WRITE, READ and IMPL.
#define PRAVEL_STYLE_TYPE_LEN double
#define PRAVEL_STYLE_TYPE_TXTH double
#define PRAVEL_STYLE_TYPE_CODE SHORT
#define PRAVEL_STYLE_TYPE_FLAG VARIANT_BOOL
#define PRAVEL_STYLE_TYPE_TEXT std::u16string
#define PRAVEL_STYLE_TYPE_COLOR LONG
// The two object kinds are held by smart pointers, so copying a HostFields as a whole also takes a
// reference to the same line type or text style, and the old one is released.
#define PRAVEL_STYLE_TYPE_LTYPE CComPtr<IKvDbObject>
#define PRAVEL_STYLE_TYPE_TXTSTYLE CComPtr<IKvTxtStyle>
// The leader values are stored by value inside the holding style. KvLeaderFields is declared only
// after CKvLeaderStyle, so the leader style's own property list cannot contain a LEADER property.
#define PRAVEL_STYLE_TYPE_LEADER KvLeaderFields
// Turns one list entry into a member with its default, so a new style starts with the defaults of
// the list. For example, an entry of kind LEN with member gap and default 2.0 becomes "double gap
// = 2.0;". The range plays no part here, so a default has to lie within it by the care of whoever
// edits the list.
#define PRAVEL_STYLE_FIELD(kind, Name, member, def, lo, hi) PRAVEL_STYLE_TYPE_##kind member = def;

// The write entries are whole statements that use the names i_Fields and io_Writer, so
// WriteHostFields must keep these parameter names. They take lo and hi only to have the same shape
// as the read entries; nothing is checked on writing.
#define PRAVEL_STYLE_WRITE_LEN(member, lo, hi) io_Writer.F64(i_Fields.member);
#define PRAVEL_STYLE_WRITE_TXTH(member, lo, hi) io_Writer.F64(i_Fields.member);
#define PRAVEL_STYLE_WRITE_CODE(member, lo, hi) KvWriteShort(i_Fields.member, io_Writer);
#define PRAVEL_STYLE_WRITE_FLAG(member, lo, hi) KvWriteShort(i_Fields.member, io_Writer);
#define PRAVEL_STYLE_WRITE_TEXT(member, lo, hi) io_Writer.Str(i_Fields.member);
#define PRAVEL_STYLE_WRITE_COLOR(member, lo, hi) io_Writer.I32(i_Fields.member);
#define PRAVEL_STYLE_WRITE_LTYPE(member, lo, hi) KvWriteObjRef(i_Fields.member, io_Writer);
#define PRAVEL_STYLE_WRITE_TXTSTYLE(member, lo, hi) KvWriteObjRef(i_Fields.member, io_Writer);
// Puts the leader values in the middle of the holder's record, at the place of the property in the
// list. KvReadLeaderFields has to consume exactly the same values, or each property after it is
// read from the wrong place.
#define PRAVEL_STYLE_WRITE_LEADER(member, lo, hi) KvWriteLeaderFields(i_Fields.member, io_Writer);
#define PRAVEL_STYLE_WRITE(kind, Name, member, def, lo, hi) PRAVEL_STYLE_WRITE_##kind(member, lo, hi)

// Each read entry ends in && and has no semicolon, so a whole list becomes one condition that
// ReadHostFields closes with true. Two entries of kinds LEN and FLAG give "return KvReadLen(...)&&
// KvReadFlag(...)&& true;". The first failing read ends the chain: the fields after it are not
// read, while those before it have already been stored in o_Fields.
#define PRAVEL_STYLE_READ_LEN(member, lo, hi) KvReadLen(io_Reader, o_Fields.member)&&
#define PRAVEL_STYLE_READ_TXTH(member, lo, hi) KvReadLen(io_Reader, o_Fields.member)&&
// CODE is the one kind that uses lo and hi, here and in its put, so the record and the property
// accept values against the same bounds from the list. For the other kinds the bounds in the list
// have no effect.
#define PRAVEL_STYLE_READ_CODE(member, lo, hi) KvReadCode(io_Reader, o_Fields.member, lo, hi)&&
#define PRAVEL_STYLE_READ_FLAG(member, lo, hi) KvReadFlag(io_Reader, o_Fields.member)&&
#define PRAVEL_STYLE_READ_TEXT(member, lo, hi) io_Reader.Str(o_Fields.member)&&
#define PRAVEL_STYLE_READ_COLOR(member, lo, hi) KvReadColor(io_Reader, o_Fields.member)&&
#define PRAVEL_STYLE_READ_LTYPE(member, lo, hi) KvReadObjRef(io_Reader, o_Fields.member)&&
#define PRAVEL_STYLE_READ_TXTSTYLE(member, lo, hi) KvReadObjRef(io_Reader, o_Fields.member)&&
#define PRAVEL_STYLE_READ_LEADER(member, lo, hi) KvReadLeaderFields(io_Reader, o_Fields.member)&&
#define PRAVEL_STYLE_READ(kind, Name, member, def, lo, hi) PRAVEL_STYLE_READ_##kind(member, lo, hi)

// The accessor entries expand inside the class and work on m_Fields directly. Getters and puts
// pass the field to helpers that return the HRESULT, so argument checks belong in those helpers
// and hold for each property of the kind.
#define PRAVEL_STYLE_IMPL_LEN(Name, member, lo, hi)                                                          \
    HRESULT get_##Name(double* o_pdValue) override {                                                         \
        return KvStyleGet(m_Fields.member, o_pdValue);                                                       \
    }                                                                                                        \
    HRESULT put_##Name(double i_dValue) override {                                                           \
        return KvStylePutLen(m_Fields.member, i_dValue);                                                     \
    }
// Differs from LEN only in its getter, whose interface has an additional SHORT argument. The
// argument is unnamed and ignored: the stored height is returned whatever is passed. Storage, put
// and record are the same as for LEN.
#define PRAVEL_STYLE_IMPL_TXTH(Name, member, lo, hi)                                                         \
    HRESULT get_##Name(SHORT, double* o_pdValue) override {                                                  \
        return KvStyleGet(m_Fields.member, o_pdValue);                                                       \
    }                                                                                                        \
    HRESULT put_##Name(double i_dValue) override {                                                           \
        return KvStylePutLen(m_Fields.member, i_dValue);                                                     \
    }
#define PRAVEL_STYLE_IMPL_CODE(Name, member, lo, hi)                                                         \
    HRESULT get_##Name(SHORT* o_psValue) override {                                                          \
        return KvStyleGet(m_Fields.member, o_psValue);                                                       \
    }                                                                                                        \
    HRESULT put_##Name(SHORT i_sValue) override {                                                            \
        return KvStylePutCode(m_Fields.member, i_sValue, lo, hi);                                            \
    }
#define PRAVEL_STYLE_IMPL_FLAG(Name, member, lo, hi)                                                         \
    HRESULT get_##Name(VARIANT_BOOL* o_pvbValue) override {                                                  \
        return KvStyleGet(m_Fields.member, o_pvbValue);                                                      \
    }                                                                                                        \
    HRESULT put_##Name(VARIANT_BOOL i_vbValue) override {                                                    \
        return KvStylePutFlag(m_Fields.member, i_vbValue);                                                   \
    }
#define PRAVEL_STYLE_IMPL_TEXT(Name, member, lo, hi)                                                         \
    HRESULT get_##Name(BSTR* o_pbsValue) override {                                                          \
        return KvGetText(m_Fields.member, o_pbsValue);                                                       \
    }                                                                                                        \
    HRESULT put_##Name(BSTR i_bsValue) override {                                                            \
        return KvPutText(m_Fields.member, i_bsValue);                                                        \
    }
// The field holds a plain LONG and not a colour object. The getter and the put convert between
// that number and IKvColor, so the style keeps no reference to the object it was given.
#define PRAVEL_STYLE_IMPL_COLOR(Name, member, lo, hi)                                                        \
    HRESULT get_##Name(IKvColor** o_ppColor) override {                                                      \
        return KvStyleGetColor(m_Fields.member, o_ppColor);                                                  \
    }                                                                                                        \
    HRESULT put_##Name(IKvColor* i_ipColor) override {                                                       \
        return KvStylePutColor(m_Fields.member, i_ipColor);                                                  \
    }
// The put takes the pointer without a check: null is accepted and clears the reference, and S_OK
// is the only result. The assignment takes a reference to the new object and releases the old one.
#define PRAVEL_STYLE_IMPL_LTYPE(Name, member, lo, hi)                                                        \
    HRESULT get_##Name(IKvDbObject** o_ppObj) override {                                                     \
        return KvStyleGetObj(m_Fields.member.p, o_ppObj);                                                    \
    }                                                                                                        \
    HRESULT put_##Name(IKvDbObject* i_ipObj) override {                                                      \
        m_Fields.member = i_ipObj;                                                                           \
        return S_OK;                                                                                         \
    }
// The same as LTYPE but typed as IKvTxtStyle. The style is shared and not copied, so a later
// change to that text style is seen through each symbol style that refers to it.
#define PRAVEL_STYLE_IMPL_TXTSTYLE(Name, member, lo, hi)                                                     \
    HRESULT get_##Name(IKvTxtStyle** o_ppObj) override {                                                     \
        return KvStyleGetObj(m_Fields.member.p, o_ppObj);                                                    \
    }                                                                                                        \
    HRESULT put_##Name(IKvTxtStyle* i_ipObj) override {                                                      \
        m_Fields.member = i_ipObj;                                                                           \
        return S_OK;                                                                                         \
    }
// Leader values pass by copy in both directions. The getter makes a new leader style each time, so
// changing the object it returns leaves this style as it was; to change a leader value, a caller
// gets the style, changes it and puts it back. The put copies the values and does not keep the
// given object.
#define PRAVEL_STYLE_IMPL_LEADER(Name, member, lo, hi)                                                       \
    HRESULT get_##Name(IKvLeaderStyle** o_ppStyle) override {                                                \
        return KvNewLeaderStyle(m_Fields.member, o_ppStyle);                                                 \
    }                                                                                                        \
    HRESULT put_##Name(IKvLeaderStyle* i_ipStyle) override {                                                 \
        return KvTakeLeaderStyle(i_ipStyle, m_Fields.member);                                                \
    }
// Drops the default, which matters only to the member declaration, and hands the rest to the entry
// of the kind.
#define PRAVEL_STYLE_IMPL(kind, Name, member, def, lo, hi) PRAVEL_STYLE_IMPL_##kind(Name, member, lo, hi)

// One style class: Cls over the interface Itf, with the property list Props and the class id Clsid.
#define PRAVEL_HOST_STYLE_CLASS(Cls, Itf, Props, Extra)                                                      \
    class Cls : public CKvHostObjectRoot,                                                                    \
                public IDispatchImpl<Itf>,                                                                   \
                public CKvHostDbObjectImpl<Cls>,                                                             \
                public IKvHostStyleFields {                                                                  \
    public:                                                                                                  \
        BEGIN_COM_MAP(Cls)                                                                                   \
        COM_INTERFACE_ENTRY(Itf)                                                                             \
        COM_INTERFACE_ENTRY(IKvHostStyleFields)                                                              \
        PRAVEL_HOST_DB_OBJECT_ENTRIES(Itf)                                                                   \
        END_COM_MAP()                                                                                        \
        struct HostFields {                                                                                  \
            Props(PRAVEL_STYLE_FIELD)                                                                        \
        };                                                                                                   \
        HostFields m_Fields;                                                                                 \
        static const CLSID& HostClassID();                                                                   \
        static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {                \
            Props(PRAVEL_STYLE_WRITE)                                                                        \
        }                                                                                                    \
        static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {                       \
            return Props(PRAVEL_STYLE_READ) true;                                                            \
        }                                                                                                    \
        const void* StyleFields() override { return &m_Fields; }                                             \
        HRESULT CopyFrom(IKvDbObject* i_ipSource) override {                                                 \
            const HRESULT hr = CKvHostDbObjectImpl<Cls>::CopyFrom(i_ipSource);                               \
            CComQIPtr<IKvHostStyleFields> source(i_ipSource);                                                \
            if (hr == S_OK && source && source.p != static_cast<IKvHostStyleFields*>(this))                  \
                m_Fields = *static_cast<const HostFields*>(source->StyleFields());                           \
            return hr;                                                                                       \
        }                                                                                                    \
        Props(PRAVEL_STYLE_IMPL) Extra                                                                       \
    };

// The class macro expands the property list four times: for the members, the writer, the reader
// and the accessors. One order thus rules both directions of the record, and moving, adding or
// removing a list entry changes the record's layout. CopyFrom runs the base class's copy first and
// takes the fields only after S_OK, because its cast relies on the source being of the same class;
// a source that is the object itself is skipped. This class comes first since the others store its
// HostFields. The empty last argument means no additional members.
PRAVEL_HOST_STYLE_CLASS(CKvLeaderStyle, IKvLeaderStyle, PRAVEL_LEADER_STYLE_PROPS, )

// The leader values that the other styles hold: CKvLeaderStyle's own fields.
using KvLeaderFields = CKvLeaderStyle::HostFields;
// The two functions must be declared ahead of the classes below, whose inline WriteHostFields and
// ReadHostFields call them for a LEADER property.
void KvWriteLeaderFields(const KvLeaderFields& i_Fields, CKvRecordWriter& io_Writer);
bool KvReadLeaderFields(CKvRecordReader& io_Reader, KvLeaderFields& o_Fields);
// A new leader style with the values; the values of a given leader style (E_INVALIDARG for null or one that
// is not the host's).
HRESULT KvNewLeaderStyle(const KvLeaderFields& i_Fields, IKvLeaderStyle** o_ppStyle);
// Serves as the put of LEADER properties with the holder's own field as o_Fields: on E_INVALIDARG
// that field is unchanged, and on S_OK all of its values are replaced together.
HRESULT KvTakeLeaderStyle(IKvLeaderStyle* i_ipStyle, KvLeaderFields& o_Fields);

// The last argument adds a method that is no property, so it has no field and no place in the
// record. It is declared here and defined in the source file.
PRAVEL_HOST_STYLE_CLASS(CKvGeoTolStyle, IKvGeoTolStyle, PRAVEL_GEOTOL_STYLE_PROPS,
                        HRESULT GetAltVal(double i_dValue, BSTR* o_pbsText) override;)
PRAVEL_HOST_STYLE_CLASS(CKvRoughStyle, IKvRoughStyle, PRAVEL_ROUGH_STYLE_PROPS, )
PRAVEL_HOST_STYLE_CLASS(CKvWeldStyle, IKvWeldStyle, PRAVEL_WELD_STYLE_PROPS, )
PRAVEL_HOST_STYLE_CLASS(CKvDatumStyle, IKvDatumStyle, PRAVEL_DATUM_STYLE_PROPS, )
PRAVEL_HOST_STYLE_CLASS(CKvCutsStyle, IKvCutsStyle, PRAVEL_CUTS_STYLE_PROPS, )
