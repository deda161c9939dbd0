// The implant library's files and archives: restoring the plain copy of a 10 MB library file
// (TSTLWidget::DecryptFile) against zlib's uncompress plus one write of the result, and the
// library's ZIP export and import (listing check, unpack beside, swap) against bare `7za a` and
// `7za x` of the same folder.  Counter `ratio` is ours / reference of the median times (aims: 1.2
// for the plain copy, 1.1 for export and import).
//
// Data: ASCII STL text (10 MB for the plain copy; a library of 200 MB in 40 files, 4 MB in a
// smoke run).

#include "BenchQt.h"
#include "BenchTiming.h"
#include "SevenZip.h"
#include "TSTLLibraryMaintenance.h"
#include "TSTLWidget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// ASCII facets with varying coordinates, about `bytes` long.
QByteArray StlText(qint64 bytes, int seed) {
  QByteArray text = "solid bench\n";
  // The size is tested before each facet, so the text runs past `bytes` by less than one facet,
  // plus the closing line.
  for (int i = 0; text.size() < bytes; ++i) {
    const double x = (i * 7919 + seed) % 10007 * 0.001, y = (i * 104729 + seed) % 10009 * 0.001;
    text += "facet normal 0 0 1\n outer loop\n  vertex " + QByteArray::number(x, 'f', 6) + ' ' +
            QByteArray::number(y, 'f', 6) + " 0\n  vertex " + QByteArray::number(y, 'f', 6) + ' ' +
            QByteArray::number(x, 'f', 6) + " 1\n  vertex 0 0 0\n endloop\nendfacet\n";
  }
  return text + "endsolid bench\n";
}

// The compressed source is built once, untimed, and both sides read that same file. What they
// wrote is compared with the plain text only after the timed rounds.
void BM_DecryptFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray plain = StlText(benchtiming::Sized<qint64>(10 << 20, 1 << 20), 1);
  // `packedSize` goes in as the worst-case capacity and comes back as the real compressed length.
  // The vector keeps its larger size, so the write below must use `packedSize`.
  uLongf packedSize = compressBound(uLong(plain.size()));
  std::vector<Bytef> packed(packedSize);
  compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(plain.constData()), uLong(plain.size()));
  const QString source = dir.filePath("library.stl");
  QFile out(source);
  out.open(QIODevice::WriteOnly);
  out.write(reinterpret_cast<const char*>(packed.data()), qint64(packedSize));
  // QFile buffers its writes; without this close the sides could read a file that lacks its tail.
  out.close();

  std::vector<double> ours, reference;
  bool equal = true;
  const auto oursSide = [&]() {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(TSTLWidget::DecryptFile(source, dir.filePath("ours.stldec")));
    return Seconds(start, Clock::now());
  };
  const auto referenceSide = [&]() {
    const auto start = Clock::now();
    QFile in(source);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    // A zlib stream doesn't carry its unpacked length and `uncompress` needs a large enough
    // buffer, so the size is taken from the known plain text.
    std::vector<Bytef> inflated(size_t(plain.size()));
    uLongf size = uLongf(inflated.size());
    uncompress(inflated.data(), &size, reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()));
    QFile result(dir.filePath("reference.stldec"));
    result.open(QIODevice::WriteOnly);
    result.write(reinterpret_cast<const char*>(inflated.data()), qint64(size));
    // Closing inside the timed span counts the flush of QFile's buffer as part of the write.
    result.close();
    return Seconds(start, Clock::now());
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  // Checks the file left by the last round; a missing or differing file gives `equal` = 0.
  QFile copy(dir.filePath("ours.stldec"));
  equal = copy.open(QIODevice::ReadOnly) && copy.readAll() == plain;
  state.counters["equal"] = equal ? 1 : 0;
  state.counters["MB"] = plain.size() / 1048576.0;
}
BENCHMARK(BM_DecryptFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(9));

// Seconds from launching the archiver to its exit, process start included. An empty
// `workingFolder` leaves the child in the benchmark's own directory.
double RunArchiver(const QString& archiver, const QStringList& arguments, const QString& workingFolder = {}) {
  QProcess process;
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  const auto start = Clock::now();
  process.start(archiver, arguments);
  // -1 waits without limit; the default of 30 seconds could cut a long run short.
  process.waitForFinished(-1);
  return Seconds(start, Clock::now());
}

