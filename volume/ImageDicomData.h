#pragma once
// The record OpenDicomFile fills for one DICOM file.  A plain C layout (natural alignment, no
// constructors), because outside callers of the executable share it: the caller owns it, usually
// on the stack, and clears it before each call with ClearImageDicomData.

#include <cstdint>

// Every text field holds at most kDicomTextSize - 1 bytes of the attribute's value as stored in
// the file (all values of a multi-valued attribute, separated by backslashes), NUL-terminated.
constexpr int kDicomTextSize = 256;

// Per-frame positions are kept for this many frames; files with more frames are refused.
constexpr int kMaxDicomFrames = 2000;

// Error-text buffers handed to OpenDicomFile and GetMultiFrameImage hold at least this many bytes
// unless the caller passes its own size.
constexpr int kDicomErrorTextSize = 256;

// A date attribute split into its parts; year is -1 when the attribute is absent or unreadable.
struct DicomDateParts {
  int32_t year;
  int32_t month;
  int32_t day;
};

struct ImageDicomData {
  // Pixel Data as 16-bit words, single-frame files only; points into the file object that
  // OpenDicomFile keeps open, so it stays valid until CloseDicomFile or the next OpenDicomFile.
  uint16_t* pixelData;
  uint16_t bitsAllocated;
  uint16_t samplesPerPixel;
  double rescaleIntercept;
  double rescaleSlope;
  double windowCenter;
  double windowWidth;
  double imagePosition[3];
  double imageOrientation[6];  // row direction, then column direction
  double sliceThickness;
  uint16_t columns;
  uint16_t rows;
  uint16_t numberOfFrames;
  double pixelSpacing[3];  // the third value is the caller's (a nonzero value is the slice spacing)
  double suvFactor;
  char exposureTimeText[kDicomTextSize];
  double kvp;
  char tubeCurrentText[kDicomTextSize];
  double doseAreaProduct;
  char patientId[kDicomTextSize];
  char patientName[kDicomTextSize];
  char patientSex[kDicomTextSize];
  char patientWeightText[kDicomTextSize];
  char patientBirthDateText[kDicomTextSize];
  char accessionNumber[kDicomTextSize];
  char institutionName[kDicomTextSize];
  char referringPhysicianName[kDicomTextSize];
  char studyId[kDicomTextSize];
  char studyInstanceUid[kDicomTextSize];
  char studyDescription[kDicomTextSize];
  DicomDateParts studyDate;
  char studyDateText[kDicomTextSize];
  char studyTimeText[kDicomTextSize];
  char seriesDescription[kDicomTextSize];
  char seriesNumberText[kDicomTextSize];
  DicomDateParts seriesDate;
  char seriesInstanceUid[kDicomTextSize];
  char bodyPartExamined[kDicomTextSize];
  char protocolName[kDicomTextSize];
  char reserved[kDicomTextSize];
  char sliceThicknessText[kDicomTextSize];
  char spacingBetweenSlicesText[kDicomTextSize];
  char imageComments[kDicomTextSize];
  char modality[kDicomTextSize];
  char instanceNumberText[kDicomTextSize];
  // Image Position (Patient) of each frame of a multi-frame file, by component: the x values of
  // frames 0, 1, 2, ... first, then the y values, then the z values, each block numberOfFrames long.
  double framePositions[3 * kMaxDicomFrames];
  // Number of Image Position (Patient) elements the per-frame walk found (may exceed the number
  // stored; the table is valid only when it equals numberOfFrames).
  int32_t framePositionCount;
};

// The state callers put the record in before each OpenDicomFile: pointer null, numbers 0,
// orientation 1, 0, 0, 0, 1, 0, dose-area product -1, texts and date parts empty or 0.
void ClearImageDicomData(ImageDicomData& data);
