// The steps of xWaxupStitcher that find each bottom under the waxup, open the waxup there, pull
// the rims of the openings onto the bottom loops and smooth the seam.
#include "xWaxupStitcher.h"

// Before any Qt header: its emit macro would break the thread pool's headers.
#include <vtkSMPTools.h>

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCageDeformation.h"
#include "xClosestPoints.h"
#include "xCutSelection.h"
#include "xGraphDistance.h"
#include "xLineSelection.h"
#include "xLoopSurfaces.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshRegions.h"
#include "xMeshRotations.h"
#include "xMeshTopology.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xReconstructionBottom.h"

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkClipPolyData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>
#include <string>

namespace {

// SmoothSeam treats lengths under this as zero: such an edge has no usable direction, and a sum
// this small is not divided by.
constexpr float kEpsilon = 1.1920929e-7f;  // 2^-23

// Does nothing when no log is available, so callers need not check for one.
void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// Signed turn of the loop about n around its centroid: positive when counter-clockwise.
double Winding(vtkPoints* loop, const float centre[3], const float n[3]) {
  // Each cross product is twice the area of the triangle from the centre to one edge, so the sum
  // is twice the loop's area as seen along n: a unit square gives 2 or -2. The callers compare the
  // sign and never use the size.
  double sum = 0;
  const vtkIdType count = loop->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i) {
    double a[3], b[3];
    loop->GetPoint(i, a);
    loop->GetPoint((i + 1) % count, b);
    for (int k = 0; k < 3; ++k) {
      a[k] -= centre[k];
      b[k] -= centre[k];
    }
    double c[3];
    vtkMath::Cross(a, b, c);
    sum += c[0] * n[0] + c[1] * n[1] + c[2] * n[2];
  }
  return sum;
}

// Falls from 1 at t = 0 to 0 at t = 1 through the tunable sigmoid of shape k.
float Falloff(float t, float k) {
  // Any t past 1 clamps to a result of 0. The shape k must stay strictly between -1 and 1, since
  // the divisor below reaches zero at either end. At t = 0.25, x is -0.5: k = 0 gives a straight
  // 0.75, k = 0.5 gives 0.625 and k = -0.5 gives 0.875.
  const float x = std::clamp(2 * t - 1, -1.0f, 1.0f);
  const float s = (x - k * x) / (k - 2 * k * std::fabs(x) + 1);
  return 0.5f - 0.5f * s;
}

// The point at arc-length fraction f along the closed loop.
void PointAtFraction(vtkPoints* loop, const std::vector<double>& cumulative, double f, double out[3]) {
  const vtkIdType n = loop->GetNumberOfPoints();
  const double total = cumulative.back();
  // The fraction wraps, so 1 is the start point again. On a unit square with cumulative lengths 0,
  // 1, 2, 3, 4, a fraction of 0.375 gives s = 1.5; upper_bound stops at the entry 2, one step back
  // is segment 1, and u is 0.5. Because upper_bound passes equal entries, repeated points are
  // stepped over.
  const double s = std::fmod(std::max(0.0, f), 1.0) * total;
  const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), s);
  const vtkIdType seg = std::clamp<vtkIdType>(static_cast<vtkIdType>(it - cumulative.begin()) - 1, 0, n - 1);
  const double length = cumulative[seg + 1] - cumulative[seg];
  const double u = length > 0 ? (s - cumulative[seg]) / length : 0;
  double a[3], b[3];
  loop->GetPoint(seg, a);
  loop->GetPoint((seg + 1) % n, b);
  for (int k = 0; k < 3; ++k) out[k] = a[k] + u * (b[k] - a[k]);
}

// Returns one entry more than the loop has points: the first is 0 and the last is the full length
// with the closing edge, so segment i always lies between entries i and i + 1.
std::vector<double> Cumulative(vtkPoints* loop) {
  const vtkIdType n = loop->GetNumberOfPoints();
  std::vector<double> c(static_cast<size_t>(n) + 1, 0.0);
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    loop->GetPoint(i, a);
    loop->GetPoint((i + 1) % n, b);
    c[static_cast<size_t>(i) + 1] = c[static_cast<size_t>(i)] + std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  return c;
}

// Replaces the content of the caller's mesh in place. Point ids taken before the call may no
// longer fit afterwards, which is why OpenBottoms remembers its holes by position.
void Largest(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(mesh, largest);
  mesh->ShallowCopy(largest);
}

}  // namespace

// Builds the cut ring and the plug of one bottom from its loop. The loop is shifted by s along n,
// given a fixed start and turning sense, resampled to k points, then moved b outward from its
// centroid and a along n. The ring is handed out as it stands; the plug is a fan over it,
// decimated and extruded by h. With fewer than three points or samples it returns before touching
// either output.
void xWaxupStitcher::BuildBottomPlug(vtkPoints* loop, float s, const float n[3], const float e[3], int k, float b,
                                     float a, float h, vtkPoints* ringOut, vtkPolyData* plugOut) const {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double p[3];
    loop->GetPoint(i, p);
    points->InsertNextPoint(p[0] + s * n[0], p[1] + s * n[1], p[2] + s * n[2]);
  }
  if (points->GetNumberOfPoints() < 3 || k < 3) return;
  float centre[3];
  ComputePointsCentroid(points, centre);
  // Start at the point seen from the centroid nearest to e, and run counter-clockwise about n.
  vtkIdType start = 0;
  double best = -std::numeric_limits<double>::max();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    double v[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    const double along = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
    for (int j = 0; j < 3; ++j) v[j] -= along * n[j];
    const double length = vtkMath::Norm(v);
    // A point on the axis through the centroid has no direction to compare. Its -2 lies below any
    // real cosine, so every point off the axis beats it.
    const double cosine = length > 0 ? (v[0] * e[0] + v[1] * e[1] + v[2] * e[2]) / length : -2;
    if (cosine > best) {
      best = cosine;
      start = i;
    }
  }
  RotatePointOrder(points, start);
  if (Winding(points, centre, n) < 0) ReversePoints(points, true);
  ringOut->Reset();
  // One sample more than wanted is asked for because the closed polyline ends where it began;
  // opening the loop then drops that repeated point and leaves k.
  ResamplePolyline(points, k + 1, ringOut, true);
  OpenPointLoop(ringOut);
  vtkNew<vtkPoints> moved;
  moved->SetDataTypeToFloat();
  float q[3];
  // The centre is taken again from the evenly spaced ring. The first centroid averaged the loop's
  // own points, which pull it toward wherever they lie densest, and the outward push would then be
  // lopsided.
  ComputePointsCentroid(ringOut, q);
  for (vtkIdType i = 0; i < ringOut->GetNumberOfPoints(); ++i) {
    double p[3];
    ringOut->GetPoint(i, p);
    double radial[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const double length = vtkMath::Norm(radial);
    for (int j = 0; j < 3; ++j) p[j] += (length > 0 ? b * radial[j] / length : 0) + a * n[j];
    moved->InsertNextPoint(p);
  }
  // The cut ring is the moved ring as built: the decimation below is free to reorder the plug.
  ringOut->DeepCopy(moved);
  vtkNew<vtkPolyData> fan;
  FillLoopToCentroid(moved, fan, 0);
  FlipTriangles(fan);
  DecimateMesh(fan, plugOut, DecimationReduction, nullptr, false, "Mesh Simplify", 5.0f);
  ExtrudeBoundary(plugOut, h, n, false, false, 20);
}

