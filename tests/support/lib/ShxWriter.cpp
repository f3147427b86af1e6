/*
 * Turns an ShxFont description into the bytes of a compiled shape font, low byte first, in one of
 * three layouts. Each writer puts a signature of fixed length, then its counts, then the
 * information shape and the shapes in the order they were added; nothing is sorted. Two layouts
 * write a complete index before the definitions, so both passes must run in the same order, while
 * the Unicode layout puts each definition right behind its code and length. The remaining
 * functions change or cut finished bytes and move them to and from disk.
 */
#include "tests/support/lib/ShxWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace pravel::test {

namespace {

// Keeps the low 16 bits only: 0x12345 is written as 45 23.
void Put16(Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A signature of our own, padded to the layout's length.
void PutSignature(Bytes& out, std::string_view text, std::size_t length) {
    std::string s(text);
    // resize cuts as well as pads: with length 24 the text takes 21 bytes and the three closing
    // bytes end at offset 23, so the fields behind it start at their fixed offset. The length must
    // be at least 3, as the subtraction is unsigned.
    s.resize(length - 3, ' ');
    s += "\r\n\x1A";
    out.insert(out.end(), s.begin(), s.end());
}

Bytes NameBytes(const std::string& name) {
    Bytes b(name.begin(), name.end());
    b.push_back(0);
    return b;
}

// With the default name of 16 characters this is 16 + 1 + 4 = 21 bytes. Each number is cut to one
// byte, so 256 would be written as 0.
Bytes EInfoShape(const ShxFont& font) {
    Bytes b = NameBytes(font.name);
    b.push_back(static_cast<std::uint8_t>(font.above));
    b.push_back(static_cast<std::uint8_t>(font.below));
    b.push_back(static_cast<std::uint8_t>(font.modes));
    b.push_back(0);
    return b;
}

// The information shape, then every shape's definition in index order.
void PutDefinitions(Bytes& out, const Bytes& info, const ShxFont& font) {
    out.insert(out.end(), info.begin(), info.end());
    for (const ShxShape& s : font.shapes) {
        const Bytes def = s.Definition();
        out.insert(out.end(), def.begin(), def.end());
    }
}

std::uint16_t Length16(const Bytes& b) {
    // The layouts store lengths in 16 bits. A longer definition would wrap and misplace everything
    // behind it, so it throws; 0xFFFF itself still fits.
    if (b.size() > 0xFFFF)
        throw std::length_error("shape definition too long");
    return static_cast<std::uint16_t>(b.size());
}

} // namespace

Bytes ShxProgram(std::initializer_list<std::uint8_t> commands) {
    Bytes b(commands);
    b.push_back(0);
    return b;
}

Bytes ShxShape::Definition() const {
    // Adds no 0 after the program: it must already end in one, as the result of ShxProgram does. A
    // name "s" and a five-byte program give 7 bytes.
    Bytes b = NameBytes(name);
    b.insert(b.end(), program.begin(), program.end());
    return b;
}

ShxFont& ShxFont::Add(std::uint16_t code, Bytes program, std::string shapeName) {
    // A code added twice gives two entries; the returned reference lets calls be chained.
    shapes.push_back(ShxShape{code, std::move(shapeName), std::move(program)});
    return *this;
}

std::size_t ShxWriter::ShapesDefinitionsAt(const ShxFont& font) {
    // 24 signature bytes and three 16-bit fields make 30; each index entry takes 4 bytes. One
    // shape plus the information shape gives 38.
    return 30 + 4 * (font.shapes.size() + 1);
}

std::size_t ShxWriter::BigFontIndexAt(const ShxFont& font) {
    // 25 signature bytes and three 16-bit fields make 31; each range takes 4 bytes, so one range
    // gives 35.
    return 31 + 4 * font.ranges.size();
}

Bytes ShxWriter::Shapes(const ShxFont& font) {
    Bytes out;
    PutSignature(out, "Pravel test shapes 1.0", 24);
    int first = 0xFFFF;
    int last = 0;
    for (const ShxShape& s : font.shapes) {
        first = std::min<int>(first, s.code);
        last = std::max<int>(last, s.code);
    }
    // Without shapes the search start 0xFFFF would be left in first, so 0 is written instead.
    Put16(out, font.shapes.empty() ? 0 : first);          // 24: first code
    Put16(out, last);                                     // 26: last code
    Put16(out, static_cast<int>(font.shapes.size() + 1)); // 28: shape count, the information shape included
    const Bytes info = EInfoShape(font);
    Put16(out, 0); // 30: the information shape's entry (code 0)
    Put16(out, Length16(info));
    for (const ShxShape& s : font.shapes) {
        Put16(out, s.code);
        // The entry holds no offset: a definition's place follows from adding up the lengths
        // before it.
        Put16(out, Length16(s.Definition()));
    }
    PutDefinitions(out, info, font); // 30 + 4n: the definitions in index order
    return out;
}

Bytes ShxWriter::BigFont(const ShxFont& font) {
    Bytes out;
    PutSignature(out, "Pravel test bigfont 1.0", 25);
    const std::size_t count = font.shapes.size() + 1;
    Put16(out, static_cast<int>(count));              // 25: not read
    Put16(out, static_cast<int>(count));              // 27: shape count
    Put16(out, static_cast<int>(font.ranges.size())); // 29: escape ranges
    for (const auto& [from, to] : font.ranges) {      // 31: the ranges
        Put16(out, from);
        Put16(out, to);
    }
    Bytes info = NameBytes(font.name);
    info.push_back(static_cast<std::uint8_t>(font.height));
    info.push_back(static_cast<std::uint8_t>(font.secondByte));
    info.push_back(static_cast<std::uint8_t>(font.modes));
    info.push_back(static_cast<std::uint8_t>(font.width));
    info.push_back(0);
    // 31 + 4r: 8-byte entries (code, length, offset), then the definitions.
    std::uint32_t offset = static_cast<std::uint32_t>(out.size() + 8 * count);
    Put16(out, 0);
    Put16(out, Length16(info));
    // Offsets count from the start of the file. With one range and one shape the index starts at
    // 35 and holds two entries of 8 bytes, so the information shape is at 51.
    Put32(out, offset);
    offset += Length16(info);
    for (const ShxShape& s : font.shapes) {
        const std::uint16_t length = Length16(s.Definition());
        Put16(out, s.code);
        Put16(out, length);
        Put32(out, offset);
        offset += length;
    }
    PutDefinitions(out, info, font);
    return out;
}

Bytes ShxWriter::Unicode(const ShxFont& font) {
    Bytes out;
    PutSignature(out, "Pravel test unifont 1.0", 25);
    Put32(out, static_cast<std::uint32_t>(font.shapes.size() + 1)); // 25: shape count
    Bytes info = NameBytes(font.name);
    info.push_back(static_cast<std::uint8_t>(font.above));
    info.push_back(static_cast<std::uint8_t>(font.below));
    info.push_back(static_cast<std::uint8_t>(font.modes));
    info.push_back(0); // encoding
    info.push_back(0); // embedding
    info.push_back(0);
    Put16(out, Length16(info));                      // 29: information length
    out.insert(out.end(), info.begin(), info.end()); // 31: the information shape
    for (const ShxShape& s : font.shapes) {          // per shape: code, length, definition
        const Bytes def = s.Definition();
        // There is no index here, so a reader gets from one shape to the next by its length.
        Put16(out, s.code);
        Put16(out, Length16(def));
        out.insert(out.end(), def.begin(), def.end());
    }
    return out;
}

void PatchLE16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    // at() throws std::out_of_range beyond the end, so a patch never makes the file longer.
    bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PatchLE32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes Truncated(Bytes bytes, std::size_t size) {
    // Without this test a larger size would append zero bytes.
    if (size < bytes.size())
        bytes.resize(size);
    return bytes;
}

void WriteShxFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state in which write does nothing, so this one
    // check covers both.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

Bytes ReadShxFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace bytes. A file that cannot be opened gives an
    // empty result, not an exception.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace pravel::test
