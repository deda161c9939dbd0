/*
 * Builds the implant rows, with sizes, switches, model and tooth name, and turns edits in them
 * into changes of the implant. AddRow fills a generic row and binds its widgets to the implant;
 * the slots get the implant back from the sending widget and, where they need it, the row from its
 * rowNum property. Rows are sorted by the number behind the name field, so a row number is good
 * only until the next sort, and RenumberRows must follow it. Centring goes through the main form's
 * coordinate system, which may be absent.
 */
#include "TTabContentImplant.h"

#include "BusyCursor.h"
#include "CPRPanels.h"
#include "DisconnectSignals.h"
#include "GlobalSettings.h"
#include "TButton.h"
#include "TCoordinateSystem.h"
#include "TControl3DCollection.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLineEdit.h"
#include "TObjectType.h"
#include "TTableWidgetItemNumber.h"
#include "TMaxillaMandible.h"
#include "TSorbNavi.h"
#include "TfrmMainForm.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The name is appended as it stands, so it has to begin with a slash.
QString Picture(const char* name) { return QCoreApplication::applicationDirPath() + name; }

// The default tooth chooser: the tooth-position dialog, the teeth that name other implants
// disabled.  Its implant-library check box is not used here.
QString AskToothWithChart(const QStringList& occupied) {
  TMaxillaMandible dialog(frmmainform);
  QStringList chosen;
  bool useLibrary = false;
  if (!dialog.SelectTeeth(occupied, &chosen, &useLibrary) || chosen.isEmpty()) return QString();
  // The dialog can return several teeth, but a name field holds one: of "11" and "12" the last,
  // "12", is taken.
  return chosen.last();
}

TTabContentImplant::ToothChooser& CurrentToothChooser() {
  // Created on first use and shared by all tables of this class; an empty function means that the
  // jaw chart is asked.
  static TTabContentImplant::ToothChooser chooser;
  return chooser;
}

TCoordinateSystem* CoordinateSystem() {
  TControl3DCollection* controls = frmmainform ? frmmainform->GetControl3DCollection() : nullptr;
  return controls ? controls->GetCoordinateSystem(nullptr) : nullptr;
}

QDoubleSpinBox* NewSizeBox(double value, double step, int decimals) {
  auto* box = new QDoubleSpinBox();
  // The box keeps Qt's default range of 0 to 99.99, and the value is rounded to the decimals set
  // below: a length of 9.37 shows as 9.4.
  box->setValue(value);
  box->setSuffix("mm");
  box->setSingleStep(step);
  box->setDecimals(decimals);
  // Without tracking, valueChanged comes when typing ends and not at each key; typing 11.5 would
  // otherwise resize the implant, or open the library, at the first 1.
  box->setKeyboardTracking(false);
  return box;
}

}  // namespace

TTabContentImplant::TTabContentImplant(QWidget* parent) : TTabContent(parent) { table = nullptr; }

TTabContentImplant::ToothChooser TTabContentImplant::SetToothChooser(ToothChooser chooser) {
  ToothChooser previous = CurrentToothChooser();
  CurrentToothChooser() = std::move(chooser);
  return previous;
}

TImplant* TTabContentImplant::RowImplant(TObject3D* object) {
  auto* implant = dynamic_cast<TImplant*>(object);
  if (!implant || implant->IsDeleted() || implant->GetType() == _TOOTH || implant->IsFixationPin()) return nullptr;
  return implant->GetImplantMesh() ? implant : nullptr;
}

void TTabContentImplant::RowSizes(TImplant* implant, bool fromSizeName, double& diameter, double& length) {
  if (fromSizeName) {
    TImplant::ParseSizeName(implant->GetOriginalName(), diameter, length);
  } else {
    diameter = implant->GetImplantDiameter();
    length = implant->GetImplantLength();
  }
}

QString TTabContentImplant::MakerAndModel(TImplant* implant) {
  return implant->GetManufacturerName() + ", " + implant->GetModelName();
}

// ---- building -----------------------------------------------------------------------------------

