// Filing DICOM files into a study database: one file (rows, counts, the copy into the series
// folder), the analysis of a source tree into a temporary store for the import wizard, and the
// import of a folder tree (DICOM, edit and project files) into the browser's database.
#include "KelmoOpen.h"

#include "ExistingItems.h"
#include "ImportCopyQueue.h"
#include "ImportFolderWalk.h"
#include "ImportReadAhead.h"
#include "ImportRecords.h"
#include "TMemoryStream.h"
#include "ImportStore.h"
#include "MessageSink.h"
#include "TProgressSplash.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include <cstdlib>
#include <memory>

namespace {

// Lets the splash repaint and a pressed Escape arrive between two files.
void ShowSplashStep(TProgressSplash& splash, const QString& message, double percent) {
  splash.SetMessage(message);
  splash.SetProgress(percent);
  QCoreApplication::processEvents();
}

}  // namespace

bool KelmoOpen::ReadImportRecords(const QString& path, StudyRecord& study, SeriesRecord& series,
                                  ImportImageRecord& image, bool axialOnly, bool& multiFrame) {
  ImportRecords records;
  const auto axial = dicomFilter_ ? dicomFilter_ : DicomFileFilter(&KelmoOpen::IsAxialDicomFile);
  if (!ReadImportRecordsFromFile(path, axialOnly, provisionalStudyCounter, axial, records)) return false;
  study = records.study;
  series = records.series;
  image = records.image;
  multiFrame = records.multiFrame;
  return true;
}

bool KelmoOpen::ImportDicomFile(const QString& path, bool lastOfBatch, TXmlDatabase* database, bool copy,
                                bool axialOnly, const QString& targetRoot) {
  TXmlDatabase* db = database ? database : database_.get();
  if (!db) return false;
  QString root = targetRoot.isEmpty() ? databaseFolder_ : targetRoot;
  if (!root.endsWith('/')) root += '/';
  if (QFileInfo(path).suffix().toUpper() == "BMP") return false;

  ImportRecords records;
  bool read = false;
  if (!readAhead_ || axialOnly || !readAhead_->Take(path, records, read)) {
    const auto axial = dicomFilter_ ? dicomFilter_ : DicomFileFilter(&KelmoOpen::IsAxialDicomFile);
    read = ReadImportRecordsFromFile(path, axialOnly, provisionalStudyCounter, axial, records);
  }
  if (!read) return false;

  // Rows added within one second share their code, as the generator is seeded by the second.
  QString studyCode;
  if ((db->flags & 1u) != 0) {
    std::srand(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch()));
    studyCode = QString::number(std::rand());
  }
  const QString baseSeriesKey = records.seriesKey;
  // Only the browser's own database takes the queued copies of a folder import.
  ImportCopyQueue* const copies = database ? nullptr : copyQueue_;
  const ImportStoreResult stored = StoreImportRecords(*db, records, path, root, copy, studyCode, copies);
  if (copy) {
    importBaseSeriesKey_ = baseSeriesKey;
    importRawSeriesUid_ = records.rawSeriesUid;
    importSeriesFolder = stored.seriesFolder;
    importStudyKey = records.studyKey;
    importSeriesKey = records.seriesKey;
  }
  if (!stored.renamedTo.isEmpty()) {
    importRenamedFiles << path + " -> " + stored.renamedTo;
    GlobalLog("KelmoOpen::ImportDicomFile: " + path + " differs from the stored file of the same name; stored as " +
              stored.renamedTo);
  }
  ReportUnwritable(stored.unwritableFolder, stored.unwritableFile);

  if (lastOfBatch && !database) {
    if (!db->Save(databaseFolder_)) {
      vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                        tr("The study database could not be saved: ") + db->LastError());
    }
    if (studiesTable) studiesTable->FillFromDatabase();
    if (seriesTable) seriesTable->FillFromDatabase(records.studyKey);
    updateImage(records.studyKey, records.seriesKey, 0);
  }
  return stored.newImage;
}

void KelmoOpen::ReportUnwritable(const QString& folder, const QString& file) {
  if (!folder.isEmpty()) {
    vl::ShowMessage({vl::MessageKind::Critical, this, tr("File permissions error"),
                     tr("Imported read only directory:") + folder +
                         tr("\nPermission change failed! Only manual removal of this directory will be possible!"),
                     0, 0});
  }
  if (!file.isEmpty()) {
    vl::ShowMessage({vl::MessageKind::Critical, this, tr("File permissions error"),
                     tr("Imported read only file:") + file +
                         tr("\nPermission change failed! Only manual removal of this file will be possible!"),
                     0, 0});
  }
}

