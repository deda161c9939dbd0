#pragma once
// Reading single DICOM files for the study browser: OpenDicomFile parses one file into an
// ImageDicomData record and keeps it open (the record's pixelData points into it) until
// CloseDicomFile or the next OpenDicomFile; GetMultiFrameImage decodes the frames of a multi-frame
// file into a caller buffer.  One file is open at a time in the whole process; the calls are
// serialised, but a record's pixelData is only valid until another thread opens the next file.
//
// Every error text is cut to the caller's buffer (errorTextSize bytes including the NUL; the
// documented minimum kDicomErrorTextSize applies when the caller gives no size).

#include "DicomExport.h"
#include "ImageDicomData.h"

#include <cstdint>

// Returns 1 on success, 0 on failure with the reason in errorText: "Warning: no data dictionary
// loaded!", "Error: invalid filename: <empty string>", DCMTK's text for a file it cannot read or
// decompress, "Error: no conversion to transfer syntax", "Error: no image data element", "Error: no
// image data", "Error: data element to small", and the refusals of data the 16-bit grey volume
// cannot hold ("Error: unsupported samples per pixel ...", "Error: unsupported bits allocated ...",
// "Error: invalid image size", "Error: invalid number of frames", "Error: too many frames ...",
// "Error: image too large ...").
// After a failure no file is open.
VL_DICOM_EXPORT int OpenDicomFile(const char* fileName, ImageDicomData& data, char* errorText,
                                  int errorTextSize = kDicomErrorTextSize);

// Releases the file OpenDicomFile left open (if any); returns 1.
VL_DICOM_EXPORT int CloseDicomFile();

// Decodes `fileName` frame by frame (values after the modality rescale, as signed 16 bits,
// saturated) into `buffer`, which holds frameCount frames of frameBytes bytes each.  With
// frameIndex >= 0 copies that one frame; with a negative index copies every frame in order.
// Returns 1 when every wanted frame was copied; 0 otherwise (a file that cannot be decoded, a
// colour image, a frame of another size, more frames than the buffer holds, or fewer than it
// expects), with the reason in errorText.  A file that cannot be decoded at all is also reported
// as "Unrecognised multiframe image format." through CatchException.
VL_DICOM_EXPORT int GetMultiFrameImage(const char* fileName, int16_t* buffer, int32_t frameCount,
                                       int32_t frameBytes, char* errorText, int32_t frameIndex,
                                       int errorTextSize = kDicomErrorTextSize);
