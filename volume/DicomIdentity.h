#pragma once
// The identity of one DICOM file for the browser: the texts by which its import files the file
// under a patient, study and series, and the instance number by which its file-order mode sorts.
// Both readers take the header only: the pixel data stays on disk and is never decoded.

#include "DicomRowTexts.h"

#include <QString>

// Reads `path` and fills the three rows (missing attributes give empty texts; texts are
// converted to UTF-8 from the file's Specific Character Set).  Returns 1 when the file was read,
// 0 otherwise (the rows are then untouched).
int ReadDicomFileIdentity(const QString& path, StudyRowTexts& study, SeriesRowTexts& series, ImageRowTexts& image);

// What a command-line file list needs of one image file.
struct DicomImageIdentity {
  // Image Orientation (Patient), row direction then column direction; (1, 0, 0, 0, 1, 0) when the
  // file has none.
  double orientation[6] = {1, 0, 0, 0, 1, 0};
  QString instanceNumber;  // trimmed; empty when absent
};

// Reads `path` as an image file and fills `identity` as OpenDicomFile would fill the same values.
// Returns 1 when OpenDicomFile would take the file: it reads as DICOM, its layout is one the
// 16-bit grey volume holds (ReadImageLayout), its transfer syntax has a decoder and a single
// frame's pixel data are long enough.  Returns 0 otherwise (`identity` is then untouched).
int ReadDicomImageIdentity(const QString& path, DicomImageIdentity& identity);
