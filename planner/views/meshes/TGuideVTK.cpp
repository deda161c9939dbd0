/*
 * Assembles the meshes in a y-up source frame and turns them to the object's z axis in one last
 * step. The constructor picks one of two builders; each starts from ClearPipeline, stores its
 * sources as members and hands the chosen ones to Finish, which appends, turns and shows them. The
 * members stay alive because the reference points are later computed from the sources' own
 * positions and heights, through the same transforms as the mesh. UpdateReferencePoints has to run
 * after a placement change before the cached getters are read, while GetSupport works from the
 * current placement on each call.
 */
#include "TGuideVTK.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "RunCarveBoolean.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "xCutCylinderSource.h"
#include "xImplantSource.h"
#include "xPolyData.h"

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Without loaded raw data the value passes through unchanged, so one model unit then counts as one
// millimetre.
double MmToModel(double mm) { return xRawDataGlobal ? xRawDataGlobal->MmToModel(mm) : mm; }

// A point (w = 1) or vector (w = 0) through a transform and then the actor's placement.
void ToWorld(vtkTransform* transform, vtkMatrix4x4* placement, const double in[3], double w,
             double out[3]) {
  // With w = 0 the translation parts of both matrices drop out, so directions are only turned and
  // scaled. A null transform means the input is already in object space.
  double local[4] = {in[0], in[1], in[2], w};
  if (transform) transform->GetMatrix()->MultiplyPoint(local, local);
  double world[4];
  placement->MultiplyPoint(local, world);
  std::copy(world, world + 3, out);
}

// Returns the length from before the division, which GetSupport uses as the stretch factor. A zero
// or non-finite vector is left as it was, so a caller that cares must test the result.
double Normalise(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0 && std::isfinite(length)) {
    for (int i = 0; i < 3; ++i) v[i] /= length;
  }
  return length;
}

vtkSmartPointer<vtkPolyDataNormals> OrientedNormals(vtkAlgorithm* input) {
  auto normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  normals->SetInputConnection(input->GetOutputPort());
  // Splitting would duplicate points along sharp edges and open the surface. The boolean's
  // operands keep shared points, and auto-orientation relies on a closed surface to tell outside
  // from inside.
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOn();
  return normals;
}

}  // namespace

// Leaves finalTransform null, which is how GetSupport later recognises a plain tube.
TGuideVTK::TGuideVTK(vtkRenderer* renderer) : TImplantVTK(renderer) {}

TGuideVTK::TGuideVTK(vtkRenderer* renderer, double sleeveRadius, double supportRadius_,
                     double partLength_, double sleeveOffset, double sleeveLength, double headRadius,
                     double lipHeight, double cutSize, int /*pinFlag*/, int partMode, int sleeveShape)
    : TImplantVTK(renderer) {
  // The second radius changes meaning with the shape: here it is the radius of the bore, below
  // that of the support cylinder. The sleeve form never sets supportRadius or supportLength, so
  // their getters return 0.
  if (sleeveShape == 1) {
    BuildSleeveShape(sleeveRadius, supportRadius_, partLength_, sleeveOffset, sleeveLength,
                     headRadius, lipHeight, cutSize, partMode);
  } else {
    BuildGuidePart(sleeveRadius, supportRadius_, partLength_, sleeveOffset, sleeveLength,
                   headRadius, lipHeight, cutSize, partMode);
  }
}

TGuideVTK::~TGuideVTK() { ClearPipeline(); }

void TGuideVTK::ClearPipeline() {
  headShaftSource = nullptr;
  seatSource = nullptr;
  supportSource = nullptr;
  supportFilter = nullptr;
  supportTransform = nullptr;
  boreSource = nullptr;
  headTriangles = boreTriangles = nullptr;
  headNormals = boreNormals = nullptr;
  booleanResult = nullptr;
  booleanTriangles = nullptr;
  append = nullptr;
  finalFilter = nullptr;
  finalTransform = nullptr;
  // The cached points were derived from the sources released above, so they must not outlive them.
  hasSupportPoints = hasSeatPoints = false;
}

