#include "TProjectsTable.h"

#include "BusyCursor.h"
#include "DataFolder.h"
#include "ProjectRow.h"
#include "TButton.h"
#include "TTableWidgetItemDate.h"
#include "TVLButton.h"
#include "TableLook.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>

#include <memory>
#include <set>

namespace {

constexpr int kActionsWidth = 70;
constexpr int kActionsWidthPreview = 30;
constexpr int kRowHeight = 20;

QString WithoutPr(const QString& fileName) {
  return fileName.endsWith(".pr") ? fileName.left(fileName.size() - 3) : fileName;
}

}  // namespace

TProjectsTable::TProjectsTable(QWidget* parent, const QString& folder)
    : QTableWidget(parent),
      dataFolder(folder.isEmpty() ? AppDataFolder() : folder),
      openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      startDetached([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
      }) {
  qRegisterMetaType<TProjectActions>("TProjectActions");
  setSortingEnabled(true);
  setDragEnabled(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setMouseTracking(true);
  setShowGrid(false);
  verticalHeader()->hide();
  setFocusPolicy(Qt::NoFocus);

  QHeaderView* header = horizontalHeader();
  vl::tables::SetupHeader(header);
  setColumnCount(ColumnCount);
  setHorizontalHeaderLabels({tr("Project name"), tr("Description"), tr("Last modified"), tr("Actions")});
  header->moveSection(header->visualIndex(ColModified), 0);
  header->setSectionResizeMode(ColName, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
  header->setSectionResizeMode(ColModified, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ColActions, QHeaderView::Fixed);
  setColumnWidth(ColActions, kActionsWidth);
  // The saved look of the last run (widths, order), on top of the columns just made.
  vl::tables::RestoreHeaderState(header, dataFolder + "state_projectss.xlb");
  header->setStyleSheet(vl::tables::HeaderStyleSheet(false));
  sortByColumn(ColModified, Qt::DescendingOrder);

  contextMenu = new QMenu(this);
  editAction = contextMenu->addAction(tr("Edit project"));
  deleteAction = contextMenu->addAction(tr("Delete project"));
  browseAction = contextMenu->addAction(tr("Browse to location"));
  segmentationAction = contextMenu->addAction(tr("Tooth/Bone Segmentation"));
  connect(contextMenu, &QMenu::triggered, this, &TProjectsTable::rightMenuSelected);
  cellsPerRow = 3;

  connect(this, &TProjectsTable::projectSelected, this, &TProjectsTable::saveCurrentProjectInfo);

  addButton = new TVLButton(this);
  addButton->SetIcon("opener/16px-add.png", false);
  addButton->setFixedSize(20, 20);
  addButton->setIconSize(QSize(16, 16));
  addButton->hide();

  verticalScrollBar()->setStyleSheet(vl::tables::ScrollBarStyleSheet());
}

TProjectsTable::~TProjectsTable() {
  vl::tables::SaveHeaderState(horizontalHeader(), dataFolder + "state_projectss.xlb");
}

void TProjectsTable::SetStudiesTable(QTableWidget* studies) { studiesTable = studies; }

void TProjectsTable::AddProjectRow(const ProjectRow& project, bool highlighted) {
  const int n = rowCount();
  setSortingEnabled(false);
  auto* name = new QTableWidgetItem(project.fileName.left(project.fileName.size() - 3));
  name->setData(FolderRole, project.folder);
  name->setData(FileNameRole, project.fileName);
  auto* description = new QTableWidgetItem(project.description);
  auto* modified = new TTableWidgetItemDate(project.lastModified, false);
  QTableWidgetItem* cells[3] = {name, description, modified};
  for (QTableWidgetItem* cell : cells) {
    QFont font = cell->font();
    font.setFamily("Segoe UI Semibold");
    cell->setFont(font);
    if (highlighted) cell->setBackground(QBrush(Qt::darkMagenta));
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  }
  setRowCount(n + 1);
  for (int c = 0; c < 3; ++c) setItem(n, c, cells[c]);
  CreateActionsCell(n);
  setRowHeight(n, kRowHeight);
  setColumnWidth(ColActions, importPreview ? kActionsWidthPreview : kActionsWidth);
  setSortingEnabled(true);
  viewport()->update();
}

void TProjectsTable::ClearProjects() {
  clearContents();
  setRowCount(0);
}

void TProjectsTable::CreateActionsCell(int row) {
  auto* container = new QWidget(this);
  auto* layout = new QHBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  const QString rowText = QString::number(row);

  const std::pair<const char*, QString> specs[4] = {{"opener/BL3D.png", tr("Open the treatment plan")},
                                                    {"opener/16px-export.png", tr("Export the treatment plan")},
                                                    {"opener/16px-edit.png", tr("Edit the treatment plan")},
                                                    {"opener/16px-delete.png", tr("Delete the treatment plan")}};
  TButton* buttons[4] = {};
  for (int b = 0; b < 4; ++b) {
    buttons[b] = new TButton(container);
    buttons[b]->SetIcon(specs[b].first, false);
    buttons[b]->setIconSize(QSize(16, 16));
    buttons[b]->setFixedSize(20, 20);
    buttons[b]->setToolTip(specs[b].second);
    buttons[b]->setProperty("row", rowText);
    layout->addWidget(buttons[b]);
  }
  buttons[0]->hide();
  if (importPreview) {
    buttons[1]->hide();
    buttons[2]->hide();
  }

  auto* menu = new QMenu(buttons[1]);
  const std::pair<QString, QString> entries[] = {
      {tr("Open the treatment plan folder in explorer"), "open_series_in_explorer"},
      {tr("Zip/Upload the treatment plan and DICOM dataset"), "zip_series"},
      {tr("Zip/Upload the treatment plan"), "zip_only_one_image"}};
  for (const auto& [text, data] : entries) {
    QAction* action = menu->addAction(text);
    action->setData(data);
    action->setProperty("row", rowText);
  }
  menu->setStyleSheet(vl::tables::RowMenuStyleSheet());
  buttons[1]->setMenu(menu);
  buttons[1]->setPopupMode(QToolButton::InstantPopup);

  connect(buttons[0], &QToolButton::clicked, this, &TProjectsTable::btn3DClicked);
  connect(buttons[1], &QToolButton::clicked, this, &TProjectsTable::btnExportClicked);
  connect(menu, &QMenu::triggered, this, &TProjectsTable::btnExportSelected);
  connect(buttons[2], &QToolButton::clicked, this, qOverload<>(&TProjectsTable::btnEditClicked));
  connect(buttons[3], &QToolButton::clicked, this, qOverload<>(&TProjectsTable::btnDeleteClicked));
  setCellWidget(row, ColActions, container);
}

TButton* TProjectsTable::FirstButtonOfRow(int row) const {
  QWidget* cell = row >= 0 ? cellWidget(row, ColActions) : nullptr;
  if (!cell || !cell->layout() || cell->layout()->count() == 0) return nullptr;
  return qobject_cast<TButton*>(cell->layout()->itemAt(0)->widget());
}

QTableWidgetItem* TProjectsTable::NameCell(int row) const { return row >= 0 ? item(row, ColName) : nullptr; }

int TProjectsTable::RowOfSender(QObject* object) const {
  if (!object || rowCount() == 0) return -1;
  const QString rowText = object->property("row").toString();
  for (int r = 0; r < rowCount(); ++r) {
    const TButton* first = FirstButtonOfRow(r);
    if (first && first->property("row").toString() == rowText) return r;
  }
  return -1;
}

int TProjectsTable::SelectedRowCount() const {
  std::set<int> rows;
  for (const QModelIndex& index : selectedIndexes()) rows.insert(index.row());
  return int(rows.size());
}

void TProjectsTable::MakeRowCurrent(int row) { setCurrentCell(row, ColDescription); }

void TProjectsTable::RestoreSortState() {
  std::unique_ptr<QSettings> holder;
  vl::tables::ApplySortKeys(*vl::tables::BrowserSettings(browserSettings, dataFolder, holder), "ProjectsTable", *this);
}

void TProjectsTable::SaveSortState() {
  std::unique_ptr<QSettings> holder;
  vl::tables::SaveSortKeys(*vl::tables::BrowserSettings(browserSettings, dataFolder, holder), "ProjectsTable", *this);
}

// ---- pointer and keys ----

void TProjectsTable::mousePressEvent(QMouseEvent* event) {
  if (rowCount() == 0) {
    event->ignore();
    return;
  }
  QTableWidget::mousePressEvent(event);
  if (const QTableWidgetItem* name = NameCell(currentRow())) {
    const QString fileName = name->data(FileNameRole).toString();
    emit projectSelected(fileName, name->data(FolderRole).toString());
    if (studiesTable && studiesTable->currentRow() >= 0) {
      if (const QTableWidgetItem* patient = studiesTable->item(studiesTable->currentRow(), 1)) {
        emit updatePatientInfo(patient->text() + " - " + WithoutPr(fileName));
      }
    }
  }
  if (event->button() == Qt::RightButton) {
    const bool single = SelectedRowCount() < 2;
    editAction->setVisible(single);
    browseAction->setVisible(single);
    deleteAction->setText(single ? tr("Delete project") : tr("Delete projects"));
    contextMenu->exec(event->globalPos());
  }
}

void TProjectsTable::mouseDoubleClickEvent(QMouseEvent* event) {
  if (rowCount() == 0) {
    event->ignore();
    return;
  }
  BusyCursor cursor;
  QTableWidget::mouseDoubleClickEvent(event);
  if (importPreview) return;
  if (const QTableWidgetItem* name = NameCell(currentRow())) {
    emit projectAction(name->text(), name->data(FolderRole).toString(), ProjectOpen);
  }
}

void TProjectsTable::keyPressEvent(QKeyEvent* event) {
  if (rowCount() == 0) {
    event->ignore();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Delete:
      if (const QTableWidgetItem* name = NameCell(currentRow())) {
        emit projectAction(name->data(FileNameRole).toString(), name->data(FolderRole).toString(), ProjectDelete);
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Like the studies and series tables: the view moves first, then the new row is announced.
      QTableWidget::keyPressEvent(event);
      if (const QTableWidgetItem* name = NameCell(currentRow())) {
        emit projectSelected(name->data(FileNameRole).toString(), name->data(FolderRole).toString());
      }
      break;
    default:
      QTableWidget::keyPressEvent(event);
      break;
  }
}

void TProjectsTable::resizeEvent(QResizeEvent* event) { QTableWidget::resizeEvent(event); }
