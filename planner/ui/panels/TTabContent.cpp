/*
 * Runs a table whose rows each stand for one 3D object and hold the buttons and fields that act on
 * it. AddRow builds a row and binds its widgets to the object; a slot then takes the widget that
 * sent the signal, finds the object with ObjectOf, changes it and, where the views are affected,
 * redraws. That lookup goes through the collection, so a widget whose object is gone finds null.
 * cellClickedSlot keeps the radio buttons, the table selection and the objects' selected state in
 * step, and DeleteRows relies on the row list it leaves.
 */
#include "TTabContent.h"

#include "BusyCursor.h"
#include "ColourChooser.h"
#include "MessageSink.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLineEdit.h"
#include "TObjectType.h"
#include "TRowBinding.h"
#include "TfrmMainForm.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace {

// The collection's own pointer for the address, compared without dereferencing it; null when the
// collection does not hold it (any more) or holds it as deleted.
TObject3D* LiveInCollection(const void* address) {
  TItem3DCollection* items = TTabContent::Items();
  if (!items || !address) return nullptr;
  for (int i = 0; i < items->GetCount(); ++i) {
    // The two addresses can differ when QObject is not the first base of the class, which is why
    // both are compared.
    TObject3D* item = items->GetItem(i);
    // Bound through the guard the address is the QObject's; tagged by other code, the object's.
    const bool match = static_cast<const void*>(static_cast<QObject*>(item)) == address ||
                       static_cast<const void*>(item) == address;
    if (item && match) return item->IsDeleted() ? nullptr : item;
  }
  return nullptr;
}

bool LightEdition() {
  const TEditionStyleProvider* provider = EditionStyleProvider();
  return provider && (provider->LightGradientButtons() || provider->WhiteButtons());
}

QString Picture(const char* name) { return QCoreApplication::applicationDirPath() + name; }

}  // namespace

TTabContent::TTabContent(QWidget* parent) : QWidget(parent) {}

TTabContent::~TTabContent() = default;

// ---- row binding --------------------------------------------------------------------------------

void TTabContent::BindToObject(QWidget* widget, TObject3D* object, int row) {
  vl::kit::BindRowObject(widget, object, row);
}

// Asks the collection anew at each call, so callers must expect null: the object may have been
// deleted since the row was built.
TObject3D* TTabContent::ObjectOf(const QObject* widget) {
  // The lookup answers the collection's own pointer, so the cast back is to a TObject3D.
  return static_cast<TObject3D*>(vl::kit::BoundRowObject(widget, [](const void* address) -> QObject* {
    return LiveInCollection(address);
  }));
}

// Null comes back for a row, column or index out of range, an empty cell, a cell without a layout
// and a layout item that is no widget, so callers can pass unchecked numbers.
QWidget* TTabContent::WidgetAt(int row, int column, int index) const {
  if (!table || row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount()) return nullptr;
  QWidget* cell = table->cellWidget(row, column);
  QLayout* box = cell ? cell->layout() : nullptr;
  QLayoutItem* item = box && index >= 0 && index < box->count() ? box->itemAt(index) : nullptr;
  return item ? item->widget() : nullptr;
}

// Relies on the first widget of column 0 being bound: the name field in a generic row, the Finish
// button in a finish row.
TObject3D* TTabContent::ObjectAtRow(int row) const { return ObjectOf(WidgetAt(row, 0, 0)); }

TItem3DCollection* TTabContent::Items() { return frmmainform ? frmmainform->GetItem3DCollection() : nullptr; }

void TTabContent::Redraw() {
  if (frmmainform && frmmainform->tLayoutManager) frmmainform->tLayoutManager->Draw(nullptr);
}

