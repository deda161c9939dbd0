// TImplant: where the implant is: creating and orienting its mesh, reading origin and axes,
// moving and turning it, and placing every part along the implant axis.

#include "TImplant.h"

#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "MessageSink.h"
#include "TGuideVTK.h"
#include "TImplantVTK.h"
#include "TModelToolVTK.h"
#include "TObjectType.h"
#include "TItem3DCollection.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "xMarker.h"

#include <QLocale>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <QMessageBox>
#include <QRegularExpression>

#include <cmath>

using implantmath::Along;
using implantmath::Cross;
using implantmath::Dot;
using implantmath::MmToModel;
using implantmath::ModelToMm;
using implantmath::Normalise;
using implantmath::Perpendicular;
using implantmath::RotateAbout;

namespace {

// Parametric implants placed without a length, and their diameter.
constexpr double kDefaultLengthMm = 10.0;
constexpr double kDefaultDiameterMm = 4.0;
constexpr double kDefaultApicalDiameterMm = 3.0;

bool SameDirection(const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(a[i] - b[i]) > 1e-6) return false;
  }
  return true;
}

// The length a catalogue size text names after its " x " ("4.1 x 10mm" gives 10); 0 when it
// names none.
}  // namespace

// ---- reading ---------------------------------------------------------------------------------------

void TImplant::BodyCentre(double out[3]) {
  // The implant mesh stands at the centre of the body.
  body->GetPosition(out);
}

void TImplant::GetOrigin(double out[3]) {
  if (!body) {
    ReportMissingMesh("GetOrigin");
    return;
  }
  BodyCentre(out);
}

void TImplant::GetAxisDirection(double out[3]) {
  if (!body) return;
  double a1[3], a2[3];
  body->GetAxis(a1, a2);
  Normalise(a1);
  for (int i = 0; i < 3; ++i) out[i] = a1[i];
}

void TImplant::GetDirections(double first[3], double second[3], double tangent[3]) {
  if (!body) {
    ReportMissingMesh("GetDirections");
    return;
  }
  body->GetAxis(first, second);
  Normalise(first);
  Normalise(second);
  Cross(first, second, tangent);
  if (std::sqrt(Dot(tangent, tangent)) > 1e-5) Normalise(tangent);
}

void TImplant::GetUpDirection(double out[3]) {
  if (!body) {
    ReportMissingMesh("GetUpDirection");
    return;
  }
  double a1[3], a2[3];
  body->GetAxis(a1, a2);
  Normalise(a1);
  // A pin never points towards -x, every other object never towards +z.
  const bool reverse = subType == _FIXATION_PIN ? a1[0] < 0 : a1[2] > 0;
  for (int i = 0; i < 3; ++i) out[i] = reverse ? -a1[i] : a1[i];
}

void TImplant::GetPlatformPoint(double out[3]) {
  if (!body) return;
  double local[3];
  if (body->IsGeneric()) {
    // The parametric body has its platform at -y, half its length from the centre.
    local[0] = local[2] = 0;
    local[1] = -body->GetLength() / 2;
  } else {
    double bounds[6];
    body->GetPolyData()->GetBounds(bounds);
    local[0] = (bounds[0] + bounds[1]) / 2;
    local[1] = (bounds[2] + bounds[3]) / 2;
    local[2] = bounds[5];
  }
  const double p[4] = {local[0], local[1], local[2], 1.0};
  double q[4];
  body->GetActor()->GetMatrix()->MultiplyPoint(p, q);
  for (int i = 0; i < 3; ++i) out[i] = q[i];
}

void TImplant::GetScreenPosition(double out[2], TWidget2D* view) {
  if (!view) return;
  double point[3];
  if (subType == _MESH_OBJECT) {
    GetStoredOrigin(point);
  } else if (body) {
    BodyCentre(point);
  } else {
    return;
  }
  view->ProjectToCPR(point);
  view->WorldToScreen(point, out);
}

double TImplant::GetImplantLength() {
  if (!body) return 0;
  if (!stlFileName.isEmpty()) {
    double diameter = 0;
    double named = 0;
    if (ParseSizeName(originalName, diameter, named) && named > 0) return named;
  }
  return ModelToMm(body->GetLength());
}

double TImplant::GetImplantDiameter() {
  return body ? ModelToMm(2 * body->GetRadius(1)) : 0;
}

// ---- placement ------------------------------------------------------------------------------------------

