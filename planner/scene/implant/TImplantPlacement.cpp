// TImplant: placing a new implant between two points or at a click, resizing the parametric
// implant and turning the implant about pivots.

#include "TImplant.h"

#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TInfoBox.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"

#include <cmath>

using implantmath::Along;
using implantmath::Cross;
using implantmath::Dot;
using implantmath::MmToModel;
using implantmath::ModelToMm;
using implantmath::Normalise;
using implantmath::RotateAbout;

namespace {

// Places a new implant from a click or a pair of points, resizes a parametric body and turns the
// whole implant about a pivot. A click is first made into two placement points, whose midpoint,
// direction and distance become the pose and length. Sizing and turning share one pattern: change
// or turn the meshes, work out where the centre must then lie, and hand that to SetPosition.
// Angles are radians except where meshes are turned, which takes degrees. Dragging a tooth also
// relies on the pose that BeginRotation recorded at the press.
constexpr double kPi = 3.141592654;
// How far behind the click a new implant's second point lies (model units), and a pin's.
constexpr double kClickSpan = 30.0;
constexpr double kPinClickSpan = 46.0;

double Length(const double v[3]) { return std::sqrt(Dot(v, v)); }

// The signed angle from (a - pivot) to (b - pivot) about the axis (radians).
double AngleAbout(const double pivot[3], const double a[3], const double b[3], const double axis[3]) {
  double u[3], v[3], n[3] = {axis[0], axis[1], axis[2]};
  for (int i = 0; i < 3; ++i) {
    u[i] = a[i] - pivot[i];
    v[i] = b[i] - pivot[i];
  }
  // An axis without length defines no turn, so the angle is zero.
  if (!Normalise(n)) return 0;
  // Only the parts across the axis turn.
  const double du = Dot(u, n), dv = Dot(v, n);
  for (int i = 0; i < 3; ++i) {
    u[i] -= du * n[i];
    v[i] -= dv * n[i];
  }
  double c[3];
  Cross(u, v, c);
  // Sine and cosine both carry the factor |u||v|, which atan2 cancels, so u and v need no
  // normalising. With n along z, u = (1,0,0) and v = (0,1,0) give atan2(1, 0), a positive quarter
  // turn; swapping u and v gives the negative one. A point on the axis leaves a zero vector and
  // the angle 0.
  const double angle = std::atan2(Dot(c, n), Dot(u, v));
  return std::isfinite(angle) ? angle : 0;
}

// Doubling before rounding gives steps of one half: 12.3 becomes 24.6, then 25, then 12.5.
double RoundToHalf(double value) { return std::round(value * 2.0) / 2.0; }

}  // namespace

// ---- sizes ------------------------------------------------------------------------------------------

void TImplant::SetImplantLength(double mm) {
  // Only a parametric body without a mesh file is resized. Writing the test as !(mm > 0) rejects
  // NaN along with zero and negative lengths, so a project without a stored height leaves the
  // length alone.
  if (!body || !stlFileName.isEmpty() || !body->IsGeneric() || !(mm > 0) || !std::isfinite(mm)) return;
  double before[3], after[3], origin[3];
  GetPlatformPoint(before);
  body->SetLength(MmToModel(mm));
  GetPlatformPoint(after);
  BodyCentre(origin);
  // The platform stays where it was: whatever distance the new length moved it is taken back from
  // the centre. If the platform went from z = 10 to z = 11, the centre is shifted by -1.
  for (int i = 0; i < 3; ++i) origin[i] += before[i] - after[i];
  if (implantType == 0) CreateSafetyZone();
  SetPosition(origin);
  DropSliceCaches();
  UpdateCenterlineTubes();
  DropScreenshot();
}

