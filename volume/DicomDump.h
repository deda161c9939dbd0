#pragma once
// Text dumps of the identifying DICOM attributes for outside callers of the executable, as
// lines "key=value" (see DicomKeyValueText): dates as KeyYear/KeyMonth/KeyDay, times as
// KeyHour/KeyMinute/KeySecond, a missing attribute as the key with an empty value.  The caller
// gives the size of its buffer in bytes; a dump that does not fit is not written.

#include "DicomExport.h"

// The patient, study, series and image records of a DICOMDIR, depth-first from the root, each
// numbered from 1: "DCMType<n>=<depth>" (patients at depth 1, studies 2, series 3, images 4)
// followed by the record's attributes, their keys suffixed with <n>.  Returns 1 when the
// DICOMDIR was read and the dump fits; 0 otherwise (the text is then empty when textSize > 0).
VL_DICOM_EXPORT int ParseDicomDIR(const char* path, char* text, int textSize);

// The identifying attributes of one DICOM file, keys without numbers.  Returns 1 when the file
// was read and the dump fits; 0 when it cannot be read (text untouched) or the dump does not fit
// (text empty when textSize > 0).
VL_DICOM_EXPORT int ParseDicomFile(const char* path, char* text, int textSize);
