#pragma once
// InflateBytes: restores a zlib stream (RFC 1950: header, deflate data, Adler-32 check), the form
// library STL files are downloaded in.

#include <cstddef>
#include <string>

// Appends the inflated bytes to `output`.  0 when the stream's end was reached; otherwise zlib's
// error code, -3 (Z_DATA_ERROR) also for a stream that stops early or asks for a preset
// dictionary.  The bytes produced before an error stay in `output`.
int InflateBytes(const std::string& input, std::string& output);

// Whether the bytes begin with a zlib stream header (deflate method, a window up to 32 KiB and a
// valid header check).  A plain STL file never does: its first byte is no deflate method byte.
bool HasZlibHeader(const char* bytes, size_t count);
