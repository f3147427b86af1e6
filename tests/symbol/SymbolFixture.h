// The fixture of the drafting-symbol tests: the host with the library registered as in-process server (so
// that the host's factory serves the library's rows, collections and frames), objects made through the
// factory, records as bytes and the little-endian pieces expected records are written with.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "tests/support/HostFixture.h"
#include "tests/support/RecordBytes.h"

#include <initializer_list>
#include <string>
#include <vector>

class SymbolTest : public KvHostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CComPtr<IKvGeoTol> NewRow() const { return m_host.Db<IKvGeoTol>(DoGeoTol); }
    CComPtr<IKvGeoTolColl> NewColl() const { return m_host.Db<IKvGeoTolColl>(DoGeoTolColl); }
    // A new frame, valid (so that it saves).
    CComPtr<IKvDbDimGeoTol> NewFrame() const;
    CComPtr<IKvColor> NewColor(LONG i_lRgb) const;
    CComPtr<IXYZ> Point(double i_dX, double i_dY) const;
    CComPtr<IKvGeoTolStyle> NewStyle(double i_dScale) const;

    // The whole record of an object (IKvDbObject::Save) and a load of bytes into one.
    static Bytes Saved(IUnknown* i_ipObj);
    static HRESULT LoadInto(IUnknown* i_ipObj, const Bytes& i_Bytes);
    // The frame's own record: the data block after DbEntityCommonData.
    static Bytes OwnData(IKvDbDimGeoTol* i_ipFrame);

private:
    DWORD m_dwServer = 0;
};

std::u16string BstrText(BSTR i_bs);
// The points of a collection in their order, and a frame's leader points.
std::vector<XYZ> KvPointsOf(IKvIXYZColl* i_ipPts);
std::vector<XYZ> KvLeaderPointsOf(IKvDbDimGeoTol* i_ipFrame);
