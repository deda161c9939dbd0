/*
 * Keeps one labelled 3D point and shows it as a disc with text in panoramic views, where it can be
 * dragged. The position and the label text live in the marker object, so drawing, picking, moving
 * and saving all read them from there and depend on a marker having been made by SetMarker or by
 * loading. IsDrawnIn is the common gate for drawing and picking. A drag runs from MousePress
 * through MoveBy, which shifts the marker by world differences, to MouseUp.
 */
#include "TToothMarker.h"

#include "CXml.h"
#include "MessageBoxes.h"
#include "TBitmap.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "xMarker.h"

#include <QCoreApplication>
#include <QFont>
#include <QMouseEvent>

#include <cmath>

TToothMarker::TToothMarker() { TToothMarker::Reset(); }

// Defined here because the header only declares xMarker, and deleting it through the unique_ptr
// needs the complete type.
TToothMarker::~TToothMarker() = default;

void TToothMarker::Reset() {
  TItem3D::Reset();
  type = _TOOTH_MARKER;
  color = QColor(Qt::yellow);
  marker.reset();
}

// ---- the marker ----------------------------------------------------------------------------

void TToothMarker::SetMarker(const double point[3], const QString& label) {
  // Destroys the old marker first; the assignment alone would build the new one while the old one
  // still exists.
  marker.reset();
  marker = std::make_unique<xMarker>(PlannerServices().GetRenderWindow(), point, label,
                                     QColor(Qt::yellow), kMarkerSize);
  SetName(label);
}

void TToothMarker::GetPosition(double out[3]) {
  if (!marker) {
    ShowInformationMessage(QCoreApplication::translate("TToothMarker", "Invalid toothHandle"));
    return;
  }
  marker->GetPosition(out);
}

void TToothMarker::SetVisible(int value) {
  TItem3D::SetVisible(value);
  if (marker) marker->SetVisible(value);
}

// ---- drawing and picking -------------------------------------------------------------------

int TToothMarker::IsDrawnIn(TWidget2D* widget) {
  // Also tells Draw and FindPoint that a marker exists, which MarkerPixel relies on.
  return widget && widget->GetImageType() == CPR && visible && marker ? 1 : 0;
}

int TToothMarker::IsShownIn(TWidget2D* widget) { return IsDrawnIn(widget); }

void TToothMarker::MarkerPixel(TWidget2D* widget, double pixel[2]) const {
  // Works on a copy, so the marker itself does not move. Marker and widget must be valid. The
  // projection has to come before WorldToScreen, because it selects the panoramic sample on which
  // the point is mapped.
  double position[3];
  marker->GetPosition(position);
  widget->ProjectToCPR(position);
  widget->WorldToScreen(position, pixel);
}

void TToothMarker::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!IsDrawnIn(widget)) return;
  TBitmap* bitmap = widget->GetBitmap();
  if (!bitmap) return;
  double pixel[2];
  MarkerPixel(widget, pixel);
  bitmap->DrawGradientCircle(pixel[0], pixel[1], kDiscDiameter, color, true);

  const QFont labelFont = PlannerServices().GetLabelFont();
  // Takes over only the family and size of the label font; a bold or italic setting is dropped.
  bitmap->SetFont(QFont(labelFont.family(), labelFont.pointSize(), -1, false));
  const QString text = marker->GetText();
  // Measured after SetFont, since the width depends on the font just set.
  const int width = bitmap->TextWidth(text);
  // With the disc at (200, 100) and a text 30 pixels wide, the text starts at x 185 and y 86, the
  // fraction of 86.67 being cut off.
  bitmap->DrawShadowText(text, static_cast<int>(pixel[0] - width / 2),
                         static_cast<int>(pixel[1] - kLabelRise), color);
}

int TToothMarker::FindPoint(const double pos[2], TWidget2D* widget) {
  // A marker is picked only where it is drawn: a press in another view must not grab it unseen.
  if (!IsDrawnIn(widget)) return kNoHit;
  double pixel[2];
  MarkerPixel(widget, pixel);
  return IsWithinPickDistance(pixel, pos) ? kMarkerHit : kNoHit;
}

void TToothMarker::MoveBy(TWidget2D* widget, const double from[2], const double to[2]) {
  if (!marker || !widget) return;
  double a[3], b[3], position[3];
  widget->ScreenToWorld(from[0], from[1], a);
  widget->ScreenToWorld(to[0], to[1], b);
  marker->GetPosition(position);
  // Adding the difference instead of jumping to the cursor keeps the offset at which the disc was
  // grabbed: a marker at x 10, dragged from 11 to 14, lands at 13.
  for (int c = 0; c < 3; ++c) position[c] += b[c] - a[c];
  marker->SetPosition(position);
}

