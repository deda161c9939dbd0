#include "TSeriesTable.h"

#include "BusyCursor.h"
#include "DataFolder.h"
#include "KelmoOpen.h"
#include "SeriesRecord.h"
#include "TButton.h"
#include "TLoader.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "TXmlDatabase.h"
#include "TableLook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>

#include <memory>
#include <set>

namespace {

constexpr int kActionsWidth = 70;
constexpr int kActionsWidthPreview = 30;
constexpr int kRowHeight = 20;
const char* const kSavedImagesKey = "SavedImages";

QString WithSlash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  return folder;
}

}  // namespace

TSeriesTable::TSeriesTable(QWidget* parent)
    : QTableWidget(parent),
      dataFolder(AppDataFolder()),
      runLoader([](TLoader& l) { l.Run(); }) {
  databaseFolder = KelmoOpen::DatabaseFolder();
  setSortingEnabled(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setShowGrid(false);
  verticalHeader()->hide();

  setColumnCount(ColumnCount);
  const QStringList headers = {tr("Study ID"), tr("Series desc."), tr("Modality"), tr("ID"),      tr("Thickness"),
                               tr("Images"),   tr("Comment"),      tr("BP examined"), tr("Protocol"), tr("Actions"),
                               "Series ID real"};
  setHorizontalHeaderLabels(headers);
  QHeaderView* header = horizontalHeader();
  vl::tables::SetupHeader(header);
  for (int c = 0; c < ColumnCount; ++c) {
    const bool stretch = c == ColDescription || c == ColComment;
    header->setSectionResizeMode(c, stretch ? QHeaderView::Stretch
                                     : c == ColActions ? QHeaderView::Fixed
                                                       : QHeaderView::ResizeToContents);
  }
  hideColumn(ColThickness);
  hideColumn(ColImages);
  hideColumn(ColStudyKey);
  hideColumn(ColSeriesKey);
  hideColumn(ColSeriesUidReal);
  setColumnWidth(ColActions, kActionsWidth);

  contextMenu = new QMenu(this);
  editAction = contextMenu->addAction(tr("Edit series"));
  deleteAction = contextMenu->addAction(tr("Delete series"));
  browseAction = contextMenu->addAction(tr("Browse to location"));
  connect(contextMenu, &QMenu::triggered, this, &TSeriesTable::rightMenuSelected);
  cellsPerRow = 7;

  header->setStyleSheet(vl::tables::HeaderStyleSheet(true));
  verticalScrollBar()->setStyleSheet(vl::tables::ScrollBarStyleSheet());
}

TSeriesTable::~TSeriesTable() {
  vl::tables::SaveHeaderState(horizontalHeader(), dataFolder + "state_series.xlb");
}

void TSeriesTable::SetStudiesTable(QTableWidget* studies) { studiesTable = studies; }

void TSeriesTable::FillFromDatabase(const QString& studyKey) {
  currentStudy = studyKey;
  BusyCursor cursor;
  setSortingEnabled(false);
  QList<SeriesRecord> records;
  if (xmlDatabase) xmlDatabase->ListSeries(studyKey, "*", records);
  clearContents();
  setRowCount(int(records.size()));
  for (int i = 0; i < int(records.size()); ++i) {
    const SeriesRecord& record = records[i];
    AddTextCell(i, ColStudyKey, record, "study_instance_UID");
    AddTextCell(i, ColDescription, record, "series_description");
    AddTextCell(i, ColModality, record, "series_modality");
    AddTextCell(i, ColSeriesKey, record, "series_instance_UID");
    AddTextCell(i, ColThickness, record, "series_thickness");
    AddTextCell(i, ColImages, record, "images_count");
    AddTextCell(i, ColComment, record, "series_comment");
    AddTextCell(i, ColBodyPart, record, "body_part_examined");
    AddTextCell(i, ColProtocol, record, "protocol_name");
    CreateActionsCell(i, ColActions, record);
    AddTextCell(i, ColSeriesUidReal, record, "series_instance_UID_real");
  }
  hideColumn(ColStudyKey);
  hideColumn(ColSeriesKey);
  hideColumn(ColSeriesUidReal);
  setSortingEnabled(true);
  std::unique_ptr<QSettings> holder;
  vl::tables::ApplySortKeys(*vl::tables::BrowserSettings(browserSettings, dataFolder, holder), "SeriesTable", *this);
  if (records.size() > 1) emit selected(studyKey, records.front().value("series_instance_UID"));
}

void TSeriesTable::AddTextCell(int row, int column, const SeriesRecord& record, const QString& name) {
  auto* item = new QTableWidgetItem(record.value(name));
  if (column >= ColModality && column <= ColImages) item->setTextAlignment(Qt::AlignCenter);
  QFont font = item->font();
  font.setFamily("Segoe UI Semibold");
  item->setFont(font);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  setItem(row, column, item);
}

void TSeriesTable::CreateActionsCell(int row, int column, const SeriesRecord& record) {
  auto* container = new QWidget(this);
  auto* layout = new QHBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);

  const QString rowText = QString::number(row);
  const QString studyId = record.value("study_instance_UID");
  const QString seriesId = record.value("series_instance_UID");
  const auto tag = [&](QObject* object) {
    object->setProperty("row", rowText);
    object->setProperty("studyId", studyId);
    object->setProperty("seriesId", seriesId);
  };

  struct ButtonSpec {
    const char* icon;
    QString tip;
  };
  const ButtonSpec specs[4] = {{"opener/BL3D.png", tr("Open DICOM series")},
                               {"opener/16px-export.png", tr("Export DICOM series")},
                               {"opener/16px-edit.png", tr("Edit DICOM series")},
                               {"opener/16px-delete.png", tr("Delete DICOM series")}};
  TButton* buttons[4] = {};
  for (int b = 0; b < 4; ++b) {
    buttons[b] = new TButton(container);
    buttons[b]->SetIcon(specs[b].icon, false);
    buttons[b]->setIconSize(QSize(16, 16));
    buttons[b]->setFixedSize(20, 20);
    buttons[b]->setToolTip(specs[b].tip);
    tag(buttons[b]);
    layout->addWidget(buttons[b]);
  }
  buttons[0]->hide();
  buttons[1]->hide();
  if (importPreview) {
    buttons[2]->hide();
    setColumnWidth(column, kActionsWidthPreview);
  }
  if (seriesId == kSavedImagesKey) buttons[0]->setEnabled(false);

  // The row's export menu belongs to its button and goes with the row.
  auto* menu = new QMenu(buttons[1]);
  const std::pair<QString, QString> entries[] = {{tr("Open DICOM series in explorer"), "open_series_in_explorer"},
                                                 {tr("Zip/Upload DICOM series"), "zip_series"}};
  for (const auto& [text, data] : entries) {
    QAction* action = menu->addAction(text);
    action->setData(data);
    tag(action);
  }
  menu->setStyleSheet(vl::tables::RowMenuStyleSheet());
  buttons[1]->setMenu(menu);
  buttons[1]->setPopupMode(QToolButton::InstantPopup);

  connect(buttons[0], &QToolButton::clicked, this, &TSeriesTable::btn3DClicked);
  connect(buttons[1], &QToolButton::clicked, this, &TSeriesTable::btnExportClicked);
  connect(menu, &QMenu::triggered, this, &TSeriesTable::btnExportSelected);
  connect(buttons[2], &QToolButton::clicked, this, qOverload<>(&TSeriesTable::btnEditClicked));
  connect(buttons[3], &QToolButton::clicked, this, qOverload<>(&TSeriesTable::btnDeleteClicked));

  setCellWidget(row, column, container);
  setRowHeight(row, kRowHeight);
  if (!importPreview) setColumnWidth(column, kActionsWidth);
}

