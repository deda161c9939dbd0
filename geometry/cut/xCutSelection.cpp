#include "xCutSelection.h"

#include "vtkSelectPolyData2.h"
#include "xMeshAppend.h"
#include "xMeshClipping.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xMeshRegions.h"
#include "xGeometryLog.h"
#include "xLineSelection.h"
#include "xMeshNormals.h"
#include "xRibbonAlongLoop.h"
#include "xScalarFieldCuts.h"
#include "xSeedPointAlongDirection.h"
#include "xTriangleCells.h"
#include "xPoissonRunner.h"
#include "vtkStaticPointLocator2.h"
#include "RunCarveBoolean.h"
#include "xPointSequences.h"
#include "xRoundHalfAway.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellLocator.h>
#include <vtkClipPolyData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkLoopSubdivisionFilter.h>
#include <vtkPolyDataNormals.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <cmath>
#include <limits>

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;

// The smallest distance from point to a vertex of the part; infinity without points.
double NearestVertexDistance(vtkPolyData* part, const double point[3]) {
  double best = std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < part->GetNumberOfPoints(); ++i) {
    double p[3];
    part->GetPoint(i, p);
    const double dx = p[0] - point[0], dy = p[1] - point[1], dz = p[2] - point[2];
    best = std::min(best, dx * dx + dy * dy + dz * dz);
  }
  return std::sqrt(best);
}

// The part of one side of the cut: the largest of the side's regions that border the loop (each
// loop point votes for the region holding the side's point nearest to it).  Where the loop runs
// close by itself (over a narrow crown, say) the clip can leave a sliver of a few triangles
// beside the region it outlines; taken as the part by the one loop point beside it, the sliver
// made the rest of the model, on the other side, the part nearer to any seed.  Regions that no
// loop point reaches (other pieces of the model) are never taken.  Answers the size of the second
// largest region a loop point reaches as a share of the one taken (0 with one such region).
double ExtractRegionAlongLoop(vtkPolyData* side, vtkPoints* loop, vtkPolyData* target) {
  std::vector<std::int64_t> labels(static_cast<size_t>(side->GetNumberOfPolys()), -1);
  std::vector<RegionInfo> regions;
  LabelRegions(side, labels, regions, nullptr);
  if (regions.empty()) return 0;
  double split = 0;
  std::int32_t chosen = regions.front().label;
  if (regions.size() > 1) {
    std::vector<std::int64_t> sizeOf(regions.size(), 0);
    for (const RegionInfo& r : regions) sizeOf[static_cast<size_t>(r.label)] = r.size;
    // Each point takes the largest region among the triangles using it.
    std::vector<std::int32_t> regionOf(static_cast<size_t>(side->GetNumberOfPoints()), -1);
    const xTriangleCells cells(side->GetPolys());
    for (vtkIdType t = 0; t < cells.NumberOfTriangles() && static_cast<size_t>(t) < labels.size(); ++t) {
      const std::int64_t label = labels[static_cast<size_t>(t)];
      if (label < 0) continue;
      for (int k = 0; k < 3; ++k) {
        std::int32_t& r = regionOf[static_cast<size_t>(cells.Id(t, k))];
        if (r < 0 || sizeOf[static_cast<size_t>(label)] > sizeOf[static_cast<size_t>(r)]) r = static_cast<std::int32_t>(label);
      }
    }
    vtkNew<vtkStaticPointLocator> nearest;
    nearest->SetDataSet(side);
    nearest->BuildLocator();
    std::int32_t best = -1;
    std::set<std::int32_t> reached;
    for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
      const vtkIdType id = nearest->FindClosestPoint(loop->GetPoint(i));
      if (id < 0) continue;
      const std::int32_t r = regionOf[static_cast<size_t>(id)];
      if (r >= 0) reached.insert(r);
      if (r >= 0 && (best < 0 || sizeOf[static_cast<size_t>(r)] > sizeOf[static_cast<size_t>(best)])) best = r;
    }
    if (best >= 0) chosen = best;
    std::int64_t second = 0;
    for (const std::int32_t r : reached)
      if (r != chosen) second = std::max(second, sizeOf[static_cast<size_t>(r)]);
    const std::int64_t kept = sizeOf[static_cast<size_t>(chosen)];
    if (kept > 0) split = double(second) / double(kept);
  }
  ExtractLabelledCells(side, labels, chosen, target);
  return split;
}

