/*
 * Builds a throwaway folder tree of shape fonts and configuration files on disk, and makes a font
 * library that is pointed at it. The constructor creates the tree and, unless an empty one is
 * asked for, writes the fonts returned by the static font builders; the destructor deletes the
 * whole tree. The library function only reads the folder's paths, so the folder object has to
 * outlive any use of the library that touches those files.
 */
#include "tests/support/lib/KvTestFontFolder.h"

#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "src/font/engine/CKvFontLib.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

using pravel::test::ShxFont;
using pravel::test::ShxProgram;
using pravel::test::ShxWriter;

KvTestFontFolder::KvTestFontFolder(bool bEmpty) {
    // mkdtemp replaces the X's in place, so the pattern must be a writable string; afterwards it
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "pravel-fonts-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
    std::filesystem::create_directories(Loc());
    std::filesystem::create_directories(Extra());
    std::filesystem::create_directories(Temp());
    if (bEmpty)
        return;
    Write(Loc() / "iso9.fnt", ShxWriter::Shapes(EFont()));
    // Same shapes as iso9.fnt, so a test can tell the two fonts apart by name or spacing factor
    // but not by their strokes.
    Write(Loc() / "simplex.fnt", ShxWriter::Shapes(EFont()));
    Write(Loc() / "norvdx.fnt", ShxWriter::BigFont(BigFont()));
    Write(Loc() / "RIROR.shx", ShxWriter::Unicode(UniFont()));
    // gbcbig.shx is listed here although the constructor writes no font file of that name.
    WriteText(Loc() / "BigFontDef", "# big fonts and their classes\ngbcbig.shx;2\nnorvdx.fnt;3\n");
    WriteText(Loc() / "FontCharXIntDef", "Simplex;0.8\niso9.fnt;1.2\n");
}

KvTestFontFolder::~KvTestFontFolder() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void KvTestFontFolder::Write(const std::filesystem::path& path, const pravel::test::Bytes& bytes) const {
    pravel::test::WriteShxFile(path, bytes);
}

void KvTestFontFolder::WriteText(const std::filesystem::path& path, const std::string& text) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A file that could not be opened leaves the stream failed, so this one check covers opening
    // as well as writing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

ShxFont KvTestFontFolder::EFont() {
    ShxFont font;
    font.Add(',', ShxProgram({0x12}));
    font.Add('-', ShxProgram({2, 0x14, 1, 0x20}));
    font.Add('0', ShxProgram({0x40, 0x48, 0x04}));
    font.Add('A', ShxProgram({2, 0x10, 1, 0x24}));
    font.Add('x', ShxProgram({0x22, 2, 0x28, 1, 0x2E}));
    font.Add(256, ShxProgram({10, 2, 0x00}));            // degree
    font.Add(257, ShxProgram({0x14, 2, 0x12, 1, 0x18})); // plus-minus
    font.Add(258, ShxProgram({10, 3, 0x00, 0x22}));      // diameter
    return font;
}

ShxFont KvTestFontFolder::BigFont() {
    ShxFont font;
    font.height = 10;
    font.secondByte = 2;
    font.ranges = {{0x81, 0xFE}};
    // The high byte of both codes, 0xB0, lies inside the range 0x81 to 0xFE set above.
    font.Add(0xB0A1, ShxProgram({0x1A, 0x14}));
    font.Add(0xB0A2, ShxProgram({0x2A, 0x24}));
    return font;
}

ShxFont KvTestFontFolder::UniFont() {
    ShxFont font;
    font.Add('A', ShxProgram({0x24}));
    font.Add(0x2205, ShxProgram({10, 3, 0x00, 0x22}));
    return font;
}

CString KvTestFontFolder::ToCString(const std::filesystem::path& path) {
    return CString(path.string().c_str());
}

CComPtr<IKvFontLib> KvCreateTestFontLib(const KvTestFontFolder& folder, bool bInstall) {
    CComPtr<IClassFactory> factory;
    CComPtr<IKvFontLib> lib;
    // The library comes from a class factory object, which is made first and then asked for the
    // interface; if either step fails, the result is null and nothing is installed.
    if (FAILED(CKvFontLib::_ClassFactoryCreatorClass::CreateInstance(
            reinterpret_cast<void*>(&CKvFontLib::_CreatorClass::CreateInstance), IID_IClassFactory,
            reinterpret_cast<void**>(&factory))) ||
        FAILED(factory->CreateInstance(nullptr, IID_IKvFontLib, reinterpret_cast<void**>(&lib))))
        return nullptr;
    lib->SetLocFontpath(CComBSTR(KvTestFontFolder::ToCString(folder.Loc()).GetString()));
    lib->SetExtraFontsPath(CComBSTR(KvTestFontFolder::ToCString(folder.Extra()).GetString()));
    lib->SetTempPath(CComBSTR(KvTestFontFolder::ToCString(folder.Temp()).GetString()));
    lib->Init();
    // The installed library stays in the global data after this function returns; a test that
    // needs it gone must reset it.
    if (bInstall)
        CKvGlobalData::SetFontlib(lib);
    return lib;
}
