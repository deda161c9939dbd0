#include "InflateBytes.h"

#include <zlib.h>

#include <climits>

namespace {

// One step's output: a full step means the stream may have more to give.
constexpr unsigned kStepBytes = 65535;

}  // namespace

int InflateBytes(const std::string& input, std::string& output) {
  if (input.size() > size_t(UINT_MAX)) return Z_DATA_ERROR;
  z_stream stream{};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = uInt(input.size());
  int rc = inflateInit(&stream);
  if (rc != Z_OK) return rc;
  unsigned char buffer[kStepBytes];
  for (;;) {
    stream.next_out = buffer;
    stream.avail_out = kStepBytes;
    rc = inflate(&stream, Z_NO_FLUSH);
    if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
    if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      inflateEnd(&stream);
      return rc;
    }
    const unsigned produced = kStepBytes - stream.avail_out;
    output.append(reinterpret_cast<const char*>(buffer), produced);
    if (stream.avail_out != 0) {
      // A partly filled step: the input is used up (or the stream ended).
      inflateEnd(&stream);
      return rc == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
    }
    if (rc == Z_STREAM_END) {
      inflateEnd(&stream);
      return Z_OK;
    }
  }
}

bool HasZlibHeader(const char* bytes, size_t count) {
  if (count < 2) return false;
  const unsigned cmf = static_cast<unsigned char>(bytes[0]);
  const unsigned flg = static_cast<unsigned char>(bytes[1]);
  return (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}
