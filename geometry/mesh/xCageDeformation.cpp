/*
 * Pulls open rims of a mesh onto target curves by wrapping each rim in a closed tube-like cage,
 * moving the cage's inner rings and letting a mean value deformer carry the mesh along. Weights
 * that fade with distance from the rim limit the reach. AttachBoundaryToCurve finds and resamples
 * the rim itself, measures along edges and fairs the result; AttachBoundariesToCurves takes
 * prepared loops and seeds, measures across the surface and does no fairing. Both rely on one cage
 * layout: point 0 the inner centroid, point 1 the far one, then G points per column. They check
 * their input before any mesh point moves.
 */
#include "xCageDeformation.h"

#include "xClosestPoints.h"
#include "xGeodesicDistances.h"
#include "xGraphDistance.h"
#include "xLineSelection.h"
#include "xMeanValueCageDeformer.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshGeometry.h"
#include "xMeshTopology.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xTriangleCells.h"
#include "xRingSmoothing.h"
#include "xVertexRings.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The smallest edge length, tangent and weight sum that FairPoints will divide by or count.
constexpr float kFloatEpsilon = 1.1920929e-7f;

// A closed line repeats its first id at the end; that repeat is dropped, so ids 4, 7, 9, 4 give
// three points. The n > 1 test keeps a line of a single point from becoming empty.
void LinePoints(vtkPolyData* lines, vtkIdType line, vtkPoints* out) {
  vtkNew<vtkIdList> ids;
  lines->GetLines()->GetCellAtId(line, ids);
  vtkIdType n = ids->GetNumberOfIds();
  if (n > 1 && ids->GetId(0) == ids->GetId(n - 1)) --n;
  out->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) out->SetPoint(i, lines->GetPoint(ids->GetId(i)));
}

// The short form stores rings 0 to `rings` plus the far loop: with 20 samples and rings = 5 a
// column has 7 points instead of 20. The builder and both attach functions must use this same
// count, or the column offsets no longer agree.
int RingCount(int samples, int rings, bool keepFirstRings) {
  return keepFirstRings ? rings + 2 : samples;
}

// Graph distances from the seeds into distance (fill beyond limit).  The propagation queues
// every seed it is given, so each seed is handed over once.
void SeedGraphDistance(vtkPolyData* mesh, std::unique_ptr<xMeshTopology>& topology,
                       const std::vector<vtkIdType>& seeds, float* distance, float limit,
                       float fill) {
  std::vector<vtkIdType> unique(seeds);
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  vtkNew<vtkIdTypeArray> seedArray;
  for (const vtkIdType s : unique) seedArray->InsertNextValue(s);
  ComputeGraphDistanceFromSeeds(mesh, topology, seedArray, distance, limit, fill);
}

// The mesh as the fast marching reads it: float points and triangles, point ids unchanged (the
// mesh itself when it already is one).
vtkSmartPointer<vtkPolyData> MarchableSurface(vtkPolyData* mesh) {
  vtkSmartPointer<vtkPolyData> surface = mesh;
  vtkCellArray* polys = mesh->GetPolys();
  // IsHomogeneous gives the common cell size, so 3 means that every polygon is a triangle; mixed
  // sizes and an empty array fail the test.
  const bool triangles = mesh->GetNumberOfStrips() == 0 && polys && polys->IsHomogeneous() == 3;
  if (mesh->GetPoints()->GetDataType() == VTK_FLOAT && triangles) return surface;
  surface = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  // The float type is set first because the copy converts the values into the array that is
  // already there.
  points->DeepCopy(mesh->GetPoints());
  surface->SetPoints(points);
  if (triangles) {
    surface->SetPolys(polys);
    return surface;
  }
  // Only the triangles are taken from the filter and paired with the float points above, which
  // works because splitting polygons and strips adds no points.
  vtkNew<vtkPolyData> cells;
  cells->SetPoints(points);
  cells->SetPolys(polys);
  cells->SetStrips(mesh->GetStrips());
  vtkNew<vtkTriangleFilter> split;
  split->SetInputData(cells);
  split->PassVertsOff();
  split->PassLinesOff();
  split->Update();
  surface->SetPolys(split->GetOutput()->GetPolys());
  return surface;
}

// Maps the distance to the sigmoid's range, 1 at the seed, 0 halfway and -1 at the fall-off, then
// the result to a weight. With falloff 10, d = 2.5 gives 2 * 0.75 - 1 = 0.5. A falloff of 0 would
// give 0 / 0 at a seed, so callers must refuse it first.
float FalloffWeight(float d, float falloff, float shape) {
  if (d > falloff) return 0.f;
  return 0.5f + 0.5f * TunableSigmoid(2.f * (1.f - d / falloff) - 1.f, shape);
}