void TGuideVTK::BuildGuidePart(double R, double Rs, double P, double O, double S, double H,
                               double Lp, double C, int m) {
  // T is a clearance on the diameter: a tolerance of 0.2 mm gives T = 0.4 mm, and the radii below
  // grow by T / 2 = 0.2 mm.
  double T = 2 * MmToModel(ReadSettingDouble("Guides", "Tolerance", 0.2));
  ClearPipeline();
  // With O = 3, S = 4, Lp = 1 and T = 0.4, a part of P = 6 leaves a shaft of 0, which is below T,
  // so P becomes 7 + 4 = 11 and the shaft 5. The other modes keep P and may end up without a
  // shaft.
  if ((m == 7 || m == 8) && P - O - S + Lp < T) P = O + S + 10 * T;
  partLength = P;
  const double L = P - O - S + Lp;  // the head shaft
  // Substituting L gives M = O + S - Lp, so the seat's height does not depend on the part length;
  // extra length goes into the head shaft.
  const double M = P - L;           // the seat's height above the base
  const double U = -M / 2;
  // The sign of H selects the outline further down, so the fallback has to be negative to give a
  // circle.
  if (std::fabs(H) <= 1e-6) H = -R;  // a circular head of the sleeve's radius
  // The offset is pushed far beyond the disc, so the one-flat cut type can be used without cutting
  // anything.
  if (std::fabs(C) <= 1e-6) C = 1e7;  // no flat
  if (m == 0 || m == 2 || m == 7 || m == 8) {
    if (L > 0) {
      headShaftSource = vtkSmartPointer<xCutCylinderSource>::New();
      headShaftSource->SetRadius(std::fabs(H) + T / 2);
      headShaftSource->SetCutRadius(std::fabs(H) + T / 2);
      headShaftSource->SetHeight(L);
      // Before the 0.02 shift the shaft spans s from M to P. The shift lets it overlap the seat,
      // which runs on to M + 0.5, so the two solids interpenetrate instead of merely touching.
      headShaftSource->SetCenter(0, U + 0.02, 0);
      headShaftSource->SetCutType(H >= 0 ? 1 : 0);
      headShaftSource->Update();
    }
    seatSource = vtkSmartPointer<xCutCylinderSource>::New();
    seatSource->SetRadius(0);
    // Uses the full T, so it has to stay ahead of the halving for two flats below.
    seatRadius = R + T / 2;
    seatSource->SetCutRadius(seatRadius);
    seatSource->SetHeight(M + MmToModel(5));
    seatSource->SetCenter(0, P / 2 + MmToModel(5) / 2 + U - 0.5, 0);
    if (C < 0) {
      seatSource->SetCutType(3);
      // Two flats share the clearance: with T = 0.4, C = -2 puts them at +-2.2, while C = 2 puts
      // the single flat at 2.4. The shaft and seat radii have already been taken from the
      // undivided T.
      T /= 2;
    } else {
      seatSource->SetCutType(2);
    }
    seatSource->SetCutOffset(std::fabs(C) + T);
    seatSource->Update();
  }
  GlobalLog("xImplantSource 4");
  if (m == 0 || m == 1) {
    supportSource = vtkSmartPointer<xImplantSource>::New();
    supportSource->SetTopRadius(Rs);
    supportSource->SetBottomRadius(Rs);
    supportSource->SetHeight(S);
    supportSource->SetResolution(128);
    // Reduces to y = P / 2 - O - S / 2, which is s = O + S / 2. With P = 11, O = 3, S = 4 and Lp =
    // 1: M = 6, U = -3, y = 5.5 - 3 - 1 - 1 = 0.5 and s = 5, the middle of 3 to 7.
    supportSource->SetPosition(0, P / 2 + U - (M - S) / 2 - Lp, 0);
    supportSource->SetShapeType(0);
    supportSource->CappingOn();
    supportLength = S;
    supportRadius = Rs;
    // Stays the identity here, but UpdateReferencePoints and GetSupport apply it too, so a change
    // to it would move the mesh and the points together.
    supportTransform = vtkSmartPointer<vtkTransform>::New();
    supportFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    supportFilter->SetTransform(supportTransform);
    supportFilter->SetInputConnection(supportSource->GetOutputPort());
    supportFilter->Update();
  }
  std::vector<vtkAlgorithm*> parts;
  // Modes 7 and 8 construct both solids and differ only in which one is appended.
  if (m != 8 && headShaftSource) parts.push_back(headShaftSource);
  if (m != 7 && seatSource) parts.push_back(seatSource);
  if (supportFilter) parts.push_back(supportFilter);
  if (!headShaftSource && !supportSource) CatchException(QString("Guide Tool Error on part %1").arg(m));
  Finish(parts);
}

