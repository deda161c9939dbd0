/*
 * Shows each implant's abutment values as a row of controls and writes every edit straight back to
 * the implant the sending control is bound to. AddRow fills the controls first and connects them
 * afterwards, and UpdateRow refreshes them with signals blocked, so showing a value never counts
 * as an edit. Combo box texts go through ReadComboValue, which asks a question when the text is no
 * number. That question runs an event loop in which rows and implants can vanish, hence the
 * QPointer guards around it. Edits end in a redraw or a row selection, and a reset refills the
 * table.
 */
#include "TTabContentAbutment.h"

#include "MessageSink.h"
#include "TAnimSlider.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "ImplantMath.h"
#include "TImplant.h"
#include "TLineEdit.h"
#include "TfrmMainForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>

namespace {

const QChar kDegree(0x00B0);

// Six significant digits without trailing zeros: 2.0 becomes "2" and 12.5 stays "12.5", so a value
// chosen as "2.0" reads "2" once it has been applied.
QString Number(double value) { return QString::number(value, 'g', 6); }

// The implant keeps the abutment's heights in model units; the table shows millimetres.
double HeightMm(const TImplant* implant) { return implantmath::ModelToMm(implant->GetAbutmentHeight()); }
double ConeMm(const TImplant* implant) { return implantmath::ModelToMm(implant->GetAbutmentConeHeight()); }

// Blocks in a local event loop until the user answers. On cancel it returns before *value is
// written, so the caller's number stays as it was.
bool AskWithDialog(const QString& title, const QString& label, double minimum, double maximum, int decimals,
                   double* value) {
  QInputDialog dialog(frmmainform);
  dialog.setStyleSheet("QInputDialog { color: black; }");
  dialog.setInputMode(QInputDialog::DoubleInput);
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setDoubleRange(minimum, maximum);
  dialog.setDoubleDecimals(decimals);
  dialog.setDoubleValue(0);
  dialog.setWindowIcon(QIcon(QCoreApplication::applicationDirPath() + "/icon.png"));
  if (dialog.exec() != QDialog::Accepted) return false;
  *value = dialog.doubleValue();
  return true;
}

// A function-local static shared by all tables of this class. It starts empty, which
// ReadComboValue takes as the sign to use AskWithDialog.
TTabContentAbutment::NumberAsker& CurrentAsker() {
  static TTabContentAbutment::NumberAsker asker;
  return asker;
}

// Without a provider no flag counts as set, so the choice boxes then get the dark background.
bool EditionFlagSet() {
  const TEditionStyleProvider* provider = EditionStyleProvider();
  return provider && (provider->LightGradientButtons() || provider->WhiteButtons());
}

// The box is editable only so that it can show a text outside its list, such as an angle of 12;
// the read-only field keeps the user from typing. "Custom" works because it does not parse as a
// number, which sends ReadComboValue to the question.
QComboBox* NewChoiceBox(const QStringList& values) {
  auto* box = new QComboBox();
  box->setEditable(true);
  auto* field = new TLineEdit();
  box->setLineEdit(field);
  field->setReadOnly(true);
  for (const QString& value : values) box->addItem(value, 0);
  box->addItem(TTabContentAbutment::tr("Custom"), -1);
  if (!EditionFlagSet()) box->setStyleSheet("QComboBox { background-color: #2E2E2E; }");
  return box;
}

}  // namespace

// While the pointer is null, UpdateRow returns at once and the first AddRow calls BuildTable.
TTabContentAbutment::TTabContentAbutment(QWidget* parent) : TTabContentImplant(parent) { table = nullptr; }

// Hands back the asker it replaces, so that a caller can put it in again afterwards.
TTabContentAbutment::NumberAsker TTabContentAbutment::SetNumberAsker(NumberAsker asker) {
  NumberAsker previous = CurrentAsker();
  CurrentAsker() = std::move(asker);
  return previous;
}

void TTabContentAbutment::BuildTable() {
  TTabContent::BuildTable();
  table->setColumnCount(8);
  table->setHorizontalHeaderLabels({"", tr("Height"), tr("Angle") + kDegree, tr("Rotation"), tr("Cone(mm)"),
                                    tr("Attributes"), "", ""});
  table->horizontalHeaderItem(6)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const int widths[] = {40, 90, 90, 135, 110, 100, 170, 23};
  for (int column = 0; column < 8; ++column) table->setColumnWidth(column, widths[column]);
  // Must be set before any row is added, since AddRow finds the generic buttons through
  // buttonColumn.
  buttonColumn = 5;
  radioColumn = 7;
  table->horizontalHeader()->setStretchLastSection(true);
  // Moves the radio column on screen only. The logical numbers stay, so all cell access goes on
  // using 7 for the radio and 0 for the name.
  table->horizontalHeader()->moveSection(7, 0);
}