// Exchanges the parts when the second lies strictly nearer to the point.
void PutNearerPartFirst(vtkPolyData*& first, vtkPolyData*& second, const double point[3]) {
  if (second->GetNumberOfPoints() > 0 &&
      NearestVertexDistance(second, point) < NearestVertexDistance(first, point)) {
    std::swap(first, second);
  }
}

// The triangles of the mesh's polygon array (other polygons skipped) and their centroids.
struct TriangleCentres {
  std::vector<std::array<vtkIdType, 3>> triangles;
  std::vector<std::array<double, 3>> centres;

  explicit TriangleCentres(vtkPolyData* mesh) {
    auto it = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      vtkIdType n = 0;
      const vtkIdType* ids = nullptr;
      it->GetCurrentCell(n, ids);
      if (n != 3) continue;
      std::array<double, 3> c{0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        double p[3];
        mesh->GetPoint(ids[k], p);
        for (int a = 0; a < 3; ++a) c[a] += p[a] / 3.0;
      }
      triangles.push_back({ids[0], ids[1], ids[2]});
      centres.push_back(c);
    }
  }
  // A point locator over the centres; its point ids are the triangle indices here.
  vtkSmartPointer<vtkStaticPointLocator> Locator(vtkPolyData* cloud) const {
    vtkNew<vtkPoints> points;
    points->SetNumberOfPoints(static_cast<vtkIdType>(centres.size()));
    for (size_t i = 0; i < centres.size(); ++i) points->SetPoint(static_cast<vtkIdType>(i), centres[i].data());
    cloud->SetPoints(points);
    auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
    locator->SetDataSet(cloud);
    locator->BuildLocator();
    return locator;
  }
};

std::pair<vtkIdType, vtkIdType> EdgeKey(vtkIdType a, vtkIdType b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

// The sign of the area a loop sweeps about the axis: +1 when it runs counter-clockwise seen
// from the axis' tip, -1 clockwise, 0 for none.
int SweptAreaSign(vtkPoints* loop, const double axis[3]) {
  const vtkIdType n = loop->GetNumberOfPoints();
  double c[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) c[a] += loop->GetPoint(i)[a] / static_cast<double>(n);
  double area = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], q[3], cross[3];
    loop->GetPoint(i, p);
    loop->GetPoint((i + 1) % n, q);
    for (int a = 0; a < 3; ++a) {
      p[a] -= c[a];
      q[a] -= c[a];
    }
    vtkMath::Cross(p, q, cross);
    area += vtkMath::Dot(cross, axis);
  }
  return area > 0 ? 1 : area < 0 ? -1 : 0;
}

// The smooth surface through the loop that the side test reads its normals from: the Poisson
// surface of the loop points, each with the normal d, its largest region refined by two Loop
// subdivisions.  Without a surface (too few points, a failed reconstruction, no installed
// reconstruction) every normal is d.
class LoopSurfaceNormals {
 public:
  static constexpr vtkIdType kRingPoints = 100;

  LoopSurfaceNormals(vtkPoints* loop, const double d[3]) {
    for (int k = 0; k < 3; ++k) fallback[k] = d[k];
    // Every point of a dense loop adds cost but no shape: the ring through the surface takes
    // at most kRingPoints of them, evenly by index.
    const vtkIdType all = loop->GetNumberOfPoints();
    const vtkIdType stride = (all + kRingPoints - 1) / kRingPoints;
    vtkNew<vtkPoints> ring;
    for (vtkIdType i = 0; i < all; i += stride) ring->InsertNextPoint(loop->GetPoint(i));
    const vtkIdType n = ring->GetNumberOfPoints();
    vtkNew<vtkPolyData> oriented;
    oriented->SetPoints(ring);
    vtkNew<vtkFloatArray> normals;
    normals->SetNumberOfComponents(3);
    normals->SetNumberOfTuples(n);
    for (vtkIdType i = 0; i < n; ++i) normals->SetTuple(i, d);
    oriented->GetPointData()->SetNormals(normals);
    vtkNew<vtkPolyData> poisson, largest;
    if (!RunPoissonReconstructDefault(oriented, poisson) || poisson->GetNumberOfPolys() == 0) return;
    ExtractLargestRegion(poisson, largest);
    if (largest->GetNumberOfPolys() == 0) return;
    vtkNew<vtkLoopSubdivisionFilter> subdivide;
    subdivide->SetInputData(largest);
    subdivide->SetNumberOfSubdivisions(2);
    vtkNew<vtkPolyDataNormals> withNormals;
    withNormals->SetInputConnection(subdivide->GetOutputPort());
    withNormals->ComputePointNormalsOn();
    withNormals->ComputeCellNormalsOn();
    withNormals->SplittingOff();
    withNormals->AutoOrientNormalsOff();
    withNormals->Update();
    surface->DeepCopy(withNormals->GetOutput());
    pointNormals = vtkFloatArray::SafeDownCast(surface->GetPointData()->GetNormals());
    if (!pointNormals || surface->GetNumberOfPoints() == 0) {
      pointNormals = nullptr;
      return;
    }
    locator->SetDataSet(surface);
    locator->BuildLocator();
  }

