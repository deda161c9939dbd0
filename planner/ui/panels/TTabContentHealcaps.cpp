#include "TTabContentHealcaps.h"

#include "MessageSink.h"
#include "TButton.h"
#include "TImplant.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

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