// The first widget for a cell creates its container and layout. Later ones for the same cell join
// that layout, and the container keeps the alignment and style of the first call. The widget
// becomes a child of the container and is deleted with it.
void TTabContent::PlaceInCell(QWidget* widget, int row, int column, Qt::Alignment alignment, int index) {
  if (!table || !widget) return;
  QWidget* cell = table->cellWidget(row, column);
  auto* box = cell ? qobject_cast<QHBoxLayout*>(cell->layout()) : nullptr;
  if (!box) {
    cell = new QWidget();
    box = new QHBoxLayout(cell);
    box->setContentsMargins(3, 0, 3, 0);
    box->setSpacing(3);
    box->setAlignment(alignment);
    cell->setStyleSheet(LightEdition() ? "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
                                         "#eff0f2, stop: 1 #c4c7c8); color: black; }"
                                       : "background-color: rgba(70, 70, 70, 50%)");
    table->setCellWidget(row, column, cell);
  }
  box->insertWidget(index, widget, 0, alignment);
  // A control joining a cell that is already on screen stays hidden unless shown.
  widget->show();
}

void TTabContent::StyleSmallButton(TButton* button) {
  if (!button) return;
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(button->iconSize().width(), 24);
  button->ApplyDefaultStyle();
}

void TTabContent::RemoveAllRows() {
  if (!table) return;
  // From the last row up, because a removal shifts the rows below it: counting up from 0 would
  // remove the first and third of three rows and leave the second.
  for (int row = table->rowCount() - 1; row >= 0; --row) table->removeRow(row);
}

// ---- building -----------------------------------------------------------------------------------

void TTabContent::BuildTable() {
  layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  table = new QTableWidget(this);
  layout->addWidget(table);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setSortingEnabled(true);
  table->verticalHeader()->hide();
  table->setStyleSheet(
      LightEdition()
          ? "QHeaderView::section { color: black; background-color: white;}QHeaderView { color: black; "
            "background-color: white;}QLineEdit { color: black; background-color: white;}QDoubleSpinBox { "
            "background-color: white; color: black;}QDoubleSpinBox QLineEdit { background-color: transparent; "
            "color: black;}QTableWidget { background-color: white; selection-background-color: rgba(60, 60, 60, "
            "100%); selection-color: blue; alternate-background-color: yellow;}"
          : "QHeaderView::section { color: white; background-color: rgba(32, 32, 32, 100%);}QHeaderView { color: "
            "white; background-color: black}QDoubleSpinBox { color: white; background-color: black}QTableWidget { "
            "background-color: rgba(0, 0, 0, 100%); selection-background-color: rgba(60, 60, 60, 100%); "
            "selection-color: blue; alternate-background-color: yellow;}");
  multiSelection = false;
  currentRow = 0;
  buttonColumn = table->columnCount() - 3;
  radioColumn = table->columnCount() - 2;
  connect(table, &QTableWidget::cellClicked, this, &TTabContent::cellClickedSlot);
}

// The table is made with the first row. It is hidden while a row is built, so no half-filled row
// is painted.
void TTabContent::AddRow(TObject3D* object, bool finishRow) {
  if (!table) BuildTable();
  table->hide();
  if (finishRow) AddFinishRow(object);
  else AddGenericRow(object);
  table->show();
}

