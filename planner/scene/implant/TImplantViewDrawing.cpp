// TImplant: what the implant draws into a 2D view over its section outlines (the preview of a
// new implant's length, the prosthetic and implant axes, the info box with its leader line, the
// hotspots the mouse grabs, the rotation ring and angle, the navigation buttons), and the
// screen geometry those drawings share with the mouse handling.  GUI thread only.

#include "TImplant.h"
#include "ImplantCriticalBox.h"

#include "Geometry2D.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "MeasurementFormat.h"
#include "TBitmap.h"
#include "TImageType.h"
#include "TImplantVTK.h"
#include "TInfoBox.h"
#include "TItemNaviButtons.h"
#include "MessageSink.h"
#include "TNaviButtons.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <vector>

using implantmath::Along;
using implantmath::MmToModel;
using implantmath::ModelToMm;
using implantmath::Normalise;

namespace {

// The interaction states the drawing tells apart.
constexpr int kStateRotating = 7;
// While interactionMode has this value DrawSender draws nothing at all, not even the navigation
// buttons.
constexpr int kStateFirstPoint = 23;

const QColor kPivotOrange(246, 170, 51);

// Resolved from the executable's folder, not the working directory, so icons are found wherever
// the program is started from.
QString ResourcePath(const QString& name) {
  return QCoreApplication::applicationDirPath() + "/../Resources/" + name;
}

// The degree text of a rotation: whole degrees rounded up, then the degree sign.
QString DegreeLabel(double degrees) {
  // std::ceil goes towards plus infinity, so 12.1 reads 13 but -12.7 reads -12.
  return QString::number(std::ceil(degrees), 'g', 6) + QChar(0xB0);
}

}  // namespace

// ---- pure rules ---------------------------------------------------------------------------------

TImplant::DrawStyle TImplant::GetDrawStyle() const {
  DrawStyle style;
  style.outline = color;
  // An abutment without a valid colour of its own takes the body's colour.
  style.abutment = partColours[kAbutment].isValid() ? partColours[kAbutment] : color;
  if (selected) {
    // The wider pen goes to a tooth and to whatever is not a mesh object. Any other mesh object
    // stays at 2, so its selection shows through the undimmed alpha alone.
    style.penWidth = type == _TOOTH || subType != _MESH_OBJECT ? 3 : 2;
  } else {
    // Unselected objects fade to two thirds of their alpha: 255 becomes 170.
    style.outline.setAlpha(static_cast<int>(style.outline.alpha() / 1.5));
    style.abutment.setAlpha(static_cast<int>(style.abutment.alpha() / 1.5));
    style.penWidth = 2;
  }
  return style;
}

// The one rounding rule for a new implant's length: DrawPlacementPreview scales the line with it
// and PreviewLabel prints it, so line and text cannot disagree.
double TImplant::PreviewLengthMm(double distanceMm) { return RoundToHalf(distanceMm); }

QString TImplant::PreviewLabel(double distanceMm) {
  // The width of 3 is a minimum, so a longer value such as 12.5 is printed whole as 12.5mm.
  return QString("%1mm").arg(PreviewLengthMm(distanceMm), 3, 'f', 1, QChar(' '));
}

// A counter-clockwise turn on the screen is positive. With the centre at (0, 0), a press at (0,
// -10) above it and the mouse now at (10, 0) to its right, a1 is 0 and a2 is -90 degrees, so this
// clockwise drag gives -90.
double TImplant::ScreenRotationDegrees(const double centre[2], const double current[2], const double press[2]) {
  // Screen y points down: the angle from the ray to the current point to the ray to the press.
  const double a1 = std::atan2(current[1] - centre[1], current[0] - centre[0]);
  const double a2 = std::atan2(press[1] - centre[1], press[0] - centre[0]);
  // The difference of two atan2 results can reach 360 degrees either way, so it is wrapped into
  // -180 to 180. A press at 170 and a current angle of -170 give 340, which becomes -20.
  double degrees = (a2 - a1) * 180.0 / M_PI;
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  // Rounding noise is cut to zero here because DegreeLabel rounds up: a remainder of 1e-9 would
  // otherwise be shown as 1 degree.
  return std::abs(degrees) < 1e-6 ? 0.0 : degrees;
}

