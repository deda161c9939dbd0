// What the browser's tables ask of the window: the study -> series -> projects chain, the preview
// of the selected series with its slice slider, deletions of studies, series and projects, and
// opening a project in the planner.
#include "KelmoOpen.h"

#include "CXml.h"
#include "CollectProjects.h"
#include "MessageSink.h"
#include "ProjectRow.h"
#include "RenderDicomPreview.h"
#include "SubseriesSplit.h"
#include "TButton.h"
#include "TLoader.h"
#include "TProjectsTable.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TSubseriesDialog.h"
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

// The number of frames a DICOM file holds (1 for a plain image, 0 when it does not open).
int FrameCount(const QString& path) {
  QImage probe;
  QString error;
  if (!LoadDicomPreview(path, 0, probe, error)) return 0;
  int frames = 1;
  // A multi-frame file answers for every frame it has; a plain one only for frame 0.
  while (frames < 4096 && LoadDicomPreview(path, frames, probe, error)) {
    ++frames;
  }
  return frames;
}

}  // namespace

QString KelmoOpen::SeriesFolderPath(const QString& studyKey, const QString& seriesKey) const {
  return databaseFolder_ + "Storage/" + studyKey + "/" + seriesKey + "/";
}

void KelmoOpen::cleanImage(const QString& studyKey) {
  currentSeriesKey.clear();
  // The first series the series table lists is the one shown.
  if (seriesTable && seriesTable->rowCount() > 0) {
    const QTableWidgetItem* key = seriesTable->item(0, TSeriesTable::ColSeriesKey);
    if (key) {
      updateImage(studyKey, key->text());
      return;
    }
  }
  updateImage("0", "0");
}

void KelmoOpen::ClearPreview() {
  if (imgLbl) imgLbl->clear();
  if (previewTextDark) previewTextDark->clear();
  if (previewTextLight) previewTextLight->clear();
  if (viewImageButton) viewImageButton->hide();
  if (sliceSlider) sliceSlider->hide();
  previewFiles_.clear();
  previewImageCount_ = 0;
  previewMultiFrame_ = false;
}

void KelmoOpen::ShowPreviewPicture(const QImage& image) {
  if (!imgLbl) return;
  if (image.isNull()) {
    imgLbl->clear();
    return;
  }
  imgLbl->setPixmap(QPixmap::fromImage(image).scaled(imgLbl->size(), Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation));
  imgLbl->setAlignment(Qt::AlignCenter);
}

void KelmoOpen::updateImage(const QString& studyKey, const QString& seriesKey, int slice, bool force) {
  if (studyKey == "0" && seriesKey == "0") {
    currentStudyKey.clear();
    currentSeriesKey.clear();
    ClearPreview();
    return;
  }
  const bool newSeries = force || studyKey != currentStudyKey || seriesKey != currentSeriesKey ||
                         previewFiles_.isEmpty();
  currentStudyKey = studyKey;
  currentSeriesKey = seriesKey;
  if (!database_) return;
  if (newSeries) {
    previewFiles_.clear();
    database_->ListImageFiles(studyKey, seriesKey, previewFiles_,
                              SeriesFolderPath(studyKey, seriesKey));
    previewMultiFrame_ = false;
    previewImageCount_ = previewFiles_.size();
    if (previewFiles_.size() == 1) {
      const int frames = FrameCount(previewFiles_.first());
      previewMultiFrame_ = frames > 1;
      if (previewMultiFrame_) previewImageCount_ = frames;
    }
    if (sliceSlider) {
      sliceSlider->setValueSilently(0);
      if (previewImageCount_ < 2) {
        sliceSlider->hide();
      } else {
        sliceSlider->setMaximum(previewImageCount_ - 1);
        sliceSlider->show();
      }
    }
    if (slice >= previewImageCount_) slice = 0;
  }
  previewSlice = qBound(0, slice, qMax(0, previewImageCount_ - 1));
  if (previewFiles_.isEmpty()) {
    ClearPreview();
    return;
  }
  const QString path = previewMultiFrame_ ? previewFiles_.first() : previewFiles_.at(previewSlice);
  QImage image;
  QString error;
  if (!LoadDicomPreview(path, previewMultiFrame_ ? previewSlice : 0, image, error)) {
    GlobalLog("KelmoOpen::updateImage: " + path + ": " + error);
    if (imgLbl) imgLbl->setText(tr("No preview: ") + error);
    return;
  }
  ShowPreviewPicture(image);
  if (viewImageButton) viewImageButton->hide();
  // The preview's caption: where the slice is, in both colours so it reads on dark and light images.
  const QString caption = tr("Image %1 of %2").arg(previewSlice + 1).arg(previewImageCount_);
  if (previewTextLight) previewTextLight->setText(caption);
  if (previewTextDark) previewTextDark->setText(caption);
}

void KelmoOpen::sliderMove(int position) {
  if (currentStudyKey.isEmpty() || currentSeriesKey.isEmpty()) return;
  updateImage(currentStudyKey, currentSeriesKey, position);
}

void KelmoOpen::previewWheelMoved(int step) {
  if (!sliceSlider || sliceSlider->isHidden()) return;
  const double next = sliceSlider->value() + step;
  if (next >= 0) sliceSlider->setValue(next);
}

void KelmoOpen::showImagePressed() { updateImage(currentStudyKey, currentSeriesKey, previewSlice, true); }