// For each bottom with a loop, measures the radius, builds ring and plug, and finds the mesh point
// where the bottom's axis meets the waxup. LimitHoleRadii and OpenBottoms work from the table
// filled here, and the stored ids belong to this mesh as it is now. The flag set below makes
// StitchLoopsToBottoms pass over bottoms that got no hole; an empty mesh returns before it is set.
void xWaxupStitcher::MeasureBottoms(vtkPolyData* mesh) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return;
  measuredBottoms = true;
  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  double lengthSum = 0;
  for (const auto& entry : BottomMap) {
    if (!entry.second) continue;
    vtkNew<vtkPoints> loop;
    float c[3], n[3], d[3];
    if (!GetBottomLoop(*entry.second, loop, c, n, d)) continue;
    const double length = PolylineLength(loop, true);
    BottomEntry measured;
    // The radius of the circle with the same circumference: a loop 18.85 long counts as a circle
    // of radius 3, whatever its shape.
    measured.radius1 = static_cast<float>(length / (2 * vtkMath::Pi()));
    float e[3];
    RotateZToDirection(n, e);
    measured.ring = vtkSmartPointer<vtkPoints>::New();
    measured.plug = vtkSmartPointer<vtkPolyData>::New();
    // With no shift and no outward push the ring keeps the loop's outline and moves only along n,
    // by 0.025 less BottomOffset. An offset of 0.1, for example, puts it 0.075 against n.
    BuildBottomPlug(loop, 0, n, e, RingSamples, 0, 0.025f - BottomOffset, 15.0f, measured.ring, measured.plug);
    measured.ringCount = static_cast<int>(measured.ring->GetNumberOfPoints());
    // The length joins the sum before the axis is tested, so a bottom whose axis misses the waxup
    // still counts in the mean radius.
    lengthSum += length;
    measured.radius2 = static_cast<float>(length / (2 * vtkMath::Pi()));
    double p1[3], p2[3];
    for (int k = 0; k < 3; ++k) {
      // The line runs to both sides of the loop's centre, so the waxup is found whether it lies
      // along n or against it. Where the axis crosses the surface more than once, the crossing
      // nearest to p1 is returned, the one farthest against n.
      p1[k] = c[k] - 100.0 * n[k];
      p2[k] = c[k] + 100.0 * n[k];
    }
    double t = 0, hit[3], pcoords[3];
    int subId = 0;
    if (!locator->IntersectWithLine(p1, p2, 0.0, t, hit, pcoords, subId)) {
      // Without a hit there is no point to open the waxup around: the bottom is left out.
      Log("xWaxupStitcher: the axis of bottom " + std::to_string(entry.first) + " misses the waxup; it is not opened");
      LeftOutBottoms[entry.first] = "The waxup does not reach its crown bottom; it was not opened there.";
      continue;
    }
    vtkIdType nearest = -1;
    double nearestDistance = std::numeric_limits<double>::max();
    vtkNew<vtkIdList> cellPoints;
    // The hit's triangle holds the nearest point or one within its size of it.
    vtkIdType cellId = -1;
    double closest[3], distance2 = 0;
    // The line test above returns no cell id, so the triangle is looked up again from the hit
    // itself, which lies on the surface. A mesh point is needed because the distance searches
    // along edges start from points.
    locator->FindClosestPoint(hit, closest, cellId, subId, distance2);
    if (cellId >= 0) {
      mesh->GetCellPoints(cellId, cellPoints);
      for (vtkIdType i = 0; i < cellPoints->GetNumberOfIds(); ++i) {
        const double dd = vtkMath::Distance2BetweenPoints(hit, mesh->GetPoint(cellPoints->GetId(i)));
        if (dd < nearestDistance) {
          nearestDistance = dd;
          nearest = cellPoints->GetId(i);
        }
      }
    }
    if (nearest < 0) continue;
    measured.hitId = nearest;
    BottomTable[entry.first] = measured;
    SeamIds->InsertNextId(nearest);
  }
  // The divisor is at least 1, so an empty map yields a mean radius of 0 and no division by zero.
  const double count = BottomMap.size() > 1 ? static_cast<double>(BottomMap.size()) : 1.0;
  MeanBottomRadius = static_cast<float>(lengthSum / count / (2 * vtkMath::Pi()));
}

