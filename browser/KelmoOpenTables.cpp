// What the browser's tables ask of the window: the study -> series -> projects chain, the series
// files' deletion, and the project actions (open in the planner, delete with the companions, the
// screenshot preview; the ZIP pack is in KelmoOpenProjectPack.cpp).
#include "KelmoOpen.h"

#include "CXml.h"
#include "CollectProjects.h"
#include "MessageSink.h"
#include "ProjectPack.h"
#include "ProjectRow.h"
#include "TButton.h"
#include "TLoader.h"
#include "TProjectSTLAssetDownloaderDialog.h"
#include "TProjectsTable.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TVLMainToolbar.h"
#include "TVLOpenerSettingsSlider.h"
#include "TXmlDatabase.h"
#include "zqpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>

QString KelmoOpen::SeriesFolderPath(const QString& studyKey, const QString& seriesKey) const {
  return databaseFolder_ + "Storage/" + studyKey + "/" + seriesKey + "/";
}

void KelmoOpen::updateProjectsTable(const QString& studyKey, const QString& seriesKey) {
  if (!studyKey.isEmpty()) currentStudyUid = studyKey;
  if (!seriesKey.isEmpty()) currentSeriesUid = seriesKey;
  updateProjectsTable();
}

void KelmoOpen::updateProjectsTable() {
  if (!projectsTable) return;
  projectsTable->ClearProjects();
  if (currentStudyUid.isEmpty()) return;
  QList<ProjectRow> rows;
  CollectProjects(databaseFolder_ + "Storage/" + currentStudyUid + "/Projects/", rows);
  if (!currentSeriesUid.isEmpty()) {
    CollectProjects(SeriesFolderPath(currentStudyUid, currentSeriesUid), rows);
  }
  for (const ProjectRow& row : rows) {
    projectsTable->AddProjectRow(row, false);
  }
  projectsTable->repaint();
}

bool KelmoOpen::DeleteSeriesFiles(const QString& studyKey, const QString& seriesKey) {
  const QString folder = databaseFolder_ + "Storage/" + studyKey + "/" + seriesKey;
  if (QFileInfo::exists(folder)) {
    const QString report = DeleteFileWithMessage(folder);
    if (!report.isEmpty()) {
      vl::ShowOkMessage(vl::MessageKind::Critical, tr("File delete failed"),
                        tr("Unable to remove one or more directories: ") + report);
      return false;
    }
  }
  return true;
}

void KelmoOpen::projectPressed(const QString& text, const QString& folder, TProjectActions action) {
  QString dir = folder;
  if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';

  // The preview's rewrite of the patient information keeps the project's name and date, and the
  // planner's report takes the toolbar's label from there too.
  {
    QSettings info(PatientInfoPath(), QSettings::IniFormat);
    const QVariant projectName = info.value("PROJECT_NAME", QString());
    const QVariant lastModified = info.value("LAST_MODIFIED", QString());
    info.sync();
    updateImage(currentStudyUid, currentSeriesUid, 0, false);
    QSettings rewritten(PatientInfoPath(), QSettings::IniFormat);
    rewritten.setValue("TOOLBAR_PROJECT_LABEL", mainToolbar ? mainToolbar->ProjectLabel() : QString());
    rewritten.setValue("PROJECT_NAME", projectName);
    rewritten.setValue("LAST_MODIFIED", lastModified);
    rewritten.sync();
  }

  switch (action) {
    case ProjectOpen: {
      // With an open asset-cloud session the project's STL libraries are checked first: 1 means
      // the ones it needs did not all arrive, and the project stays closed.  Without a session
      // there is nothing to check.
      if (zqpClient && zqpClient->isSessionOpen()) {
        TProjectSTLAssetDownloaderDialog check(zqpClient, this);
        if (EnsureProjectStlLibraries(check, dir + text + ".stlinfo", this) == 1) return;
      }
      TLoader* loader = Loader();
      if (!loader) return;
      loader->fileList.clear();
      loader->projectPath = dir + text;
      loader->targetFolder = dir;
      loader->mode = 1;
      loader->Run();
      updateProjectsTable();
      return;
    }
    case ProjectDelete:
      if (vl::AskOkCancel(vl::MessageKind::Information, "KelmoOpen", tr("Delete project: ") + text + "?",
                          QMessageBox::Cancel) != QMessageBox::Ok) {
        updateProjectsTable();
        return;
      }
      [[fallthrough]];
    case ProjectDeleteConfirmed: {
      // The companions go only when the project itself went, so a failed delete never leaves a
      // project without its voxels.  They are named from the name without its ".pr" ending: a
      // name with ".pr" inside ("x.preop.pr") still finds "x.preop.prinfo".
      if (QFile::remove(dir + text)) {
        for (const QString& companion : ProjectCompanionNames(text)) QFile::remove(dir + companion);
      } else {
        vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Unable to delete: ") + text + "!");
      }
      updateProjectsTable();
      return;
    }
    case ProjectZipSeries:
    case ProjectZipOnlyOneImage:
      ProjectPack(text, dir, action == ProjectZipOnlyOneImage);
      return;
  }
}

void KelmoOpen::projectSelectSlot(const QString& fileName, const QString& folder) {
  currentProjectName = fileName;
  if (imgLbl) imgLbl->clear();
  QString dir = folder;
  if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';
  CXml store;
  QPixmap screenshot;
  const bool loaded = store.LoadFromFile(dir + fileName) == 0 &&
                      store.GetPixmapData("PROJECT_SCREENSHOT", screenshot) == 0 && !screenshot.isNull();
  // The series' slider and data text make no sense over a project's picture.
  updateImage("0", "0", 0, false);
  if (!loaded) {
    if (imgLbl) imgLbl->setText(tr("No picture in this project"));
    return;
  }
  ShowPreviewPicture(screenshot.toImage());
}

void KelmoOpen::updatePatientInfoSlot(const QString& text) {
  if (mainToolbar) mainToolbar->SetProjectLabel(text);
}

void KelmoOpen::showHidePatientNameClicked(bool show) {
  if (!studiesTable) return;
  studiesTable->setColumnHidden(TStudiesTable::ColPatientName, !show);
  studiesTable->setColumnHidden(TStudiesTable::ColPatientId, !show);
  studiesTable->repaint();
}

// The loader's progress is shown by its own splash; the window has no progress bar of its own.
void KelmoOpen::updateProgressBar(const QString& /*text*/, double /*value*/) {}