void TTabContentImplant::BuildTable() {
  TTabContent::BuildTable();
  table->setColumnCount(6);
  table->setHorizontalHeaderLabels({"", tr("Diameter"), tr("Length"), tr("Attributes"), "", ""});
  table->horizontalHeaderItem(4)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const int widths[] = {40, 90, 90, 182, 180, 23};
  for (int column = 0; column < 6; ++column) table->setColumnWidth(column, widths[column]);
  table->horizontalHeader()->moveSection(5, 0);
  table->horizontalHeader()->setStretchLastSection(true);
  buttonColumn = 3;
  radioColumn = 5;
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TTabContentImplant::AddRow(TObject3D* object, bool /*finishRow*/) {
  TImplant* implant = RowImplant(object);
  if (!implant) return;
  if (!table) BuildTable();
  table->setUpdatesEnabled(false);

  const bool named = !implant->GetOriginalName().isEmpty();
  double diameter = 0, length = 0;
  RowSizes(implant, named, diameter, length);
  QDoubleSpinBox* diameterBox = NewSizeBox(diameter, 0.25, 2);
  QDoubleSpinBox* lengthBox = NewSizeBox(length, 0.5, 1);
  auto* label = new QLabel(named ? MakerAndModel(implant) : QString());
  label->setStyleSheet("QLabel { background-color: transparent; }");
  auto* snap = new TButton(Picture("/../Resources/42x42/snap-up.png"), Picture("/../Resources/42x42/snap-down.png"), table);
  snap->SetIcons(Picture("/../Resources/42x42/snap-up.png"), Picture("/../Resources/42x42/snap-down.png"), QString(),
                 QString(), QString());
  snap->setToolTip(tr("Snap to Implant"));
  auto* density = new TButton(Picture("/../Resources/42x42/BL32.png"), Picture("/../Resources/42x42/BL32b.png"), table);
  density->SetIcons(Picture("/../Resources/42x42/BL32.png"), Picture("/../Resources/42x42/BL32b.png"), QString(),
                    QString(), QString());
  density->setToolTip(tr("Bone Density"));
  for (TButton* button : {snap, density}) {
    StyleSmallButton(button);
    button->setCheckable(true);
  }
  snap->setChecked(implant->IsSnapToImplant() != 0);
  density->setChecked(false);

  TTabContent::AddRow(implant, false);
  table->setSortingEnabled(false);
  // The generic row went to the end; sorting is back on only once the row is whole.
  const int row = table->rowCount() - 1;
  // The order counts: density goes in at index 3 and snap behind it at 4, which leaves the delete
  // button at 5, as the index constants of the class expect.
  PlaceInCell(density, row, 3, Qt::AlignHCenter, kBoneDensityButton);
  PlaceInCell(snap, row, 3, Qt::AlignHCenter, kSnapButton);
  PlaceInCell(diameterBox, row, 1, Qt::AlignCenter);
  PlaceInCell(lengthBox, row, 2, Qt::AlignCenter);
  PlaceInCell(label, row, 4, Qt::AlignLeft);

  // Connected only now that the boxes hold their values, so filling a row resizes nothing and
  // opens no library.
  connect(lengthBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TTabContentImplant::lengthSlot);
  connect(diameterBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TTabContentImplant::diameterSlot);
  connect(snap, &QAbstractButton::clicked, this, &TTabContentImplant::snapImplantSlot);
  // The density button has two slots, which Qt runs in the order they were connected: snapping and
  // centring first, then the density sectors. boneDensitySlot relies on this, as it sets only the
  // look of the snap button and not the implant's snap flag.
  connect(density, &QAbstractButton::clicked, this, &TTabContentImplant::snapImplantSlot);
  connect(density, &QAbstractButton::clicked, this, &TTabContentImplant::boneDensitySlot);
  if (frmmainform) {
    connect(snap, &TButton::buttonEnterSignal, frmmainform, &TfrmMainForm::InfoChangeOnButtonEnter);
    connect(density, &TButton::buttonEnterSignal, frmmainform, &TfrmMainForm::InfoChangeOnButtonEnter);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{density, snap, lengthBox, diameterBox}) BindToObject(w, implant, row);
  density->show();

  if (QWidget* name = WidgetAt(row, 0, 0)) name->setFixedWidth(30);
  if (QWidget* buttons = table->cellWidget(row, 3)) buttons->setFixedWidth(180);
  table->horizontalHeader()->setMinimumSectionSize(180);
  // Sorts and renumbers the rows, so it comes after the last use of row.
  SetupNameCell(row);
  table->setUpdatesEnabled(true);
}

void TTabContentImplant::SetupNameCell(int row) {
  auto* name = qobject_cast<TLineEdit*>(WidgetAt(row, 0, 0));
  if (!name || !table) return;
  vl::kit::DisconnectOwnSignals(name);
  name->setReadOnly(true);
  connect(name, &TLineEdit::lineEditDoubleClicked, this, &TTabContentImplant::nameEditSlot);
  connect(name, &TLineEdit::lineEditPressed, this, qOverload<>(&TTabContent::rowSelectSlot));
  // The field is as wide as a tooth number; a longer name (a guide's, say) is its tool tip.
  const auto tip = [name] {
    // With the width of 30 set in AddRow, a text of up to 24 pixels fits, as 24 + 6 is 30.
    const bool fits = name->fontMetrics().horizontalAdvance(name->text()) + 6 <= name->maximumWidth();
    name->setToolTip(fits ? QString() : name->text());
  };
  tip();
  connect(name, &QLineEdit::textChanged, name, tip);
  // With sorting on, setItem could move the row at once, and the row index would be stale.
  table->setSortingEnabled(false);
  // The number under the field only sorts the rows; the field shows the tooth.
  auto* number = new TTableWidgetItemNumber(int(TTableWidgetItemNumber::ValueOf(name->text())));
  number->setForeground(Qt::transparent);
  table->setItem(row, 0, number);
  table->setSortingEnabled(true);
  table->sortItems(0, Qt::AscendingOrder);
  RenumberRows();
}

// Slots read the row from rowNum, which a sort does not change by itself. Example: 11 is added
// below 21 and 36 as row 2 and sorts to row 0; the other two move to rows 1 and 2, and the
// properties are rewritten to match.
void TTabContentImplant::RenumberRows() {
  if (!table) return;
  for (int row = 0; row < table->rowCount(); ++row) {
    for (int column = 0; column < table->columnCount(); ++column) {
      QWidget* cell = table->cellWidget(row, column);
      QLayout* box = cell ? cell->layout() : nullptr;
      for (int i = 0; box && i < box->count(); ++i)
        if (QWidget* w = box->itemAt(i)->widget()) w->setProperty("rowNum", row);
    }
  }
}

void TTabContentImplant::FillTable(bool finishRow) {
  // The filter looks at the type alone; fixation pins, deleted implants and those without a mesh
  // are turned away by RowImplant in AddRow.
  RefillRows([](TObject3D* item) { return item->GetType() == _IMPLANT; }, finishRow);
}

void TTabContentImplant::UpdateRow(TObject3D* object) {
  TImplant* implant = RowImplant(object);
  if (!implant || !table) return;
  const bool named = !implant->GetOriginalName().isEmpty();
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    if (ObjectAtRow(row) != implant) continue;
    double diameter = 0, length = 0;
    RowSizes(implant, !implant->GetSTLFileName().isEmpty(), diameter, length);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(WidgetAt(row, 1, 0))) {
      // A changed value would emit valueChanged and run diameterSlot, which resizes a parametric
      // implant and opens the library for a catalogue one; a mere refresh must do neither.
      const QSignalBlocker quiet(box);
      box->setValue(diameter);
    }
    if (auto* box = qobject_cast<QDoubleSpinBox*>(WidgetAt(row, 2, 0))) {
      const QSignalBlocker quiet(box);
      box->setValue(length);
    }
    if (auto* colour = qobject_cast<TButton*>(WidgetAt(row, 3, kColourButton))) {
      const QSignalBlocker quiet(colour);
      colour->SetColor(implant->GetColor());
    }
    if (named) {
      if (auto* label = qobject_cast<QLabel*>(WidgetAt(row, 4, 0))) {
        label->setText(MakerAndModel(implant));
        label->setStyleSheet("QLabel { background-color: transparent; }");
      }
    }
  }
}

