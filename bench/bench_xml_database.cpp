// The study database on a synthetic catalogue of 1,000,000 image rows (plus 1,000 series and 100
// studies), each against a reference in the same run.  Counter `ratio` is ours / reference of
// the median times per iteration (`ours_ms`, `reference_ms`):
//   Load          against xmllint --stream reading the same image list (aim: at most 1.5);
//   Save          against a plain write of the same bytes into the same folder (aim: 1.5);
//                 `ratio_durable` against the same bytes written as a safe save must write
//                 them (QSaveFile: a new file, flushed to the disk, renamed over the old one);
//   ImportChecks  500 ImageExists + AddImageRow, as an import of 500 new files does, against
//                 a Load of the database (aim: at most 0.1).
#include "TXmlDatabase.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <memory>
#include <vector>

extern "C" char** environ;

namespace {

constexpr int kStudies = 100;
constexpr int kSeriesPerStudy = 10;
const int kImagesPerSeries = benchtiming::Sized(1000, 20);

using benchtiming::Clock;
using benchtiming::Seconds;

QString StudyKey(int s) { return QString("Patient%1Name_%2_776").arg(s).arg(116435 + s); }
QString SeriesKey(int s, int r) { return QString("CT_olume0_2mm__2_5_1_37_2420%1").arg(s * 100 + r, 4, 10, QChar('0')); }

// The three lists in the form Save writes them, made once.
struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    folder = dir.filePath("db");
    TXmlDatabase empty;
    if (!empty.Load(folder)) std::abort();  // the lists with their columns
    TXmlDatabase small;
    if (!small.Load(folder)) std::abort();
    for (int s = 0; s < kStudies; ++s) {
      small.AddStudyRow({{"study_instance_UID", StudyKey(s)}, {"patient_name", QString("Patient %1").arg(s)},
                         {"images_count", QString::number(kSeriesPerStudy * kImagesPerSeries)}});
      for (int r = 0; r < kSeriesPerStudy; ++r)
        small.AddSeriesRow({{"study_instance_UID", StudyKey(s)}, {"series_instance_UID", SeriesKey(s, r)},
                            {"series_modality", "CT"}, {"images_count", QString::number(kImagesPerSeries)}});
    }
    if (!small.Save(folder)) std::abort();

    // The image list is written directly: a million AddImageRow calls would only slow the set-up.
    QFile file(folder + "/xmlImagesList.xml");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n <METADATA>\r\n"
        "  <FIELDS>\r\n   <FIELD attrname=\"image_filename\" fieldtype=\"string\" WIDTH=\"255\"/>\r\n"
        "  </FIELDS>\r\n  <PARAMS/>\r\n </METADATA>\r\n <ROWDATA>\r\n";
    for (int s = 0; s < kStudies; ++s) {
      for (int r = 0; r < kSeriesPerStudy; ++r) {
        const QByteArray series = SeriesKey(s, r).toUtf8();
        const QByteArray study = StudyKey(s).toUtf8();
        for (int i = 0; i < kImagesPerSeries; ++i) {
          text += "  <ROW series_instance_UID=\"" + series + "\" image_filename=\"IMG" +
                  QByteArray::number(i).rightJustified(6, '0') + ".dcm\" image_instance_number=\"" +
                  QByteArray::number(kImagesPerSeries - i) +
                  "\" image_type=\"0\" image_comment=\"\" image_datetime=\"20240131 101112\" "
                  "study_instance_UID=\"" + study + "\"/>\r\n";
        }
        if (file.write(text) != text.size()) std::abort();
        text.clear();
      }
    }
    text += " </ROWDATA>\r\n</DATAPACKET>\r\n";
    if (file.write(text) != text.size()) std::abort();
    file.close();
    imagesPath = file.fileName();
    if (!db->Load(folder)) std::abort();
    // Save once so the reference writes exactly the bytes Save writes.
    if (!db->Save(folder)) std::abort();
    for (const char* list : {"xmlImagesList", "xmlStudiesList", "xmlSeriesList"}) {
      QFile saved(folder + "/" + list + ".xml");
      if (!saved.open(QIODevice::ReadOnly)) std::abort();
      savedBytes.push_back(saved.readAll());
    }
    referenceFolder = dir.filePath("reference");
    if (!QDir().mkpath(referenceFolder)) std::abort();
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  QTemporaryDir dir;
  QString folder;
  QString imagesPath;
  QString referenceFolder;
  std::unique_ptr<TXmlDatabase> db = std::make_unique<TXmlDatabase>();
  std::vector<QByteArray> savedBytes;
};

