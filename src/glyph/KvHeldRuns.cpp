#include "src/glyph/KvHeldRuns.h"

#include "platform/com/Bstr.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvStringGlyph.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The places of distinct items in the order first met, by open addressing over a table of at least twice
// as many slots as items: the items of one text are indexed without a node each. Same(place, ...) tells
// whether the item at a place is the one sought, of the hash given.
class DistinctPlaces {
public:
    explicit DistinctPlaces(std::size_t most) {
        std::size_t slots = 16;
        while (slots < 2 * most)
            slots <<= 1;
        m_Slots.assign(slots, 0);
    }
    // The place of the item: an earlier one's that is the same, else the next, added.
    template <class Same>
    std::size_t Find(std::uint64_t hash, Same same) {
        const std::size_t mask = m_Slots.size() - 1;
        for (std::size_t i = Mixed(hash) & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = m_Slots[i];
            if (slot == 0) {
                m_Slots[i] = static_cast<std::uint32_t>(++m_uCount);
                return m_uCount - 1;
            }
            if (same(slot - 1))
                return slot - 1;
        }
    }
    std::size_t size() const { return m_uCount; }

private:
    static std::uint64_t Mixed(std::uint64_t x) {
        x ^= x >> 31;
        x *= 0x9E3779B97F4A7C15ull;
        return x ^ (x >> 29);
    }
    std::vector<std::uint32_t> m_Slots;
    std::size_t m_uCount = 0;
};

// Whether a glyph of the list can be kept as a record: a run, or a TrueType character drawn by the device
// from its root position (no strokes); neither highlighted, both with the chapter as their parent.
bool Packable(const CKvGlyph* glyph, const CKvGlyph* parent) {
    if (glyph == nullptr || glyph->GetHighlight() || glyph->GetParent() != parent)
        return false;
    if (glyph->GetGlyphKinds() == GLYPHKIND_STRING)
        return true;
    if (glyph->GetGlyphKinds() != GLYPHKIND_CHAR)
        return false;
    const auto* ch = static_cast<const CKvCharGlyph*>(glyph);
    double x = 0.0, y = 0.0;
    ch->GetRootCache(x, y);
    return ch->GetStrokeCount() == 0 && !(x == -1.0 && y == -1.0);
}

} // namespace

KvHeldRuns::~KvHeldRuns() {
    for (const Entry& entry : std::span(Entries(), m_uEntries)) {
        if (entry.extra == kNone)
            continue;
        if (entry.kind == Kind::String)
            delete static_cast<CKvStringGlyph::Extra*>(Extras()[entry.extra]);
        else
            delete static_cast<CKvCharGlyph::Geometry*>(Extras()[entry.extra]);
    }
    for (KvAttributeOverridesRef& map : std::span(Maps(), m_uMaps))
        map.~KvAttributeOverridesRef();
}

