// The readers the fixtures of the dimension kinds share: over the dimension geometry fixture's host and
// styles, free reference points, the entity and object faces of a dimension, its value, its record, and the
// pieces a generation put into its display data.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbRefPt.h"
#include "src/idl/IKvDbDimension.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <string>
#include <vector>

class KvDimEntityTest : public KvDimGeomTest {
protected:
    // One generated piece with its part number (KV_INNERPATH; tagged when it has that record).
    struct DimPiece {
        CComPtr<IKvDbEntity> ipEnt;
        LONG lCode = 0;
        bool bTagged = false;
    };

    // A free reference point at (x, y).
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const;
    static CComPtr<IKvDbEntity> Ent(IUnknown* i_ipDim);
    static CComPtr<IKvDbObject> Obj(IUnknown* i_ipDim);
    static double Value(IKvDbDimension* i_ipDim);
    static std::vector<BYTE> Saved(IUnknown* i_ipDim);
    static HRESULT LoadInto(IUnknown* i_ipDim, const std::vector<BYTE>& i_Bytes);
    // Every cut of the record (each length, by one within i_nFineEnds bytes of either end, else by i_nStep)
    // fails to load into the target, whose record stays the expected one.
    static void ExpectEveryCutRefused(IUnknown* i_ipTarget, const std::vector<BYTE>& i_Record,
                                      const std::vector<BYTE>& i_Expected, std::size_t i_nStep,
                                      std::size_t i_nFineEnds = 0);
    // Of the record with one to three bytes flipped, in variants drawn from the seed, every one that fails to
    // load leaves the target's record the expected one (one that loads is undone); some fail.
    static void ExpectDamageRefused(IUnknown* i_ipTarget, const std::vector<BYTE>& i_Record,
                                    const std::vector<BYTE>& i_Expected, unsigned i_uSeed, int i_nVariants);
    // The pieces of the display data in their order.
    static std::vector<DimPiece> DispPieces(IUnknown* i_ipDim);
    // The dimension's last property group (its own): its name and its properties in their order.
    struct OwnPropGroup {
        std::u16string name;
        std::vector<CComPtr<IKvDbProperty>> props;
        std::vector<LONG> Keys() const;
    };
    static OwnPropGroup LastPropGroup(IUnknown* i_ipDim);
};