// An object that RowImplant does not accept adds no row, and the check comes before any control is
// created. Controls are filled, then placed, then connected; connecting earlier would send the
// values just shown back to the implant.
void TTabContentAbutment::AddRow(TObject3D* object, bool /*finishRow*/) {
  TImplant* implant = RowImplant(object);
  if (!implant) return;
  auto* height = new QDoubleSpinBox();
  QComboBox* angle = NewChoiceBox({"0", "10", "15", "17", "20", "25", "30", "40"});
  auto* slider = new TAnimSlider();
  slider->setRange(-180, 180);
  auto* readOut = new TLineEdit();
  readOut->setFixedWidth(30);
  readOut->setAlignment(Qt::AlignRight);
  readOut->setStyleSheet("TLineEdit { color: white; background-color: rgba(0, 0, 0, 0%); border: 0px}");
  QComboBox* cone = NewChoiceBox({"2.0", "2.5", "3.0"});
  auto* label = new QLabel();
  if (!table) BuildTable();
  // Painting is held until the last line of the method, so the half-filled row is not drawn.
  table->setUpdatesEnabled(false);

  TTabContent::AddRow(implant, false);
  table->setSortingEnabled(false);
  const int row = table->rowCount() - 1;

  // The box rounds what it shows: 2.32 mm reads 2.3 once setDecimals(1) has run. As valueChanged
  // is not connected yet, the implant keeps 2.32.
  height->setValue(HeightMm(implant));
  angle->setEditText(Number(implant->GetAbutmentAngle()));
  slider->SetValueSilently(qRound(implant->GetRotation()));
  readOut->setText(Number(qRound(implant->GetRotation())) + kDegree);
  cone->setEditText(Number(ConeMm(implant)));
  // Only height and angle are closed for an abutment with a mesh; cone and rotation stay open.
  // UpdateRow does not touch these two states, so a row must be added anew to show that a mesh has
  // come or gone.
  if (!implant->GetAbutmentSTLFile().isEmpty()) {
    height->setReadOnly(true);
    angle->setEnabled(false);
  }
  if (!implant->GetOriginalName().isEmpty())
    label->setText(implant->GetManufacturerName() + ", " + implant->GetModelName());
  height->setSuffix("mm");
  height->setSingleStep(1);
  height->setDecimals(1);
  // Without this, typing 12.5 would set the height to 1 and then 12 on the way; now valueChanged
  // waits for Enter, loss of focus or a step.
  height->setKeyboardTracking(false);
  slider->setSingleStep(1);
  slider->setOrientation(Qt::Horizontal);

  PlaceInCell(angle, row, 2, Qt::AlignHCenter);
  PlaceInCell(height, row, 1, Qt::AlignHCenter);
  // The slider must be widget 0 and the read-out widget 1 of this cell, because UpdateRow and
  // abutmentRotationSlot fetch them by these indices.
  PlaceInCell(slider, row, 3, Qt::AlignHCenter, 0);
  PlaceInCell(readOut, row, 3, Qt::AlignHCenter, 1);
  PlaceInCell(cone, row, 4, Qt::AlignHCenter, 0);
  PlaceInCell(label, row, 6, Qt::AlignLeft);
  label->setStyleSheet("QLabel { background-color: transparent; }");

  connect(height, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TTabContentAbutment::abutmentHeightSlot);
  connect(angle, &QComboBox::editTextChanged, this, &TTabContentAbutment::abutmentAngleSlot);
  connect(cone, &QComboBox::editTextChanged, this, &TTabContentAbutment::coneHeightSlot);
  connect(slider, &QSlider::valueChanged, this, &TTabContentAbutment::abutmentRotationSlot);
  connect(slider, &TAnimSlider::sliderMousePress, this, &TTabContentAbutment::abutmentRotationPressed);
  // The cast holds because NewChoiceBox installs a TLineEdit as the field of the box.
  connect(static_cast<TLineEdit*>(angle->lineEdit()), &TLineEdit::lineEditPressed, this,
          &TTabContentAbutment::abutmentAngleSlotTouched);
  // The slots find their implant through this binding. The angle's line edit is not bound itself,
  // so abutmentAngleSlotTouched goes through its parent box.
  for (QWidget* w : std::initializer_list<QWidget*>{height, angle, slider, cone}) BindToObject(w, implant, row);

  auto* colour = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kColourButton));
  auto* reset = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kDeleteButton));
  // The generic row's connections to this table are cut before the new ones are made; otherwise a
  // click would run the generic action as well, and on the last button that concerns the whole
  // object, not just its abutment.
  if (colour && reset) {
    disconnect(colour, &QAbstractButton::clicked, this, nullptr);
    disconnect(reset, &QAbstractButton::clicked, this, nullptr);
    colour->setToolTip(tr("Set abutment color"));
    reset->setToolTip(tr("Delete abutment"));
    colour->SetColor(implant->GetAbutmentColor());
    connect(colour, &QAbstractButton::clicked, this, &TTabContentAbutment::buttonColorSlot);
    connect(reset, &QAbstractButton::clicked, this, &TTabContentAbutment::buttonResetSlot);
  }
  // Hidden rather than removed, so the indices of the other buttons in the container stay valid.
  for (int index : {kVisibleButton, kLockButton})
    if (QWidget* button = WidgetAt(row, buttonColumn, index)) button->hide();

  if (QWidget* name = WidgetAt(row, 0, 0)) name->setFixedWidth(30);
  if (QWidget* buttons = table->cellWidget(row, buttonColumn)) buttons->setFixedWidth(100);
  table->horizontalHeader()->setMinimumSectionSize(100);
  SetupNameCell(row);
  table->setUpdatesEnabled(true);
}