// Both diameters are in millimetres; a negative apicalMm asks for the present taper to be kept.
// Radius 0 is the apical one and radius 1 the coronal one.
void TImplant::SetDiameter(double mm, double apicalMm) {
  if (!body || !body->IsGeneric() || !std::isfinite(mm) || !std::isfinite(apicalMm)) return;
  const double r = MmToModel(mm / 2);
  double ra = MmToModel(apicalMm / 2);
  if (apicalMm < 0) {
    // The apical radius keeps the present taper.
    const double presentDiameterMm = ModelToMm(2 * body->GetRadius(1));
    // The apical radius changes by as much as the coronal one. In millimetres, radii of 2 apical
    // and 2.5 coronal with a new diameter of 6 give 2 + (6 - 5) / 2 = 2.5 apical beside 3 coronal.
    // This must be read before SetRadii replaces the present values.
    ra = body->GetRadius(0) + MmToModel(mm - presentDiameterMm) / 2;
  }
  // Keeping the taper while narrowing can take the apical radius below zero, for example 0.5 - 1;
  // it then stops at zero, a pointed end.
  body->SetRadii(std::max(0.0, ra), std::max(0.0, r));
  // Only a generated abutment is rebuilt for the new radii; one that came from a file stays as it
  // is.
  if (parts[kAbutment] && partFiles[kAbutment].isEmpty()) CreateAbutment();
  if (implantType == 0) CreateSafetyZone();
  DropSliceCaches();
  DropScreenshot();
  SetModified(1);
}

// Zero is accepted here, unlike for the length; the coronal radius is passed back unchanged.
void TImplant::SetApicalDiameter(double mm) {
  if (!body || !body->IsGeneric() || !(mm >= 0) || !std::isfinite(mm)) return;
  body->SetRadii(MmToModel(mm / 2), body->GetRadius(1));
  if (implantType == 0) CreateSafetyZone();
  DropSliceCaches();
  DropScreenshot();
  SetModified(1);
}

void TImplant::GetCenterlineDirection(double out[3]) {
  if (!body) return;
  double first[3], second[3];
  body->GetCenterlinePoints(first, second);
  for (int i = 0; i < 3; ++i) out[i] = second[i] - first[i];
  // Centre line ends that nearly coincide give no usable direction, so their raw difference is
  // returned unnormalised.
  if (Length(out) > 1e-5) Normalise(out);
}

// ---- placing --------------------------------------------------------------------------------------

void TImplant::SetPlacementPoints(const double first[3], const double second[3]) {
  for (int i = 0; i < 3; ++i) {
    placementPoints[0][i] = first[i];
    placementPoints[1][i] = second[i];
  }
}

void TImplant::GetPlacementPoints(double first[3], double second[3]) const {
  for (int i = 0; i < 3; ++i) {
    first[i] = placementPoints[0][i];
    second[i] = placementPoints[1][i];
  }
}

// Needs SetPlacementPoints first. The axis runs from the second point to the first and the body is
// centred between them: (0,0,0) and (0,0,-30) give the centre (0,0,-15), the axis (0,0,1) and the
// length 30.
void TImplant::PlaceBetweenPoints(const double reference[3]) {
  double origin[3], dir[3];
  for (int i = 0; i < 3; ++i) {
    origin[i] = (placementPoints[0][i] + placementPoints[1][i]) / 2;
    dir[i] = placementPoints[0][i] - placementPoints[1][i];
  }
  const double length = Length(dir);
  // The view's normal: across it lies the up vector.
  double n[3] = {0, 0, 0};
  const bool haveView = PlannerServices().GetCameraDirection(n) && Normalise(n);
  // Two coinciding points define no axis, so z stands in for it.
  if (length < 1e-5) {
    dir[0] = dir[1] = 0;
    dir[2] = 1;
  }
  Normalise(dir);
  double up[3] = {reference[0], reference[1], reference[2]};
  if (haveView)
    for (int i = 0; i < 3; ++i) up[i] = -n[i];
  double p[3];
  Cross(dir, up, p);
  // An axis along the line of sight has no cross product with it, so the up vector falls back to
  // the reference.
  if (Length(p) < 1e-5) {
    for (int i = 0; i < 3; ++i) up[i] = reference[i];
    Cross(dir, up, p);
    if (Length(p) < 1e-5) {
      // The reference runs along the axis as well: any direction across it serves.
      const double other[3] = {std::fabs(dir[0]) < 0.9 ? 1.0 : 0.0, std::fabs(dir[0]) < 0.9 ? 0.0 : 1.0, 0.0};
      Cross(dir, other, p);
    }
  }
  // This removes from up its part along the axis, leaving the two perpendicular: the axis (0,0,1)
  // with up (0,1,1) gives (0,1,0).
  Cross(p, dir, up);
  Normalise(up);
  // Seen in the panorama, the up vector turns with the cross sections: an axis pointing down
  // under sections turned one way, or up under sections turned the other, takes the other side.
  double sectionAngle = 0;
  // The two branches start from opposite signs and cross in opposite orders, so both end on the
  // same side: the view direction less its part along the axis, opposite to the usual choice. When
  // the axis runs along the view, recompute stays false and the up vector found above remains.
  if (haveView && PlannerServices().GetPanoramicFrameAngle(&sectionAngle)) {
    double flipped[3], across[3];
    bool recompute = false;
    if (dir[2] < 0 && sectionAngle < 0) {
      for (int i = 0; i < 3; ++i) flipped[i] = n[i];
      Cross(dir, flipped, across);
      recompute = Length(across) >= 1e-5;
      if (recompute) Cross(across, dir, flipped);
    } else if (dir[2] > 0 && sectionAngle > 0) {
      for (int i = 0; i < 3; ++i) flipped[i] = -n[i];
      Cross(dir, flipped, across);
      recompute = Length(across) >= 1e-5;
      if (recompute) Cross(dir, across, flipped);
    }
    if (recompute && Normalise(flipped))
      for (int i = 0; i < 3; ++i) up[i] = flipped[i];
  }
  SetImplantOrientation(origin, dir, up, length, 0);
}