// Turns the measured bottoms into holes, each with a start point and a radius. Where a bottom has
// a profile, the radius is capped by the way to the nearest other hit, so that neighbouring
// openings leave material between them. It needs the same mesh that MeasureBottoms saw, since the
// hits are point ids.
void xWaxupStitcher::LimitHoleRadii(vtkPolyData* mesh) {
  for (const auto& j : BottomTable) {
    const double* pj = mesh->GetPoint(j.second.hitId);
    // Copied because the pointer form of GetPoint may reuse its storage at the next call, and the
    // loop below calls it again for every other bottom.
    double pjCopy[3] = {pj[0], pj[1], pj[2]};
    const BottomEntry* other = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const auto& k : BottomTable) {
      if (k.first == j.first) continue;
      const double d = vtkMath::Distance2BetweenPoints(pjCopy, mesh->GetPoint(k.second.hitId));
      if (d < best) {
        best = d;
        other = &k.second;
      }
    }
    float radius = j.second.radius2;
    const auto flag = NoProfileFlags.find(j.first);
    // A bottom without a flag counts as having no profile, just as in OpenBottoms. Its opening
    // follows the ring instead of a radius, so no cap is applied.
    const bool hasProfile = flag != NoProfileFlags.end() && flag->second == 0;
    // Two bottoms that hit the same point are left alone: the path between them is 0 and would
    // shrink the hole to nothing.
    if (other && hasProfile && other->hitId != j.second.hitId) {
      // The shortest edge path between the two hits: the graph distance from one to the other.
      vtkNew<vtkIdTypeArray> seeds;
      seeds->InsertNextValue(j.second.hitId);
      std::vector<float> distance(static_cast<size_t>(mesh->GetNumberOfPoints()), -1.0f);
      std::unique_ptr<xMeshTopology> topology;
      ComputeGraphDistanceFromSeeds(mesh, topology, seeds, distance.data(), std::numeric_limits<float>::max(), -1.0f);
      const float length = distance[static_cast<size_t>(other->hitId)];
      // Each hole gets at most 0.425 of the path. With 10 between the hits both stop at 4.25,
      // which leaves 1.5 between their rims. A negative length means no edge path joins the two,
      // and the radius stays as measured.
      if (length >= 0) radius = std::min(radius, 0.5f * 0.85f * length);
    }
    HoleTable[j.first] = {j.second.hitId, radius};
  }
}

void xWaxupStitcher::SmoothAroundBottoms(vtkPolyData* mesh) {
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (SeamIds->GetNumberOfIds() == 0 || n == 0 || mesh->GetNumberOfPolys() == 0) return;
  vtkNew<vtkIdTypeArray> seeds;
  for (vtkIdType i = 0; i < SeamIds->GetNumberOfIds(); ++i) seeds->InsertNextValue(SeamIds->GetId(i));
  std::vector<float> distance(static_cast<size_t>(n), -1.0f);
  std::unique_ptr<xMeshTopology> topology;
  ComputeGraphDistanceFromSeeds(mesh, topology, seeds, distance.data(),
                                2 * AverageEdgeLength + MeanBottomRadius + StitchFalloff, -1.0f);
  // Two smoothing passes over the reached points only: the rest of the waxup keeps its shape.
  std::vector<std::vector<vtkIdType>> rings(static_cast<size_t>(n));
  // Neighbours are gathered per cell and repeats are kept. In a triangle mesh a neighbour across
  // an inner edge is listed twice and one along an open border once, so inner neighbours weigh
  // double in the mean of a border point.
  vtkCellArray* polys = mesh->GetPolys();
  vtkNew<vtkIdList> cell;
  for (polys->InitTraversal(); polys->GetNextCell(cell);)
    for (vtkIdType i = 0; i < cell->GetNumberOfIds(); ++i)
      for (vtkIdType j = 0; j < cell->GetNumberOfIds(); ++j)
        if (i != j) rings[static_cast<size_t>(cell->GetId(i))].push_back(cell->GetId(j));
  vtkPoints* points = mesh->GetPoints();
  for (int pass = 0; pass < 2; ++pass) {
    vtkNew<vtkPoints> before;
    // Every point of a pass reads the places from before that pass. Reading the live points would
    // mix old and new places and make the result depend on the order of the ids.
    before->DeepCopy(points);
    for (vtkIdType i = 0; i < n; ++i) {
      const auto& ring = rings[static_cast<size_t>(i)];
      if (distance[static_cast<size_t>(i)] < 0 || ring.empty()) continue;
      double mean[3] = {0, 0, 0}, p[3];
      for (vtkIdType j : ring) {
        before->GetPoint(j, p);
        for (int k = 0; k < 3; ++k) mean[k] += p[k] / static_cast<double>(ring.size());
      }
      before->GetPoint(i, p);
      // The strength is the share of the way to the neighbours' mean: 0 leaves the point where it
      // is, 1 puts it on the mean.
      for (int k = 0; k < 3; ++k) p[k] += SmoothingStrength * (mean[k] - p[k]);
      points->SetPoint(i, p);
    }
  }
  points->Modified();
  mesh->Modified();
}

