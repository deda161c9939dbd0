#pragma once
// Generated CBCT series for the loader's tests (tools/dicomgen): real DICOM files in a temporary
// folder, a list file naming them, and the voxel values the loader must hand on.

#include "CbctSeriesWriter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vltest::browser {

struct GeneratedSeries {
  QTemporaryDir dir;
  vl::dicomgen::CbctSeriesOptions options;
  vl::dicomgen::WrittenCbctSeries written;
  std::string error;
  bool ok = false;

  explicit GeneratedSeries(const vl::dicomgen::CbctSeriesOptions& o) : options(o) {
    ok = dir.isValid() && vl::dicomgen::WriteCbctSeries(options, dir.path().toStdString(), written, error);
  }

  // The files in slice order (one entry for a multi-frame series).
  QStringList Files() const {
    QStringList files;
    for (const std::string& f : written.files) {
      const QString path = QString::fromStdString(f);
      if (!path.isEmpty() && (files.isEmpty() || files.last() != path)) files << path;
    }
    return files;
  }

  // A list file naming the files, one a line.
  QString WriteList(const QString& name) const {
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    for (const QString& file : Files()) f.write(file.toUtf8() + "\n");
    return path;
  }
};

// 48 x 40 voxels (rows differ from columns), 12 slices 7 mm apart, a window of its own.
inline vl::dicomgen::CbctSeriesOptions SmallSeries() {
  vl::dicomgen::CbctSeriesOptions o;
  o.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(48, 40, 12);
  o.geometry.sliceSpacing = 7.0;
  o.windowCenter = 1200;
  o.windowWidth = 3000;
  return o;
}

// The values the DICOM reading gives for a stored slice: the stored value times the slope
// (truncated) plus the intercept.
inline std::vector<int16_t> ExpectedValues(const vl::dicomgen::CbctSeriesOptions& o, int slice) {
  return vl::dicomgen::RescaledSlice(o, slice);
}

}  // namespace vltest::browser
