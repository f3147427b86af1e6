/*
 * Holds the library's type library as constant tables and turns that description into registry
 * entries. The interface rows are written out here, while the coclass rows are computed at compile
 * time from kCoClasses; both are joined in kPravelLib, which PravelTypeLib hands out. The Find
 * functions search whichever KvTypeLib they are called on. KvTypeLibScript writes such a
 * description as registrar script text with two placeholders, and KvUpdateTypeLibRegistry fills
 * these from the module path and runs the script in either direction. The tables are constants, so
 * the lookups need no prior set-up call.
 */
#include "src/idl/PravelLib.h"

#include "platform/com/Registrar.h"
#include "src/idl/PravelCoClasses.h"
#include "src/idl/PravelScripts.h"

#include <array>
#include <charconv>

namespace {

using pravel::com::GuidLiteral;
using enum eKvTypeKind;

// clang-format off
constexpr KvTypeLibInterface kInterfaces[] = {
    {u"IKvDisplay", GuidLiteral("{FF269923-A2A5-4655-A3E2-6782933215D7}"), u"IDispatch", Dual},
    {u"IKvDbObject", GuidLiteral("{4633030E-175D-48BE-A36B-6C351762A94A}"), u"IKvDisplay", Dual},
    {u"IKvDbEntity", GuidLiteral("{C8075BCD-27ED-4B6D-806E-A5BEDAB7EF22}"), u"IKvDbObject", Dual},
    {u"IKvDbText", GuidLiteral("{8DA95426-75A0-4EED-ADAB-3550991A9033}"), u"IDispatch", Dual},
    {u"IKvAttribute", GuidLiteral("{5C87E563-A82D-4873-B3C0-D20999E3EDE9}"), u"IDispatch", Dual},
    {u"IKvAttributeDefine", GuidLiteral("{F3D6F7C6-9155-465F-8FF7-3A049F83911E}"), u"IDispatch", Dual},
    {u"IKvCappSpecialSign", GuidLiteral("{3FA2951B-82AD-4F07-8334-BDEA54CA2E0B}"), u"IDispatch", Dual},
    {u"IKvDbCurveText", GuidLiteral("{E0119560-F9AF-4E45-AAB9-B4D623D54E15}"), u"IDispatch", Dual},
    {u"IKvFontLib", GuidLiteral("{75C96D1B-07BC-424D-8F8A-EA4DB468A1D5}"), u"IDispatch", Dual},
    {u"_IKvFontLibEvents", GuidLiteral("{CADAA089-99E1-4A39-A211-CA085E8A4ED4}"), u"IDispatch", DispInterface},
    {u"IKvDbDimension", GuidLiteral("{3C2F688C-E227-4845-92BA-BCB8A5CB218C}"), u"IDispatch", Dual},
    {u"IKvDbDimLinearBase", GuidLiteral("{171A300F-E584-461D-98A8-43E369A8AA89}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimLinear", GuidLiteral("{6A152BDB-FF45-44FB-9BFE-4D6EA2047115}"), u"IKvDbDimLinearBase", Dual},
    {u"IKvDbDimHalf", GuidLiteral("{6BDECD71-5A81-4B2B-A83A-0A7C384E94AA}"), u"IKvDbDimLinearBase", Dual},
    {u"IKvDbDimRay", GuidLiteral("{B0C74FB2-C96B-4102-B010-789776B2EC82}"), u"IKvDbDimension", Dual},
    {u"IKvDbDim2LnsAng", GuidLiteral("{4F94EDCB-8B62-4E7F-915A-D65BE2BE0938}"), u"IKvDbDimension", Dual},
    {u"IKvDbDim3PtsAng", GuidLiteral("{62238154-01FB-4385-A4B9-C03FEAACDB7A}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimArcLen", GuidLiteral("{BE58F001-F2C0-4121-B66A-CD9BC0ACBD6C}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimRadBase", GuidLiteral("{0D2FFA83-392D-457C-A9D6-00AEC10EC2A0}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimRad", GuidLiteral("{A782EC60-4839-4A0A-A3B9-05168ABC8880}"), u"IKvDbDimRadBase", Dual},
    {u"IKvDbDimDia", GuidLiteral("{83166ECB-EC3F-41DA-9502-1C63B6FCC8E9}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimBigArc", GuidLiteral("{1AC3920E-B353-421E-B517-4CECBC667899}"), u"IKvDbDimRadBase", Dual},
    {u"IKvDbDimCoordBase", GuidLiteral("{99C2281B-670D-46B2-99C5-8E63BF9EFF7E}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimCoord", GuidLiteral("{2625E87C-DD55-4F06-A845-9169DB4DD7AD}"), u"IKvDbDimCoordBase", Dual},
    {u"IKvDbDimHolePos", GuidLiteral("{D2268B2E-A1E7-4B16-92D8-269105866357}"), u"IKvDbDimCoordBase", Dual},
    {u"IKvDbDimOriAlign", GuidLiteral("{7BFC2939-444F-4419-BA41-77423A0B75AC}"), u"IKvDbDimCoordBase", Dual},
    {u"IKvDbDimOrigin", GuidLiteral("{E2368B89-5FA9-4D5A-B227-C8BEE1A1402F}"), u"IKvDbDimCoordBase", Dual},
    {u"IKvDbDimCrdLeader", GuidLiteral("{B5F6A2DF-B97B-4E2E-9ABE-44A94F2D054C}"), u"IKvDbDimCoordBase", Dual},
    {u"IKvDbDimCrdList", GuidLiteral("{A1AA0633-58B2-437D-9EA8-46C8298EBA92}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimLeader", GuidLiteral("{51FB7E2F-FAEB-4207-BEE8-6E5DB9B26573}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimChamfer", GuidLiteral("{DAED0D56-9653-4D26-9555-9FAD04242188}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimCenterHole", GuidLiteral("{B9F0F533-217B-4973-B708-CBCA3B85B7C0}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimTaper", GuidLiteral("{CCA004D2-9528-4823-A256-740CDEE2E765}"), u"IKvDbDimension", Dual},
    {u"IKvDbDimPitch", GuidLiteral("{D826BDD9-48CD-4B32-84CD-50D4DDF13321}"), u"IKvDbDimTaper", Dual},
    {u"IKvDbDimTol", GuidLiteral("{8F87C48B-A571-4A4B-A93F-9F9A28EC4E0B}"), u"IDispatch", Dual},
    {u"IKvDbDimDevTolBase", GuidLiteral("{0859146A-BD26-4314-B66B-AB769EED243E}"), u"IKvDbDimTol", Dual},
    {u"IKvDbDimDevTol", GuidLiteral("{5F36AABA-0BA7-4A24-8BAB-8140182A37EB}"), u"IKvDbDimDevTolBase", Dual},
    {u"IKvDbDimSymTol", GuidLiteral("{1FD107E5-B6A3-4335-A6D3-0271D5AD920C}"), u"IKvDbDimDevTolBase", Dual},
    {u"IKvDbDimAssemTol", GuidLiteral("{D24EDC76-12C9-4EC3-A63F-543415A874B5}"), u"IKvDbDimTol", Dual},
    {u"IKvDbDimAngTol", GuidLiteral("{C18885EC-5128-4684-A941-95F34049B20A}"), u"IKvDbDimTol", Dual},
    {u"IKvGeoTol", GuidLiteral("{82C6A9F0-A9F2-40A9-9358-2E4DE86A1BB7}"), u"IDispatch", Dual},
    {u"IKvGeoTolColl", GuidLiteral("{72F5141F-60CF-4B46-A8BE-40226F757C80}"), u"IDispatch", Dual},
    {u"IKvDbDimGeoTol", GuidLiteral("{A97BF283-14E8-46E4-8617-22D8DCBFC48D}"), u"IDispatch", Dual},
    {u"IKvDbDimRough", GuidLiteral("{5C53CE46-A5EA-4846-9F08-9715C063EF7F}"), u"IDispatch", Dual},
    {u"IKvWeld", GuidLiteral("{E4A1754E-5F15-48D0-A99B-EAAD197BF505}"), u"IDispatch", Dual},
    {u"IKvWeldColl", GuidLiteral("{5D70DC8C-BF4D-471A-9724-0F4CFD0EE9DE}"), u"IDispatch", Dual},
    {u"IKvDbDimWeld", GuidLiteral("{D5747982-6619-4C9E-BC6F-BF07AD71727E}"), u"IDispatch", Dual},
    {u"IKvDbDimDatum", GuidLiteral("{E722BEFA-7324-4506-AE4A-634F165801B1}"), u"IDispatch", Dual},
    {u"IKvDbDimCuts", GuidLiteral("{8B9A3E83-2369-4E05-B958-6474DEE34C16}"), u"IDispatch", Dual},
};
// clang-format on

constexpr std::array<KvTypeLibCoClass, kPravelCoClassCount> MakeCoClasses() {
    std::array<KvTypeLibCoClass, kPravelCoClassCount> out{};
    // Row i here comes from row i of kCoClasses, so the object-map order carries over to the type
    // library.
    for (std::size_t i = 0; i < kPravelCoClassCount; ++i) {
        const KvCoClassEntry& e = pravel::idl::kCoClasses[i];
        // The string_view makes this a comparison of the text; comparing the two char16_t pointers
        // would compare addresses, not names.
        const bool bFontLib = std::u16string_view(e.szCoClass) == u"KvFontLib";
        // The last field names the event interface, null for a class without one. The default
        // interface is carried as a name, so a lookup by name finds it only when kInterfaces has a
        // row spelled exactly the same.
        out[i] = {e.szCoClass, e.clsid, e.szDefault, bFontLib ? u"_IKvFontLibEvents" : nullptr};
    }
    return out;
}

// Computed by the compiler at namespace scope, so the table is complete before any code runs.
constexpr std::array<KvTypeLibCoClass, kPravelCoClassCount> kCoClassesOfLib = MakeCoClasses();

// The initialisers are positional and must follow the member order of KvTypeLib. The version 1, 0
// becomes the key "1.0" in the script, and the locale 0x409 becomes the key "409".
constexpr KvTypeLib kPravelLib = {
    u"PravelLib", LIBID_PravelLib, 1, 0, 0x409, u"Pravel 1.0 Type Library", kInterfaces, kCoClassesOfLib,
};

// The number in the given base, lower-case digits, as registry key names write it.
std::u16string Number(DWORD v, int base) {
    // Sixteen characters are enough for the two bases used: the largest DWORD has 10 digits in
    // base 10 (4294967295) and 8 in base 16 (ffffffff). A base such as 2 could need 32, and
    // to_chars would then fail.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, base);
    // to_chars writes no terminating null, so r.ptr marks the end. The digits are ASCII, and
    // copying them one by one into char16_t keeps their values.
    return std::u16string(buf, r.ptr);
}

} // namespace

// Linear search by interface id. The result points into the table and is not to be freed; null
// means that the id is not listed.
const KvTypeLibInterface* KvTypeLib::FindInterface(REFIID i_iid) const {
    for (const KvTypeLibInterface& itf : interfaces)
        if (itf.iid == i_iid)
            return &itf;
    return nullptr;
}

// The same search by name: the whole name must match, including upper and lower case.
const KvTypeLibInterface* KvTypeLib::FindInterface(std::u16string_view i_szName) const {
    for (const KvTypeLibInterface& itf : interfaces)
        if (i_szName == itf.szName)
            return &itf;
    return nullptr;
}

// Searches by class id, which is a different id from that of the class's default interface.
const KvTypeLibCoClass* KvTypeLib::FindCoClass(REFCLSID i_clsid) const {
    for (const KvTypeLibCoClass& cls : coclasses)
        if (cls.clsid == i_clsid)
            return &cls;
    return nullptr;
}

const KvTypeLib& PravelTypeLib() {
    return kPravelLib;
}

// Builds one script that serves both registering and unregistering. NoRemove stands on TypeLib and
// Interface because other libraries keep their entries under these keys too: unregistering must
// leave them in place and remove just the library's own subkeys.
std::u16string KvTypeLibScript(const KvTypeLib& i_Lib) {
    const std::u16string libid = pravel::com::GuidToString(i_Lib.libid);
    const std::u16string version = Number(i_Lib.wMajorVerNum, 10) + u"." + Number(i_Lib.wMinorVerNum, 10);
    // %MODULE% and %HELPDIR% stay as placeholders inside single quotes, so the text does not
    // depend on where the module lies. The locale key is written in hexadecimal without a prefix.
    std::u16string s = u"HKCR\n{\n  NoRemove TypeLib\n  {\n    " + libid + u"\n    {\n      " +
                       KvScriptString(version) + u" = s " + KvScriptString(i_Lib.szHelpString) +
                       u"\n      {\n        " + KvScriptString(Number(i_Lib.lcid, 16)) +
                       u" { win32 = s '%MODULE%' }\n        FLAGS = s '0'\n        HELPDIR = s '%HELPDIR%'\n"
                       u"      }\n    }\n  }\n  NoRemove Interface\n  {\n";
    for (const KvTypeLibInterface& itf : i_Lib.interfaces) {
        // A dual interface gets the type library marshaler (CLSID_PSOAInterface), a pure dispatch
        // interface the IDispatch one (CLSID_PSDispatch). In kInterfaces the second case is
        // _IKvFontLibEvents.
        const std::u16string marshaler =
            pravel::com::GuidToString(itf.kind == eKvTypeKind::Dual ? CLSID_PSOAInterface : CLSID_PSDispatch);
        // The TypeLib subkey leads from the interface back to the library, so its id and version
        // must equal the keys written above; both come from the same two strings. "val" makes
        // Version a named value instead of a subkey.
        s += u"    " + pravel::com::GuidToString(itf.iid) + u" = s " + KvScriptString(itf.szName) +
             u"\n    {\n" + u"      ProxyStubClsid = s '" + marshaler + u"'\n      ProxyStubClsid32 = s '" +
             marshaler + u"'\n      TypeLib = s '" + libid + u"' { val Version = s " +
             KvScriptString(version) + u" }\n    }\n";
    }
    // Closes the Interface key and then the HKCR block opened at the start of the text.
    s += u"  }\n}\n";
    return s;
}

HRESULT KvUpdateTypeLibRegistry(const KvTypeLib& i_Lib, std::u16string_view i_szModulePath,
                                BOOL i_bRegister) {
    // The help directory is the module's folder without the trailing slash: "/opt/app/lib.so"
    // gives "/opt/app". A path without a slash gives an empty folder.
    const std::size_t slash = i_szModulePath.find_last_of(u'/');
    const std::u16string_view folder =
        slash == std::u16string_view::npos ? std::u16string_view() : i_szModulePath.substr(0, slash);
    CRegObject registrar;
    // Both values land inside single-quoted script strings, where an unescaped apostrophe in a
    // path would end the string early. The copies also supply the terminating null that a
    // string_view does not guarantee.
    const std::u16string module = CRegObject::EscapeSingleQuotes(i_szModulePath);
    const std::u16string helpdir = CRegObject::EscapeSingleQuotes(folder);
    HRESULT hr = registrar.AddReplacement(u"MODULE", module.c_str());
    if (SUCCEEDED(hr))
        hr = registrar.AddReplacement(u"HELPDIR", helpdir.c_str());
    // Without both replacements the script cannot be resolved, so a failure returns here, before
    // the registrar is given any script.
    if (FAILED(hr))
        return hr;
    const std::u16string script = KvTypeLibScript(i_Lib);
    // Unregistering runs the same text as registering, so a change to the script's keys affects
    // both directions together.
    return i_bRegister ? registrar.StringRegister(script.c_str())
                       : registrar.StringUnregister(script.c_str());
}