// Opens the waxup at each hole in turn, changing the mesh in place. Without a profile the opening
// is cut along the measured ring; otherwise everything within the hole's radius, measured along
// the edges from the hit, is clipped away. Each opening works on the result of the one before.
void xWaxupStitcher::OpenBottoms(vtkPolyData* mesh) {
  // The places are saved before the first cut because cutting and cleaning renumber the points,
  // after which the stored ids would name other points.
  std::map<int, std::array<double, 3>> positions;
  for (const auto& hole : HoleTable) {
    double p[3];
    mesh->GetPoint(hole.second.pointId, p);
    positions[hole.first] = {p[0], p[1], p[2]};
  }
  for (const auto& hole : HoleTable) {
    if (mesh->GetNumberOfPolys() == 0) break;
    const auto flag = NoProfileFlags.find(hole.first);
    const bool noProfile = flag == NoProfileFlags.end() || flag->second == 1;
    const auto measured = BottomTable.find(hole.first);
    if (noProfile && measured != BottomTable.end() && measured->second.ring) {
      vtkNew<vtkPoints> q;
      q->DeepCopy(measured->second.ring);
      float centre[3];
      ComputePointsCentroid(q, centre);
      // The cut takes a closed loop. It is closed on a copy, so the ring in the table keeps its
      // open form.
      ClosePointLoop(q);
      vtkNew<vtkPolyData> inside;
      vtkNew<vtkPolyData> rest;
      xCutSelection cut(mesh, inside, rest, q, 1);
      cut.SetSeedPoint(centre[0], centre[1], centre[2]);
      // An empty remainder counts as a failure too, since taking it over would wipe out the waxup.
      // In both cases the mesh stays as it was and the next hole is tried.
      if (!cut.CutMeshInsideLoop(false) || rest->GetNumberOfPolys() == 0) {
        Log("xWaxupStitcher: the ring of bottom " + std::to_string(hole.first) + " does not cut the waxup");
        continue;
      }
      CleanMesh(rest, mesh, false, false, false, "Mesh Clean");
      Largest(mesh);
      continue;
    }
    const auto& at = positions[hole.first];
    const double position[3] = {at[0], at[1], at[2]};
    vtkIdType o = -1;
    double best = std::numeric_limits<double>::max();
    // Finds the hit again by its saved place, as the point nearest to it in the mesh as it now
    // stands.
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      const double d = vtkMath::Distance2BetweenPoints(position, mesh->GetPoint(i));
      if (d < best) {
        best = d;
        o = i;
      }
    }
    if (o < 0) continue;
    const float t = hole.second.radius;
    // The search goes one average edge past the radius, so that points just outside the rim carry
    // a true distance and the clip can place the rim between two points.
    const float limit = t + AverageEdgeLength;
    vtkNew<vtkIdTypeArray> seeds;
    seeds->InsertNextValue(o);
    std::vector<float> distance(static_cast<size_t>(mesh->GetNumberOfPoints()), -1.0f);
    std::unique_ptr<xMeshTopology> topology;
    ComputeGraphDistanceFromSeeds(mesh, topology, seeds, distance.data(), limit, limit);
    vtkNew<vtkFloatArray> weights;
    weights->SetName("Weights");
    weights->SetNumberOfValues(mesh->GetNumberOfPoints());
    // The clip keeps what is above zero, so points nearer than t go. With t = 4.25 and an edge of
    // 0.3 the start point gets -4.25 and unreached points 0.3. An edge between distances 4.1 and
    // 4.4 has -0.15 and 0.15 at its ends and is cut halfway.
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) weights->SetValue(i, distance[static_cast<size_t>(i)] - t);
    vtkNew<vtkPolyData> scalarMesh;
    // The weights go onto a second object sharing the geometry, so they do not replace the scalars
    // of the waxup itself.
    scalarMesh->ShallowCopy(mesh);
    scalarMesh->GetPointData()->SetScalars(weights);
    vtkNew<vtkClipPolyData> clip;
    clip->SetInputData(scalarMesh);
    clip->Update();
    vtkNew<vtkPolyData> clipped;
    clipped->ShallowCopy(clip->GetOutput());
    // The clip carries the weights along to its output; they are dropped here with all other point
    // data before the mesh takes the result.
    clipped->GetPointData()->Initialize();
    CleanMesh(clipped, mesh, false, false, false, "Mesh Clean");
  }
  // The plugs are released once the openings are made; the rings stay in the table.
  for (auto& entry : BottomTable) entry.second.plug = nullptr;
  if (mesh->GetNumberOfPolys() > 0) Largest(mesh);
}

// Collects the loop of each bottom to be stitched, moved along its direction by StitchingOffset,
// and has PullRimsOntoLoops draw the rims onto them. It must follow OpenBottoms, whose openings
// supply those rims. A bottom without a loop or with a zero direction is passed over.
void xWaxupStitcher::StitchLoopsToBottoms(vtkPolyData* mesh) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return;
  std::vector<vtkSmartPointer<vtkPoints>> loops;
  std::vector<std::array<float, 3>> directions;
  for (const auto& entry : BottomMap) {
    if (!entry.second) continue;
    // A bottom the waxup was not opened for has no rim of its own to take.
    if (measuredBottoms && !HoleTable.count(entry.first)) continue;
    auto b = vtkSmartPointer<vtkPoints>::New();
    float c[3], axis[3], d[3];
    if (!GetBottomLoop(*entry.second, b, c, axis, d)) continue;
    const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (dl <= 0) continue;
    for (vtkIdType i = 0; i < b->GetNumberOfPoints(); ++i) {
      double p[3];
      b->GetPoint(i, p);
      // Dividing by the length makes the offset a true distance: a direction of (0, 0, 2) and an
      // offset of 0.1 move the loop by 0.1, not 0.2.
      for (int k = 0; k < 3; ++k) p[k] += StitchingOffset * d[k] / dl;
      b->SetPoint(i, p);
    }
    loops.push_back(b);
    directions.push_back({static_cast<float>(d[0] / dl), static_cast<float>(d[1] / dl), static_cast<float>(d[2] / dl)});
  }
  if (loops.empty()) return;
  double bounds[6];
  // The box for the guide rings comes from the label's world mesh. Without a label, or when that
  // mesh is empty, the mesh being stitched supplies it.
  vtkNew<vtkPolyData> world;
  if (WaxupLabel) WaxupLabel->GetWorldMesh(world);
  (world->GetNumberOfPoints() > 0 ? static_cast<vtkPolyData*>(world) : mesh)->GetBounds(bounds);
  PullRimsOntoLoops(mesh, loops, directions, bounds, WaxupLabel && WaxupLabel->IsMaxilla(), RingSamples,
                    StitchFalloff, AverageEdgeLength, SigmoidShape);
}

