// The property sheet of the attribute classes (CKvAttribute, CKvAttributeDefine): three groups of their own
// instead of the entity's common group, each property captioned and described by one Mirrol string.
//
//   group            key  string  property
//   42338 common     16   42339   layer
//                    17   42340   line type
//                    19   42774   line-type scale (the definition's sheet only; range 0 .. numeric limit)
//                    18   42341   line width
//                    15   42342   colour
//   42310 position   121  42298   insertion point (a point property)
//   42294 text       152  42343   tag (read-only in the attribute's sheet)
//                    153  42347   prompt (the definition's sheet only)
//                    154  42344   value / default value
//                    120  42291   text style, its place in the style table less 1
//                    125  42345   text height
//                    126  42325   rotation in degrees (format unit 1)
//
// The layer, line type, line width and line-type scale are coded as the common properties code them
// (KvCommonProps.h): a line width of -0.02 is the by-block flag within the distance tolerance. Colour: the
// definition codes it as the common property; the attribute as a 16-bit value, 251 by layer and 252 by block
// (extended data 0), any other flag 0 with the RGB value as the property's extended data.
//
// Decision: both classes read and write the line-type scale (key 19), which both filters match, although
// the attribute's sheet does not list it.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbText.h"

#include <span>

inline constexpr LONG KVPROP_ATTRIB_TAG = 152;
inline constexpr LONG KVPROP_ATTRIB_PROMPT = 153;
inline constexpr LONG KVPROP_ATTRIB_VALUE = 154;

namespace pravel::entity {

// A string row of the text group.
struct KvAttribStringProp {
    LONG lKey;
    UINT nCaption;
    bool bReadOnly;
};

// What differs between the two classes' sheets.
struct KvAttribSheet {
    bool bOwnColorCode;     // the attribute's 251 / 252 colour code
    bool bLineTypeScaleRow; // the common group lists key 19
    std::span<const KvAttribStringProp> strings;
};

// Appends the three groups; properties that cannot be made are left out. S_OK.
HRESULT AppendAttribPropGroups(IKvDbPropertyGroupColl* io_ipColl, const KvAttribSheet& i_Sheet);
// The keys 15 to 19, 120, 121, 125 and 126 of the entity's attribute data and text; S_FALSE, property
// untouched, for any other key.
HRESULT GetAttribPropVal(IKvAttribData* i_ipAttData, IKvDbText* i_ipText, IKvDbProperty* io_ipProp,
                         const KvAttribSheet& i_Sheet);
// The same keys set; o_bGenerate tells whether the entity is to generate (the text keys). S_FALSE for any
// other key; a text style place the table does not have changes nothing and gives S_FALSE.
HRESULT SetAttribPropVal(IKvAttribData* i_ipAttData, IKvDbText* i_ipText, IKvDbProperty* i_ipProp,
                         const KvAttribSheet& i_Sheet, bool& o_bGenerate);
// The property's value as a string (a value of another type converted); the conversion's error otherwise.
HRESULT AttribPropString(IKvDbProperty* i_ipProp, CComBSTR& o_bs);

} // namespace pravel::entity
