// The registry script of the font library object KvFontLib (registry script resource 123 of the library): its
// ProgIDs and class key with the in-process server and apartment threading. The module registers it as the
// "REGISTRY" resource IDR_KVFONTLIB (UTF-8 text); %MODULE% is the library's file.
#pragma once

inline constexpr unsigned IDR_KVFONTLIB = 123;

inline constexpr char kKvFontLibRgs[] = R"(HKCR
{
    Pravel.KvFontLib.1 = s 'KvFontLib Class'
    {
        CLSID = s '{FF65B6AD-0022-418B-B417-D95FC8D1DCE0}'
    }
    Pravel.KvFontLib = s 'KvFontLib Class'
    {
        CLSID = s '{FF65B6AD-0022-418B-B417-D95FC8D1DCE0}'
        CurVer = s 'Pravel.KvFontLib.1'
    }
    NoRemove CLSID
    {
        ForceRemove {FF65B6AD-0022-418B-B417-D95FC8D1DCE0} = s 'KvFontLib Class'
        {
            ProgID = s 'Pravel.KvFontLib.1'
            VersionIndependentProgID = s 'Pravel.KvFontLib'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
        }
    }
}
)";
