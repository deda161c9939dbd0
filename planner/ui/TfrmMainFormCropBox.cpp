// The main window's switch for the 3D view's crop box.
#include "TfrmMainForm.h"

#include "TPresenter3D.h"
#include "TWidget3D.h"

#include <QAction>
#include <QToolBar>

void TfrmMainForm::BuildCropBoxAction() {
  if (cropBoxAction_ || !planBar_) return;
  planBar_->addSeparator();
  cropBoxAction_ = planBar_->addAction(tr("Crop Box"));
  cropBoxAction_->setObjectName("cropBoxAction");
  cropBoxAction_->setCheckable(true);
  cropBoxAction_->setEnabled(Get3DView() && Get3DView()->GetPresenter());
  connect(cropBoxAction_, &QAction::toggled, this, &TfrmMainForm::SetCropBoxShown);
}

void TfrmMainForm::SetCropBoxShown(bool on) {
  TWidget3D* view = Get3DView();
  TPresenter3D* presenter = view ? view->GetPresenter() : nullptr;
  if (!presenter) return;
  if (on) {
    // The view may have been built before the volume came: an uncropped volume gets the box on
    // its bounds; a cropped one shows the box where the user left it.
    if (!presenter->IsClippingBoxEnabled() || !presenter->IsClippingBoxReduced()) {
      view->ResetCropBox();
    }
    view->ShowCropBox();
  } else {
    view->HideCropBox();
  }
  if (cropBoxAction_ && cropBoxAction_->isChecked() != on) {
    const QSignalBlocker quiet(cropBoxAction_);
    cropBoxAction_->setChecked(on);
  }
  presenter->RequestRender(1);
  view->RenderAfterChange(false);
}