// One pass of cotangent fairing, strongest where the deformation was (v = 1 - weight small).
void FairPoints(vtkPolyData* mesh, const xMeshTopology& topology, const xRingList& rings,
                const std::vector<float>& v) {
  const vtkIdType n = mesh->GetNumberOfPoints();
  float* live = GetPointsPointer(mesh);
  // Every position is read from this copy and each thread writes only its own points, so the
  // result doesn't depend on the order or the number of threads.
  const std::vector<float> copy(live, live + 3 * n);
  xTriangleCells cells(mesh->GetPolys());
  vtkSMPTools::For(0, n, 1, [&](vtkIdType first, vtkIdType last) {
    std::vector<vtkIdType> edgeTriangles;
    for (vtkIdType i = first; i < last; ++i) {
      const float vi = v[static_cast<size_t>(i)];
      // Points with v = 1, the rim seeds and those outside the fall-off, stay exactly where they
      // are.
      if (vi > 0.99999988f) continue;
      const float* p = &copy[static_cast<size_t>(3 * i)];
      float S[3] = {0.f, 0.f, 0.f}, W = 0.f;
      for (vtkIdType q : rings[static_cast<size_t>(i)]) {
        const float* pq = &copy[static_cast<size_t>(3 * q)];
        const float e[3] = {pq[0] - p[0], pq[1] - p[1], pq[2] - p[2]};
        if (std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) < kFloatEpsilon) continue;
        edgeTriangles.clear();
        GetEdgeTriangles(static_cast<std::int32_t>(i), static_cast<std::int32_t>(q),
                         edgeTriangles, topology);
        // The cotangent weight needs the two triangles on either side of the edge, so open edges
        // and edges with more than two triangles add nothing.
        if (edgeTriangles.size() != 2) continue;
        float cq = 0.f;
        for (vtkIdType t : edgeTriangles) {
          const vtkIdType* tri = cells.Triangle(t);
          // Finds the corner opposite the edge, whose angle gives the weight.
          vtkIdType o = tri[0];
          for (int k = 0; k < 3; ++k) {
            if (tri[k] != i && tri[k] != q) o = tri[k];
          }
          const float* po = &copy[static_cast<size_t>(3 * o)];
          const float a[3] = {p[0] - po[0], p[1] - po[1], p[2] - po[2]};
          const float b[3] = {pq[0] - po[0], pq[1] - po[1], pq[2] - po[2]};
          float cross[3];
          vtkMath::Cross(a, b, cross);
          const float angle = std::atan2(vtkMath::Norm(cross), vtkMath::Dot(a, b));
          const float tangent = std::tan(angle);
          // Adds half the cotangent. An equilateral pair gives 0.5 / 1.732 = 0.289 from each side,
          // 0.577 in all. Obtuse angles have a negative tangent and are left out, so cq can't turn
          // negative and push a point away from its neighbour.
          if (tangent >= kFloatEpsilon) cq += 0.5f / tangent;
        }
        for (int k = 0; k < 3; ++k) S[k] += cq * e[k];
        W += cq;
      }
      // Without any usable edge W is 0 and the point stays. Otherwise it goes at most halfway to
      // the weighted mean of its neighbours: for vi = 0.25 the step is 0.5 * 0.75 = 0.375 of the
      // way.
      if (W >= kFloatEpsilon) {
        for (int k = 0; k < 3; ++k) live[3 * i + k] = p[k] + 0.5f * (1.f - vi) * S[k] / W;
      }
    }
  });
  // The writes went through a raw pointer, which VTK can't notice by itself.
  mesh->GetPoints()->Modified();
}

