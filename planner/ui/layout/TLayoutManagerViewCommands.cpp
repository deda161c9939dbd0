// TLayoutManager: what the toolbars ask of all visible slice views at once: fitting them to their
// images and whether any of them shows a slab.
#include "TLayoutManager.h"

#include "T2DProvider.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

std::vector<TWidget2D*> TLayoutManager::VisibleSliceViews() const {
  std::vector<TWidget2D*> views;
  for (TPresenterWindow* window : presenterWindows) {
    if (!window || !window->isVisible() || WindowImageType(window) == IMAGE_3D) continue;
    for (int i = 0; i < window->GetWidget2DCount(); ++i)
      if (TWidget2D* view = window->GetWidget2DAt(i)) views.push_back(view);
  }
  return views;
}

void TLayoutManager::FitSliceViews() {
  // A little smaller than the fit, so the image's border stays in sight (the zoom counts image
  // pixels per view pixel).
  constexpr double kMargin = 1.1;
  for (TWidget2D* view : VisibleSliceViews()) {
    view->FitToWindow();
    if (TPresenter2D* presenter = view->GetPresenter()) view->SetZoom(presenter->GetZoom() * kMargin);
  }
}

bool TLayoutManager::AnySlabView() const {
  for (TWidget2D* view : VisibleSliceViews()) {
    const T2DProvider* provider = view->GetProvider();
    if (provider && provider->GetFilterMode() != FILTER_MPR) return true;
  }
  return false;
}