// Nothing to lock here: the lock button of each row is hidden.
void TTabContentAbutment::SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) {}

// Goes through all rows without stopping at the first match and compares live objects, so a row
// whose object is gone is passed over.
void TTabContentAbutment::UpdateRow(TObject3D* object) {
  TImplant* implant = RowImplant(object);
  if (!implant || !table) return;
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    if (ObjectAtRow(row) != implant) continue;
    if (auto* angle = qobject_cast<QComboBox*>(WidgetAt(row, 2, 0))) {
      // Unblocked, setEditText would run abutmentAngleSlot, which would set the angle on the
      // implant again and redraw. The cone and height blocks below are there for the same reason.
      const QSignalBlocker quiet(angle);
      angle->setEditText(Number(implant->GetAbutmentAngle()));
    }
    if (auto* cone = qobject_cast<QComboBox*>(WidgetAt(row, 4, 0))) {
      const QSignalBlocker quiet(cone);
      cone->setEditText(Number(ConeMm(implant)));
    }
    if (auto* height = qobject_cast<QDoubleSpinBox*>(WidgetAt(row, 1, 0))) {
      const QSignalBlocker quiet(height);
      height->setValue(HeightMm(implant));
    }
    if (auto* slider = qobject_cast<TAnimSlider*>(WidgetAt(row, 3, 0))) slider->SetValueSilently(qRound(implant->GetRotation()));
    if (auto* readOut = qobject_cast<QLineEdit*>(WidgetAt(row, 3, 1))) {
      const QSignalBlocker quiet(readOut);
      readOut->setText(Number(qRound(implant->GetRotation())) + kDegree);
    }
    if (!implant->GetOriginalName().isEmpty()) {
      if (auto* label = qobject_cast<QLabel*>(WidgetAt(row, 6, 0))) {
        label->setText(implant->GetManufacturerName() + ", " + implant->GetModelName());
        label->setStyleSheet("QLabel { background-color: transparent; }");
      }
    }
  }
}

// ---- slots --------------------------------------------------------------------------------------

bool TTabContentAbutment::ReadComboValue(QComboBox* box, const QString& text, const QString& title,
                                         const QString& label, double maximum, int decimals, double current,
                                         double* value) {
  bool number = false;
  double read = text.toDouble(&number);
  bool obtained = number;
  if (!number) {
    // A cancelled question leaves the implant as it is, so the box shows what the implant has.
    QPointer<QComboBox> guard(box);
    const NumberAsker& asker = CurrentAsker();
    obtained = asker ? asker(title, label, 0, maximum, decimals, &read)
                     : AskWithDialog(title, label, 0, maximum, decimals, &read);
    // The row may have been rebuilt while the question was open. With the box gone nothing is
    // shown and *value stays unwritten.
    if (!guard) return false;
    if (!obtained) read = current;
  }
  // setEditText would otherwise emit editTextChanged and enter the calling slot a second time.
  const QSignalBlocker quiet(box);
  box->setEditText(Number(read));
  *value = read;
  // After a cancel this is false although *value holds the present value, so callers must test the
  // result before they set anything.
  return obtained;
}

