// CKvDbSolid: the host's solid entity DoDbSolid (IKvDbSolid and IKvDbEntity), a filled area. It draws its
// loops with FillPolyPolygon (even-odd), boxes and hit-tests their outlines, has no grips and is no curve.
//
// Its fields in the record: flags (int32), pick-point flag (1 byte, 1 or 0) and, after 1, the pick point (x,
// y, z binary64), the loop count (int32, 0..kMaxLoops), then per loop its point count (int32, at least 1)
// and the points (x, y, z each). Coordinates must be finite; counts must fit in the record.
#pragma once

#include "host/db/CKvHostEntityImpl.h"
#include "host/idl/IKvDbSolid.h"
#include "host/kv/CKvHostObjectRoot.h"

struct KvSolidGeom {
    std::vector<std::vector<XYZ>> loops;
    bool hasPick = false;
    XYZ pick;
    LONG flag = 0;

    bool IsFinite() const;
};

class CKvDbSolid : public CKvHostObjectRoot,
                   public CKvHostEntityImpl<CKvDbSolid>,
                   public IDispatchImpl<IKvDbSolid> {
public:
    BEGIN_COM_MAP(CKvDbSolid)
    COM_INTERFACE_ENTRY(IKvDbSolid)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvHostDbData)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbEntity)
    END_COM_MAP()

    static constexpr LONG kMaxLoops = 4096;

    HRESULT FinalConstruct() { return CKvHostEntityImpl::FinalConstruct(); }

    struct HostFields {
        KvSolidGeom geom;
    };
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static const char16_t* CategoryName() { return u"Solid"; }
    static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer);
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields);

    bool TransGeom(const CMatrix& i_Mat);
    CBox GeomBox() const;
    void GeomOutlines(std::vector<std::vector<XYZ>>& o_Outlines) const;
    HRESULT DrawGeom(IKvGiDevice* i_ipDevice);
    std::vector<XYZ> GripPts() const { return {}; }
    bool MoveGripPt(std::size_t, const XYZ&) { return false; }

    HRESULT SetLooplist(IKvGeCurveColl* i_ipLoops) override;
    HRESULT GetLooplist(IKvGeCurveColl** o_ppLoops) override;
    HRESULT GetLoopCount(LONG* o_plCount) override;
    HRESULT SetPickPt(IXYZ* i_ipPt) override;
    HRESULT GetPickPt(IXYZ** o_ppPt) override;
    HRESULT SetFlag(LONG i_lFlag) override;
    HRESULT GetFlag(LONG* o_plFlag) override;
};

// The closed polygon of a curve: the host curve's drawn points, or, for another curve, 65 points at equal
// parameter steps; the closing point is left out. False when the curve gives no point.
bool KvCurvePolygon(IGeCurve* i_ipCurve, std::vector<XYZ>& o_Pts);
