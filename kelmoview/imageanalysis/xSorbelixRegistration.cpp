#include "xSorbelixRegistration.h"

#include "MarkerBallSearch.h"

#include <vtkActor.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkExtractVOI.h>
#include <vtkFlyingEdges3D.h>
#include <vtkGenericCell.h>
#include <vtkImageData.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <limits>

vtkStandardNewMacro(xSorbelixRegistration);

xSorbelixRegistration::xSorbelixRegistration() : transforms(vtkSmartPointer<vtkCollection>::New()) {}

xSorbelixRegistration::~xSorbelixRegistration() = default;

void xSorbelixRegistration::SetSource(vtkActor* actor) { source = actor; }

void xSorbelixRegistration::SetTarget(vtkImageData* image) { target = image; }

void xSorbelixRegistration::SetTargetResolution(double x, double y, double z) {
  resolution[0] = x;
  resolution[1] = y;
  resolution[2] = z;
}

namespace {

// The reference's points where its actor shows them.
vtkSmartPointer<vtkPolyData> PlacedSource(vtkActor* actor) {
  auto* mesh = actor && actor->GetMapper() ? vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput()) : nullptr;
  if (!mesh || mesh->GetNumberOfPoints() == 0) return nullptr;
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(actor->GetMatrix());
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(mesh);
  move->SetTransform(placement);
  move->Update();
  vtkSmartPointer<vtkPolyData> placed = move->GetOutput();
  return placed;
}

// The six starting turns about the reference's centre: as it is, a quarter turn either way about
// x and y, and upside down.
void StartTurn(int index, vtkTransform* turn) {
  switch (index) {
    case 1: turn->RotateX(90); break;
    case 2: turn->RotateX(-90); break;
    case 3: turn->RotateY(90); break;
    case 4: turn->RotateY(-90); break;
    case 5: turn->RotateX(180); break;
    default: break;
  }
}

// The iso-surface of the image inside the box (image coordinates) at the image's own
// resolution: the marker's details are a voxel or two, which a coarser surface smooths away.
vtkSmartPointer<vtkPolyData> LocalSurface(vtkImageData* image, double iso, const double low[3], const double high[3]) {
  int extent[6];
  image->GetExtent(extent);
  const double* origin = image->GetOrigin();
  const double* spacing = image->GetSpacing();
  int voi[6];
  for (int a = 0; a < 3; ++a) {
    voi[2 * a] = std::max(extent[2 * a], static_cast<int>(std::floor((low[a] - origin[a]) / spacing[a])));
    voi[2 * a + 1] = std::min(extent[2 * a + 1], static_cast<int>(std::ceil((high[a] - origin[a]) / spacing[a])));
    if (voi[2 * a] >= voi[2 * a + 1]) return nullptr;
  }
  vtkNew<vtkExtractVOI> box;
  box->SetInputData(image);
  box->SetVOI(voi);
  vtkNew<vtkFlyingEdges3D> surface;
  surface->SetInputConnection(box->GetOutputPort());
  surface->SetValue(0, iso);
  surface->ComputeNormalsOff();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  surface->Update();
  vtkSmartPointer<vtkPolyData> out = surface->GetOutput();
  return out;
}

// The root mean square distance of the moved reference's points from the surface.
double SurfaceDistance(vtkPolyData* reference, vtkMatrix4x4* move, vtkPolyData* surface) {
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  double sum = 0;
  const vtkIdType count = reference->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i) {
    double p[4] = {0, 0, 0, 1}, q[4], closest[3], d2 = 0;
    reference->GetPoint(i, p);
    move->MultiplyPoint(p, q);
    vtkIdType cellId;
    int subId;
    locator->FindClosestPoint(q, closest, cell, cellId, subId, d2);
    sum += d2;
  }
  return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : std::numeric_limits<double>::infinity();
}