void TImplant::SetImplantOrientation(const double* point, const double* normal, const double* up,
                                     double length, int keepMeshCoordinates) {
  vtkRenderer* target3D = PlacementRenderer();
  const bool vectorsGiven = point && normal && up;

  // The axes: a unit normal and the up vector made perpendicular to it.
  double n[3] = {0, 0, 1};
  if (normal) {
    for (int i = 0; i < 3; ++i) n[i] = normal[i];
    if (!Normalise(n)) {
      n[0] = n[1] = 0;
      n[2] = 1;
    }
  }
  double u[3];
  Perpendicular(n, up, u);
  double target[3] = {0, 0, 0};
  if (point && std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2])) {
    for (int i = 0; i < 3; ++i) target[i] = point[i];
  }
  const double requested[3] = {target[0], target[1], target[2]};

  // A new mesh every time; the previous one is not reused.
  auto mesh = std::make_unique<TImplantVTK>(target3D);
  mesh->orientationCode = stlOrientationCode;
  mesh->isImplant = implantType == 0 ? 1 : 0;
  mesh->lockPosition = lockPosition != 0;
  mesh->objectName = name;
  bool loaded = false;
  if (!stlFileName.isEmpty()) {
    QString error;
    loaded = mesh->LoadSTL(stlFileName, &error, keepMeshCoordinates != 0);
    if (!loaded) {
      // The object stays usable as a parametric implant; the user learns why.
      vl::ShowOkMessage(vl::MessageKind::Warning, tr("Error"),
                        tr("Error loading object ") + stlFileName +
                            (error.isEmpty() ? QString() : "\n" + error));
      stlFileName.clear();
    }
  }

  if (loaded && implantType != 0) {
    if (vectorsGiven) {
      mesh->AlignAxis(n, u);
    } else if (!keepMeshCoordinates) {
      // A surface object placed without vectors stays where its file puts it: the centred mesh
      // goes back to the file's centre.
      double centre[3];
      mesh->GetFileCentre(centre);
      implantmath::PatientMmToModel(centre, target);
    } else {
      target[0] = target[1] = target[2] = 0;
    }
  } else if (loaded) {
    const double meshLength = mesh->GetLength();
    const double span = length < 0 ? meshLength : length;
    // A mesh longer than the span centres the surplus; pins grow the other way.
    const double d = (meshLength - span) / 2 - implantConnectionHeight;
    mesh->AlignAxis(n, u);
    Along(target, n, mesh->IsFixationPin() ? d : -d, target);
  } else {
    const double span = length > 0 ? length : MmToModel(kDefaultLengthMm);
    mesh->BuildGeneric(MmToModel(kDefaultDiameterMm), span);
    mesh->AlignAxis(n, u);
    double a1[3], a2[3];
    mesh->GetAxis(a1, a2);
    Normalise(a1);
    if (!SameDirection(a1, n) || !SameDirection(a2, u)) {
      vl::ShowOkMessage(vl::MessageKind::Warning, tr("Error"), tr("SetImplantOrientation Error"));
    }
    // 4 mm at the platform, 3 mm at the apex.
    mesh->SetRadii(MmToModel(kDefaultApicalDiameterMm / 2), MmToModel(kDefaultDiameterMm / 2));
  }

  body = std::move(mesh);
  if (implantType == 0) CreateSafetyZone();
  SetPosition(target);
  // The pivot of later rotations is the requested point (the centre when none was given).
  if (point) {
    for (int i = 0; i < 3; ++i) rotationPivot[i] = requested[i];
  } else {
    BodyCentre(rotationPivot);
  }
  rotationAngle = 0;
  SetColor(implantColor);
  AttachBoxWidget();
  ApplyNewAbutmentRule();
  CreateAbutment();
  CreateScanAbutment();
  CreateSecondaryAbutment();
  CreateHealingCap();
  CreateModelAnalog();
  UpdateCenterlineTubes();
}

void TImplant::PlaceAlong(const double point[3], const double direction[3]) {
  if (!body) {
    SetImplantOrientation(point, direction, nullptr);
    return;
  }
  double n[3] = {direction[0], direction[1], direction[2]};
  if (!Normalise(n)) return;
  double a1[3], a2[3], u[3];
  body->GetAxis(a1, a2);
  Perpendicular(n, a2, u);
  body->AlignAxis(n, u);
  for (int i = 0; i < 3; ++i) rotationPivot[i] = point[i];
  SetPosition(point);
}

void TImplant::SetPosition(const double point[3]) {
  SetModified(1);
  if (!body) {
    ReportMissingMesh("SetPosition");
    return;
  }
  double a1[3], a2[3], platform[3];
  body->SetPosition(point);
  body->GetAxis(a1, a2);
  Normalise(a1);
  Perpendicular(a1, a2, a2);
  GetPlatformPoint(platform);
  for (int slot = 0; slot < kPartCount; ++slot) {
    if (parts[slot]) PlacePart(slot, a1, a2, platform);
  }
  if (toothMarker) toothMarker->SetPosition(platform);
  UpdateCenterlineTubes();
  UpdateBoxWidgetTransform();
  RequestRender();
}

void TImplant::SetScale(const double scale[3]) {
  if (!body) {
    ReportMissingMesh("SetScale");
    return;
  }
  double origin[3];
  GetOrigin(origin);
  body->SetScale(scale);
  // A new length moves the platform: the implant keeps its origin.
  SetPosition(origin);
  PlannerServices().RefreshImplantTable();
}