void TTabContentImplant::StartNewObject(TObject3D** /*created*/) {
  // Read before the curve is finished and written back at the end, so the setting survives
  // whatever the calls in between do to it. Anything other than 1 is stored as 0, so a 2 becomes
  // 0. Without an item collection the method ends before the write.
  const int openLibrary = ReadSettingInt("Implant", "OpenSTLLibrary", 0);
  if (frmmainform) frmmainform->FinishCPRCurve();
  TItem3DCollection* items = Items();
  if (!items) return;
  QStringList names;
  for (int n = firstNumberName; n <= 31; ++n) names << QString::number(n);
  items->SetPendingNames(names);
  items->SetMode(TItem3DCollection::kModeNerve);
  WriteSettingInt("Implant", "OpenSTLLibrary", openLibrary == 1 ? 1 : 0);
}

void TTabContentImplant::SetRowsLocked(const QList<int>& rows, bool enabled) {
  for (int row : rows) {
    if (auto* lock = qobject_cast<QAbstractButton*>(WidgetAt(row, 3, kLockButton))) lock->setChecked(enabled);
    if (TObject3D* object = ObjectAtRow(row)) object->SetEnabled(enabled ? 1 : 0);
  }
}

// ---- slots --------------------------------------------------------------------------------------

void TTabContentImplant::KeepCatalogueSize(QDoubleSpinBox* box, TImplant* implant, double current) {
  {
    // The blocker lives only in this inner block: the old value returns without a second run of
    // the size slot, and the box can signal again before the library opens.
    const QSignalBlocker quiet(box);
    box->setValue(current);
  }
  // Should the implant be deleted while the library is open, the guard turns null and the row is
  // not refreshed from a dead pointer.
  QPointer<TImplant> guard(implant);
  implant->editImplant();
  if (guard) UpdateRow(guard.data());
}