// xmllint started with posix_spawn: it does not copy our address space, so (unlike a fork) it
// leaves no copy-on-write faults behind to slow our own next load.
bool RunXmllintStream(const QString& path) {
  const QByteArray file = QFile::encodeName(path);
  char program[] = "xmllint";
  char stream[] = "--stream";
  char noout[] = "--noout";
  char* argv[] = {program, stream, noout, const_cast<char*>(file.constData()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The three files written plainly: opened, truncated, written, closed.
bool PlainWrite(const Fixture& f) {
  const char* names[] = {"xmlImagesList", "xmlStudiesList", "xmlSeriesList"};
  for (size_t i = 0; i < 3; ++i) {
    QFile file(f.referenceFolder + "/" + names[i] + ".xml");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(f.savedBytes[i]) != f.savedBytes[i].size())
      return false;
  }
  return true;
}

// The three files written as a save that survives a crash must: each to a new file that is
// flushed to the disk and then renamed over the old one.
bool DurableWrite(const Fixture& f) {
  const char* names[] = {"xmlImagesList", "xmlStudiesList", "xmlSeriesList"};
  for (size_t i = 0; i < 3; ++i) {
    QSaveFile file(f.referenceFolder + "/" + names[i] + ".xml");
    if (!file.open(QIODevice::WriteOnly) || file.write(f.savedBytes[i]) != f.savedBytes[i].size() ||
        !file.commit())
      return false;
  }
  return true;
}

void Report(benchmark::State& state, const std::vector<double>& ours,
            const std::vector<double>& reference) {
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["rows"] = double(kStudies * kSeriesPerStudy * kImagesPerSeries);
}

// The program loads into empty lists (at start and after the database was emptied), so each
// round frees the loaded lists first, untimed.  The reference runs while our lists are freed:
// starting a child process from a large heap would otherwise slow our next load by the
// copy-on-write faults the fork leaves behind.
double TimedFreshLoad(Fixture& f, benchmark::State& state) {
  f.db.reset();
  auto db = std::make_unique<TXmlDatabase>();
  const auto t0 = Clock::now();
  if (!db->Load(f.folder)) state.SkipWithError("Load failed");
  const double seconds = Seconds(t0, Clock::now());
  f.db = std::move(db);
  return seconds;
}

void BM_XmlDatabaseLoad(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  f.db.reset();
  if (!RunXmllintStream(f.imagesPath)) {
    state.SkipWithError("xmllint --stream failed (libxml2-utils missing?)");
    return;
  }
  std::vector<double> ours, reference;
  for (auto _ : state) {
    f.db.reset();
    const auto t0 = Clock::now();
    if (!RunXmllintStream(f.imagesPath)) state.SkipWithError("xmllint failed");
    const double r = Seconds(t0, Clock::now());
    const double o = TimedFreshLoad(f, state);
    ours.push_back(o);
    reference.push_back(r);
    state.SetIterationTime(o);
  }
  Report(state, ours, reference);
}

void BM_XmlDatabaseSave(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  f.db = std::make_unique<TXmlDatabase>();
  if (!f.db->Load(f.folder) || !PlainWrite(f)) std::abort();
  std::vector<double> ours, reference, durable;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        if (!f.db->Save(f.folder)) state.SkipWithError("Save failed");
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        if (!PlainWrite(f)) state.SkipWithError("plain write failed");
        const double plain = Seconds(t0, Clock::now());
        const auto t1 = Clock::now();
        if (!DurableWrite(f)) state.SkipWithError("durable write failed");
        durable.push_back(Seconds(t1, Clock::now()));
        return plain;
      },
      ours, reference);
  Report(state, ours, reference);
  state.counters["durable_reference_ms"] = 1000.0 * benchtiming::Median(durable);
  state.counters["ratio_durable"] = benchtiming::Median(ours) / benchtiming::Median(durable);
}

// What an import of 500 new files asks of the image list, on a freshly loaded database (so
// whatever lookup the checks need is made within the timed part), against the load itself.
void BM_XmlDatabaseImportChecks(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  std::vector<double> ours, reference;
  int round = 0;
  for (auto _ : state) {
    const double load = TimedFreshLoad(f, state);
    const QString study = StudyKey(kStudies / 2), series = SeriesKey(kStudies / 2, 3);
    int found = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < 500; ++i) {
      const QString name = QString("NEW%1_%2.dcm").arg(round).arg(i);
      if (f.db->ImageExists(study, series, name)) ++found;
      f.db->AddImageRow({{"series_instance_UID", series}, {"image_filename", name},
                        {"image_instance_number", QString::number(i)}, {"image_type", "0"},
                        {"image_comment", ""}, {"image_datetime", "20240131 101112"},
                        {"study_instance_UID", study}});
      // Every second file is offered twice, as a re-import of the same folder would.
      if (i % 2 == 0 && !f.db->ImageExists(study, series, name)) state.SkipWithError("row not found");
    }
    const double o = Seconds(t0, Clock::now());
    if (found != 0) state.SkipWithError("a new file was found before it was added");
    ++round;
    ours.push_back(o);
    reference.push_back(load);
    state.SetIterationTime(o);
  }
  Report(state, ours, reference);
}

BENCHMARK(BM_XmlDatabaseLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(5));
BENCHMARK(BM_XmlDatabaseSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(5));
BENCHMARK(BM_XmlDatabaseImportChecks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(5));

}  // namespace

BENCHMARK_MAIN();