void KelmoOpen::updateProjectsTable(const QString& studyKey, const QString& seriesKey) {
  if (!studyKey.isEmpty()) currentStudyKey = studyKey;
  if (!seriesKey.isEmpty()) currentSeriesKey = seriesKey;
  updateProjectsTable();
}

void KelmoOpen::updateProjectsTable() {
  if (!projectsTable) return;
  projectsTable->ClearProjects();
  if (currentStudyKey.isEmpty()) return;
  QList<ProjectRow> rows;
  CollectProjects(databaseFolder_ + "Storage/" + currentStudyKey + "/Projects/", rows);
  if (!currentSeriesKey.isEmpty()) {
    CollectProjects(SeriesFolderPath(currentStudyKey, currentSeriesKey), rows);
  }
  for (const ProjectRow& row : rows) {
    projectsTable->AddProjectRow(row, false);
  }
  projectsTable->repaint();
}

void KelmoOpen::deleteStdPressed(const QString& studyKey, bool dontAsk) {
  if (!database_ || studyKey.isEmpty()) return;
  if (!dontAsk) {
    const TXmlRow row = database_->FindStudyRow(studyKey);
    const QString name = row.isNull() ? studyKey : row.attribute("patient_name");
    if (Ask(vl::MessageKind::Question, "KelmoOpen", tr("Delete study: ") + name + "?") != QMessageBox::Ok) {
      return;
    }
  }
  const QString folder = databaseFolder_ + "Storage/" + studyKey;
  if (QFileInfo::exists(folder)) {
    const QString report = DeleteFileWithMessage(folder);
    if (!report.isEmpty()) {
      // The rows stay while files are left, so nothing on disk is lost from the catalogue.
      GlobalLog("KelmoOpen::deleteStdPressed: files left in " + folder);
      return;
    }
  }
  database_->DeleteImages(studyKey, "*");
  database_->DeleteSeries(studyKey, "*");
  database_->DeleteStudy(studyKey);
  if (!database_->Save(databaseFolder_)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                      tr("The study database could not be saved: ") + database_->LastError());
  }
  if (studyKey == currentStudyKey) {
    updateImage("0", "0");
    if (seriesTable) seriesTable->setRowCount(0);
    if (projectsTable) projectsTable->ClearProjects();
  }
  if (studiesTable) studiesTable->FillFromDatabase();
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

void KelmoOpen::deleteSerPressed(const QString& studyKey, const QString& seriesKey) {
  if (seriesKey.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Select series to delete first!"));
    return;
  }
  if (Ask(vl::MessageKind::Information, "KelmoOpen", tr("Delete selected series?")) != QMessageBox::Ok) {
    return;
  }
  deleteSerPressedNoAsk(studyKey, seriesKey);
}

void KelmoOpen::deleteSerPressedNoAsk(const QString& studyKey, const QString& seriesKey) {
  if (!database_ || seriesKey.isEmpty()) return;
  if (!DeleteSeriesFiles(studyKey, seriesKey)) return;
  database_->DeleteImages(studyKey, seriesKey);
  database_->DeleteSeries(studyKey, seriesKey);
  if (!database_->Save(databaseFolder_)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                      tr("The study database could not be saved: ") + database_->LastError());
  }
  if (seriesKey == currentSeriesKey) updateImage("0", "0");
  if (seriesTable) seriesTable->FillFromDatabase(studyKey);
}

void KelmoOpen::openZipExpPressed(QAction* action, const QString& studyKey, const QString& seriesKey) {
  const QString key = action ? action->data().toString() : QString();
  if (key == "open_series_in_explorer") {
    QDesktopServices::openUrl(QUrl::fromLocalFile(SeriesFolderPath(studyKey, seriesKey)));
  } else if (key == "zip_series") {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Export to zip"),
                      tr("ZIP export is not available yet."));
  }
}

void KelmoOpen::cdMenuPressed(const QString& actionKey, const QString& studyKey) {
  GlobalLog("KelmoOpen::cdMenuPressed " + actionKey + " " + studyKey + ": patient CDs are not available yet");
  vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Patient CDs are not available yet."));
}

void KelmoOpen::callSubSeriesSlot(const QString& studyKey, const QString& seriesKey) {
  currentStudyKey = studyKey;
  currentSeriesKey = seriesKey;
  subSerPressed();
}

void KelmoOpen::subSerPressed() {
  if (!database_ || currentStudyKey.isEmpty() || currentSeriesKey.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Please select study and series!"));
    return;
  }
  const QString folder = SeriesFolderPath(currentStudyKey, currentSeriesKey);
  QStringList files;
  database_->ListImageFiles(currentStudyKey, currentSeriesKey, files, folder);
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
  loader->targetFolder = databaseFolder_ + "Storage/" + currentStudyKey + "/Projects/";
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
  if (patientInfoLabel) patientInfoLabel->setText(text);
}

void KelmoOpen::showHidePatientNameClicked(bool show) {
  showPatientNames = show;
  if (!studiesTable) return;
  studiesTable->setColumnHidden(TStudiesTable::ColPatientName, !show);
  studiesTable->setColumnHidden(TStudiesTable::ColPatientId, !show);
  studiesTable->repaint();
}

void KelmoOpen::updateProgressBar(const QString& text, double value) {
  GlobalLog(QString("KelmoOpen::updateProgressBar %1 %2").arg(text).arg(value));
}