// Works in a fixed order: create the widgets, append and select the row, place and connect them,
// then write name, binding and states. The object may be null; the row then has an empty name and
// both toggles off.
void TTabContent::AddGenericRow(TObject3D* object) {
  auto* colour = new TButton();
  auto* visible = new TButton();
  auto* lock = new TButton();
  auto* remove = new TButton();
  auto* name = new TLineEdit();
  auto* radio = new QRadioButton();

  remove->SetIcons(Picture("/../Resources/24x24/smalldelete-up.png"), Picture("/../Resources/24x24/smalldelete-down.png"),
                   QString(), QString(), QString());
  colour->setFixedSize(24, 24);
  colour->SetColor(object ? object->GetColor() : QColor());
  lock->setToolTip(tr("Lock/Unlock"));
  remove->setToolTip(tr("Delete"));
  visible->setToolTip(tr("Show/Hide"));
  colour->setToolTip(tr("Change color"));
  lock->SetIcons(Picture("/../Resources/24x24/smalllock-up.png"), Picture("/../Resources/24x24/smallunlock-down.png"),
                 QString(), QString(), QString());
  visible->SetIcons(Picture("/../Resources/24x24/smallinvisible-up.png"),
                    Picture("/../Resources/24x24/smallvisible-down.png"), QString(), QString(), QString());
  const bool enabled = object && object->IsEnabled();
  const bool shown = object && object->IsVisible();

  // With sorting on, setting an item may move the row at once, and the index held in row would
  // then name another one.
  table->setSortingEnabled(false);
  const int row = table->rowCount();
  table->setRowCount(row + 1);
  name->setFixedWidth(45);
  table->selectRow(row);
  table->setRowHeight(row, lock->iconSize().height() + 11);
  // Radio buttons exclude one another only within one parent, and each stands in its own cell, so
  // the earlier rows are switched off by hand.
  for (int earlier = 0; earlier < row; ++earlier) setSelectedButtonState(earlier, false);
  radio->setChecked(true);
  radio->setStyleSheet("QRadioButton { background-color: rbga(0,0,0,0%);}");

  PlaceInCell(radio, row, radioColumn, Qt::AlignCenter);
  for (TButton* button : {colour, visible, lock, remove}) PlaceInCell(button, row, buttonColumn, Qt::AlignLeft);
  PlaceInCell(name, row, 0, Qt::AlignCenter);
  for (TButton* button : {lock, remove, visible, colour}) StyleSmallButton(button);

  connect(colour, &QAbstractButton::clicked, this, &TTabContent::showDialogue);
  connect(visible, &QAbstractButton::clicked, this, &TTabContent::visibleChanged);
  connect(visible, &QAbstractButton::clicked, this, qOverload<>(&TTabContent::rowSelectSlot));
  connect(lock, &QAbstractButton::clicked, this, &TTabContent::finishEditSlot);
  connect(lock, &QAbstractButton::clicked, this, qOverload<>(&TTabContent::rowSelectSlot));
  connect(remove, &QAbstractButton::clicked, this, &TTabContent::deleteBtnSlot);
  connect(name, &QLineEdit::editingFinished, this, &TTabContent::nameEditSlot);
  connect(name, &TLineEdit::lineEditPressed, this, qOverload<>(&TTabContent::rowSelectSlot));
  connect(radio, &QAbstractButton::clicked, this, qOverload<>(&TTabContent::rowSelectSlot));
  if (frmmainform) {
    for (TButton* button : {colour, visible, lock, remove})
      connect(button, &TButton::buttonEnterSignal, frmmainform, &TfrmMainForm::InfoChangeOnButtonEnter);
  }
  name->setText(object ? object->GetName() : QString());

  for (QWidget* w : std::initializer_list<QWidget*>{lock, name, colour, visible, remove, radio}) BindToObject(w, object, row);
  visible->setProperty("isVisibleButton", "yes");
  // Checkable comes first, since setChecked has no effect on a button that is not. setChecked
  // emits toggled but not clicked, so setting the states here runs none of the slots connected
  // above.
  lock->setCheckable(true);
  visible->setCheckable(true);
  lock->setChecked(enabled);
  visible->setChecked(shown);

  currentRow = row;
  table->setItem(row, table->columnCount() - 1, new QTableWidgetItem());
  table->setSortingEnabled(true);
}

// Makes the row of an object still being drawn, with one wide button that ends the drawing.
// finishNerveEditSlot then refills the table, which replaces this row.
void TTabContent::AddFinishRow(TObject3D* object) {
  auto* finish = new TButton();
  finish->SetIcons(Picture("/../Resources/24x24/GR01.png"), Picture("/../Resources/24x24/GR01b.png"), QString(),
                   QString(), QString());
  finish->setToolTip(tr("Finish drawing"));
  table->setSortingEnabled(false);
  const int row = table->rowCount();
  table->setRowCount(row + 1);
  table->selectRow(row);
  table->setRowHeight(row, finish->iconSize().height() + 10);
  PlaceInCell(finish, row, 0, Qt::AlignCenter);
  BindToObject(finish, object, row);
  connect(finish, &QAbstractButton::clicked, this, &TTabContent::finishNerveEditSlot);
  if (frmmainform) connect(finish, &TButton::buttonEnterSignal, frmmainform, &TfrmMainForm::InfoChangeOnButtonEnter);
  // The small-button style fixes the width at 24 and applies the default look, so the wider size
  // and the green frame must follow it.
  StyleSmallButton(finish);
  finish->setFixedWidth(80);
  finish->SetText(tr("Finish"), Qt::ToolButtonTextBesideIcon);
  finish->ApplyGreenFrameStyle();

  auto* radio = new QRadioButton();
  radio->setChecked(true);
  PlaceInCell(radio, row, table->columnCount() - 2, Qt::AlignCenter);
  BindToObject(radio, object, row);
  table->setSortingEnabled(true);
  // toggled, unlike clicked, also fires when code sets the button, so it is connected after the
  // setChecked above. Switched off, the button stops in rowSelectSlot; switched on, it leads to
  // cellClickedSlot, where it is already checked and sends no further signal.
  connect(radio, &QAbstractButton::toggled, this, qOverload<>(&TTabContent::rowSelectSlot));
}

