#pragma once
// The generated CBCT series of 512 x 512 x 400 16-bit images (128 x 128 x 40 in a smoke run;
// uncompressed, and a JPEG-lossless copy) the loading benchmarks share, written once into
// <temp>/varnolith-bench-data (about 300 MB; delete the folder to write it again).  The list is
// in slice order.

#include "BenchTiming.h"
#include "CbctSeriesWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchseries {

inline const int kColumns = benchtiming::Sized(512, 128), kRows = benchtiming::Sized(512, 128),
                 kSlices = benchtiming::Sized(400, 40);

// The generated series in its cache folder, written on first use; the list is in slice order.
struct Series {
  QStringList files;
  std::vector<std::string> names;
  int64_t bytes = 0;
  int64_t largestFile = 0;
};

inline Series MakeSeries(bool jpeg) {
  const QString folder = QDir::tempPath() + QString("/varnolith-bench-data/cbct-%1x%2x%3%4")
                                                .arg(kColumns)
                                                .arg(kRows)
                                                .arg(kSlices)
                                                .arg(jpeg ? "-jpeg-lossless" : "");
  const QString listPath = folder + "/files.txt";
  Series series;
  QFile list(listPath);
  if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&list);
    while (!in.atEnd()) {
      const QString line = in.readLine();
      if (!line.isEmpty()) series.files << line;
    }
  }
  bool complete = series.files.size() == kSlices;
  for (const QString& f : series.files) complete = complete && QFileInfo::exists(f);
  if (!complete) {
    std::fprintf(stderr, "Writing the benchmark series to %s ...\n", qPrintable(folder));
    QDir(folder).removeRecursively();
    vl::dicomgen::CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(kColumns, kRows, kSlices);
    options.jpegLossless = jpeg;
    vl::dicomgen::WrittenCbctSeries written;
    std::string error;
    if (!vl::dicomgen::WriteCbctSeries(options, folder.toStdString(), written, error)) {
      std::fprintf(stderr, "cannot write the series: %s\n", error.c_str());
      std::abort();
    }
    series.files.clear();
    QFile out(listPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) std::abort();
    QTextStream text(&out);
    for (const std::string& f : written.files) {
      series.files << QString::fromStdString(f);
      text << QString::fromStdString(f) << '\n';
    }
  }
  for (const QString& f : series.files) {
    series.names.push_back(QFile::encodeName(f).toStdString());
    const int64_t size = QFileInfo(f).size();
    series.bytes += size;
    series.largestFile = std::max(series.largestFile, size);
  }
  return series;
}

inline const Series& GetSeries(bool jpeg) {
  static const Series plain = MakeSeries(false);
  static const Series compressed = MakeSeries(true);
  return jpeg ? compressed : plain;
}

}  // namespace benchseries
