// The registrar: a class registration script registered, read back and unregistered; the modifiers; value
// types and replacements; malformed scripts leave the registry untouched.
#include "platform/com/Registrar.h"

#include "tests/platform/RegistryDump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pravel::test::DumpRegistry;

// Runs registration scripts through CRegObject and compares the resulting registry, dumped as
// text, with the expected tree. The fixture supplies the replacements for %MODULE% and %APPID% and
// empties the registry around each test. This script is shared by several tests and mixes plain
// keys, a NoRemove key, ForceRemove keys and named values, so one text exercises both registering
// and unregistering. Since StringRegister and StringUnregister read the same script, the tests can
// check that the second undoes the first.
constexpr const char16_t* kClassScript = uR"(HKCR
{
    Pravel.KvDbText.1 = s 'KvDbText Class'
    {
        CLSID = s '{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}'
    }
    Pravel.KvDbText = s 'KvDbText Class'
    {
        CLSID = s '{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}'
        CurVer = s 'Pravel.KvDbText.1'
    }
    NoRemove CLSID
    {
        ForceRemove {8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B} = s 'KvDbText Class'
        {
            ProgID = s 'Pravel.KvDbText.1'
            VersionIndependentProgID = s 'Pravel.KvDbText'
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            val AppID = s '%APPID%'
            'TypeLib' = s '{11111111-2222-3333-4444-555555555555}'
        }
    }
}
)";

// The dump starts with an empty line for the root key itself, and "@" stands for a key's default
// value. A key's values come before its subkeys, and subkeys are listed in name order, so CLSID
// comes first although the script has it last. The module path shows a single quote because the
// doubled one is folded when the script is read.
constexpr const char* kRegistered =
    "\n"
    "CLSID\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B} : @ = s 'KvDbText Class'\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B} : AppID = s '{AAAAAAAA-0000-0000-0000-000000000001}'\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\InprocServer32\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\InprocServer32 : @ = s '/opt/o'brien/libPravel.so'\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\InprocServer32 : ThreadingModel = s 'Apartment'\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\ProgID\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\ProgID : @ = s 'Pravel.KvDbText.1'\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\Programmable\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\TypeLib\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\TypeLib : @ = s "
    "'{11111111-2222-3333-4444-555555555555}'\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\VersionIndependentProgID\n"
    "CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\VersionIndependentProgID : @ = s 'Pravel.KvDbText'\n"
    "Pravel.KvDbText\n"
    "Pravel.KvDbText : @ = s 'KvDbText Class'\n"
    "Pravel.KvDbText\\CLSID\n"
    "Pravel.KvDbText\\CLSID : @ = s '{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}'\n"
    "Pravel.KvDbText\\CurVer\n"
    "Pravel.KvDbText\\CurVer : @ = s 'Pravel.KvDbText.1'\n"
    "Pravel.KvDbText.1\n"
    "Pravel.KvDbText.1 : @ = s 'KvDbText Class'\n"
    "Pravel.KvDbText.1\\CLSID\n"
    "Pravel.KvDbText.1\\CLSID : @ = s '{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}'\n";

// The registry state outlives a single test, so it is reset both before and after; a test that
// fails midway then leaves nothing for the next one.
class Registrar : public ::testing::Test {
protected:
    void SetUp() override {
        RegistryResetForTests();
        // The module passes its path with quotes doubled, as the path is used inside a quoted string.
        m_reg.AddReplacement(u"MODULE", CRegObject::EscapeSingleQuotes(u"/opt/o'brien/libPravel.so").c_str());
        // The null pair ends the list. The name is spelled AppId here and %APPID% in the script,
        // so the lookup must ignore case.
        const _ATL_REGMAP_ENTRY map[] = {{u"AppId", u"{AAAAAAAA-0000-0000-0000-000000000001}"},
                                         {nullptr, nullptr}};
        m_reg.AddReplacements(map);
    }
    void TearDown() override { RegistryResetForTests(); }

    // Makes a key that no script created, with its parents if needed, to stand for entries owned
    // by others. The handle is closed at once because the tests need just the key.
    static void Create(const char16_t* path) {
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, path, &h), ERROR_SUCCESS);
        RegCloseKey(h);
    }

    // The test framework builds a new fixture for each test, so replacements added or cleared in
    // one do not reach another.
    CRegObject m_reg;
};

