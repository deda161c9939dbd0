/*
 * Fills and serves a table with one row per tooth, where the widgets edit the tooth directly and
 * the tooth holds the only lasting values. AddRow sets up a row's widgets, binds them to their
 * tooth and then connects them; each slot finds the tooth again through its sender and passes it
 * through RowTooth. Scale and rotation changes go to the tooth and redraw, while UpdateRow carries
 * values the other way with signals held back, so that showing a value never edits the tooth.
 */
#include "TTabContentTeeth.h"

#include "MessageSink.h"
#include "TAnimSlider.h"
#include "TButton.h"
#include "TLineEdit.h"
#include "TImplant.h"
#include "TObjectType.h"
#include "TRowValueSlider.h"
#include "TfrmMainForm.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>

#include <cmath>

using vl::panels::DegreesText;

namespace {

// Rejects a scale that cannot be applied, saying why; true when it can.
bool ScaleAccepted(double percent, double meanPercent) {
  QString why;
  // NaN and infinity are caught here; the negated test below also refuses a NaN mean, which a
  // plain "<= 0" would let through.
  if (!std::isfinite(percent) || percent <= 0)
    why = TTabContentTeeth::tr("The scale must be greater than 0 %. The tooth was left as it is.");
  else if (!(meanPercent > 0))
    why = TTabContentTeeth::tr("The tooth's size cannot be scaled: its scale factors are not all positive. "
                               "The tooth was left as it is.");
  if (why.isEmpty()) return true;
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Warning;
  box.parent = frmmainform;
  box.title = TTabContentTeeth::tr("Scale");
  box.text = why;
  box.buttons = QMessageBox::Ok;
  vl::ShowMessage(box);
  return false;
}

}  // namespace

TTabContentTeeth::TTabContentTeeth(QWidget* parent) : TTabContentImplant(parent) {
  setObjectName("TTabContentTeeth");
  table = nullptr;
}

// Every path from an object to a row goes through this test, so null, deleted, meshless and other
// objects end as null and callers check only once.
TImplant* TTabContentTeeth::RowTooth(TObject3D* object) {
  if (!object || object->IsDeleted() || object->GetType() != _TOOTH) return nullptr;
  auto* tooth = dynamic_cast<TImplant*>(object);
  return tooth && tooth->GetImplantMesh() ? tooth : nullptr;
}

double TTabContentTeeth::MeanScalePercent(const TImplant* tooth) {
  double scale[3] = {1, 1, 1};
  if (tooth) tooth->GetScale(scale);
  const double product = scale[0] * scale[1] * scale[2];
  // Each factor is tested, not just the product: two negative factors would give a positive
  // product. The 0 returned here is what makes ScaleAccepted refuse.
  if (!std::isfinite(product) || scale[0] <= 0 || scale[1] <= 0 || scale[2] <= 0) return 0;
  return 100.0 * std::cbrt(product);
}

void TTabContentTeeth::BuildTable() {
  const int widths[] = {40, 100, 150, 140, 23};
  SetUpFiveColumns({"", tr("Scale"), tr("Rotation"), tr("Attributes"), ""}, widths, true);
}

void TTabContentTeeth::AddRow(TObject3D* object, bool /*finishRow*/) {
  TImplant* tooth = RowTooth(object);
  if (!tooth) return;
  const int row = BeginObjectRow(tooth);

  auto* scale = new QDoubleSpinBox();
  scale->setRange(1, 500);
  scale->setDecimals(0);
  scale->setSingleStep(1);
  scale->setSuffix("%");
  // Typing 120 reports one value when editing ends; with tracking on, the tooth would be scaled to
  // 1, 12 and then 120.
  scale->setKeyboardTracking(false);
  scale->setValue(MeanScalePercent(tooth));
  const int angle = qRound(vl::panels::SliderDegrees(tooth->GetRotation()));
  TAnimSlider* rotation = vl::panels::NewRowSlider(-180, 180, angle);
  PlaceInCell(scale, row, 1, Qt::AlignCenter);
  PlaceInCell(rotation, row, 2, Qt::AlignHCenter, 0);
  PlaceInCell(vl::panels::NewReadOut(DegreesText(angle)), row, 2, Qt::AlignHCenter, 1);
  TButton* reset = vl::panels::NewResetButton();
  StyleSmallButton(reset);
  PlaceInCell(reset, row, buttonColumn, Qt::AlignLeft, kResetButton);
  for (QWidget* w : std::initializer_list<QWidget*>{scale, rotation, reset}) BindToObject(w, tooth, row);
  // Connected after the start values are set: the box rounds a mean of 102.6 to 103, and a live
  // connection would rescale the tooth to that.
  connect(scale, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TTabContentTeeth::toothScaleSlot);
  connect(rotation, &QSlider::valueChanged, this, &TTabContentTeeth::toothRotationSlot);
  connect(rotation, &TAnimSlider::sliderMousePress, this, &TTabContentTeeth::toothRotationPressed);
  connect(reset, &QAbstractButton::clicked, this, &TTabContentTeeth::resetPositionSlot);

  if (QWidget* name = WidgetAt(row, 0, 0)) name->setFixedWidth(30);
  // The name is the tooth position, chosen in the tooth chart; the rows sort by it.
  SetupNameCell(row);
  table->setUpdatesEnabled(true);
}