  // The surface's point normal nearest to p, turned to the side of d.  The surface through a
  // bare ring of points closes round the ring itself, so the sheet nearest a loop point faces
  // either way, and which one depends on nothing but which points the ring took: unturned, it
  // made the winding vote follow the way the loop was drawn, and the side chosen with it.
  void At(const double p[3], double normal[3]) const {
    if (!pointNormals) {
      for (int k = 0; k < 3; ++k) normal[k] = fallback[k];
      return;
    }
    const vtkIdType id = locator->FindClosestPoint(p);
    if (id < 0) {
      for (int k = 0; k < 3; ++k) normal[k] = fallback[k];
      return;
    }
    pointNormals->GetTuple(id, normal);
    if (vtkMath::Dot(normal, fallback) < 0)
      for (int k = 0; k < 3; ++k) normal[k] = -normal[k];
  }

 private:
  double fallback[3];
  vtkNew<vtkPolyData> surface;
  vtkNew<vtkStaticPointLocator2> locator;
  vtkFloatArray* pointNormals = nullptr;
};

}  // namespace

thread_local bool xCutSelection::StripRequested = false;
thread_local float xCutSelection::StripOffset = 0.0f;

xCutSelection::xCutSelection(vtkPolyData* source, vtkPolyData* primary, vtkPolyData* secondary,
                             vtkPoints* loop, int mode)
    : SourceMesh(source), Primary(primary), Secondary(secondary), Loop(loop), Mode(mode) {
  const bool requested = StripRequested;
  const float offset = StripOffset;
  StripRequested = false;
  StripOffset = 0.0f;
  if (requested) StripBuilt = BuildStrip(offset);
}

bool xCutSelection::BuildStrip(float offset) {
  vtkPolyData* callerSource = SourceMesh;
  vtkPoints* callerLoop = Loop;
  if (!callerSource || !callerLoop || callerLoop->GetNumberOfPoints() < 4 ||
      callerSource->GetNumberOfPolys() == 0) {
    return false;
  }
  // The loop comes closed; the ribbon runs along it open and closes itself.
  auto strip = vtkSmartPointer<vtkPoints>::New();
  strip->SetDataTypeToFloat();
  strip->SetNumberOfPoints(callerLoop->GetNumberOfPoints() - 1);
  for (vtkIdType i = 0; i + 1 < callerLoop->GetNumberOfPoints(); ++i) strip->SetPoint(i, callerLoop->GetPoint(i));
  vtkNew<vtkPolyData> ribbon;
  BuildRibbonAlongLoop(callerSource, strip, ribbon, kStripWidth);
  if (ribbon->GetNumberOfPoints() == 0) return false;
  if (offset != 0.0f) {
    ComputeMeshNormals(ribbon);
    vtkDataArray* normals = ribbon->GetPointData()->GetNormals();
    for (vtkIdType i = 0; normals && i < ribbon->GetNumberOfPoints(); ++i) {
      double p[3], n[3];
      ribbon->GetPoint(i, p);
      normals->GetTuple(i, n);
      for (int k = 0; k < 3; ++k) p[k] += offset * n[k];
      ribbon->GetPoints()->SetPoint(i, p);
    }
    ribbon->GetPoints()->Modified();
  }
  auto split = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPolyData> crossing;
  RunCarveBoolean(callerSource, ribbon, split, crossing, 5, false, "Cut Top Crown", true, false, nullptr, true);
  if (crossing->GetNumberOfPoints() > 0) {
    double first[3];
    callerLoop->GetPoint(0, first);
    const float firstF[3] = {static_cast<float>(first[0]), static_cast<float>(first[1]),
                             static_cast<float>(first[2])};
    KeepLineNearestPoint(crossing, firstF);
    vtkPoints* curve = crossing->GetPoints();
    const double f = PolylineLength(strip, true);
    const double g = PolylineLength(curve, true);
    const double r = f > 0.0 ? std::fabs(f - g) / f : 1.0;
    WriteGeometryLogStamped(QString("xCutSelection::Strip::%1").arg(r, 0, 'g', 6).toStdString());
    if (!(r < 0.01)) return false;
    strip->DeepCopy(curve);
    ClosePointLoop(strip);
  }
  OwnedSource = split;
  OwnedLoop = strip;
  SourceMesh = OwnedSource;
  Loop = OwnedLoop;
  return true;
}

