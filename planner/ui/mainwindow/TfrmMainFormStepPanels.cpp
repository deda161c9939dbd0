// The pano layer step's brightness and contrast rows at work: they are made while the wizard
// pages are prepared (so their ranges are those of the volume loaded then) and re-window the 2D
// views through the contrast control.  While a row's handle is dragged the views render at
// interactive quality; the release of either row renders them once more at final quality.
#include "TfrmMainForm.h"

#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TVLSettingsSlider.h"
#include "TWidget2D.h"

#include <QSlider>

namespace {

constexpr int kInteractiveQuality = 1;
constexpr int kFinalQuality = 2;

// Interactive while the row's handle is dragged; a wheel step or a typed value has no release to
// follow it, so it renders at final quality at once.
int MoveQuality(const TVLSettingsSlider* row) {
  return row && row->slider()->isSliderDown() ? kInteractiveQuality : kFinalQuality;
}

}  // namespace

void TfrmMainForm::PrepareStepPanels() {
  // Makes both rows now, wired, with the ranges of the volume loaded at this moment.
  GetPanoramicLayerSlider(0);
}

void TfrmMainForm::selectPanoBrightnessChanged(int value) {
  auto* axial = tLayoutManager ? qobject_cast<TPresenterWindow2D*>(tLayoutManager->GetPresenterWindow(AXIAL, true))
                               : nullptr;
  if (!axial) return;
  double width = 0.0, level = 0.0;
  axial->GetWindowLevel(width, level);
  ApplyPanoWindow(width, value, MoveQuality(panoBrightnessSlider));
}

void TfrmMainForm::selectPanoContrastChanged(int value) {
  auto* axial = tLayoutManager ? qobject_cast<TPresenterWindow2D*>(tLayoutManager->GetPresenterWindow(AXIAL, true))
                               : nullptr;
  if (!axial) return;
  double width = 0.0, level = 0.0;
  axial->GetWindowLevel(width, level);
  ApplyPanoWindow(value, level, MoveQuality(panoContrastSlider));
}

void TfrmMainForm::panoContrastReleased() {
  auto* axial = tLayoutManager ? qobject_cast<TPresenterWindow2D*>(tLayoutManager->GetPresenterWindow(AXIAL, true))
                               : nullptr;
  if (!axial) return;
  double width = 0.0, level = 0.0;
  axial->GetWindowLevel(width, level);
  ApplyPanoWindow(width, level, kFinalQuality);
}

void TfrmMainForm::ApplyPanoWindow(double width, double level, int quality) {
  auto* contrast =
      tControl3DCollection ? qobject_cast<TContrastControl*>(tControl3DCollection->GetControl(_CONTRAST_CONTROL)) : nullptr;
  if (!contrast) return;
  // The control's views take the window (kept within its limits); they show it below.
  contrast->ApplyContrast(width, level, 1);
  for (TPresenterWindow* pane : contrast->GetViews()) {
    if (!pane || pane->GetImageType() == IMAGE_3D) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* view = pane->GetWidget2DAt(i);
      TPresenter2D* presenter = view ? view->GetPresenter() : nullptr;
      if (!presenter || !view->HasImage()) continue;
      // The slab views render their fast look while the row moves.  Only the window changed, so
      // the plane views window the values they cut last instead of cutting them again.
      presenter->SetInteractive(quality == kInteractiveQuality ? 1 : 0);
      presenter->RenderWindow();
      view->Draw(0);
    }
  }
}