TEST_F(Registrar, RegistersAClassAndUnregistersItAgain) {
    ASSERT_EQ(m_reg.StringRegister(kClassScript), S_OK);
    const std::string expected = kRegistered;
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT), expected);

    // Registering twice gives the same tree.
    ASSERT_EQ(m_reg.StringRegister(kClassScript), S_OK);
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT), expected);

    // Unregistering removes everything but the NoRemove key.
    ASSERT_EQ(m_reg.StringUnregister(kClassScript), S_OK);
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT), "\nCLSID\n");
    // Nothing left to remove is not an error.
    EXPECT_EQ(m_reg.StringUnregister(kClassScript), S_OK);
}

TEST_F(Registrar, HonoursNoRemoveForceRemoveAndForeignSubkeys) {
    // It sits beside the script's class under the shared CLSID key, so it must survive both
    // registering and unregistering.
    Create(u"CLSID\\{00000000-0000-0000-0000-0000000000AA}");        // another class
    Create(u"CLSID\\{8B3E5A10-1C2D-4E5F-8A9B-0C1D2E3F4A5B}\\Stale"); // left by an older version
    ASSERT_EQ(m_reg.StringRegister(kClassScript), S_OK);
    const std::string tree = DumpRegistry(HKEY_CLASSES_ROOT, u"CLSID");
    EXPECT_EQ(tree.find("Stale"), std::string::npos) << tree; // ForceRemove cleared the old tree
    EXPECT_NE(tree.find("{00000000-0000-0000-0000-0000000000AA}"), std::string::npos);

    // A key the script lists stays when someone else keeps a subkey in it, with its own values.
    Create(u"Pravel.KvDbText\\ShellEx");
    // The foreign ShellEx subkey keeps Pravel.KvDbText and its default value alive, while the
    // listed CLSID and CurVer subkeys still go. Pravel.KvDbText.1 has no such subkey and
    // disappears whole.
    ASSERT_EQ(m_reg.StringUnregister(kClassScript), S_OK);
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT), "\n"
                                               "CLSID\n"
                                               "CLSID\\{00000000-0000-0000-0000-0000000000AA}\n"
                                               "Pravel.KvDbText\n"
                                               "Pravel.KvDbText : @ = s 'KvDbText Class'\n"
                                               "Pravel.KvDbText\\ShellEx\n");
}

TEST_F(Registrar, WritesEveryValueTypeAndDeletes) {
    // Two levels, so that Delete has to remove a key that still has a subkey.
    Create(u"Old\\Tree");
    // In quoted text '' gives one quote and %% one percent sign. The d values cover the largest
    // 32-bit number, 0x and &H prefixes; b takes pairs of hex digits in either case. The raw
    // string passes \0 on as a backslash and a zero, which the registrar reads as the break
    // between list items.
    const char16_t* script = uR"(HKCU {
        'Key with spaces' = s 'It''s 100%% done' {
            val Number = d '4294967295'
            val Hex = d '0x1F'
            val Basic = d '&H10'
            val Blob = b '00FF7a'
            val List = m 'one\0two'
            NoRemove val Kept = s 'k'
            val '' = s 'replaced default'
        }
    }
    HKEY_CLASSES_ROOT { Delete Old }
    )";
    ASSERT_EQ(m_reg.StringRegister(script), S_OK);
    EXPECT_EQ(DumpRegistry(HKEY_CURRENT_USER), "\n"
                                               "Key with spaces\n"
                                               "Key with spaces : @ = s 'replaced default'\n"
                                               "Key with spaces : Number = d 4294967295\n"
                                               "Key with spaces : Hex = d 31\n"
                                               "Key with spaces : Basic = d 16\n"
                                               "Key with spaces : Blob = b 00FF7A\n"
                                               "Key with spaces : List = m 'one|two'\n"
                                               "Key with spaces : Kept = s 'k'\n");
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT), "\n");

    // The replaced default was set through the quoted empty name; its first text is in the script too.
    ASSERT_EQ(m_reg.StringRegister(u"HKCU { 'Key with spaces' = s 'It''s 100%% done' }"), S_OK);
    EXPECT_NE(DumpRegistry(HKEY_CURRENT_USER).find("@ = s 'It's 100% done'"), std::string::npos);

    // Unregistering a NoRemove key removes its listed values but keeps the NoRemove ones and the key.
    ASSERT_EQ(m_reg.StringUnregister(uR"(HKCU { NoRemove 'Key with spaces' { val Number = d '1'
        NoRemove val Kept = s 'k' val Missing = s 'm' } })"),
              S_OK);
    const std::string left = DumpRegistry(HKEY_CURRENT_USER);
    EXPECT_EQ(left.find("Number"), std::string::npos);
    EXPECT_NE(left.find("Kept = s 'k'"), std::string::npos);
    // Hex is not listed in this script, so it stays.
    EXPECT_NE(left.find("Hex = d 31"), std::string::npos);
}