// Displacements of one cage whose points start at base: rings 0 .. rings - 1 of every column
// spread linearly from the curve (ring 0) to ring `rings` (unmoved), point 0 to the curve's
// centroid.
void CageDisplacements(vtkPolyData* cage, vtkIdType base, int count, int G, int rings,
                       vtkPoints* curve, vtkFloatArray* displacements) {
  // Column i is paired with curve point i, so both must run in the same order. D, the column's
  // point on ring `rings`, is the fixed end of the blend; `rings` must be from 1 to G - 1 for it
  // to exist and for the division below.
  for (int i = 0; i < count; ++i) {
    double D[3], X[3];
    cage->GetPoint(base + 2 + static_cast<vtkIdType>(i) * G + rings, D);
    curve->GetPoint(i, X);
    for (int r = 0; r < rings; ++r) {
      const vtkIdType id = base + 2 + static_cast<vtkIdType>(i) * G + r;
      double C[3];
      cage->GetPoint(id, C);
      // Ring 0 lands on the curve; with rings = 4, ring 1 has f = 0.75 and lands three quarters of
      // the way from D to the curve. Points this function skips, the outer rings and the far
      // centroid, keep the zeros the caller filled in.
      const double f = 1.0 - static_cast<double>(r) / rings;
      for (int k = 0; k < 3; ++k) {
        displacements->SetTypedComponent(id, k,
                                         static_cast<float>((X[k] - D[k]) * f + D[k] - C[k]));
      }
    }
  }
  float target[3];
  ComputePointsCentroid(curve, target);
  double c0[3];
  cage->GetPoint(base, c0);
  for (int k = 0; k < 3; ++k) {
    displacements->SetTypedComponent(base, k, static_cast<float>(target[k] - c0[k]));
  }
}

}  // namespace

void MakeRectangleLoop(const double bounds[6], int sides, vtkPoints* out) {
  if (!out || sides < 1) {
    return;
  }
  const double n = sides, x0 = bounds[0], x1 = bounds[1], y0 = bounds[2], y1 = bounds[3],
               z = bounds[5];
  out->SetDataTypeToFloat();
  out->SetNumberOfPoints(4 * sides);
  // Each side includes its start corner but not its end, so no corner appears twice. With sides =
  // 3, i = 4 falls on side 1 at f = 1/3. The height is bounds[5], so a caller picks the other end
  // by swapping the z bounds.
  for (int i = 0; i < 4 * sides; ++i) {
    const int side = i / sides;
    const double f = (i - side * sides) / n;
    double x = 0.0, y = 0.0;
    switch (side) {
      case 0: x = (1.0 - f) * x0 + f * x1; y = y0; break;
      case 1: x = x1; y = (1.0 - f) * y0 + f * y1; break;
      case 2: x = (1.0 - f) * x1 + f * x0; y = y1; break;
      default: x = x0; y = (1.0 - f) * y1 + f * y0; break;
    }
    out->SetPoint(i, x, y, z);
  }
}

bool BuildLoopToLoopCage(vtkPoints* inner, vtkPoints* far, int count, int samples, int rings,
                         bool keepFirstRings, vtkPolyData* cage) {
  // The short form needs rings <= samples - 2, or its last kept ring would coincide with the far
  // loop.
  if (!inner || !far || !cage || count < 3 || samples < 2 || rings < 0 ||
      inner->GetNumberOfPoints() < count || far->GetNumberOfPoints() < count ||
      (keepFirstRings && rings > samples - 2)) {
    qWarning("BuildLoopToLoopCage: loops of %lld and %lld points for %d columns of %d samples",
             inner ? static_cast<long long>(inner->GetNumberOfPoints()) : 0LL,
             far ? static_cast<long long>(far->GetNumberOfPoints()) : 0LL, count, samples);
    return false;
  }
  const int G = RingCount(samples, rings, keepFirstRings);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(2 + static_cast<vtkIdType>(count) * G);
  float c[3];
  // Loops may hold more than count points, so the centroids are taken from just the points that
  // become columns.
  vtkNew<vtkPoints> innerCount, farCount;
  for (auto pair : {std::make_pair(inner, innerCount.Get()), std::make_pair(far, farCount.Get())}) {
    pair.second->SetNumberOfPoints(count);
    for (int i = 0; i < count; ++i) pair.second->SetPoint(i, pair.first->GetPoint(i));
  }
  ComputePointsCentroid(innerCount, c);
  points->SetPoint(0, c[0], c[1], c[2]);
  ComputePointsCentroid(farCount, c);
  points->SetPoint(1, c[0], c[1], c[2]);
  for (int i = 0; i < count; ++i) {
    double a[3], b[3];
    inner->GetPoint(i, a);
    far->GetPoint(i, b);
    for (int r = 0; r < G; ++r) {
      // The last stored ring jumps to the far loop while the others keep the spacing of the full
      // cage: with 20 samples and rings = 5, ring 5 lies at 5/19 and ring 6 at 19/19.
      const int s = (keepFirstRings && r == G - 1) ? samples - 1 : r;
      const double f = static_cast<double>(s) / (samples - 1);
      points->SetPoint(2 + static_cast<vtkIdType>(i) * G + r, a[0] + f * (b[0] - a[0]),
                       a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2]));
    }
  }
  vtkNew<vtkCellArray> polys;
  auto at = [G](int i, int r) { return static_cast<vtkIdType>(2 + i * G + r); };
  for (int i = 0; i < count; ++i) {
    // Column 0 takes the last column as its neighbour, which closes the tube. Fans round points 0
    // and 1 cap the ends, and each wall quad gives two triangles, so the cage has 2 * count * G
    // triangles in all. Neighbours run their shared edge in opposite directions, so the whole
    // surface is oriented one way.
    const int p = i == 0 ? count - 1 : i - 1;
    polys->InsertNextCell({at(i, 0), at(p, 0), 0});
    polys->InsertNextCell({1, at(p, G - 1), at(i, G - 1)});
    for (int r = 0; r + 1 < G; ++r) {
      polys->InsertNextCell({at(p, r), at(i, r), at(i, r + 1)});
      polys->InsertNextCell({at(p, r + 1), at(p, r), at(i, r + 1)});
    }
  }
  // The caller's cage is cleared only now, so a refused call leaves it as it was.
  cage->Initialize();
  cage->SetPoints(points);
  cage->SetPolys(polys);
  return true;
}

