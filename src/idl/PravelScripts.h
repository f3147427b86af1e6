// The registry scripts of the library, as data: the application-id script and one script per creatable class,
// stored as the module's "REGISTRY" resources (UTF-8 text in registrar syntax, platform/com/Registrar.h).
//
// A class script, for the ProgID P, the description D (coclass + " Class") and the class id C, writes under
// HKEY_CLASSES_ROOT:
//   P.1 = D              with CLSID = C
//   P = D                with CLSID = C and CurVer = P.1
//   CLSID\C = D          (CLSID itself is never removed; C is replaced whole) with ProgID = P.1,
//                        VersionIndependentProgID = P, the empty key Programmable (replaced whole),
//                        InprocServer32 = %MODULE% with the value ThreadingModel = "Apartment",
//                        the value AppID = %APPID% and TypeLib = the library id in braces.
// The class table (PravelCoClasses.h) records where a class's script says otherwise: another ProgID under the
// class id (CKvDbText), another TypeLib value (KvAttribute; "{}" for KvFontLib, KvDbDimension and
// KvCappSpecialSign), no ThreadingModel (KvCappSpecialSign).
//
// The application-id script writes under HKEY_CLASSES_ROOT\AppID (never removed) the key %APPID% = "Pravel"
// and the key "Pravel.DLL" with the value AppID = %APPID%.
#pragma once

#include "src/idl/PravelCoClasses.h"

#include <string>

// The application id of the library and the resource ids of its script and its project name.
inline constexpr GUID APPID_Pravel = pravel::com::GuidLiteral("{EDFF0CBE-E364-46F0-B0D5-5BC1643BADB5}");
inline constexpr const char16_t* kPravelAppIdText = u"{EDFF0CBE-E364-46F0-B0D5-5BC1643BADB5}";
inline constexpr UINT IDR_PRAVEL = 101;
inline constexpr UINT IDS_PROJNAME = 100;

// A script string: the text in single quotes, with its own single quotes doubled.
std::u16string KvScriptString(std::u16string_view i_szText);

std::u16string KvAppIdScript();
std::u16string KvClassScript(const KvCoClassEntry& i_Class);

// Installs the library's resources under the module handle: the application-id script, the 40 class scripts
// and the project-name string "Pravel". Installing again replaces them.
void KvInstallPravelResources(HMODULE i_hModule);
