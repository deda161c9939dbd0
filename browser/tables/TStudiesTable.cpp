#include "TStudiesTable.h"

#include "TableLook.h"

#include "DataFolder.h"
#include "KelmoOpen.h"
#include "MyItemDelegate.h"
#include "TButton.h"
#include "TLoader.h"
#include "TTableWidgetItemDate.h"
#include "TTableWidgetItemName.h"
#include "TXmlDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace {

TStudiesTable* g_savedImagesTable = nullptr;

const char* const kFont = "Segoe UI Semibold";

// The stored yyyyMMdd text (eight ASCII digits at the front) as the start of that day; invalid
// when it is shorter, not made of digits or not a calendar date.  The day is kept as a wall-clock
// time (no time zone): it shows, sorts and ages the same, and a fill of thousands of rows would
// otherwise spend most of its time looking up the local time zone for every cell.
QDateTime StoredDate(const QString& text) {
  if (text.size() < 8) return QDateTime();
  int digits[8];
  for (int i = 0; i < 8; ++i) {
    const ushort c = text.at(i).unicode();
    if (c < '0' || c > '9') return QDateTime();
    digits[i] = c - '0';
  }
  const QDate date(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                   digits[6] * 10 + digits[7]);
  return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

bool Less(const QString& a, const QString& b) { return TTableWidgetItemName::Less(a, b); }
bool Less(const QDateTime& a, const QDateTime& b) { return a < b; }

// The record's field each column shows; empty for the actions column.
const char* FieldOfColumn(int column) {
  static const char* const fields[TStudiesTable::ColumnCount] = {
      "study_instance_UID", "patient_name",      "patient_id_num", "study_accession_no",
      "study_datetime",     "study_description", "study_modalities", "images_count",
      "study_ref_phy_name", "patient_dob",       "",               "study_instance_UID_real"};
  return column >= 0 && column < TStudiesTable::ColumnCount ? fields[column] : "";
}

// The order of the records that sorting their rows by `column` gives.
std::vector<int> FillOrder(const QList<StudyRecord>& records, int column, bool descending) {
  std::vector<int> order(static_cast<std::size_t>(records.size()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // The same stable sort by the same comparison as the cells' own, on the texts the cells are
  // made of: the rows come out in the order sorting the cells would give them.
  const auto sortBy = [&](const auto& keys) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const auto& ka = keys[static_cast<std::size_t>(a)];
      const auto& kb = keys[static_cast<std::size_t>(b)];
      return descending ? Less(kb, ka) : Less(ka, kb);
    });
  };
  const char* const field = FieldOfColumn(column);
  if (!*field) return order;  // a column without cells keeps the database's order
  if (column == TStudiesTable::ColDate || column == TStudiesTable::ColBirthDate) {
    std::vector<QDateTime> keys;
    keys.reserve(order.size());
    for (const StudyRecord& r : records) keys.push_back(StoredDate(r.value(field)));
    sortBy(keys);
  } else {
    std::vector<QString> keys;
    keys.reserve(order.size());
    for (const StudyRecord& r : records) keys.push_back(r.value(field));
    sortBy(keys);
  }
  return order;
}

QString ApplicationDir() { return QCoreApplication::applicationDirPath(); }

QString MenuStyleSheet() {
  const QString background = "black", text = "white", selected = "gray", height = "25";
  return "QMenu {icon-size: 25px; background: " + background + "; color: " + text +
         "; border: 1px solid gray;}QMenu::separator { height: 2px; background: gray; margin-left: 5px; "
         "margin-right: 3px; margin-down: 3px; margin-up: 3px;}QMenu::item::selected{height: " +
         height + "px; background: " + selected + "; color: " + text + "}QMenu::item{height: " + height +
         "px; background: " + background + "; color: " + text + "}";
}

}  // namespace

