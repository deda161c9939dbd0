// The import road from the toolbar's chooser: chosen files straight into the database, and the
// wizard sequence for a folder, a zip archive and the surface-creation start.  Each wizard
// sequence analyses into a temporary store of its own (a private folder that goes when the
// sequence ends, whichever way it ends), so two imports never share or inherit one.

#include "KelmoOpen.h"

#include "ImportFileDialog.h"
#include "BusyCursor.h"

#include "DatabaseBackup.h"
#include "DatabaseFolderTree.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "SevenZip.h"
#include "TImportWizard.h"
#include "TProgressSplash.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

namespace {

enum ChooserKind { kOpenFiles, kOpenFile, kOpenFolder };

// The start folders of the toolbar's import dialogs and of the create-STL run's folder dialog.
const char* const kLastImportFolder = "Import/ImportFile";
const char* const kLastDicomFilesFolder = "Implant/DicomFilesPath";

// The browser window holds the keyboard while an analysis runs, so Escape reaches it.
class KeyboardGrab {
 public:
  explicit KeyboardGrab(QWidget* window) : window_(window->isVisible() ? window : nullptr) {
    if (window_) window_->grabKeyboard();
  }
  ~KeyboardGrab() {
    if (window_) window_->releaseKeyboard();
  }
  KeyboardGrab(const KeyboardGrab&) = delete;
  KeyboardGrab& operator=(const KeyboardGrab&) = delete;

 private:
  QWidget* window_;
};

// One import at a time: the analysis and the unpacking let events run (for Escape and repaints),
// so the chooser could otherwise start a second import inside the first.
bool importRunning = false;

class ImportScope {
 public:
  ImportScope() : entered_(!importRunning) { importRunning = true; }
  ~ImportScope() {
    if (entered_) importRunning = false;
  }
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  bool entered_;
};

void Pause(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The summary after a direct import: the count, and the files that had to take a free name.
QString ImportSummary(int imported, const QStringList& renamed) {
  QString text = KelmoOpen::tr("Imported ") + QString::number(imported) + KelmoOpen::tr(" new file(s)...");
  if (!renamed.isEmpty()) {
    text += KelmoOpen::tr("\n\nThese files differ from stored files of the same name and were stored under a new name:\n") +
            renamed.mid(0, 20).join("\n");
    if (renamed.size() > 20) text += "\n...";
  }
  return text;
}

// A folder this process may empty and fill: absent, or a real folder (no link) of this user.
bool IsOwnFolderOrAbsent(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  const QFileInfo info(p);
  if (info.isSymLink()) return false;
  if (!info.exists()) return true;
  return info.isDir() && info.ownerId() == static_cast<uint>(::getuid());
}

}  // namespace

// The import dialogs' last folders live in the browser's own settings (KelmoOpen.ini), where the
// import wizard's folder dialog keeps them too, so every route starts where the last one ended.
QString KelmoOpen::ImportStartFolder(const char* key, const QString& fallback) const {
  return browserSettings_ ? browserSettings_->value(QLatin1String(key), fallback).toString() : fallback;
}

void KelmoOpen::RememberImportFolder(const char* key, const QString& folder) {
  if (browserSettings_) browserSettings_->setValue(QLatin1String(key), folder);
}

QStringList KelmoOpen::ChooseImportPaths(const QString& caption, const QString& start, int kind) {
  lastImportDialogStart = start;
  if (seams.importChooser) return seams.importChooser(caption);
  using vl::browser::ImportPick;
  const ImportPick pick = kind == kOpenFiles ? ImportPick::Files : kind == kOpenFile ? ImportPick::ZipFile : ImportPick::Folder;
  return vl::browser::RunImportFileDialog(this, caption, start, pick);
}

int KelmoOpen::RunImportWizard(TImportWizard& wizard, TXmlDatabase* temporaryDatabase) {
  return seams.importWizardRun ? seams.importWizardRun(wizard, temporaryDatabase) : wizard.Run(temporaryDatabase);
}

void KelmoOpen::importMenuPressed(const QString& actionKey) {
  const ImportScope scope;
  if (!scope.Entered()) {
    GlobalLog("KelmoOpen::importMenuPressed: an import is running; " + actionKey + " ignored");
    return;
  }
  if (actionKey == "import_file") {
    const int imported = ImportSelectedFiles();
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Import finished"), ImportSummary(imported, importRenamedFiles));
  } else if (actionKey == "import_zip") {
    ImportZipArchive();
  } else if (actionKey == "import_directory" || actionKey == "import_directory_axial") {
    RunWizardImport(QString(), actionKey == "import_directory_axial");
  }
}

int KelmoOpen::ImportSelectedFiles() {
  importRenamedFiles.clear();
  const QStringList files = ChooseImportPaths(tr("Open Dicom file"), ImportStartFolder(kLastImportFolder, "."), kOpenFiles);
  if (files.isEmpty() || !database_) return 0;
  database_->Load(databaseFolder_);
  RememberImportFolder(kLastImportFolder, QFileInfo(files.first()).absolutePath());
  BusyCursor cursor(Qt::WaitCursor);
  int imported = 0;
  bool lastSaved = false;
  for (int i = 0; i < files.size(); ++i) {
    lastSaved = ImportDicomFile(files.at(i), i + 1 == files.size());
    imported += lastSaved;
  }
  // The last file saves the lists; when it was refused the files before it are saved here.
  if (imported > 0 && !lastSaved) {
    if (!database_->Save(databaseFolder_)) {
      vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                        tr("The study database could not be saved: ") + database_->LastError());
    }
    if (studiesTable) studiesTable->FillFromDatabase();
  }
  return imported;
}

