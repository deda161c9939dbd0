/*
 * Lists the fixation pins with their sizes as plain labels; this table connects no slots of its
 * own. RowPin picks the pins out for filling, adding and refreshing alike. AddRow creates the
 * cells between BeginObjectRow and EndObjectRow, and UpdateRow later rewrites them in place.
 */
#include "TTabContentPin.h"

#include "TButton.h"
#include "TImplant.h"
#include "TObjectType.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// One decimal is always written, so 12 appears as "12.0 mm".
QString Millimetres(double value) { return QString::number(value, 'f', 1) + " mm"; }

}  // namespace

TTabContentPin::TTabContentPin(QWidget* parent) : TTabContentImplant(parent) {
  setObjectName("TTabContentPin");
  table = nullptr;
}

TImplant* TTabContentPin::RowPin(TObject3D* object) {
  // Pins share the implant type, so the type test alone would let ordinary implants through;
  // IsFixationPin separates them below.
  if (!object || object->IsDeleted() || object->GetType() != _IMPLANT) return nullptr;
  auto* pin = dynamic_cast<TImplant*>(object);
  return pin && pin->IsFixationPin() ? pin : nullptr;
}

void TTabContentPin::BuildTable() {
  const int widths[] = {90, 90, 90, 110, 23};
  SetUpFiveColumns({tr("Name"), tr("Diameter"), tr("Length"), tr("Attributes"), ""}, widths, true);
}

void TTabContentPin::AddRow(TObject3D* object, bool /*finishRow*/) {
  TImplant* pin = RowPin(object);
  if (!pin) return;
  const int row = BeginObjectRow(pin);
  // The size goes to the text as the pin reports it, with no unit conversion on the way.
  auto* diameter = new QLabel(Millimetres(pin->GetImplantDiameter()));
  auto* length = new QLabel(Millimetres(pin->GetImplantLength()));
  for (QLabel* label : {diameter, length}) label->setStyleSheet("QLabel { background-color: transparent; }");
  PlaceInCell(diameter, row, 1, Qt::AlignCenter);
  PlaceInCell(length, row, 2, Qt::AlignCenter);
  BindToObject(diameter, pin, row);
  BindToObject(length, pin, row);
  if (QWidget* name = WidgetAt(row, 0, 0)) name->setFixedWidth(80);
  EndObjectRow();
}

void TTabContentPin::FillTable(bool finishRow) {
  RefillRows([](TObject3D* item) { return RowPin(item) != nullptr; }, finishRow);
}

void TTabContentPin::UpdateRow(TObject3D* object) {
  TImplant* pin = RowPin(object);
  if (!pin || !table) return;
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    if (ObjectAtRow(row) != pin) continue;
    if (auto* label = qobject_cast<QLabel*>(WidgetAt(row, 1, 0))) label->setText(Millimetres(pin->GetImplantDiameter()));
    if (auto* label = qobject_cast<QLabel*>(WidgetAt(row, 2, 0))) label->setText(Millimetres(pin->GetImplantLength()));
    if (auto* colour = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kColourButton))) {
      // Keeps the colour button from signalling a change that came from the pin itself.
      const QSignalBlocker quiet(colour);
      colour->SetColor(pin->GetColor());
    }
    if (auto* name = qobject_cast<QLineEdit*>(WidgetAt(row, 0, 0))) {
      // A name under edit keeps the user's text.
      if (!name->hasFocus()) name->setText(pin->GetName());
    }
  }
}

void TTabContentPin::StartNewObject(TObject3D** created) {
  // The caller gets null, meaning that no pin was started.
  if (created) *created = nullptr;
}