// ---- slots --------------------------------------------------------------------------------------

void TTabContent::addRowSlot(TObject3D* implant) {
  if (!implant) {
    addRowSlot();
    return;
  }
  // Only a nerve gets a row here; objects of other types are left without one.
  if (implant->GetType() == _NERVE) AddRow(implant, true);
}

// StartNewObject may leave created null, and then no row is added. Handing null on would lead
// straight back here and start another object.
void TTabContent::addRowSlot() {
  TObject3D* created = nullptr;
  StartNewObject(&created);
  if (created) addRowSlot(created);
}

void TTabContent::showDialogue() {
  auto* button = qobject_cast<TButton*>(sender());
  if (!button) return;
  const QColor chosen = vl::kit::ChooseColour(button->GetColor());
  if (!chosen.isValid()) return;
  rowSelectSlot(button);
  button->SetColor(chosen);
  if (TObject3D* object = ObjectOf(button)) object->SetColor(chosen);
  Redraw();
}

void TTabContent::visibleChanged(bool state) {
  if (TObject3D* object = ObjectOf(sender())) object->SetVisible(state ? 1 : 0);
  Redraw();
}

void TTabContent::nameEditSlot() {
  auto* field = qobject_cast<QLineEdit*>(sender());
  if (TObject3D* object = field ? ObjectOf(field) : nullptr) object->SetName(field->text());
}

// The lock button is checked while the object can be edited: checking it enables and selects the
// object, unchecking undoes both.
void TTabContent::finishEditSlot(bool state) {
  if (TObject3D* object = ObjectOf(sender())) {
    object->SetEnabled(state ? 1 : 0);
    object->SetSelected(state ? 1 : 0);
  }
  Redraw();
}

void TTabContent::finishNerveEditSlot() {
  if (TObject3D* object = ObjectOf(sender())) object->FinishDrawing();
  Redraw();
  FillTable(false);
}

void TTabContent::rowSelectSlot() { rowSelectSlot(sender()); }

// The row comes from the widget's rowNum property; a widget without one selects nothing. An
// unchecked button stops early unless it is the show/hide button, so hiding an object still
// selects its row.
void TTabContent::rowSelectSlot(QObject* object) {
  if (!object) return;
  // Locking an object (unchecking its lock button) does not select its row; the show/hide
  // button always does, and so do fields and boxes.
  if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    if (button->property("isVisibleButton").toString() != "yes" && !button->isChecked()) return;
  }
  const QVariant row = object->property("rowNum");
  if (row.isValid()) cellClickedSlot(row.toInt(), 0);
}

// A row out of range, or one without a button in the radio column, is ignored.
void TTabContent::setSelectedButtonState(int row, bool state) {
  if (!table || row < 0 || row >= table->rowCount()) return;
  if (auto* radio = qobject_cast<QAbstractButton*>(WidgetAt(row, radioColumn, 0))) {
    radio->setChecked(state);
    radio->repaint();
  }
}

