#pragma once
// What a generated CBCT series holds: its geometry, the rescale and window, the identity texts,
// and the layout options (shuffled names, a missing slice, one multi-frame file, JPEG-lossless).
// StoredSlice gives the exact stored pixel values of any slice, so tests know every voxel.

#include "SeriesGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl::dicomgen {

struct CbctSeriesOptions {
  SeriesGeometry geometry;
  // Stored value = round((HU + noise - intercept) / slope), unsigned 16 bits.
  double rescaleSlope = 1.0;
  double rescaleIntercept = -1024.0;
  int noiseAmplitude = 10;  // uniform noise in [-amplitude, amplitude] HU, per voxel
  uint32_t seed = 1;        // noise and shuffled names
  double windowCenter = 1000.0;
  double windowWidth = 4000.0;

  bool shuffleFileNames = false;  // file names in an order unrelated to the slice order
  int missingSlice = -1;          // index of a slice left out, or -1
  bool multiFrame = false;        // one multi-frame file instead of one file per slice
  bool jpegLossless = false;      // JPEG lossless (process 14, first-order prediction)

  std::string patientName = "Phantom^Cbct";
  std::string patientId = "VLPH0001";
  std::string patientBirthDate = "19700101";
  std::string patientSex = "O";
  std::string studyDate = "20240315";
  std::string studyTime = "101500";
  std::string studyId = "1";
  std::string accessionNumber = "A0001";
  std::string studyDescription = "CBCT upper and lower jaw";
  std::string seriesDescription = "CBCT phantom";
  std::string institutionName = "Varnolith Test Lab";
  std::string referringPhysicianName = "Doe^John";
  int seriesNumber = 1;
  // Generated when empty.
  std::string studyInstanceUid;
  std::string seriesInstanceUid;
  std::string frameOfReferenceUid;
};

// Stored values of one slice, row by row (columns x rows), exactly as written to the file.
std::vector<uint16_t> StoredSlice(const CbctSeriesOptions& options, int slice);

// The values a DICOM reader gives for that slice: the stored value times the slope (truncated)
// plus the intercept, truncated (every value of the phantom stays in the 16-bit range).
std::vector<int16_t> RescaledSlice(const CbctSeriesOptions& options, int slice);

}  // namespace vl::dicomgen
