// The stacked frames: two, three and more rows sharing one symbol column on the left (neighbouring rows of
// the same characteristic under one letter when the style merges symbols), their value cells either aligned
// in five columns (neighbouring cells of equal text merged into one cell over the rows they span, when the
// style merges that kind of cell) or laid out row by row. Columns need a symbol in every row or in none, and
// at most three rows; every other frame is laid out row by row.
#include "src/symbol/frame/CKvFrameBuilder.h"

#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/SetInnerPathCode.h"
#include "src/symbol/frame/KvFrameCellText.h"

#include <algorithm>

namespace pravel::symbol {

namespace {

bool IsSet(IKvGeoTolStyle* i_ipStyle, HRESULT (IKvGeoTolStyle::*i_fn)(VARIANT_BOOL*)) {
    VARIANT_BOOL value = VARIANT_FALSE;
    return i_ipStyle != nullptr && SUCCEEDED((i_ipStyle->*i_fn)(&value)) && value == VARIANT_TRUE;
}

// Neighbouring rows first to last that share one letter or one cell.
struct KvRun {
    std::size_t first = 0;
    std::size_t last = 0;
    bool IsMerged() const { return last > first; }
};

template <class Same>
std::vector<KvRun> Runs(std::size_t i_nRows, Same&& i_Same) {
    std::vector<KvRun> runs;
    for (std::size_t i = 0; i < i_nRows; ++i) {
        if (!runs.empty() && i_Same(runs.back().last, i))
            runs.back().last = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

// The middle of the rows of a run, in frame coordinates of unit h.
double RunMiddle(const KvRun& i_Run, double i_dH) {
    return -i_dH * static_cast<double>(i_Run.first + i_Run.last + 1);
}

double RowTop(std::size_t i_nRow, double i_dH) {
    return -2.0 * i_dH * static_cast<double>(i_nRow);
}

LONG RowEndCode(std::size_t i_nRow) {
    switch (i_nRow) {
    case 0:
        return kFramePartRowEnd;
    case 1:
        return kFramePartSecondRowEnd;
    case 2:
        return kFramePartThirdRowEnd;
    default:
        return kFramePartFurtherRowEnd + static_cast<LONG>(i_nRow);
    }
}

// The code of the line at the top of row b (b = n: under the last row).
LONG RowLineCode(std::size_t i_nBoundary, std::size_t i_nRows) {
    if (i_nBoundary == i_nRows)
        return i_nRows == 2 ? kFramePartSecondRowBottom : kFramePartThirdRowBottom;
    switch (i_nBoundary) {
    case 0:
        return kFramePartValueTop;
    case 1:
        return kFramePartValueBottom;
    case 2:
        return kFramePartSecondRowBottom;
    default:
        return kFramePartFurtherRowTop + static_cast<LONG>(i_nBoundary);
    }
}

void Tag(IKvDbEntity* i_ipPiece, LONG i_lCode) {
    if (i_ipPiece != nullptr)
        SetInnerPathCode(i_ipPiece, u"KV_INNERPATH", i_lCode);
}

} // namespace

double CKvFrameBuilder::LayoutTwoRowFrame(IKvGeoTolColl* i_ipRows, double& o_dHeight, ULONG i_ulUpper,
                                          ULONG i_ulLower) {
    ULONG count = 0;
    if (i_ipRows == nullptr || FAILED(i_ipRows->GetCount(&count)) || count < 2)
        return 0.0;
    o_dHeight = 4.0 * m_dH;
    if (i_ulUpper >= count || i_ulLower >= count || m_dH <= 0.0)
        return 0.0;
    const std::vector<KvStackedRow> rows = {ReadRow(i_ipRows, i_ulUpper), ReadRow(i_ipRows, i_ulLower)};
    if (rows[0].IsEmpty() && rows[1].IsEmpty())
        return 0.0;
    if (rows[0].IsEmpty() || rows[1].IsEmpty())
        return LayoutOneRowFrame(i_ipRows, o_dHeight, rows[0].IsEmpty() ? i_ulLower : i_ulUpper);
    return LayoutStackedRows(rows, o_dHeight);
}

double CKvFrameBuilder::LayoutThreeRowFrame(IKvGeoTolColl* i_ipRows, double& o_dHeight) {
    ULONG count = 0;
    if (i_ipRows == nullptr || FAILED(i_ipRows->GetCount(&count)) || count < 3)
        return 0.0;
    o_dHeight = 2.0 * m_dH * static_cast<double>(count);
    if (m_dH <= 0.0)
        return 0.0;
    std::vector<KvStackedRow> rows;
    for (ULONG i = 0; i < count; ++i)
        if (KvStackedRow row = ReadRow(i_ipRows, i); !row.IsEmpty())
            rows.push_back(std::move(row));
    switch (rows.size()) {
    case 0:
        return 0.0;
    case 1:
        return LayoutOneRowFrame(i_ipRows, o_dHeight, rows[0].ulIndex);
    case 2:
        return LayoutTwoRowFrame(i_ipRows, o_dHeight, rows[0].ulIndex, rows[1].ulIndex);
    default:
        return LayoutStackedRows(rows, o_dHeight);
    }
}

double CKvFrameBuilder::LayoutStackedRows(const std::vector<KvStackedRow>& i_Rows, double& o_dHeight) {
    const std::size_t n = i_Rows.size();
    o_dHeight = 2.0 * m_dH * static_cast<double>(n);
    const bool anySymbol =
        std::any_of(i_Rows.begin(), i_Rows.end(), [](const auto& r) { return r.HasSymbol(); });
    const bool allSymbols =
        std::all_of(i_Rows.begin(), i_Rows.end(), [](const auto& r) { return r.HasSymbol(); });
    AddSymbolColumn(i_Rows, IsSet(m_ipStyle, &IKvGeoTolStyle::get_IsMergeSymbol));
    // Columns line up only when every row starts at the same place.
    VARIANT_BOOL unitAlign = VARIANT_FALSE;
    m_ipStyle->get_IsUnitAlign(&unitAlign);
    if (unitAlign != VARIANT_FALSE && anySymbol == allSymbols && n <= 3)
        return LayoutColumns(i_Rows, anySymbol ? 2.0 * m_dH : 0.0,
                             IsSet(m_ipStyle, &IKvGeoTolStyle::get_IsMergeTolText),
                             IsSet(m_ipStyle, &IKvGeoTolStyle::get_IsMergeDatum));
    return LayoutRowByRow(i_Rows, anySymbol);
}

void CKvFrameBuilder::AddSymbolColumn(const std::vector<KvStackedRow>& i_Rows, bool i_bMerge) {
    const double h = m_dH;
    const std::size_t n = i_Rows.size();
    const std::vector<KvRun> runs = Runs(
        n, [&](std::size_t a, std::size_t b) { return i_bMerge && i_Rows[a].lSymbol == i_Rows[b].lSymbol; });
    for (const KvRun& run : runs)
        AddSymbolLetter(i_Rows[run.first].lSymbol, XYZ(h, RunMiddle(run, h), 0), false);
    // Once letters are merged, every letter's cell is closed off from its neighbours.
    const bool merged = std::any_of(runs.begin(), runs.end(), [](const KvRun& r) { return r.IsMerged(); });
    for (std::size_t r = 1; r < runs.size(); ++r) {
        const std::size_t b = runs[r].first;
        if (merged || (i_Rows[b - 1].HasSymbol() && i_Rows[b].HasSymbol()))
            AddLine(XYZ(0, RowTop(b, h), 0), XYZ(2.0 * h, RowTop(b, h), 0), 0);
    }

    const double bottom = RowTop(n, h);
    const auto first =
        std::find_if(i_Rows.begin(), i_Rows.end(), [](const auto& r) { return r.HasSymbol(); });
    if (first == i_Rows.end()) {
        AddLine(XYZ(0, 0, 0), XYZ(0, bottom, 0), kFramePartLeftEdge);
        return;
    }
    const auto last =
        std::find_if(i_Rows.rbegin(), i_Rows.rend(), [](const auto& r) { return r.HasSymbol(); });
    const std::size_t f = static_cast<std::size_t>(first - i_Rows.begin());
    const std::size_t l = n - 1 - static_cast<std::size_t>(last - i_Rows.rbegin());
    AddLine(XYZ(0, RowTop(f, h), 0), XYZ(2.0 * h, RowTop(f, h), 0), kFramePartSymbolTop);
    // The right edge stands beside the rows that have a symbol only.
    for (std::size_t i = f; i <= l;) {
        if (!i_Rows[i].HasSymbol()) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 <= l && i_Rows[j + 1].HasSymbol())
            ++j;
        AddLine(XYZ(2.0 * h, RowTop(i, h), 0), XYZ(2.0 * h, RowTop(j + 1, h), 0), 0);
        i = j + 1;
    }
    AddLine(XYZ(2.0 * h, RowTop(l + 1, h), 0), XYZ(0, RowTop(l + 1, h), 0), kFramePartSymbolBottom);
    AddLine(XYZ(0, bottom, 0), XYZ(0, 0, 0), kFramePartLeftEdge);
}

double CKvFrameBuilder::LayoutColumns(const std::vector<KvStackedRow>& i_Rows, double i_dX0, bool i_bMergeTol,
                                      bool i_bMergeDatum) {
    const double h = m_dH;
    const std::size_t n = i_Rows.size();
    double x = i_dX0;
    std::vector<LONG> keys;
    // A row's compartments end with its last cell that holds a text: the columns beyond it are not drawn
    // for that row.
    std::vector<int> lastCell(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (int k = 1; k <= 5; ++k)
            if (!i_Rows[i].Cells[k - 1].empty())
                lastCell[i] = k;
    for (int k = 1; k <= 5; ++k) {
        const std::size_t c = static_cast<std::size_t>(k - 1);
        const bool merge = k <= 2 ? i_bMergeTol : i_bMergeDatum;
        // The blocks of neighbouring rows that reach the column; every row is one block when all or none
        // reach it.
        std::vector<KvRun> blocks;
        const bool partial = std::any_of(lastCell.begin(), lastCell.end(), [&](int l) { return l >= k; }) &&
                             std::any_of(lastCell.begin(), lastCell.end(), [&](int l) { return l < k; });
        for (std::size_t i = 0; i < n; ++i) {
            if (partial && lastCell[i] < k)
                continue;
            if (!blocks.empty() && blocks.back().last + 1 == i)
                blocks.back().last = i;
            else
                blocks.push_back({i, i});
        }
        std::vector<KvRun> runs;
        for (const KvRun& block : blocks)
            for (KvRun run : Runs(block.last - block.first + 1, [&](std::size_t a, std::size_t b) {
                     return merge && i_Rows[block.first + a].Cells[c] == i_Rows[block.first + b].Cells[c];
                 }))
                runs.push_back({block.first + run.first, block.first + run.last});
        double w = 0.0;
        for (const KvRun& run : runs) {
            keys.clear();
            for (std::size_t i = run.first; i <= run.last; ++i)
                if (i_Rows[i].ulIndex < static_cast<ULONG>(kKvIndexedRows))
                    keys.push_back(5 * static_cast<LONG>(i_Rows[i].ulIndex) + k);
            // A merged cell's text stands on the middle of the rows it spans.
            const double top = RowTop(run.first, h) - h * static_cast<double>(run.last - run.first);
            w = std::max(w, AddCellText(i_Rows[run.first].Cells[c], XYZ(x, top, 0), keys));
        }
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const KvRun& block = blocks[b];
            auto separators = [&] {
                for (const KvRun& run : runs) {
                    if (run.first <= block.first || run.first > block.last)
                        continue;
                    const double y = RowTop(run.first, h);
                    if (n == 2 && k >= 2)
                        AddLine(XYZ(x + w, y, 0), XYZ(x, y, 0), 0);
                    else
                        AddLine(XYZ(x, y, 0), XYZ(x + w, y, 0), 0);
                }
            };
            // Two rows draw their separator after the column's edges, three before them.
            if (n != 2)
                separators();
            const KvCellEdges edges =
                AddCellLines(XYZ(x, RowTop(block.first, h), 0), w,
                             2.0 * h * static_cast<double>(block.last - block.first + 1));
            // The edges of the lowest block carry the column's codes.
            if (KvDimGeom::SysTol() < w && b + 1 == blocks.size()) {
                Tag(edges.ipRight, kFramePartColumnRight + k);
                Tag(edges.ipBottom, kFramePartColumnBottom + k);
            }
            if (n == 2)
                separators();
        }
        x += w;
    }
    return x;
}

double CKvFrameBuilder::LayoutRowByRow(const std::vector<KvStackedRow>& i_Rows, bool i_bSymbolColumn) {
    const double h = m_dH;
    const std::size_t n = i_Rows.size();
    std::vector<double> starts(n), ends(n);
    double width = i_bSymbolColumn ? 2.0 * h : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        starts[i] = ends[i] = i_Rows[i].HasSymbol() ? 2.0 * h : 0.0;
        if (i_Rows[i].HasCells()) {
            CComPtr<IKvDbEntity> lastEdge;
            // The row's tolerance cells as it was read.
            ends[i] += BuildFrameRow(i_Rows[i].ipRow, i_Rows[i].Cells[0], i_Rows[i].Cells[1],
                                     XYZ(starts[i], RowTop(i, h), 0), static_cast<int>(i_Rows[i].ulIndex),
                                     &lastEdge);
            Tag(lastEdge, RowEndCode(i));
        }
        width = std::max(width, ends[i]);
    }
    for (std::size_t b = 0; b <= n; ++b) {
        const double y = RowTop(b, h);
        const double from = b == 0 ? starts[0] : b == n ? starts[n - 1] : std::min(starts[b - 1], starts[b]);
        const double to = b == 0 ? ends[0] : b == n ? ends[n - 1] : std::max(ends[b - 1], ends[b]);
        AddLine(XYZ(from, y, 0), XYZ(to, y, 0), RowLineCode(b, n));
    }
    return width;
}

} // namespace pravel::symbol
