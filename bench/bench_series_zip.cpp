// The browser's series export: a generated CBCT series of 400 files (256 x 256, 16 bits) packed
// into a fresh ZIP archive by KelmoOpen::ZipSeriesFolder, against `7za a <archive> <folder>/*` on
// the same folder in the same run.  Counter `ratio` is ours / reference of the median times (aim:
// at most 1.1).  Ours includes listing the folder and replacing the archive of the last round.
#include "CbctSeriesWriter.h"
#include "DatabaseBackup.h"
#include "SevenZip.h"
#include "KelmoOpen.h"

#include "BenchBrowser.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

const int kFiles = benchtiming::Sized(400, 20);


struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    app = benchbrowser::MakeApp(dir, "bench_series_zip");
    series = dir.filePath("series");
    QDir().mkpath(series);
    vl::dicomgen::CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(256, 256, kFiles);
    vl::dicomgen::WrittenCbctSeries written;
    std::string error;
    if (!vl::dicomgen::WriteCbctSeries(options, series.toStdString(), written, error)) std::abort();
    archiver = FindArchiver(QString());
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  QTemporaryDir dir;
  std::unique_ptr<QApplication> app;
  QString series;
  QString archiver;
};

void BM_SeriesZip(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  if (f.archiver.isEmpty()) {
    state.SkipWithError("7za is not installed");
    return;
  }
  KelmoOpen window;
  const QString ours = f.dir.filePath("ours.zip");
  const QString reference = f.dir.filePath("reference.zip");
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        QString why;
        const auto t0 = Clock::now();
        const bool written = window.ZipSeriesFolder(f.series, ours, &why);
        const double seconds = Seconds(t0, Clock::now());
        if (!written) state.SkipWithError(("the export failed: " + why).toStdString().c_str());
        return seconds;
      },
      [&] {
        // The reference writes a fresh archive too.
        QFile::remove(reference);
        const auto t0 = Clock::now();
        if (!benchbrowser::Spawn({QFile::encodeName(f.archiver), "a", "-y", QFile::encodeName(reference),
                                  QFile::encodeName(f.series + "/*")},
                                 true)) {
          state.SkipWithError("7za a failed");
        }
        return Seconds(t0, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["files"] = kFiles;
}

BENCHMARK(BM_SeriesZip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(5));

}  // namespace

BENCHMARK_MAIN();