bool xCutSelection::CutMeshAlongLoop(float width) {
  const double w = static_cast<double>(width);
  if (!(w > 0.0) || !Primary || !Secondary || Secondary->GetNumberOfPolys() == 0 || !Loop ||
      Loop->GetNumberOfPoints() < 2) {
    return false;
  }
  // The band walk runs over the triangles of Secondary by their centres.
  const TriangleCentres found(Secondary);
  const auto& triangles = found.triangles;
  const auto& centres = found.centres;
  if (triangles.empty()) return false;
  vtkNew<vtkPolyData> centreCloud;
  const auto locator = found.Locator(centreCloud);
  // Vertex-to-triangle adjacency.
  std::vector<std::vector<vtkIdType>> trianglesAt(static_cast<size_t>(Secondary->GetNumberOfPoints()));
  for (size_t t = 0; t < triangles.size(); ++t) {
    for (vtkIdType v : triangles[t]) trianglesAt[static_cast<size_t>(v)].push_back(static_cast<vtkIdType>(t));
  }

  std::vector<double> distance(triangles.size(), -1.0);
  std::vector<char> queued(triangles.size(), 0);
  std::vector<vtkIdType> queue;
  queue.reserve(triangles.size());
  for (vtkIdType i = 0; i + 1 < Loop->GetNumberOfPoints(); ++i) {
    double p[3];
    Loop->GetPoint(i, p);
    const vtkIdType start = locator->FindClosestPoint(p);
    if (start < 0 || queued[static_cast<size_t>(start)]) continue;
    distance[static_cast<size_t>(start)] = 0.0;
    queued[static_cast<size_t>(start)] = 1;
    queue.push_back(start);
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const auto u = static_cast<size_t>(queue[head]);
    for (vtkIdType v : triangles[u]) {
      for (vtkIdType t : trianglesAt[static_cast<size_t>(v)]) {
        const auto ti = static_cast<size_t>(t);
        const double dx = centres[ti][0] - centres[u][0], dy = centres[ti][1] - centres[u][1],
                     dz = centres[ti][2] - centres[u][2];
        const double candidate = std::sqrt(dx * dx + dy * dy + dz * dz) + distance[u];
        if (candidate > w || (distance[ti] != -1.0 && distance[ti] <= candidate)) continue;
        distance[ti] = candidate;
        if (!queued[ti]) {
          queued[ti] = 1;
          queue.push_back(t);
        }
      }
    }
  }

  vtkNew<vtkPolyData> band;
  band->SetPoints(Secondary->GetPoints());
  vtkNew<vtkCellArray> cells;
  for (size_t t = 0; t < triangles.size(); ++t) {
    if (distance[t] != -1.0) cells->InsertNextCell(3, triangles[t].data());
  }
  band->SetPolys(cells);
  vtkNew<vtkPolyData> ownBand;
  CopyMesh(band, ownBand, false, false);
  RemoveUnusedPoints(ownBand);
  std::vector<vtkPolyData*> parts = {ownBand, Primary};
  AppendMeshes(parts, Primary, false, false, false);
  return true;
}

