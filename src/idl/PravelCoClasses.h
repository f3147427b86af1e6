// The 40 creatable classes of the library in the order of the module's object map: implementing class,
// coclass, class id, registry script, ProgID and default interface, with the places where a class's registry
// script deviates from the common shape (see PravelScripts.h). The object map, the registry scripts and the
// coclasses of the type library are all made from this one table.
#pragma once

#include "platform/com/Guid.h"

#include <span>
#include <string_view>

struct KvCoClassEntry {
    const char16_t* szClass;   // the implementing class
    const char16_t* szCoClass; // the coclass; the registry description is it followed by " Class"
    CLSID clsid;
    UINT nScriptId;            // resource "REGISTRY" of the class's script
    const char16_t* szProgId;  // the version-independent ProgID; the versioned one adds ".1"
    const char16_t* szDefault; // the default interface
    // Deviations of the script:
    const char16_t* szClsidProgId; // the ProgID value under the class id key; null: szProgId + ".1"
    const char16_t* szTypeLib;     // the TypeLib value; null: the library id in braces
    bool bThreadingModel;          // InprocServer32 carries ThreadingModel = "Apartment"
};

namespace pravel::idl {

using pravel::com::GuidLiteral;

inline constexpr const char16_t* kNoTypeLib = u"{}";
inline constexpr const char16_t* kAttributeTypeLib = u"{4CE86196-690E-4374-8B35-A9950A5D0970}";

// clang-format off
inline constexpr KvCoClassEntry kCoClasses[] = {
    {u"CKvDbText", u"CKvDbText", GuidLiteral("{76D76221-4358-465D-BC53-4449B3004657}"), 102, u"Pravel.CKvDbText", u"IKvDbText", u"Pravel.KvDbText.1", nullptr, true},
    {u"CKvAttribute", u"KvAttribute", GuidLiteral("{60D85BAF-4D2E-4000-84F0-E77D42FB999C}"), 126, u"ZvxDb.KvAttribute", u"IKvAttribute", nullptr, kAttributeTypeLib, true},
    {u"CKvAttributeDefine", u"KvAttributeDefine", GuidLiteral("{E218226D-DD73-4A9D-AA95-764B4D3BC072}"), 138, u"Pravel.KvAttributeDefine", u"IKvAttributeDefine", nullptr, nullptr, true},
    {u"CKvCappSpecialSign", u"KvCappSpecialSign", GuidLiteral("{C3EB451B-82AD-4F07-8334-BDEA54CA2E0B}"), 147, u"Pravel.KvCappSpecialSign", u"IKvCappSpecialSign", nullptr, kNoTypeLib, false},
    {u"CKvDbCurveText", u"KvDbCurveText", GuidLiteral("{49C3031E-DECE-4313-85F3-496BC8C488AD}"), 140, u"Pravel.KvDbCurveText", u"IKvDbCurveText", nullptr, nullptr, true},
    {u"CKvDbDim2LnsAng", u"KvDbDim2LnsAng", GuidLiteral("{5F9490D4-B797-4119-90B1-93668E2DB71A}"), 105, u"Pravel.KvDbDim2LnsAng", u"IKvDbDim2LnsAng", nullptr, nullptr, true},
    {u"CKvDbDim3PtsAng", u"KvDbDim3PtsAng", GuidLiteral("{D0E58C76-F166-4241-9943-62E6113A9DA4}"), 106, u"Pravel.KvDbDim3PtsAng", u"IKvDbDim3PtsAng", nullptr, nullptr, true},
    {u"CKvDbDimAngTol", u"KvDbDimAngTol", GuidLiteral("{F66EE0F2-398B-43EC-9F39-67CFE86A8D76}"), 130, u"Pravel.KvDbDimAngTol", u"IKvDbDimAngTol", nullptr, nullptr, true},
    {u"CKvDbDimArcLen", u"KvDbDimArcLen", GuidLiteral("{9EA8F853-FF24-41B9-A1F7-900C725BD212}"), 122, u"Pravel.KvDbDimArcLen", u"IKvDbDimArcLen", nullptr, nullptr, true},
    {u"CKvDbDimAssemTol", u"KvDbDimAssemTol", GuidLiteral("{6DD08E89-C4EB-4227-A647-22CF9B1CED92}"), 129, u"Pravel.KvDbDimAssemTol", u"IKvDbDimAssemTol", nullptr, nullptr, true},
    {u"CKvDbDimBigArc", u"KvDbDimBigArc", GuidLiteral("{5744B3D8-69BD-417F-9EA1-9E818DD7C25F}"), 112, u"Pravel.KvDbDimBigArc", u"IKvDbDimBigArc", nullptr, nullptr, true},
    {u"CKvDbDimCenterHole", u"KvDbDimCenterHole", GuidLiteral("{B9B73A2B-6285-40D2-AD98-E1618318805D}"), 139, u"Pravel.KvDbDimCenterHole", u"IKvDbDimCenterHole", nullptr, nullptr, true},
    {u"CKvDbDimChamfer", u"KvDbDimChamfer", GuidLiteral("{86E4FACF-EC82-45C2-8C00-C6A37E4E1C77}"), 121, u"Pravel.KvDbDimChamfer", u"IKvDbDimChamfer", nullptr, nullptr, true},
    {u"CKvDbDimCoord", u"KvDbDimCoord", GuidLiteral("{5C8A71DF-BBDE-4A0C-9ACF-F581874E33C3}"), 113, u"Pravel.KvDbDimCoord", u"IKvDbDimCoord", nullptr, nullptr, true},
    {u"CKvDbDimCrdLeader", u"KvDbDimCrdLeader", GuidLiteral("{B0449DCD-3D88-4A88-931A-D2BF00216E37}"), 118, u"Pravel.KvDbDimCrdLeader", u"IKvDbDimCrdLeader", nullptr, nullptr, true},
    {u"CKvDbDimCrdList", u"KvDbDimCrdList", GuidLiteral("{131E29F6-4EF8-4503-829C-451ACF7848C9}"), 145, u"Pravel.KvDbDimCrdList", u"IKvDbDimCrdList", nullptr, nullptr, true},
    {u"CKvDbDimCuts", u"KvDbDimCuts", GuidLiteral("{4B35DD46-6DDB-4B03-B233-51C18F214CF1}"), 136, u"Pravel.KvDbDimCuts", u"IKvDbDimCuts", nullptr, nullptr, true},
    {u"CKvDbDimDatum", u"KvDbDimDatum", GuidLiteral("{EBE7FAA2-A9DB-4C6D-A156-5BA4ED6DF79A}"), 137, u"Pravel.KvDbDimDatum", u"IKvDbDimDatum", nullptr, nullptr, true},
    {u"CKvDbDimDevTol", u"KvDbDimDevTol", GuidLiteral("{58F36DA0-DD58-49C2-9AAB-AE71B69084A7}"), 127, u"Pravel.KvDbDimDevTol", u"IKvDbDimDevTol", nullptr, nullptr, true},
    {u"CKvDbDimDia", u"KvDbDimDia", GuidLiteral("{F391CB78-240A-4FBD-9E3F-4F19572391FC}"), 108, u"Pravel.KvDbDimDia", u"IKvDbDimDia", nullptr, nullptr, true},
    {u"CKvDbDimension", u"KvDbDimension", GuidLiteral("{4C72A532-B794-4670-BCCB-1D7A740CBE58}"), 146, u"Pravel.KvDbDimension", u"IKvDbDimension", nullptr, kNoTypeLib, true},
    {u"CKvDbDimGeoTol", u"KvDbDimGeoTol", GuidLiteral("{9B79570D-4D57-4286-8105-AB9CE81C7F6C}"), 132, u"Pravel.KvDbDimGeoTol", u"IKvDbDimGeoTol", nullptr, nullptr, true},
    {u"CKvDbDimHalf", u"KvDbDimHalf", GuidLiteral("{76D19095-DB03-4734-8A2E-178E1E7EC320}"), 110, u"Pravel.KvDbDimHalf", u"IKvDbDimHalf", nullptr, nullptr, true},
    {u"CKvDbDimHolePos", u"KvDbDimHolePos", GuidLiteral("{01B15578-86A4-4FDA-BD14-FE50BC770905}"), 115, u"Pravel.KvDbDimHolePos", u"IKvDbDimHolePos", nullptr, nullptr, true},
    {u"CKvDbDimLeader", u"KvDbDimLeader", GuidLiteral("{CC8682E6-A8CF-4A4F-AA36-C600B07AA69C}"), 114, u"Pravel.KvDbDimLeader", u"IKvDbDimLeader", nullptr, nullptr, true},
    {u"CKvDbDimLinear", u"KvDbDimLinear", GuidLiteral("{1DA848B5-8C84-4C11-80D6-45CF9B26AA48}"), 104, u"Pravel.KvDbDimLinear", u"IKvDbDimLinear", nullptr, nullptr, true},
    {u"CKvDbDimOriAlign", u"KvDbDimOriAlign", GuidLiteral("{AAEA3E06-24AB-42B8-B915-18EB2F843F03}"), 116, u"Pravel.KvDbDimOriAlign", u"IKvDbDimOriAlign", nullptr, nullptr, true},
    {u"CKvDbDimOrigin", u"KvDbDimOrigin", GuidLiteral("{0BDF94E2-0699-4CE6-94F8-DEE137AE16B4}"), 117, u"Pravel.KvDbDimOrigin", u"IKvDbDimOrigin", nullptr, nullptr, true},
    {u"CKvDbDimPitch", u"KvDbDimPitch", GuidLiteral("{432AC627-53CA-4496-A18C-53767F5AA8DF}"), 120, u"Pravel.KvDbDimPitch", u"IKvDbDimPitch", nullptr, nullptr, true},
    {u"CKvDbDimRad", u"KvDbDimRad", GuidLiteral("{ABA4BD1E-D922-4B4D-931E-7F4C9D6919E7}"), 107, u"Pravel.KvDbDimRad", u"IKvDbDimRad", nullptr, nullptr, true},
    {u"CKvDbDimRay", u"KvDbDimRay", GuidLiteral("{6C3F45A2-C70A-44F6-949C-9EFFEA7C0333}"), 111, u"Pravel.KvDbDimRay", u"IKvDbDimRay", nullptr, nullptr, true},
    {u"CKvDbDimRough", u"KvDbDimRough", GuidLiteral("{64E92135-BB0B-4C37-BEE3-E7DCDABF179E}"), 133, u"Pravel.KvDbDimRough", u"IKvDbDimRough", nullptr, nullptr, true},
    {u"CKvDbDimSymTol", u"KvDbDimSymTol", GuidLiteral("{95FBBA61-F9BD-4840-AB90-5CA1084910B2}"), 128, u"Pravel.KvDbDimSymTol", u"IKvDbDimSymTol", nullptr, nullptr, true},
    {u"CKvDbDimTaper", u"KvDbDimTaper", GuidLiteral("{27D28DA4-5705-40F5-A8E2-395E3F12113A}"), 119, u"Pravel.KvDbDimTaper", u"IKvDbDimTaper", nullptr, nullptr, true},
    {u"CKvDbDimWeld", u"KvDbDimWeld", GuidLiteral("{715D1A14-EE95-44E1-9C8C-354663460573}"), 135, u"Pravel.KvDbDimWeld", u"IKvDbDimWeld", nullptr, nullptr, true},
    {u"CKvFontLib", u"KvFontLib", GuidLiteral("{FF65B6AD-0022-418B-B417-D95FC8D1DCE0}"), 123, u"Pravel.KvFontLib", u"IKvFontLib", nullptr, kNoTypeLib, true},
    {u"CKvGeoTol", u"KvGeoTol", GuidLiteral("{63A648B2-81F7-4A60-B62B-8847E702D935}"), 131, u"Pravel.KvGeoTol", u"IKvGeoTol", nullptr, nullptr, true},
    {u"CKvGeoTolColl", u"KvGeoTolColl", GuidLiteral("{E938A6CD-E3B1-4226-825F-5D9CF946D355}"), 142, u"Pravel.KvGeoTolColl", u"IKvGeoTolColl", nullptr, nullptr, true},
    {u"CKvWeld", u"KvWeld", GuidLiteral("{CF2B150C-8FC3-4F52-A5A7-53C135132CA8}"), 134, u"Pravel.KvWeld", u"IKvWeld", nullptr, nullptr, true},
    {u"CKvWeldColl", u"KvWeldColl", GuidLiteral("{B7D5E71F-4731-4D2F-8D66-725F0DC123E2}"), 143, u"Pravel.KvWeldColl", u"IKvWeldColl", nullptr, nullptr, true},
};
// clang-format on

} // namespace pravel::idl

namespace pravel::idl {
// The class id of the coclass of that name, for the headers that name a class's id: the table stays the one
// place where ids are written. A name that is not in the table does not compile as a constant.
consteval CLSID CoClassId(std::u16string_view i_szCoClass) {
    for (const KvCoClassEntry& entry : kCoClasses)
        if (i_szCoClass == entry.szCoClass)
            return entry.clsid;
    throw "no such coclass";
}
} // namespace pravel::idl

inline constexpr std::size_t kPravelCoClassCount = std::size(pravel::idl::kCoClasses);
static_assert(kPravelCoClassCount == 40);

// The table, in object-map order.
inline std::span<const KvCoClassEntry> PravelCoClasses() {
    return pravel::idl::kCoClasses;
}
