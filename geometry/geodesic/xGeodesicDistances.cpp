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
#include <vtkMath.h>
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

namespace {

using EdgePath = std::vector<vtkIdType>;

// The Dijkstra edge path from ids[k] to ids[k + 1] for every k (its point ids in that order;
// empty where the end is not reached), the paths in parallel.
std::vector<EdgePath> EdgePathsBetween(vtkPolyData* mesh, vtkIdList* ids) {
  const vtkIdType count = ids->GetNumberOfIds() - 1;
  std::vector<EdgePath> result(static_cast<size_t>(count));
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
      path->SetStartVertex(ids->GetId(k + 1));
      path->SetEndVertex(ids->GetId(k));
      path->Update();
      vtkIdList* found = path->GetIdList();  // from the end vertex, ids[k], to the start
      EdgePath& out = result[static_cast<size_t>(k)];
      for (vtkIdType i = 0; i < found->GetNumberOfIds(); ++i) out.push_back(found->GetId(i));
    }
    pool.Release(slot);
  });
  return result;
}

// The points of each edge path, resampled to 1.5 times their count and then iterations times
// smoothed over a window of 2 * window + 1 points and snapped back onto the mesh (ends kept);
// a path under two points leaves its segment empty.
void SmoothEdgePaths(vtkPolyData* mesh, const std::vector<EdgePath>& paths, const std::vector<vtkPoints*>& segments,
                     int window, int iterations) {
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->SetLazyEvaluation(0);
  locator->SetCacheCellBounds(1);
  locator->BuildLocator();
  // The mesh points in single precision, as the path filter hands them out.
  vtkNew<vtkPoints> meshPoints;
  const float* meshXyz = nullptr;
  if (mesh->GetPoints()->GetDataType() == VTK_FLOAT) {
    meshXyz = GetPointsPointer(mesh);
  } else {
    meshPoints->SetDataTypeToFloat();
    meshPoints->DeepCopy(mesh->GetPoints());
    meshXyz = static_cast<const float*>(meshPoints->GetVoidPointer(0));
  }
  xThreadSlotPool pool;
  const auto count = static_cast<vtkIdType>(paths.size());
  vtkSMPTools::For(0, count, pool.Grain(count), [&](vtkIdType b, vtkIdType e) {
    const std::int32_t slot = pool.Acquire();
    for (vtkIdType k = b; k < e; ++k) {
      const EdgePath& path = paths[static_cast<size_t>(k)];
      vtkPoints* out = segments[static_cast<size_t>(k)];
      if (path.size() < 2) continue;
      vtkNew<vtkPoints> points;
      points->SetDataTypeToFloat();
      points->SetNumberOfPoints(static_cast<vtkIdType>(path.size()));
      for (size_t i = 0; i < path.size(); ++i) {
        const float* p = meshXyz + 3 * path[i];
        points->SetPoint(static_cast<vtkIdType>(i), p[0], p[1], p[2]);
      }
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

std::vector<vtkPoints*> NewSegments(size_t count) {
  std::vector<vtkPoints*> segments(count);
  for (auto& segment : segments) {
    segment = vtkPoints::New();
    segment->SetDataTypeToFloat();
  }
  return segments;
}

// The edge paths joined into one walk without its out-and-back runs, cut into paths again at the
// given vertices that remain.  On a coarse surface the shortest paths to and from a clicked point
// may share their last and first edges: the walk then runs out to the point and back the same
// way, a spur on which the loop has the same side left and right, and a cut along such a loop
// falls apart into slivers.  Each return along the edge just walked cancels that edge (spurs
// within spurs too, and, for a closed walk, one round its first point).  A walk with a gap (a
// path not found), or one that would shrink to fewer than three vertices or round a sliver
// (there and back, no outline), is left as it is.
std::vector<EdgePath> WithoutSpurs(vtkPolyData* mesh, const std::vector<EdgePath>& paths, bool closed) {
  struct Step {
    vtkIdType vertex;
    bool joint;  // where one path ends and the next begins
  };
  std::vector<Step> walk;
  auto add = [&walk](vtkIdType v, bool joint) {
    if (!walk.empty() && walk.back().vertex == v) {
      walk.back().joint = walk.back().joint || joint;
    } else if (walk.size() >= 2 && walk[walk.size() - 2].vertex == v) {
      walk.pop_back();
      walk.back().joint = walk.back().joint || joint;
    } else {
      walk.push_back({v, joint});
    }
  };
  for (const EdgePath& path : paths) {
    if (path.empty() || (!walk.empty() && walk.back().vertex != path.front())) return paths;
    for (size_t i = walk.empty() ? 0 : 1; i < path.size(); ++i) add(path[i], i == 0 || i + 1 == path.size());
  }
  if (closed && walk.size() >= 2 && walk.front().vertex == walk.back().vertex) {
    size_t first = 0, last = walk.size() - 1;
    while (last - first >= 4 && walk[first + 1].vertex == walk[last - 1].vertex) {
      ++first;
      --last;
    }
    walk[first].joint = walk[last].joint = true;
    walk = std::vector<Step>(walk.begin() + static_cast<std::ptrdiff_t>(first),
                             walk.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  }
  if (walk.size() < 4) return paths;
  // Clicks along a line, whose way back runs a little beside the way out here and there, leave a
  // walk round a sliver between the two ways: no region is outlined (the mean width, twice the
  // vector area over the length, under two of the walk's edges), and the walk stays as it was.
  double length = 0, area[3] = {0, 0, 0}, origin[3];
  mesh->GetPoint(walk.front().vertex, origin);
  for (size_t i = 0; i + 1 < walk.size(); ++i) {
    double a[3], b[3], c[3];
    mesh->GetPoint(walk[i].vertex, a);
    mesh->GetPoint(walk[i + 1].vertex, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    for (int k = 0; k < 3; ++k) {
      a[k] -= origin[k];
      b[k] -= origin[k];
    }
    vtkMath::Cross(a, b, c);
    for (int k = 0; k < 3; ++k) area[k] += c[k] / 2;
  }
  const double edge = length / double(walk.size() - 1);
  if (!(2 * vtkMath::Norm(area) >= 2 * edge * length)) return paths;
  std::vector<EdgePath> pieces;
  EdgePath piece{walk.front().vertex};
  for (size_t i = 1; i < walk.size(); ++i) {
    piece.push_back(walk[i].vertex);
    if (walk[i].joint || i + 1 == walk.size()) {
      pieces.push_back(piece);
      piece.assign(1, walk[i].vertex);
    }
  }
  return pieces;
}

}  // namespace

void ComputeGeodesicSegments(vtkPolyData* mesh, vtkIdList* ids, std::vector<vtkPoints*>& segments,
                             int window, int iterations) {
  if (!ids || ids->GetNumberOfIds() < 2 || !HasPointsAndPolys(mesh)) return;
  const std::vector<EdgePath> paths = EdgePathsBetween(mesh, ids);
  segments = NewSegments(paths.size());
  SmoothEdgePaths(mesh, paths, segments, window, iterations);
}

void GeodesicPathThroughPoints(vtkPolyData* mesh, vtkIdList* ids, vtkPoints* path) {
  if (!path || !ids || ids->GetNumberOfIds() < 2 || !HasPointsAndPolys(mesh)) return;
  QElapsedTimer timer;
  timer.start();
  const bool closed = ids->GetId(0) == ids->GetId(ids->GetNumberOfIds() - 1);
  const std::vector<EdgePath> paths = WithoutSpurs(mesh, EdgePathsBetween(mesh, ids), closed);
  std::vector<vtkPoints*> segments = NewSegments(paths.size());
  SmoothEdgePaths(mesh, paths, segments, 1, 10);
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
