#include "xLandmarkTeethPlacement.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"
#include "xToothMeshes.h"

#include <vtkLandmarkTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

constexpr double kEpsilon = 1.1920929e-7;
constexpr double kDegrees = 57.29578;

void Landmark(const xToothInfo& tooth, double p[3]) {
  const Vec3f point = tooth.GetPosition(0);
  for (int k = 0; k < 3; ++k) p[k] = point[size_t(k)];
}

// The label's own origin in the world.
void Origin(const xVisualObject& label, double o[3]) {
  const double zero[3] = {0.0, 0.0, 0.0};
  label.GetTransform()->TransformPoint(zero, o);
}

// The unit normal of the plane through a, b and c: (c - b) x (a - b); zero for collinear points.
void PlaneNormal(const double a[3], const double b[3], const double c[3], double n[3]) {
  double u[3], v[3];
  vtkMath::Subtract(c, b, u);
  vtkMath::Subtract(a, b, v);
  vtkMath::Cross(u, v, n);
  vtkMath::Normalize(n);
}

// v without its part along the unit normal, normalised (a zero normal leaves v as it is).
void ProjectOntoPlane(double v[3], const double normal[3]) {
  const double along = vtkMath::Dot(v, normal);
  for (int k = 0; k < 3; ++k) v[k] -= along * normal[k];
  vtkMath::Normalize(v);
}

// A unit vector at right angles to the unit vector v.
void AnyPerpendicular(const double v[3], double out[3]) {
  int least = 0;
  for (int k = 1; k < 3; ++k)
    if (std::abs(v[k]) < std::abs(v[least])) least = k;
  double e[3] = {0.0, 0.0, 0.0};
  e[least] = 1.0;
  vtkMath::Cross(v, e, out);
  vtkMath::Normalize(out);
}

// The axis that turns `from` onto `to`: their normalised cross product; for opposite vectors,
// whose cross product vanishes, the fallback (a unit vector at right angles to both) or, without
// one, any such vector, so that a half turn is still made.
void TurnAxis(const double from[3], const double to[3], const double* fallback, double axis[3]) {
  vtkMath::Cross(from, to, axis);
  if (vtkMath::Normalize(axis) > kEpsilon) return;
  if (fallback && vtkMath::Norm(fallback) > kEpsilon) {
    for (int k = 0; k < 3; ++k) axis[k] = fallback[k];
    vtkMath::Normalize(axis);
  } else {
    AnyPerpendicular(from, axis);
  }
}

void ApplyToAll(const std::vector<xLibraryToothLabel>& placed, vtkTransform* transform) {
  for (const xLibraryToothLabel& entry : placed) entry.label->ConcatenateTransform(transform->GetMatrix(), 2);
}

// A turn by `angle` (radians) about the axis through the point.
void TurnAllAbout(const std::vector<xLibraryToothLabel>& placed, double angle, const double axis[3],
                  const double through[3]) {
  vtkNew<vtkTransform> turn;
  turn->PostMultiply();
  turn->Translate(-through[0], -through[1], -through[2]);
  turn->RotateWXYZ(angle * kDegrees, axis[0], axis[1], axis[2]);
  turn->Translate(through);
  ApplyToAll(placed, turn);
}

// The normalised sum of the labels' axes.
void MeanAxis(const std::vector<xLibraryToothLabel>& placed, double mean[3]) {
  mean[0] = mean[1] = mean[2] = 0.0;
  for (const xLibraryToothLabel& entry : placed) {
    double axis[3];
    LabelAxisInWorld(*entry.label, axis);
    vtkMath::Add(mean, axis, mean);
  }
  vtkMath::Normalize(mean);
}

std::vector<const xLibraryToothLabel*> LandmarkTeethOf(const std::vector<xLibraryToothLabel>& placed) {
  std::vector<const xLibraryToothLabel*> marks;
  for (const xLibraryToothLabel& entry : placed)
    if (entry.tooth->IsMarginLineDefined(0)) marks.push_back(&entry);
  return marks;
}

void KeepAndAdd(const std::vector<xLibraryToothLabel>& placed, xToothMeshes& meshes) {
  std::vector<std::shared_ptr<xVisualObject>> objects;
  for (const xLibraryToothLabel& entry : placed) {
    meshes.SetToothMesh(*entry.tooth, entry.label->GetId());
    objects.push_back(entry.label);
  }
  xReconstruction::AddObjectsAndSelect(objects);
}

// The mean of the mesh's points in the world (the label's transform applied to their local mean).
bool MeanWorldPoint(const xMeshLabel& jaw, double mean[3]) {
  vtkPolyData* mesh = jaw.GetMesh();
  if (!mesh || mesh->GetNumberOfPoints() == 0) return false;
  double local[3] = {0.0, 0.0, 0.0};
  const vtkIdType count = mesh->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    vtkMath::Add(local, p, local);
  }
  vtkMath::MultiplyScalar(local, 1.0 / double(count));
  jaw.GetTransform()->TransformPoint(local, mean);
  return true;
}

