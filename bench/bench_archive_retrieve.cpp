// The retrieve of a study from a DICOM archive: a generated CBCT series of 400 slices
// (256 x 256, 16 bits) held by the toolkit's query/retrieve server on loopback, fetched through
// the browser's road (KelmoOpen::finishServerCopy: the storage receiver and the move tool, the
// report check, the analysis into the temporary store, the wizard accepting, the import into the
// study database) against the move tool and the storage receiver alone (receiver started, the
// port awaited, the move, the receiver ended) in the same run.  Counter `ratio` is ours /
// reference of the median times (aim: at most 1.5).  The database is emptied and the window made
// (untimed) before each of our rounds.
#include "../browser/archive/tests/ArchiveServer.h"
#include "CbctSeriesWriter.h"
#include "TDicomToolbar.h"
#include "TKelmoViewImpl.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "MessageSink.h"

#include "BenchBrowser.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

const int kFiles = benchtiming::Sized(400, 20);

int CountFiles(const QString& folder) {
  int count = 0;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) count += !it.next().endsWith(".xml");
  return count;
}

struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    app = benchbrowser::MakeApp(dir, "bench_archive_retrieve");
    // The import ends with its summary ("Imported N new file(s)"), which is answered; any other
    // box would stop the run, so it is an error here.
    vl::SetMessageSink([](const vl::MessageRequest& request) {
      if (request.kind == vl::MessageKind::Information && request.title == "Import finished")
        return int(QMessageBox::Ok);
      qWarning("box: %s: %s", qPrintable(request.title), qPrintable(request.text));
      std::abort();
      return 0;
    });

    const QString source = dir.filePath("source");
    QDir().mkpath(source);
    vl::dicomgen::CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(256, 256, kFiles);
    vl::dicomgen::WrittenCbctSeries written;
    std::string error;
    if (!vl::dicomgen::WriteCbctSeries(options, source.toStdString(), written, error)) std::abort();
    receivePort = vltest::archive::FreePort();
    if (!server.Start(receivePort) || !server.Feed({source})) std::abort();
    const QString first = server.StoredFiles().value(0);
    studyUid = vltest::archive::DumpValue(first, "0020,000d");
    patientId = vltest::archive::DumpValue(first, "0010,0020");

    QFile set(dir.filePath("data/Dicom.set"));
    if (!set.open(QIODevice::WriteOnly)) std::abort();
    set.write(server.DicomSet());
    set.close();
    databaseFolder = dir.filePath("db") + "/";
    QSettings(dir.filePath("data/database.set"), QSettings::IniFormat).setValue("DataBase/Path", databaseFolder);
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  QTemporaryDir dir;
  std::unique_ptr<QApplication> app;
  vltest::archive::ArchiveServer server;
  quint16 receivePort = 0;
  QString studyUid, patientId, databaseFolder;
};

void BM_ArchiveRetrieve(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  const QString received = f.dir.filePath("received");
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        QDir(f.databaseFolder).removeRecursively();
        QDir().mkpath(f.databaseFolder + "Storage");
        TKelmoViewImpl window(nullptr, 0);
        window.showDicomToolbar(true);
        window.seams.archiveWizardRun = [](TImportWizard&, TXmlDatabase*) { return 1; };
        window.studiesTable->listMode = 2;
        window.studiesTable->setRowCount(1);
        window.studiesTable->setItem(0, TStudiesTable::ColStudyKey, new QTableWidgetItem(f.studyUid));
        window.studiesTable->setItem(0, TStudiesTable::ColPatientId, new QTableWidgetItem(f.patientId));
        window.studiesTable->SelectStudyRow(0);
        window.seriesTable->setRowCount(1);
        window.seriesTable->setItem(0, TSeriesTable::ColSeriesKey, new QTableWidgetItem("1"));
        window.seriesTable->setItem(0, TSeriesTable::ColDescription, new QTableWidgetItem("CT"));
        window.seriesTable->selectRow(0);
        const auto t0 = Clock::now();
        window.finishServerCopy();
        const double seconds = Seconds(t0, Clock::now());
        if (CountFiles(f.databaseFolder + "Storage") != kFiles) state.SkipWithError("not every file was imported");
        return seconds;
      },
      [&] {
        QDir(received).removeRecursively();
        QDir().mkpath(received);
        const auto t0 = Clock::now();
        QProcess receiver;
        receiver.setProcessChannelMode(QProcess::MergedChannels);
        receiver.setStandardOutputFile(QProcess::nullDevice());
        receiver.start(QStandardPaths::findExecutable("storescp"),
                       {"-aet", f.server.ownAeTitle, "-od", received, QString::number(f.receivePort)});
        receiver.waitForStarted();
        vltest::archive::WaitForPort(f.receivePort);
        QProcess move;
        move.setProcessChannelMode(QProcess::MergedChannels);
        move.start(QStandardPaths::findExecutable("movescu"),
                   {"-S", "-k", "0010,0020=" + f.patientId, "-k", "0020,000d=" + f.studyUid, "-k", "0008,0052=STUDY",
                    "-aet", f.server.ownAeTitle, "-aec", f.server.aeTitle, "--move", f.server.ownAeTitle, "localhost",
                    QString::number(f.server.port)});
        move.waitForFinished(120000);
        receiver.kill();
        receiver.waitForFinished();
        const double seconds = Seconds(t0, Clock::now());
        if (CountFiles(received) != kFiles) state.SkipWithError("the reference did not receive every file");
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["files"] = kFiles;
}

BENCHMARK(BM_ArchiveRetrieve)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(4));

}  // namespace

BENCHMARK_MAIN();