// Moves the nearest open rim of the mesh onto each loop, first with a cage deformation and, if
// that is refused, with a plain weighted shift. The result is true on both ways; false means that
// the input lists do not fit together or that no loop found a rim, and the mesh is then unchanged.
bool xWaxupStitcher::PullRimsOntoLoops(vtkPolyData* mesh, const std::vector<vtkSmartPointer<vtkPoints>>& loops,
                                       const std::vector<std::array<float, 3>>& directions, const double bounds[6],
                                       bool maxilla, int samples, float falloff, float extra, float sigmoid) {
  if (!mesh || loops.size() != directions.size() || loops.empty()) return false;
  // The guide is a rectangle with equally many samples on each side, so the common count is
  // rounded down to a multiple of four: 50 samples become 12 a side and 48 in all. Fewer than four
  // still give one a side.
  const int sides = std::max(1, samples / 4);
  const int count = 4 * sides;
  // The guide rings: the waxup's box in x and y, 1 inside on every side, at its occlusal end.
  double guideBounds[6] = {bounds[0] + 1, bounds[1] - 1, bounds[2] + 1, bounds[3] - 1, bounds[4], bounds[5]};
  // For the upper jaw both z limits become the box's low end, so the guide ring lies there.
  if (maxilla) guideBounds[5] = bounds[4];
  std::vector<vtkSmartPointer<vtkPolyData>> inner, curves;
  std::vector<vtkSmartPointer<vtkPoints>> guides;
  std::vector<vtkSmartPointer<vtkIdList>> seeds;
  std::vector<vtkIdType> rimIds;
  std::vector<std::array<double, 3>> shifts;
  for (size_t j = 0; j < loops.size(); ++j) {
    vtkPoints* b = loops[j];
    const float* d = directions[j].data();
    float c[3];
    ComputePointsCentroid(b, c);
    // The rim nearest to the loop, matched point by point: the fallback below, should the cage
    // refuse, and the rim the cage starts from.
    const size_t before = rimIds.size();
    if (!MatchRimToLoop(mesh, b, c, d, rimIds, shifts)) continue;
    vtkNew<vtkPoints> w;
    for (size_t r = before; r < rimIds.size(); ++r) w->InsertNextPoint(mesh->GetPoint(rimIds[r]));
    auto wr = vtkSmartPointer<vtkPoints>::New();
    auto br = vtkSmartPointer<vtkPoints>::New();
    ResamplePolyline(w, count + 1, wr, true);
    ResamplePolyline(b, count + 1, br, true);
    OpenPointLoop(wr);
    OpenPointLoop(br);
    auto g = vtkSmartPointer<vtkPoints>::New();
    MakeRectangleLoop(guideBounds, sides, g);
    float r[3];
    RotateZToDirection(d, r);
    std::vector<vtkPoints*> oriented{wr, br, g};
    OrientLoopsInPlane(oriented, c, d, r, false, true);
    auto ids = vtkSmartPointer<vtkIdList>::New();
    // The ids are looked up after the loops are oriented, because entry i must name the mesh point
    // of sample i in the final order.
    FindClosestPointIds(mesh, wr, ids);
    auto innerMesh = vtkSmartPointer<vtkPolyData>::New();
    innerMesh->SetPoints(wr);
    auto curve = vtkSmartPointer<vtkPolyData>::New();
    curve->SetPoints(br);
    inner.push_back(innerMesh);
    curves.push_back(curve);
    guides.push_back(g);
    seeds.push_back(ids);
  }
  if (inner.empty()) return false;
  // One cage per loop, one after the other: the guide rings of a bridge's loops share the waxup's
  // box, and mean-value weights over overlapping cages taken as one would mix the loops.
  bool deformed = true;
  for (size_t j = 0; j < inner.size() && deformed; ++j)
    deformed = AttachBoundariesToCurves(mesh, {inner[j]}, {guides[j]}, {seeds[j]}, {curves[j]}, falloff, extra,
                                        sigmoid, count, 26, 19, true);
  if (deformed) {
    // The cage moves the rim's own vertices between its samples only nearly onto the loop: each
    // is laid onto it by arc length, the few edges around following.
    std::vector<vtkIdType> snapIds;
    std::vector<std::array<double, 3>> snaps;
    for (size_t j = 0; j < loops.size(); ++j) {
      float c[3];
      ComputePointsCentroid(loops[j], c);
      // Matched afresh, since the cage has moved the rim: the new shifts are just what is still
      // missing between each rim point and its place on the loop.
      MatchRimToLoop(mesh, loops[j], c, directions[j].data(), snapIds, snaps);
    }
    // The correction reaches two average edges but at least 0.5: an edge of 0.3 gives 0.6, an edge
    // of 0.1 gives 0.5. The short reach keeps the shape that the cage gave the wider surroundings.
    DeformRimsOntoLoops(mesh, snapIds, snaps, std::max(2.0f * extra, 0.5f), sigmoid);
    return true;
  }
  DeformRimsOntoLoops(mesh, rimIds, shifts, falloff, sigmoid);
  return true;
}

