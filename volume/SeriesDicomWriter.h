#pragma once
// Writing the images of one exported series as DICOM CT files in process, with DCMTK.
//
// Every image of a series carries the same study, series and frame-of-reference UIDs, so DICOM
// readers and converters put the files together into one volume; each file gets its own SOP
// instance UID.  Pixels are signed 16-bit values, written unchanged (rescale slope 1, intercept
// 0) as explicit VR little endian.
//
// The texts are those of the external-tool route (TDicomExportTexts, SaveImagesAsDicom.h).

#include "SaveImagesAsDicom.h"

#include <QString>

#include <string>

// The UIDs that every image of one series shares.
struct TSeriesDicomIds {
  std::string studyUid;
  std::string seriesUid;
  std::string frameOfReferenceUid;
  // The study and series date and time (yyyyMMdd, HHmmss), taken once for the whole series: a
  // series written across a second boundary would otherwise split in readers that stack slices
  // by study time.
  std::string date;
  std::string time;
  // Three fresh UIDs under DCMTK's root, and the present date and time.
  static TSeriesDicomIds Generate();
};

// One image of the series and its geometry in patient millimetres.
struct TSeriesDicomImage {
  const short* pixels = nullptr;  // width x height values, row by row
  int width = 0;
  int height = 0;
  double pixelSpacing[2] = {1, 1};  // along a row (between columns), along a column (between rows)
  double sliceThickness = 1;        // mm
  double sliceSpacing = 1;          // mm between neighbouring images
  double position[3] = {0, 0, 0};   // centre of the first pixel
  double directions[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row direction, column direction, normal
  int instanceNumber = 1;
  int imageCount = 1;  // images in the series (ImagesInAcquisition)
};

// Writes `image` as `file`.  False with a reason in `error` when the image is unusable or the
// file cannot be written; no half-written file is left under the name.
bool WriteSeriesDicomImage(const QString& file, const TSeriesDicomImage& image, const TDicomExportTexts& texts,
                           const TSeriesDicomIds& ids, QString* error);
