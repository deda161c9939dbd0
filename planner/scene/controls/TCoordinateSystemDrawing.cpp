// TCoordinateSystem: drawing the cross into a view, by layout type.  The lines are recomputed from
// the panes' current planes on every paint.

#include "TCoordinateSystem.h"

#include "TBitmap.h"
#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Stubs reach from the border 1.8 times as far as the rotation handle (35 pixels in).
constexpr double kStubFactor = 1.8;

}  // namespace

// Paints the cross into one view. Layout types without a case draw nothing, and most cases stop
// unless GetReceivers finds exactly two receivers, since each of them stands for one line of the
// cross.
void TCoordinateSystem::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!IsActiveIn(widget)) return;
  FollowVolume();
  TWidget2D* receivers[2] = {nullptr, nullptr};
  switch (layoutType) {
    case 0:  // the plain row of views before the first layout
    case 2:
    case 3:
    case 11:
    case 12:
    case 21: {
      if (GetReceivers(receivers, widget) != 2) return;
      // Style 3 gives each line its rotation and end handles. A receiver in filter mode 4 gets no
      // line here, and the hit tests skip it in the same way.
      for (TWidget2D* receiver : receivers)
        if (receiver->GetFilterMode() != 4) DrawAxisLine(widget, receiver, 3, 1);
      if (displayMode == 3) DrawCenterTicksAll(widget);
      // The colours go in receiver order, because DrawRotationArc picks one of them by the
      // receiver half of rotationHandle.
      if (rotatingView == widget) DrawRotationArc(widget, GetLineColour(receivers[0]), GetLineColour(receivers[1]));
      return;
    }
    case 19: {
      TPresenterWindow* axialPane = PaneOfType(AXIAL);
      TWidget2D* axial = CurrentWidget(axialPane);
      // Without a visible axial view the pair of receivers is not asked for. The sagittal view
      // then shows the coronal line and any other view the sagittal one, with end handles but no
      // rotation handles.
      if (!axial || !axial->isVisible()) {
        const int view = widget->GetImageType();
        const int other = view == SAGITTAL ? CORONAL : SAGITTAL;
        if (TWidget2D* line = CurrentWidget(PaneOfType(other))) DrawAxisLine(widget, line, 6, 1);
        return;
      }
      if (GetReceivers(receivers, widget) != 2) return;
      // These codes must match those HitTestLineStub stores in hoveredLine: 1 coronal, 2 sagittal,
      // 3 for the rest.
      const auto code = [](TWidget2D* receiver) {
        const int t = receiver->GetImageType();
        return t == CORONAL ? 1 : t == SAGITTAL ? 2 : 3;
      };
      // The hovered line is drawn first at width 3, then both lines at width 1. The width takes
      // effect when DrawAxisLine draws whole lines; stubs are one pixel wide regardless.
      for (TWidget2D* receiver : receivers)
        if (hoveredLine != 0 && code(receiver) == hoveredLine) DrawAxisLine(widget, receiver, 0, 3);
      for (TWidget2D* receiver : receivers) DrawAxisLine(widget, receiver, 0, 1);
      return;
    }
    case 22: {
      if (GetReceivers(receivers, widget) != 2) return;
      // The sagittal line has end handles alone, so it shows no rotation icons, while the other
      // line gets both kinds.
      for (TWidget2D* receiver : receivers) DrawAxisLine(widget, receiver, receiver->GetImageType() == SAGITTAL ? 6 : 3, 1);
      return;
    }
    case 15: {
      const int view = widget->GetImageType();
      TWidget2D* axial = CurrentWidget(PaneOfType(AXIAL));
      // Just the sagittal and coronal views carry the axial line here. FindPoint matches this by
      // refusing hits in the axial view of this layout.
      if ((view != SAGITTAL && view != CORONAL) || !axial || !HasView(WindowOf(axial))) return;
      DrawAxisLine(widget, axial, 2, 1);
      DrawAxisLine(widget, axial, 4, 1);
      double origin[3];
      widget->GetOrigin(origin);
      widget->DrawCircle(origin, 6, color, color, false);
      return;
    }
    default:
      return;
  }
}