QWidget* TSeriesTable::FirstButtonOfRow(int row) const {
  QWidget* cell = cellWidget(row, ColActions);
  if (!cell || !cell->layout() || cell->layout()->count() == 0) return nullptr;
  return cell->layout()->itemAt(0)->widget();
}

QString TSeriesTable::SeriesKeyOfRow(int row) const {
  const QTableWidgetItem* cell = row >= 0 ? item(row, ColSeriesKey) : nullptr;
  return cell ? cell->text() : QString();
}

int TSeriesTable::RowOfSender(QObject* object) const {
  if (!object || rowCount() == 0) return -1;
  const QString rowText = object->property("row").toString();
  for (int r = 0; r < rowCount(); ++r) {
    const QWidget* first = FirstButtonOfRow(r);
    if (first && first->property("row").toString() == rowText) return r;
  }
  return -1;
}

int TSeriesTable::SelectedRowCount() const {
  std::set<int> rows;
  for (const QModelIndex& index : selectedIndexes()) rows.insert(index.row());
  return int(rows.size());
}

void TSeriesTable::MakeRowCurrent(int row) { setCurrentCell(row, ColDescription); }

void TSeriesTable::MarkListedSeries(const QStringList& list) {
  for (int r = 0; r < rowCount(); ++r) {
    const QTableWidgetItem* study = item(r, ColStudyKey);
    const QTableWidgetItem* series = item(r, ColSeriesKey);
    if (!study || !series) continue;
    if (!list.contains(study->text() + " " + series->text() + " series\n")) continue;
    for (int c = ColStudyKey; c <= ColProtocol; ++c) {
      if (QTableWidgetItem* cell = item(r, c)) cell->setBackground(QBrush(Qt::darkMagenta));
    }
  }
}