bool KelmoOpen::AnalyseImportFolder(const QString& sourceFolder, const QString& tempFolder,
                                    TXmlDatabase* tempDatabase, bool axialOnly) {
  QString temp = tempFolder;
  if (!temp.endsWith('/')) temp += '/';
  TProgressSplash splash(tr("Analyzing DICOM data..."));
  splash.show();
  ShowSplashStep(splash, tr("Analyzing DICOM data..."), 0);

  importSeriesFolder.clear();
  importRenamedFiles.clear();
  ExistingItems existing;
  int analysed = 0;
  const QString storage = databaseFolder_ + "Storage/";

  ImportWalkSteps steps;
  // Escape stops the analysis: the window's cancel flag, or the check a caller installed.
  cancelRequested = false;
  steps.cancelled = [this] {
    QCoreApplication::processEvents();
    return cancelRequested || (seams.importCancelCheck && seams.importCancelCheck());
  };
  steps.file = [&](const QFileInfo& entry) {
    ShowSplashStep(splash, tr("Analyzing file: ") + entry.fileName() + "\n" + tr("Please wait or press ESC to cancel..."),
                   0);
    if (ImportDicomFile(entry.absoluteFilePath(), false, tempDatabase, true, axialOnly, temp)) ++analysed;
    // The browser's database may file the series under another key than the temporary store
    // (keys that clash are numbered in the order the series arrive): look it up by its UID.
    const QString storedKey = database_ ? ResolveSeriesKey(*database_, importStudyKey, importBaseSeriesKey_,
                                                           importRawSeriesUid_)
                                        : importSeriesKey;
    if (!importStudyKey.isEmpty() &&
        QFileInfo::exists(storage + importStudyKey + "/" + storedKey + "/" + ShortenFileName(entry.fileName()))) {
      existing.AddSeries(importStudyKey, importSeriesKey);
    }
    ShowSplashStep(splash, splash.Message(), 100);
  };
  steps.passEntry = [&](const QFileInfo& entry) {
    if (importSeriesFolder.isEmpty() || !entry.isFile()) return;
    const QString name = entry.fileName();
    if (name == "changesSeries.ini" || name == "changesStudy.ini") {
      QFile::copy(entry.absoluteFilePath(), importSeriesFolder + name);
    } else if (ProjectFilePass::IsProjectFile(entry.suffix())) {
      ShowSplashStep(splash, tr("Analyzing project file: ") + name + "\n" + tr("Please wait or press ESC to cancel..."),
                     0);
      QFile::copy(entry.absoluteFilePath(), importSeriesFolder + name);
      if (QFileInfo::exists(storage + importStudyKey + "/Projects/" + name)) {
        existing.AddProject(importStudyKey, importSeriesKey, name.section('.', 0, 0));
      }
      ShowSplashStep(splash, splash.Message(), 100);
    }
  };
  steps.passEnd = [&](const QString&) {
    if (analysed > 0 && seams.importEditFilesHook && !importSeriesFolder.isEmpty()) {
      seams.importEditFilesHook(tempDatabase, temp + "Storage/" + importStudyKey + "/" + importSeriesKey, importStudyKey,
                          importSeriesKey);
    }
  };
  if (!WalkImportFolder(sourceFolder, steps)) return false;

  ShowSplashStep(splash, tr("Preparing import wizard..."), 100);
  if (!existing.Write(temp + "existingfiles.txt")) {
    GlobalLog("KelmoOpen::AnalyseImportFolder: can't write " + temp + "existingfiles.txt");
  }
  return true;
}

int KelmoOpen::CountProvisionalStudies() const {
  if (!database_) return 0;
  // A provisional study key ends in the tail of "<patient>-unknown-ID-<counter>".
  static const QRegularExpression provisional("-ID-[0-9]+$");
  QList<StudyRecord> studies;
  database_->ListStudies("*", studies, false);
  int count = 0;
  for (const StudyRecord& study : studies) count += provisional.match(study.value("study_instance_UID")).hasMatch();
  return count;
}