// Pairs the open rim nearest to the middle of the loop's box with the loop and appends, for each
// rim point, its mesh id and the shift to its target. Every failure returns before anything is
// appended. The loop b may be reversed in place, so the caller sees the new order.
bool xWaxupStitcher::MatchRimToLoop(vtkPolyData* mesh, vtkPoints* b, const float c[3], const float d[3],
                                    std::vector<vtkIdType>& rimIds, std::vector<std::array<double, 3>>& shifts) {
  if (!mesh || !b || b->GetNumberOfPoints() < 3) return false;
  double bounds[6];
  b->GetBounds(bounds);
  const float centre[3] = {static_cast<float>(0.5 * (bounds[0] + bounds[1])),
                           static_cast<float>(0.5 * (bounds[2] + bounds[3])),
                           static_cast<float>(0.5 * (bounds[4] + bounds[5]))};
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() == 0) return false;
  KeepLineNearestPoint(loops, centre);
  vtkNew<vtkPoints> w;
  vtkNew<vtkIdList> line;
  loops->GetLines()->InitTraversal();
  if (!loops->GetLines()->GetNextCell(line)) return false;
  for (vtkIdType i = 0; i < line->GetNumberOfIds(); ++i) w->InsertNextPoint(loops->GetPoint(line->GetId(i)));
  OpenPointLoop(w);
  if (w->GetNumberOfPoints() < 3) return false;
  // One winding for both loops about d, the rim started where it passes nearest to B's start.
  if ((Winding(w, c, d) < 0) != (Winding(b, c, d) < 0)) ReversePoints(b, true);
  double b0[3];
  b->GetPoint(0, b0);
  vtkIdType start = 0;
  double best = std::numeric_limits<double>::max();
  for (vtkIdType i = 0; i < w->GetNumberOfPoints(); ++i) {
    const double dd = vtkMath::Distance2BetweenPoints(b0, w->GetPoint(i));
    if (dd < best) {
      best = dd;
      start = i;
    }
  }
  RotatePointOrder(w, start);
  vtkNew<vtkIdList> ids;
  // The rim was copied out of a separate line mesh with its own numbering, so the ids in the waxup
  // are found again by position.
  FindClosestPointIds(mesh, w, ids);
  const std::vector<double> wc = Cumulative(w);
  const std::vector<double> bc = Cumulative(b);
  for (vtkIdType i = 0; i < w->GetNumberOfPoints(); ++i) {
    double target[3], p[3];
    // Equal fractions of the two lengths are paired: on a rim of 20 and a loop of 18, the rim
    // point at 5 goes to 4.5 along the loop. The first rim point lands exactly on the loop's
    // start.
    PointAtFraction(b, bc, wc[static_cast<size_t>(i)] / wc.back(), target);
    w->GetPoint(i, p);
    rimIds.push_back(ids->GetId(i));
    shifts.push_back({target[0] - p[0], target[1] - p[1], target[2] - p[2]});
  }
  return true;
}

// Entry r of both lists belongs together. The reach is measured along the edges, so a surface that
// is close in space but far along the mesh stays put; points not reached keep their -1 and do not
// move.
void xWaxupStitcher::DeformRimsOntoLoops(vtkPolyData* mesh, const std::vector<vtkIdType>& rimIds,
                                         const std::vector<std::array<double, 3>>& shifts, float falloff,
                                         float sigmoid) {
  if (!mesh || rimIds.empty() || rimIds.size() != shifts.size()) return;
  const vtkIdType n = mesh->GetNumberOfPoints();
  // Each rim point moves onto its bottom loop; the waxup around it follows with a weight that
  // falls from 1 at the rim to 0 at the falloff distance.
  vtkNew<vtkIdTypeArray> seeds;
  for (vtkIdType id : rimIds) seeds->InsertNextValue(id);
  std::vector<float> distance(static_cast<size_t>(n), -1.0f);
  std::unique_ptr<xMeshTopology> topology;
  ComputeGraphDistanceFromSeeds(mesh, topology, seeds, distance.data(), falloff, -1.0f);
  vtkPoints* points = mesh->GetPoints();
  vtkNew<vtkPoints> before;
  before->DeepCopy(points);
  std::vector<double> rimPositions(3 * rimIds.size());
  for (size_t r = 0; r < rimIds.size(); ++r) before->GetPoint(rimIds[r], &rimPositions[3 * r]);
  // Each point's new place into its own slot; the mesh takes them afterwards, on this thread.
  std::vector<double> after(3 * static_cast<size_t>(n));
  vtkSMPTools::For(0, n, [&](vtkIdType first, vtkIdType last) {
    for (vtkIdType i = first; i < last; ++i) {
      double* p = &after[3 * static_cast<size_t>(i)];
      // This form of GetPoint writes into the caller's own slot, so the threads share no buffer.
      before->GetPoint(i, p);
      const float dist = distance[static_cast<size_t>(i)];
      if (dist < 0) continue;
      size_t nearest = 0;
      double bestDistance = std::numeric_limits<double>::max();
      // The shift comes from the rim point nearest in a straight line, while the weight comes from
      // the distance along the edges. Each reached point is compared with the whole rim, so the
      // cost grows with the product of the two counts.
      for (size_t r = 0; r < rimIds.size(); ++r) {
        const double dd = vtkMath::Distance2BetweenPoints(p, &rimPositions[3 * r]);
        if (dd < bestDistance) {
          bestDistance = dd;
          nearest = r;
        }
      }
      // With a falloff of 2, a point 0.5 away has t = 0.25 and, at shape 0, takes 0.75 of the
      // shift. A falloff of 0 would divide by zero, so the reached points then take the whole
      // shift.
      const float weight = falloff > 0 ? Falloff(dist / falloff, sigmoid) : 1.0f;
      for (int k = 0; k < 3; ++k) p[k] += weight * shifts[nearest][static_cast<size_t>(k)];
    }
  });
  for (vtkIdType i = 0; i < n; ++i) points->SetPoint(i, &after[3 * static_cast<size_t>(i)]);
  // The rim points are set again with their own shifts. The search above could have picked another
  // rim entry at the same place, and they have to land exactly on their targets. If an id is
  // listed twice, its last entry holds.
  for (size_t r = 0; r < rimIds.size(); ++r) {
    double p[3];
    before->GetPoint(rimIds[r], p);
    for (int k = 0; k < 3; ++k) p[k] += shifts[r][static_cast<size_t>(k)];
    points->SetPoint(rimIds[r], p);
  }
  points->Modified();
  mesh->Modified();
}