void TImplant::GetScale(double scale[3]) const {
  if (body) {
    body->GetScale(scale);
  } else {
    scale[0] = scale[1] = scale[2] = 1.0;
  }
}

void TImplant::PlacePart(int slot, const double a1[3], const double a2[3],
                         const double platform[3]) {
  TPolyObjectVTK* part = parts[slot].get();
  part->AlignAxis(a1, a2);
  double position[3];
  if (slot == kSafetyZone) {
    // The zone's origin lies half its margin above its apex: measured from the body's centre it
    // stands so that its cylinder covers the body and its cone reaches past the apex.
    double centre[3];
    BodyCentre(centre);
    Along(centre, a1, -(safetyZoneSize / 2 + implantConnectionHeight + body->GetLength() / 2),
          position);
    part->SetPosition(position);
    return;
  }
  // The distances along the axis (the part-distance table).  A pin has no platform: its sleeve,
  // guide part and model tool are measured from the first point of its centre line.
  const bool pin = IsFixationPin();
  double base[3] = {platform[0], platform[1], platform[2]};
  const bool tool = slot == kSleeve || slot == kSleeveShape || slot == kGuide || slot == kModelTool;
  if (pin && tool) {
    double second[3];
    body->GetCenterlinePoints(base, second);
  }
  const double connection = pin && tool ? 0.0 : implantConnectionHeight;
  double distance = -connection;
  switch (slot) {
    case kAbutment:
      distance = static_cast<TImplantVTK*>(part)->GetBaseOffset() - abutmentConnectionHeight -
                 implantConnectionHeight;
      break;
    case kSleeve:
    case kSleeveShape:
      // Both stand on their own origin along object z: their lower end sits at the offset.
      distance = sleeveOffset - connection;
      break;
    case kGuide: {
      // The guide part is centred on its (possibly lengthened) part length.
      auto* guide = dynamic_cast<TGuideVTK*>(part);
      const double length = guide ? guide->GetPartLength() : guidePartLength;
      distance = length / 2 - connection;
      break;
    }
    case kModelTool: {
      // The model tool's origin lies half its top extrusion above the connection point; a pin's
      // channel rises from the pin's reference point.
      auto* modelTool = dynamic_cast<TModelToolVTK*>(part);
      const double top = modelTool ? modelTool->GetTopLength() : 0.0;
      distance = pin ? top / 2 + modelBottomLength : top / 2 - connection;
      break;
    }
    default:  // the other file parts sit on the connection point
      break;
  }
  Along(base, a1, distance, position);
  part->SetPosition(position);
}

// ---- moving and turning -----------------------------------------------------------------------------

void TImplant::RotateAboutAxis(double angleDegrees, int storeOnly) {
  if (!body) return;
  double origin[3];
  BodyCentre(origin);
  // The mesh keeps the angle and turns by the difference about its own first axis.
  body->SetRotationAngle(angleDegrees, storeOnly != 0);
  rotationAngle = angleDegrees;
  SetModified(1);
  SetPosition(origin);
}

void TImplant::RotateImplantToDirections(const double from[3], const double to[3],
                                         const double normal[3], const double centre[3]) {
  if (!body) return;
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!Normalise(n)) return;
  double v1[3], v2[3];
  for (int i = 0; i < 3; ++i) {
    v1[i] = from[i] - centre[i];
    v2[i] = to[i] - centre[i];
  }
  double c[3];
  Cross(v1, v2, c);
  const double angle = std::atan2(Dot(c, n), Dot(v1, v2) - Dot(v1, n) * Dot(v2, n));
  if (!std::isfinite(angle) || std::fabs(angle) < 1e-12) return;

  double origin[3], a1[3], a2[3];
  BodyCentre(origin);
  body->GetAxis(a1, a2);
  double r[3], p[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = origin[i] - centre[i];
    p[i] = rotationPivot[i] - centre[i];
  }
  double na1[3], na2[3], nr[3], np[3];
  RotateAbout(a1, n, angle, na1);
  RotateAbout(a2, n, angle, na2);
  RotateAbout(r, n, angle, nr);
  RotateAbout(p, n, angle, np);
  body->AlignAxis(na1, na2);
  for (int i = 0; i < 3; ++i) {
    origin[i] = centre[i] + nr[i];
    rotationPivot[i] = centre[i] + np[i];
  }
  SetPosition(origin);
}

void TImplant::ShiftAlong(const double direction[3], double distanceMm, int update) {
  if (!body) return;
  const double s = MmToModel(distanceMm);
  double origin[3];
  BodyCentre(origin);
  Along(origin, direction, -s, origin);
  Along(rotationPivot, direction, -s, rotationPivot);
  SetPosition(origin);
  if (update) {
    DropSliceCaches();
    if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection()) {
      collection->CheckCollisions(this, 0);
    }
  }
}

void TImplant::UpdateDirections() {
  if (!body) return;
  body->GetAxis(storedNormal, storedViewUp);
  BodyCentre(storedOrigin);
}
