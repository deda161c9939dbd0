/*
 * Reads a file in two steps, nesting check and then DCMTK load, and turns a failure of either into
 * false with a text.
 */
#include "DicomLoad.h"

#include "DicomNesting.h"

#include <exception>

namespace vl::dicom {

bool LoadDicomFile(DcmFileFormat& file, const char* fileName, Uint32 maxReadLength, std::string& error) {
  if (fileName == nullptr || *fileName == '\0') {
    error = "Error: invalid filename: <empty string>";
    return false;
  }
  // Must stay ahead of loadFile: a stack overflow is no C++ exception, so the handlers below could
  // not catch it.
  if (!CheckDicomNesting(fileName, error)) return false;
  try {
    const OFCondition status = file.loadFile(fileName, EXS_Unknown, EGL_noChange, maxReadLength, ERM_autoDetect);
    if (status.bad()) {
      error = status.text();
      return false;
    }
  } catch (const std::exception& e) {
    error = std::string("Error: the file cannot be read as DICOM (") + e.what() + ")";
    return false;
  } catch (...) {
    error = "Error: the file cannot be read as DICOM";
    return false;
  }
  return true;
}

}  // namespace vl::dicom