// Choosing "Custom" and answering 12 sets the angle to 12 and leaves "12" in the box. The implant
// is guarded because it can be deleted during the question; the guard is tested after
// ReadComboValue has returned.
void TTabContentAbutment::ApplyAngle(QComboBox* box, const QString& text) {
  if (!box) return;
  auto* implant = dynamic_cast<TImplant*>(ObjectOf(box));
  double value = 0;
  const double current = implant ? implant->GetAbutmentAngle() : 0;
  QPointer<TImplant> guard(implant);
  if (ReadComboValue(box, text, tr("Abutment angle"), tr("Please set new angle:"), 90, 0, current, &value) && guard)
    guard->SetAbutmentAngle(value);
  Redraw();
}

void TTabContentAbutment::abutmentAngleSlot(QString text) { ApplyAngle(qobject_cast<QComboBox*>(sender()), text); }

void TTabContentAbutment::coneHeightSlot(QString text) {
  auto* box = qobject_cast<QComboBox*>(sender());
  if (!box) return;
  auto* implant = dynamic_cast<TImplant*>(ObjectOf(box));
  double value = 0;
  const double current = implant ? ConeMm(implant) : 0;
  QPointer<TImplant> guard(implant);
  if (ReadComboValue(box, text, tr("Cone height"), tr("Please set new cone height (in mm):"), 100, 1, current,
                     &value) &&
      guard)
    guard->SetAbutmentConeHeight(value);
  rowSelectSlot(box);
}

void TTabContentAbutment::abutmentHeightSlot(double value) {
  if (auto* implant = dynamic_cast<TImplant*>(ObjectOf(sender()))) implant->SetAbutmentHeight(value);
  Redraw();
}

// The value is the slider's absolute position in degrees, not a step from the last one.
void TTabContentAbutment::abutmentRotationSlot(int value) {
  QObject* from = sender();
  if (auto* implant = dynamic_cast<TImplant*>(ObjectOf(from))) {
    implant->RotateAboutAxis(value);
    // The row's read-out follows its slider.
    const QVariant row = from->property("rowNum");
    // A slider outside the table may carry a rowNum too, so the read-out changes only if the
    // sender really is the slider in that cell.
    if (row.isValid() && WidgetAt(row.toInt(), 3, 0) == from)
      if (auto* readOut = qobject_cast<QLineEdit*>(WidgetAt(row.toInt(), 3, 1))) readOut->setText(Number(value) + kDegree);
  }
  Redraw();
}

void TTabContentAbutment::buttonColorSlot() {
  auto* button = qobject_cast<TButton*>(sender());
  if (!button) return;
  button->showColorDialogue();
  // The implant is looked up after the colour dialogue has returned, not before, so the lookup
  // reflects deletions made meanwhile.
  if (auto* implant = dynamic_cast<TImplant*>(ObjectOf(button))) implant->SetAbutmentColor(button->GetColor());
  Redraw();
}

void TTabContentAbutment::buttonResetSlot() {
  auto* implant = dynamic_cast<TImplant*>(ObjectOf(sender()));
  if (vl::AskOkCancel(vl::MessageKind::Information, tr("Confirmation"),
                      tr("Are you sure you want to reset these settings?"), QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  // The rotation belongs to the implant itself, so a reset turns that back to 0 as well. The
  // abutment colour is kept.
  if (implant) {
    implant->SetAbutmentHeight(0);
    implant->SetAbutmentAngle(0);
    implant->RotateAboutAxis(0);
    implant->SetAbutmentConeHeight(0);
    implant->SetAbutmentName(QString());
    implant->SetAbutmentSTLFile(QString());
  }
  // Refilling builds the rows anew, which makes height and angle editable again now that the mesh
  // name is empty.
  FillTable(false);
  Redraw();
}

// A press on the field selects the row and applies the shown angle again. Selecting comes first
// and may cost the box its life, hence the guard.
void TTabContentAbutment::abutmentAngleSlotTouched() {
  auto* field = qobject_cast<QLineEdit*>(sender());
  auto* box = field ? qobject_cast<QComboBox*>(field->parentWidget()) : nullptr;
  if (!box) return;
  QPointer<QComboBox> guard(box);
  rowSelectSlot(box);
  if (guard) ApplyAngle(box, box->currentText());
}

void TTabContentAbutment::abutmentRotationPressed() {}
