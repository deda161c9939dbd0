#include "IndicatorViews.h"

#include "TControl3D.h"
#include "TImageType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

namespace indicators {

namespace {

constexpr int kLayoutTMJ = 11;
constexpr int kSecondGroup = 28;

bool IsPlaneLayout(int layoutType) {
  switch (layoutType) {
    case 2: case 3: case 12: case 13: case 15: case 19: return true;
    default: return false;
  }
}

}  // namespace

int CurrentLayoutType() {
  TPlannerServices& services = PlannerServices();
  return services.HasLayoutManager() ? services.GetLayoutType() : 0;
}

TWidget2D* CurrentView(const TPresenterWindow* pane) {
  return pane ? qobject_cast<TWidget2D*>(pane->GetCentralWidget()) : nullptr;
}

TPresenterWindow* PaneOf(const TWidget2D* view) {
  return view ? qobject_cast<TPresenterWindow*>(view->parentWidget()) : nullptr;
}

bool IsActiveIn(TControl3D& control, TWidget2D* view) {
  if (!control.IsEnabled() || !view || view->GetImageType() == IMAGE_3D || !view->HasImage()) return false;
  TPresenterWindow* pane = PaneOf(view);
  if (!pane || CurrentView(pane) != view) return false;
  const int layoutType = CurrentLayoutType();
  if (control.GetSubType() == kSecondGroup || layoutType == kLayoutTMJ) return control.HasView(pane);
  return IsPlaneLayout(layoutType);
}

}  // namespace indicators
