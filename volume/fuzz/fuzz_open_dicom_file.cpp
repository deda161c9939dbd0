// Fuzzes OpenDicomFile with arbitrary bytes written to a file of a private temporary folder.  A
// file it accepts must hand out pixel data of the size it reports (every word is read, so the
// sanitizers see an overrun), and a multi-frame file it accepts goes on to GetMultiFrameImage;
// the text dump of ParseDicomFile runs on the same bytes.
#include "DicomDump.h"
#include "DicomFile.h"
#include "FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_open_dicom_file: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 22)) return 0;
  const char* path = vlfuzz::WriteInput("input.dcm", data, size);

  ImageDicomData record;
  ClearImageDicomData(record);
  char error[kDicomErrorTextSize];
  const int opened = OpenDicomFile(path, record, error);
  if (opened != 0 && opened != 1) Fail("result out of range");
  if (opened == 1) {
    if (record.numberOfFrames < 1 || record.numberOfFrames > kMaxDicomFrames) Fail("frame count out of range");
    if (record.framePositionCount < 0) Fail("negative frame position count");
    if (record.pixelData != nullptr) {
      if (record.numberOfFrames != 1) Fail("pixel data handed out for a multi-frame file");
      // Read every word the record promises.
      const size_t count = size_t(record.columns) * record.rows;
      uint32_t sum = 0;
      for (size_t i = 0; i < count; ++i) sum += record.pixelData[i];
      volatile uint32_t sink = sum;
      (void)sink;
    } else if (record.numberOfFrames > 1) {
      const size_t frame = size_t(record.columns) * record.rows;
      if (frame == 0) Fail("multi-frame file without an image size");
      if (frame * record.numberOfFrames <= (size_t(1) << 20)) {
        std::vector<int16_t> buffer(frame * record.numberOfFrames);
        GetMultiFrameImage(path, buffer.data(), record.numberOfFrames, static_cast<int32_t>(frame * 2), error, -1);
        GetMultiFrameImage(path, buffer.data(), 1, static_cast<int32_t>(frame * 2), error, record.numberOfFrames - 1);
      }
    } else {
      Fail("single frame without pixel data");
    }
  } else if (record.pixelData != nullptr) {
    Fail("a failed open handed out pixel data");
  }
  CloseDicomFile();

  std::vector<char> text(16 * 1024);
  ParseDicomFile(path, text.data(), static_cast<int>(text.size()));
  return 0;
}
