// KvHeldRuns, a merged text's draw list of string runs and plain TrueType characters kept in a compact form
// while the text is held: one small record per glyph, whose numbers are indices into a table of the text's
// distinct doubles (the rows' y, heights and ratios repeat), the distinct override maps once each, the runs'
// characters and width shares laid out as the runs kept them, all in one allocation, and a side list of the
// few glyphs' decoration lines and right bearings.
//
// It is read-only once made (texts are drawn on several threads): drawing reads it in place, and every
// other reader of the draw list has the chapter make the glyph objects again from it, equal field for field
// to those it was made from.
#pragma once

#include "src/glyph/CKvGlyph.h"
#include "src/glyph/CKvStringGlyph.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CKvGlyphCompChapter;

// Aligned for the doubles that follow the header.
class alignas(8) KvHeldRuns {
public:
    KvHeldRuns(const KvHeldRuns&) = delete;
    KvHeldRuns& operator=(const KvHeldRuns&) = delete;
    ~KvHeldRuns();
    // The block and its arrays are one allocation.
    static void operator delete(void* block) { ::operator delete(block); }

    // Takes the glyphs of the chapter's draw list into a new block, destroying them, when every one is a
    // string run or a TrueType character without strokes that is not highlighted and has its root
    // position; the row entries that are glyphs of the list are kept as their places and become null. Null,
    // and nothing changed, when a glyph is of another kind or a table would outgrow its indices.
    static std::unique_ptr<KvHeldRuns> Pack(KvDrawList& list, std::vector<CKvGlyph*>& rowStarts,
                                            std::vector<CKvGlyph*>& rowEnds);
    // The glyphs again, appended in their order, each with the chapter as its parent, and the row entries
    // that were glyphs of the list bound to them; the block stays as it is.
    void MakeGlyphs(CKvGlyphCompChapter* parent, KvDrawList& list, std::vector<CKvGlyph*>* rowStarts,
                    std::vector<CKvGlyph*>* rowEnds) const;

    std::size_t size() const { return m_uEntries; }
    // The font kind (eFontKind) of an entry as its glyph answers GetCharType.
    int CharType(std::size_t i) const { return Entries()[i].charType; }
    // The entry's override map; null when its glyph had none.
    const CKvGlyph::AttributeMap* Overrides(std::size_t i) const {
        const std::uint16_t map = Entries()[i].map;
        return map == kNone ? nullptr : Maps()[map].get();
    }
    // The left bearing of the entry's run or character.
    double LeftBearing(std::size_t i) const {
        const Entry& entry = Entries()[i];
        return Value(entry, entry.kind == Kind::String ? kRunLeftBearing : kCharLeftBearing);
    }
    // Calls add(x, y) with the baseline origin of every character the entries draw, in order: a run's
    // characters each where its shares before it end along the run width, a character at its root position.
    template <class Add>
    void VisitCharOrigins(Add add) const;
    // The device calls the entry's glyph makes when the chapter holds absolute draw data.
    void Draw(std::size_t i, IKvGiDevice* device) const;

private:
    static constexpr std::uint16_t kNone = 0xFFFF;
    // The doubles of a glyph, by place in Entry::values: the glyph's own first, then the run's or the
    // character's.
    enum : std::size_t {
        kRootX,
        kRootY,
        kWidth,
        kRelX,
        kRelY,
        kHeight,
        kBaseRatio,
        kRunWidth = 7,
        kRunLeftBearing,
        kRunLength,
        kCharLeftBearing = 7,
        kCharRightBearing,
        kCharAdvance,
        kCharExtLeading,
        kCharGenHeight,
        kValueCount,
    };
    enum class Kind : std::uint8_t { String, Char };
    // On 4 bytes: the records come after the arrays of doubles and pointers, and before the unit area.
    struct Entry {
        std::uint16_t values[kValueCount] = {};
        std::uint16_t map = kNone;
        // The entry's place in the side list of a run's extra record (CKvStringGlyph::Extra) or a
        // character's geometry (CKvCharGlyph::Geometry); kNone when the glyph had none.
        std::uint16_t extra = kNone;
        Kind kind = Kind::String;
        std::uint8_t charType = 0;
        // A run's unit block (CKvStringGlyph::Units): its offset in the block's unit area plus one, 0 for a
        // run without. A character's code and, in the upper half, its token code.
        std::uint32_t word = 0;
    };
    // A row entry that was a glyph of the list: its place in the row vector and the glyph's entry.
    struct RowPlace {
        std::uint32_t row;
        std::uint32_t entry;
    };
    // The sizes of the block's arrays.
    struct Counts {
        std::size_t entries = 0;
        std::size_t values = 0;
        std::size_t maps = 0;
        std::size_t extras = 0;
        std::size_t rowStarts = 0;
        std::size_t rowEnds = 0;
        // Bytes of the unit area, a multiple of 4.
        std::size_t units = 0;
    };