// The second point lies behind the click, against the direction, so the axis found by
// PlaceBetweenPoints points along the direction given. A zero direction places nothing.
void TImplant::PlaceAtPoint(const double point[3], const double direction[3]) {
  double d[3] = {direction[0], direction[1], direction[2]};
  if (!Normalise(d)) return;
  const bool pin = subType == _FIXATION_PIN;
  const double span = pin ? kPinClickSpan : kClickSpan;
  double second[3];
  Along(point, d, -span, second);
  SetPlacementPoints(point, second);
  const double reference[3] = {0, 0, 1};
  PlaceBetweenPoints(reference);
  const double h = RoundToHalf(ModelToMm(span));
  if (h > 0) SetImplantLength(h);
  if (!body) return;
  ApplyInfoBoxState();
  double origin[3], platform[3], apex[3];
  BodyCentre(origin);
  GetPlatformPoint(platform);
  // The apex is the platform mirrored through the centre: a centre at z = 5 and a platform at z =
  // 10 put it at z = 0.
  for (int i = 0; i < 3; ++i) apex[i] = 2 * origin[i] - platform[i];
  if (pin) {
    double centre[3];
    // A pin extends from the click along the direction, so its centre lies half its length ahead:
    // 20 for a length of 40.
    Along(point, d, body->GetLength() / 2, centre);
    SetPosition(centre);
  }
  // The info box hangs at the apex, clear of the crown side the user works on.
  if (!tInfo) tInfo = std::make_unique<TInfoBox>();
  tInfo->SetAnchor(apex);
  TPlannerServices& services = PlannerServices();
  services.CenterCoordinateSystemOn(this);
  // A new implant shows the parts the implant panel shows on the others.
  const int view = services.GetImplantPartView();
  if (view & (TPlannerServices::kPartViewSleeves | TPlannerServices::kPartViewSecondSleeve)) {
    UpdateSleeve(1, 1);
    if (TItem3DCollection* collection = services.GetItem3DCollection()) collection->CheckCollisions(this, 0);
    UpdateGuidePart(0, 0, nullptr);
    UpdateModelTool(0, 0);
  }
  if (view & TPlannerServices::kPartViewGuides) {
    UpdateSleeve(0, 0);
    UpdateGuidePart(1, 0, nullptr);
    UpdateModelTool(0, 0);
  }
  if (view & TPlannerServices::kPartViewModels) {
    UpdateSleeve(0, 0);
    UpdateGuidePart(0, 0, nullptr);
    UpdateModelTool(1, 0);
  }
  services.RefreshImplantTable();
  services.RefreshVisibleWindows();
}

void TImplant::ApplyInfoBoxState() {
  // A registration scan never shows one; implants and pins as the user chose.
  SetInfoVisible(subType == _MESH_OBJECT ? 0 : ReadSettingInt(QString(), "ShowImplantInfo", 1) == 1);
}