void TTabContentTeeth::FillTable(bool finishRow) {
  RefillRows([](TObject3D* item) { return RowTooth(item) != nullptr; }, finishRow);
}

void TTabContentTeeth::UpdateRow(TObject3D* object) {
  TImplant* tooth = RowTooth(object);
  if (!tooth || !table) return;
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    if (ObjectAtRow(row) != tooth) continue;
    if (auto* scale = qobject_cast<QDoubleSpinBox*>(WidgetAt(row, 1, 0))) {
      // Without the blocker the rounded value would reach toothScaleSlot and change the tooth's
      // size during a mere refresh.
      const QSignalBlocker quiet(scale);
      scale->setValue(MeanScalePercent(tooth));
    }
    const int angle = qRound(vl::panels::SliderDegrees(tooth->GetRotation()));
    if (auto* slider = qobject_cast<TAnimSlider*>(WidgetAt(row, 2, 0))) slider->SetValueSilently(angle);
    vl::panels::WriteReadOut(*this, row, 2, DegreesText(angle));
    if (auto* colour = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kColourButton))) {
      const QSignalBlocker quiet(colour);
      colour->SetColor(tooth->GetColor());
    }
  }
}

// Clears the caller's pointer, so no object is reported as started.
void TTabContentTeeth::StartNewObject(TObject3D** created) {
  if (created) *created = nullptr;
}

// ---- slots --------------------------------------------------------------------------------------

void TTabContentTeeth::toothScaleSlot(double value) {
  QObject* from = sender();
  if (TImplant* tooth = RowTooth(ObjectOf(from))) {
    const double mean = MeanScalePercent(tooth);
    if (ScaleAccepted(value, mean)) {
      double scale[3];
      tooth->GetScale(scale);
      // Alike on every axis: the proportions stay, the geometric mean becomes value / 100.
      const double factor = value / mean;
      // Factors 2, 1 and 0.5 have a mean of 100 %; a value of 150 gives factor 1.5 and so 3, 1.5
      // and 0.75, whose mean is 150 %. Dividing by the mean is defined because ScaleAccepted has
      // refused 0.
      const double scaled[3] = {scale[0] * factor, scale[1] * factor, scale[2] * factor};
      tooth->SetScale(scaled);
      Redraw();
    } else if (auto* box = qobject_cast<QDoubleSpinBox*>(from)) {
      // The refused entry gives way to the tooth's present mean, silently so that the slot does
      // not run again; a mean of 0 shows as 1 %, the box's minimum.
      const QSignalBlocker quiet(box);
      box->setValue(mean);
    }
  }
  if (from) rowSelectSlot(from);
}

void TTabContentTeeth::toothRotationSlot(int /*value*/) {
  auto* slider = qobject_cast<QSlider*>(sender());
  if (!slider) return;
  // The angle is absolute: the tooth turns by the difference to its present angle.
  const int angle = slider->value();
  vl::panels::WriteReadOut(*this, slider->property("rowNum").toInt(), 2, DegreesText(angle));
  if (TImplant* tooth = RowTooth(ObjectOf(slider))) {
    tooth->RotateAboutAxis(angle, 0);
    Redraw();
  }
  rowSelectSlot(slider);
}

void TTabContentTeeth::resetPositionSlot() {
  QObject* from = sender();
  if (TImplant* tooth = RowTooth(ObjectOf(from))) {
    // The order matters: placement first, then the angle's zero, and UpdateRow last, since it
    // reads the rotation back into the slider and read-out.
    tooth->RestoreStoredPlacement();
    // Back where it was placed, the tooth's present angle counts as 0 again.
    tooth->RotateAboutAxis(0, 1);
    UpdateRow(tooth);
  }
  if (from) rowSelectSlot(from);
}

void TTabContentTeeth::toothRotationPressed() {}

void TTabContentTeeth::toothScalePressed() {}
