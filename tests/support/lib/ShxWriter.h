// ShxWriter: writes compiled shape fonts for the tests, in the three layouts the font engine reads (shapes
// file, big font, Unicode font; the built-in .fnt files are shapes files and big fonts), from shape programs
// written for the tests. No font file of any product is used: signatures are our own text, the engine does
// not compare them.
//
//   ShxFont font;                       // an E font: above 8, below 2
//   font.Add('A', ShxProgram({2, 0x10, 1, 0x24}));  // pen up, right 1, pen down, up 2
//   WriteShxFile(dir / "test.shx", ShxWriter::Shapes(font));
//
// Broken files for the tests of damaged input are made from these bytes with the patch helpers below.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pravel::test {

using Bytes = std::vector<std::uint8_t>;

// A shape program: the command bytes with the terminating 0 appended.
Bytes ShxProgram(std::initializer_list<std::uint8_t> commands);

struct ShxShape {
    std::uint16_t code = 0;
    std::string name;         // the shape's name (before its 0 byte)
    Bytes program;            // command bytes ending in 0
    Bytes Definition() const; // name, 0, program
};

struct ShxFont {
    std::string name = "pravel test font";
    // Information shape of shapes files and Unicode fonts.
    int above = 8;
    int below = 2;
    int modes = 0;
    // Information shape of big fonts; a width of 0 writes no extended-font width.
    int height = 8;
    int secondByte = 0;
    int width = 0;
    // Escape ranges of a big font (lead-byte bounds).
    std::vector<std::pair<int, int>> ranges = {{0x81, 0xFE}};
    std::vector<ShxShape> shapes;

    ShxFont& Add(std::uint16_t code, Bytes program, std::string shapeName = "s");
};

class ShxWriter {
public:
    // The layouts. Offsets the engine reads are noted at each field in ShxWriter.cpp.
    static Bytes Shapes(const ShxFont& font);
    static Bytes BigFont(const ShxFont& font);
    static Bytes Unicode(const ShxFont& font);

    // Where the information shape of a shapes file starts (30 + 4 n, n counting the information shape).
    static std::size_t ShapesDefinitionsAt(const ShxFont& font);
    // Where the index of a big font starts (31 + 4 r).
    static std::size_t BigFontIndexAt(const ShxFont& font);
};

// Patch helpers for damaged files.
void PatchLE16(Bytes& bytes, std::size_t at, std::uint16_t value);
void PatchLE32(Bytes& bytes, std::size_t at, std::uint32_t value);
Bytes Truncated(Bytes bytes, std::size_t size);

void WriteShxFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadShxFile(const std::filesystem::path& path);

} // namespace pravel::test