std::unique_ptr<KvHeldRuns> KvHeldRuns::Pack(KvDrawList& list, std::vector<CKvGlyph*>& rowStarts,
                                             std::vector<CKvGlyph*>& rowEnds) {
    if (list.empty() || list.size() > UINT32_MAX)
        return nullptr;
    const CKvGlyph* parent = list.front()->GetParent();
    if (KvGlyphCast<CKvGlyphCompChapter>(parent) == nullptr)
        return nullptr;
    for (const CKvGlyph* glyph : list) {
        if (!Packable(glyph, parent))
            return nullptr;
    }

    // The records and tables first, so that a text whose tables outgrow their indices is left as it is.
    std::vector<Entry> entries(list.size());
    std::vector<double> values;
    DistinctPlaces valuePlaces(std::min<std::size_t>(list.size() * kValueCount, kNone + 1));
    // The glyph that holds each distinct map first.
    std::vector<CKvGlyph*> mapOwners;
    DistinctPlaces mapPlaces(std::min<std::size_t>(list.size(), kNone + 1));
    std::size_t extras = 0;
    std::size_t unitBytes = 0;
    const auto indexOf = [&](double value, std::uint16_t& index) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const std::size_t place = valuePlaces.Find(
            bits, [&](std::size_t at) { return std::bit_cast<std::uint64_t>(values[at]) == bits; });
        if (place == values.size()) {
            if (values.size() >= kNone)
                return false;
            values.push_back(value);
        }
        index = static_cast<std::uint16_t>(place);
        return true;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CKvGlyph* glyph = list[i];
        Entry& entry = entries[i];
        double fields[kValueCount] = {glyph->m_dRootX, glyph->m_dRootY,  glyph->m_dWidth,    glyph->m_dRelX,
                                      glyph->m_dRelY,  glyph->m_dHeight, glyph->m_dBaseRatio};
        std::size_t count = kBaseRatio + 1;
        if (glyph->GetGlyphKinds() == GLYPHKIND_STRING) {
            const auto* run = static_cast<const CKvStringGlyph*>(glyph);
            entry.kind = Kind::String;
            entry.charType = static_cast<std::uint8_t>(run->GetCharType());
            fields[kRunWidth] = run->m_dRunWidth;
            fields[kRunLeftBearing] = run->m_dLeftBearing;
            // A LONG is a double exactly.
            fields[kRunLength] = static_cast<double>(run->m_lLength);
            count = kRunLength + 1;
            if (run->m_pUnits != nullptr) {
                entry.word = static_cast<std::uint32_t>(unitBytes + 1);
                unitBytes += UnitSlot(run->m_pUnits->Bytes());
                if (unitBytes >= UINT32_MAX)
                    return nullptr;
            }
            if (run->m_pExtra != nullptr)
                entry.extra = static_cast<std::uint16_t>(extras++);
        } else {
            const auto* ch = static_cast<const CKvCharGlyph*>(glyph);
            entry.kind = Kind::Char;
            entry.charType = static_cast<std::uint8_t>(ch->GetCharType());
            entry.word = static_cast<std::uint32_t>(ch->m_wCode) |
                         static_cast<std::uint32_t>(static_cast<std::uint16_t>(ch->m_iSpecificType)) << 16;
            if (ch->m_pGeometry != nullptr)
                entry.extra = static_cast<std::uint16_t>(extras++);
            fields[kCharLeftBearing] = ch->m_dLeftBearing;
            fields[kCharRightBearing] = ch->m_dRightBearing;
            fields[kCharAdvance] = ch->m_dAdvance;
            fields[kCharExtLeading] = ch->m_dExtLeading;
            fields[kCharGenHeight] = ch->m_dGenHeight;
            count = kValueCount;
        }
        if (extras >= kNone)
            return nullptr;
        for (std::size_t f = 0; f < count; ++f) {
            if (!indexOf(fields[f], entry.values[f]))
                return nullptr;
        }
        if (const CKvGlyph::AttributeMap* map = glyph->GetAttributeMap()) {
            // The maps that read the same are held once (the merge shares most of them already).
            const std::size_t place = mapPlaces.Find(map->Hash(), [&](std::size_t at) {
                const CKvGlyph::AttributeMap* kept = mapOwners[at]->GetAttributeMap();
                return kept == map || kept->ReadsAs(*map);
            });
            if (place == mapOwners.size()) {
                if (mapOwners.size() >= kNone)
                    return nullptr;
                mapOwners.push_back(list[i]);
            }
            entry.map = static_cast<std::uint16_t>(place);
        }
    }
    // The row entries that are glyphs of the list, found by address among the list's sorted.
    std::vector<std::pair<const CKvGlyph*, std::uint32_t>> places;
    std::vector<RowPlace> rows;
    const auto placeOf = [&places](const CKvGlyph* glyph) {
        const auto it = std::lower_bound(places.begin(), places.end(), std::pair(glyph, std::uint32_t{0}));
        return it != places.end() && it->first == glyph ? it : places.end();
    };
    const auto keepRows = [&](const std::vector<CKvGlyph*>& from) {
        const std::size_t before = rows.size();
        for (std::size_t r = 0; r < from.size(); ++r) {
            if (const auto it = placeOf(from[r]); it != places.end())
                rows.push_back(RowPlace{static_cast<std::uint32_t>(r), it->second});
        }
        return rows.size() - before;
    };
    if (!rowStarts.empty() || !rowEnds.empty()) {
        places.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            places.emplace_back(list[i], static_cast<std::uint32_t>(i));
        std::sort(places.begin(), places.end());
    }
    const std::size_t starts = keepRows(rowStarts);
    const std::size_t ends = keepRows(rowEnds);

    // Every glyph fits: the block is made, the glyphs' parts move or are copied into it and the glyphs go.
    Counts counts;
    counts.entries = entries.size();
    counts.values = values.size();
    counts.maps = mapOwners.size();
    counts.extras = extras;
    counts.rowStarts = starts;
    counts.rowEnds = ends;
    counts.units = unitBytes;
    std::unique_ptr<KvHeldRuns> held(new (::operator new(Bytes(counts))) KvHeldRuns(counts));
    std::uninitialized_copy(entries.begin(), entries.end(), held->Entries());
    std::uninitialized_copy(values.begin(), values.end(), held->Values());
    for (std::size_t m = 0; m < counts.maps; ++m)
        new (held->Maps() + m) KvAttributeOverridesRef();
    std::uninitialized_fill_n(held->Extras(), counts.extras, nullptr);
    std::uninitialized_copy(rows.begin(), rows.end(), held->Rows());
    // A map held too often to be held once more leaves the list as glyphs.
    for (std::size_t m = 0; m < mapOwners.size(); ++m) {
        if (!held->Maps()[m].ShareFrom(mapOwners[m]->m_pAttMap))
            return nullptr;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        CKvGlyph* glyph = list[i];
        const Entry& entry = entries[i];
        void* extra = nullptr;
        if (entry.kind == Kind::String) {
            auto* run = static_cast<CKvStringGlyph*>(glyph);
            if (entry.word != 0)
                std::memcpy(held->UnitArea() + (entry.word - 1),
                            static_cast<const void*>(run->m_pUnits.get()), run->m_pUnits->Bytes());
            extra = run->m_pExtra.release();
        } else {
            extra = static_cast<CKvCharGlyph*>(glyph)->m_pGeometry.release();
        }
        if (entry.extra != kNone)
            held->Extras()[entry.extra] = extra;
        delete glyph;
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        (r < starts ? rowStarts : rowEnds)[rows[r].row] = nullptr;
    list.clear();
    list.shrink_to_fit();
    return held;
}

