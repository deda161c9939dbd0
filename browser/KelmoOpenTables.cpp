// What the browser's tables ask of the window: the study -> series -> projects chain, deletions of
// studies, series and projects, and opening a project in the planner.
#include "KelmoOpen.h"

#include "CXml.h"
#include "CollectProjects.h"
#include "MessageSink.h"
#include "ProjectRow.h"
#include "SubseriesSplit.h"
#include "TButton.h"
#include "TLoader.h"
#include "TProjectsTable.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TSubseriesDialog.h"
#include "TVLMainToolbar.h"
#include "TVLOpenerSettingsSlider.h"
#include "TXmlDatabase.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>

namespace {

int Ask(vl::MessageKind kind, const QString& title, const QString& text) {
  vl::MessageRequest request;
  request.kind = kind;
  request.title = title;
  request.text = text;
  request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
  request.defaultButton = QMessageBox::Ok;
  return vl::ShowMessage(request);
}

}  // namespace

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

void KelmoOpen::openZipExpPressed(QAction* action, const QString& studyKey, const QString& seriesKey) {
  const QString key = action ? action->data().toString() : QString();
  if (key == "open_series_in_explorer") {
    openExlorerSerPressed(studyKey, seriesKey);
  } else if (key == "zip_series") {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Export to zip"),
                      tr("ZIP export is not available yet."));
  }
}

void KelmoOpen::openExlorerSerPressed(const QString& studyKey, const QString& seriesKey) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(SeriesFolderPath(studyKey, seriesKey)));
}

void KelmoOpen::callSubSeriesSlot(const QString& studyKey, const QString& seriesKey) {
  currentStudyUid = studyKey;
  currentSeriesUid = seriesKey;
  subSerPressed();
}

void KelmoOpen::subSerPressed() {
  if (!database_ || currentStudyUid.isEmpty() || currentSeriesUid.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Please select study and series!"));
    return;
  }
  const QString folder = SeriesFolderPath(currentStudyUid, currentSeriesUid);
  QStringList files;
  database_->ListImageFiles(currentStudyUid, currentSeriesUid, files, folder);
  TLoader* loader = Loader();
  if (!loader || files.isEmpty()) return;
  // Images at repeated positions are split into stacks; with two or more the user picks one.
  std::vector<ImagePosition> positions;
  QString failedPath;
  QString failure;
  if (!ReadImagePositions(files, positions, failedPath, failure)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Open File Error") + " (" + failedPath + "): ", failure);
    return;
  }
  const size_t n = positions.size();
  loader->slicePositions.assign(3 * n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    for (size_t c = 0; c < 3; ++c) loader->slicePositions[c * n + i] = positions[i][c];
  }
  QStringList names;
  for (const QString& file : files) names << QFileInfo(file).fileName();
  if (!loader->ChooseSubseries(static_cast<int>(n), folder, names)) return;
  QStringList chosen;
  for (const QString& name : names) chosen << folder + name;
  loader->fileList = chosen;
  loader->projectPath.clear();
  loader->targetFolder = databaseFolder_ + "Storage/" + currentStudyUid + "/Projects/";
  loader->mode = 1;
  loader->Run();
}

void KelmoOpen::projectPressed(const QString& text, const QString& folder, TProjectActions action) {
  TLoader* loader = Loader();
  QString dir = folder;
  if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';
  switch (action) {
    case ProjectOpen:
      if (!loader) return;
      loader->fileList.clear();
      loader->projectPath = dir + text;
      loader->targetFolder = dir;
      loader->mode = 1;
      loader->Run();
      updateProjectsTable();
      return;
    case ProjectDelete:
      if (Ask(vl::MessageKind::Information, "KelmoOpen", tr("Delete project: ") + text + "?") != QMessageBox::Ok) {
        return;
      }
      [[fallthrough]];
    case ProjectDeleteConfirmed: {
      // The companions go only when the project itself went, so a failed delete never leaves a
      // project without its voxels.
      if (QFile::remove(dir + text)) {
        QString base = text;
        if (base.endsWith(".pr")) base.chop(3);
        for (const char* extension : {".prinfo", ".stlinfo", ".vnpr", ".vnbd"}) {
          QFile::remove(dir + base + extension);
        }
      } else {
        vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Unable to delete: ") + text + "!");
      }
      updateProjectsTable();
      return;
    }
    case ProjectZipSeries:
    case ProjectZipOnlyOneImage:
      vl::ShowOkMessage(vl::MessageKind::Information, tr("Export to zip"), tr("ZIP export is not available yet."));
      return;
  }
}

void KelmoOpen::projectSelectSlot(const QString& fileName, const QString& folder) {
  currentProjectName = fileName;
  QString dir = folder;
  if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';
  CXml store;
  QPixmap screenshot;
  if (store.LoadFromFile(dir + fileName) != 0 || store.GetPixmapData("PROJECT_SCREENSHOT", screenshot) != 0 ||
      screenshot.isNull()) {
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