void xCutSelection::EstimateCutDirection(double direction[3]) {
  direction[0] = direction[1] = direction[2] = 0.0;
  if (!SourceMesh || !Loop || Loop->GetNumberOfPoints() == 0) return;
  float c[3];
  ComputePointsCentroid(Loop, c);
  double bounds[6];
  Loop->GetBounds(bounds);
  const double r2 = (bounds[1] - c[0]) * (bounds[1] - c[0]) + (bounds[3] - c[1]) * (bounds[3] - c[1]) +
                    (bounds[5] - c[2]) * (bounds[5] - c[2]);
  const auto contribution = [&](const vtkIdType* ids, double out[3]) {
    double p1[3], p2[3], p3[3];
    SourceMesh->GetPoint(ids[0], p1);
    SourceMesh->GetPoint(ids[1], p2);
    SourceMesh->GetPoint(ids[2], p3);
    const double a[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    const double b[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
    vtkMath::Cross(a, b, out);
    vtkMath::Normalize(out);
  };
  double sum[3] = {0, 0, 0};
  int count = 0;
  const TriangleCentres found(SourceMesh);
  for (size_t t = 0; t < found.triangles.size(); ++t) {
    const auto& g = found.centres[t];
    const double d2 = (g[0] - c[0]) * (g[0] - c[0]) + (g[1] - c[1]) * (g[1] - c[1]) +
                      (g[2] - c[2]) * (g[2] - c[2]);
    if (d2 > r2) continue;
    const vtkIdType* ids = found.triangles[t].data();
    double u[3];
    contribution(ids, u);
    for (int a = 0; a < 3; ++a) sum[a] += u[a];
    ++count;
  }
  if (count == 0) {
    if (SourceMesh->GetNumberOfPolys() == 0) return;
    vtkNew<vtkCellLocator> cells;
    cells->SetDataSet(SourceMesh);
    cells->BuildLocator();
    double first[3], closest[3], d2 = 0;
    Loop->GetPoint(0, first);
    vtkIdType cell = -1;
    int subId = 0;
    cells->FindClosestPoint(first, closest, cell, subId, d2);
    if (cell < 0) return;
    vtkNew<vtkIdList> ids;
    SourceMesh->GetCellPoints(cell, ids);
    if (ids->GetNumberOfIds() != 3) return;
    contribution(ids->GetPointer(0), sum);
  }
  for (int a = 0; a < 3; ++a) direction[a] = count > 0 ? sum[a] / count : sum[a];
  vtkMath::Normalize(direction);
  if (count == 0) return;
  // A loop about as large as the body it lies on (an outline round a whole jaw model) has the
  // body's far side in its ball too: the bottom and the walls under a jaw's outline.  Their
  // reversed normals cancel or outweigh those of the surface the loop encloses, and the mean
  // then points out of that surface; the side test read its winding against it and kept the
  // rest of the model instead of the part inside the outline.  The cells the loop runs over
  // show which way that surface faces: where the mean points out of them along most of the loop
  // (more than 120 degrees from their reversed normals on average), it is turned round.
  // Smaller loops, whose ball holds only the surface round them, agree with their cells.
  vtkNew<vtkPolyData> centreCloud;
  const auto locator = found.Locator(centreCloud);
  double facing = 0.0;
  vtkIdType samples = 0;
  for (vtkIdType i = 0; i < Loop->GetNumberOfPoints(); ++i) {
    const vtkIdType t = locator->FindClosestPoint(Loop->GetPoint(i));
    if (t < 0) continue;
    double u[3];
    contribution(found.triangles[static_cast<size_t>(t)].data(), u);
    facing += vtkMath::Dot(u, direction);
    ++samples;
  }
  if (samples > 0 && facing / static_cast<double>(samples) < -0.5)
    for (int a = 0; a < 3; ++a) direction[a] = -direction[a];
}

bool xCutSelection::OrientLoopAndTestSide() {
  if (!Loop || !Primary || Primary->GetNumberOfPolys() == 0) return false;
  double d[3];
  EstimateCutDirection(d);
  const bool closed = IsPointLoopClosed(Loop);
  if (closed) OpenPointLoop(Loop);
  const vtkIdType n = Loop->GetNumberOfPoints();
  if (n < 3) {
    if (closed) ClosePointLoop(Loop);
    return false;
  }
  const vtkIdType m = std::min<vtkIdType>(n, 51);
  const auto s = static_cast<vtkIdType>(RoundHalfAway(static_cast<double>(n) / static_cast<double>(m)));
  const auto at = [&](vtkIdType k) { return (m + k * s) % n; };
  const LoopSurfaceNormals surface(Loop, d);

  // Winding: the turns from the previous to the next sample, seen along the surface's local
  // normal there, added up (a turn to the left about the normal counts negative).  A loop round
  // an arch turns one way along its outer side and the other way along its inner side: a count
  // of the turns' signs followed whichever side had more samples turning sharply, and on a jaw's
  // outline inside the rim it chose the winding, and with it the part, the wrong way round; the
  // sum of the angles is the one full turn the loop makes.  A sample turning back on itself (by
  // more than 171 degrees) has no clear way and adds nothing.  Where the sum does not read most
  // of a full turn (a loop that folds over its surface, such as a strip's own contour), the
  // count of clear turns still decides, as it always has for those loops.
  double turning = 0.0;
  int sharpTurns = 0;
  for (vtkIdType k = 0; k < m; ++k) {
    double current[3], previous[3], next[3];
    Loop->GetPoint(at(k), current);
    Loop->GetPoint(at(k == 0 ? m - 1 : k - 1), previous);
    Loop->GetPoint(at(k == m - 1 ? 0 : k + 1), next);
    double surfaceNormal[3] = {0, 0, 0};
    for (const double* p : {current, previous, next}) {
      double local[3];
      surface.At(p, local);
      for (int i = 0; i < 3; ++i) surfaceNormal[i] += local[i];
    }
    if (vtkMath::Normalize(surfaceNormal) == 0.0) continue;
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
      a[i] = previous[i] - current[i];
      b[i] = next[i] - current[i];
    }
    const double an = vtkMath::Dot(a, surfaceNormal), bn = vtkMath::Dot(b, surfaceNormal);
    for (int i = 0; i < 3; ++i) {
      a[i] -= an * surfaceNormal[i];
      b[i] -= bn * surfaceNormal[i];
    }
    if (vtkMath::Norm(a) == 0.0 || vtkMath::Norm(b) == 0.0) continue;
    const double angle = vtkMath::AngleBetweenVectors(a, b);
    if (!(angle > vtkMath::Pi() / 20)) continue;
    double cross[3];
    vtkMath::Cross(a, b, cross);
    const int sign = vtkMath::Dot(cross, surfaceNormal) > 0 ? 1 : -1;
    turning += sign * (vtkMath::Pi() - angle);
    if (angle < 0.95 * vtkMath::Pi()) sharpTurns += sign;
  }
  // Three quarters of a full turn either way read the loop's winding; short of that the count of
  // clear turns decides, and with no clear turn the area the loop sweeps about d, with the same
  // sign.
  double winding = turning;
  if (!(std::abs(turning) >= 1.5 * vtkMath::Pi())) winding = sharpTurns;
  if (winding == 0) winding = -SweptAreaSign(Loop, d);
  if (winding >= 0) ReversePoints(Loop, true);

  // Side vote: where Primary's cell next to each loop segment lies across the loop.
  const TriangleCentres found(Primary);
  const auto& cells = found.triangles;
  int side = 0;
  if (!cells.empty()) {
    vtkNew<vtkPolyData> cloud;
    const auto locator = found.Locator(cloud);
    // Primary's open edges (used by one cell only): the cut's rim among them.
    std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
    for (const auto& c : cells)
      for (int i = 0; i < 3; ++i) ++uses[EdgeKey(c[i], c[(i + 1) % 3])];
    std::set<std::pair<vtkIdType, vtkIdType>> rim;
    for (const auto& [key, count] : uses)
      if (count == 1) rim.insert(key);
    for (vtkIdType k = 0; k < m; ++k) {
      const vtkIdType j = at(k);
      // The loop's way at the sample is read over the neighbouring samples: from one point to
      // the next a loop snapped onto a faceted surface zigzags within a cell.
      double p[3], before[3], after[3], t[3], h[3];
      Loop->GetPoint(j, p);
      Loop->GetPoint(at(k == 0 ? m - 1 : k - 1), before);
      Loop->GetPoint(at(k == m - 1 ? 0 : k + 1), after);
      for (int a = 0; a < 3; ++a) {
        t[a] = after[a] - before[a];
        h[a] = p[a];
      }
      if (vtkMath::Normalize(t) == 0.0) continue;
      const auto& ids = cells[static_cast<size_t>(locator->FindClosestPoint(h))];
      double A[3], B[3], C[3], nt[3];
      Primary->GetPoint(ids[0], A);
      Primary->GetPoint(ids[1], B);
      Primary->GetPoint(ids[2], C);
      const double ab[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
      const double cb[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]};
      vtkMath::Cross(ab, cb, nt);
      vtkMath::Normalize(nt);
      // Which side of the segment the cell lies on, read from the cell's edge along the cut:
      // the cut runs along the loop, so that edge follows the segment one way or the other,
      // and the cell's winding says on which side of it the cell lies.  The offset of the
      // cell's centre from the segment (read in the surface's frame) is no guide there: the
      // cells along the cut are slivers much thinner than the loop's own wiggles, and on a
      // ridge such as the rim of a cavity on a rounded crown the vote came out as chance.
      const double* V[3] = {A, B, C};
      const auto offLine = [&](const double* x) {
        double px[3] = {x[0] - p[0], x[1] - p[1], x[2] - p[2]};
        const double s = vtkMath::Dot(px, t);
        for (int a = 0; a < 3; ++a) px[a] -= s * t[a];
        return vtkMath::Norm(px);
      };
      int e = -1;
      double nearest = 0.0;
      for (int i = 0; i < 3; ++i) {
        if (!rim.count(EdgeKey(ids[i], ids[(i + 1) % 3]))) continue;
        const double off = offLine(V[i]) + offLine(V[(i + 1) % 3]);
        if (e < 0 || off < nearest) {
          nearest = off;
          e = i;
        }
      }
      if (e < 0) continue;
      const double* E0 = V[e];
      const double* E1 = V[(e + 1) % 3];
      const double* O = V[(e + 2) % 3];
      const double edge[3] = {E1[0] - E0[0], E1[1] - E0[1], E1[2] - E0[2]};
      const double toO[3] = {O[0] - E0[0], O[1] - E0[1], O[2] - E0[2]};
      double across[3];
      vtkMath::Cross(nt, edge, across);
      const double winding = vtkMath::Dot(toO, across);
      const double along = vtkMath::Dot(edge, t);
      if (winding == 0.0 || along == 0.0) continue;
      const double value = (winding > 0) == (along > 0) ? 1.0 : -1.0;
      if (value > 0) ++side;
      if (value < 0) --side;
    }
  }
  if (closed) ClosePointLoop(Loop);
  return side >= 0;
}

void xCutSelection::SetSeedPoint(float x, float y, float z) {
  SeedPoint[0] = x;
  SeedPoint[1] = y;
  SeedPoint[2] = z;
}

void xCutSelection::SetDirection(float x, float y, float z) {
  Direction[0] = x;
  Direction[1] = y;
  Direction[2] = z;
}

void xCutSelection::PickProjectionSeed(vtkPoints* loop, bool seedSide) {
  double d[3] = {Direction[0], Direction[1], Direction[2]};
  if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < kFloatEpsilon) EstimateCutDirection(d);
  const float direction[3] = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
  // The region of the mesh under the loop seen along the direction, its outline drawn in by 0.5,
  // with the signed outline distances (negative inside) as its scalars.
  vtkNew<vtkPolyData> polygon;
  MakeLoopPolygon(loop, polygon);
  vtkNew<vtkPolyData> projected;
  // A shallow copy takes the polygon cut's temporary field, so the caller's point data stays.
  vtkNew<vtkPolyData> source;
  source->ShallowCopy(SourceMesh);
  CutMeshByPolygon(source, polygon, projected, direction, false, -0.5f, true, 0.1f);
  if (projected->GetNumberOfPoints() == 0) {
    ComputePointsCentroid(loop, SeedPoint);
    return;
  }
  // Positive inside.
  auto* scalars = vtkFloatArray::SafeDownCast(projected->GetPointData()->GetScalars());
  if (scalars) {
    float* values = scalars->GetPointer(0);
    vtkSMPTools::For(0, scalars->GetNumberOfValues(), [values](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) values[i] = -values[i];
    });
  }
  PickSeedPointAlongDirection(projected->GetPoints(), direction, SeedPoint, !seedSide, scalars);
}

