// xCrownBottom's support pillar.

#include "xCrownBottom.h"

#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xPillar.h"
#include "xToothInfo.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

constexpr int kRings = 5;
constexpr int kRaysPerRing = 5;
constexpr double kRingStep = 0.5 / kRings;
// Far enough for any jaw model (the rays are cast in millimetres).
constexpr double kRayLength = 1000.0;

// Distance from start to the first hit along direction, -1 without one.
double CastRay(vtkOBBTree* tree, const double start[3], const double direction[3]) {
  const double end[3] = {start[0] + kRayLength * direction[0], start[1] + kRayLength * direction[1],
                         start[2] + kRayLength * direction[2]};
  vtkNew<vtkPoints> hits;
  if (tree->IntersectWithLine(start, end, hits, nullptr) == 0 || hits->GetNumberOfPoints() == 0) return -1.0;
  double best = -1.0;
  for (vtkIdType i = 0; i < hits->GetNumberOfPoints(); ++i) {
    const double d = std::sqrt(vtkMath::Distance2BetweenPoints(start, hits->GetPoint(i)));
    if (best < 0 || d < best) best = d;
  }
  return best;
}

}  // namespace

std::shared_ptr<xPillar> xCrownBottom::CreatePillar() const {
  const xMarginLine* line = tooth ? tooth->FindMarginLine(0) : nullptr;
  xMeshLabel* created = GetCreatedMesh();
  if (!line || !line->IsDefined() || !created || !label || created->GetNumberOfCells() == 0) return nullptr;

  // X: the created object's x axis; N: the margin plane's normal on the insertion side.
  double X[3] = {1, 0, 0};
  created->GetTransform()->TransformVector(X, X);
  Vec3f axis{0.f, 0.f, 0.f};
  line->GetAxis(axis);
  double N[3] = {axis[0], axis[1], axis[2]};
  if (vtkMath::Normalize(N) == 0.0) return nullptr;
  double insertion[3];
  label->GetUndercutDir(insertion);
  if (vtkMath::Dot(N, insertion) < 0)
    for (double& v : N) v = -v;
  const double along = vtkMath::Dot(X, N);
  double projected[3] = {X[0] - along * N[0], X[1] - along * N[1], X[2] - along * N[2]};
  if (vtkMath::Normalize(projected) > 0.0)
    for (int a = 0; a < 3; ++a) X[a] = projected[a];

  double C[3];
  const Vec3f centre = line->GetAnchor();
  for (int a = 0; a < 3; ++a) C[a] = centre[a];

  // The rays run in the created object's own frame, where its mesh lies.
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(created->GetMesh());
  tree->BuildLocator();
  vtkTransform* toLocal = created->GetTransformInv();
  double direction[3];
  toLocal->TransformVector(N, direction);
  vtkMath::Normalize(direction);

  double sum[3] = {0, 0, 0};
  int hits = 0;
  double nearest = 1e299;
  auto Cast = [&](const double worldStart[3]) {
    double start[3];
    toLocal->TransformPoint(worldStart, start);
    const double d = CastRay(tree, start, direction);
    if (d < 0) return;
    for (int a = 0; a < 3; ++a) sum[a] += start[a];
    ++hits;
    nearest = std::min(nearest, d);
  };
  // Full rings: the angles are radians, turned into the rotation's degrees, so every ring is
  // sampled all round and the rays' mean stays on the centre.
  for (int j = 0; j < kRings; ++j)
    for (int k = 0; k < kRaysPerRing; ++k) {
      const double radius = (j + 1) * kRingStep;
      const double angle = k * 2.0 * vtkMath::Pi() / kRaysPerRing + j * 2.0 * vtkMath::Pi() / (kRings * kRaysPerRing);
      vtkNew<vtkTransform> turn;
      turn->RotateWXYZ(vtkMath::DegreesFromRadians(angle), N);
      double spoke[3];
      turn->TransformVector(X, spoke);
      const double start[3] = {C[0] + radius * spoke[0], C[1] + radius * spoke[1], C[2] + radius * spoke[2]};
      Cast(start);
    }
  Cast(C);
  if (hits == 0) return nullptr;

  double local[3];
  for (int a = 0; a < 3; ++a) local[a] = sum[a] / hits + (nearest - 0.1) * direction[a];
  double origin[3];
  created->GetTransform()->TransformPoint(local, origin);

  const float z[3] = {0, 0, 1};
  const float x[3] = {created->IsMaxilla() ? 1.0f : -1.0f, 0, 0};
  const float toZ[3] = {float(N[0]), float(N[1]), float(N[2])};
  const float toX[3] = {float(X[0]), float(X[1]), float(X[2])};
  vtkNew<vtkTransform> frame;
  SetupAlignTransform(z, x, toZ, toX, frame);
  frame->Translate(origin);

  // The crown pillar's block: a wide sleeve on a 1.5 slot, standing on the bottom itself.
  xPillarParameters parameters;
  parameters.PillarOffset = 0.0f;
  parameters.PillarHeight = 0.0f;
  parameters.PillarInnerRadii = 1.75f;
  parameters.PillarOuterRadii = 2.95f;
  parameters.PillarTopRoundness = 0.0f;
  parameters.SlotRadii = 1.5f;
  parameters.SlotHeight = 20.0f;
  parameters.Inclined = false;
  parameters.InclinedTopRadii = 1.275f;
  parameters.InclinedTopHeight = 10.0f;
  parameters.InclinedTransitionHeight = 1.0f;
  parameters.InclinedBottomHeight = 1.75f;
  parameters.InclinedBottomRadii = 1.75f;
  parameters.InclinedRotation = 0.0f;
  parameters.InclinedInclination = 0.0f;
  auto pillar = std::make_shared<xPillar>(tooth, true);
  pillar->GetTransform()->SetMatrix(frame->GetMatrix());
  pillar->SetParams(parameters);
  return pillar;
}
