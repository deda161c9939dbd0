#include "xGeodesicDistances.h"

#include "vtkCellLocator2.h"
#include "vtkFastMarchingGeodesicDistance.h"
#include "xClosestPoints.h"
#include "xDijkstraGraphGeodesicPath.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xThreadSlotPool.h"

#include <vtkClipPolyData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include <QElapsedTimer>
#include <QtGlobal>

#include <cfloat>
#include <cmath>

namespace {

const char* const kWeights = "Weights";

// The distance field of the common set-up on a new output, or null when it could not be made.
vtkSmartPointer<vtkPolyData> RunFastMarching(vtkPolyData* mesh, vtkIdList* seeds, float limit) {
  vtkNew<vtkFastMarchingGeodesicDistance> marching;
  marching->SetInputData(mesh);
  marching->SetSeeds(seeds);
  marching->SetFieldDataName(kWeights);
  marching->SetGenerateDistanceArray(1);
  marching->SetDistanceStopCriterion(limit);
  marching->SetNotVisitedValue(limit);
  marching->Update();
  vtkPolyData* output = marching->GetOutput();
  if (!vtkFloatArray::SafeDownCast(output->GetPointData()->GetArray(kWeights))) return nullptr;
  return output;
}

vtkFloatArray* Weights(vtkPolyData* field) {
  return vtkFloatArray::SafeDownCast(field->GetPointData()->GetArray(kWeights));
}

// The nearest mesh point of every seed point; null when there are none.
vtkSmartPointer<vtkIdList> SeedIds(vtkPolyData* mesh, vtkPoints* seedPoints) {
  if (!seedPoints || seedPoints->GetNumberOfPoints() == 0) return nullptr;
  auto ids = vtkSmartPointer<vtkIdList>::New();
  FindClosestPointIds(mesh, seedPoints, ids);
  if (ids->GetNumberOfIds() == 0) return nullptr;
  return ids;
}

}  // namespace

void GeodesicDistanceField(vtkPolyData* mesh, vtkIdList* seeds, vtkFloatArray* values,
                           float limit) {
  if (!values || !HasPointsAndPolys(mesh) || !seeds || seeds->GetNumberOfIds() == 0) return;
  auto field = RunFastMarching(mesh, seeds, limit);
  if (!field) return;
  vtkFloatArray* weights = Weights(field);
  const vtkIdType n = weights->GetNumberOfTuples();
  values->SetNumberOfComponents(1);
  values->SetNumberOfTuples(n);
  const float* in = weights->GetPointer(0);
  float* out = values->GetPointer(0);
  vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) { std::copy(in + b, in + e, out + b); });
}

void SplitByGeodesicDistance(vtkPolyData* mesh, vtkPoints* seedPoints, float distance,
                             vtkPolyData* first, vtkPolyData* second, bool keepFar) {
  if (!first || !HasPointsAndPolys(mesh)) return;
  auto seeds = SeedIds(mesh, seedPoints);
  if (!seeds) return;
  auto field = RunFastMarching(mesh, seeds, distance + 0.5f);
  if (!field) return;
  vtkFloatArray* weights = Weights(field);
  float* w = weights->GetPointer(0);
  vtkSMPTools::For(0, weights->GetNumberOfTuples(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) w[i] -= distance;
  });
  field->GetPointData()->SetActiveScalars(kWeights);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(field);
  clip->SetValue(0.0);
  clip->SetInsideOut(keepFar ? 0 : 1);
  clip->SetGenerateClippedOutput(second ? 1 : 0);
  clip->Update();
  CleanMesh(clip->GetOutput(), first, false, false, false, "Mesh Clean");
  if (second) CleanMesh(clip->GetClippedOutput(), second, false, false, false, "Mesh Clean");
}

bool FindPointAtGeodesicDistance(vtkPolyData* mesh, vtkPoints* seedPoints, float distance,
                                 float point[3]) {
  if (!point || !HasPointsAndPolys(mesh)) return false;
  auto seeds = SeedIds(mesh, seedPoints);
  if (!seeds) return false;
  auto field = RunFastMarching(mesh, seeds, distance + 0.5f);
  if (!field) return false;
  const float* w = Weights(field)->GetPointer(0);
  const vtkIdType n = Weights(field)->GetNumberOfTuples();
  xThreadSlotPool pool;
  vtkIdType best = 0;
  float bestDifference = FLT_MAX;
  vtkSMPTools::For(0, n, pool.Grain(n), [&](vtkIdType b, vtkIdType e) {
    vtkIdType chunkBest = b;
    float chunkDifference = FLT_MAX;
    for (vtkIdType i = b; i < e; ++i) {
      const float d = std::fabs(w[i] - distance);
      if (d < chunkDifference) {
        chunkDifference = d;
        chunkBest = i;
      }
    }
    std::lock_guard<std::mutex> lock(pool.Mutex());
    if (chunkDifference < bestDifference) {
      bestDifference = chunkDifference;
      best = chunkBest;
    }
  });
  const float* xyz = GetPointsPointer(mesh);
  for (int k = 0; k < 3; ++k) point[k] = xyz[3 * best + k];
  return true;
}