QString TImplant::RotationLabel(double degrees) { return DegreeLabel(degrees); }

// ---- info text ----------------------------------------------------------------------------------

QString TImplant::GetInfoText() {
  if (type != _IMPLANT) return QString();
  const QString separator = QString(" : ") + QChar(0xF8);
  // A body with an STL file is described by its original name, and its diameter and length are
  // left out.
  if (!stlFileName.isEmpty()) return name + separator + originalName;
  const double diameter = body ? ModelToMm(2 * body->GetRadius(1)) : 0.0;
  // One decimal, as the length: catalogue diameters such as 3.5 or 4.1 mm must not read as 4.
  return name + separator + FormatMillimetres(diameter, 1) + " x " + FormatMillimetres(GetImplantLength(), 1);
}

void TImplant::EnsureInfoBox() {
  // Implants placed by a drag or read from a project come without a box: it hangs at the apex,
  // clear of the crown side the user works on.
  if (tInfo || !body) return;
  tInfo = std::make_unique<TInfoBox>();
  tInfo->SetLineCount(1);
  double origin[3], platform[3], apex[3];
  BodyCentre(origin);
  GetPlatformPoint(platform);
  // The apex is the platform point mirrored through the body centre: with the centre at 0 and the
  // platform at 5 along the axis, it falls at -5.
  for (int i = 0; i < 3; ++i) apex[i] = 2 * origin[i] - platform[i];
  tInfo->SetAnchor(apex);
}

void TImplant::UpadteInfoText() {
  // Without a body EnsureInfoBox creates nothing, so a call with neither body nor box ends in the
  // error message below.
  EnsureInfoBox();
  if (!tInfo) {
    vl::implant::ShowCritical(QStringLiteral("tInfo is NULL in UpadteInfoText"));
    return;
  }
  // With bone density on, the density readings own the box's lines.
  if (GetBoneDensityFlag()) return;
  tInfo->SetLineCount(1);
  tInfo->SetLine(GetInfoText(), 0);
}

void TImplant::SetName(QString value) {
  TItem3D::SetName(value);
  // The name is part of the box text, so the text must follow it. The check on body avoids the
  // missing-box error for an item that has no mesh yet.
  if (body) UpadteInfoText();
}

// ---- geometry shared with the mouse -------------------------------------------------------------

