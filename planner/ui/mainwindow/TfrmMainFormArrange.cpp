// The main window's slots of the window arrangement: what a double-click on the titles of the 3D
// panel and of the superposition view does in the current layout.
#include "TfrmMainForm.h"

#include "DisconnectSignals.h"
#include "TClickLabel.h"
#include "Ui_TfrmMainFormClass.h"

namespace {

// The title's double click runs one main-window command; an earlier connection of the title goes.
void ConnectTitle(TfrmMainForm* window, TClickLabel* title, void (TfrmMainForm::*slot)()) {
  vl::kit::DisconnectOwnSignals(title);
  QObject::connect(title, &TClickLabel::doubleClicked, window, slot);
}

}  // namespace

void TfrmMainForm::connectlbl3DTop() {
  if (ui && ui->lbl3DTop) ConnectTitle(this, ui->lbl3DTop, &TfrmMainForm::FullScreenDoubleClick);
}

void TfrmMainForm::disconnectlbl3DTop() {
  if (ui && ui->lbl3DTop) vl::kit::DisconnectOwnSignals(ui->lbl3DTop);
}

void TfrmMainForm::connectlblSuperpositionTop(bool isStlRegistration) {
  if (!ui || !ui->lblSuperpositionTop) return;
  ConnectTitle(this, ui->lblSuperpositionTop,
               isStlRegistration ? &TfrmMainForm::toggleSTLRegistrationHalfScreen : &TfrmMainForm::FullScreenDoubleClick);
}

void TfrmMainForm::disconnectlblSuperpositionTop() {
  if (ui && ui->lblSuperpositionTop) vl::kit::DisconnectOwnSignals(ui->lblSuperpositionTop);
}