void TTabContentImplant::diameterSlot(double value) {
  auto* box = qobject_cast<QDoubleSpinBox*>(sender());
  TImplant* implant = box ? RowImplant(ObjectOf(box)) : nullptr;
  if (!implant) return;
  if (!implant->GetSTLFileName().isEmpty()) {
    KeepCatalogueSize(box, implant, implant->GetImplantDiameter());
  } else {
    implant->SetDiameter(value, -1);
    Redraw();
  }
  rowSelectSlot(box);
}

void TTabContentImplant::lengthSlot(double value) {
  auto* box = qobject_cast<QDoubleSpinBox*>(sender());
  TImplant* implant = box ? RowImplant(ObjectOf(box)) : nullptr;
  if (!implant) return;
  if (!implant->GetSTLFileName().isEmpty()) {
    KeepCatalogueSize(box, implant, implant->GetImplantLength());
  } else {
    implant->SetImplantLength(value);
    Redraw();
  }
  rowSelectSlot(box);
}

void TTabContentImplant::snapImplantSlot(bool checked) {
  QObject* from = sender();
  auto* implant = dynamic_cast<TImplant*>(ObjectOf(from));
  TCoordinateSystem* system = CoordinateSystem();
  if (!implant || !system) return;
  // The flag is set before the centring, so the coordinate system works with the new state.
  implant->SetSnapToImplant(checked ? 1 : 0);
  system->SetCenter(implant, nullptr);
  cellClickedSlot(from->property("rowNum").toInt(), 0);
}