void KvHeldRuns::BindRows(const RowPlace* places, std::size_t count, const KvDrawList& list,
                          std::vector<CKvGlyph*>* rows) {
    if (rows == nullptr)
        return;
    for (const RowPlace& place : std::span(places, count)) {
        if (place.row < rows->size() && place.entry < list.size())
            (*rows)[place.row] = list[place.entry];
    }
}

void KvHeldRuns::MakeGlyphs(CKvGlyphCompChapter* parent, KvDrawList& list, std::vector<CKvGlyph*>* rowStarts,
                            std::vector<CKvGlyph*>* rowEnds) const {
    const std::size_t first = list.size();
    list.reserve(first + m_uEntries);
    for (const Entry& entry : std::span(Entries(), m_uEntries)) {
        CKvGlyph* glyph = nullptr;
        if (entry.kind == Kind::String) {
            auto* run = new CKvStringGlyph();
            run->m_lLength = static_cast<LONG>(Value(entry, kRunLength));
            run->m_dRunWidth = Value(entry, kRunWidth);
            run->m_dLeftBearing = Value(entry, kRunLeftBearing);
            if (const CKvStringGlyph::Units* units = UnitsOf(entry)) {
                void* block = KvGlyphPool::Allocate(units->Bytes());
                std::memcpy(block, static_cast<const void*>(units), units->Bytes());
                run->m_pUnits.reset(static_cast<CKvStringGlyph::Units*>(block));
            }
            if (const auto* extra = static_cast<const CKvStringGlyph::Extra*>(ExtraOf(entry)))
                run->m_pExtra = std::make_unique<CKvStringGlyph::Extra>(*extra);
            glyph = run;
        } else {
            auto* ch = new CKvCharGlyph();
            ch->m_wCode = static_cast<WCHAR>(entry.word & 0xFFFF);
            ch->m_iSpecificType = static_cast<std::int16_t>(static_cast<std::uint16_t>(entry.word >> 16));
            ch->m_dLeftBearing = Value(entry, kCharLeftBearing);
            ch->m_dRightBearing = Value(entry, kCharRightBearing);
            ch->m_dAdvance = Value(entry, kCharAdvance);
            ch->m_dExtLeading = Value(entry, kCharExtLeading);
            ch->m_dGenHeight = Value(entry, kCharGenHeight);
            if (const auto* geometry = static_cast<const CKvCharGlyph::Geometry*>(ExtraOf(entry)))
                ch->m_pGeometry = std::make_unique<CKvCharGlyph::Geometry>(*geometry);
            glyph = ch;
        }
        glyph->m_dRootX = Value(entry, kRootX);
        glyph->m_dRootY = Value(entry, kRootY);
        glyph->m_dWidth = Value(entry, kWidth);
        glyph->m_dRelX = Value(entry, kRelX);
        glyph->m_dRelY = Value(entry, kRelY);
        glyph->m_dHeight = Value(entry, kHeight);
        glyph->m_dBaseRatio = Value(entry, kBaseRatio);
        glyph->m_pParent = parent;
        if (entry.map != kNone && !glyph->m_pAttMap.ShareFrom(Maps()[entry.map]))
            glyph->m_pAttMap.HoldCopyOf(Maps()[entry.map]);
        list.push_back(glyph);
    }
    if (first == 0) {
        BindRows(Rows(), m_uRowStarts, list, rowStarts);
        BindRows(Rows() + m_uRowStarts, m_uRowEnds, list, rowEnds);
    }
}

void KvHeldRuns::Draw(std::size_t i, IKvGiDevice* device) const {
    const Entry& entry = Entries()[i];
    const std::vector<double>* lines = nullptr;
    if (entry.kind == Kind::String) {
        CKvStringGlyph::DrawUnits(device, UnitsOf(entry), Value(entry, kRootX), Value(entry, kRootY),
                                  Value(entry, kRunWidth), Value(entry, kBaseRatio),
                                  static_cast<LONG>(Value(entry, kRunLength)));
        if (const auto* extra = static_cast<const CKvStringGlyph::Extra*>(ExtraOf(entry)))
            lines = &extra->m_DecorationLines;
    } else {
        const auto code = static_cast<WCHAR>(entry.word & 0xFFFF);
        if (code == 32 || code == 9)
            return;
        KvDrawDeviceChar(device, code, Value(entry, kRootX), Value(entry, kRootY), Value(entry, kBaseRatio));
        if (const auto* geometry = static_cast<const CKvCharGlyph::Geometry*>(ExtraOf(entry)))
            lines = &geometry->m_DecorationLines;
    }
    // A held text's lines are absolute already: no frame is pushed for them.
    if (lines != nullptr)
        KvDrawDecorationLines(device, *lines);
}
