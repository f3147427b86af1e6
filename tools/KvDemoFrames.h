// KvDemoFrames: the demonstration sheet's geometric tolerance frames as drawing data. A frame of three rows
// (position, flatness, run-out with their datums) at the end of a two-bend leader, with notes, the all-round
// flag and overrides of text height, colour, scale and the second tolerance cell, made through the host's
// factory and filled through its interface as a host does. The frames are saved into the sheet's stream and
// read back from it; the sheet draws them once the library lays frames out.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "src/idl/IKvDbDimGeoTol.h"

#include <vector>

class KvDemoFrames {
public:
    HRESULT Make(IKvClassFactoryList* i_ipFactory);
    // The count of frames, then each frame's record.
    HRESULT Save(IStream* i_ipStream) const;
    // Fresh frames from the records that Save wrote.
    HRESULT Load(IKvClassFactoryList* i_ipFactory, IStream* i_ipStream);
    // Whether the other frames hold what these hold (their records are the same bytes).
    bool SameAs(const KvDemoFrames& i_Other) const;

    const std::vector<CComPtr<IKvDbDimGeoTol>>& Frames() const { return m_Frames; }

private:
    std::vector<CComPtr<IKvDbDimGeoTol>> m_Frames;
};