bool BuildLoopToRectangleCage(const double bounds[6], vtkPoints* inner, const float normal[3],
                              const float reference[3], int count, int sides, int samples,
                              int rings, bool keepFirstRings, vtkPolyData* cage) {
  // Four sides of `sides` points must give exactly one rectangle point per column.
  if (sides < 1 || count != 4 * sides) {
    qWarning("BuildLoopToRectangleCage: %d loop points for a rectangle of %d per side", count,
             sides);
    return false;
  }
  vtkNew<vtkPoints> rectangle;
  MakeRectangleLoop(bounds, sides, rectangle);
  float c[3];
  ComputePointsCentroid(rectangle, c);
  vtkIdType start = 0;
  // Turns the rectangle to match a loop that the caller has already oriented with the same normal
  // and reference; inner itself isn't reordered. `start` is an index into the order just measured,
  // so the rotation has to come before any reversal.
  const bool ccw = IsLoopCounterClockwiseInPlane(rectangle, c, normal, reference, &start);
  RotatePointOrder(rectangle, start);
  if (!ccw) {
    ReversePoints(rectangle, true);
  }
  return BuildLoopToLoopCage(inner, rectangle, count, samples, rings, keepFirstRings, cage);
}

// The curve is used in the order given: its point i becomes the target of cage column i, so it
// must already start and turn like the rim after orientation. A false return means that no mesh
// point has moved.
bool AttachBoundaryToCurve(vtkPolyData* mesh, vtkPoints* curve, bool atBottom,
                           const float normal[3], const float reference[3], int sides,
                           float falloff, float extra, float shape, int count, int samples,
                           int rings, bool keepFirstRings) {
  if (!mesh || !curve || mesh->GetNumberOfPolys() == 0) {
    return false;
  }
  // A zero fall-off would divide 0 by 0 at the seeds; sizes that do not pair loop, curve and
  // cage point for point would read past the curve.
  if (!(falloff > 0.f)) {
    qWarning("AttachBoundaryToCurve: fall-off %g refused, the mesh is unchanged",
             static_cast<double>(falloff));
    return false;
  }
  const int G = RingCount(samples, rings, keepFirstRings);
  // CageDisplacements reads ring `rings` of each column, so that index may be at most G - 1.
  if (curve->GetNumberOfPoints() != count || count != 4 * sides || count < 3 || rings < 1 ||
      samples < 2 || rings > G - 1) {
    qWarning("AttachBoundaryToCurve: curve of %lld points, %d loop points, %d per side, %d "
             "samples and %d rings do not match, the mesh is unchanged",
             static_cast<long long>(curve->GetNumberOfPoints()), count, sides, samples, rings);
    return false;
  }
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  if (rims->GetNumberOfLines() == 0) {
    return false;
  }
  KeepLongestOrShortestLine(rims, false);
  vtkNew<vtkPoints> boundary;
  boundary->SetDataTypeToFloat();
  LinePoints(rims, 0, boundary);
  if (boundary->GetNumberOfPoints() < 3) {
    return false;
  }
  // Orientation and resampling work on a copy, since the seed search below needs the rim's
  // original points.
  vtkNew<vtkPoints> oriented;
  oriented->SetDataTypeToFloat();
  CopyPoints(boundary, oriented);
  float centre[3];
  ComputePointsCentroid(oriented, centre);
  {
    std::vector<vtkPoints*> loops{oriented};
    OrientLoopsInPlane(loops, centre, normal, reference, true, true);
  }
  vtkNew<vtkPoints> inner;
  inner->SetDataTypeToFloat();
  // The closed polyline ends where it began, so one sample more than count is asked for and the
  // repeat is then taken off, leaving one point per column.
  ResamplePolyline(oriented, count + 1, inner, true);
  OpenPointLoop(inner);

  double bounds[6];
  mesh->GetBounds(bounds);
  // MakeRectangleLoop reads its height from bounds[5]; the swap puts the far rectangle at the
  // mesh's lowest z instead of its highest.
  if (atBottom) std::swap(bounds[4], bounds[5]);
  vtkNew<xPolyData> cage;
  if (!BuildLoopToRectangleCage(bounds, inner, normal, reference, count, sides, samples, rings,
                                keepFirstRings, cage)) {
    return false;
  }

  vtkNew<vtkFloatArray> displacements;
  displacements->SetNumberOfComponents(3);
  displacements->SetNumberOfTuples(cage->GetNumberOfPoints());
  displacements->Fill(0.0);
  CageDisplacements(cage, 0, count, G, rings, curve, displacements);

  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<vtkIdType> seeds;
  // Seeds come from the rim itself, not from the resampled loop, whose points can lie between
  // vertices.
  FindClosestPointIdsToVector(mesh, boundary, seeds);
  std::vector<std::uint8_t> isSeed(static_cast<size_t>(n), 0);
  for (vtkIdType s : seeds) isSeed[static_cast<size_t>(s)] = 1;

  // Built once and used for the distances, the rings and the fairing; moving points leaves the
  // connectivity as it was.
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  xRingList ringList;
  InitVertexRings(ringList, mesh);
  BuildVertexRings(ringList, mesh, topology, 1);

  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  weights->SetNumberOfComponents(1);
  weights->SetNumberOfTuples(n);
  float* w = weights->GetPointer(0);
  // Unreached points hold falloff + extra instead of some huge number, so the smoothing next isn't
  // pulled far off at the border. With falloff 10 and extra 2 they hold 12 and, if still beyond 10
  // afterwards, get weight 0.
  SeedGraphDistance(mesh, topology, seeds, w, falloff + extra, falloff + extra);
  SmoothPointScalarsOverRings(ringList, w, n, 5, isSeed);
  // Runs after the smoothing, which works on distances; from here on w holds weights.
  for (vtkIdType i = 0; i < n; ++i) w[i] = FalloffWeight(w[i], falloff, shape);

  mesh->GetPointData()->AddArray(weights);
  mesh->GetPointData()->SetActiveScalars("Weights");
  {
    // The deformer is given no weights directly: they travel as the mesh's active scalars, so
    // these must be set before it is made. The block ends its life before the array is removed.
    MeanValueCageDeformer deformer(mesh, cage);
    deformer.Apply(displacements);
  }
  mesh->GetPointData()->RemoveArray("Weights");

  std::vector<float> v(static_cast<size_t>(n));
  // Rim points get 1 so that fairing can't pull them off the curve; others get 1 - weight. The
  // array is off the mesh by now, but `weights` still owns it, so w stays valid.
  for (vtkIdType i = 0; i < n; ++i) v[static_cast<size_t>(i)] = isSeed[static_cast<size_t>(i)] ? 1.f : 1.f - w[i];
  FairPoints(mesh, *topology, ringList, v);
  mesh->Modified();
  return true;
}

