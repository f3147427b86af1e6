// The in-memory registry: keys and case, values and the size protocol, deletion, enumeration and bad handles.
#include "platform/win/Registry.h"

#include "tests/platform/RegistryDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// These tests drive the registry through the Win32 functions and compare either return codes or a
// text dump of a whole tree, which checks key structure, spelling, value order and types in one
// comparison. The registry is shared by the process, so the fixture clears it before and after
// each test; a test may therefore assume empty roots. Create and SetString hide the long argument
// lists, and handles from Create belong to the test that asked for them.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { RegistryResetForTests(); }
    void TearDown() override { RegistryResetForTests(); }

    // Missing parents on the path are created too, so "B\\C" makes both keys. A failure is
    // reported without stopping the test, and the caller must close the returned handle.
    static HKEY Create(HKEY parent, const char16_t* path) {
        HKEY h = nullptr;
        EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &h, nullptr),
                  ERROR_SUCCESS);
        return h;
    }
    // The stored size counts the terminator: "x" is (1 + 1) * 2 = 4 bytes. The view must therefore
    // be followed by a NUL in memory, as views of whole literals are.
    static LONG SetString(HKEY h, const char16_t* name, std::u16string_view text) {
        return RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }
};

TEST_F(Registry, CreatesAndOpensKeysCaseInsensitively) {
    HKEY h = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Pravel\\Test", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &h, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    // The same path in another case opens the existing key instead of adding a second one, which
    // the disposition shows.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\pravel\\TEST", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &h, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);

    // Doubled and trailing backslashes are ignored, while a leading one is refused as a bad path
    // by both open and create.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\PRAVEL\\\\test\\", 0, KEY_READ, &h),
              ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
    // Each root has its own tree, so a key made under the current user is not visible here.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Pravel", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\Software", 0, KEY_READ, &h), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"\\Software", &h), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);

    // Keys keep the case they were created with.
    EXPECT_EQ(pravel::test::DumpRegistry(HKEY_CURRENT_USER),
              "\nSoftware\nSoftware\\Pravel\nSoftware\\Pravel\\Test\n");
}