void TGuideVTK::BuildSleeveShape(double R, double Rs, double P, double O, double S, double H,
                                 double Lp, double C, int m) {
  // P does not enter the sleeve's geometry; after the minimum rule it only feeds GetPartLength.
  ClearPipeline();
  // The sleeve itself: no clearance.
  if ((m == 7 || m == 8) && P - O - S + Lp < 0) P = O + S;
  partLength = P;
  const double M = S - Lp;
  // Puts the base of the tube near the object's origin. With S = 5 and Lp = 1: M = 4 and U = -4.5,
  // so the head's centre lands at z = 4.48 and spans 3.98 to 4.98, while the body spans 0.11 to
  // 4.11 and overlaps it.
  const double U = -(M + S) / 2;
  if (std::fabs(H) <= 1e-6) H = -R;
  if (std::fabs(C) <= 1e-6) C = 1e7;
  if (Lp > 0 && (m == 0 || m == 2 || m == 7 || m == 8)) {
    headShaftSource = vtkSmartPointer<xCutCylinderSource>::New();
    headShaftSource->SetRadius(std::fabs(H));
    headShaftSource->SetCutRadius(std::fabs(H));
    headShaftSource->SetHeight(Lp);
    headShaftSource->SetCenter(0, U + 0.02, 0);
    headShaftSource->SetCutType(H >= 0 ? 1 : 0);
    boreSource = vtkSmartPointer<vtkCylinderSource>::New();
    boreSource->SetRadius(Rs);
    boreSource->SetResolution(64);
    boreSource->SetCenter(0, U + 0.02, 0);
    // Twice the head's height lets the bore stick out by Lp / 2 at both ends, so its caps never
    // coincide with the head's faces and the hole goes right through.
    boreSource->SetHeight(2 * Lp);
    boreSource->CappingOn();
    boreSource->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
    headTriangles = vtkSmartPointer<vtkTriangleFilter>::New();
    headTriangles->SetInputConnection(headShaftSource->GetOutputPort());
    boreTriangles = vtkSmartPointer<vtkTriangleFilter>::New();
    boreTriangles->SetInputConnection(boreSource->GetOutputPort());
    headNormals = OrientedNormals(headTriangles);
    boreNormals = OrientedNormals(boreTriangles);
    // The boolean receives bare data objects, which do not pull on the pipeline, so both branches
    // must be run first.
    headNormals->Update();
    boreNormals->Update();
    booleanResult = vtkSmartPointer<xPolyData>::New();
    const BooleanResult boolean =
        RunCarveBoolean(headNormals->GetOutput(), boreNormals->GetOutput(), booleanResult, nullptr,
                        2, true, "Sleeve Extrusion", false, false, nullptr, true);
    if (boolean.ok) {
      booleanTriangles = vtkSmartPointer<vtkTriangleFilter>::New();
      booleanTriangles->SetInputData(booleanResult);
      booleanTriangles->Update();
    } else {
      // booleanResult holds the undrilled head prism: showing it would close the sleeve's bore.
      // The head ring stays out, the body is still shown, and the user is told.
      const QString message = QString::fromStdString(boolean.message);
      GlobalLog(QString("Sleeve shape: the head ring failed: %1").arg(message));
      CatchException(QString("Sleeve Extrusion failed: %1")
                         .arg(QString::fromStdString(UserTextOfBooleanMessage(boolean.message))));
      booleanResult = nullptr;
    }
  }
  seatSource = vtkSmartPointer<xCutCylinderSource>::New();
  seatSource->SetRadius(Rs);
  seatSource->SetCutRadius(R);
  seatRadius = R;
  seatSource->SetHeight(M);
  seatSource->SetCenter(0, S / 2 + U - 0.11, 0);
  seatSource->SetCutType(C < 0 ? 3 : 2);
  seatSource->SetCutOffset(std::fabs(C));
  seatSource->Update();
  std::vector<vtkAlgorithm*> parts;
  // booleanTriangles exists only after a successful boolean. In mode 7 a failed or absent head
  // therefore gives an empty list, and Finish shows nothing.
  if (m != 8 && booleanTriangles) parts.push_back(booleanTriangles);
  if (m != 7) parts.push_back(seatSource);
  Finish(parts);
}