// A plain click makes the row the only selected one, in the table and in the collection. Shift or
// Ctrl, in a table that allows several rows, takes over the rows the table has selected and
// records them for DeleteRows. The two keys pressed together count as a plain click, since the
// modifiers are tested for equality.
void TTabContent::cellClickedSlot(int row, int /*col*/) {
  if (!table) return;
  TItem3DCollection* items = Items();
  const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
  const bool multiRow = table->selectionMode() != QAbstractItemView::SingleSelection &&
                        (modifiers == Qt::ShiftModifier || modifiers == Qt::ControlModifier);
  if (items) items->ClearSelection();
  if (!multiRow) {
    // The rows gathered by an earlier multiple selection are handed over before their list is
    // emptied; the other way round SetRowsLocked would get no rows.
    SetRowsLocked(lockedRows, true);
    lockedRows.clear();
    selectedRows.clear();
    setSelectedButtonState(row, true);
    table->selectRow(row);
    multiSelection = false;
    for (int other = table->rowCount() - 1; other >= 0; --other)
      if (other != row) setSelectedButtonState(other, false);
    if (items) {
      for (int i = 0; i < items->GetCount(); ++i)
        if (TObject3D* item = items->GetItem(i)) item->SetSelected(0);
    }
    if (TObject3D* object = ObjectAtRow(row)) object->SetSelected(1);
  } else {
    // Shift starts the row lists afresh; Ctrl adds to what they hold, and the contains tests keep
    // a row from entering twice.
    if (modifiers == Qt::ShiftModifier) {
      lockedRows.clear();
      selectedRows.clear();
    }
    // selectedIndexes names cells, not rows: a fully selected row of four columns comes up four
    // times. The set reduces that to one, so ToggleInSelection runs once per row.
    std::set<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes()) rows.insert(index.row());
    for (int selected : rows) {
      setSelectedButtonState(selected, true);
      if (!selectedRows.contains(selected)) selectedRows.append(selected);
      TObject3D* object = ObjectAtRow(selected);
      if (object && object->IsEnabled() && !lockedRows.contains(selected)) lockedRows.append(selected);
      if (object && items) items->ToggleInSelection(object);
      multiSelection = true;
    }
    SetRowsLocked(lockedRows, false);
  }
  currentRow = row;
  Redraw();
}

void TTabContent::deleteBtnSlot() { DeleteRows(ObjectOf(sender())); }

// Asks first, then deletes either the objects of the selected rows or the one given. Cancel, the
// default button, leaves objects and selection as they were. The rows are rebuilt after a multiple
// deletion, and after a single one only if it succeeded; a null object deletes nothing.
void TTabContent::DeleteRows(TObject3D* object) {
  TItem3DCollection* items = Items();
  const QString text = multiSelection ? tr("Multiple object selected! Are you sure you want to delete selected objects?")
                                      : tr("Are you sure you want to delete this object?");
  vl::MessageRequest question;
  question.kind = vl::MessageKind::Information;
  question.parent = frmmainform;
  question.title = tr("Confirmation");
  question.text = text;
  question.buttons = QMessageBox::Ok | QMessageBox::Cancel;
  question.defaultButton = QMessageBox::Cancel;
  if (vl::ShowMessage(question) != QMessageBox::Ok) return;

  auto rebuild = [this] {
    BusyCursor busy;
    if (table) table->hide();
    RemoveAllRows();
    FillTable(false);
    if (table) table->show();
  };
  auto deleteOne = [items](TObject3D* target) {
    if (!items || !target) return false;
    // Read before the deletion, as the object may no longer exist after it.
    const int type = target->GetType();
    if (type == _IMPLANT)
      if (auto* implant = dynamic_cast<TImplant*>(target)) implant->Show3DIndicator(0);
    const bool deleted = items->DeleteItemByPointer(target);
    if (deleted && (type == _NERVE || type == _IMPLANT || type == 29)) {
      BusyCursor busy;
      items->CheckCollisions(nullptr, 1);
    }
    return deleted;
  };

  if (multiSelection) {
    if (items) items->ClearSelection();
    // Take every object first: a deletion may rebuild nothing, but the rows' objects are read
    // through their guards, so one that went meanwhile is skipped.
    QList<QPointer<TObject3D>> targets;
    // The row numbers are turned into objects while the old rows still stand; after a deletion and
    // rebuild the same numbers could name other objects.
    for (int i = selectedRows.size() - 1; i >= 0; --i) targets.append(ObjectAtRow(selectedRows.at(i)));
    for (const QPointer<TObject3D>& target : targets)
      if (target) deleteOne(target.data());
    lockedRows.clear();
    multiSelection = false;
    rebuild();
  } else if (deleteOne(object)) {
    rebuild();
  }
  selectedRows.clear();
  Redraw();
}