// The reverse check: the root mean square distance from the fitted reference of the surface's
// points within `radius` of `centre`.  A copy of the marker has nothing else so close; a piece of
// something larger that the reference happens to fit (a tooth's cap) carries on beyond it.
double NearbySurfaceDistance(vtkPolyData* reference, vtkMatrix4x4* move, vtkPolyData* surface, const double centre[3],
                             double radius) {
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(move);
  vtkNew<vtkTransformPolyDataFilter> fitted;
  fitted->SetInputData(reference);
  fitted->SetTransform(placement);
  fitted->Update();
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(fitted->GetOutput());
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  double sum = 0;
  vtkIdType count = 0;
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
    double p[3], closest[3], d2 = 0;
    surface->GetPoint(i, p);
    const double r2 = (p[0] - centre[0]) * (p[0] - centre[0]) + (p[1] - centre[1]) * (p[1] - centre[1]) +
                      (p[2] - centre[2]) * (p[2] - centre[2]);
    if (r2 > radius * radius) continue;
    vtkIdType cellId;
    int subId;
    locator->FindClosestPoint(p, closest, cell, cellId, subId, d2);
    sum += d2;
    ++count;
  }
  return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : std::numeric_limits<double>::infinity();
}

}  // namespace

void xSorbelixRegistration::Update() {
  transforms->RemoveAllItems();
  vtkSmartPointer<vtkPolyData> reference = PlacedSource(source);
  if (!reference || !target) return;
  double bounds[6];
  reference->GetBounds(bounds);
  const double size[3] = {bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]};
  const double centre[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2};
  const double diagonal = std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
  const double smallest = std::min({size[0], size[1], size[2]});
  const double voxel = std::max({resolution[0], resolution[1], resolution[2]});
  if (!(diagonal > 0)) return;

  // A copy turned any way has boxes between about its smallest width and its diagonal; the
  // search's coarse surface gains or loses a voxel on each side.
  const std::vector<std::array<double, 3>> candidates =
      vl::registration::FindMarkerBalls(target, isoValue, 0.5 * smallest, 1.2 * diagonal + 2 * voxel);
  const double reach = 0.75 * diagonal + 2 * voxel;
  for (size_t c = 0; c < candidates.size(); ++c) {
    const std::array<double, 3>& at = candidates[c];
    const double boxMin[3] = {at[0] - reach, at[1] - reach, at[2] - reach};
    const double boxMax[3] = {at[0] + reach, at[1] + reach, at[2] + reach};
    vtkSmartPointer<vtkPolyData> local = LocalSurface(target, isoValue, boxMin, boxMax);
    vtkSmartPointer<vtkTransform> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int start = 0; local && local->GetNumberOfPoints() > 0 && start < 6; ++start) {
      // Reference centre onto the candidate, turned about it.
      vtkNew<vtkTransform> initial;
      initial->PostMultiply();
      initial->Translate(-centre[0], -centre[1], -centre[2]);
      StartTurn(start, initial);
      initial->Translate(at[0], at[1], at[2]);
      vtkNew<vtkTransformPolyDataFilter> laid;
      laid->SetInputData(reference);
      laid->SetTransform(initial);
      laid->Update();
      vtkNew<vtkIterativeClosestPointTransform> icp;
      icp->SetSource(laid->GetOutput());
      icp->SetTarget(local);
      icp->GetLandmarkTransform()->SetModeToRigidBody();
      icp->SetMaximumNumberOfIterations(100);
      icp->SetMaximumNumberOfLandmarks(static_cast<int>(std::min<vtkIdType>(reference->GetNumberOfPoints(), 2000)));
      icp->CheckMeanDistanceOn();
      icp->SetMaximumMeanDistance(1e-4 * voxel);
      icp->Update();
      auto fit = vtkSmartPointer<vtkTransform>::New();
      fit->PostMultiply();
      fit->Concatenate(initial->GetMatrix());
      fit->Concatenate(icp->GetMatrix());
      const double distance = SurfaceDistance(reference, fit->GetMatrix(), local);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = fit;
      }
    }
    if (best && bestDistance <= 0.5 * voxel) {
      double fittedCentre[4] = {centre[0], centre[1], centre[2], 1}, moved[4];
      best->GetMatrix()->MultiplyPoint(fittedCentre, moved);
      if (NearbySurfaceDistance(reference, best->GetMatrix(), local, moved, 0.5 * diagonal + voxel) <= voxel)
        transforms->AddItem(best);
    }
    double progress = static_cast<double>(c + 1) / static_cast<double>(candidates.size());
    InvokeEvent(vtkCommand::ProgressEvent, &progress);
  }
}
