#pragma once
// The layout of a DICOM image (frames, size, bits, samples) read from its attributes and checked
// against what the 16-bit grey volume can hold, before any pixel data is decompressed: a small
// file that claims a huge image must never make the decoders allocate for it.

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcitem.h>

#include <cstdint>
#include <string>

namespace vl::dicom {

struct DicomImageLayout {
  long frames = 1;
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint16_t bitsAllocated = 0;
  uint64_t frameBytes = 0;  // columns x rows x bytes per sample
  uint64_t totalBytes = 0;  // frameBytes x frames
};

// Limits of what one file may hold: a frame of 256 MiB (16 times the largest CBCT slice), 2 GiB
// in all (a CBCT of 1000^3 voxels).
constexpr uint64_t kMaxFrameBytes = uint64_t{1} << 28;
constexpr uint64_t kMaxImageBytes = (uint64_t{1} << 31) - 1;

// Reads the layout from the top level of `dataset`; false with the reason in `error` for a
// frame count that is not a number or above kMaxDicomFrames, missing Pixel Data, more than one
// sample per pixel, Bits Allocated other than 16 (single frames) or 8 and 16 (multi-frame), a
// zero size, or more pixel bytes than the limits above.
bool ReadImageLayout(DcmItem& dataset, DicomImageLayout& layout, std::string& error);

// Number of Frames at the top level: 1 when absent or empty, 0 when not a usable count.
long ReadFrameCount(DcmItem& item);

}  // namespace vl::dicom