// The landmarks lie on the jaw's ridge, so its mesh lies behind the teeth's cervical ends: a
// jaw's teeth whose mean axis points from their mean origin towards the middle of the mesh hang
// into it.  Each such tooth is turned by half a turn about its own facial axis through its
// origin: upright again, on the same site, still facing out of the arch.
void TurnTeethAwayFromTheirJaws(const std::vector<xLibraryToothLabel>& placed, const std::map<int, xMeshLabel*>& jaws) {
  for (const auto& [jaw, mesh] : jaws) {
    double middle[3];
    if (!mesh || !MeanWorldPoint(*mesh, middle)) continue;
    std::vector<const xLibraryToothLabel*> teeth;
    double origin[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 0.0};
    for (const xLibraryToothLabel& entry : placed) {
      if ((entry.label->IsMaxilla() ? 1 : 0) != jaw) continue;
      teeth.push_back(&entry);
      double o[3], a[3];
      Origin(*entry.label, o);
      LabelAxisInWorld(*entry.label, a);
      vtkMath::Add(origin, o, origin);
      vtkMath::Add(axis, a, axis);
    }
    if (teeth.empty()) continue;
    vtkMath::MultiplyScalar(origin, 1.0 / double(teeth.size()));
    double towardsJaw[3];
    vtkMath::Subtract(middle, origin, towardsJaw);
    if (vtkMath::Dot(towardsJaw, axis) <= 0.0) continue;
    for (const xLibraryToothLabel* entry : teeth) {
      double o[3], facial[3];
      const double x[3] = {1.0, 0.0, 0.0};
      Origin(*entry->label, o);
      entry->label->GetTransform()->TransformVector(x, facial);
      if (vtkMath::Normalize(facial) <= kEpsilon) continue;
      vtkNew<vtkTransform> over;
      over->PostMultiply();
      over->Translate(-o[0], -o[1], -o[2]);
      over->RotateWXYZ(180.0, facial);
      over->Translate(o);
      entry->label->ConcatenateTransform(over->GetMatrix(), 2);
    }
  }
}

xMeshLabel* FindMeshLabel(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(id) : nullptr;
}

}  // namespace

void LabelAxisInWorld(const xVisualObject& label, double axis[3]) {
  const double z[3] = {0.0, 0.0, 1.0};
  label.GetTransform()->TransformNormal(z, axis);
  vtkMath::Normalize(axis);
}

void FitDentureTeeth(const std::vector<xLibraryToothLabel>& placed, const std::map<int, xMeshLabel*>& jaws) {
  const std::vector<const xLibraryToothLabel*> marks = LandmarkTeethOf(placed);
  if (marks.empty()) return;
  double p0[3], o0[3];
  Landmark(*marks.front()->tooth, p0);
  Origin(*marks.front()->label, o0);

  // The first landmark tooth onto its landmark, the line to the last one onto the landmarks'.
  double v[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0};
  double angle = 0.0, scale = 1.0;
  if (marks.size() >= 2) {
    double p1[3], o1[3], u[3];
    Landmark(*marks.back()->tooth, p1);
    Origin(*marks.back()->label, o1);
    vtkMath::Subtract(o1, o0, u);
    vtkMath::Subtract(p1, p0, v);
    const double lu = vtkMath::Normalize(u), lv = vtkMath::Normalize(v);
    angle = vtkMath::AngleBetweenVectors(u, v);
    TurnAxis(u, v, nullptr, axis);
    // Landmarks (or library teeth) in one place give no length to scale to: the size stays.
    scale = lu > kEpsilon && lv > kEpsilon ? lv / lu : 1.0;
  }
  vtkNew<vtkTransform> fit;
  fit->PostMultiply();
  fit->Translate(p0[0] - o0[0], p0[1] - o0[1], p0[2] - o0[2]);
  fit->Translate(-p0[0], -p0[1], -p0[2]);
  if (angle != 0.0) fit->RotateWXYZ(angle * kDegrees, axis[0], axis[1], axis[2]);
  if (scale != 1.0) fit->Scale(scale, scale, scale);
  fit->Translate(p0);
  ApplyToAll(placed, fit);

  // Three landmarks also fix the arch's tilt about the line of the first and the last.
  if (marks.size() == 3) {
    double l[3][3], q[3][3];
    for (size_t i = 0; i < 3; ++i) {
      Landmark(*marks[i]->tooth, l[i]);
      Origin(*marks[i]->label, q[i]);
    }
    double nl[3], nq[3], turn[3];
    PlaneNormal(l[0], l[1], l[2], nl);
    PlaneNormal(q[0], q[1], q[2], nq);
    ProjectOntoPlane(nl, v);
    ProjectOntoPlane(nq, v);
    TurnAxis(nq, nl, v, turn);
    TurnAllAbout(placed, vtkMath::AngleBetweenVectors(nq, nl), turn, p0);
  }

  TurnTeethAwayFromTheirJaws(placed, jaws);

  // The teeth stand on the landmarks instead of sinking into them by half their height.
  double mean[3];
  MeanAxis(placed, mean);
  double height = 0.0;
  for (const xLibraryToothLabel& entry : placed) {
    double bounds[6] = {0, 0, 0, 0, 0, 0};
    if (vtkPolyData* mesh = entry.label->GetMesh(); mesh && mesh->GetNumberOfPoints() > 0) mesh->GetBounds(bounds);
    height += 0.5 * (bounds[5] - bounds[4]);
  }
  height /= double(placed.size());
  vtkNew<vtkTransform> lift;
  lift->Translate(height * mean[0], height * mean[1], height * mean[2]);
  ApplyToAll(placed, lift);
}