void TImplant::GetProstheticAxisPoints(double base[3], double end[3], int platformOnly) {
  // Computes the axis in the body's local frame and then moves both ends to world space with the
  // actor's matrix. Without a body, base and end are left unset, so callers check body first.
  if (!body) return;
  // The setting is the length of the drawn axis in millimetres, 20 by default, and is converted
  // because everything below is in model units.
  const double h = MmToModel(ReadSettingInt("Implant", "Centerline_Height", 20));
  const double a = abutmentAngle * M_PI / 180.0;
  double localBase[3], localEnd[3];
  const TPolyObjectVTK* abutment = parts[kAbutment].get();
  if (!stlFileName.isEmpty()) {
    double bounds[6];
    body->GetPolyData()->GetBounds(bounds);
    // For a body from an STL file the axis runs along local z, and the top of its bounds is taken
    // as the platform.
    double z = bounds[5];
    if (!platformOnly) {
      if (abutment && abutment->IsVisible()) {
        double abutmentBounds[6];
        const_cast<TPolyObjectVTK*>(abutment)->GetPolyData()->GetBounds(abutmentBounds);
        // The abutment adds its full height less the two connection heights. With a body top at
        // 10, an abutment 6 high and connections of 1 each, the base lands at 14; without a
        // visible abutment it lands at 9.
        z += abutmentBounds[5] - abutmentBounds[4] - implantConnectionHeight - abutmentConnectionHeight;
      } else {
        z -= implantConnectionHeight;
      }
    }
    localBase[0] = (bounds[0] + bounds[1]) / 2;
    localBase[1] = (bounds[2] + bounds[3]) / 2;
    localBase[2] = z;
    // A fixation pin has no prosthetic axis, so both ends coincide. Code that needs a direction
    // from base to end must handle zero length, as GetRotateHandlePoints does.
    if (body->IsFixationPin()) {
      for (int i = 0; i < 3; ++i) localEnd[i] = localBase[i];
    } else {
      // Tilted by the abutment angle in the local x-z plane, then turned about the local z axis
      // by the abutment's rotation.
      const double x = std::sin(a) * h, y = 0.0;
      // This equals 270 degrees minus the abutment rotation, so at rotation 0 the tilt points
      // along local -y.
      const double turn = (360.0 - abutmentRotation - 90.0) * M_PI / 180.0;
      localEnd[0] = localBase[0] + x * std::cos(turn) - y * std::sin(turn);
      localEnd[1] = localBase[1] + x * std::sin(turn) + y * std::cos(turn);
      localEnd[2] = z + std::cos(a) * h;
    }
  } else {
    // The parametric body lies along local y with its platform at -y.
    const double length = body->GetLength();
    const double lift = platformOnly ? 0.0 : abutmentHeight;
    // Half the length reaches the platform and the lift goes on past it: a length of 10 with an
    // abutment height of 4 gives -9, and an untilted axis of 20 then ends at -29.
    const double y = -length / 2 - lift;
    localBase[0] = 0;
    localBase[1] = y;
    localBase[2] = 0;
    localEnd[0] = 0;
    localEnd[1] = y - std::cos(a) * h;
    localEnd[2] = -std::sin(a) * h;
  }
  vtkMatrix4x4* matrix = body->GetActor()->GetMatrix();
  // The fourth component of 1 makes the matrix apply its translation as well as its rotation.
  const double pb[4] = {localBase[0], localBase[1], localBase[2], 1};
  const double pe[4] = {localEnd[0], localEnd[1], localEnd[2], 1};
  double wb[4], we[4];
  matrix->MultiplyPoint(pb, wb);
  matrix->MultiplyPoint(pe, we);
  for (int i = 0; i < 3; ++i) {
    base[i] = wb[i];
    end[i] = we[i];
  }
}

bool TImplant::GetAbutmentNormal(double out[3]) {
  // Without implant mesh there is no axis to point along: nothing is set.
  if (!body) return false;
  double origin[3], second[3], base[3], end[3];
  if (type == _IMPLANT) {
    body->GetCenterlinePoints(origin, second);
  } else {
    for (int i = 0; i < 3; ++i) origin[i] = rotationPivot[i];
  }
  GetProstheticAxisPoints(base, end, 0);
  // The direction runs from the origin chosen above to the far end of the prosthetic axis, not
  // from that axis's own base, so it differs from the abutment's tilt alone.
  for (int i = 0; i < 3; ++i) out[i] = end[i] - origin[i];
  // Too short a vector has no usable direction. In that case out still holds the unnormalised
  // difference, so callers must look at the return value.
  if (std::sqrt(implantmath::Dot(out, out)) < 1e-5) {
    ShowWarning(tr("Invalid abutment normal"));
    return false;
  }
  Normalise(out);
  return true;
}

// A mesh object is grabbed at its rotation pivot, anything else at the body's position. On false,
// out is not set.
bool TImplant::GetHotspotScreenPosition(double out[2], TWidget2D* view) {
  if (!body || !view) return false;
  double p[3];
  if (subType == _MESH_OBJECT) {
    for (int i = 0; i < 3; ++i) p[i] = rotationPivot[i];
  } else {
    body->GetPosition(p);
  }
  view->ProjectToCPR(p);
  view->WorldToScreen(p, out);
  return true;
}

// Unlike the hotspot this needs no body, as the pivot is stored in the implant itself.
bool TImplant::GetPivotScreenPosition(double out[2], TWidget2D* view) {
  if (!view) return false;
  double p[3] = {rotationPivot[0], rotationPivot[1], rotationPivot[2]};
  view->ProjectToCPR(p);
  view->WorldToScreen(p, out);
  return true;
}

