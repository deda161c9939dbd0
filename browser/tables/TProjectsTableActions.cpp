// The projects table's row buttons, export menu and context menu: open, export, edit (rename
// with all companions), delete, open the folder, tooth segmentation, and the hand-over file.

#include "TProjectsTable.h"
#include "ProjectRename.h"
#include "Ui_projectEditDlg.h"

#include "FileSystem.h"
#include "TButton.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "TTableWidgetItemDate.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

void TProjectsTable::btn3DClicked() {
  if (importPreview) return;
  const int row = RowOfSender(sender());
  if (row < 0) return;
  MakeRowCurrent(row);
  saveCurrentProjectInfo();
  if (const QTableWidgetItem* name = NameCell(row)) {
    emit projectAction(name->text(), name->data(FolderRole).toString(), ProjectOpen);
  }
}

void TProjectsTable::btnExportClicked() {
  const int row = RowOfSender(sender());
  if (row >= 0) MakeRowCurrent(row);
}

void TProjectsTable::btnDeleteClicked() { btnDeleteClicked(qobject_cast<TButton*>(sender())); }

void TProjectsTable::btnDeleteClicked(TButton* btn) {
  const int row = RowOfSender(btn ? btn : sender());
  if (row < 0) return;
  MakeRowCurrent(row);
  if (const QTableWidgetItem* name = NameCell(row)) {
    emit projectAction(name->data(FileNameRole).toString(), name->data(FolderRole).toString(), ProjectDelete);
  }
}

void TProjectsTable::btnExportSelected(QAction* action) {
  const int row = RowOfSender(action);
  if (row < 0) return;
  MakeRowCurrent(row);
  const QTableWidgetItem* name = NameCell(row);
  if (!name) return;
  const QString fileName = name->data(FileNameRole).toString();
  const QString folder = name->data(FolderRole).toString();
  const QString key = action->data().toString();
  if (key == "zip_series") {
    emit projectAction(fileName, folder, ProjectZipSeries);
  } else if (key == "zip_only_one_image") {
    emit projectAction(fileName, folder, ProjectZipOnlyOneImage);
  } else if (key == "open_series_in_explorer") {
    OpenFolder(folder);
  }
}

void TProjectsTable::OpenFolder(const QString& folder) {
  const QString path = SingleSlashes(folder);
  if (!QFileInfo(path).isDir()) {
    vl::ShowMessage({vl::MessageKind::Warning, this, "KelmoOpen", tr("The folder \"%1\" does not exist.").arg(path)});
    return;
  }
  if (!openUrl || !openUrl(QUrl::fromLocalFile(path))) GlobalLog("TProjectsTable: the folder did not open: " + path);
}

void TProjectsTable::btnEditClicked() { btnEditClicked(qobject_cast<TButton*>(sender())); }

void TProjectsTable::btnEditClicked(TButton* sendButton) {
  const int row = RowOfSender(sendButton ? static_cast<QObject*>(sendButton) : sender());
  if (row < 0) return;
  MakeRowCurrent(row);
  QTableWidgetItem* name = NameCell(row);
  QTableWidgetItem* description = item(row, ColDescription);
  if (!name || !description) return;

  QDialog dialog;
  Ui_projectEditDlg form;
  form.setupUi(&dialog);
  form.desctiptionEdit->setText(description->text());
  form.projectNameEdit->setText(name->text());
  if (dialog.exec() != QDialog::Accepted) return;

  const QString newName = form.projectNameEdit->text();
  const QString newDescription = form.desctiptionEdit->text();
  const ProjectRenameResult result = RenameProject(name->data(FolderRole).toString(),
                                                   name->data(FileNameRole).toString(), newName, newDescription);
  if (!result.ok) {
    GlobalLog("TProjectsTable: edit refused: " + result.message);
    vl::ShowMessage({vl::MessageKind::Warning, this, tr("Treatment Plan Edit"), result.message});
    return;
  }
  // Both cells were taken before the change: with sorting on, a new text moves the row.
  description->setText(newDescription);
  name->setData(FileNameRole, newName + ".pr");
  name->setText(newName);
}

