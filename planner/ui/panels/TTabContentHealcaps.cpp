/*
 * Shows the healing caps of the implants as table rows and lets the user colour, show, edit or
 * reset them. AddRow takes the generic row, adds the cap's name and an edit button, and turns the
 * generic buttons over to slots of its own. A slot finds its implant through the widget that sent
 * the signal, changes the implant and asks for a redraw; the table itself holds no cap data.
 * UpdateRow reads name and visibility back from the implant without starting a slot.
 */
#include "TTabContentHealcaps.h"

#include "MessageSink.h"
#include "TButton.h"
#include "TImplant.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>

void TTabContentHealcaps::BuildTable() {
  TTabContent::BuildTable();
  table->setColumnCount(4);
  table->setHorizontalHeaderLabels({"", tr("Healing cap"), tr("Attributes"), ""});
  table->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const int widths[] = {40, 170, 130, 23};
  for (int column = 0; column < 4; ++column) table->setColumnWidth(column, widths[column]);
  buttonColumn = 2;
  radioColumn = 3;
  table->horizontalHeader()->setStretchLastSection(true);
  // Only the display order changes: the radio column appears first, but its logical index stays 3,
  // so cell access goes on using radioColumn and buttonColumn as set above.
  table->horizontalHeader()->moveSection(3, 0);
}

void TTabContentHealcaps::AddRow(TObject3D* object, bool /*finishRow*/) {
  TImplant* implant = RowImplant(object);
  if (!implant) return;
  if (!table) BuildTable();
  table->setUpdatesEnabled(false);
  TTabContent::AddRow(implant, false);
  table->setSortingEnabled(false);
  // The generic row was appended, so it is the last one. Sorting stays off until SetupNameCell, as
  // a sort in between would make this index point at another implant.
  const int row = table->rowCount() - 1;

  auto* name = new QLabel(implant->GetSecondaryScanAbutmentName());
  name->setStyleSheet("QLabel { background-color: transparent; }");
  PlaceInCell(name, row, 1, Qt::AlignLeft);
  auto* edit = new TButton();
  edit->SetIcons(QCoreApplication::applicationDirPath() + "/../Resources-VL/18px/Edit18px.png", QString(), QString(),
                 QString(), QString());
  edit->setToolTip(tr("Edit healing cap"));
  StyleSmallButton(edit);
  PlaceInCell(edit, row, buttonColumn, Qt::AlignLeft, kEditButton);
  BindToObject(edit, implant, row);
  connect(edit, &QAbstractButton::clicked, this, &TTabContentHealcaps::editHealingCapSlot);

  auto* colour = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kColourButton));
  auto* visible = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kVisibleButton));
  auto* remove = qobject_cast<TButton*>(WidgetAt(row, buttonColumn, kDeleteButton));
  if (colour && visible && remove) {
    // The clicked signal is cut from this tab before the new slots are connected; otherwise one
    // click would run both the generic action and the healing-cap action.
    for (TButton* button : {colour, visible, remove}) disconnect(button, &QAbstractButton::clicked, this, nullptr);
    colour->setToolTip(tr("Set healing cap color"));
    remove->setToolTip(tr("Delete healing cap"));
    visible->setChecked(implant->GetSecondaryScanAbutmentObject() != nullptr);
    connect(colour, &QAbstractButton::clicked, this, &TTabContentHealcaps::buttonColorSlot);
    connect(visible, &QAbstractButton::clicked, this, &TTabContentHealcaps::buttonVisibleSlot);
    connect(remove, &QAbstractButton::clicked, this, &TTabContentHealcaps::buttonDeleteSlot);
  }
  if (QWidget* lock = WidgetAt(row, buttonColumn, kLockButton)) lock->hide();
  if (QWidget* field = WidgetAt(row, 0, 0)) field->setFixedWidth(30);
  // This sorts the table, so row may belong to another implant afterwards and must not be used
  // below.
  SetupNameCell(row);
  table->setUpdatesEnabled(true);
}

void TTabContentHealcaps::UpdateRow(TObject3D* object) {
  TImplant* implant = RowImplant(object);
  if (!implant || !table) return;
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    if (ObjectAtRow(row) != implant) continue;
    if (auto* name = qobject_cast<QLabel*>(WidgetAt(row, 1, 0))) name->setText(implant->GetSecondaryScanAbutmentName());
    if (auto* visible = qobject_cast<QAbstractButton*>(WidgetAt(row, buttonColumn, kVisibleButton))) {
      const QSignalBlocker quiet(visible);
      visible->setChecked(implant->GetSecondaryScanAbutmentObject() != nullptr);
    }
  }
}

void TTabContentHealcaps::SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) {}

void TTabContentHealcaps::buttonColorSlot() {
  auto* button = qobject_cast<TButton*>(sender());
  if (!button) return;
  button->showColorDialogue();
  if (auto* implant = dynamic_cast<TImplant*>(ObjectOf(button))) implant->SetHealingCapColor(button->GetColor());
  Redraw();
}

void TTabContentHealcaps::buttonVisibleSlot() {
  auto* button = qobject_cast<QAbstractButton*>(sender());
  auto* implant = dynamic_cast<TImplant*>(ObjectOf(button));
  if (implant) {
    // Qt flips a checkable button before it emits clicked, so isChecked() is already the state the
    // user wants: checked builds the cap, unchecked removes it.
    if (button->isChecked()) {
      implant->CreateHealingCap();
    } else {
      // The abutment shows in the healing cap's place.
      implant->DeleteHealingCap();
      implant->CreateAbutment();
    }
  }
  Redraw();
}

void TTabContentHealcaps::editHealingCapSlot() {
  if (auto* implant = dynamic_cast<TImplant*>(ObjectOf(sender()))) implant->editImplant();
  Redraw();
}

void TTabContentHealcaps::buttonDeleteSlot() {
  // The message box runs its own event loop, in which the implant could be deleted. The guarded
  // pointer then turns null and the reset is left out, while the table is still refilled.
  QPointer<TImplant> implant(dynamic_cast<TImplant*>(ObjectOf(sender())));
  if (vl::AskOkCancel(vl::MessageKind::Information, tr("Confirmation"),
                      tr("Are you sure you want to reset these settings?"), QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  if (implant) {
    implant->SetSecondaryScanAbutmentName(QString());
    implant->SetHealingCapSTLFile(QString());
  }
  FillTable(false);
  Redraw();
}
