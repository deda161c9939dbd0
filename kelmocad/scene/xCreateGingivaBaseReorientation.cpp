// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xCreateGingivaBaseReorientation.h"

#include "xDistanceMapAligned.h"
#include "xGraphDistance.h"
#include "xMeshLabel.h"
#include "xMeshSmoothing.h"
#include "xMeshTopology.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xRingSmoothing.h"
#include "xScalarFieldCuts.h"
#include "xVertexRings.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kBandReach = 2.0f;     // graph distance of the band's edge from the loop
constexpr float kUnreached = 3.0f;     // distance given to the points beyond it
constexpr int kValuePasses = 10;       // ring passes over the band values
constexpr int kNormalPasses = 50;      // smoothing passes over the band's normals
constexpr int kNormalRingDepth = 3;
constexpr int kWindow = 5;             // moving window over the loop's normals and votes
constexpr int kWindowPasses = 10;
constexpr double kJawFlipAngle = 2.0943951;  // 120 degrees

// The loop's nearest mesh points, one per loop point.
vtkSmartPointer<vtkIdTypeArray> NearestPoints(vtkPolyData* mesh, vtkPoints* loop) {
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  auto ids = vtkSmartPointer<vtkIdTypeArray>::New();
  ids->SetNumberOfValues(loop->GetNumberOfPoints());
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) ids->SetValue(i, locator->FindClosestPoint(loop->GetPoint(i)));
  return ids;
}

// The band of the mesh along the loop, with smoothed point normals; empty when the loop has no
// seeds on the mesh.
vtkSmartPointer<vtkPolyData> BandAlongLoop(vtkPolyData* source, vtkPoints* loop) {
  auto band = vtkSmartPointer<vtkPolyData>::New();
  // A working mesh of its own float points: the ring passes move them (and put them back), and the
  // caller's point data must not take the band values.
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->DeepCopy(source->GetPoints());
  if (points->GetDataType() != VTK_FLOAT) {
    vtkNew<vtkPoints> floats;
    floats->SetDataTypeToFloat();
    floats->SetNumberOfPoints(points->GetNumberOfPoints());
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) floats->SetPoint(i, points->GetPoint(i));
    points->DeepCopy(floats);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(source->GetPolys());
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  vtkSmartPointer<vtkIdTypeArray> seeds = NearestPoints(mesh, loop);

  vtkIdType count = mesh->GetNumberOfPoints();
  vtkNew<vtkFloatArray> values;
  values->SetName("Distance");
  values->SetNumberOfValues(count);
  float* v = values->GetPointer(0);
  ComputeGraphDistanceFromSeeds(mesh, topology, seeds, v, kBandReach, kUnreached);
  vtkSMPTools::For(0, count, [v](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) v[i] = kBandReach - v[i];
  });
  xRingList rings;
  InitVertexRings(rings, mesh);
  BuildVertexRings(rings, mesh, topology, 1);
  int passes = kValuePasses;
  SmoothScalarsOverRings(static_cast<float*>(points->GetVoidPointer(0)), v, rings, nullptr, count, passes);

  mesh->GetPointData()->SetScalars(values);
  ClipMeshByScalars(mesh, band, nullptr, 0.0f, false, false);
  mesh->GetPointData()->RemoveArray("Distance");
  if (band->GetNumberOfPoints() == 0 || band->GetNumberOfPolys() == 0) return band;
  SmoothMesh(band, false, true, false, kNormalPasses, kNormalRingDepth, {});
  return band;
}

// r := d turned a quarter about the unit axis a (Rodrigues at 90 degrees).
void QuarterTurn(const double d[3], const double a[3], double r[3]) {
  double c[3];
  vtkMath::Cross(a, d, c);
  const double along = vtkMath::Dot(a, d);
  for (int k = 0; k < 3; ++k) r[k] = c[k] + a[k] * along;
}