void ComputeGeodesicSegments(vtkPolyData* mesh, vtkIdList* ids, std::vector<vtkPoints*>& segments,
                             int window, int iterations) {
  if (!ids || ids->GetNumberOfIds() < 2 || !HasPointsAndPolys(mesh)) return;
  const vtkIdType count = ids->GetNumberOfIds() - 1;
  segments.resize(static_cast<size_t>(count));
  for (auto& segment : segments) {
    segment = vtkPoints::New();
    segment->SetDataTypeToFloat();
  }
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->SetLazyEvaluation(0);
  locator->SetCacheCellBounds(1);
  locator->BuildLocator();
  xThreadSlotPool pool;
  // One path filter per slot, each on its own shallow copy of the mesh with its cells built:
  // connecting a filter to its input writes to the input's pipeline information, and the mesh
  // builds its cells lazily on first access, so neither may happen inside the parallel loop.
  std::vector<vtkSmartPointer<xDijkstraGraphGeodesicPath>> paths(
      static_cast<size_t>(pool.GetSlotCount()));
  for (auto& path : paths) {
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->ShallowCopy(mesh);
    copy->BuildCells();
    path = vtkSmartPointer<xDijkstraGraphGeodesicPath>::New();
    path->SetInputData(copy);
  }
  vtkSMPTools::For(0, count, pool.Grain(count), [&](vtkIdType b, vtkIdType e) {
    const std::int32_t slot = pool.Acquire();
    xDijkstraGraphGeodesicPath* path = paths[static_cast<size_t>(slot)];
    for (vtkIdType k = b; k < e; ++k) {
      vtkPoints* out = segments[static_cast<size_t>(k)];
      path->SetStartVertex(ids->GetId(k + 1));
      path->SetEndVertex(ids->GetId(k));
      path->Update();
      vtkPoints* found = path->GetOutput()->GetPoints();
      if (!found || found->GetNumberOfPoints() < 2) continue;
      vtkNew<vtkPoints> points;
      points->SetDataTypeToFloat();
      points->DeepCopy(found);
      ResamplePolyline(points, static_cast<int>(1.5 * points->GetNumberOfPoints()), out, false);
      const vtkIdType n = out->GetNumberOfPoints();
      if (n <= 2) continue;
      float* xyz = static_cast<float*>(out->GetVoidPointer(0));
      for (int it = 0; it < iterations; ++it) {
        SmoothPointArray(xyz, n, window, 1, true);
        for (vtkIdType i = 1; i + 1 < n; ++i) {
          const double x[3] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
          double closest[3], dist2;
          vtkIdType cellId;
          int subId;
          locator->FindClosestPoint(x, closest, nullptr, cellId, subId, dist2, slot);
          if (cellId < 0) continue;
          for (int c = 0; c < 3; ++c) xyz[3 * i + c] = static_cast<float>(closest[c]);
        }
      }
      out->Modified();
    }
    pool.Release(slot);
  });
}

void GeodesicPathThroughPoints(vtkPolyData* mesh, vtkIdList* ids, vtkPoints* path) {
  if (!path || !ids || ids->GetNumberOfIds() < 2) return;
  QElapsedTimer timer;
  timer.start();
  std::vector<vtkPoints*> segments;
  ComputeGeodesicSegments(mesh, ids, segments, 1, 10);
  if (segments.empty()) return;
  vtkIdType total = 0;
  for (vtkPoints* s : segments) total += std::max<vtkIdType>(0, s->GetNumberOfPoints() - 1);
  path->Initialize();
  path->SetNumberOfPoints(total);
  vtkIdType next = 0;
  for (vtkPoints* s : segments) {
    for (vtkIdType i = 0; i + 1 < s->GetNumberOfPoints(); ++i) path->SetPoint(next++, s->GetPoint(i));
    s->Delete();
  }
  ClosePointLoop(path);
  qDebug("GeodesicPath %f", static_cast<double>(timer.elapsed()) * 0.001);
}
