/*
 * Turns the attributes of a data set into frame, row, column and byte counts, refusing at the
 * first check that fails. The frame count comes first, because the later rules on bits and total
 * size depend on it. A refusal leaves in the layout whatever was read up to then, so its fields
 * count only after true.
 */
#include "DicomImageLayout.h"

#include "DicomAttributes.h"
#include "ImageDicomData.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <cerrno>
#include <cstdlib>

namespace vl::dicom {

long ReadFrameCount(DcmItem& item) {
  std::string text;
  if (!FindText(item, DCM_NumberOfFrames, Scope::TopLevel, text)) return 1;
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 1;
  // Blanks around the number are cut, since the test below wants the digits to end the string: "
  // 12 " gives "12".
  const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
  errno = 0;
  char* end = nullptr;
  const long frames = std::strtol(trimmed.c_str(), &end, 10);
  // The test on `end` refuses "12a", and errno catches a number too big for long.
  if (errno != 0 || end == trimmed.c_str() || *end != '\0' || frames < 1 || frames > 65535) return 0;
  return frames;
}

bool ReadImageLayout(DcmItem& dataset, DicomImageLayout& layout, std::string& error) {
  layout = DicomImageLayout{};
  layout.frames = ReadFrameCount(dataset);
  if (layout.frames < 1) {
    error = "Error: invalid number of frames";
    return false;
  }
  if (layout.frames > kMaxDicomFrames) {
    error = "Error: too many frames (" + std::to_string(layout.frames) + "), at most " +
            std::to_string(kMaxDicomFrames) + " can be loaded";
    return false;
  }
  if (!dataset.tagExists(DCM_PixelData)) {
    error = "Error: no image data element";
    return false;
  }
  uint16_t samples = 1;
  FindUint16(dataset, DCM_SamplesPerPixel, Scope::TopLevel, samples);
  if (samples != 1) {
    error = "Error: unsupported samples per pixel (" + std::to_string(samples) +
            "), only grey-scale images can be loaded";
    return false;
  }
  FindUint16(dataset, DCM_BitsAllocated, Scope::TopLevel, layout.bitsAllocated);
  const uint16_t bits = layout.bitsAllocated;
  // Eight bits pass with 20 frames but not with one; past this test `bits / 8u` is exactly 1 or 2.
  if (bits != 16 && (layout.frames == 1 || bits != 8)) {
    error = "Error: unsupported bits allocated (" + std::to_string(bits) + "), only " +
            (layout.frames == 1 ? "16-bit" : "8- or 16-bit") + " images can be loaded";
    return false;
  }
  FindUint16(dataset, DCM_Columns, Scope::TopLevel, layout.columns);
  FindUint16(dataset, DCM_Rows, Scope::TopLevel, layout.rows);
  if (layout.columns == 0 || layout.rows == 0) {
    error = "Error: invalid image size";
    return false;
  }
  // Widening the first factor keeps the product in 64 bits: 60000 x 60000 x 2 is 7,200,000,000,
  // too much for 32.
  layout.frameBytes = uint64_t{layout.columns} * layout.rows * (bits / 8u);
  layout.totalBytes = layout.frameBytes * static_cast<uint64_t>(layout.frames);
  if (layout.frameBytes > kMaxFrameBytes || layout.totalBytes > kMaxImageBytes) {
    error = "Error: image too large (" + std::to_string(layout.columns) + " x " + std::to_string(layout.rows) + " x " +
            std::to_string(layout.frames) + ")";
    return false;
  }
  return true;
}

}  // namespace vl::dicom