bool TImplant::GetRotateHandlePoints(double a[3], double b[3], int selector) {
  if (!body) return false;
  if (type == _TOOTH) {
    // The stored pivot is refreshed from the body here. Both handles of a tooth then share one
    // point, at the offset kept in rotationStart, and selector plays no part.
    body->GetPosition(rotationPivot);
    for (int i = 0; i < 3; ++i) a[i] = b[i] = rotationPivot[i] + rotationStart.offset[i] * rotationStart.offsetLength;
    return true;
  }
  const double s = MmToModel(5);
  double axis[3], second[3];
  body->GetAxis(axis, second);
  Normalise(axis);
  double base[3], end[3], d[3];
  GetProstheticAxisPoints(base, end, 1);
  for (int i = 0; i < 3; ++i) d[i] = base[i] - end[i];
  // When the prosthetic axis has no length, as for a fixation pin, the body's own axis stands in
  // for it.
  if (std::sqrt(implantmath::Dot(d, d)) <= 1e-5) {
    for (int i = 0; i < 3; ++i) d[i] = -axis[i];
  } else {
    Normalise(d);
  }
  double c1[3], c2[3];
  body->GetCenterlinePoints(c1, c2);
  if (selector) {
    // Both handles are moved 5 mm clear of the points they belong to: a from the first centerline
    // point against the body axis, b from the platform towards the end of the prosthetic axis,
    // since d points from that end back to the base.
    Along(c1, axis, -s, a);
    Along(base, d, -s, b);
  } else {
    for (int i = 0; i < 3; ++i) {
      a[i] = c2[i];
      b[i] = (base[i] + end[i]) / 2;
    }
  }
  return true;
}

bool TImplant::GetRotationOrigin(double out[3], int selector) {
  if (!body) return false;
  // Teeth and other objects turn about the stored pivot, whatever the selector says.
  if (type != _IMPLANT) {
    for (int i = 0; i < 3; ++i) out[i] = rotationPivot[i];
    return true;
  }
  // Selector 1 turns the implant about its platform, without the abutment's height; selector 2
  // about the first centerline point.
  if (selector == 1) {
    double end[3];
    GetProstheticAxisPoints(out, end, 1);
    return true;
  }
  if (selector == 2) {
    double second[3];
    body->GetCenterlinePoints(out, second);
    return true;
  }
  // Any other selector is reported to the user. DrawHandles calls this on each draw while
  // rotating, so the selector must be set before that state is entered.
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Critical;
  box.parent = PlannerServices().GetMainWindow();
  box.title = tr("Error");
  box.text = tr("Rotate origin not defined");
  box.buttons = QMessageBox::Ok;
  vl::ShowMessage(box);
  return false;
}

bool TImplant::GetRotationRingSize(double out[2], TWidget2D* view) {
  if (!body || !view) return false;
  double position[3], c1[3], c2[3];
  body->GetPosition(position);
  body->GetCenterlinePoints(c1, c2);
  double diff[3] = {c2[0] - position[0], c2[1] - position[1], c2[2] - position[2]};
  const double c = std::sqrt(implantmath::Dot(diff, diff));
  view->ProjectToCPR(rotationPivot);
  double x[3], moved[3], s1[2], s2[2];
  view->GetXAxis(x);
  // Stepping the distance c along the view's x axis and measuring the gap on screen turns a model
  // length into pixels at the current zoom.
  Along(rotationPivot, x, c, moved);
  view->WorldToScreen(rotationPivot, s1);
  view->WorldToScreen(moved, s2);
  const double d = std::hypot(s2[0] - s1[0], s2[1] - s1[1]);
  // A projected distance of 100 pixels gives 50 and 80. DrawHandles uses the second value as the
  // ring's diameter.
  out[0] = d / 2;
  out[1] = d / 2 + 30;
  return true;
}