void KelmoOpen::ImportZipArchive() {
  const QStringList chosen = ChooseImportPaths(tr("Open ZIP archive"), ImportStartFolder(kLastImportFolder, "."), kOpenFile);
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  const QString archive = QFileInfo(chosen.first()).absoluteFilePath();

  auto splash = std::make_unique<TProgressSplash>(tr("Unzipping data..."));
  splash->SetMessage(tr("Please wait...."));
  splash->SetProgress(0);
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();
  RememberImportFolder(kLastImportFolder, QFileInfo(archive).absolutePath());
  BusyCursor cursor(Qt::WaitCursor);

  QTemporaryDir unpack(QDir::tempPath() + "/vl-unzip-XXXXXX");
  if (!unpack.isValid()) {
    splash.reset();
    cursor.Restore();
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                      tr("No temporary folder could be made for unpacking the archive: ") + unpack.errorString());
    return;
  }
  const QString archiver = seams.importArchiver ? seams.importArchiver() : FindArchiver(ProgramFolder());
  cancelRequested = false;
  QString why;
  const bool unpacked = vl::sevenzip::Extract(archiver, archive, unpack.path(), &why, [&](double fraction) {
    splash->SetProgress(static_cast<int>(fraction * 100));
    QCoreApplication::processEvents();
    return cancelRequested;
  });
  if (!unpacked) {
    splash.reset();
    cursor.Restore();
    GlobalLog("KelmoOpen::ImportZipArchive: " + archive + ": " + why);
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                      tr("Nothing was imported from the archive.\n\n") + why);
    return;
  }
  splash->SetTitle(tr("Starting data analysis..."));
  splash->SetMessage(tr("Please wait...."));
  splash->repaint();
  QCoreApplication::processEvents();
  Pause(500);
  splash.reset();
  RunWizardImport(unpack.path(), false);
}

int KelmoOpen::RunWizardImport(const QString& sourceFolder, bool axialOnly) {
  TImportWizard wizard(this);
  QString source = sourceFolder;
  if (source.isEmpty()) {
    if (seams.importChooser) {
      const QStringList chosen = seams.importChooser(tr("Open Directory"));
      source = chosen.isEmpty() ? QString() : chosen.first();
      if (!source.isEmpty()) RememberImportFolder(kLastImportFolder, source);
    } else {
      source = wizard.ChooseImportFolder();
    }
    if (source.isEmpty()) return -1;
  }

  QTemporaryDir temp(QDir::tempPath() + "/vl-import-XXXXXX");
  if (!temp.isValid()) {
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                      tr("No temporary folder could be made for the import: ") + temp.errorString());
    return -1;
  }
  wizard.tempFolder = temp.path() + "/";
  lastImportTempFolder = wizard.tempFolder;
  wizard.ResetTempFolder();
  QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  TXmlDatabase temporaryDatabase;
  temporaryDatabase.Load(wizard.tempFolder);
  bool analysed = false;
  {
    KeyboardGrab grab(this);
    cancelRequested = false;
    analysed = AnalyseImportFolder(source, wizard.tempFolder, &temporaryDatabase, false);
  }
  if (!analysed || cancelRequested) return -1;
  if (RunImportWizard(wizard, &temporaryDatabase) != 1) return -1;
  return ImportAnalysedFolder(wizard.tempFolder, axialOnly);
}

