// The browser's patient CD entries: writing a CD (an image file or a drive) with the CD writer,
// building the CD folder into a chosen folder, and the two command-line CD runs.
//
// Everything the CD runs put into temporary folders lies in a private folder of their own, which
// goes on every way out of the run.  The CD writer is started with an argument list and its exit
// status decides whether the burn worked.

#include "KelmoOpen.h"

#include "BusyCursor.h"
#include "CdLayout.h"
#include "CdPrompts.h"
#include "DatabaseFolderTree.h"
#include "DicomIdentity.h"
#include "PrivateFileCopy.h"
#include "TBrowserSettingsPanel.h"
#include "TSimpleLogger.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// The last lines of the CD writer's report, for the failure box.
QString OutputTail(const QByteArray& output) {
  // Blank lines are dropped before counting, so a report of nine lines with text loses its first
  // three.
  QStringList lines = QString::fromLocal8Bit(output).split('\n', Qt::SkipEmptyParts);
  while (lines.size() > 6) lines.removeFirst();
  return lines.join('\n');
}

bool OpenUrl(const std::function<bool(const QUrl&)>& hook, const QUrl& url) {
  return hook ? hook(url) : QDesktopServices::openUrl(url);
}

}  // namespace

void KelmoOpen::cdMenuPressed(const QString& actionKey, const QString& studyKey) {
  GlobalLog("KelmoOpen::cdMenuPressed " + actionKey + " " + studyKey);
  // BuildCDFolder reads the study from this member, so it must be set before either action starts.
  currentStudyUid = studyKey;
  if (actionKey == "write_to_cd") {
    burnCDPressed();
  } else if (actionKey == "write_to_folder") {
    createCDFolderPressed();
  }
}

// Connected to the process's error signal in RunCdWriter. An exit code other than 0 is no process
// error and does not arrive here.
void KelmoOpen::burnError(QProcess::ProcessError error) {
  GlobalLog(QString("KelmoOpen::burnError %1").arg(int(error)));
  vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Warning"), tr("CD Burner failed!"), 0, 0});
}

// Looks for the writer first, so no folder is built in vain, then builds the folder, settles the
// target and hands both to RunCdWriter. From the build on, every way out leaves burnTempFolder
// empty.
void KelmoOpen::burnCDPressed() {
  const QString burner =
      BrowserSettings()
          ? BrowserSettings()->value("MainSettings/CDBurnPath", TBrowserSettingsPanel::DefaultCdWriter()).toString()
          : TBrowserSettingsPanel::DefaultCdWriter();
  const QString program = vl::cd::ResolveCdWriter(burner);
  if (program.isEmpty()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Warning"),
                           tr("Please install CD/DVD burning addon to ") + QString(burner).replace('\\', '/') +
                               tr(" folder or contact support!"),
                           0, 0});
    return;
  }

  // The folder is built in a private temporary folder (a burn run builds "cdDest" in the folder
  // it asks for instead); either goes when the burn is over.
  QTemporaryDir scratch(QDir::tempPath() + "/varnolith-cd-XXXXXX");
  // The folder goes when this local object does. RunCdWriter returns only after its work with the
  // writer is over, so the files stay in place during the burn.
  if (!scratch.isValid()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Critical, this, tr("Error while creating CD"),
                           tr("No temporary folder could be made: ") + scratch.errorString(), 0, 0});
    return;
  }
  burnTempFolder = scratch.path();
  // The argument goes in as the base folder and comes back as the path of the CD folder made from
  // it. In a command-line burn that path lies outside scratch, which is why it is deleted
  // explicitly below.
  const bool built = BuildCDFolder(burnTempFolder);
  // An empty path means that the build ended before it made anything: no study was selected or no
  // base folder was chosen.
  if (burnTempFolder.isEmpty()) return;
  if (!built) {
    // A folder that was not filled is not worth a CD.
    DeleteFileWithMessage(burnTempFolder);
    burnTempFolder.clear();
    return;
  }

  // A target from the settings goes straight to the writer, without the file dialog.
  QString target = BrowserSettings() ? BrowserSettings()->value("MainSettings/CDBurnTarget").toString() : QString();
  if (target.isEmpty()) {
    if (seams.chooseBurnTarget) {
      target = seams.chooseBurnTarget();
    } else {
      // The file dialog does not pass through ShowCdMessage, so the timer has to be armed here.
      vl::cd::ArmAutoClose();
      target = QFileDialog::getSaveFileName(this, tr("Write the CD to a drive (such as /dev/sr0) or an image file"),
                                            QDir::homePath() + "/" + vl::cd::kVolumeLabel + ".iso",
                                            tr("CD images (*.iso);;All files (*)"));
      // The dialog asked before an existing image file is replaced; the CD writer never
      // replaces one by itself.
      if (!target.isEmpty() && QFileInfo(target).isFile() && !QFileInfo(target).isSymLink()) QFile::remove(target);
    }
  }
  if (target.isEmpty()) {
    DeleteFileWithMessage(burnTempFolder);
    burnTempFolder.clear();
    return;
  }
  RunCdWriter(program, target);
}

