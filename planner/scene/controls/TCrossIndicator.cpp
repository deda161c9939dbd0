/*
 * Marks where the sections of a strip cut the other views, and lets the user change their spacing
 * by dragging an outer mark. Drawing and hit testing both start from CrossSectionReceivers, then
 * cut each section's plane with the view and keep the pieces at the border. FindPoint remembers
 * the pane it hit in crossSectionPane, and a press then starts the spacing drag on that pane. Each
 * move turns the mouse's distance from the middle section into a new spacing, so the release has
 * nothing left to apply.
 */
#include "TCrossIndicator.h"

#include "Geometry2D.h"
#include "TCrossSectionSeries.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QMouseEvent>

#include <cmath>

TCrossIndicator::TCrossIndicator() { TCrossIndicator::Reset(); }

TCrossIndicator::~TCrossIndicator() = default;

// The base reset runs first, as the values below replace what it sets.
void TCrossIndicator::Reset() {
  TControl3D::Reset();
  type = _CROSS_SECTION_INDICATOR;
  name = "CrossSectionIndicator";
  color = QColor(Qt::blue);
  crossSectionPane = nullptr;
}

// With an odd count the outer sections lie (count - 1) / 2 steps from the middle one. For 5
// sections and a distance of 10 the spacing is 2 * 10 / 4 = 5. The sign of the distance is
// dropped, so both outer ticks work alike, and a single section gives 0.
double TCrossIndicator::SpacingForDistance(double distance, int count) {
  return count > 1 ? 2 * std::abs(distance) / (count - 1) : 0.0;
}

// The indices refer to the list from GetViews, so both must come from the same state of the views.
// Panes of another class, with a single widget or without a strip are left out.
std::vector<TPresenterWindow2D*> TCrossIndicator::CrossSectionReceivers(TWidget2D* view) const {
  std::vector<TPresenterWindow2D*> out;
  std::vector<int> receivers;
  GetReceiverIndices(receivers, view);
  const std::vector<TPresenterWindow*> panes = GetViews();
  for (int index : receivers) {
    auto* pane = qobject_cast<TPresenterWindow2D*>(panes[static_cast<size_t>(index)]);
    if (pane && pane->GetWidgetCount() > 1 && pane->GetStrip()) out.push_back(pane);
  }
  return out;
}

void TCrossIndicator::Draw(TWidget2D* widget, TPresenterWindow*) { DrawSender(widget); }

void TCrossIndicator::DrawSender(TWidget2D* view) {
  if (!enabled || !view || view->GetImageType() == IMAGE_3D) return;
  for (TPresenterWindow2D* pane : CrossSectionReceivers(view)) DrawCrossSectionTicks(pane, view);
}

void TCrossIndicator::DrawCrossSectionTicks(TPresenterWindow2D* pane, TWidget2D* view) {
  if (!pane || !view || !pane->GetStrip()) return;
  const TCrossSectionSeries& strip = *pane->GetStrip();
  const int n = pane->GetWidgetCount();
  for (int i = 0; i < n; ++i) {
    double position[3], normal[3], p1[2], p2[2];
    // A section without a position or normal, or whose plane does not cut the view, is skipped and
    // the others are still drawn.
    if (!strip.GetPosition(i, position) || !strip.GetNormal(i, normal)) continue;
    if (!GetPlaneLine2D(p1, p2, view, position, normal, 0, 0)) continue;
    // Kind 5 gives the long ticks and 6 the short ones. With 7 sections, numbers 0, 3 and 6 are
    // long.
    const int kind = (i == 0 || i == n - 1 || i == n / 2) ? 5 : 6;
    double a1[2], a2[2], b1[2], b2[2];
    if (!GetBorderPieces(p1, p2, view, kind, a1, a2, b1, b2)) continue;
    TWidget2D* section = pane->GetWidget2DAt(i);
    // A tick takes the frame colour of its section's view, or the control's own colour if that
    // view is missing.
    const QColor colour = section ? section->GetFrameColour() : color;
    view->DrawScreenLine(a1[0], a1[1], b1[0], b1[1], colour, 1);
    view->DrawScreenLine(a2[0], a2[1], b2[0], b2[1], colour, 1);
  }
}

