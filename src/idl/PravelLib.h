// The type library PravelLib as data: the library's identity, the 48 dual interfaces it implements (with the
// one event interface of the font library), and its 40 coclasses. On the original platform this is the
// compiled type library embedded in the module; here the tables below are the description, read by
// registration and by anyone asking which interfaces the library implements.
//
// Registration writes, under HKEY_CLASSES_ROOT, what the platform's type-library registration writes:
//   TypeLib\{LIBID}\1.0 = "Pravel 1.0 Type Library"
//       409\win32 = the module's path   FLAGS = "0"   HELPDIR = the module's folder
//   Interface\{IID} = the interface's name, for every interface of the library
//       ProxyStubClsid and ProxyStubClsid32 = the automation marshaler (dispinterfaces: the dispatch
//       marshaler) TypeLib = {LIBID}, named value Version = "1.0"
// Unregistration removes those keys again and keeps the roots TypeLib and Interface.
//
// Interface ids come from the interfaces' own definitions; seven interfaces whose ids were never published
// (IKvDbCurveText, IKvDbDimHalf, IKvDbDimBigArc, IKvDbDimLeader, IKvDbDimChamfer, IKvDbDimTaper,
// IKvDbDimPitch) have theirs chosen here once, and their declarations must use the same ids.
#pragma once

#include "platform/com/Guid.h"

#include <span>
#include <string>
#include <string_view>

enum class eKvTypeKind {
    Dual,          // a dual interface: early-bound through its table, late-bound through IDispatch
    DispInterface, // an event interface, reached through IDispatch only
};

struct KvTypeLibInterface {
    const char16_t* szName;
    IID iid;
    const char16_t* szBase; // the interface it extends; IDispatch for the roots
    eKvTypeKind kind;
};

struct KvTypeLibCoClass {
    const char16_t* szName;
    CLSID clsid;
    const char16_t* szDefault; // the default interface
    const char16_t* szSource;  // the event interface, or null
};

struct KvTypeLib {
    const char16_t* szName;
    GUID libid;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    LCID lcid;
    const char16_t* szHelpString;
    std::span<const KvTypeLibInterface> interfaces;
    std::span<const KvTypeLibCoClass> coclasses;

    const KvTypeLibInterface* FindInterface(REFIID i_iid) const;
    const KvTypeLibInterface* FindInterface(std::u16string_view i_szName) const;
    const KvTypeLibCoClass* FindCoClass(REFCLSID i_clsid) const;
};

inline constexpr GUID LIBID_PravelLib = pravel::com::GuidLiteral("{25F3ECEF-D553-4939-93B6-E84B023588E9}");

// The marshalers that registration names for the interfaces of a type library.
inline constexpr CLSID CLSID_PSOAInterface =
    pravel::com::GuidLiteral("{00020424-0000-0000-C000-000000000046}");
inline constexpr CLSID CLSID_PSDispatch = pravel::com::GuidLiteral("{00020420-0000-0000-C000-000000000046}");

const KvTypeLib& PravelTypeLib();

// The registry script of a type library's keys (registrar syntax, platform/com/Registrar.h) with the
// replacements MODULE (the module's path) and HELPDIR (its folder).
std::u16string KvTypeLibScript(const KvTypeLib& i_Lib);
// Registers or unregisters the type library of the module at i_szModulePath; the registrar's result.
HRESULT KvUpdateTypeLibRegistry(const KvTypeLib& i_Lib, std::u16string_view i_szModulePath, BOOL i_bRegister);
