// TfrmMainForm: a surface from the current or another DICOM series ("Generate STL from DICOM").
// For another series this program runs twice as a child: first it asks for the DICOM files and
// imports them (the browser's create-STL mode with "par1 par2"), then it opens the imported files
// from a list and writes their bone surface to an STL file; that file is registered to the plan.
//
// Both runs get argument lists (no shell), the list and the surface are private files of this
// run, the exit codes are read, and the waits show a progress box the user can cancel.
#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TLayoutType.h"

#include "ChooserDialog.h"
#include "DataFolder.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

// Without a screen to show a cancel on (a batch or test run) a child gets this long.
constexpr int kUnattendedTimeoutMs = 30 * 60 * 1000;

bool Unattended() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

int RunAndWait(const QString& program, const QStringList& arguments, const QString& folder) {
  QProcess child;
  child.setProgram(program);
  child.setArguments(arguments);
  child.setWorkingDirectory(folder);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start();
  if (!child.waitForStarted()) return -1;
  QProgressDialog progress(QObject::tr("Waiting for the DICOM series to be imported..."), QObject::tr("Cancel"), 0, 0,
                           frmmainform);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  progress.setValue(0);  // starts the clock after which the box shows
  QElapsedTimer clock;
  clock.start();
  while (!child.waitForFinished(50)) {
    QCoreApplication::processEvents();
    const bool timedOut = Unattended() && clock.elapsed() > kUnattendedTimeoutMs;
    if (progress.wasCanceled() || timedOut) {
      GlobalLog(timedOut ? QStringLiteral("Dicom surface: child timed out") : QStringLiteral("Dicom surface: cancelled"));
      child.kill();
      child.waitForFinished(5000);
      return -1;
    }
  }
  if (child.exitStatus() != QProcess::NormalExit) return -1;
  return child.exitCode();
}

// Every file below the folder, recursively.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

void ReportFailedRun(int code) {
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Generate STL from DICOM"),
                    code < 0 ? QObject::tr("The DICOM import was cancelled or did not finish.")
                             : QObject::tr("The DICOM import ended with an error (exit code %1).").arg(code));
}

}  // namespace

TfrmMainForm::ChildRunner& TfrmMainForm::DicomSurfaceRunner() {
  static ChildRunner runner;
  return runner;
}

QString TfrmMainForm::DicomSurfaceImportFolder() {
  return QDir::tempPath() + QStringLiteral("/importedFilesKV40/Storage/");
}

void TfrmMainForm::showDICOMImportForm() {
  const QString icons = ProgramFolder() + QStringLiteral("/../Resources-VL/");
  std::vector<ChooserEntry> entries;
  entries.push_back({tr("Use current DICOM"), icons + QStringLiteral("jaw18px.png"), 1, [this] {
                       if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_GENERATE_SURFACE);
                     }});
  entries.push_back({tr("Import DICOM"), icons + QStringLiteral("import_24px.png"), 0, [this] { LoadObjectFromDicom(); }});
  ShowChooserDialog(this, tr("What do you want to do?"), std::move(entries));
}

void TfrmMainForm::LoadObjectFromDicom() {
  TItem3DCollection* items = GetItem3DCollection();
  if (!items) return;
  std::vector<TObject3D*> oldObjects;
  for (int i = 0; i < items->GetCount(); ++i)
    if (TObject3D* item = items->GetItem(i); item && !item->IsDeleted() && item->GetType() == 30)
      oldObjects.push_back(item);
  if (!oldObjects.empty()) {
    vl::MessageRequest question;
    question.kind = vl::MessageKind::Question;
    question.parent = this;
    question.title = tr("Delete Object");
    question.text = tr("Do you want to delete old object?");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    if (vl::ShowMessage(question) != QMessageBox::Yes) return;
  }
  GlobalLog(QStringLiteral("Dicom surface start"));
  for (TObject3D* item : oldObjects) items->DeleteItemWithForce(item, 1);
  if (!oldObjects.empty()) OnChangeItemCount(0);

  // The list and the surface of this run, in a folder of its own under the planner's work folder
  // (the surface stays for the registration, which may import it again).
  QDir().mkpath(AppDataFolder() + QStringLiteral("tmp/"));
  QTemporaryDir work(AppDataFolder() + QStringLiteral("tmp/dicomsurface-XXXXXX"));
  if (!work.isValid()) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Generate STL from DICOM"),
                      tr("No working folder could be made in %1.").arg(AppDataFolder() + QStringLiteral("tmp/")));
    return;
  }
  const QString listPath = work.path() + QStringLiteral("/filelist.txt");
  const QString stlPath = work.path() + QStringLiteral("/tmpstlfile.stl");
  const QString program = QCoreApplication::applicationFilePath();
  const QString folder = QCoreApplication::applicationDirPath();
  ChildRunner run = DicomSurfaceRunner() ? DicomSurfaceRunner() : ChildRunner(RunAndWait);

  // 1. The series: the child asks for the files and imports them.
  int code = run(program, {QStringLiteral("par1"), QStringLiteral("par2"), QStringLiteral("-createstl")}, folder);
  if (code != 0) {
    GlobalLog(QStringLiteral("Dicom surface: import run ended with ") + QString::number(code));
    ReportFailedRun(code);
    return;
  }
  const QStringList files = FilesBelow(DicomSurfaceImportFolder());
  if (files.isEmpty()) {
    GlobalLog(QStringLiteral("Dicom surface: no tempStlFile file created, aborting..."));
    return;
  }
  {
    QFile list(listPath);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      vl::ShowOkMessage(vl::MessageKind::Warning, tr("Generate STL from DICOM"),
                        tr("The file list %1 could not be written.").arg(listPath));
      return;
    }
    QTextStream out(&list);
    for (const QString& file : files) out << file << '\n';
  }

  // 2. The surface of the listed files.
  const QStringList arguments{listPath, stlPath, QStringLiteral("-createstl")};
  GlobalLog(QStringLiteral("Dicom surface processPath: ") + program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
  code = run(program, arguments, folder);
  GlobalLog(QStringLiteral("Dicom surface: process finished"));
  QFile::remove(listPath);
  for (const QString& file : files) QFile::remove(file);

  if (code == 0 && QFileInfo(stlPath).isFile() && QFileInfo(stlPath).size() > 0) {
    work.setAutoRemove(false);
    GlobalLog(QStringLiteral("Dicom surface: file exists ") + stlPath);
    if (!tLayoutManager) return;
    tLayoutManager->currentScanFile = stlPath;
    tLayoutManager->pendingScanFiles = QStringList{stlPath};
    registrationObjectName = QStringLiteral("Prosthesis");
    try {
      tLayoutManager->StartSideWizard(_WIZARD_STL_REGISTRATION);
    } catch (const std::exception& error) {
      GlobalLog(QStringLiteral("LoadObjectFromDicom: ") + QString::fromLocal8Bit(error.what()));
      tLayoutManager->WizardBack();
    }
    return;
  }
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Question;
  box.title = tr("No file was created");
  box.text = code == 0 ? stlPath : stlPath + QStringLiteral("\n") + tr("The surface run ended with exit code %1.").arg(code);
  box.buttons = QMessageBox::Yes | QMessageBox::No;
  vl::ShowMessage(box);
}