// ---- turning ---------------------------------------------------------------------------------------

void TImplant::RotateMeshes(double degrees, const double axis[3]) {
  if (!body) return;
  body->RotateWXYZ(degrees, axis[0], axis[1], axis[2], nullptr);
  for (auto& part : parts)
    if (part) part->RotateWXYZ(degrees, axis[0], axis[1], axis[2], nullptr);
}

// The angle is in radians and negated, so a positive one turns the opposite way from
// RotateImplantFi. Restoring the centre afterwards makes this a turn in place.
void TImplant::RotateAboutOrigin(double angle, const double axis[3]) {
  if (!body) return;
  double origin[3];
  BodyCentre(origin);
  RotateMeshes(-angle * 180.0 / kPi, axis);
  SetPosition(origin);
  DropSliceCaches();
}

// For implant type 0 the pivot is an end of the centre line, the first for originType 1 and the
// second for 2. Other types use the recorded rotationPivot for either value. On false, out is
// untouched and callers give up the turn.
bool TImplant::GetRotateOrigin(int originType, double out[3]) {
  if (!body || (originType != 1 && originType != 2)) return false;
  if (implantType != 0) {
    for (int i = 0; i < 3; ++i) out[i] = rotationPivot[i];
    return true;
  }
  double first[3], second[3];
  body->GetCenterlinePoints(first, second);
  for (int i = 0; i < 3; ++i) out[i] = originType == 1 ? first[i] : second[i];
  return true;
}

void TImplant::RotateImplant(const double p1[3], const double p2[3], const double axis[3],
                             int originType) {
  if (!body) {
    ReportMissingMesh("RotateImplant");
    return;
  }
  double pivot[3];
  if (!GetRotateOrigin(originType, pivot)) return;
  // The zero for finish skips the window refresh and collision check, so the slice caches are
  // dropped here instead.
  RotateImplantFi(AngleAbout(pivot, p1, p2, axis), axis, originType, 0);
  DropSliceCaches();
}

void TImplant::RotateImplantFi(double angle, const double axis[3], int originType, int finish) {
  if (!body) {
    ReportMissingMesh("RotateImplantFi");
    return;
  }
  double pivot[3], origin[3];
  if (!GetRotateOrigin(originType, pivot)) return;
  BodyCentre(origin);
  double offset[3];
  for (int i = 0; i < 3; ++i) offset[i] = origin[i] - pivot[i];
  // The body swings about the pivot: its offset from the pivot turns with it.
  double n[3] = {axis[0], axis[1], axis[2]};
  if (!Normalise(n)) return;
  double turned[3];
  // Offset and meshes must turn by the same angle about the same unit axis, or the body would
  // drift from its pivot. With the pivot at (5,0,0) and the centre at (15,0,0), a quarter turn
  // about z takes the centre to (5,10,0).
  RotateAbout(offset, n, angle, turned);
  RotateMeshes(angle * 180.0 / kPi, n);
  for (int i = 0; i < 3; ++i) origin[i] = pivot[i] + turned[i];
  SetPosition(origin);
  if (finish) {
    DropSliceCaches();
    PlannerServices().RefreshVisibleWindows();
    if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection())
      collection->CheckCollisions(this, 0);
  }
}

// Works like RotateImplant, but about the caller's pivot, whatever the implant type.
void TImplant::RotateImplantAboutPoint(const double p1[3], const double p2[3], const double axis[3],
                                       const double pivot[3]) {
  if (!body) {
    ReportMissingMesh("RotateImplant");
    return;
  }
  double n[3] = {axis[0], axis[1], axis[2]};
  if (!Normalise(n)) return;
  const double angle = AngleAbout(pivot, p1, p2, n);
  double origin[3], r[3], turned[3];
  BodyCentre(origin);
  for (int i = 0; i < 3; ++i) r[i] = origin[i] - pivot[i];
  RotateAbout(r, n, angle, turned);
  RotateMeshes(angle * 180.0 / kPi, n);
  for (int i = 0; i < 3; ++i) origin[i] = pivot[i] + turned[i];
  SetPosition(origin);
  DropSliceCaches();
}