// A library in a temporary folder that lasts as long as the object. `archiver` is empty when none
// is found, which the benchmarks test before they time anything.
struct ArchiveBench {
  QTemporaryDir dir;
  QString library;
  QString archiver = FindArchiver(QString());

  ArchiveBench() {
    library = dir.filePath("stldb");
    const int files = benchtiming::Sized(40, 4);
    const qint64 each = benchtiming::Sized<qint64>(5 << 20, 1 << 20);
    for (int f = 0; f < files; ++f) {
      // Files go round eight folders: f = 9 becomes "Maker 1/implant/part-9.stl". A full run puts
      // five files in each folder, a smoke run fills four folders with one each.
      const QString folder = library + QString("/Maker %1/implant").arg(f % 8);
      QDir().mkpath(folder);
      QFile file(folder + QString("/part-%1.stl").arg(f));
      file.open(QIODevice::WriteOnly);
      // The file number is the seed, so files differ: the first x is 0.000000 in file 0 and
      // 0.001000 in file 1.
      file.write(StlText(each, f));
    }
  }
};

void BM_LibraryExport(benchmark::State& state) {
  ArchiveBench bench;
  if (bench.archiver.isEmpty()) {
    state.SkipWithError("needs 7za");
    return;
  }
  std::vector<double> ours, reference;
  bool ok = true;
  const auto oursSide = [&]() {
    QString why;
    const auto start = Clock::now();
    // `ok` stands last so that the export runs in every round, even after a failure, while one
    // failure still keeps the counter at 0.
    ok = vl::stllibrary::ExportLibrary(bench.archiver, bench.library, bench.dir.filePath("ours.zip"), &why) && ok;
    return Seconds(start, Clock::now());
  };
  const auto referenceSide = [&]() {
    // `7za a` updates an archive that already exists, so the old one goes first, before
    // RunArchiver starts its clock.
    QFile::remove(bench.dir.filePath("reference.zip"));
    // Run inside the library with ".", so entry names are relative to the library folder.
    return RunArchiver(bench.archiver, {"a", "-tzip", "-y", bench.dir.filePath("reference.zip"), "."}, bench.library);
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["exported"] = ok ? 1 : 0;
}
BENCHMARK(BM_LibraryExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

void BM_LibraryImport(benchmark::State& state) {
  ArchiveBench bench;
  QString why;
  // The export runs only if an archiver was found; its ZIP is the common input of both sides.
  if (bench.archiver.isEmpty() ||
      !vl::stllibrary::ExportLibrary(bench.archiver, bench.library, bench.dir.filePath("library.zip"), &why)) {
    state.SkipWithError("needs 7za");
    return;
  }
  const QString archive = bench.dir.filePath("library.zip");
  std::vector<double> ours, reference;
  bool ok = true;
  // Ours: the listing check, the unpack beside the library and the swap, as the dialogs run them.
  const auto oursSide = [&]() {
    const QString unpack = bench.dir.filePath("stldb-import");
    // Leftovers of an earlier round are cleared before the clock starts.
    QDir(unpack).removeRecursively();
    const auto start = Clock::now();
    // The swap runs only after a successful unpack, and `ok` again comes last so no round is
    // skipped.
    ok = vl::sevenzip::Extract(bench.archiver, archive, unpack, &why) &&
         vl::stllibrary::SwapInLibrary(unpack, bench.library, &why) && ok;
    return Seconds(start, Clock::now());
  };
  const auto referenceSide = [&]() {
    const QString target = bench.dir.filePath("reference");
    // Untimed, and it spares 7za from overwriting the files of the round before.
    QDir(target).removeRecursively();
    return RunArchiver(bench.archiver, {"x", "-y", "-o" + target, archive});
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["imported"] = ok ? 1 : 0;
}
BENCHMARK(BM_LibraryImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is created, so this comes first; a value
  // already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return benchqt::RunBenchmarksAnsweringBoxes(argc, argv);
}
