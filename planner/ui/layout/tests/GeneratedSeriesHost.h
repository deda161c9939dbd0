#pragma once
// A planner host on a CBCT series of the fixture generator (tools/dicomgen), written to a
// temporary folder and read back by the DICOM series reader, as a host hands a volume over.

#include "../../tests/PlannerHost.h"

#include "CbctSeriesWriter.h"
#include "DicomSeriesReader.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vltest {

// The generated series read back as a host hands a volume to the planner.
inline std::unique_ptr<PlannerHost> HostOnGeneratedSeries(QString* error) {
  QTemporaryDir dir;
  vl::dicomgen::CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(96, 96, 64);
  vl::dicomgen::WrittenCbctSeries written;
  std::string why;
  if (!dir.isValid() || !vl::dicomgen::WriteCbctSeries(options, dir.path().toStdString(), written, why)) {
    *error = QString::fromStdString(why);
    return nullptr;
  }
  vl::DicomSeriesReader::Request request;
  // The reader's slice 0 is the last file of the list.
  for (auto it = written.files.rbegin(); it != written.files.rend(); ++it) request.files << QString::fromStdString(*it);
  std::vector<int16_t> buffer;
  request.allocate = [&buffer](size_t count) {
    buffer.resize(count);
    return buffer.data();
  };
  const vl::DicomSeriesReader::Result read = vl::DicomSeriesReader::Read(request);
  if (read.status != vl::DicomSeriesReader::Status::Ok) {
    *error = "the generated series did not read: " + read.errorText;
    return nullptr;
  }
  const int nx = read.dims[0], ny = read.dims[1];
  auto host = std::make_unique<PlannerHost>(
      read.dims[0], read.dims[1], read.dims[2], read.spacing[0],
      [&](int i, int j, int k) { return buffer[size_t(k) * size_t(nx) * size_t(ny) + size_t(j) * size_t(nx) + size_t(i)]; });
  host->spacing[1] = read.spacing[1];
  host->spacing[2] = options.geometry.sliceSpacing;
  for (int k = 0; k < read.dims[2]; ++k) host->positions[size_t(2 * read.dims[2] + k)] = k * host->spacing[2];
  host->windowLevel = 1000;
  host->windowWidth = 4000;
  return host;
}

}  // namespace vltest