// Must run at the press, before a tooth is dragged: RotateFromRecordedStart works from the centre,
// axes and grabbed point kept here.
void TImplant::BeginRotation(const double point[3]) {
  if (!body) return;
  BodyCentre(rotationStart.origin);
  body->GetAxis(rotationStart.first, rotationStart.second);
  Normalise(rotationStart.first);
  Normalise(rotationStart.second);
  for (int i = 0; i < 3; ++i) {
    rotationStart.grab[i] = point[i];
    rotationStart.offset[i] = point[i] - rotationStart.origin[i];
  }
  rotationStart.offsetLength = Length(rotationStart.offset);
  if (rotationStart.offsetLength > 1e-5) {
    for (int i = 0; i < 3; ++i) {
      rotationStart.direction[i] = rotationStart.offset[i] / rotationStart.offsetLength;
      rotationStart.reverse[i] = -rotationStart.direction[i];
    }
  }
}

void TImplant::RotateTowardsPoint(const double point[3], int originType) {
  if (!body) return;
  double pivot[3];
  if (!GetRotateOrigin(originType, pivot)) return;
  if (type == _TOOTH) {
    RotateFromRecordedStart(point, pivot);
    return;
  }
  double origin[3], a1[3], a2[3];
  BodyCentre(origin);
  body->GetAxis(a1, a2);
  Normalise(a1);
  Normalise(a2);
  // The distance from pivot to centre is measured before turning and kept, so the swing cannot
  // bring the body nearer or push it away.
  double d = 0;
  for (int i = 0; i < 3; ++i) d += (origin[i] - pivot[i]) * (origin[i] - pivot[i]);
  d = std::sqrt(d);
  // Both rotate origins lie below the body on its axis: the body swings towards the dragged
  // point, the axis running from the pivot towards it.
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = point[i] - pivot[i];
  if (!Normalise(r)) return;
  double c[3];
  Cross(a1, r, c);
  // The angle has to be taken before c is normalised, while its length is still the sine: at 30
  // degrees, atan2(0.5, 0.866). Parallel vectors leave c without a direction, and the turn is
  // skipped.
  const double angle = std::atan2(Length(c), Dot(a1, r));
  if (Normalise(c) && std::fabs(angle) > 1e-12) {
    double n1[3], n2[3];
    RotateAbout(a1, c, angle, n1);
    // The second axis gets the same turn, which keeps its angle to the first.
    RotateAbout(a2, c, angle, n2);
    body->AlignAxis(n1, n2);
    for (int i = 0; i < 3; ++i) a1[i] = n1[i];
  }
  double target[3];
  Along(pivot, a1, d, target);
  SetPosition(target);
}

void TImplant::RotateFromRecordedStart(const double point[3], const double pivot[3]) {
  // Every step turns the pose recorded at the press, not the last one: the grabbed point
  // follows the mouse about the pivot and no rounding piles up over a long drag.
  double from[3], to[3];
  for (int i = 0; i < 3; ++i) {
    from[i] = rotationStart.grab[i] - pivot[i];
    to[i] = point[i] - pivot[i];
  }
  // A grab point or mouse position on the pivot gives no direction, so the step is ignored.
  if (!Normalise(from) || !Normalise(to)) return;
  double axis[3];
  Cross(from, to, axis);
  const double angle = std::atan2(Length(axis), Dot(from, to));
  double first[3], second[3], offset[3];
  for (int i = 0; i < 3; ++i) {
    first[i] = rotationStart.first[i];
    second[i] = rotationStart.second[i];
    offset[i] = rotationStart.origin[i] - pivot[i];
  }
  if (Normalise(axis) && std::fabs(angle) > 1e-12) {
    double turned[3];
    RotateAbout(first, axis, angle, turned);
    for (int i = 0; i < 3; ++i) first[i] = turned[i];
    RotateAbout(second, axis, angle, turned);
    for (int i = 0; i < 3; ++i) second[i] = turned[i];
    RotateAbout(offset, axis, angle, turned);
    for (int i = 0; i < 3; ++i) offset[i] = turned[i];
  }
  // Runs even without a turn: when the mouse returns to the press point, the recorded axes and
  // centre are put back.
  body->AlignAxis(first, second);
  double target[3];
  for (int i = 0; i < 3; ++i) target[i] = pivot[i] + offset[i];
  SetPosition(target);
}
