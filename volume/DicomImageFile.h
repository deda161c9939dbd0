#pragma once
// One DICOM image file read into memory for the volume: its attributes go into a caller's
// ImageDicomData and its 16-bit pixel data stay in this object, where ImageDicomData::pixelData
// points.  OpenDicomFile keeps one of these for the whole process; a loader that reads files on
// several threads keeps one per file.

#include "ImageDicomData.h"

#include <memory>
#include <string>

class DcmFileFormat;

namespace vl {

class DicomImageFile {
 public:
  DicomImageFile();
  ~DicomImageFile();
  DicomImageFile(const DicomImageFile&) = delete;
  DicomImageFile& operator=(const DicomImageFile&) = delete;

  // Reads `fileName` (UTF-8 bytes as the file system takes them), converts compressed pixel
  // data to native 16-bit words and fills `data` (which the caller cleared).  Refuses, with a
  // reason in `error`, whatever the 16-bit grey volume cannot hold: colour or multi-sample data,
  // Bits Allocated other than 16 (single frames) or 8 and 16 (multi-frame), Pixel Data shorter
  // than columns x rows x frames, more than kMaxDicomFrames frames, frames over 256 MiB or files
  // over 2 GiB of pixels.  These checks run before any decompression.  On failure the file is
  // released again and `data` may be partly filled.
  bool Open(const char* fileName, ImageDicomData& data, std::string& error);

  // Releases the file; pixel pointers handed out before become invalid.
  void Close();

  bool IsOpen() const { return file_ != nullptr; }

 private:
  bool Fail(std::string& error, const std::string& reason);

  std::unique_ptr<DcmFileFormat> file_;
};

}  // namespace vl