void FitWaxupTeeth(const xReconstructionRecord& record, const std::vector<xLibraryToothLabel>& placed,
                   const xVisualObject& model) {
  const std::vector<const xLibraryToothLabel*> marks = LandmarkTeethOf(placed);
  if (marks.empty()) return;
  vtkNew<vtkTransform> fit;
  if (marks.size() < 3) {
    record.FitLibraryTeethTransform(fit, 0);
  } else {
    vtkNew<vtkPoints> source, target;
    for (const xLibraryToothLabel* mark : marks) {
      double centre[3], point[3];
      mark->label->GetWorldCenterD(centre);
      Landmark(*mark->tooth, point);
      source->InsertNextPoint(centre);
      target->InsertNextPoint(point);
    }
    vtkNew<vtkLandmarkTransform> similarity;
    similarity->SetModeToSimilarity();
    similarity->SetSourceLandmarks(source);
    similarity->SetTargetLandmarks(target);
    similarity->Update();
    fit->SetMatrix(similarity->GetMatrix());
  }
  ApplyToAll(placed, fit);
  if (marks.size() != 3) return;

  // Three landmarks: the teeth's mean axis turned about the arch's first-to-last line onto the
  // landmarks' plane normal.
  double l[3][3];
  for (size_t i = 0; i < 3; ++i) Landmark(*marks[i]->tooth, l[i]);
  double a[3], b[3], d[3];
  marks.front()->label->GetWorldCenterD(a);
  marks.back()->label->GetWorldCenterD(b);
  vtkMath::Subtract(b, a, d);
  vtkMath::Normalize(d);
  double m[3];
  MeanAxis(placed, m);
  double toFirst[3], toLast[3], n[3];
  vtkMath::Subtract(l[0], l[1], toFirst);
  vtkMath::Subtract(l[2], l[1], toLast);
  if (vtkMath::AngleBetweenVectors(toFirst, toLast) < 1.5707963267948966) {
    PlaneNormal(l[0], l[1], l[2], n);
  } else {
    model.GetUndercutDir(n);
  }
  ProjectOntoPlane(n, d);
  ProjectOntoPlane(m, d);
  const double angle = vtkMath::AngleBetweenVectors(m, n);
  if (angle <= kEpsilon) return;
  double turn[3];
  TurnAxis(m, n, d, turn);
  TurnAllAbout(placed, angle, turn, a);
}

void PlaceDentureTeeth(const xReconstructionRecord& record, xToothMeshes& meshes, const std::map<int, xMeshLabel*>& jaws) {
  const std::vector<xLibraryToothLabel> placed = MakeLibraryToothLabels(record, true);
  if (placed.empty()) return;
  FitDentureTeeth(placed, jaws);
  KeepAndAdd(placed, meshes);
}

void PlaceWaxupTeeth(const xReconstructionRecord& record, xToothMeshes& meshes, const xVisualObject* model) {
  if (!model) return;
  const std::vector<xLibraryToothLabel> placed = MakeLibraryToothLabels(record, true);
  if (placed.empty()) return;
  FitWaxupTeeth(record, placed, *model);
  KeepAndAdd(placed, meshes);
}

void UpdateToothMeshesAfterPlacement(xReconstructionRecord& record, const xToothMeshes& meshes) {
  UpdateToothMeshesAfterPlacement(record, meshes.GetToothMeshIds());
}

void UpdateToothMeshesAfterPlacement(xReconstructionRecord& record, const std::map<int, int>& meshIds) {
  for (const auto& entry : meshIds)
    if (xMeshLabel* label = FindMeshLabel(entry.second)) {
      double axis[3];
      LabelAxisInWorld(*label, axis);
      label->SetUndercutDir(axis);
    }
  record.RebuildTeethChainOf(meshIds);
}

void SetToothMeshInsertDirections(const xToothMeshes& meshes) { SetToothMeshInsertDirections(meshes.GetToothMeshIds()); }

void SetToothMeshInsertDirections(const std::map<int, int>& meshIds) {
  for (const auto& entry : meshIds)
    if (xMeshLabel* label = FindMeshLabel(entry.second)) {
      double axis[3], centre[3];
      LabelAxisInWorld(*label, axis);
      label->GetWorldCenterD(centre);
      label->SetUndercutDir(axis);
      label->SetUndercutOrigin(centre);
    }
}