int KelmoOpen::ImportAnalysedFolder(const QString& folder, bool axialOnly) {
  QString source = folder;
  if (source.isEmpty()) {
    const QStringList chosen = ChooseImportPaths(tr("Open Directory"), ImportStartFolder(kLastImportFolder, "."), kOpenFolder);
    if (chosen.isEmpty() || chosen.first().isEmpty()) return -1;
    source = chosen.first();
  }
  if (!database_) return -1;
  database_->Load(databaseFolder_);
  BusyCursor cursor(Qt::WaitCursor);
  const int imported = ImportFolderIntoDatabase(source, axialOnly);
  if (!database_->Save(databaseFolder_)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                      tr("The study database could not be saved: ") + database_->LastError());
  }
  cursor.Restore();
  vl::ShowMessage({vl::MessageKind::Information, this, tr("Import finished"),
                   tr("Imported ") + QString::number(double(imported), 'g', 6) + tr(" new file(s)"), 0, 0});
  if (studiesTable) {
    studiesTable->FillFromDatabase();
    if (!importStudyKey.isEmpty() && studiesTable->searchInTable(importStudyKey, 0, true, 0, true)) {
      studiesTable->SelectStudy(importStudyKey);
      currentStudyUid = importStudyKey;
    }
  }
  // A provisional study key was handed out when the import added to the provisional studies.
  if (provisionalStudyCounter < CountProvisionalStudies() + 1 && imported > 0) {
    vl::ShowMessage({vl::MessageKind::Information, this, "KelmoOpen",
                     tr("No study ID found for one or more DICOM files. A provisional study ID has been "
                        "created.\n\nProvisional study ID assigned: ") +
                         currentStudyUid,
                     0, 0});
  }
  return imported;
}

void KelmoOpen::ImportDicomFilesDialog() {
  const ImportScope scope;
  if (!scope.Entered()) return;
  TImportWizard wizard(this);
  const QStringList chosen = ChooseImportPaths(
      tr("Open Dicom files"), ImportStartFolder(kLastDicomFilesFolder, QDir::homePath() + "/Desktop"), kOpenFolder);
  if (chosen.isEmpty() || chosen.first().isEmpty()) {
    cancelRequested = true;
    return;
  }
  const QString source = chosen.first();
  BusyCursor cursor(Qt::BusyCursor);
  RememberImportFolder(kLastDicomFilesFolder, source);

  // The process that asked for the surface reads the kept series from this fixed name; a link or
  // a folder of another user there is left alone and nothing is imported.
  const QString temp = QDir::tempPath() + "/importedFilesKV40/";
  auto refuse = [&] {
    cursor.Restore();
    GlobalLog("KelmoOpen::ImportDicomFilesDialog: refused " + temp);
    vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                      tr("The folder %1 is a link or belongs to another user; it is left alone and nothing "
                         "is imported.")
                          .arg(QDir::toNativeSeparators(temp)));
    cancelRequested = true;
  };
  if (!IsOwnFolderOrAbsent(temp)) return refuse();
  wizard.tempFolder = temp;
  wizard.ResetTempFolder();
  if (!IsOwnFolderOrAbsent(temp) || !QFileInfo(temp).isDir()) return refuse();
  QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  wizard.SetSelectSeriesMode();

  int answer = 0;
  {
    TXmlDatabase temporaryDatabase;
    temporaryDatabase.Load(temp);
    bool analysed = false;
    {
      KeyboardGrab grab(this);
      cancelRequested = false;
      analysed = AnalyseImportFolder(source, temp, &temporaryDatabase, false);
    }
    cursor.Restore();
    if (analysed && !cancelRequested) answer = RunImportWizard(wizard, &temporaryDatabase);
  }
  if (answer != 1) DeleteFileWithMessage(temp);
  for (const char* list : {"xmlImagesList.xml", "xmlSeriesList.xml", "xmlStudiesList.xml"}) {
    QFile::remove(temp + list);
  }
}
