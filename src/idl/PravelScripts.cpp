/*
 * Builds the registration scripts as UTF-16 text and stores them, converted to UTF-8, as resources
 * of the module. KvInstallPravelResources drives it: the application-id script first, then one
 * script for each entry of the class table under that entry's own script id, then the project
 * name. The script builders only concatenate text and touch no registry; %MODULE% and %APPID% stay
 * in the text as placeholders for the registrar to fill in.
 */
#include "src/idl/PravelScripts.h"

#include "platform/com/Registrar.h"
#include "platform/win/Resource.h"
#include "platform/win/Utf.h"
#include "src/idl/PravelLib.h"

namespace {

void InstallScript(HMODULE i_hModule, UINT i_nId, const std::u16string& i_Script) {
    const std::string text = pravel::win::Utf16ToUtf8(i_Script);
    pravel::win::RegisterResource(i_hModule, u"REGISTRY", MAKEINTRESOURCEW(static_cast<WORD>(i_nId)),
                                  text.data(), text.size());
}

} // namespace

std::u16string KvScriptString(std::u16string_view i_szText) {
    // For example, the text it's becomes 'it''s', so the quote inside does not end the script
    // string.
    return u"'" + CRegObject::EscapeSingleQuotes(i_szText) + u"'";
}

std::u16string KvAppIdScript() {
    return u"HKCR\n{\n  NoRemove AppID\n  {\n    '%APPID%' = s 'Pravel'\n    'Pravel.DLL'\n    {\n"
           u"      val AppID = s '%APPID%'\n    }\n  }\n}\n";
}

std::u16string KvClassScript(const KvCoClassEntry& i_Class) {
    const std::u16string progId = i_Class.szProgId;
    const std::u16string versioned = progId + u".1";
    const std::u16string desc = KvScriptString(std::u16string(i_Class.szCoClass) + u" Class");
    const std::u16string clsid = pravel::com::GuidToString(i_Class.clsid);
    // Null in the class table means the usual case: for the ProgID P, the class id then points
    // back to P.1.
    const std::u16string clsidProgId = i_Class.szClsidProgId != nullptr ? i_Class.szClsidProgId : versioned;
    const std::u16string typeLib =
        i_Class.szTypeLib != nullptr ? i_Class.szTypeLib : pravel::com::GuidToString(LIBID_PravelLib);
    std::u16string s = u"HKCR\n{\n";
    s +=
        u"  " + KvScriptString(versioned) + u" = s " + desc + u"\n  {\n    CLSID = s '" + clsid + u"'\n  }\n";
    s += u"  " + KvScriptString(progId) + u" = s " + desc + u"\n  {\n    CLSID = s '" + clsid +
         u"'\n    CurVer = s " + KvScriptString(versioned) + u"\n  }\n";
    s += u"  NoRemove CLSID\n  {\n    ForceRemove " + clsid + u" = s " + desc + u"\n    {\n";
    s += u"      ProgID = s " + KvScriptString(clsidProgId) + u"\n";
    s += u"      VersionIndependentProgID = s " + KvScriptString(progId) + u"\n";
    s += u"      ForceRemove 'Programmable'\n";
    s += u"      InprocServer32 = s '%MODULE%'\n";
    // This block must directly follow the InprocServer32 line, because the braces attach the value
    // to the key written just before them.
    if (i_Class.bThreadingModel)
        s += u"      {\n        val ThreadingModel = s 'Apartment'\n      }\n";
    // The inner block is closed by now, so AppID becomes a value of the class id key itself.
    s += u"      val AppID = s '%APPID%'\n";
    s += u"      'TypeLib' = s " + KvScriptString(typeLib) + u"\n";
    s += u"    }\n  }\n}\n";
    return s;
}

void KvInstallPravelResources(HMODULE i_hModule) {
    InstallScript(i_hModule, IDR_PRAVEL, KvAppIdScript());
    for (const KvCoClassEntry& c : PravelCoClasses())
        InstallScript(i_hModule, c.nScriptId, KvClassScript(c));
    pravel::win::RegisterStringResource(i_hModule, IDS_PROJNAME, u"Pravel");
}
