#pragma once
// Writes a generated CBCT series as real DICOM files (CT Image Storage, one file per slice, or
// one Enhanced CT multi-frame file), uncompressed or JPEG lossless.

#include "CbctSeries.h"

#include <string>
#include <vector>

namespace vl::dicomgen {

struct WrittenCbctSeries {
  // The file of each slice, in slice order; empty for the missing slice.  For a multi-frame
  // series every entry names the one file.
  std::vector<std::string> files;
  std::string studyInstanceUid;
  std::string seriesInstanceUid;
};

// Writes the series into `folder` (created when missing).  Slices are computed and written on
// all cores.  False with a reason in `error` when the options are invalid or a file cannot be
// written.
bool WriteCbctSeries(const CbctSeriesOptions& options, const std::string& folder, WrittenCbctSeries& written,
                     std::string& error);

}  // namespace vl::dicomgen