void TGuideVTK::Finish(const std::vector<vtkAlgorithm*>& parts) {
  // Set even when there are no parts, because GetSupport takes a non-null finalTransform as the
  // sign of a built part.
  finalTransform = vtkSmartPointer<vtkTransform>::New();
  finalTransform->Identity();
  finalTransform->RotateX(-90);
  if (parts.empty()) {
    // Nothing to append or turn (the filters would complain about an input without points).
    SetMesh(nullptr);
    return;
  }
  append = vtkSmartPointer<vtkAppendPolyData>::New();
  // Appending only gathers the polygons; where solids overlap, their inner walls remain in the
  // mesh.
  for (vtkAlgorithm* part : parts) append->AddInputConnection(part->GetOutputPort());
  append->Update();
  finalFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  finalFilter->SetTransform(finalTransform);
  finalFilter->SetInputConnection(append->GetOutputPort());
  finalFilter->Update();
  SetMeshConnection(finalFilter->GetOutputPort());
}

void TGuideVTK::UpdateReferencePoints() {
  // Cleared first, so after an early return the getters report false rather than points of an
  // earlier placement.
  hasSupportPoints = hasSeatPoints = false;
  vtkActor* actor = GetActor();
  if (!actor || !finalTransform) return;
  vtkMatrix4x4* placement = actor->GetMatrix();
  // The turn maps this to object -z, so both reference directions run against the object's axis.
  const double up[3] = {0, 1, 0};
  if (supportSource) {
    vtkNew<vtkTransform> toObject;
    // Post-multiplication applies the transforms in the order they are added: first the support's
    // own, then the final turn.
    toObject->PostMultiply();
    toObject->Concatenate(supportTransform);
    toObject->Concatenate(finalTransform);
    ToWorld(toObject, placement, supportSource->GetPosition(), 1, supportCentre);
    ToWorld(toObject, placement, up, 0, supportDirection);
    Normalise(supportDirection);
    // Since the direction is object -z, subtracting it leads to the support's end at s = O + S.
    // GetSupport returns the opposite end, at s = O.
    for (int i = 0; i < 3; ++i)
      supportEnd[i] = supportCentre[i] - supportDirection[i] * supportSource->GetHeight() / 2;
    hasSupportPoints = true;
  }
  // The seat's points need the seat (the head shaft alone, mode 7, has none).
  if (seatSource) {
    // An identity placement stops at object space; the next two calls carry those results on into
    // the world.
    vtkNew<vtkMatrix4x4> identity;
    ToWorld(finalTransform, identity, seatSource->GetCenter(), 1, seatCentreObject);
    ToWorld(finalTransform, identity, up, 0, seatDirectionObject);
    ToWorld(nullptr, placement, seatCentreObject, 1, seatCentre);
    ToWorld(nullptr, placement, seatDirectionObject, 0, seatDirection);
    Normalise(seatDirection);
    for (int i = 0; i < 3; ++i)
      seatEnd[i] = seatCentre[i] + seatDirection[i] * seatSource->GetHeight() / 2;
    hasSeatPoints = true;
  }
}