TStudiesTable::TStudiesTable(QWidget* parent) : QTableWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setSortingEnabled(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  timeFilter = QSettings(SettingsPath(), QSettings::IniFormat).value("DateTimeFilterValue", "any").toString();

  setColumnCount(ColumnCount);
  QHeaderView* header = horizontalHeader();
  header->setHighlightSections(false);
  header->setCascadingSectionResizes(true);
  header->moveSection(10, 11);
  header->moveSection(4, 0);
  header->setFont(QFont(kFont));
  header->setFixedHeight(20);
  header->setDefaultAlignment(Qt::AlignLeft);
  header->setDefaultSectionSize(180);
  header->setMinimumSectionSize(20);  // the actions column narrows to 25 in import preview
  // Columns sized to their contents measure the rows in view and 200 more, not a thousand: a
  // practice's list of thousands of studies is sized in a fraction of the time, and names longer
  // than every sampled one are rare enough to be elided.
  header->setResizeContentsPrecision(200);
  for (int c = 0; c < ColumnCount; ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ColPatientId, QHeaderView::Fixed);
  header->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
  header->setSectionResizeMode(ColActions, QHeaderView::Fixed);
  header->setSectionResizeMode(ColStudyUid, QHeaderView::Fixed);
  header->resizeSection(ColPatientId, 180);
  header->resizeSection(ColStudyUid, 70);
  setColumnHidden(ColStudyKey, true);
  setColumnHidden(ColExamId, true);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(20);
  verticalHeader()->setDefaultSectionSize(20);
  cellFont_ = QFont(kFont);
  setShowGrid(false);

  contextMenu = new QMenu(this);
  editAction = contextMenu->addAction(QCoreApplication::translate("QObject", "Edit study"));
  deleteAction = contextMenu->addAction(QCoreApplication::translate("QObject", "Delete entry"));
  connect(contextMenu, &QMenu::triggered, this, &TStudiesTable::rightMenuSelected);

  const QString arrows = ApplicationDir() + "/../Resources-VL/";
  header->setStyleSheet(
      "QHeaderView::section { border-bottom: 1px solid white; border-top: none; margin-right: 10px; "
      "border-right: none; padding-right: 0px; background-color: transparent; color: white;}"
      "QHeaderView::down-arrow { subcontrol-position: right center; image: url(\"" +
      arrows + "treeview-arrow-down.png\"); margin-right: 15px;}"
               "QHeaderView::up-arrow { subcontrol-position: right center; image: url(\"" +
      arrows + "treeview-arrow.png\"); margin-right: 15px;}");
  SetHeaderLabels();
  setItemDelegate(new MyItemDelegate(this));
  setStyleSheet(vl::tables::ScrollBarStyleSheet());

  RunLoader = [](TLoader& l) { l.Run(); };
  if (!g_savedImagesTable) g_savedImagesTable = this;
}

TStudiesTable::~TStudiesTable() {
  if (g_savedImagesTable == this) g_savedImagesTable = nullptr;
  QSaveFile state(DataFolder() + "/state_studies.xlb");
  if (state.open(QIODevice::WriteOnly)) {
    state.write(horizontalHeader()->saveState().toBase64());
    state.commit();
  }
}

TStudiesTable* TStudiesTable::SavedImagesTable() { return g_savedImagesTable; }
void TStudiesTable::SetSavedImagesTable(TStudiesTable* table) { g_savedImagesTable = table; }

void TStudiesTable::SetSeriesTable(QTableWidget* table, std::function<void(const QString&)> refill) {
  seriesTable_ = table;
  refillSeries_ = std::move(refill);
}

QString TStudiesTable::DatabaseFolder() const {
  QString folder = databaseFolder_.isEmpty() ? KelmoOpen::DatabaseFolder() : databaseFolder_;
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return folder;
}

QString TStudiesTable::DataFolder() const {
  QString folder = dataFolder_.isEmpty() ? AppDataFolder() : dataFolder_;
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return folder;
}

QString TStudiesTable::SettingsPath() const { return DataFolder() + "/KelmoOpen.ini"; }

void TStudiesTable::SetHeaderLabels() {
  setHorizontalHeaderLabels({"Study ID our", tr("Patient name"), tr("Patient ID"), tr("Exam ID"), tr("Date"),
                             tr("Description"), tr("Modality"), tr("Images"), tr("Ref. phy"), tr("DOB"), tr("Actions"),
                             tr("Study ID")});
  const int width = QFontMetrics(QApplication::font()).horizontalAdvance(tr("Actions"));
  horizontalHeader()->resizeSection(ColActions, width + 15 > 75 ? width + 15 : 75);
  update();
}