void TTabContentImplant::boneDensitySlot(bool checked) {
  QObject* from = sender();
  auto* implant = dynamic_cast<TImplant*>(ObjectOf(from));
  if (!implant) return;
  const int row = from->property("rowNum").toInt();
  implant->CreateBoneDensitySectors(checked ? 1 : 0);
  implant->UpdateBoneDensity(1);
  if (TCoordinateSystem* system = CoordinateSystem()) system->SetCenter(implant, nullptr);
  // setChecked emits no clicked signal, so snapImplantSlot is not started again; it has already
  // run for this click through the density button's first connection.
  if (auto* snap = qobject_cast<QAbstractButton*>(WidgetAt(row, 3, kSnapButton))) snap->setChecked(checked);
  cellClickedSlot(row, 0);
}

void TTabContentImplant::cellClickedSlot(int row, int col) {
  TObject3D* object = ObjectAtRow(row);
  TCoordinateSystem* system = CoordinateSystem();
  if (object && system) {
    object->SetSelected(1);
    system->SetCenter(object, nullptr);
    // With Shift or Control the table has made its own selection; selecting the row again would
    // toggle it away.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (table && modifiers != Qt::ShiftModifier && modifiers != Qt::ControlModifier) table->selectRow(row);
  }
  lastClickedRow = row;
  // In the branded-guide mode a click on a reference implant's row hands it to the navigation
  // panel, so its step buttons move the implant just clicked.
  if (sorbelixMode == 1 && frmmainform && object && object->GetSubType() == _IMPLANT) {
    auto* implant = dynamic_cast<TImplant*>(object);
    if (TSorbNavi* panel = FindGuideMarkerPanel(*frmmainform); panel && implant) panel->AttachImplant(implant);
  }
  TTabContent::cellClickedSlot(row, col);
}

void TTabContentImplant::setSelectedButtonState(int row, bool state) { TTabContent::setSelectedButtonState(row, state); }

void TTabContentImplant::nameEditSlot() {
  auto* field = qobject_cast<QLineEdit*>(sender());
  auto* implant = dynamic_cast<TImplant*>(field ? ObjectOf(field) : nullptr);
  if (!implant) return;
  const int type = implant->GetType();
  // Fixation pins and objects of subtype 33 are left to the generic name editing; a tooth goes on
  // to the chooser whatever its subtype.
  if (type != _TOOTH && (implant->IsFixationPin() || implant->GetSubType() == 33)) {
    TTabContent::nameEditSlot();
    return;
  }
  QStringList occupied;
  if (TItem3DCollection* items = Items()) {
    // Only objects of the same kind block a label: an implant is not kept from 36 by a tooth
    // object there, but by another implant there. Deleted ones and the implant being renamed do
    // not count, so its own label can be chosen again.
    const int wanted = type == _TOOTH ? _TOOTH : _IMPLANT;
    for (int i = 0; i < items->GetCount(); ++i) {
      auto* other = dynamic_cast<TImplant*>(items->GetItem(i));
      if (other && other != implant && !other->IsDeleted() && other->GetType() == wanted &&
          !other->GetToothPosition().isEmpty())
        occupied << other->GetToothPosition();
    }
  }
  // The chooser may run a modal dialog, during which the field or the implant could be destroyed;
  // both are checked before they are used again.
  QPointer<QLineEdit> fieldGuard(field);
  QPointer<TImplant> guard(implant);
  const ToothChooser& chooser = CurrentToothChooser();
  const QString tooth = chooser ? chooser(occupied) : AskToothWithChart(occupied);
  if (!guard || !fieldGuard || tooth.isEmpty()) return;
  // Name and tooth position are set together, because the list of occupied teeth above is made
  // from the positions alone.
  implant->SetName(tooth);
  implant->SetToothPosition(tooth);
  field->setText(tooth);
  Redraw();
  const int row = field->property("rowNum").toInt();
  if (table && row >= 0 && row < table->rowCount()) {
    // The item under the field carries the sort key, so it has to take the new label as well; when
    // 36 becomes 11, the row moves up only because of this.
    if (QTableWidgetItem* item = table->item(row, 0)) item->setText(tooth);
    table->sortItems(0, Qt::AscendingOrder);
  }
  RenumberRows();
}
