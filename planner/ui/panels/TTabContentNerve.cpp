/*
 * Shows the nerves as table rows and carries edits of the canal diameter back to them. RowNerve is
 * the common filter: filling, adding, refreshing and the diameter slot go through it. AddRow binds
 * the spin box and the length label to their nerve, so the slots find the object from the sending
 * widget alone. UpdateRow goes the other way, from nerve to cells, and must not set off
 * diameterSlot.
 */
#include "TTabContentNerve.h"

#include "MeasurementFormat.h"
#include "TClickLabel.h"
#include "TNerve.h"
#include "TObjectType.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// The nerve keeps a radius in model units while the table shows a diameter: a radius worth 1.5 mm
// reads as 3.0.
double DiameterMm(const TNerve* nerve) { return 2.0 * ModelLengthToMm(nerve->GetRadius()); }

QString LengthText(const TNerve* nerve) { return FormatMillimetres(ModelLengthToMm(nerve->GetLength()), 1).trimmed(); }

}  // namespace

TTabContentNerve::TTabContentNerve(QWidget* parent) : TTabContent(parent) {
  setObjectName("TTabContentNerve");
  table = nullptr;
}

TNerve* TTabContentNerve::RowNerve(TObject3D* object) {
  // Since a deleted nerve yields null here, a late signal from its row changes nothing.
  if (!object || object->GetType() != _NERVE || object->IsDeleted()) return nullptr;
  return dynamic_cast<TNerve*>(object);
}

void TTabContentNerve::BuildTable() {
  const int widths[] = {120, 100, 90, 110, 23};
  SetUpFiveColumns({tr("Name"), tr("Diameter"), tr("Length"), tr("Attributes"), ""}, widths, false);
}

void TTabContentNerve::AddRow(TObject3D* object, bool finishRow) {
  TNerve* nerve = RowNerve(object);
  if (!nerve) return;
  if (!table) BuildTable();
  // A nerve that is still being drawn is ended from its row.
  if (finishRow || nerve->IsDrawing()) {
    // The base class builds this row, so it has no diameter box for UpdateRow to find.
    TTabContent::AddRow(nerve, true);
    return;
  }
  const int row = BeginObjectRow(nerve);

  auto* diameter = new QDoubleSpinBox();
  diameter->setRange(0.1, 20.0);
  diameter->setDecimals(2);
  diameter->setSingleStep(0.1);
  diameter->setSuffix("mm");
  // Without this, typing 12.5 would resize the canal to 1 and then 12 on the way.
  diameter->setKeyboardTracking(false);
  diameter->setMinimumWidth(86);
  // Set before the signal is connected, so building a row never resizes a nerve. The box clamps to
  // its range: a 25 mm canal would show 20.00 and keep its size.
  diameter->setValue(DiameterMm(nerve));
  auto* length = new TClickLabel();
  length->setText(LengthText(nerve));
  length->setStyleSheet("QLabel { background-color: transparent; }");
  PlaceInCell(diameter, row, 1, Qt::AlignCenter);
  PlaceInCell(length, row, 2, Qt::AlignCenter);
  BindToObject(diameter, nerve, row);
  BindToObject(length, nerve, row);
  connect(diameter, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TTabContentNerve::diameterSlot);
  connect(length, &TClickLabel::clicked, this, &TTabContentNerve::lengthLblSlot);

  if (QWidget* name = WidgetAt(row, 0, 0)) name->setFixedWidth(110);
  EndObjectRow();
}

void TTabContentNerve::FillTable(bool /*finishRow*/) {
  // Only a nerve that is still being drawn gets the finish row (AddRow asks the nerve).
  RefillRows([](TObject3D* item) { return RowNerve(item) != nullptr; }, false);
}

void TTabContentNerve::UpdateRow(TObject3D* object) {
  TNerve* nerve = RowNerve(object);
  if (!nerve || !table) return;
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    if (ObjectAtRow(row) != nerve) continue;
    if (auto* diameter = qobject_cast<QDoubleSpinBox*>(WidgetAt(row, 1, 0))) {
      // Unblocked, the box would send its value, rounded to two decimals, back through
      // diameterSlot and select the row.
      const QSignalBlocker quiet(diameter);
      diameter->setValue(DiameterMm(nerve));
    }
    if (auto* length = qobject_cast<QLabel*>(WidgetAt(row, 2, 0))) length->setText(LengthText(nerve));
    if (auto* name = qobject_cast<QLineEdit*>(WidgetAt(row, 0, 0))) {
      // A name being typed is not overwritten by a refresh.
      if (!name->hasFocus()) name->setText(nerve->GetName());
    }
  }
}

void TTabContentNerve::StartNewObject(TObject3D** created) {
  if (created) *created = nullptr;
}

void TTabContentNerve::SetRowsLocked(const QList<int>& rows, bool enabled) {
  for (int row : rows) {
    // Button and object are set from the same flag so that they agree; a row lacking either is
    // passed over.
    if (auto* lock = qobject_cast<QAbstractButton*>(WidgetAt(row, buttonColumn, kLockButton))) lock->setChecked(enabled);
    if (TObject3D* object = ObjectAtRow(row)) object->SetEnabled(enabled ? 1 : 0);
  }
}

// ---- slots --------------------------------------------------------------------------------------

void TTabContentNerve::diameterSlot(double value) {
  auto* box = qobject_cast<QDoubleSpinBox*>(sender());
  if (!box) return;
  if (TNerve* nerve = RowNerve(ObjectOf(box))) nerve->SetDiameterMm(value);
  rowSelectSlot(box);
  // The whole text is selected, so the next number typed replaces this one.
  box->selectAll();
}

void TTabContentNerve::lengthLblSlot() { rowSelectSlot(sender()); }
