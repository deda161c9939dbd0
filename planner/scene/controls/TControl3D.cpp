/*
 * Holds the state shared by the view controls and links a control to the panes it works with.
 * ConnectToViews fills the view list from the current layout, and the receiver lookups and
 * SyncWindowLevel then walk that list, so they give useful results only after it has run.
 * IsActiveIn decides from the enabled flag, the layout type and, for some cases, the same list
 * whether a view is served. Problems go through ReportOnce and EndReport, which keep a set of open
 * texts so that repeated calls do not flood the log.
 */
#include "TControl3D.h"

#include "PlannerGlobals.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"

#include <cmath>

TControl3D::TControl3D() { TControl3D::Reset(); }

TControl3D::~TControl3D() = default;

void TControl3D::Reset() {
  TObject3D::Reset();
  enabled = 0;
  layoutType = 0;
  dragMode = 0;
  persistent = 1;
  tilt = 0;
  for (int i = 0; i < 3; ++i) centre[i] = dragDirection[i] = 0;
  widget3D = nullptr;
  crossSectionAngle = 0;
  noImplantAlignment = 0;
  color = QColor(246, 170, 51, 255);
  // Forgetting the open reports lets a problem that persists be logged again after a reset.
  reported.clear();
}

void TControl3D::SetSelected(int) { selected = 0; }

void TControl3D::ConnectToViews() {
  TPlannerServices& services = PlannerServices();
  if (services.HasLayoutManager()) layoutType = services.GetLayoutType();
  if (subType == _SECOND_THIN_SLAB) {
    // The second TMJ instance serves the four panes of the layout's current view group; without
    // a group it keeps the panes it has.
    std::vector<TPresenterWindow*> group;
    // The group is gathered before the old list is cleared; with no pane found the function can
    // return and leave views and widget3D as they were.
    for (int position = 0; position < 4; ++position)
      if (TPresenterWindow* pane = services.GetLayoutWindow(position)) group.push_back(pane);
    if (group.empty()) return;
    views.clear();
    for (TPresenterWindow* pane : group) AddView(pane);
    TPresenterWindow* fourth = services.GetLayoutWindow(3);
    widget3D = fourth ? fourth->GetWidget3D() : nullptr;
    return;
  }
  views.clear();
  widget3D = nullptr;
  const struct {
    int type;
    int includeHidden;
  } panes[] = {{AXIAL, 1}, {CORONAL, 1}, {SAGITTAL, 1}, {IMAGE_3D, 0}, {CPR, 0}};
  // The hidden flag is 1 for the three slice panes and 0 for the 3D and panoramic ones.
  for (const auto& pane : panes) AddView(services.GetPresenterWindow(pane.type, pane.includeHidden));
  if (TPresenterWindow* pane3D = services.GetPresenterWindow(IMAGE_3D, 0)) widget3D = pane3D->GetWidget3D();
  // This has to come last, since SyncWindowLevel walks the view list just built.
  if (type == _CONTRAST_CONTROL) SyncWindowLevel();
}

// The pane's central widget wins if it is a 2D view; otherwise, as with a null or differently
// typed one, the pane's own choice is returned, which callers test for null.
TWidget2D* TControl3D::CurrentWidget(TPresenterWindow* pane) {
  if (!pane) return nullptr;
  if (auto* widget = qobject_cast<TWidget2D*>(pane->GetCentralWidget())) return widget;
  return pane->GetWidget2D();
}

bool TControl3D::IsActiveIn(TWidget2D* view) {
  if (!enabled || !view || view->GetImageType() == IMAGE_3D || !view->HasImage()) return false;
  TPresenterWindow* pane = WindowOf(view);
  if (!pane || CurrentWidget(pane) != view) return false;
  // Tested before the switch, so the layout type has no influence on the second instance.
  if (subType == _SECOND_THIN_SLAB) return HasView(pane);
  switch (layoutType) {
    case 2:
    case 3:
    case 12:
    case 13:
    case 15:
    case 19:
      return true;
    case 11:
      return HasView(pane);
    default:
      return false;
  }
}