// ---- drawing ------------------------------------------------------------------------------------

void TImplant::DrawPlacementPreview(TWidget2D* view, const DrawStyle&) {
  TBitmap* bitmap = view->GetBitmap();
  if (!bitmap) {
    vl::implant::ShowCritical(QStringLiteral("((TWidget2D*)Sender)->tBitmap is NULL in DrawSender"));
    return;
  }
  // During placement there may be no body, and EnsureInfoBox makes no box without one, so the box
  // must already exist when this is called.
  if (!tInfo) {
    vl::implant::ShowCritical(QStringLiteral("tInfo is NULL in DrawSender"));
    return;
  }
  const double* first = placementPoints[0];
  const double* second = placementPoints[1];
  double diff[3] = {second[0] - first[0], second[1] - first[1], second[2] - first[2]};
  const double d = ModelToMm(std::sqrt(implantmath::Dot(diff, diff)));
  const double r = PreviewLengthMm(d);
  // Stretches the dragged line to the rounded length. If 11.3 mm rounds to 11.5, t is about 1.018
  // and the line ends a little beyond the second point. A zero drag keeps t at 1 and avoids
  // dividing by zero.
  const double t = d > 0 ? r / d : 1.0;
  double end[3];
  Along(first, diff, t, end);
  const QColor red(255, 0, 0);
  view->DrawProjectedLine(first, end, red);
  double s1[2], s2[2];
  view->WorldToScreen(first, s1);
  view->WorldToScreen(end, s2);
  bitmap->DrawGradientCircle(s1[0], s1[1], 6, red, true);
  bitmap->DrawGradientCircle(s2[0], s2[1], 6, red, true);
  // The unrounded distance is passed because PreviewLabel does the rounding.
  tInfo->SetLine(PreviewLabel(d), 0);
  tInfo->Draw(view);
}

void TImplant::DrawCenterline(TWidget2D* view) {
  if (!body || !view) return;
  QColor colour = color;
  // Integer division: an alpha of 255 becomes 63, which keeps the axes faint over the image.
  colour.setAlpha(colour.alpha() / 4);
  double base[3], end[3];
  GetProstheticAxisPoints(base, end, 0);
  view->DrawLine(base, end, colour, 2);
  double c1[3], c2[3];
  body->GetCenterlinePoints(c1, c2);
  view->DrawLine(c1, c2, colour, 2);
  // The cast also yields null when there are no buttons, and the angle then stays hidden.
  auto* buttons = dynamic_cast<TItemNaviButtons*>(GetNaviButtons());
  if (buttons && buttons->GetButtons()->IsUnfolded()) DrawImplantAngleOnCrossSection(view);
}

void TImplant::DrawImplantAngleOnCrossSection(TWidget2D* view) {
  if (!view || ReadSettingInt("Implant", "ShowBLAngle", 0) == 0 || view->GetImageType() != 1) return;
  if (!body) {
    vl::implant::ShowCritical(QStringLiteral("implantHandle is NULL in DrawImplantAngleOnCrossSection"));
    return;
  }
  TBitmap* bitmap = view->GetBitmap();
  if (!bitmap) return;
  const double m = MmToModel(30);
  double p[3], axis[3], second[3], y[3];
  body->GetPosition(p);
  body->GetAxis(axis, second);
  Normalise(axis);
  const double length = body->GetLength();
  view->GetYAxis(y);
  Normalise(y);
  // Rounding can push the product of two unit vectors just past 1, where acos returns NaN.
  const double cosine = std::max(-1.0, std::min(1.0, implantmath::Dot(axis, y)));
  // The view axis is flipped when it points away from the implant, so the angle shown is at most
  // 90 degrees: 120 becomes 60.
  if (std::acos(cosine) > 1.570796327) {
    for (double& v : y) v = -v;
  }
  double s[3], e1[3], e2[3];
  // Both arms start half a length behind the body's position and run 30 mm past the body's length.
  // For a 10 mm implant that makes arms of 40 mm, the first ending 35 mm beyond the position.
  Along(p, axis, -length / 2, s);
  Along(s, axis, length + m, e1);
  Along(s, y, length + m, e2);
  const QColor yellow(255, 255, 0);
  view->DrawLine(e1, s, yellow, 1);
  view->DrawLine(e2, s, yellow, 1);
  double ss[2], se1[2], se2[2];
  view->WorldToScreen(s, ss);
  view->WorldToScreen(e1, se1);
  view->WorldToScreen(e2, se2);
  view->DrawAngleArc(ss, se1, se2, yellow, 2.0);
  if (QWidget* window = PlannerServices().GetMainWindow()) {
    const QFont main = window->font();
    bitmap->SetFont(main.family(), main.pointSize(), QFont::Normal, false);
  }
  // Worked out again instead of reusing cosine, which dates from before y may have been flipped.
  const double degrees = std::acos(std::max(-1.0, std::min(1.0, implantmath::Dot(axis, y)))) * 180.0 / 3.141592654;
  bitmap->DrawShadowText(DegreeLabel(degrees), static_cast<int>(se1[0]), static_cast<int>(se1[1]),
                         QColor(255, 255, 255));
}