ProjectDecision KelmoOpen::AskProjectQuestion(const QString& baseName) {
  if (seams.projectQuestion) return seams.projectQuestion(baseName);
  QApplication::restoreOverrideCursor();
  QMessageBox box;
  box.setIcon(QMessageBox::Warning);
  box.setText(tr("Warning!"));
  box.setInformativeText(tr("Project ") + baseName + tr(" already exist. Overwrite existing or rename the project?"));
  QPushButton* overwrite = box.addButton(tr("Overwrite"), QMessageBox::ActionRole);
  QPushButton* rename = box.addButton(tr("Rename"), QMessageBox::ActionRole);
  QPushButton* skip = box.addButton(tr("Skip"), QMessageBox::ActionRole);
  box.setDefaultButton(overwrite);
  box.exec();
  ProjectDecision decision;
  if (box.clickedButton() == overwrite) {
    decision.answer = ProjectAnswer::Overwrite;
  } else if (box.clickedButton() == rename) {
    decision.answer = ProjectAnswer::Rename;
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("New project name"), tr("Please enter new project name"),
                                               QLineEdit::Normal, "new_" + baseName, &ok);
    if (ok) decision.newName = name;
  } else if (box.clickedButton() == skip) {
    decision.answer = ProjectAnswer::Skip;
  } else {
    decision.answer = ProjectAnswer::Closed;
  }
  return decision;
}

int KelmoOpen::ImportFolderIntoDatabase(const QString& folder, bool axialOnly) {
  provisionalStudyCounter = CountProvisionalStudies() + 1;
  importSeriesFolder.clear();
  importRenamedFiles.clear();
  int imported = 0;
  std::unique_ptr<ProjectFilePass> projects;

  ImportWalkSteps steps;
  // Without the axial filter the headers of each folder are read ahead in parallel.
  ImportReadAhead ahead;
  // The copies into the storage run beside the filing; what they report is shown after each
  // folder's files, in the order of the files, before that folder's pass.
  ImportCopyQueue copies;
  struct ImportSlots {
    ImportReadAhead*& ahead;
    ImportCopyQueue*& copies;
    ~ImportSlots() {
      ahead = nullptr;
      copies = nullptr;
    }
  } scope{readAhead_, copyQueue_};
  copyQueue_ = &copies;
  const auto reportCopies = [&] {
    for (const ImportCopyOutcome& outcome : copies.Take()) {
      ReportUnwritable(outcome.unwritableFolder, outcome.unwritableFile);
    }
  };
  steps.filesEnd = [&](const QString&) { reportCopies(); };
  if (!axialOnly) {
    readAhead_ = &ahead;
    steps.folderFiles = [&](const QStringList& files) { ahead.Read(files, provisionalStudyCounter); };
  }
  steps.file = [&](const QFileInfo& entry) {
    if (ImportDicomFile(entry.absoluteFilePath(), false, nullptr, true, axialOnly, QString())) ++imported;
  };
  steps.passEntry = [&](const QFileInfo& entry) {
    if (importSeriesFolder.isEmpty() || !entry.isFile()) return;
    const QString name = entry.fileName();
    if (name == "changesSeries.ini" || name == "changesStudy.ini") {
      QFile::copy(entry.absoluteFilePath(), importSeriesFolder + name);
    } else if (ProjectFilePass::IsProjectFile(entry.suffix())) {
      if (!projects) {
        projects = std::make_unique<ProjectFilePass>([this](const QString& base) { return AskProjectQuestion(base); });
      }
      projects->Handle(entry.absoluteFilePath(), databaseFolder_ + "Storage/" + importStudyKey + "/Projects/");
    }
  };
  steps.passEnd = [&](const QString&) {
    projects.reset();  // each folder's pass asks afresh
    if (imported > 0 && seams.importEditFilesHook && !importSeriesFolder.isEmpty()) {
      seams.importEditFilesHook(database_.get(), databaseFolder_ + "Storage/" + importStudyKey + "/" + importSeriesKey + "/",
                          importStudyKey, importSeriesKey);
    }
  };
  WalkImportFolder(folder, steps);
  reportCopies();
  // The rows are in memory until here; the tables show them at once.
  if (imported > 0 && !database_->Save(databaseFolder_)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                      tr("The study database could not be saved: ") + database_->LastError());
  }
  if (studiesTable) studiesTable->FillFromDatabase();
  GlobalLog(QString("KelmoOpen::ImportFolderIntoDatabase: %1 new").arg(imported));
  return imported;
}