void TStudiesTable::FillFromDatabase() {
  QList<StudyRecord> records;
  if (database) database->ListStudies("*", records, false);
  const int n = records.size();
  fillNow_ = QDateTime::currentDateTime();  // one "now" for every age mark of this fill
  QSettings settings(SettingsPath(), QSettings::IniFormat);
  const int storedColumn = settings.value("StudiesTable/SortColumn", 0).toInt();
  const int sortColumn = storedColumn >= 0 && storedColumn < ColumnCount ? storedColumn : 0;
  const bool descending = settings.value("StudiesTable/SortOrder", 0).toInt() == 1;
  const Qt::SortOrder sortOrder = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
  // Sizing columns to their contents after every new cell would cost more than the fill itself:
  // the modes come back once the rows are in.
  QHeaderView* header = horizontalHeader();
  std::vector<QHeaderView::ResizeMode> modes;
  for (int c = 0; c < ColumnCount; ++c) {
    modes.push_back(header->sectionResizeMode(c));
    if (modes.back() == QHeaderView::ResizeToContents) header->setSectionResizeMode(c, QHeaderView::Interactive);
  }
  // Every row is made anew: the old rows go with their cells, buttons, menus and hidden state.
  setRowCount(0);
  // Sorting is on while the rows go in, by the actions column, which holds no cells: no cell
  // moves as it arrives, and the empty table sorts at once.  The rows go in already in the
  // stored order, so that the header need only show it at the end; sorting the finished table
  // again would find nothing to move and still cost as much as the cells.  The header's own
  // signal would start that sort, so it stays quiet while its indicator is set.
  {
    const QSignalBlocker quietHeader(header);
    header->setSortIndicator(ColActions, sortOrder);
  }
  setSortingEnabled(true);
  setRowCount(n);
  // Record n - 1 ends up in row rowOfLast.
  const std::vector<int> order = FillOrder(records, sortColumn, descending);
  int rowOfLast = -1;
  // New rows take the header's default height; setting each row's height (a section resize
  // apiece) is needed only when that default is not the rows' 20 pixels.
  const bool rowsNeedHeight = verticalHeader()->defaultSectionSize() != 20;
  {
    // The cells go in as one change of the model: told cell by cell, the view would look at
    // every cell it is handed (its place, its editor, a repaint) and the table would announce
    // each as changed, which is the greater part of the fill.  The view is repainted once below.
    const QSignalBlocker quiet(model());
    for (int i = 0; i < n; ++i) {
      const int record = order[static_cast<std::size_t>(i)];
      if (record == n - 1) rowOfLast = i;
      const StudyRecord& r = records.at(record);
      for (int c = 0; c < ColumnCount; ++c) {
        const char* const field = FieldOfColumn(c);
        if (c == ColDate || c == ColBirthDate) SetDateCell(i, c, r.value(field), c == ColDate);
        else if (*field) SetTextCell(i, c, r.value(field));
      }
      item(i, ColStudyKey)->setData(FillRowRole, i);
    }
  }
  viewport()->update();
  for (int i = 0; i < n; ++i) {
    if (rowsNeedHeight) setRowHeight(i, 20);
    if (!RowPassesFilter(i)) setRowHidden(i, true);
  }
  if (n > 0) {
    clearSelection();
    setCurrentCell(rowOfLast, ColPatientName, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  {
    // Before the columns size to their contents again: set now, the indicator only repaints.
    const QSignalBlocker quietHeader(header);
    header->setSortIndicator(sortColumn, sortOrder);
  }
  for (int c = 0; c < ColumnCount; ++c) header->setSectionResizeMode(c, modes[static_cast<std::size_t>(c)]);
  EnsureActionsCells();
  if (n > 0) emit selected(records.at(n - 1).value("study_instance_UID"));
}

int TStudiesTable::FillRowOf(int row) const {
  const QTableWidgetItem* key = row >= 0 ? item(row, ColStudyKey) : nullptr;
  bool ok = false;
  const int fillRow = key ? key->data(FillRowRole).toInt(&ok) : -1;
  return ok ? fillRow : -1;
}

void TStudiesTable::EnsureActionsCells() {
  if (makingCells_ || rowCount() == 0) return;
  makingCells_ = true;
  // A hidden table has no laid-out viewport yet: its own height stands for it.
  const int height = std::max(viewport()->height(), this->height());
  int first = rowAt(0);
  int last = rowAt(height - 1);
  if (first < 0) first = 0;
  if (last < 0) last = rowCount() - 1;
  for (int r = first; r <= last; ++r) {
    if (isRowHidden(r) || cellWidget(r, ColActions)) continue;
    const int fillRow = FillRowOf(r);
    if (fillRow >= 0) SetActionsCell(r, StudyKeyOfRow(r), fillRow);
  }
  makingCells_ = false;
}

void TStudiesTable::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  EnsureActionsCells();
}

void TStudiesTable::updateGeometries() {
  QTableWidget::updateGeometries();
  EnsureActionsCells();
}

bool TStudiesTable::RowPassesFilter(int row) const {
  const auto* date = dynamic_cast<const TTableWidgetItemDateWithIcon*>(item(row, ColDate));
  if (!date) return true;
  if (timeFilter == "today") return date->dateTime.date() == QDate::currentDate();
  if (timeFilter == "week") return date->ageClass == TTableWidgetItemDateWithIcon::Recent;
  if (timeFilter == "month") return date->ageClass != TTableWidgetItemDateWithIcon::OlderThanMonth;
  return true;
}

void TStudiesTable::SetTextCell(int row, int column, const QString& text) {
  auto* cell = new TTableWidgetItemName(text);
  cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
  cell->setData(Qt::FontRole, cellFont_);
  setItem(row, column, cell);
}

void TStudiesTable::SetDateCell(int row, int column, const QString& text, bool withAge) {
  const QDateTime dateTime = StoredDate(text);
  if (withAge && !fillNow_.isValid()) fillNow_ = QDateTime::currentDateTime();
  QTableWidgetItem* cell = withAge ? new TTableWidgetItemDateWithIcon(dateTime, true, fillNow_)
                                   : new TTableWidgetItemDate(dateTime, true);
  cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  cell->setData(Qt::FontRole, cellFont_);
  setItem(row, column, cell);
}

const QIcon& TStudiesTable::ActionIcon(int button) {
  // Looked up once per table: every row in view shares the three icons, and reading the image
  // files (or the style's icons) again for each row cost more than the rest of the row.
  if (actionIcons_[button].isNull()) {
    const QString icons = ApplicationDir() + "/../Resources-VL/opener/";
    const char* const files[3] = {"16px-cd.png", "16px-edit.png", "16px-delete.png"};
    const QStyle::StandardPixmap fallbacks[3] = {QStyle::SP_DriveCDIcon, QStyle::SP_FileDialogDetailedView,
                                                 QStyle::SP_TrashIcon};
    // Without the program's own image the style's comparable icon stands in.
    const QString file = icons + files[button];
    actionIcons_[button] = QFileInfo::exists(file) ? QIcon(file) : style()->standardIcon(fallbacks[button]);
  }
  return actionIcons_[button];
}

void TStudiesTable::SetActionsCell(int row, const QString& studyKey, int fillRow) {
  auto* widget = new QWidget(this);
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  const QString tips[3] = {tr("Create CD"), tr("Edit study"), tr("Delete study")};
  const char* const names[3] = {"cdButton", "editButton", "deleteButton"};
  TButton* buttons[3];
  const QString rowText = QString::number(fillRow);
  for (int b = 0; b < 3; ++b) {
    buttons[b] = new TButton(widget);
    buttons[b]->setObjectName(names[b]);
    buttons[b]->setIcon(ActionIcon(b));
    buttons[b]->setIconSize(QSize(16, 16));
    buttons[b]->setFixedSize(20, 20);
    buttons[b]->setToolTip(tips[b]);
    buttons[b]->setProperty("studyId", studyKey);
    buttons[b]->setProperty("row", rowText);
  }
  // The menu belongs to the row's widget, so it goes with the row at the next fill.
  auto* menu = new QMenu(widget);
  menu->setProperty("row", rowText);
  const struct {
    QString text;
    const char* key;
  } entries[2] = {{tr("Write To CD"), "write_to_cd"}, {tr("Write To Folder"), "write_to_folder"}};
  for (const auto& entry : entries) {
    QAction* action = menu->addAction(entry.text);
    action->setData(QString(entry.key));
    action->setProperty("studyId", studyKey);
    action->setProperty("row", rowText);
  }
  buttons[0]->setMenu(menu);
  buttons[0]->setPopupMode(QToolButton::InstantPopup);
  menu->setStyleSheet(MenuStyleSheet());
  const bool portable = database && (database->flags & 1u);
  buttons[0]->setEnabled(!portable);
  buttons[2]->setEnabled(!portable);
  if (importPreview) {
    buttons[0]->hide();
    buttons[1]->hide();
    horizontalHeader()->resizeSection(ColActions, 25);
  }
  for (TButton* button : buttons) layout->addWidget(button);
  setCellWidget(row, ColActions, widget);
  connect(buttons[1], &QToolButton::clicked, this, &TStudiesTable::btnEditPressed);
  connect(buttons[2], &QToolButton::clicked, this, &TStudiesTable::deleteBtnPressed);
  connect(menu, &QMenu::triggered, this, &TStudiesTable::menuCDSelectedAction);
}

QString TStudiesTable::StudyKeyOfRow(int row) const {
  const QTableWidgetItem* cell = row >= 0 ? item(row, ColStudyKey) : nullptr;
  return cell ? cell->text() : QString();
}

int TStudiesTable::RowOfSender(const QObject* sender, const QString& studyKey) const {
  if (!sender) return -1;
  const QString rowText = sender->property("row").toString();
  const QString key = studyKey.isEmpty() ? sender->property("studyId").toString() : studyKey;
  // The row's buttons carry the row index of the fill, which its key cell keeps too.
  for (int r = 0; r < rowCount(); ++r) {
    if (QString::number(FillRowOf(r)) == rowText && (key.isEmpty() || StudyKeyOfRow(r) == key)) return r;
  }
  return -1;
}

void TStudiesTable::SelectStudyRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  setCurrentCell(row, ColPatientName, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TStudiesTable::SelectStudy(const QString& studyKey) {
  if (studyKey.isEmpty()) return;
  searchString.clear();
  const QTableWidgetItem* header = horizontalHeaderItem(currentColumn());
  emit searchColumn(header ? header->text() : QString());
  emit searchSignal(QString());
  emit selected(studyKey);
}

void TStudiesTable::SaveSortState() {
  QSettings settings(SettingsPath(), QSettings::IniFormat);
  settings.setValue("StudiesTable/SortColumn", horizontalHeader()->sortIndicatorSection());
  settings.setValue("StudiesTable/SortOrder", horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0);
}

void TStudiesTable::btnEditPressed() {
  const int row = RowOfSender(sender());
  if (row != -1) {
    setCurrentCell(row, ColPatientName);
    editSelected();
  }
  if (sender()) emit editSignal(sender()->property("studyId").toString());
}

void TStudiesTable::deleteBtnPressed() {
  if (sender()) emit deleteSignal(sender()->property("studyId").toString(), false);
}

void TStudiesTable::menuCDSelectedAction(QAction* action) {
  if (!action) return;
  const QString key = action->property("studyId").toString();
  SelectAndAnnounceRow(RowOfSender(action, key), key);
  emit menuCDSignal(action->data().toString(), key);
}

void TStudiesTable::menuCDSelectedButton() {
  const QObject* button = sender();
  if (!button) return;
  const QString key = button->property("studyId").toString();
  SelectAndAnnounceRow(RowOfSender(button, key), key);
  emit menuCDSignal("write_to_folder", key);
}

void TStudiesTable::SelectAndAnnounceRow(int row, const QString& studyKey) {
  if (row < 0) return;
  SelectStudyRow(row);
  // The series table and the preview follow the study whose CD is made, not the one shown before.
  SelectStudy(studyKey);
}