// Runs the writer to its end on the calling thread, reports a failure, then deletes the CD folder
// whether or not the burn worked.
void KelmoOpen::RunCdWriter(const QString& program, const QString& target) {
  const QStringList arguments = vl::cd::CdWriterArguments(target, burnTempFolder);
  GlobalLog("KelmoOpen::RunCdWriter " + program + " " + arguments.join(' '));
  burnProcess = new QProcess(this);
  // Errors and normal output share one stream, so the log and the failure box show them together.
  burnProcess->setProcessChannelMode(QProcess::MergedChannels);
  // Connected before the start, so that an error during the start is reported too.
  connect(burnProcess, &QProcess::errorOccurred, this, &KelmoOpen::burnError);
  burnProcess->start(program, arguments, QIODevice::ReadWrite);
  if (!burnProcess->waitForStarted(30000)) {
    vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Warning"), tr("CD Burner failed to start"), 0, 0});
  } else {
    // Nothing is typed into the writer: a writer waiting for input ends instead of waiting.
    burnProcess->closeWriteChannel();
    const BusyCursor busy;
    // -1 sets no time limit, because a burn can take many minutes. The output is read in one piece
    // afterwards.
    burnProcess->waitForFinished(-1);
    const QByteArray output = burnProcess->readAll();
    GlobalLog("KelmoOpen::RunCdWriter output:\n" + QString::fromLocal8Bit(output));
    if (burnProcess->exitStatus() == QProcess::NormalExit && burnProcess->exitCode() != 0) {
      // A crash was reported through the error signal already.
      vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Warning"),
                             tr("CD Burner failed!") + "\n" +
                                 tr("The CD writer ended with exit code %1:").arg(burnProcess->exitCode()) + "\n" +
                                 OutputTail(output),
                             0, 0});
    }
  }
  DeleteFileWithMessage(burnTempFolder);
  burnTempFolder.clear();
  // Deleting a process that is still running kills it. The signals are cut first so that burnError
  // does not report that as a failed burn.
  burnProcess->disconnect(this);
  delete burnProcess;
  burnProcess = nullptr;
}

// The path starts empty, so BuildCDFolder takes the command line's target folder or asks for one.
// It is still empty afterwards when the user cancelled.
void KelmoOpen::createCDFolderPressed() {
  QString folder;
  BuildCDFolder(folder);
  if (folder.isEmpty()) return;
  // A base folder ending in a slash leaves a double one, which is tidied here: "/media//x" becomes
  // "/media/x".
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (BurnFlag()) return;
  const int answer = vl::cd::ShowCdMessage({vl::MessageKind::Information, this, tr("Open folder"),
                                            tr("Open created folder?"), QMessageBox::Ok | QMessageBox::Cancel,
                                            QMessageBox::Ok});
  if (answer == QMessageBox::Ok && !OpenUrl(seams.openUrl, QUrl::fromLocalFile(path))) {
    GlobalLog("KelmoOpen::createCDFolderPressed: the folder did not open: " + path);
  }
}

// Gathers the listed files in one flat folder and leaves its path in commandLineFolder, where
// BuildCDFolder looks for the images of a command-line run. The caller owns scratch and must keep
// it until the CD folder is built.
QStringList KelmoOpen::CopyListedFiles(const QString& scratch) {
  commandLineFolder = scratch + "/Storage/";
  QDir().mkpath(commandLineFolder);
  QStringList failed;
  for (const QString& file : FirstFileList()) {
    const QFileInfo info(file);
    // Entries that are no regular files are passed over without a message, since the callers check
    // the list themselves.
    if (!info.isFile()) continue;
    if (CopyFileOwnerOnly(file, commandLineFolder + info.fileName()) == PrivateCopyResult::Failed) failed << file;
  }
  if (!failed.isEmpty()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Warning"),
                           tr("These files could not be copied and are missing from the CD:") + "\n" +
                               failed.join('\n'),
                           0, 0});
  }
  return failed;
}