TEST_F(Registrar, RefusesMalformedScriptsWithoutWriting) {
    // Gives the tree some content, so a script that wrongly removed keys would show up as well as
    // one that added them.
    Create(u"Existing");
    const std::string before = DumpRegistry(HKEY_CLASSES_ROOT);
    std::u16string deep = u"HKCR {";
    // The bound is inclusive, so kMaxNesting + 1 keys are opened below HKCR. The braces are
    // balanced afterwards, which leaves the depth as the sole reason to refuse the script.
    for (int i = 0; i <= CRegObject::kMaxNesting; ++i)
        deep += u" K {";
    for (int i = 0; i <= CRegObject::kMaxNesting; ++i)
        deep += u" }";
    deep += u" }";
    // Some entries differ from valid text by very little: 4294967296 is one past the largest d
    // value, 'ABC' has an odd number of hex digits, and 'a\\b' reaches the parser as a\b, a
    // separator inside one key name. An empty quoted name is accepted for a value but not for a
    // key.
    const std::u16string scripts[] = {
        u"HKCR { Good = s 'x' } HKCU { Bad = q 'x' }", // the error comes after a valid part
        u"HKCR { Good = s 'x'",
        u"HKXX { Good = s 'x' }",
        u"HKCR Good = s 'x'",
        u"HKCR { Good = s 'x' } }",
        u"HKCR { Good = d 'abc' }",
        u"HKCR { Good = d '4294967296' }",
        u"HKCR { Good = b 'ABC' }",
        u"HKCR { Good = b 'GG' }",
        u"HKCR { Good = s 'unterminated }",
        u"HKCR { Good = s '%NOPE%' }",
        u"HKCR { Good = s '50% }",
        u"HKCR { 'a\\b' = s 'x' }",
        u"HKCR { '' = s 'x' }",
        u"HKCR { val Name s 'x' }",
        u"HKCR { ForceRemove val Name = s 'x' }",
        u"HKCR { Good = s }",
        u"HKCR { Good = }",
        u"'HKCR' { Good = s 'x' }",
        deep,
    };
    for (const std::u16string& script : scripts) {
        EXPECT_EQ(m_reg.StringRegister(script.c_str()), DISP_E_EXCEPTION) << pravel::win::Utf16ToUtf8(script);
        // Unregistering refuses the same texts, so a broken script cannot remove part of a tree
        // either.
        EXPECT_EQ(m_reg.StringUnregister(script.c_str()), DISP_E_EXCEPTION);
        EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT), before);
        // The first script fails under HKCU after a valid HKCR part, so both roots are checked.
        EXPECT_EQ(DumpRegistry(HKEY_CURRENT_USER), "\n");
    }
    // A null script gets its own code, apart from the one for malformed text.
    EXPECT_EQ(m_reg.StringRegister(nullptr), E_INVALIDARG);

    // After ClearReplacements the module's name is unknown again.
    m_reg.ClearReplacements();
    // %MODULE% comes after several valid keys in the script, yet none of them may be written.
    EXPECT_EQ(m_reg.StringRegister(kClassScript), DISP_E_EXCEPTION);
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT), before);
}

} // namespace
