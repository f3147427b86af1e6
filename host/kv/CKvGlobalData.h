// CKvGlobalData, the host's process-wide services: the object factory, the font library, the print manager,
// the maker of stream filers and the host's application id. The host installs the objects at start-up; each
// getter hands out a new reference that the caller releases.
//
// Installed objects are held with one reference until they are replaced or ResetForTests releases them; at
// process exit they are left alone, as their modules may already be gone.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <cstdint>

struct IStream;
struct IKvClassFactoryList;

// Makes a filer bound to the stream and hands it out with one reference (the stream's own host filer writes
// the same bytes).
using PFNKVGENSTREAMFILER = HRESULT (*)(IStream* i_ipStream, IUnknown** o_ppFiler);

class CKvGlobalData {
public:
    // Nonzero when the factory was delivered: *o_ppCCFL is its IUnknown with a reference. Zero with a null
    // *o_ppCCFL when none is installed (or for a null out).
    static BOOL GetCCFL(IUnknown** o_ppCCFL);
    static void SetCCFL(IKvClassFactoryList* i_ipCCFL);
    // The installed factory without a reference (null when none), for callers that make many objects: it
    // stays valid until the host replaces it, which the host does only at start-up and shut-down.
    static IKvClassFactoryList* PeekCCFL();
    // Changes whenever the installed factory may have changed (SetCCFL, ResetForTests), so that a caller may
    // keep what it asked of the factory's constant objects until it changes.
    static std::uint64_t GetCCFLGeneration();

    // The one font library object of the process (the library's KvFontLib, asked for IKvFontLib by callers),
    // in the form of GetCCFL; zero until the host installs one.
    static BOOL GetFontlib(IUnknown** o_ppFontLib);
    static void SetFontlib(IUnknown* i_ipFontLib);
    // Changes whenever the installed font library may have changed (SetFontlib, ResetForTests), so that a
    // caller may keep what it derived from the library, without a reference, until it changes.
    static std::uint64_t GetFontlibGeneration();

    // The print manager, in the form of GetCCFL; zero until installed.
    static BOOL GetPrintManger(IUnknown** o_ppPrintMgr);
    static void SetPrintManger(IUnknown* i_ipPrintMgr);

    // Nonzero when a filer for the stream was made through the installed maker; zero, *o_ppFiler null, for a
    // null stream, without a maker, or when the maker fails.
    static BOOL GenIStreamFiler(IStream* i_ipStream, IUnknown** o_ppFiler);
    static void SetStreamFilerMaker(PFNKVGENSTREAMFILER i_pfnMaker);

    // The host's application id, under which the host and the library attach extension data.
    static GUID GetKvAppID();

    // Releases every installed object and forgets the filer maker.
    static void ResetForTests();
};

inline constexpr GUID kKvAppID = pravel::com::GuidLiteral("{5816894B-1F34-4CCB-A653-F5045EC197A5}");