// The values are positions in the view list, not a running count: with axial, coronal, sagittal
// and 3D panes and the sender in the coronal one, out becomes 0 and 2 and the result is 2.
int TControl3D::GetReceiverIndices(std::vector<int>& out, TWidget2D* sender) const {
  out.clear();
  const std::vector<TPresenterWindow*> panes = GetViews();
  for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
    TPresenterWindow* pane = panes[i];
    if (pane->IndexOfWidget(sender) == -1 && pane->GetImageType() != IMAGE_3D) out.push_back(i);
  }
  return static_cast<int>(out.size());
}

int TControl3D::GetReceivers(TWidget2D* out[2], TWidget2D* sender) {
  out[0] = out[1] = nullptr;
  if (sender && sender->GetImageType() == CPR) {
    ReportOnce(QStringLiteral("CPR sender. possible wrong receiver count in TControl3D"));
  }
  int found = 0;
  for (TPresenterWindow* pane : GetViews()) {
    if (pane->IndexOfWidget(sender) != -1 || pane->GetImageType() == IMAGE_3D) continue;
    // A third receiver ends the search with the first two kept in out. This return leaves an open
    // report of the count as it is.
    if (found == 2) return 3;
    // The pane is counted even if its current widget is null, so a result of 2 does not promise
    // two usable pointers.
    out[found++] = CurrentWidget(pane);
  }
  const QString text = QStringLiteral("Invalid receiver count in TCoordinateSystem");
  if (found < 2) {
    ReportOnce(text);
  } else {
    EndReport(text);
  }
  return found;
}

void TControl3D::SyncWindowLevel() {
  TPresenterWindow* axialPane = PlannerServices().GetPresenterWindow(AXIAL, 1);
  TWidget2D* axial = CurrentWidget(axialPane);
  if (!axial) return;
  double width = 0, level = 0;
  axial->GetWindowLevel(width, level);
  for (TPresenterWindow* pane : GetViews()) {
    const int imageType = pane->GetImageType();
    TWidget2D* current = CurrentWidget(pane);
    if (!pane->isVisible() || imageType == IMAGE_3D || imageType == CPR || !current ||
        current->GetFilterMode() != 0)
      continue;
    // All views of the pane take the axial window, although only the current one was tested for
    // its filter mode.
    for (int i = 0; i < pane->GetWidget2DCount(); ++i)
      if (TWidget2D* widget = pane->GetWidget2DAt(i)) widget->SetWindowLevel(width, level);
    pane->UpdateWidgets();
  }
}

void TControl3D::ReportOnce(const QString& text) {
  if (reported.contains(text)) return;
  reported.insert(text);
  GlobalLog(text);
}

void TControl3D::EndReport(const QString& text) { reported.remove(text); }

int TControl3D::IsShownIn(TWidget2D*) { return enabled && visible ? 1 : 0; }

// Goes through the virtual IsShownIn, so a subclass that overrides that one changes drawing as
// well.
int TControl3D::IsDrawnIn(TWidget2D* widget) { return IsShownIn(widget); }

bool TControl3D::GetOriginAndOrientation(double[kFramePoints][3]) { return false; }

void TControl3D::GetCentre(double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = centre[i];
}

void TControl3D::SetCentre(const double point[3]) {
  // All three coordinates are tested before the first is written, so the centre is never left half
  // changed.
  if (!point || !std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return;
  for (int i = 0; i < 3; ++i) centre[i] = point[i];
}

void TControl3D::VolumeCentre(double out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (!xRawDataGlobal) return;
  // out first receives the extent and is then halved in place: 200, 200, 150 gives 100, 100, 75.
  xRawDataGlobal->GetModelExtent(out);
  for (int i = 0; i < 3; ++i) out[i] *= 0.5;
}