bool xCutSelection::CutMeshInsideLoop(bool seedSide) {
  QElapsedTimer timer;
  timer.start();
  PartSplitShare = 0;
  if (!SourceMesh || !Primary || !Loop || Primary == Secondary || SourceMesh->GetNumberOfPolys() == 0 ||
      Loop->GetNumberOfPoints() == 0) {
    qInfo("xCutSelection::CutMeshInsideLoop nothing to cut");
    return false;
  }
  // A float copy (the point-sequence helpers work on float sequences); a closed loop's repeated
  // first point adds no corner.
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  loop->SetNumberOfPoints(Loop->GetNumberOfPoints());
  for (vtkIdType i = 0; i < Loop->GetNumberOfPoints(); ++i) loop->SetPoint(i, Loop->GetPoint(i));
  if (IsPointLoopClosed(loop)) OpenPointLoop(loop);
  if (loop->GetNumberOfPoints() < 3) {
    qInfo("xCutSelection::CutMeshInsideLoop loop of %lld points",
          static_cast<long long>(loop->GetNumberOfPoints()));
    return false;
  }

  const bool nearestKind = Mode == 1 || Mode == 8;
  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(SourceMesh);
  select->SetLoop(loop);
  select->GenerateSelectionScalarsOn();
  select->SetSelectionMode(nearestKind ? VTK_INSIDE_LARGEST_REGION : VTK_INSIDE_SMALLEST_REGION);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputConnection(select->GetOutputPort());
  clip->SetValue(0.0);
  clip->GenerateClippedOutputOn();
  clip->Update();

  vtkNew<vtkPolyData> partA;
  vtkNew<vtkPolyData> partB;
  double splitA = 0, splitB = 0;
  if (clip->GetOutput()->GetNumberOfPolys() > 0) splitA = ExtractRegionAlongLoop(clip->GetOutput(), loop, partA);
  if (clip->GetClippedOutput()->GetNumberOfPolys() > 0)
    splitB = ExtractRegionAlongLoop(clip->GetClippedOutput(), loop, partB);
  if (!nearestKind) {
    WriteGeometryLog(QString("xCutSelection::CutMeshInsideLoop %1 %2 %3")
                         .arg(timer.elapsed() * 0.001, 0, 'g', 6)
                         .arg(static_cast<long long>(clip->GetOutput()->GetNumberOfCells()))
                         .arg(static_cast<long long>(clip->GetClippedOutput()->GetNumberOfCells()))
                         .toStdString());
  }
  // A loop round a hole or a handle leaves one piece (its one side may still clip into slivers).
  if (!select->GetDividesSurface() || partA->GetNumberOfPolys() == 0 || partB->GetNumberOfPolys() == 0) {
    qInfo("xCutSelection::CutMeshInsideLoop the loop does not divide the mesh");
    return false;
  }

  vtkPolyData* wanted = partA;
  vtkPolyData* other = partB;
  if (Mode == 0) {
    // The side test runs on the clip side in Primary and may turn the loop around.
    CopyMesh(partA, Primary, false, false);
    if (!OrientLoopAndTestSide()) std::swap(wanted, other);
  } else if (Mode == 1) {
    const double seed[3] = {SeedPoint[0], SeedPoint[1], SeedPoint[2]};
    PutNearerPartFirst(wanted, other, seed);
  } else if (Mode == 8) {
    PickProjectionSeed(loop, seedSide);
    const double seed[3] = {SeedPoint[0], SeedPoint[1], SeedPoint[2]};
    PutNearerPartFirst(wanted, other, seed);
  } else if (Mode >= 2 && Mode <= 7) {
    static constexpr int axisOf[8] = {0, 0, 2, 2, 0, 0, 1, 1};
    OrderMeshesByExtent(wanted, other, axisOf[Mode], Mode % 2 == 0);
  }

  PartSplitShare = wanted == partA.GetPointer() ? splitA : splitB;
  CopyMesh(wanted, Primary, false, false);
  if (Secondary) CopyMesh(other, Secondary, false, false);
  return true;
}
