/*
 * Decides in which 2D views an indicator control acts and whether the slab indicators are on. The
 * pane and view lookups answer null for a null argument or a widget of another class, so callers
 * can chain them and test once at the end.
 */
#include "IndicatorViews.h"

#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TFilterMode.h"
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

// A side view fails because its pane's current view is a different one. Without a layout manager
// the layout type is 0, which is no plane layout, so just the second group's controls can still
// act, in their registered panes.
bool IsActiveIn(TControl3D& control, TWidget2D* view) {
  if (!control.IsEnabled() || !view || view->GetImageType() == IMAGE_3D || !view->HasImage()) return false;
  TPresenterWindow* pane = PaneOf(view);
  if (!pane || CurrentView(pane) != view) return false;
  const int layoutType = CurrentLayoutType();
  if (control.GetSubType() == kSecondGroup || layoutType == kLayoutTMJ) return control.HasView(pane);
  return IsPlaneLayout(layoutType);
}

void SyncSlabIndicators(TControl3DCollection& controls, const std::vector<TPresenterWindow*>& panes) {
  bool planeSlab = false, panoramicSlab = false;
  for (const TPresenterWindow* pane : panes) {
    const TWidget2D* view = CurrentView(pane);
    if (!view || view->GetFilterMode() == FILTER_MPR) continue;
    const int imageType = pane->GetImageType();
    if (imageType == CPR) {
      panoramicSlab = true;
    } else if (imageType != IMAGE_3D) {
      planeSlab = true;
    }
  }
  // Both switches are set on every call, so an indicator also goes off once its last slab is gone.
  controls.EnableMPRMIPIndicator(planeSlab);
  controls.EnableCPRMIPIndicator(panoramicSlab);
}

}  // namespace indicators