    explicit KvHeldRuns(const Counts& counts)
        : m_uEntries(static_cast<std::uint32_t>(counts.entries)),
          m_uValues(static_cast<std::uint32_t>(counts.values)),
          m_uMaps(static_cast<std::uint32_t>(counts.maps)),
          m_uExtras(static_cast<std::uint32_t>(counts.extras)),
          m_uRowStarts(static_cast<std::uint32_t>(counts.rowStarts)),
          m_uRowEnds(static_cast<std::uint32_t>(counts.rowEnds)) {}
    static std::size_t Bytes(const Counts& counts) {
        return sizeof(KvHeldRuns) + counts.values * sizeof(double) +
               counts.maps * sizeof(KvAttributeOverridesRef) + counts.extras * sizeof(void*) +
               (counts.rowStarts + counts.rowEnds) * sizeof(RowPlace) + counts.entries * sizeof(Entry) +
               counts.units;
    }

    // The arrays after the header, in this order: those of 8-byte items first, so that each starts aligned
    // with no padding, then the records, whose size keeps the unit area after them on 4 bytes.
    static_assert(alignof(KvAttributeOverridesRef) <= 8 && sizeof(KvAttributeOverridesRef) % 8 == 0);
    static_assert(sizeof(RowPlace) % 8 == 0 && alignof(Entry) <= 8 && sizeof(Entry) % 4 == 0);
    double* Values() { return reinterpret_cast<double*>(this + 1); }
    const double* Values() const { return reinterpret_cast<const double*>(this + 1); }
    KvAttributeOverridesRef* Maps() {
        return reinterpret_cast<KvAttributeOverridesRef*>(Values() + m_uValues);
    }
    const KvAttributeOverridesRef* Maps() const {
        return reinterpret_cast<const KvAttributeOverridesRef*>(Values() + m_uValues);
    }
    void** Extras() { return reinterpret_cast<void**>(Maps() + m_uMaps); }
    void* const* Extras() const { return reinterpret_cast<void* const*>(Maps() + m_uMaps); }
    RowPlace* Rows() { return reinterpret_cast<RowPlace*>(Extras() + m_uExtras); }
    const RowPlace* Rows() const { return reinterpret_cast<const RowPlace*>(Extras() + m_uExtras); }
    Entry* Entries() { return reinterpret_cast<Entry*>(Rows() + m_uRowStarts + m_uRowEnds); }
    const Entry* Entries() const {
        return reinterpret_cast<const Entry*>(Rows() + m_uRowStarts + m_uRowEnds);
    }
    std::byte* UnitArea() { return reinterpret_cast<std::byte*>(Entries() + m_uEntries); }
    const std::byte* UnitArea() const { return reinterpret_cast<const std::byte*>(Entries() + m_uEntries); }
    // A unit block's bytes in the unit area: a multiple of 4, so that every block there starts aligned.
    static std::size_t UnitSlot(std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; }
    // A run's unit block in the unit area; null for a run without one.
    const CKvStringGlyph::Units* UnitsOf(const Entry& entry) const {
        return entry.word == 0
                   ? nullptr
                   : reinterpret_cast<const CKvStringGlyph::Units*>(UnitArea() + (entry.word - 1));
    }
    // The entry's extra record or geometry; null when it has none.
    const void* ExtraOf(const Entry& entry) const {
        return entry.extra == kNone ? nullptr : Extras()[entry.extra];
    }

    double Value(const Entry& entry, std::size_t field) const { return Values()[entry.values[field]]; }
    static void BindRows(const RowPlace* places, std::size_t count, const KvDrawList& list,
                         std::vector<CKvGlyph*>* rows);

    std::uint32_t m_uEntries;
    std::uint32_t m_uValues;
    std::uint32_t m_uMaps;
    std::uint32_t m_uExtras;
    std::uint32_t m_uRowStarts;
    std::uint32_t m_uRowEnds;
};

template <class Add>
void KvHeldRuns::VisitCharOrigins(Add add) const {
    for (const Entry& entry : std::span(Entries(), m_uEntries)) {
        const double x = Value(entry, kRootX);
        const double y = Value(entry, kRootY);
        if (entry.kind == Kind::Char) {
            add(x, y);
            continue;
        }
        const CKvStringGlyph::Units* units = UnitsOf(entry);
        const std::size_t count = units == nullptr ? 0 : units->uText;
        const std::size_t shares = units == nullptr ? 0 : units->uShares;
        const double width = Value(entry, kRunWidth);
        double share = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            add(x + share * width, y);
            if (i < shares)
                share += static_cast<double>(units->Share(i));
        }
    }
}