// Style selects the parts: 1 a plain full line, 2 a thick amber line, 4 rotation handles alone, 5
// end handles alone. Any other value draws the line as stubs or whole, after which 3 adds both
// kinds of handles, 6 adds end handles, and 0 adds nothing.
void TCoordinateSystem::DrawAxisLine(TWidget2D* view, TWidget2D* receiver, int style, int width) {
  if (!view || !receiver || !receiver->HasImage() || !view->isVisible()) return;
  const QColor colour = GetLineColour(receiver);
  double a[2], b[2];
  switch (style) {
    case 1:
      if (GetScoutLine(view, receiver, a, b, kBorderKind)) view->DrawScreenLine(a[0], a[1], b[0], b[1], colour, 1);
      return;
    case 2:
      if (!GetScoutLine(view, receiver, a, b, kBorderKind)) return;
      // Three passes one pixel apart in screen y thicken the line where it runs across the view.
      // The colour is fixed and does not follow the receiver.
      for (int shift : {0, 1, -1})
        view->DrawScreenLine(a[0], a[1] + shift, b[0], b[1] + shift, QColor(246, 170, 51), 1);
      return;
    case 4:
      DrawRotationHandles(view, receiver);
      return;
    case 5:
      DrawLineEndHandles(view, receiver);
      return;
    default:
      break;
  }
  double h1[2], h2[2];
  // Both point pairs must exist even for a whole line, which uses just the border pair. Display
  // mode 1 hides the line together with the handles of styles 3 and 6, but not styles 1, 2, 4 and
  // 5, which have returned by now.
  if (displayMode == 1 || !GetScoutLine(view, receiver, h1, h2, kRotationKind)) return;
  if (!GetScoutLine(view, receiver, a, b, kBorderKind)) return;
  // Display mode 3 keeps the stubs even at low resolution; mode 2 draws whole lines at any
  // resolution.
  const bool whole = (lowResolution || displayMode == 2) && displayMode != 3;
  if (whole) {
    view->DrawScreenLine(a[0], a[1], b[0], b[1], colour, width);
  } else {
    // Each stub runs from its border point through the rotation handle on the same side. With a
    // border point at x = 0 and the handle at x = 35, it ends at 1.8 * 35 = 63.
    const double* ends[2][2] = {{a, h1}, {b, h2}};
    for (const auto& end : ends) {
      const double* e = end[0];
      const double* h = end[1];
      view->DrawScreenLine(e[0], e[1], e[0] + kStubFactor * (h[0] - e[0]), e[1] + kStubFactor * (h[1] - e[1]),
                           colour, 1);
    }
  }
  if (style == 3) {
    DrawRotationHandles(view, receiver);
    DrawLineEndHandles(view, receiver);
  } else if (style == 6) {
    DrawLineEndHandles(view, receiver);
  }
}

// The icons sit at the kRotationKind points, the same ones HitTestRotationHandle compares with the
// mouse. Change both together, or the grab area leaves the icon.
void TCoordinateSystem::DrawRotationHandles(TWidget2D* view, TWidget2D* receiver) {
  if (!view || !receiver || receiver->GetFilterMode() == 4 || !view->GetBitmap()) return;
  double a[2], b[2];
  if (!GetScoutLine(view, receiver, a, b, kRotationKind)) return;
  const QString icon = QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/button-rotate-cw.png");
  const QColor colour = GetLineColour(receiver);
  view->GetBitmap()->DrawTintedIcon(a[0], a[1], icon, colour);
  view->GetBitmap()->DrawTintedIcon(b[0], b[1], icon, colour);
}

// The circles sit at the kBorderKind points that HitTestLineHandle tests.
void TCoordinateSystem::DrawLineEndHandles(TWidget2D* view, TWidget2D* receiver) {
  if (!view || !receiver || receiver->GetFilterMode() == 4 || !view->GetBitmap()) return;
  double a[2], b[2];
  if (!GetScoutLine(view, receiver, a, b, kBorderKind)) return;
  const QColor colour = GetLineColour(receiver);
  view->GetBitmap()->DrawGradientCircle(a[0], a[1], 18, colour, true);
  view->GetBitmap()->DrawGradientCircle(b[0], b[1], 18, colour, true);
}

void TCoordinateSystem::DrawCenterTicks(TWidget2D* view, TWidget2D* receiver) {
  if (!view || !receiver) return;
  double a[2], b[2];
  if (!GetScoutLine(view, receiver, a, b, kBorderKind)) return;
  // The ticks sit where the line passes the centre of the cross (a receiver's own origin may lie
  // anywhere on its plane).
  double origin[3], c[2];
  GetCentre(origin);
  view->WorldToScreen(origin, c);
  double s[2] = {b[0] - a[0], b[1] - a[1]};
  const double length = std::hypot(s[0], s[1]);
  // Written as a negated comparison so that a NaN length is rejected too, before the division
  // below.
  if (!(length > 1e-6)) return;
  s[0] /= length;
  s[1] /= length;
  const QColor colour = GetLineColour(receiver);
  // Each tick covers 20 to 60 pixels from the centre, which leaves a gap of 40 pixels around it.
  // With the centre at x = 200 on a horizontal line, the ticks span 140 to 180 and 220 to 260.
  for (int side : {-1, 1})
    view->DrawScreenLine(c[0] + side * 20 * s[0], c[1] + side * 20 * s[1], c[0] + side * 60 * s[0],
                         c[1] + side * 60 * s[1], colour, 1);
}

void TCoordinateSystem::DrawCenterTicksAll(TWidget2D* view) {
  TWidget2D* receivers[2];
  if (GetReceivers(receivers, view) != 2) return;
  for (TWidget2D* receiver : receivers) DrawCenterTicks(view, receiver);
}

// Shows the turn made so far, between rotationStart, stored when the handle was pressed, and the
// line end now nearest to the mouse. A rotation begun without a handle has rotationHandle below 0
// and gets no arc.
void TCoordinateSystem::DrawRotationArc(TWidget2D* view, const QColor& colour1, const QColor& colour2) {
  if (!view || rotationHandle < 0) return;
  double nearest[2];
  if (GetRotationStartPoint(view, nearest) < 0) return;
  double centreWorld[3], c[2];
  GetCentre(centreWorld);
  view->WorldToScreen(centreWorld, c);
  // Handles 0 and 1 belong to the first receiver, 2 and 3 to the second.
  view->DrawRotateAngle(c, nearest, rotationStart, rotationHandle < 2 ? colour1 : colour2);
}
