/*
 * Draws the sections of the receiving cross-section panes into a panoramic or axial view and finds
 * the section under the mouse. Drawing and hit test both start from CrossSectionReceivers, and in
 * axial views both derive a section's line from its origin and normal through GetCentralAxis2D. A
 * hit leaves the pane in crossSectionPane.
 */
#include "TCPRCrossIndicator.h"

#include "Geometry2D.h"
#include "TCPRProvider.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"

TCPRCrossIndicator::TCPRCrossIndicator() { TCPRCrossIndicator::Reset(); }

TCPRCrossIndicator::~TCPRCrossIndicator() = default;

void TCPRCrossIndicator::Reset() {
  TCrossIndicator::Reset();
  type = _CPR_CROSS_SECTION_INDICATOR;
  name = "CPRCrossSectionIndicator";
}

void TCPRCrossIndicator::Draw(TWidget2D* widget, TPresenterWindow*) { DrawSender(widget); }

void TCPRCrossIndicator::DrawSender(TWidget2D* view) {
  if (!enabled || !view || view->GetImageType() == IMAGE_3D) return;
  for (TPresenterWindow2D* pane : CrossSectionReceivers(view)) DrawCrossSectionLines(pane, view);
}

// Both end points hold screen positions of the axial view on entry to and exit from the resize.
// They pass through that view's image coordinates because the wanted length is in image units: a
// section 400 pixels wide at a zoom of 0.5 gives a segment 200 units long, whatever the axial
// view's own zoom.
bool TCPRCrossIndicator::AxialSegment(TWidget2D* section, TWidget2D* view, double e1[2], double e2[2]) {
  TPresenter2D* own = section ? section->GetPresenter() : nullptr;
  TPresenter2D* target = view ? view->GetPresenter() : nullptr;
  if (!own || !target) return false;
  double origin[3], normal[3];
  section->GetOrigin(origin);
  section->GetNormal(normal);
  if (!GetCentralAxis2D(e1, e2, view, origin, normal, 8)) return false;
  const double visibleWidth = own->GetZoom() * section->width();
  double i1[2], i2[2];
  target->ScreenToImage(e1, i1);
  target->ScreenToImage(e2, i2);
  ResizeSegment2D(i1, i2, visibleWidth, 0);
  target->ImageToScreen(i1, e1);
  target->ImageToScreen(i2, e2);
  return true;
}

// A pane with a single view draws nothing.
void TCPRCrossIndicator::DrawCrossSectionLines(TPresenterWindow2D* pane, TWidget2D* view) {
  if (!pane || !view || view->GetImageType() == IMAGE_3D || pane->GetWidgetCount() <= 1) return;
  const int n = pane->GetWidgetCount();
  TWidget2D* current = pane->GetWidget2D();
  // Each section's line is found at its own panoramic column; the view's current column (where
  // the panoramic frame and the cursor stand) comes back afterwards.
  auto* panoramic = view->GetImageType() == CPR ? dynamic_cast<TCPRProvider*>(view->GetProvider()) : nullptr;
  const int column = panoramic ? panoramic->GetCurrentColumn() : 0;
  for (int i = 0; i < n; ++i) {
    TWidget2D* section = pane->GetWidget2DAt(i);
    if (!section) continue;
    if (view->GetImageType() == CPR) {
      if (section == current) continue;
      double origin[3];
      section->GetOrigin(origin);
      // Called for the column it selects in the panoramic provider, which DrawScoutLine then works
      // at. The projected origin itself is not read again, so the call must stay although its
      // result looks unused.
      view->ProjectToCPR(origin);
      DrawScoutLine(view, section, 7);
    } else if (view->GetImageType() == AXIAL) {
      double e1[2], e2[2];
      if (AxialSegment(section, view, e1, e2))
        view->DrawScreenLine(e1[0], e1[1], e2[0], e2[1], section->GetFrameColour(), 1);
    }
  }
  // Skipping a section must stay a continue: a return from inside the loop would leave the
  // panoramic view at the column of the last section drawn.
  if (panoramic) panoramic->SetCurrentColumn(column);
}

int TCPRCrossIndicator::FindPoint(const double pos[2], TWidget2D* widget) {
  // The collection asks with the press position before any move reached this control.
  const double* at = pos ? pos : mousePosition;
  if (!enabled || !widget || widget->GetImageType() == IMAGE_3D) return kNoHit;
  for (TPresenterWindow2D* pane : CrossSectionReceivers(widget)) {
    const int n = pane->GetWidgetCount();
    // The outermost sections alone are tested, the last one first, so where both lie near the
    // mouse the last one decides. The sections between them cannot be hit.
    for (int i : {n - 1, 0}) {
      TWidget2D* section = pane->GetWidget2DAt(i);
      double origin[3], normal[3], e1[2], e2[2];
      if (!section) continue;
      section->GetOrigin(origin);
      section->GetNormal(normal);
      if (GetCentralAxis2D(e1, e2, widget, origin, normal, 8) && PointNearSegment2D(e1, e2, at)) {
        crossSectionPane = pane;
        return 1;
      }
    }
  }
  return kNoHit;
}

int TCPRCrossIndicator::MousePress(QMouseEvent*, TWidget2D*) { return 0; }

int TCPRCrossIndicator::MouseMove(QMouseEvent*, TWidget2D*) { return 0; }
