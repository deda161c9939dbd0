#pragma once
// The identity of one DICOM file for the browser: the texts by which its import files the file
// under a patient, study and series, and the instance number by which its file-order mode sorts.

#include "DicomRowTexts.h"

#include <QString>

// Reads `path` and fills the three rows (missing attributes give empty texts; texts are
// converted to UTF-8 from the file's Specific Character Set).  Returns 1 when the file was read,
// 0 otherwise (the rows are then untouched).
int ReadDicomFileIdentity(const QString& path, StudyRowTexts& study, SeriesRowTexts& series, ImageRowTexts& image);
