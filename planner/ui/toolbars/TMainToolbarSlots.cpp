// TMainToolbar: the window/level preset, view and tool slots.  The buttons, menus and the main
// window already reach them; what they do comes with the preset editor and the view and tool
// actions, so for now they leave everything as it is.

#include "TMainToolbar.h"

#include "TVLButton.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QMenu>


void TMainToolbar::ClippingPlanesOn() {}
void TMainToolbar::ClippingPlanesOff() {}
void TMainToolbar::toggleClippPlanes() {}
void TMainToolbar::normalCoordinates() {}
void TMainToolbar::hideCoordinates() {}
void TMainToolbar::showCoordinates() {}
void TMainToolbar::smallCoordinates() {}
void TMainToolbar::bookmarkClick() {}
void TMainToolbar::ShowToolMenu() {}
void TMainToolbar::mnuBookmarkTriggered(QAction* /*action*/) {}
void TMainToolbar::volumeTemplateClick() {}
void TMainToolbar::mnuVolumeTemplatesTriggered(bool /*checked*/) {}
void TMainToolbar::ShowContextMenu(QPoint /*point*/) {}
void TMainToolbar::deleteActionTriggered(bool /*checked*/) {}
void TMainToolbar::takeScreenshot() {}
void TMainToolbar::btnTutorialSlot() {}
void TMainToolbar::btnExitSlot() {}
void TMainToolbar::openRuler(bool /*checked*/) {}
void TMainToolbar::openAnnotation(bool /*checked*/) {}
void TMainToolbar::openAngle(bool /*checked*/) {}
void TMainToolbar::openPoly(bool /*checked*/) {}
void TMainToolbar::openDeleteanntotation(bool /*checked*/) {}
void TMainToolbar::annotationFinish() {}
void TMainToolbar::distanceFinish() {}
void TMainToolbar::angleFinish() {}
void TMainToolbar::polyFinish() {}
// Sculpting finished: the 3D bar's sculpting button goes off.
void TMainToolbar::sculptingFinish() {
  if (frmmainform && frmmainform->ui && frmmainform->ui->sculptingBtn) frmmainform->ui->sculptingBtn->setChecked(false);
}
void TMainToolbar::toggleContrast(bool /*checked*/) {}
void TMainToolbar::toggle3DToolbar(bool /*checked*/) {}
void TMainToolbar::toggleFlyCamera() {}
void TMainToolbar::textIconActSelected(bool /*checked*/) {}
void TMainToolbar::WLOnMiddleButtonClicked(bool /*checked*/) {}
void TMainToolbar::screenCaptureDialogClicked(bool /*checked*/) {}
void TMainToolbar::ShowFilterImageDialog(bool /*checked*/) {}
void TMainToolbar::ShowVolumeMeasurement(bool /*checked*/) {
  if (frmmainform) frmmainform->StartVolumeMeasurement();
}
void TMainToolbar::exportSeries() {}