// ---- status and mouse ----------------------------------------------------------------------

void TToothMarker::ShowStatusText(int mode) {
  // QT_TRANSLATE_NOOP only marks the strings for extraction; the translation happens in the one
  // call at the end. Unknown codes return early, so text is not null there.
  const char* text = nullptr;
  switch (mode) {
    case 1:
      text = QT_TRANSLATE_NOOP("TToothMarker", "Move Object");
      break;
    case 3:
      text = QT_TRANSLATE_NOOP("TToothMarker", "Move Info");
      break;
    case 7:
      text = QT_TRANSLATE_NOOP("TToothMarker", "Rotate Object");
      break;
    case 13:
    case 23:
      text = QT_TRANSLATE_NOOP("TToothMarker", "Select Top of the Implant");
      break;
    default:
      return;
  }
  PlannerServices().ShowStatusMessage(QCoreApplication::translate("TToothMarker", text));
}

int TToothMarker::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = dragStart[0] = pos[0];
  mousePosition[1] = dragStart[1] = pos[1];
  const int r = FindPoint(pos, widget);
  if (r == kInfoBoxHit) {
    widget->setCursor(Qt::ArrowCursor);
    interactionMode = kModeMoveInfo;
    return 1;
  }
  // A right press on the disc does not start a drag; it falls through to idle and is left
  // unclaimed.
  if (r == kMarkerHit && event->button() != Qt::RightButton) {
    widget->setCursor(Qt::SizeAllCursor);
    interactionMode = kModeMovePoint;
    return 1;
  }
  interactionMode = kModeIdle;
  return 0;
}

int TToothMarker::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  // The marker is checked here because the drag branch reads it without going through IsDrawnIn.
  if (!event || !widget || !visible || !marker) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
  if (interactionMode == kModeMovePoint) {
    // The press and the current position map to 3D on the sample nearest the marker.
    double position[3];
    marker->GetPosition(position);
    // The projected copy is not used afterwards. The call matters for the sample it selects in the
    // view, on which MoveBy then converts both pixel positions.
    widget->ProjectToCPR(position);
    MoveBy(widget, dragStart, pos);
    // The next event measures from here, so each step adds only the way since the last one.
    dragStart[0] = std::round(pos[0]);
    dragStart[1] = std::round(pos[1]);
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kModeMovePoint);
    Refresh(widget, 0);
    return 1;
  }
  const int r = FindPoint(pos, widget);
  if (r == kInfoBoxHit) {
    widget->setCursor(Qt::ArrowCursor);
    ShowStatusText(kModeMoveInfo);
    return 1;
  }
  if (r == kMarkerHit) {
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kModeMovePoint);
    return 1;
  }
  return 0;
}

int TToothMarker::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (interactionMode == kModeMovePoint) {
    activePoint = -1;
    interactionMode = kModeIdle;
    if (widget) widget->setCursor(Qt::ArrowCursor);
  }
  return 0;
}

// ---- persistence ---------------------------------------------------------------------------

void TToothMarker::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TItem3D::SaveToXML(store, prefix);
  // Without a marker no position is written, and loading then falls back to the origin.
  if (marker) {
    double position[3];
    marker->GetPosition(position);
    store->SetDoubleArrayData(prefix + "ORIGIN", position, 3);
  }
}

void TToothMarker::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  // Comes first because the label below is taken from the object's name.
  TItem3D::LoadFromXML(store, prefix);
  double origin[3] = {0, 0, 0};
  // Read into a separate buffer, so a failed or partial read cannot leave odd values in the
  // origin. Infinite and not-a-number values count as unreadable too.
  double read[3];
  // A missing, short or broken position starts the marker at the origin rather than anywhere.
  if (store->GetDoubleArrayData(prefix + "ORIGIN", read, 3) == 0 && std::isfinite(read[0]) &&
      std::isfinite(read[1]) && std::isfinite(read[2])) {
    for (int c = 0; c < 3; ++c) origin[c] = read[c];
  }
  const QString label = name;
  marker.reset();
  marker = std::make_unique<xMarker>(PlannerServices().GetRenderWindow(), origin, label,
                                     QColor(Qt::yellow), kMarkerSize);
  SetName(label);
  // Hides only the 3D marker. The object's own visible flag, which IsDrawnIn reads, is not touched
  // here.
  marker->SetVisible(0);
}