TEST_F(Registry, StoresValuesAndAnswersTheSizeProtocol) {
    HKEY h = Create(HKEY_CLASSES_ROOT, u"Pravel.Test");
    const DWORD number = 0x01020304;
    const BYTE blob[] = {0xDE, 0xAD, 0x00, 0xBE};
    ASSERT_EQ(SetString(h, nullptr, u"Default text"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);
    // 14 bytes are the six characters of "%TEMP%" plus the terminator, two bytes each. The text is
    // stored unexpanded, as the dump below shows.
    ASSERT_EQ(RegSetValueExW(h, u"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(u"%TEMP%"), 14),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, u"Blob", 0, REG_BINARY, blob, 4), ERROR_SUCCESS);
    // A null data pointer is accepted only with size 0; the next call pairs it with 4 bytes and is
    // refused.
    ASSERT_EQ(RegSetValueExW(h, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(h, u"Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);

    DWORD type = 0, cb = 0;
    // Null and empty names are both the default value.
    EXPECT_EQ(RegQueryValueExW(h, u"", nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // "Default text" has 12 characters, so with its terminator it takes 13 * 2 = 26 bytes.
    EXPECT_EQ(cb, 26u);
    char16_t text[13] = {};
    // Two bytes short, room for the text but not its terminator. The call fails yet writes the
    // needed 26 into cb, which is why the retry can pass cb unchanged.
    cb = 24;
    EXPECT_EQ(RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &cb),
              ERROR_MORE_DATA);
    EXPECT_EQ(cb, 26u);
    EXPECT_EQ(RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"Default text");
    // A data buffer without a size is refused, since the callee could not tell how much it may
    // write.
    EXPECT_EQ(RegQueryValueExW(h, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), nullptr),
              ERROR_INVALID_PARAMETER);

    DWORD got = 0;
    cb = 4;
    EXPECT_EQ(RegQueryValueExW(h, u"COUNT", nullptr, &type, reinterpret_cast<BYTE*>(&got), &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(got, number);

    // Overwriting keeps the value's place and takes the new type.
    ASSERT_EQ(SetString(h, u"count", u"7"), ERROR_SUCCESS);
    // Count keeps its first spelling although the overwrite said "count", and it stays ahead of
    // Path. Empty has no bytes, so its line ends right after the type letter and a space.
    EXPECT_EQ(pravel::test::DumpRegistry(HKEY_CLASSES_ROOT, u"Pravel.Test"),
              "Pravel.Test\n"
              "Pravel.Test : @ = s 'Default text'\n"
              "Pravel.Test : Count = s '7'\n"
              "Pravel.Test : Path = e '%TEMP%'\n"
              "Pravel.Test : Blob = b DEAD00BE\n"
              "Pravel.Test : Empty = b \n");

    // Value names match in any case, so this removes Path and the second deletion finds nothing.
    EXPECT_EQ(RegDeleteValueW(h, u"PATH"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(h, u"Path"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(h, u"Path", nullptr, &type, nullptr, &cb), ERROR_FILE_NOT_FOUND);
    // A null name deletes the default value, just as it sets and reads it.
    EXPECT_EQ(RegDeleteValueW(h, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(h, nullptr, nullptr, &type, nullptr, &cb), ERROR_FILE_NOT_FOUND);
    RegCloseKey(h);
}

TEST_F(Registry, DeletesKeysAndTrees) {
    HKEY a = Create(HKEY_CLASSES_ROOT, u"A");
    HKEY b = Create(a, u"B\\C");
    ASSERT_EQ(SetString(a, u"v", u"x"), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"A"), ERROR_ACCESS_DENIED); // has subkeys
    // Only C goes; B stays behind as an empty key and is filled again below.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"A\\B\\C"), ERROR_SUCCESS);
    EXPECT_EQ(SetString(b, u"v", u"x"), ERROR_KEY_DELETED); // the open handle outlived its key
    // A handle whose key was deleted is still open and has to be closed like any other.
    EXPECT_EQ(RegCloseKey(b), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"A\\B\\C"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, nullptr), ERROR_ACCESS_DENIED); // a predefined key

    RegCloseKey(Create(a, u"B\\D\\E"));
    RegCloseKey(Create(a, u"F"));
    // Removes B together with D and E, matching the name in another case. A's value and the
    // sibling F are untouched.
    EXPECT_EQ(RegDeleteTreeW(a, u"b"), ERROR_SUCCESS);
    EXPECT_EQ(pravel::test::DumpRegistry(HKEY_CLASSES_ROOT, u"A"), "A\nA : v = s 'x'\nA\\F\n");
    EXPECT_EQ(RegDeleteTreeW(a, u"B"), ERROR_FILE_NOT_FOUND);
    // Without a subkey: everything inside goes, the key stays.
    EXPECT_EQ(RegDeleteTreeW(a, nullptr), ERROR_SUCCESS);
    // The value v is gone as well as the subkey F.
    EXPECT_EQ(pravel::test::DumpRegistry(HKEY_CLASSES_ROOT, u"A"), "A\n");
    // An empty name deletes the handle's own key.
    EXPECT_EQ(RegDeleteKeyW(a, u""), ERROR_SUCCESS);
    // The root itself dumps as an empty path, so a lone newline means no keys are left.
    EXPECT_EQ(pravel::test::DumpRegistry(HKEY_CLASSES_ROOT), "\n");
    RegCloseKey(a);
}

TEST_F(Registry, EnumeratesKeysInNameOrderAndValuesInCreationOrder) {
    HKEY h = Create(HKEY_LOCAL_MACHINE, u"Order");
    // Created out of order on purpose. '_' is 0x5F, above 'Z' (0x5A) but below 'a' (0x61), so its
    // place in the result tells upper-cased from lower-cased comparison.
    for (const char16_t* name : {u"b", u"_x", u"A", u"c"})
        RegCloseKey(Create(h, name));
    for (const char16_t* name : {u"z", u"y", u"Long name"})
        ASSERT_EQ(SetString(h, name, u"1"), ERROR_SUCCESS);

    std::u16string keys;
    for (DWORD i = 0;; ++i) {
        char16_t name[16];
        // Must be set again on every turn: the call takes the capacity in and gives the name's
        // length back, without the terminator. After "A" it would hold 1, too small for the next
        // name.
        DWORD cch = 16;
        const LONG err = RegEnumKeyExW(h, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (err == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(err, ERROR_SUCCESS);
        EXPECT_EQ(cch, std::char_traits<char16_t>::length(name));
        keys += std::u16string(name) + u",";
    }
    EXPECT_EQ(keys, u"A,b,c,_x,"); // upper-cased order: '_' sorts after the letters

    char16_t name[16];
    DWORD cch = 9; // "Long name" needs 10 with its NUL
    EXPECT_EQ(RegEnumValueW(h, 2, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    cch = 10;
    DWORD type = 0, cb = 0;
    // With no data buffer the call still reports the type and size: "1" and its terminator make 4
    // bytes.
    EXPECT_EQ(RegEnumValueW(h, 2, name, &cch, nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Long name");
    EXPECT_EQ(cch, 9u);
    EXPECT_EQ(cb, 4u);
    cch = 16;
    EXPECT_EQ(RegEnumValueW(h, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"z");
    // The three values have indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(RegEnumValueW(h, 3, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    // Name lengths are in characters without the terminator: 2 for "_x" and 9 for "Long name". The
    // largest value is in bytes with it, 4 for "1".
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValue = 0;
    ASSERT_EQ(RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                               &maxValueName, &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 4u);
    EXPECT_EQ(maxSubKey, 2u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(maxValueName, 9u);
    EXPECT_EQ(maxValue, 4u);
    RegCloseKey(h);
}

TEST_F(Registry, RefusesUnknownHandlesAndOutlivesReset) {
    HKEY h = Create(HKEY_CURRENT_USER, u"K");
    HKEY copy = h;
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    // Closing retires the handle value itself, so a copy of it is just as dead.
    EXPECT_EQ(RegCloseKey(copy), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetString(copy, u"v", u"x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetString(nullptr, u"v", u"x"), ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds but has no lasting effect: the next Create under it
    // works.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    h = Create(HKEY_CURRENT_USER, u"K");
    // Reset deletes the keys but leaves open handles known. The write therefore reports a deleted
    // key, not an invalid handle, and closing still succeeds.
    RegistryResetForTests();
    EXPECT_EQ(SetString(h, u"v", u"x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    EXPECT_EQ(pravel::test::DumpRegistry(HKEY_CURRENT_USER), "\n");
}

} // namespace