bool IsFiniteVector(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

bool EstimateContourInsertionDirection(vtkPolyData* mesh, vtkPoints* loop, const double jawSide[3],
                                       double direction[3]) {
  if (!mesh || !loop || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfPolys() == 0 ||
      loop->GetNumberOfPoints() == 0)
    return false;
  vtkSmartPointer<vtkPolyData> band = BandAlongLoop(mesh, loop);
  vtkDataArray* bandNormals = band->GetPointData()->GetNormals();
  if (band->GetNumberOfPolys() == 0 || !bandNormals) return false;

  // The band's normals at the loop, smoothed along it.
  const vtkIdType n = loop->GetNumberOfPoints();
  vtkSmartPointer<vtkIdTypeArray> nearest = NearestPoints(band, loop);
  std::vector<float> normals(3 * n);
  for (vtkIdType i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) normals[3 * i + k] = float(bandNormals->GetComponent(nearest->GetValue(i), k));
  SmoothPointArray(normals.data(), n, kWindow, kWindowPasses, true);
  vtkSMPTools::For(0, n, [&normals](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) vtkMath::Normalize(&normals[3 * i]);
  });

  // The votes, in loop order; each with its clarity, the sine of the angle between its way and
  // the normal.  Where the way runs along the normal (near the middle of a long outline on a
  // curved face, whose band's centre lies behind the face) the vote is a tangent of no meaning.
  float centroidF[3];
  ComputePointsCentroid(band->GetPoints(), centroidF);
  const double centroid[3] = {centroidF[0], centroidF[1], centroidF[2]};
  std::vector<float> votes;
  std::vector<double> clarity;
  votes.reserve(3 * n);
  clarity.reserve(n);
  for (vtkIdType i = 0; i < n; ++i) {
    double d[3], a[3], u[3];
    band->GetPoint(nearest->GetValue(i), d);
    for (int k = 0; k < 3; ++k) d[k] -= centroid[k];
    const double normal[3] = {normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]};
    vtkMath::Cross(d, normal, a);
    const double sine = vtkMath::Normalize(a) / (vtkMath::Norm(d) * vtkMath::Norm(normal));
    if (!(sine > 0) || !IsFiniteVector(a)) continue;
    QuarterTurn(d, a, u);
    if (!(vtkMath::Normalize(u) > 0) || !IsFiniteVector(u)) continue;
    for (const double c : u) votes.push_back(float(c));
    clarity.push_back(sine);
  }
  const vtkIdType m = vtkIdType(votes.size() / 3);
  if (m == 0) return false;
  // All in one sense: from the clearest vote round the loop, a vote pointing away from the sum
  // of those already taken is reversed.  Against the sum, not the vote before, so that one vote
  // of no meaning cannot turn all that follow it.
  const vtkIdType first = vtkIdType(std::max_element(clarity.begin(), clarity.end()) - clarity.begin());
  double taken[3] = {0, 0, 0};
  for (vtkIdType s = 0; s < m; ++s) {
    float* u = &votes[3 * ((first + s) % m)];
    if (s > 0 && taken[0] * u[0] + taken[1] * u[1] + taken[2] * u[2] < 0) {
      for (int k = 0; k < 3; ++k) u[k] = -u[k];
    }
    for (int k = 0; k < 3; ++k) taken[k] += u[k];
  }
  SmoothPointArray(votes.data(), m, kWindow, kWindowPasses, true);
  double sum[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < m; ++i)
    for (int k = 0; k < 3; ++k) sum[k] += votes[3 * i + k];
  if (!(vtkMath::Normalize(sum) > 0) || !IsFiniteVector(sum)) return false;
  if (vtkMath::AngleBetweenVectors(jawSide, sum) > kJawFlipAngle)
    for (double& c : sum) c = -c;
  for (int k = 0; k < 3; ++k) direction[k] = sum[k];
  return true;
}

bool ReorientModelAlongLoop(xMeshLabel& model, vtkPoints* loop) {
  vtkPolyData* mesh = model.GetMesh();
  if (!mesh || !loop) return false;
  const double jawWorld[3] = {0, 0, model.IsMaxilla() ? -1.0 : 1.0};
  double jawLocal[3], local[3], world[3];
  model.GetTransformInv()->TransformVector(jawWorld, jawLocal);
  if (!EstimateContourInsertionDirection(mesh, loop, jawLocal, local)) return false;
  model.GetTransform()->TransformVector(local, world);
  if (!(vtkMath::Normalize(world) > 0)) return false;

  // The loop and the mesh into the world, the model's frame the identity.
  TransformPoints(loop, model.GetTransform(), false);
  model.SetLocalFrame(nullptr, nullptr);
  // The aligned frame maps the world onto the mesh's new coordinates; the model's frame is the
  // way back.
  vtkNew<vtkTransform> align;
  SetupAxisAlignTransformD(model.GetMesh(), align, world);
  vtkNew<vtkMatrix4x4> back;
  vtkMatrix4x4::Invert(align->GetMatrix(), back);
  vtkNew<vtkTransform> frame;
  frame->SetMatrix(back);
  model.SetLocalFrame(frame, nullptr);
  model.SetUndercutDir(world);
  TransformPoints(loop, model.GetTransformInv(), false);
  return true;
}
