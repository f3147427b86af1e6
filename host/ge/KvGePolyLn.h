// KvGePolyLn: a polyline of the host's curve library: its vertices in order, the closed flag, transformation,
// bounding box and length. A polyline is a value: copies are independent.
#pragma once

#include "host/ge/KvGePt.h"
#include "host/math/CBox.h"

#include <cstddef>
#include <vector>

class CMatrix;

class KvGePolyLn {
public:
    KvGePolyLn() = default;
    explicit KvGePolyLn(std::vector<KvGePt> i_Pts, bool i_bClosed = false)
        : m_Pts(std::move(i_Pts)), m_bClosed(i_bClosed) {}

    const std::vector<KvGePt>& GetPts() const { return m_Pts; }
    void SetPts(std::vector<KvGePt> i_Pts) { m_Pts = std::move(i_Pts); }
    size_t GetPtCount() const { return m_Pts.size(); }
    void AddPt(const XYZ& i_Pt) { m_Pts.emplace_back(i_Pt); }
    // Removes the vertices; the closed flag stays.
    void Clear() { m_Pts.clear(); }

    // A closed polyline has the extra segment from its last vertex back to its first.
    bool IsClosed() const { return m_bClosed; }
    void SetClosed(bool i_bClosed) { m_bClosed = i_bClosed; }

    KvGePolyLn& Trans(const CMatrix& i_Mat);
    // Trans by the matrix whose x row is (a, b, 0, c) and y row (d, e, 0, f), z and w rows those of the
    // identity, without the 4x4 product; for finite vertices the results are the same to the bit.
    KvGePolyLn& TransInPlane(double a, double b, double c, double d, double e, double f);
    // The box of the vertices; empty for a polyline without vertices.
    CBox GetBox() const;
    // The sum of the segment lengths, the closing segment included when closed.
    double GetLength() const;

private:
    std::vector<KvGePt> m_Pts;
    bool m_bClosed = false;
};
