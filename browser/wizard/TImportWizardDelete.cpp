// What the import wizard's tables change: showing a series with its projects, and removing
// studies, series and projects from the temporary copy (files and rows at once, nothing asked),
// and the series choice that keeps one series.
#include "TImportWizard.h"

#include "BusyCursor.h"
#include "CollectProjects.h"
#include "DatabaseFolderTree.h"
#include "KelmoOpen.h"
#include "MessageSink.h"
#include "ProjectRow.h"
#include "SeriesRecord.h"
#include "TProjectsTable.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QCoreApplication>
#include <QFile>

// Runs when a series is selected, and again from projectPressed to refresh the list after a
// deletion.
void TImportWizard::updateProjectsTable(QString study, QString series) {
  const QString folder = SeriesFolder(study, series);
  QList<ProjectRow> projects;
  if (browser) {
    browser->ListProjects(folder, projects);
  } else {
    CollectProjects(folder, projects);
  }
  projectsTable->ClearProjects();
  for (const ProjectRow& project : projects) {
    // The key must match a whole line of existingfiles.txt, including its line end, since the
    // entries are kept unstripped. For study 1.2, series 1.2.5 and file "plan.pr" it is "1.2 1.2.5
    // plan" plus a newline; the name is cut at its first dot.
    const QString key = study + " " + series + " " + project.fileName.section('.', 0, 0) + "\n";
    projectsTable->AddProjectRow(project, !selectSeriesMode && existingEntries.contains(key));
  }
  // This must come before the two assignments below: UpdatePreview compares the new identifiers
  // with the current ones to decide whether to read the image list anew. Were they set first, the
  // old series' files would stay listed.
  UpdatePreview(study, series, 0);
  if (!selectSeriesMode) seriesTable->MarkListedSeries(existingEntries);
  currentStudyUid = study;
  currentSeriesUid = series;
  projectsTable->update();
}

void TImportWizard::deleteStudyPressed(QString study, bool /*ask*/) {
  if (study.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Delete failed"), tr("Please select study first!"));
    return;
  }
  // The picture, its text and the slider go first, so nothing of the removed study stays on show
  // while its files are deleted.
  UpdatePreview("0", "0", 0);
  seriesTable->updateTbl(QString());
  DeleteFileWithMessage(StudyFolder(study));
  projectsTable->ClearProjects();
  if (database) {
    // Rows are removed from the bottom up, images, then series, then the study itself, and saved
    // before the table is filled again from the same database.
    database->DeleteImages(study, "*");
    database->DeleteSeries(study, "*");
    database->DeleteStudy(study);
  }
  SaveDatabase();
  studiesTable->FillFromDatabase();
}

void TImportWizard::deleteSeriesPressed(QString study, QString series) {
  if (study.isEmpty() || series.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Delete failed"), tr("Please select series first!"));
    return;
  }
  UpdatePreview("0", "0", 0);
  DeleteFileWithMessage(SeriesFolder(study, series));
  projectsTable->ClearProjects();
  if (database) {
    database->DeleteImages(study, series);
    database->DeleteSeries(study, series);
  }
  SaveDatabase();
  // The study stays listed, also without series.
  seriesTable->FillFromDatabase(study);
}

void TImportWizard::projectPressed(QString filename, TProjectActions action) {
  if (action != ProjectDelete && action != ProjectDeleteConfirmed) return;
  // The folder is built from the current study and series, so a project can be deleted only once a
  // series has been shown.
  if (currentStudyUid.isEmpty() || currentSeriesUid.isEmpty() || filename.isEmpty()) return;
  const QString folder = SeriesFolder(currentStudyUid, currentSeriesUid);
  if (QFile::remove(folder + filename)) {
    // The project's companions carry its name with their own suffixes.
    QString companion = filename;
    // Each step rewrites the result of the one before, so the order matters: "plan.pr" becomes
    // plan.prinfo, plan.stlinfo, plan.vnpr and at last plan.vnbd. A companion that does not exist
    // is passed over without a message.
    const char* const steps[][2] = {
        {".pr", ".prinfo"}, {".prinfo", ".stlinfo"}, {".stlinfo", ".vnpr"}, {".vnpr", ".vnbd"}};
    for (const auto& step : steps) {
      companion.replace(step[0], step[1]);
      QFile::remove(folder + companion);
    }
  } else {
    vl::ShowOkMessage(vl::MessageKind::Information, QCoreApplication::translate("QObject", "KelmoOpen"),
                      QCoreApplication::translate("QObject", "Unable to delete: ") + filename + "!");
  }
  updateProjectsTable(currentStudyUid, currentSeriesUid);
}

// Takes the place of the plain accept on the Import button in the series-selection form; returning
// early therefore keeps the dialog open for another try.
void TImportWizard::selectOnlyNext() {
  if (currentSeriesUid.isEmpty() || currentStudyUid.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"), tr("Please select series!"));
    return;
  }
  {
    // The inner block ends the busy cursor's life before the dialog is accepted.
    BusyCursor busy;
    QList<SeriesRecord> all;
    if (database) database->ListSeries("*", "*", all);
    for (const SeriesRecord& record : all) {
      const QString study = record.value("study_instance_UID");
      const QString series = record.value("series_instance_UID");
      if (study == currentStudyUid && series == currentSeriesUid) continue;
      // Only the copies go: the rows stay for the pipeline, which imports what it finds stored.
      DeleteFileWithMessage(SeriesFolder(study, series));
    }
  }
  dialog.accept();
}