void TImplant::DrawInfoBox(TWidget2D* view) {
  if (!tInfo || !body) return;
  // Bone density readings use the same box, so it is drawn for them even when the info text is
  // switched off.
  if (!IsInfoVisible() && !GetBoneDensityFlag()) return;
  QColor white(255, 255, 255, selected || view->IsReportMode() != 0 ? 251 : 50);
  // Refreshed on each draw, so changes in length or diameter appear without a separate call.
  UpadteInfoText();
  tInfo->SetTextColor(white);
  tInfo->Draw(view);
  double p[3], anchor[3];
  body->GetPosition(p);
  tInfo->GetAnchor(anchor);
  view->DrawTranslucentLine(p, anchor, white, 2);
}

void TImplant::DrawHandles(TWidget2D* view, const DrawStyle& style) {
  TBitmap* bitmap = view->GetBitmap();
  if (!bitmap) return;
  const QString hotspotIcon = ResourcePath("hotspots/H03.png");
  const QColor hotspot = style.outline;
  double h[2];
  if (subType == _MESH_OBJECT) {
    if (GetHotspotScreenPosition(h, view)) bitmap->DrawTintedIcon(h[0], h[1], hotspotIcon, hotspot);
    double c[2], ring[2];
    GetPivotScreenPosition(c, view);
    bitmap->DrawGradientCircle(c[0], c[1], 12, kPivotOrange, true);
    if (GetRotationRingSize(ring, view)) {
      const QColor blue(0, 0, 255);
      // Neighbouring diameters make the ring look thicker: for 80 it is drawn at 80 and 81, and
      // layout 19 adds 79 and 82.
      std::vector<double> diameters = {ring[1], ring[1] + 1};
      if (PlannerServices().GetLayoutType() == 19) {
        diameters.push_back(ring[1] - 1);
        diameters.push_back(ring[1] + 2);
      }
      for (double d : diameters) bitmap->DrawCircle(c[0], c[1], d, QColor(), blue, true, 1);
    }
  } else {
    double a[3], b[3], sa[2], sb[2];
    if (GetRotateHandlePoints(a, b, 1)) {
      const QString rotateIcon = ResourcePath("button-rotate-cw.png");
      view->WorldToScreen(a, sa);
      view->WorldToScreen(b, sb);
      bitmap->DrawTintedIcon(sa[0], sa[1], rotateIcon, hotspot);
      bitmap->DrawTintedIcon(sb[0], sb[1], rotateIcon, hotspot);
    }
    if (GetHotspotScreenPosition(h, view)) bitmap->DrawTintedIcon(h[0], h[1], hotspotIcon, hotspot);
  }

  if (interactionMode == kStateRotating) {
    if (subType == _MESH_OBJECT) {
      double ring[2], c[2];
      // DrawSender has already returned when there is no body, so both calls fill their arrays.
      GetRotationRingSize(ring, view);
      GetPivotScreenPosition(c, view);
      double p1[2] = {mousePosition[0], mousePosition[1]};
      double p2[2] = {dragStart[0], dragStart[1]};
      double keep[2] = {c[0], c[1]};
      // The press point is brought onto the ring, hence half of the diameter. It works on copies,
      // so dragStart and the centre c keep their values, and moving the point along its own ray
      // does not change the angle printed below.
      ResizeSegment2D(keep, p2, ring[1] * 0.5, 1);
      const QColor blue(0, 0, 255);
      view->DrawScreenLine(c[0], c[1], p1[0], p1[1], blue, 1);
      view->DrawScreenLine(c[0], c[1], p2[0], p2[1], blue, 1);
      bitmap->DrawShadowText(RotationLabel(ScreenRotationDegrees(c, p1, p2)), static_cast<int>(p2[0]),
                             static_cast<int>(p2[1]), QColor(255, 255, 255));
    } else {
      double origin[3], s[2];
      if (GetRotationOrigin(origin, rotationOriginSelector)) {
        view->WorldToScreen(origin, s);
        bitmap->DrawGradientCircle(s[0], s[1], 12, hotspot, true);
      }
    }
  }
  PlaceNaviButtons(view);
}