void TSeriesTable::RequestDeleteNoAsk(const QString& studyKey, const QString& seriesKey) {
  emit deleteSeriesSignalNoAsk(studyKey, seriesKey);
}

void TSeriesTable::SaveSortState() {
  std::unique_ptr<QSettings> holder;
  vl::tables::SaveSortKeys(*vl::tables::BrowserSettings(browserSettings, dataFolder, holder), "SeriesTable", *this);
}

void TSeriesTable::updateTbl(const QString& studyKey) {
  if (studyKey.isEmpty()) {
    setRowCount(0);
    viewport()->update();
    return;
  }
  BusyCursor cursor;
  if (studiesTable) FillFromDatabase(studyKey);
  if (importPreview && rowCount() > 0 && item(0, ColSeriesKey)) emit selected(studyKey, item(0, ColSeriesKey)->text());
}

// ---- opening ----

void TSeriesTable::OpenSeries(const QString& seriesKey) {
  if (seriesKey == kSavedImagesKey || importPreview) return;
  if (loader) loader->targetFolder = WithSlash(databaseFolder) + "Storage/" + currentStudy + "/Projects/";
  if (currentStudy.isEmpty()) return;
  std::unique_ptr<QSettings> holder;
  if (vl::tables::ReadSwitch(*vl::tables::BrowserSettings(browserSettings, dataFolder, holder), "AlwaysFindSubseries")) {
    emit callSubSeries(currentStudy, seriesKey);
  } else if (loader) {
    OpenCurrentSeries();
  }
}

void TSeriesTable::OpenCurrentSeries() {
  if (importPreview || !loader) return;
  const QString key = SeriesKeyOfRow(currentRow());
  if (key.isEmpty()) {
    GlobalLog("TSeriesTable::OpenCurrentSeries: no current series");
    return;
  }
  const QString storage = WithSlash(databaseFolder) + "Storage/" + currentStudy + "/";
  loader->fileList.clear();
  if (xmlDatabase) xmlDatabase->ListImageFiles(currentStudy, key, loader->fileList, storage + key + "/");
  loader->projectPath.clear();
  loader->targetFolder = storage + "Projects/";
  loader->mode = 1;
  if (runLoader) runLoader(*loader);
}

// ---- pointer and keys ----

void TSeriesTable::mousePressEvent(QMouseEvent* event) {
  QTableWidget::mousePressEvent(event);
  if (rowCount() == 0) return;
  const QString key = SeriesKeyOfRow(currentRow());
  if (key.isEmpty()) return;
  if (importPreview) {
    emit selected(currentStudy, key);
    return;
  }
  if (studiesTable && studiesTable->currentRow() >= 0) {
    if (const QTableWidgetItem* name = studiesTable->item(studiesTable->currentRow(), 1)) emit updatePatientInfo(name->text());
  }
  if (shownSeriesKey && shownSeriesKey() == key) return;
  {
    BusyCursor cursor;
    if (loader) emit selected(currentStudy, key);
  }
  if (event->button() == Qt::RightButton) {
    const bool single = SelectedRowCount() < 2;
    browseAction->setVisible(single);
    editAction->setVisible(single);
    contextMenu->exec(event->globalPos());
  }
}

