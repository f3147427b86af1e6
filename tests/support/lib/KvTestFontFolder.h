// Font folders for tests: a temporary folder with the three folders the font engine reads (built-in fonts,
// extra fonts, the writable temporary folder), filled with shape fonts written by ShxWriter from shape
// programs of the tests, and a font library made over them.
//
//   KvTestFontFolder fonts;               // loc/ holds iso9.fnt, simplex.fnt, norvdx.fnt, RIROR.shx and the
//                                         // configuration files; extra/ and temp/ are empty
//   CComPtr<IKvFontLib> lib = KvCreateTestFontLib(fonts);  // created, folders set, Init called
#pragma once

#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvFontLib.h"
#include "tests/support/lib/ShxWriter.h"

#include <filesystem>
#include <string>

class KvTestFontFolder {
public:
    // Creates the folders and, unless bEmpty, the built-in fonts and configuration files of loc/.
    explicit KvTestFontFolder(bool bEmpty = false);
    ~KvTestFontFolder();
    KvTestFontFolder(const KvTestFontFolder&) = delete;
    KvTestFontFolder& operator=(const KvTestFontFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Loc() const { return m_root / "loc"; }
    std::filesystem::path Extra() const { return m_root / "extra"; }
    std::filesystem::path Temp() const { return m_root / "temp"; }

    // A file of one of the folders.
    void Write(const std::filesystem::path& path, const pravel::test::Bytes& bytes) const;
    void WriteText(const std::filesystem::path& path, const std::string& text) const;

    // The shape fonts of the tests: an E font with shapes for 'A', 'x', '0', ',', '-', 176, 177 and 258
    // (above 8, below 2), a big font of two double-byte characters (height 10, second byte 2), a Unicode font
    // with U+2205.
    static pravel::test::ShxFont EFont();
    static pravel::test::ShxFont BigFont();
    static pravel::test::ShxFont UniFont();

    static CString ToCString(const std::filesystem::path& path);

private:
    std::filesystem::path m_root;
};

// A font library made through its class factory, with the folder's paths set and Init called; installed as
// the host's font library (CKvGlobalData::SetFontlib) when bInstall is true.
CComPtr<IKvFontLib> KvCreateTestFontLib(const KvTestFontFolder& folder, bool bInstall = true);