void TImplant::PlaceNaviButtons(TWidget2D* view) {
  auto* control = dynamic_cast<TItemNaviButtons*>(GetNaviButtons());
  if (!control) return;
  TNaviButtons* buttons = control->GetButtons();
  double h[2];
  // This fails when there is no body, which is why the lines below can use body without a check of
  // their own.
  if (!GetHotspotScreenPosition(h, view)) return;
  // An implant gets the rotation control only when its abutment is tilted and has a height.
  const bool showRotation = type == _TOOTH || (abutmentAngle != 0 && abutmentHeight != 0);
  if (showRotation) buttons->SetRotation(body->GetRotationAngle());
  // A fixation pin of type _IMPLANT gets neither size buttons nor arrows.
  const bool showSize = (type == _TOOTH || type == _IMPLANT) && !body->IsFixationPin();
  const bool showArrows = type != _IMPLANT;
  // The buttons belong to one view; the view that draws them first takes them.
  if (!control->GetView()) control->SetView(view);
  buttons->Place(view, QPointF(h[0], h[1]), showRotation, showSize, showArrows, showArrows);
}

void TImplant::DrawSender(TWidget2D* view) {
  if (!view || interactionMode == kStateFirstPoint || !visible) return;
  // The buttons are built on the first draw that needs them, ahead of PlaceNaviButtons, which only
  // positions them.
  if (auto* control = dynamic_cast<TItemNaviButtons*>(GetNaviButtons())) {
    if (!control->GetButtons()->IsBuilt()) control->GetButtons()->Build();
  }
  EnsureInfoBox();
  const DrawStyle style = GetDrawStyle();
  // Tested before body, because a new implant is previewed while its mesh may not exist yet.
  if (interactionMode == kModePlacing) {
    DrawPlacementPreview(view, style);
    return;
  }
  if (!body) {
    vl::implant::ShowCritical(QStringLiteral("implantHandle is NULL in DrawSender"));
    return;
  }
  // The decorations belong to views that cut the implant mesh.
  if (!body->GetViewSection(view)) return;
  if (!(implantType == 0 || implantType == 1 || subType == _MESH_OBJECT)) return;
  // Later drawings cover earlier ones, so the axes come first and the handles the user grabs come
  // last.
  if (type == _IMPLANT) DrawCenterline(view);
  if (!body->IsFixationPin()) DrawInfoBox(view);
  // A disabled object still shows its axes and info box but offers no hotspot.
  if (enabled) {
    if (selected) {
      DrawHandles(view, style);
    } else if (TBitmap* bitmap = view->GetBitmap()) {
      double h[2];
      if (GetHotspotScreenPosition(h, view))
        bitmap->DrawTintedIcon(h[0], h[1], ResourcePath("hotspots/H03.png"), style.outline);
    }
  }
}
