// Reading and writing the ATL stream forms: little-endian fields, exact reads, and the string form (a 4-byte
// byte count including the terminator, 0 for a null string, then the UTF-16 code units and the terminator).
// Shared by CComBSTR and CComVariant.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Stream.h"
#include "platform/com/Types.h"

#include <vector>

namespace pravel::com {

void AppendLittleEndian(std::vector<BYTE>& out, ULONGLONG value, std::size_t bytes);
ULONGLONG ReadLittleEndian(const BYTE* p, std::size_t bytes);

// Writes the whole record in one call: the stream's error, or STG_E_MEDIUMFULL when it took fewer bytes.
HRESULT WriteRecord(IStream* pStream, const BYTE* record, std::size_t size);
HRESULT WriteRecord(IStream* pStream, const std::vector<BYTE>& record);

// Reads exactly cb bytes: the stream's error, or E_FAIL when fewer bytes came.
HRESULT ReadExact(IStream* pStream, void* pv, ULONG cb);

// The seek position and the bytes between it and the end of the stream.
HRESULT StreamPosition(IStream* pStream, ULONGLONG& position, ULONGLONG& remaining);
void RestorePosition(IStream* pStream, ULONGLONG position);

void AppendBstrStreamForm(std::vector<BYTE>& out, BSTR bstr);

// Reads one string in the stream form into *pbstr (null for a stored null string). A count that is not a
// whole terminator or is larger than what remains in the stream, or a short read, fails with E_FAIL (or the
// stream's error) before anything is allocated from it; on failure *pbstr is null and the stream is back
// where it was.
HRESULT ReadBstrStreamForm(IStream* pStream, BSTR* pbstr);

} // namespace pravel::com
