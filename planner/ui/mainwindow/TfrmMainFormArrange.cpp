// The main window's slots of the window arrangement: what a double-click on the titles of the 3D
// panel and of the superposition view does in the current layout.
#include "TfrmMainForm.h"

#include "TClickLabel.h"
#include "Ui_TfrmMainFormClass.h"

#include <QMetaObject>

namespace {

// Connects the title's double-click to the main window's slot of that name, once the window has
// the slot (the maximising and half-screen slots come with the view commands).
void ConnectTitle(TfrmMainForm* window, TClickLabel* title, const char* slot) {
  QObject::disconnect(title, nullptr, nullptr, nullptr);
  const QByteArray signature = QByteArray(slot) + "()";
  if (window->metaObject()->indexOfSlot(signature.constData()) < 0) return;
  QObject::connect(title, &TClickLabel::doubleClicked, window,
                   [window, slot]() { QMetaObject::invokeMethod(window, slot); });
}

}  // namespace

void TfrmMainForm::connectlbl3DTop() {
  if (ui && ui->lbl3DTop) ConnectTitle(this, ui->lbl3DTop, "FullScreenDoubleClick");
}

void TfrmMainForm::disconnectlbl3DTop() {
  if (ui && ui->lbl3DTop) QObject::disconnect(ui->lbl3DTop, nullptr, nullptr, nullptr);
}

void TfrmMainForm::connectlblSuperpositionTop(bool isStlRegistration) {
  if (!ui || !ui->lblSuperpositionTop) return;
  ConnectTitle(this, ui->lblSuperpositionTop,
               isStlRegistration ? "toggleSTLRegistrationHalfScreen" : "FullScreenDoubleClick");
}

void TfrmMainForm::disconnectlblSuperpositionTop() {
  if (ui && ui->lblSuperpositionTop) QObject::disconnect(ui->lblSuperpositionTop, nullptr, nullptr, nullptr);
}