void TSeriesTable::mouseDoubleClickEvent(QMouseEvent* event) {
  if (rowCount() == 0) return;
  QTableWidget::mouseDoubleClickEvent(event);
  if (listMode == 2) {
    emit startServerCopy();
    return;
  }
  const QString key = SeriesKeyOfRow(currentRow());
  if (importPreview || key.isEmpty()) return;
  OpenSeries(key);
}

void TSeriesTable::keyPressEvent(QKeyEvent* event) {
  if (rowCount() == 0) {
    event->ignore();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Delete: {
      const QString key = SeriesKeyOfRow(currentRow());
      if (!key.isEmpty()) emit deleteSeriesSignal(currentStudy, key);
      break;
    }
    case Qt::Key_Escape:
      if (loader) loader->abortRequested = 1;
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
      QTableWidget::keyPressEvent(event);
      const QString key = SeriesKeyOfRow(currentRow());
      if (!key.isEmpty()) emit selected(currentStudy, key);
      break;
    }
    default:
      break;  // the table has no other keys: typing does not jump between rows
  }
}

// ---- row buttons, export menu and context menu ----

void TSeriesTable::btn3DClicked() {
  QObject* button = sender();
  const int row = RowOfSender(button);
  if (row < 0) return;
  MakeRowCurrent(row);
  OpenSeries(button->property("seriesId").toString());
}

void TSeriesTable::btnExportClicked() {
  const int row = RowOfSender(sender());
  if (row >= 0) MakeRowCurrent(row);
}

void TSeriesTable::btnExportSelected(QAction* action) {
  if (!action) return;
  const QString studyId = action->property("studyId").toString();
  const QString seriesId = action->property("seriesId").toString();
  const int row = RowOfSender(action);
  if (row >= 0) {
    MakeRowCurrent(row);
    viewport()->repaint();
  }
  emit btnExportSignal(action, studyId, seriesId);
}

void TSeriesTable::btnDeleteClicked() { btnDeleteClicked(sender()); }

void TSeriesTable::btnDeleteClicked(QObject* button) {
  if (!button) return;
  const QString seriesId = button->property("seriesId").toString();
  currentStudy = button->property("studyId").toString();
  const int row = RowOfSender(button);
  if (row >= 0) MakeRowCurrent(row);
  emit deleteSeriesSignal(currentStudy, seriesId);
}

void TSeriesTable::rightMenuSelected(QAction* action) {
  QWidget* first = FirstButtonOfRow(currentRow());
  if (action == editAction) {
    if (first) btnEditClicked(first);
  } else if (action == browseAction) {
    if (!first) return;
    for (const char* name : {"seriesId", "studyId", "row"}) action->setProperty(name, first->property(name));
    action->setData("open_series_in_explorer");
    btnExportSelected(action);
  } else if (action == deleteAction) {
    DeleteSelectedRows();
  }
}

void TSeriesTable::DeleteSelectedRows() {
  // Rows, not cells: a selected row has five visible item cells, so dividing the cell count by
  // seven counted two rows as one and deleted only the current.
  if (SelectedRowCount() <= 1) {
    if (QWidget* first = FirstButtonOfRow(currentRow())) btnDeleteClicked(first);
    return;
  }
  QStringList rows;
  for (const QModelIndex& index : selectedIndexes()) {
    const QString text = QString::number(index.row());
    if (!rows.contains(text)) rows << text;
  }
  QStringList pairs;
  for (const QString& text : rows) {
    const QWidget* first = FirstButtonOfRow(text.toInt());
    if (!first) continue;
    const QString pair = first->property("studyId").toString() + " " + first->property("seriesId").toString();
    if (!pairs.contains(pair)) pairs << pair;
  }
  if (pairs.isEmpty()) return;
  const int answer = vl::ShowMessage({vl::MessageKind::Information, this, "KelmoOpen", tr("Delete selected series?"),
                                      QMessageBox::Ok | QMessageBox::Cancel});
  if (answer != QMessageBox::Ok) return;
  for (int i = int(pairs.size()) - 1; i >= 0; --i) {
    const QStringList keys = pairs[i].split(' ');
    if (keys.size() == 2) emit deleteSeriesSignalNoAsk(keys[0], keys[1]);
  }
}