// Smooths a band around the seam while the seam points themselves stay fixed. It builds neighbour
// lists, measures edge distances from SeamIds, then runs the passes on copies and writes the band
// back at the end. SeamIds must hold ids of this very mesh.
void xWaxupStitcher::SmoothSeam(vtkPolyData* mesh) const {
  if (!mesh || SeamIds->GetNumberOfIds() == 0 || mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfPolys() == 0)
    return;
  const vtkIdType n = mesh->GetNumberOfPoints();
  const float limit = 3 * AverageEdgeLength + StitchFalloff;
  vtkPoints* points = mesh->GetPoints();
  std::vector<double> buffer(3 * static_cast<size_t>(n));
  vtkSMPTools::For(0, n, [&](vtkIdType first, vtkIdType last) {
    for (vtkIdType i = first; i < last; ++i) points->GetPoint(i, &buffer[3 * static_cast<size_t>(i)]);
  });
  // The neighbour lists of every point (compressed rows), each sorted and without repeats, read
  // straight from the cell array's storage.  The cells are counted and scattered in parallel:
  // the order a row fills in does not matter, as each row is sorted afterwards.
  std::vector<vtkIdType> start(static_cast<size_t>(n) + 1, 0);
  std::vector<vtkIdType> neighbours;
  const auto BuildRows = [&](const auto* offsets, const auto* connectivity, vtkIdType cells) {
    // Used twice: first it counts the entries of each row, then it holds the next free slot of
    // each row. A triangle adds two entries to each of its corners.
    std::vector<std::atomic<vtkIdType>> cursor(static_cast<size_t>(n));
    vtkSMPTools::For(0, cells, [&](vtkIdType firstCell, vtkIdType lastCell) {
      for (vtkIdType c = firstCell; c < lastCell; ++c) {
        const vtkIdType first = static_cast<vtkIdType>(offsets[c]), last = static_cast<vtkIdType>(offsets[c + 1]);
        for (vtkIdType a = first; a < last; ++a)
          cursor[static_cast<size_t>(connectivity[a])].fetch_add(last - first - 1, std::memory_order_relaxed);
      }
    });
    // Running sums turn counts into row starts: counts of 4, 6 and 2 give starts 0, 4, 10 and 12,
    // the last being the size of the whole list.
    for (size_t i = 0; i < cursor.size(); ++i) {
      start[i + 1] = start[i] + cursor[i].load(std::memory_order_relaxed);
      cursor[i].store(start[i], std::memory_order_relaxed);
    }
    neighbours.resize(static_cast<size_t>(start.back()));
    vtkSMPTools::For(0, cells, [&](vtkIdType firstCell, vtkIdType lastCell) {
      for (vtkIdType c = firstCell; c < lastCell; ++c) {
        const vtkIdType first = static_cast<vtkIdType>(offsets[c]), last = static_cast<vtkIdType>(offsets[c + 1]);
        for (vtkIdType a = first; a < last; ++a) {
          // Each fetch_add hands out a different slot, so threads filling the same row never write
          // to the same entry. Relaxed order is enough because the entries are not read until the
          // parallel loop has finished.
          std::atomic<vtkIdType>& fill = cursor[static_cast<size_t>(connectivity[a])];
          for (vtkIdType b = first; b < last; ++b)
            if (b != a)
              neighbours[static_cast<size_t>(fill.fetch_add(1, std::memory_order_relaxed))] =
                  static_cast<vtkIdType>(connectivity[b]);
        }
      }
    });
  };
  vtkCellArray* polys = mesh->GetPolys();
  // The cell array stores its ids in 64 or 32 bits, and asking for the wrong arrays would not give
  // its data; the generic lambda serves both.
  if (polys->IsStorage64Bit())
    BuildRows(polys->GetOffsetsArray64()->GetPointer(0), polys->GetConnectivityArray64()->GetPointer(0),
              polys->GetNumberOfCells());
  else
    BuildRows(polys->GetOffsetsArray32()->GetPointer(0), polys->GetConnectivityArray32()->GetPointer(0),
              polys->GetNumberOfCells());
  std::vector<vtkIdType> end(static_cast<size_t>(n));
  vtkSMPTools::For(0, n, [&](vtkIdType first, vtkIdType last) {
    for (vtkIdType i = first; i < last; ++i) {
      auto from = neighbours.begin() + start[static_cast<size_t>(i)];
      auto to = neighbours.begin() + start[static_cast<size_t>(i) + 1];
      std::sort(from, to);
      // An edge shared by two triangles lists its neighbour twice. After the repeats are removed a
      // row ends here, before the next row's start, and the slots between hold leftovers: every
      // later loop must stop at end, not at the next start.
      end[static_cast<size_t>(i)] = static_cast<vtkIdType>(std::unique(from, to) - neighbours.begin());
    }
  });
  // Distances along the edges from the seam, up to the limit; points beyond it get the limit.
  std::vector<float> distance(static_cast<size_t>(n), std::numeric_limits<float>::max());
  std::vector<vtkIdType> seedIds;
  for (vtkIdType i = 0; i < SeamIds->GetNumberOfIds(); ++i) {
    const vtkIdType id = SeamIds->GetId(i);
    if (id < 0 || id >= n) continue;
    distance[static_cast<size_t>(id)] = 0;
    seedIds.push_back(id);
  }
  const auto EdgeLength = [&buffer](vtkIdType i, vtkIdType j) {
    const double* pi = &buffer[3 * static_cast<size_t>(i)];
    const double* pj = &buffer[3 * static_cast<size_t>(j)];
    return static_cast<float>(std::sqrt((pj[0] - pi[0]) * (pj[0] - pi[0]) + (pj[1] - pi[1]) * (pj[1] - pi[1]) +
                                        (pj[2] - pi[2]) * (pj[2] - pi[2])));
  };
  // Every edge's length once, beside its neighbour entry and in parallel: the search below visits
  // the points in distance order, all over the mesh, and would otherwise fetch both ends' places
  // from memory again at every relaxation.
  // Buckets as wide as the shortest edge: a point settled in one bucket only reaches later ones,
  // so each bucket is final in any order (exact, and cheaper than a heap).  Too short an edge
  // for a sensible bucket count falls back to the heap.  Each chunk of the length pass folds its
  // own minimum in.
  std::vector<float> lengths(neighbours.size());
  std::atomic<float> shortestEdge{std::numeric_limits<float>::max()};
  vtkSMPTools::For(0, n, [&](vtkIdType first, vtkIdType last) {
    float chunkShortest = std::numeric_limits<float>::max();
    for (vtkIdType i = first; i < last; ++i)
      for (vtkIdType e = start[static_cast<size_t>(i)]; e < end[static_cast<size_t>(i)]; ++e) {
        const float length = EdgeLength(i, neighbours[static_cast<size_t>(e)]);
        lengths[static_cast<size_t>(e)] = length;
        chunkShortest = std::min(chunkShortest, length);
      }
    // A failed exchange loads the current minimum into seen, so the loop ends as soon as this
    // chunk's value is stored or another thread has stored one at least as small.
    float seen = shortestEdge.load(std::memory_order_relaxed);
    while (chunkShortest < seen && !shortestEdge.compare_exchange_weak(seen, chunkShortest, std::memory_order_relaxed)) {
    }
  });
  const float shortest = shortestEdge.load();
  // With a limit of 2 and a shortest edge of 0.25 there are 8 buckets, and a distance of 0.6 falls
  // into bucket 2. Two coincident connected points give a shortest edge of 0, which makes the
  // count infinite and selects the heap.
  const double buckets = shortest > 0 ? limit / shortest : std::numeric_limits<double>::infinity();
  const auto Relax = [&](vtkIdType i, float d, const auto& push) {
    for (vtkIdType e = start[static_cast<size_t>(i)]; e < end[static_cast<size_t>(i)]; ++e) {
      const vtkIdType j = neighbours[static_cast<size_t>(e)];
      const float next = d + lengths[static_cast<size_t>(e)];
      // Distances at or past the limit are never stored, so a point holds either a value below it
      // or the starting maximum. Requiring a real improvement also ends the search.
      if (next >= limit || next >= distance[static_cast<size_t>(j)]) continue;
      distance[static_cast<size_t>(j)] = next;
      push(next, j);
    }
  };
  if (buckets < 1 << 16) {
    std::vector<std::vector<vtkIdType>> queue(static_cast<size_t>(buckets) + 2);
    const auto Bucket = [&](float d) { return std::min(queue.size() - 1, static_cast<size_t>(d / shortest)); };
    for (vtkIdType id : seedIds) queue[0].push_back(id);
    // The size is read again at each step and entries are reached by index, because relaxing a
    // point can append to these lists while they are being walked.
    for (size_t b = 0; b < queue.size(); ++b)
      for (size_t k = 0; k < queue[b].size(); ++k) {
        const vtkIdType i = queue[b][k];
        const float d = distance[static_cast<size_t>(i)];
        if (Bucket(d) != b) continue;  // moved to an earlier bucket since
        Relax(i, d, [&](float next, vtkIdType j) { queue[Bucket(next)].push_back(j); });
      }
  } else {
    using Entry = std::pair<float, vtkIdType>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (vtkIdType id : seedIds) queue.push({0.0f, id});
    while (!queue.empty()) {
      const auto [d, i] = queue.top();
      queue.pop();
      // An improved point is pushed again and its older entry stays in the heap; that entry is
      // recognised by its larger distance and dropped.
      if (d > distance[static_cast<size_t>(i)]) continue;
      Relax(i, d, [&](float next, vtkIdType j) { queue.push({next, j}); });
    }
  }
  // Only the band between the seam (weight 1) and the limit (weight 1) moves.
  std::vector<vtkIdType> band;
  std::vector<float> weight;
  for (vtkIdType i = 0; i < n; ++i) {
    const float d = std::min(distance[static_cast<size_t>(i)], limit);
    // The weight is the share of its place that a point keeps. Seam points have distance 0 and are
    // given 1, so they stay fixed; unreached points are cut to the limit and get 1 as well. With a
    // limit of 2, a point at 0.5 gets 0.25 and moves strongly.
    const float w = d != 0 && limit > 0 ? d / limit : 1.0f;
    if (w > 0.9999999f) continue;
    band.push_back(i);
    weight.push_back(w);
  }
  if (band.empty()) return;
  // The points outside the band never move: two copies take turns, each pass reading one and
  // writing the band's entries of the other, so a pass is one parallel sweep.
  std::vector<double> other(buffer);
  std::vector<double>* current = &buffer;
  std::vector<double>* next = &other;
  for (int pass = 0; pass < SeamSmoothingPasses; ++pass) {
    const std::vector<double>& from = *current;
    std::vector<double>& to = *next;
    vtkSMPTools::For(0, static_cast<vtkIdType>(band.size()), [&](vtkIdType first, vtkIdType last) {
      for (vtkIdType k = first; k < last; ++k) {
        const vtkIdType i = band[static_cast<size_t>(k)];
        const double* pi = &from[3 * static_cast<size_t>(i)];
        double* out = &to[3 * static_cast<size_t>(i)];
        double s[3] = {0, 0, 0}, total = 0;
        for (vtkIdType e = start[static_cast<size_t>(i)]; e < end[static_cast<size_t>(i)]; ++e) {
          const double* pj = &from[3 * static_cast<size_t>(neighbours[static_cast<size_t>(e)])];
          const double delta[3] = {pj[0] - pi[0], pj[1] - pi[1], pj[2] - pi[2]};
          const double length = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]);
          if (length < kEpsilon) continue;
          // Longer edges count for more. Neighbours at 1 to the right and 3 to the left give a sum
          // of 1 - 9 = -8 and a total of 4, a mean of -2.
          for (int c = 0; c < 3; ++c) s[c] += length * delta[c];
          total += length;
        }
        // A point goes at most half way to that weighted mean: with a weight of 0.5 it covers a
        // quarter of it, so a mean of -2 moves it by -0.5. A point without a usable edge stays
        // where it is.
        const double factor = total < kEpsilon ? 0.0 : (1.0 - weight[static_cast<size_t>(k)]) * 0.5 / total;
        for (int c = 0; c < 3; ++c) out[c] = pi[c] + factor * s[c];
      }
    });
    std::swap(current, next);
  }
  // After the last swap, current is the copy written last. With no passes at all it is still the
  // first buffer, and the points get their old places back.
  for (vtkIdType i : band) points->SetPoint(i, &(*current)[3 * static_cast<size_t>(i)]);
  points->Modified();
  mesh->Modified();
}