// Returns the values cached by the last UpdateReferencePoints. On false the caller's arrays are
// left untouched, as in the two getters below.
bool TGuideVTK::GetSupportPoints(double centre[3], double direction[3], double endPoint[3]) const {
  if (!hasSupportPoints) return false;
  std::copy(supportCentre, supportCentre + 3, centre);
  std::copy(supportDirection, supportDirection + 3, direction);
  std::copy(supportEnd, supportEnd + 3, endPoint);
  return true;
}

bool TGuideVTK::GetSeatPoints(double centre[3], double direction[3], double endPoint[3]) const {
  if (!hasSeatPoints) return false;
  std::copy(seatCentre, seatCentre + 3, centre);
  std::copy(seatDirection, seatDirection + 3, direction);
  std::copy(seatEnd, seatEnd + 3, endPoint);
  return true;
}

bool TGuideVTK::GetSeatObjectPoints(double centre[3], double direction[3]) const {
  if (!hasSeatPoints) return false;
  std::copy(seatCentreObject, seatCentreObject + 3, centre);
  std::copy(seatDirectionObject, seatDirectionObject + 3, direction);
  return true;
}

bool TGuideVTK::GetSupport(double end[3], double axis[3], double& height, double& radius) {
  if (!GetActor()) return false;
  vtkMatrix4x4* placement = GetActor()->GetMatrix();
  double centre[3], objectLength[3];
  double objectHeight = 0;
  if (supportSource) {
    // A built part: its support cylinder.
    vtkNew<vtkTransform> toObject;
    toObject->PostMultiply();
    toObject->Concatenate(supportTransform);
    toObject->Concatenate(finalTransform);
    double local[3];
    toObject->TransformPoint(supportSource->GetPosition(), local);
    std::copy(local, local + 3, centre);
    objectHeight = supportSource->GetHeight();
    radius = supportSource->GetTopRadius();
  } else {
    // The sleeve shape ends here as well, since it has no supportSource.
    if (finalTransform) return false;  // a built part without support
    vtkPolyData* mesh = GetPolyData();
    if (!mesh || mesh->GetNumberOfPoints() == 0) return false;
    double b[6];
    mesh->GetBounds(b);
    centre[0] = (b[0] + b[1]) / 2;
    centre[1] = (b[2] + b[3]) / 2;
    centre[2] = (b[4] + b[5]) / 2;
    // The plain tube is taken to lie along z, so its height is the z extent and its radius comes
    // from x and y.
    objectHeight = b[5] - b[4];
    radius = std::max(b[1] - b[0], b[3] - b[2]) / 2;
  }
  const double axisObject[3] = {0, 0, 1};
  double centreWorld[3];
  ToWorld(nullptr, placement, centre, 1, centreWorld);
  ToWorld(nullptr, placement, axisObject, 0, objectLength);
  const double length = Normalise(objectLength);
  // Written as a negated comparison so that NaN is refused too. The radius may already have been
  // assigned by then, so outputs count only when the result is true.
  if (!(length > 0) || !std::isfinite(length)) return false;
  // A scaled placement stretches the height with the axis.
  height = objectHeight * length;
  for (int i = 0; i < 3; ++i) {
    axis[i] = objectLength[i];
    end[i] = centreWorld[i] - axis[i] * height / 2;
  }
  return true;
}

// The point is stored as given and does not follow later placement changes; the owner has to set
// it again.
void TGuideVTK::SetShellEndPoint(const double point[3]) {
  std::copy(point, point + 3, shellEndPoint);
  hasShellEndPoint = true;
}

bool TGuideVTK::GetShellEndPoint(double point[3]) const {
  if (!hasShellEndPoint) return false;
  std::copy(shellEndPoint, shellEndPoint + 3, point);
  return true;
}