void TProjectsTable::rightMenuSelected(QAction* action) {
  TButton* first = FirstButtonOfRow(currentRow());
  if (action == segmentationAction) {
    const int row = RowOfSender(first);
    if (row < 0) return;
    MakeRowCurrent(row);
    if (const QTableWidgetItem* name = NameCell(row)) {
      StartSegmentation(name->data(FolderRole).toString() + "/" + name->data(FileNameRole).toString());
    }
  } else if (action == editAction) {
    if (first) btnEditClicked(first);
  } else if (action == browseAction) {
    if (!first) return;
    action->setData("open_series_in_explorer");
    action->setProperty("row", first->property("row"));
    btnExportSelected(action);
  } else if (action == deleteAction) {
    DeleteSelectedRows();
  }
}

void TProjectsTable::StartSegmentation(const QString& projectFile) {
  // The segmentation program is a separate program, named in options.ini; it gets the project
  // path as its one argument and runs on its own.
  const QSettings options(dataFolder + "options.ini", QSettings::IniFormat);
  const QString program = options.value("MainSettings/SegmentationProgram").toString().trimmed();
  const QString path = QDir::toNativeSeparators(SingleSlashes(projectFile));
  if (program.isEmpty()) {
    vl::ShowMessage({vl::MessageKind::Warning, this, "KelmoOpen",
                     tr("No tooth/bone segmentation program is set up (MainSettings/SegmentationProgram "
                        "in options.ini).")});
    return;
  }
  if (!startDetached || !startDetached(program, {path})) {
    GlobalLog("TProjectsTable: the segmentation program did not start: " + program);
    vl::ShowMessage({vl::MessageKind::Warning, this, "KelmoOpen",
                     tr("The segmentation program \"%1\" could not be started.").arg(program)});
  }
}

void TProjectsTable::DeleteSelectedRows() {
  if (SelectedRowCount() <= 1) {
    if (TButton* first = FirstButtonOfRow(currentRow())) btnDeleteClicked(first);
    return;
  }
  QList<int> rows;
  for (const QModelIndex& index : selectedIndexes()) {
    if (!rows.contains(index.row())) rows << index.row();
  }
  QList<QPair<QString, QString>> projects;
  for (const int row : rows) {
    if (const QTableWidgetItem* name = NameCell(row)) {
      projects << qMakePair(name->data(FileNameRole).toString(), name->data(FolderRole).toString());
    }
  }
  if (projects.isEmpty()) return;
  const int answer = vl::ShowMessage({vl::MessageKind::Information, this, "KelmoOpen", tr("Delete selected projects?"),
                                      QMessageBox::Ok | QMessageBox::Cancel});
  if (answer != QMessageBox::Ok) return;
  for (int i = int(projects.size()) - 1; i >= 0; --i) {
    emit projectAction(projects[i].first, projects[i].second, ProjectDeleteConfirmed);
  }
}

void TProjectsTable::saveCurrentProjectInfo() {
  const int row = currentRow();
  const QTableWidgetItem* name = NameCell(row);
  const QTableWidgetItem* date = row >= 0 ? item(row, ColModified) : nullptr;
  if (!name || !date) return;
  const QString fileName = name->data(FileNameRole).toString();
  QSettings info(dataFolder + "patientinfo.xml", QSettings::IniFormat);
  info.setValue("PROJECT_NAME", fileName.left(fileName.size() - 3));
  // The date alone, as the planner writes it when it saves: the cell also shows the time.
  const auto* dated = dynamic_cast<const TTableWidgetItemDate*>(date);
  info.setValue("LAST_MODIFIED", dated ? TTableWidgetItemDate::DisplayText(dated->dateTime, true) : date->text());
  info.sync();
  if (info.status() != QSettings::NoError) GlobalLog("TProjectsTable: patientinfo.xml not written");
}