bool TCrossIndicator::HitOuterCrossSection(const double point[2], TPresenterWindow2D* pane, TWidget2D* view) {
  if (!enabled || !point || !pane || !view || pane->GetWidgetCount() <= 1 || !pane->GetStrip()) return false;
  const TCrossSectionSeries& strip = *pane->GetStrip();
  const int n = pane->GetWidgetCount();
  // Just the two outer sections can be grabbed. Kind 5 matches the long ticks drawn for them, and
  // either border piece counts as a hit.
  for (int i : {n - 1, 0}) {
    double position[3], p1[2], p2[2];
    if (!strip.GetPosition(i, position)) continue;
    if (!GetPlaneLine2D(p1, p2, view, position, strip.GetDirection(), 0, 0)) continue;
    double a1[2], a2[2], b1[2], b2[2];
    if (!GetBorderPieces(p1, p2, view, 5, a1, a2, b1, b2)) continue;
    if (PointNearSegment2D(a1, b1, point) || PointNearSegment2D(a2, b2, point)) return true;
  }
  return false;
}

int TCrossIndicator::FindPoint(const double pos[2], TWidget2D* widget) {
  // The collection asks with the press position before any move reached this control.
  const double* at = pos ? pos : mousePosition;
  if (!enabled || !widget || widget->GetImageType() == IMAGE_3D) return kNoHit;
  std::vector<int> receivers;
  // The view needs exactly two receivers, counted before those without a strip are left out.
  if (GetReceiverIndices(receivers, widget) != 2) return kNoHit;
  for (TPresenterWindow2D* pane : CrossSectionReceivers(widget)) {
    if (HitOuterCrossSection(at, pane, widget)) {
      // A hit changes the pane that the next drag works on; a miss leaves the earlier pane in
      // place.
      crossSectionPane = pane;
      return 1;
    }
  }
  return kNoHit;
}

int TCrossIndicator::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !enabled) return 0;
  dragStart[0] = mousePosition[0] = std::round(event->localPos().x());
  dragStart[1] = mousePosition[1] = std::round(event->localPos().y());
  // This call also stores the pane for the drag, so it has to come before the state is set.
  if (FindPoint(mousePosition, widget) < 0) return 0;
  interactionMode = kDragSpacing;
  return 1;
}

int TCrossIndicator::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !enabled || !widget) return 0;
  mousePosition[0] = std::round(event->localPos().x());
  mousePosition[1] = std::round(event->localPos().y());
  if (interactionMode == kDragSpacing) {
    TPresenterWindow2D* pane = crossSectionPane;
    const int n = pane ? pane->GetWidgetCount() : 0;
    TWidget2D* middle = pane ? pane->GetWidget2DAt(n / 2) : nullptr;
    // The move stays taken while the drag runs, even when the pane is gone or has too few sections
    // to space.
    if (!middle || n <= 1) return 1;
    double normal[3], origin[3], point[3], d[3];
    middle->GetNormal(normal);
    middle->GetOrigin(origin);
    widget->ScreenToWorld(mousePosition[0], mousePosition[1], point);
    for (int k = 0; k < 3; ++k) d[k] = point[k] - origin[k];
    // Measured along the middle section's normal, so moving the mouse along the tick itself does
    // not change the spacing.
    const double spacing = SpacingForDistance(Dot(normal, d), n);
    // SetSpacing gets millimetres: a spacing of 5 model units at 2 units per millimetre becomes
    // 2.5.
    const double unitsPerMm = pane->GetStrip()->GetModelUnitsPerMm();
    // Sections on top of each other show nothing new; the row keeps its last spacing then.
    if (spacing > 0 && unitsPerMm > 0) pane->SetSpacing(spacing / unitsPerMm);
    UpdateViewWidgets();
    return 1;
  }
  // No drag is running: over an outer tick the cursor shows the direction in which it can be
  // moved.
  if (FindPoint(mousePosition, widget) < 0 || !crossSectionPane) return 0;
  if (TWidget2D* current = crossSectionPane->GetWidget2D()) {
    double normal[3];
    current->GetNormal(normal);
    SetResizeCursor(widget, normal);
  }
  return 1;
}

// Ends the drag and leaves the spacing of the last move; the release position is not used.
int TCrossIndicator::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (interactionMode != kDragSpacing) return 0;
  interactionMode = kModeIdle;
  if (widget) widget->unsetCursor();
  return 1;
}
