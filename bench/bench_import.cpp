// The folder import of the browser: 1000 generated CBCT slices (256 x 256, 16 bits) imported
// with KelmoOpen::ImportFolderIntoDatabase into a study database that already holds 100,000
// image rows (100 studies of 10 series of 100 images), against `cp -r` of the same folder in the
// same run.  Counter `ratio` is ours / reference of the median times (aim: at most 1.5).  Ours
// includes reading every header, the rows, the owner-only copies and the save of the lists;
// the database is loaded (untimed) before each round, as the window holds it when the user
// imports.
#include "CbctSeriesWriter.h"
#include "KelmoOpen.h"
#include "TXmlDatabase.h"

#include "BenchBrowser.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kFiles = 1000;
constexpr int kStudies = 100;
constexpr int kSeriesPerStudy = 10;
constexpr int kImagesPerSeries = 100;


struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    // The program's data folder (and so database.set) lies in the benchmark's own folder.
    app = benchbrowser::MakeApp(dir, "bench_import");

    source = dir.filePath("source");
    QDir().mkpath(source);
    vl::dicomgen::CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(256, 256, kFiles);
    vl::dicomgen::WrittenCbctSeries written;
    std::string error;
    if (!vl::dicomgen::WriteCbctSeries(options, source.toStdString(), written, error)) std::abort();

    templateFolder = dir.filePath("template") + "/";
    TXmlDatabase db;
    if (!db.Load(templateFolder)) std::abort();
    for (int s = 0; s < kStudies; ++s) {
      const QString study = QString("Patient%1_%2").arg(s).arg(116435 + s);
      db.AddStudyRow({{"study_instance_UID", study}, {"patient_name", QString("Patient %1").arg(s)},
                      {"images_count", QString::number(kSeriesPerStudy * kImagesPerSeries)}});
      for (int r = 0; r < kSeriesPerStudy; ++r) {
        const QString series = QString("CT_Volume_%1").arg(s * 100 + r);
        db.AddSeriesRow({{"study_instance_UID", study}, {"series_instance_UID", series},
                         {"images_count", QString::number(kImagesPerSeries)}});
        for (int i = 0; i < kImagesPerSeries; ++i) {
          db.AddImageRow({{"study_instance_UID", study}, {"series_instance_UID", series},
                          {"image_filename", QString("IMG%1.dcm").arg(i, 6, 10, QChar('0'))},
                          {"image_instance_number", QString::number(i + 1)}, {"image_type", ""},
                          {"image_comment", ""}, {"image_datetime", ""}});
        }
      }
    }
    if (!db.Save(templateFolder)) std::abort();
    databaseFolder = dir.filePath("db") + "/";
    QSettings set(dir.filePath("data/database.set"), QSettings::IniFormat);
    set.setValue("DataBase/Path", databaseFolder);
  }

  // A fresh database folder holding the template's lists.
  void ResetDatabase() const {
    QDir(databaseFolder).removeRecursively();
    QDir().mkpath(databaseFolder + "Storage");
    for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
      if (!QFile::copy(templateFolder + list, databaseFolder + list)) std::abort();
    }
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  QTemporaryDir dir;
  std::unique_ptr<QApplication> app;
  QString source;
  QString templateFolder;
  QString databaseFolder;
};

void BM_ImportFolder(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  const QString copy = f.dir.filePath("copy");
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        f.ResetDatabase();
        KelmoOpen window;
        const auto t0 = Clock::now();
        const int imported = window.ImportFolderIntoDatabase(f.source);
        const double seconds = Seconds(t0, Clock::now());
        if (imported != kFiles) state.SkipWithError("not every file was imported");
        return seconds;
      },
      [&] {
        QDir(copy).removeRecursively();
        const auto t0 = Clock::now();
        if (!benchbrowser::Spawn({"cp", "-r", QFile::encodeName(f.source), QFile::encodeName(copy)})) {
          state.SkipWithError("cp -r failed");
        }
        return Seconds(t0, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["files"] = kFiles;
}

BENCHMARK(BM_ImportFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(4));

}  // namespace

BENCHMARK_MAIN();