// Missing files are only named in a warning and the burn goes on with the rest, unlike in
// ImportFileListFromTemp, where a missing file ends the program.
void KelmoOpen::BurnFromCommandLine() {
  GlobalLog(QString("KelmoOpen::BurnFromCommandLine: %1 files").arg(FirstFileList().size()));
  QTemporaryDir scratch(QDir::tempPath() + "/varnolith-cdlist-XXXXXX");
  if (!scratch.isValid()) {
    GlobalLog("KelmoOpen::BurnFromCommandLine: no temporary folder: " + scratch.errorString());
    return;
  }
  const QStringList missing = [this] {
    QStringList m;
    for (const QString& file : FirstFileList()) {
      if (!QFileInfo(file).isFile()) m << file;
    }
    return m;
  }();
  if (!missing.isEmpty()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Warning"),
                           tr("These files do not exist and are missing from the CD:") + "\n" + missing.join('\n'),
                           0, 0});
  }
  CopyListedFiles(scratch.path());
  burnCDPressed();
  // The folder goes with scratch at the end of this method, so its path must not be kept.
  commandLineFolder.clear();
}

void KelmoOpen::ImportFileListFromTemp() {
  GlobalLog(QString("KelmoOpen::ImportFileListFromTemp: %1 files, target %2")
                .arg(FirstFileList().size())
                .arg(CdTargetFolder()));
  QTemporaryDir scratch(QDir::tempPath() + "/varnolith-cdlist-XXXXXX");
  if (!scratch.isValid()) {
    GlobalLog("KelmoOpen::ImportFileListFromTemp: no temporary folder: " + scratch.errorString());
    return;
  }
  CopyListedFiles(scratch.path());
  // Held by pointer so that the busy cursor can be taken away before the error box below appears.
  auto busy = std::make_unique<BusyCursor>();
  // A study key left from before must not name the folder; the key is to come from the listed
  // files alone.
  currentStudyUid.clear();
  for (const QString& file : FirstFileList()) {
    if (!QFileInfo::exists(file)) {
      busy.reset();
      vl::cd::ShowCdMessage({vl::MessageKind::Critical, this, tr("Error importing files!"),
                             tr("File ") + file + tr(" does not exist. Exiting!") + "\n", 0, 0});
      commandLineFolder.clear();
      // std::exit does not destroy local objects, so the temporary folder with the patient's files
      // has to be removed by hand before it.
      scratch.remove();
      // A hook set in place of the exit comes back, and the return below then ends the run.
      if (seams.exitProgram) {
        seams.exitProgram(-1);
      } else {
        std::exit(-1);
      }
      return;
    }
    StudyRowTexts study;
    SeriesRowTexts series;
    ImageRowTexts image;
    // Each readable file overwrites the key, so the last one names the folder: if files 1 and 3 of
    // three can be read, file 3 does.
    if (ReadDicomFileIdentity(file, study, series, image) == 1) {
      currentStudyUid = vl::cd::FolderRunStudyName(study.modality, study.patientName, study.studyInstanceUid);
    }
  }
  currentStudyUid.replace('^', '-');
  if (currentStudyUid.isEmpty()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Critical, this, tr("Error importing files!"),
                           tr("No valid DICOM files found in the list!"), 0, 0});
  }
  createCDFolderPressed();
  commandLineFolder.clear();
}

void KelmoOpen::OpenUploadLink() {
  const QString link = BrowserSettings() ? BrowserSettings()->value("UploadLink").toString().trimmed() : QString();
  if (link.isEmpty()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Information, this, "KelmoOpen",
                           tr("No upload page is set (the liability form's settings hold its address)."), 0, 0});
    return;
  }
  // Tolerant parsing accepts small slips in a typed address, such as a blank, which is encoded as
  // %20. A page that does not open is only logged.
  if (!OpenUrl(seams.openUrl, QUrl(link, QUrl::TolerantMode))) GlobalLog("KelmoOpen::OpenUploadLink: not opened: " + link);
}
