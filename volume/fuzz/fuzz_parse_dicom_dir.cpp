// Fuzzes ParseDicomDIR with arbitrary bytes written to a file of a private temporary folder: the
// record walk must stay inside the file, never loop on offsets that point back, and never write
// past the caller's text buffer, which is checked with a guard area behind it.
#include "DicomDump.h"
#include "FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kTextSize = 8 * 1024;
constexpr int kGuardSize = 64;
constexpr char kGuard = '\x5a';

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  const char* path = vlfuzz::WriteInput("DICOMDIR", data, size);
  std::vector<char> text(kTextSize + kGuardSize, kGuard);
  const int result = ParseDicomDIR(path, text.data(), kTextSize);
  if (result != 0 && result != 1) std::abort();
  for (int i = kTextSize; i < kTextSize + kGuardSize; ++i) {
    if (text[i] != kGuard) {
      std::fprintf(stderr, "fuzz_parse_dicom_dir: wrote past the text buffer\n");
      std::abort();
    }
  }
  if (result == 1 && std::memchr(text.data(), '\0', kTextSize) == nullptr) std::abort();
  return 0;
}