// Entry j of each list describes the same rim, and point k of its inner loop, far loop and curve
// belong to one column. The loops are used in the order given, with no turning or resampling here.
// Seeds are point ids of the mesh.
bool AttachBoundariesToCurves(vtkPolyData* mesh, const std::vector<vtkPolyData*>& innerLoops,
                              const std::vector<vtkPoints*>& farLoops,
                              const std::vector<vtkIdList*>& seedLists,
                              const std::vector<vtkPolyData*>& curves, float falloff,
                              float extra, float shape, int count, int samples, int rings,
                              bool keepFirstRings) {
  if (!mesh || mesh->GetNumberOfPolys() == 0 || innerLoops.empty()) {
    return false;
  }
  if (!(falloff > 0.f)) {
    qWarning("AttachBoundariesToCurves: fall-off %g refused, the mesh is unchanged",
             static_cast<double>(falloff));
    return false;
  }
  const int G = RingCount(samples, rings, keepFirstRings);
  bool sizesMatch = farLoops.size() == innerLoops.size() &&
                    seedLists.size() == innerLoops.size() &&
                    curves.size() == innerLoops.size() && count >= 3 && rings >= 1 &&
                    samples >= 2 && rings <= G - 1;
  // The flag is part of both loop conditions, so lists of unequal length are never indexed and a
  // null entry is never read. Seed ids are checked because they index per-point data later.
  for (size_t j = 0; sizesMatch && j < innerLoops.size(); ++j) {
    sizesMatch = innerLoops[j] && farLoops[j] && seedLists[j] && curves[j] &&
                 innerLoops[j]->GetNumberOfPoints() == count &&
                 farLoops[j]->GetNumberOfPoints() == count &&
                 curves[j]->GetNumberOfPoints() == count;
    for (vtkIdType k = 0; sizesMatch && k < seedLists[j]->GetNumberOfIds(); ++k) {
      const vtkIdType id = seedLists[j]->GetId(k);
      sizesMatch = id >= 0 && id < mesh->GetNumberOfPoints();
    }
  }
  if (!sizesMatch) {
    qWarning("AttachBoundariesToCurves: %zu loops, %zu far loops, %zu seed lists and %zu curves "
             "do not all hold %d points, the mesh is unchanged",
             innerLoops.size(), farLoops.size(), seedLists.size(), curves.size(), count);
    return false;
  }

  std::vector<vtkSmartPointer<xPolyData>> cages;
  for (size_t j = 0; j < innerLoops.size(); ++j) {
    auto cage = vtkSmartPointer<xPolyData>::New();
    if (!BuildLoopToLoopCage(innerLoops[j]->GetPoints(), farLoops[j], count, samples, rings,
                             keepFirstRings, cage)) {
      return false;
    }
    cages.push_back(cage);
  }
  vtkNew<vtkAppendPolyData> append;
  for (const auto& cage : cages) append->AddInputData(cage);
  append->Update();
  vtkNew<xPolyData> combined;
  CopyMesh(append->GetOutput(), combined, false, false);

  // Appending keeps the order of the inputs, so cage j starts at j * perCage: with count = 40 and
  // G = 7 a cage has 282 points and cage 2 starts at 564.
  const vtkIdType perCage = 2 + static_cast<vtkIdType>(count) * G;
  vtkNew<vtkFloatArray> displacements;
  displacements->SetNumberOfComponents(3);
  displacements->SetNumberOfTuples(combined->GetNumberOfPoints());
  displacements->Fill(0.0);
  for (size_t j = 0; j < curves.size(); ++j) {
    CageDisplacements(combined, static_cast<vtkIdType>(j) * perCage, count, G, rings,
                      curves[j]->GetPoints(), displacements);
  }

  // All rims feed one distance field, so a vertex between two of them gets a single weight.
  vtkNew<vtkIdList> seeds;
  for (vtkIdList* list : seedLists) {
    for (vtkIdType k = 0; k < list->GetNumberOfIds(); ++k) seeds->InsertNextId(list->GetId(k));
  }
  // The fall-off runs along the surface (fast marching), not along the edges: an edge path
  // zigzags across the triangles and would cut the fade short in some directions.
  const vtkIdType n = mesh->GetNumberOfPoints();
  const float limit = falloff + extra;
  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  weights->SetNumberOfComponents(1);
  weights->SetNumberOfTuples(n);
  // Points that the marching leaves alone keep the limit, which for a positive extra lies beyond
  // the fall-off and gives weight 0.
  weights->Fill(limit);
  GeodesicDistanceField(MarchableSurface(mesh), seeds, weights, limit);
  float* w = weights->GetPointer(0);
  for (vtkIdType i = 0; i < n; ++i) w[i] = FalloffWeight(w[i], falloff, shape);

  // The weights live on a mesh that shares the points object, so the mesh's own point data
  // stays as it was while its points move.
  vtkNew<vtkPolyData> shared;
  shared->SetPoints(mesh->GetPoints());
  shared->SetPolys(mesh->GetPolys());
  shared->GetPointData()->AddArray(weights);
  MeanValueCageDeformer deformer(shared, combined);
  deformer.Apply(displacements);
  // The points moved through `shared`, so the mesh itself is marked as changed here.
  mesh->Modified();
  return true;
}
