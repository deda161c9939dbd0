// xDenture's gingiva: the teeth's cervical lines, the collars round them, the base grown into
// the collars, and the teeth merged with the base.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xDenture.h"
#include "xDentureMeshMove.h"

#include "RunCarveBoolean.h"
#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDistanceMapOperations.h"
#include "xDocument.h"
#include "xImageHelpers.h"
#include "xImageSmoothing.h"
#include "xIsoSurface.h"
#include "xLoopProjector.h"
#include "xLoopSurfaces.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xMeshOutline.h"
#include "xMeshRegions.h"
#include "xParametricSpline.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xRunWithProgress.h"
#include "xToothInfo.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The collar is a grid of 125 meridians with 25 points each, 3125 points in all, with one or two
// cap centres put before them. kMeridianPoints - 1 = 24 is divisible by the kControlLoops - 1 = 4
// spline pieces, so every control loop falls exactly on a sample: 0, 6, 12, 18 and 24.
constexpr int kMeridians = 125;
constexpr int kMeridianPoints = 25;
constexpr int kControlLoops = 5;
constexpr int kGuideSamples = 20;
// The target distance between points of a stored cervical line, in world units; the true spacing
// comes out slightly larger, because the point count is rounded down.
constexpr double kMarginSpacing = 0.1;

using Vec = std::array<double, 3>;

// A zero vector comes back as zero instead of being divided by its length, so coincident control
// points give a zero tangent rather than NaN.
Vec Unit(const Vec& v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return n > 0 ? Vec{v[0] / n, v[1] / n, v[2] / n} : Vec{0, 0, 0};
}

// The modulo adds the edge from the last point back to the first, so the points must not repeat
// the first one at the end; an empty or single-point set gives 0.
double ClosedLength(vtkPoints* points) {
  double length = 0;
  const vtkIdType n = points->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    points->GetPoint(i, a);
    points->GetPoint((i + 1) % n, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  return length;
}

// One cubic Hermite piece per pair of control points, the parameter u running evenly over them.
Vec Hermite(const std::array<Vec, kControlLoops>& q, const std::array<Vec, kControlLoops>& t, double u) {
  const int pieces = kControlLoops - 1;
  // With four pieces u = 0.3 gives s = 1.2, hence piece 1 at x = 0.2. At u = 1 s is 4, and the
  // clamp on k keeps piece 3 with x = 1, which is the last control point itself and not a read
  // past the end of q.
  const double s = std::min(std::max(u, 0.0), 1.0) * pieces;
  const int k = std::min(int(s), pieces - 1);
  const double x = s - k, x2 = x * x, x3 = x2 * x;
  const double h00 = 2 * x3 - 3 * x2 + 1, h10 = x3 - 2 * x2 + x, h01 = -2 * x3 + 3 * x2, h11 = x3 - x2;
  Vec p;
  for (int c = 0; c < 3; ++c) p[c] = h00 * q[k][c] + h10 * t[k][c] + h01 * q[k + 1][c] + h11 * t[k + 1][c];
  return p;
}

// The collar's open rim (its longest boundary loop) as ordered points.
vtkSmartPointer<vtkPoints> LongestRim(vtkPolyData* mesh) {
  // Boundary edges belong to a single triangle; the other edge kinds are switched off, since they
  // would add branches to the walk below.
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->Update();
  vtkPolyData* lines = edges->GetOutput();
  auto rim = vtkSmartPointer<vtkPoints>::New();
  const vtkIdType n = lines->GetNumberOfPoints();
  if (n < 3) return rim;
  // Neighbours of each rim point, entered both ways because the edge cells come in no particular
  // order or direction.
  std::vector<std::vector<vtkIdType>> next(n);
  for (vtkIdType c = 0; c < lines->GetNumberOfCells(); ++c) {
    vtkCell* cell = lines->GetCell(c);
    const vtkIdType a = cell->GetPointId(0), b = cell->GetPointId(1);
    next[a].push_back(b);
    next[b].push_back(a);
  }
  std::vector<char> seen(n, 0);
  std::vector<vtkIdType> best;
  for (vtkIdType start = 0; start < n; ++start) {
    if (seen[start]) continue;
    std::vector<vtkIdType> loop{start};
    seen[start] = 1;
    vtkIdType previous = -1, at = start;
    for (;;) {
      vtkIdType step = -1;
      // At the start both neighbours are unseen and the last one listed is taken, which sets the
      // sense of the loop; after that a simple loop leaves one way on. The walk stops when no
      // unseen neighbour remains, so the start is not repeated at the end.
      for (const vtkIdType candidate : next[at])
        if (candidate != previous && !seen[candidate]) step = candidate;
      if (step < 0) break;
      seen[step] = 1;
      loop.push_back(step);
      previous = at;
      at = step;
    }
    // Longest means most points, not greatest length; of two equal loops the first found stays.
    if (loop.size() > best.size()) best = loop;
  }
  for (const vtkIdType id : best) rim->InsertNextPoint(lines->GetPoint(id));
  return rim;
}

// Welds extra onto mesh in place. With a tolerance of zero just the coinciding points merge, so
// extra must reuse the coordinates of the rim it is to close; a rim point that differs would leave
// a slit.
void AppendClean(vtkPolyData* mesh, vtkPolyData* extra) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(mesh);
  append->AddInputData(extra);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->PointMergingOn();
  clean->SetTolerance(0.0);
  // The joined parts may be wound differently, so the triangles are made consistent and turned
  // outwards, which presumes a closed surface. Splitting stays off because it would duplicate
  // points along sharp edges and open the weld again.
  vtkNew<vtkPolyDataNormals> orient;
  orient->SetInputConnection(clean->GetOutputPort());
  orient->ConsistencyOn();
  orient->AutoOrientNormalsOn();
  orient->SplittingOff();
  orient->ComputePointNormalsOff();
  orient->Update();
  mesh->DeepCopy(orient->GetOutput());
}

}  // namespace

bool xDenture::AttachGingiva() {
  const std::vector<std::pair<xToothInfo*, xMeshLabel*>> teeth = PlacedTeeth();
  if (teeth.empty()) return false;
  struct Finder {
    std::unique_ptr<xMeshOutline> outline;
    vtkSmartPointer<vtkPoints> points = vtkSmartPointer<vtkPoints>::New();
    float direction[3] = {0, 0, 1};  // world
  };
  // One finder per tooth, kept with that tooth.
  std::vector<Finder> finders(teeth.size());
  for (size_t i = 0; i < teeth.size(); ++i) {
    xMeshLabel* label = teeth[i].second;
    double world[3], local[3];
    label->GetUndercutDir(world);
    // The outline is sought on the untransformed mesh, so the world direction is taken into the
    // label's own frame; it is normalised again because a scaling in the transform changes its
    // length.
    label->GetTransformInv()->TransformVector(world, local);
    vtkMath::Normalize(local);
    const float along[3] = {float(local[0]), float(local[1]), float(local[2])};
    for (int c = 0; c < 3; ++c) finders[i].direction[c] = float(world[c]);
    finders[i].outline = std::make_unique<xMeshOutline>(label->GetMesh(), along, false, 250, 75);
  }
  RunTaskWithProgressDialog(
      [&finders] {
        // Each iteration touches the finder of its own index and no other, so the footprints need
        // no lock. The outlines are computed afterwards, one tooth after another.
        vtkSMPTools::For(0, vtkIdType(finders.size()), [&finders](vtkIdType b, vtkIdType e) {
          for (vtkIdType i = b; i < e; ++i) finders[size_t(i)].outline->BuildFootprint();
        });
      },
      QObject::tr("Initialize Gingival Attachment"));
  RunTaskWithProgressDialog(
      [&finders] {
        for (Finder& finder : finders) finder.outline->Compute(finder.points, false, 0.5f);
      },
      QObject::tr("Finalize Gingival Attachment"));

  bool any = false;
  for (size_t i = 0; i < teeth.size(); ++i) {
    Finder& finder = finders[i];
    if (finder.points->GetNumberOfPoints() < 3) continue;
    vtkNew<vtkPolyData> loop;
    loop->SetPoints(finder.points);
    // From here on the loop is in world coordinates, matching the finder's direction. The points
    // are fetched after the move, so they are the moved ones.
    MoveDentureMesh(loop, teeth[i].second->GetTransform());
    vtkPoints* world = loop->GetPoints();
    std::vector<vtkPoints*> loops{world};
    OrientLoopsInPlane(loops, nullptr, finder.direction, nullptr, false, false);
    // Rounded down: a loop 23.47 long gives 234 points about 0.1003 apart. A loop shorter than
    // about 0.3 gives fewer than three points and is passed over.
    const int count = int(ClosedLength(world) / kMarginSpacing);
    if (count < 3) continue;
    vtkNew<vtkPoints> even;
    // One point more than needed is asked for, because the closed resampling ends on its starting
    // point; that repeat is cut off again so that each position is stored once.
    ResamplePolyline(world, count + 1, even, true);
    even->SetNumberOfPoints(count);  // the closing repeat
    xPolyData* line = teeth[i].first->GetMarginLine(0)->GetLine();
    line->Initialize();
    line->SetPoints(even);
    vtkNew<vtkCellArray> cells;
    // The closure lies in the cell, not in the points: count + 1 ids over count points, the last
    // id being 0 again. Code that reads the points alone must close the loop itself, as
    // ClosedLength does.
    cells->InsertNextCell(count + 1);
    for (vtkIdType k = 0; k < count; ++k) cells->InsertCellPoint(k);
    cells->InsertCellPoint(0);
    line->SetLines(cells);
    line->Modified();
    any = true;
  }
  return any;
}

// Sweeps a surface outwards from the margin: five loops, each the margin projected at its own
// reach and shifted along direction, are joined point by point by Hermite meridians. The inner
// side is closed to the margin's centroid; the outer side is closed when farCap is set and
// otherwise stays an open rim. On failure result is left empty.
bool xDenture::BuildGingivaCollar(vtkPoints* margin, const float direction[3], float sign, vtkPolyData* result,
                                  bool farCap) const {
  result->Initialize();
  if (!margin || margin->GetNumberOfPoints() < 3) return false;
  const float e = parameters.GingivaExtension, t = parameters.GingivaThickness;
  // Reach is the distance out from the margin, lift the shift along the unit direction. With e = 2
  // and t = 2 the reaches are 0, 1, 2, 0.5, 3 and the lifts 0, 0.5, -0.5, -1, -4: the profile
  // rises a little, bulges out to e, draws in again and then flares out well behind the margin.
  const float reach[kControlLoops] = {0.f, 0.5f * e, e, 0.25f * e, 1.5f * e};
  const float lift[kControlLoops] = {0.f, 0.5f, -0.5f, -0.5f * t, -2.f * t};
  const Vec d = Unit({direction[0], direction[1], direction[2]});
  std::array<vtkSmartPointer<vtkPoints>, kControlLoops> loops;
  for (int k = 0; k < kControlLoops; ++k) {
    loops[size_t(k)] = vtkSmartPointer<vtkPoints>::New();
    // Point m of every loop becomes a control point of meridian m, so a loop with fewer than
    // kMeridians points would be read past its end.
    if (!xLoopProjector(margin, reach[k], direction, kMeridians).Run(loops[size_t(k)]) ||
        loops[size_t(k)]->GetNumberOfPoints() < kMeridians)
      return false;
  }
  vtkNew<vtkPoints> points;
  float centre[3];
  ComputePointsCentroid(margin, centre);
  // Point 0 is the hub of the inner fan and, with farCap, point 1 that of the outer one. The
  // triangles below use these fixed ids, so the hubs must go in before the grid.
  points->InsertNextPoint(centre[0], centre[1], centre[2]);
  if (farCap) {
    float far[3];
    ComputePointsCentroid(loops[kControlLoops - 1], far);
    for (int c = 0; c < 3; ++c) far[c] += lift[kControlLoops - 1] * float(d[size_t(c)]);
    points->InsertNextPoint(far[0], far[1], far[2]);
  }
  const vtkIdType first = farCap ? 2 : 1;
  const Vec down = Unit({sign * d[0], sign * d[1], sign * d[2]});
  for (int m = 0; m < kMeridians; ++m) {
    std::array<Vec, kControlLoops> q, tangent;
    for (int k = 0; k < kControlLoops; ++k) {
      double p[3];
      loops[size_t(k)]->GetPoint(m, p);
      for (int c = 0; c < 3; ++c) q[size_t(k)][size_t(c)] = p[c] + lift[k] * d[size_t(c)];
    }
    const auto diff = [&q](int k) {
      return Unit({q[size_t(k + 1)][0] - q[size_t(k)][0], q[size_t(k + 1)][1] - q[size_t(k)][1],
                   q[size_t(k + 1)][2] - q[size_t(k)][2]});
    };
    const Vec t0 = diff(0);
    // Inner tangents are half a unit long whatever the distance between the loops, which keeps the
    // bends tight where the loops lie far apart.
    tangent[0] = {0.5 * t0[0], 0.5 * t0[1], 0.5 * t0[2]};
    for (int k = 1; k < kControlLoops - 1; ++k) {
      // The mean is taken between the previous tangent, itself already averaged, and the next
      // chord, so the loop has to run upwards. For (1, 0, 0) and (0, 0, -1) it gives (0.354, 0,
      // -0.354); two opposite directions cancel to a zero tangent.
      const Vec a = Unit(tangent[size_t(k - 1)]), b = diff(k);
      const Vec mean = Unit({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
      tangent[size_t(k)] = {0.5 * mean[0], 0.5 * mean[1], 0.5 * mean[2]};
    }
    // The last tangent is a full unit along direction times sign, twice the length of the others,
    // so the caller's sign decides how the surface runs into its outer rim.
    tangent[kControlLoops - 1] = down;
    for (int j = 0; j < kMeridianPoints; ++j) {
      const Vec p = Hermite(q, tangent, double(j) / (kMeridianPoints - 1));
      points->InsertNextPoint(p.data());
    }
  }
  vtkNew<vtkCellArray> cells;
  // Id of point j on meridian m, in the order the points were inserted; with farCap at(2, 3) is 2
  // + 50 + 3 = 55.
  const auto at = [first](int m, int j) { return first + vtkIdType(m) * kMeridianPoints + j; };
  for (int m = 0; m < kMeridians; ++m) {
    // Meridian 0 is joined to meridian 124, which closes the ring without a doubled seam.
    const int before = m == 0 ? kMeridians - 1 : m - 1;
    const vtkIdType fan[3] = {at(m, 0), at(before, 0), 0};
    cells->InsertNextCell(3, fan);
    if (farCap) {
      const vtkIdType cap[3] = {1, at(before, kMeridianPoints - 1), at(m, kMeridianPoints - 1)};
      cells->InsertNextCell(3, cap);
    }
    for (int j = 0; j < kMeridianPoints - 1; ++j) {
      // Each quad is split along the diagonal from (before, j) to (m, j + 1). Shared edges run in
      // opposite senses in neighbouring triangles, in the fans too, so the whole collar is wound
      // one way; keep this if an id order changes.
      const vtkIdType a[3] = {at(before, j), at(m, j), at(m, j + 1)};
      const vtkIdType b[3] = {at(before, j + 1), at(before, j), at(m, j + 1)};
      cells->InsertNextCell(3, a);
      cells->InsertNextCell(3, b);
    }
  }
  result->SetPoints(points);
  result->SetPolys(cells);
  return true;
}

// Makes the closed body that the booleans and distance maps need: the collar is built without its
// far cap, its open rim is drawn out by kCopingExtrusion along direction, and the new rim is
// filled with a fan.
bool xDenture::BuildToothCollar(vtkPoints* margin, const float direction[3], float sign, vtkPolyData* result) const {
  if (!BuildGingivaCollar(margin, direction, sign, result, false)) return false;
  ExtrudeBoundary(result, kCopingExtrusion, direction, true, false, 20);
  // The rim must be taken after the extrusion, since the extrusion replaces the collar's boundary
  // with one further out.
  vtkSmartPointer<vtkPoints> rim = LongestRim(result);
  std::vector<vtkPoints*> loops{rim};
  OrientLoopsInPlane(loops, nullptr, direction, nullptr, false, false);
  vtkNew<vtkPolyData> fan;
  FillLoopToCentroid(rim, fan, 1);
  AppendClean(result, fan);
  return true;
}

// Floods from the seeds through the voxels above the base's level and rewrites their distances
// towards the gingiva body, so that the surface at that level moves out to it. base is changed in
// place; the return value is the number of voxels rewritten, 0 if the images do not fit together.
// The seeds must be in the volume's frame.
long xDenture::GrowGingiva(vtkImageData* base, vtkImageData* gingiva, vtkPoints* seeds) const {
  if (!base || !gingiva || !seeds || base->GetScalarType() != VTK_DOUBLE || gingiva->GetScalarType() != VTK_DOUBLE ||
      base->GetNumberOfPoints() == 0 || gingiva->GetNumberOfPoints() != base->GetNumberOfPoints())
    return 0;
  int dims[3];
  base->GetDimensions(dims);
  // The mask holds one byte per x row of the volume, so its second and third dimensions must match
  // the volume's. An empty mask keeps the zeros here and ends the growth without a change.
  int maskDims[3] = {0, 0, 0};
  if (volumeMask->GetNumberOfPoints() > 0) volumeMask->GetDimensions(maskDims);
  if (maskDims[1] != dims[1] || maskDims[2] != dims[2] || volumeMask->GetScalarType() != VTK_UNSIGNED_CHAR) return 0;
  auto* b = static_cast<double*>(base->GetScalarPointer());
  const auto* g = static_cast<const double*>(gingiva->GetScalarPointer());
  const auto* rows = static_cast<const unsigned char*>(volumeMask->GetScalarPointer());
  const vtkIdType nx = dims[0], ny = dims[1], nz = dims[2], total = nx * ny * nz;
  const double level = maxOffset;
  std::vector<char> visited(size_t(total), 0);
  std::vector<vtkIdType> queue;
  // A voxel enters the queue at most once, so this capacity is enough for the whole flood, at the
  // cost of eight bytes per voxel up front.
  queue.reserve(size_t(total));
  const auto accept = [&](vtkIdType i, vtkIdType j, vtkIdType k) {
    const vtkIdType v = (k * ny + j) * nx + i;
    // A voxel is taken while it is unvisited, above the level, in an open row and within
    // kGingivaReach of the gingiva. The negated comparisons also turn away NaN. The tests read
    // just the voxel's own values, so the result does not depend on the order of the flood.
    if (visited[size_t(v)] || !(b[v] > level) || !rows[k * ny + j] || !(g[v] <= kGingivaReach)) return;
    visited[size_t(v)] = 1;
    // a is the height above the base's level, d the distance to the gingiva. Up to a = 1.5 the
    // base's value stays unless the gingiva is nearer by at least 0.25: a = 1 with d = 0.9 stays
    // 1, with d = 0.5 it becomes 0.5. Farther out d is taken.
    const double a = b[v] - level, d = g[v];
    double c = (a <= 1.5 && d > a - 0.25) ? a : d;
    // Close to both surfaces the value drops further, which fills the groove between them: a = d =
    // 0.3 gives -0.05, now inside the base, while a = d = 0.4 gives 0.05 and stays outside. The
    // visited flag keeps this from being subtracted twice.
    if (a <= 0.5 && d <= 0.5) c -= 0.35;
    b[v] = level + c;
    queue.push_back(v);
  };
  double origin[3], spacing[3];
  base->GetOrigin(origin);
  base->GetSpacing(spacing);
  for (vtkIdType s = 0; s < seeds->GetNumberOfPoints(); ++s) {
    double p[3];
    seeds->GetPoint(s, p);
    long index[3];
    bool inside = true;
    for (int c = 0; c < 3; ++c) {
      // Nearest voxel: with origin -10 and spacing 0.25 a seed at -8.9 gives 4.4 and so index 4.
      // Seeds outside the volume are ignored; one inside that accept turns down starts nothing.
      index[c] = std::lround((p[c] - origin[c]) / spacing[c]);
      inside = inside && index[c] >= 0 && index[c] < dims[c];
    }
    if (inside) accept(index[0], index[1], index[2]);
  }
  // accept appends to the queue while this loop runs, hence the index and the size read anew each
  // time. The flood ends when no new voxel passes.
  for (size_t next = 0; next < queue.size(); ++next) {
    const vtkIdType v = queue[next];
    // Undoes the index formula in accept: with nx = 10 and ny = 5, voxel 123 is i = 3, j = 2, k =
    // 2. The six face neighbours follow, each guarded at the volume's border.
    const vtkIdType i = v % nx, j = (v / nx) % ny, k = v / (nx * ny);
    if (i > 0) accept(i - 1, j, k);
    if (i + 1 < nx) accept(i + 1, j, k);
    if (j > 0) accept(i, j - 1, k);
    if (j + 1 < ny) accept(i, j + 1, k);
    if (k > 0) accept(i, j, k - 1);
    if (k + 1 < nz) accept(i, j, k + 1);
  }
  base->Modified();
  return long(queue.size());
}

// The least of several signed distances is the distance field of their union: a voxel at -0.2 from
// one collar and 0.7 from another keeps -0.2 and so lies inside. On false, cancelled tells a stop
// by the user from a union without a surface.
bool xDenture::UniteCollarsInVolume(const std::vector<vtkSmartPointer<vtkPolyData>>& collars,
                                    vtkPolyData* united, bool& cancelled) const {
  cancelled = false;
  vtkNew<vtkImageData> least;
  CopyImageData(volume, least, false);
  for (size_t i = 0; i < collars.size(); ++i) {
    vtkNew<vtkImageData> one;
    CopyImageData(volume, one, false);
    cancelled = IsCancelledDistanceMap(ComputeWeightedDistanceMap(i == 0 ? least.GetPointer() : one.GetPointer(),
                                                                  nullptr, collars[i], kGingivaReach, true,
                                                                  QObject::tr("Gingiva Distance Map")));
    if (cancelled) return false;
    // The first map was written straight into least, so there is nothing to compare it with yet.
    if (i == 0) continue;
    auto* d = static_cast<double*>(least->GetScalarPointer());
    const auto* other = static_cast<const double*>(one->GetScalarPointer());
    vtkSMPTools::For(0, least->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType k = b; k < e; ++k) d[k] = std::min(d[k], other[k]);
    });
  }
  least->Modified();
  vtkNew<vtkPolyData> surface;
  if (!ExtractIsoSurface(least, 0.0f, surface)) return false;
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  united->DeepCopy(surface);
  return united->GetNumberOfPolys() > 0;
}

// Turns the united collars into one body through the undercut volume along the teeth's mean
// direction. teeth must not be empty, as the first one supplies the jaw and the fallback
// direction. result is written on success alone.
bool xDenture::RoundCollars(vtkPolyData* united, const std::vector<std::pair<xToothInfo*, xMeshLabel*>>& teeth,
                            vtkPolyData* result, bool& cancelled) const {
  cancelled = false;
  // The teeth's mean insertion direction, taken into the volume's frame, where the collars lie.
  double sum[3] = {0, 0, 0};
  // Directions are normalised before they are added, so each tooth weighs the same; one of zero
  // length is left out.
  for (const auto& entry : teeth) {
    double d[3];
    entry.second->GetUndercutDir(d);
    if (vtkMath::Normalize(d) > 0)
      for (int k = 0; k < 3; ++k) sum[k] += d[k];
  }
  // Directions that cancel out, or none at all, leave no mean; the vertical axis then serves,
  // pointing down for the upper jaw and up for the lower.
  if (!(vtkMath::Normalize(sum) > 0)) sum[2] = teeth.front().second->IsMaxilla() ? -1 : 1;
  double direction[3];
  volumeTransform->GetLinearInverse()->TransformVector(sum, direction);
  xMeshLabel temp(QStringLiteral("Temp"), 0, -1, united, false);
  xUndercutPreview preview(&temp, direction, false, false);
  preview.SetSampleCount(GetCADDefaults()->GetUndercutSamples());
  xVolumeLabel body(QStringLiteral("Temp"), 0, -1);
  body.SetUndercutDir(direction);
  body.SetRetention(-1.0f);
  body.SetFlipIntensities(true);
  body.SetMaxilla(teeth.front().second->IsMaxilla());
  const float bounds[6] = {10.0f, maxOffset, 10.0f, 10.0f, 10.0f, 10.0f};
  // Failure has two causes the caller treats differently, so the preview is asked whether the user
  // cancelled.
  if (!preview.ComputeUndercutVolume(&temp, &body, 0.0f, -1.0f, 5.0f, 0, bounds, true)) {
    cancelled = preview.WasCancelled();
    return false;
  }
  body.ResetVolumeMask(0.0);
  body.UpdatePipeline();
  vtkNew<vtkPolyData> surface;
  // World here means the volume's frame, because both united and direction were handed over in it.
  body.GetWorldMesh(surface);
  DecimateMesh(surface, surface, kBaseSimplification, nullptr, true, "Mesh Simplify", 5.0f);
  if (surface->GetNumberOfPolys() == 0) return false;
  result->DeepCopy(surface);
  return true;
}

// Needs the cervical lines that AttachGingiva stores. All growth happens in copies of the volume
// and the base's mesh is replaced as the very last step, so a refusal or a cancel leaves the base
// untouched and a repeated run starts from the same volume.
bool xDenture::CreateGingiva() {
  lastMessage.clear();
  lastCancelled = false;
  const auto refuse = [this](const QString& message) {
    lastMessage = message;
    return false;
  };
  xMeshLabel* base = GetDentureBase();
  if (!HasProviders() || !GetDocument() || !base) return refuse(QObject::tr("There is no denture base to attach the gingiva to."));
  // The growth and the union read the voxels through double pointers, so any other scalar type
  // must be turned away first.
  if (volume->GetNumberOfPoints() == 0 || volume->GetScalarType() != VTK_DOUBLE)
    return refuse(QObject::tr("The denture base has no volume to grow the gingiva in."));
  std::vector<std::pair<xToothInfo*, xMeshLabel*>> teeth;
  // Filtering here guarantees that every line used further down exists and has at least three
  // points.
  for (const auto& entry : PlacedTeeth()) {
    const xMarginLine* line = entry.first->FindMarginLine(0);
    if (line && line->GetLine()->GetNumberOfPoints() >= 3) teeth.push_back(entry);
  }
  if (teeth.empty()) return refuse(QObject::tr("No tooth has a cervical line to attach the gingiva to."));

  vtkLinearTransform* toVolume = volumeTransform->GetLinearInverse();
  std::vector<vtkSmartPointer<vtkPolyData>> collars;
  std::vector<const xToothInfo*> collarTeeth;
  vtkNew<vtkPoints> guide;
  RunTaskWithProgressDialog(
      [&] {
        // One closed collar per tooth, each in its own piece.
        // Transforms update lazily and are not to be shared between threads: each iteration gets
        // its direction and its own copy of the way into the volume.
        std::vector<vtkSmartPointer<vtkPolyData>> pieces(teeth.size());
        std::vector<std::array<float, 3>> directions(teeth.size());
        for (size_t i = 0; i < teeth.size(); ++i) {
          // The collar follows the tooth's own z axis carried into the world, whereas RoundCollars
          // averages the labels' undercut directions.
          double axis[3] = {0, 0, 1}, along[3];
          teeth[i].second->GetTransform()->TransformVector(axis, along);
          vtkMath::Normalize(along);
          directions[i] = {float(along[0]), float(along[1]), float(along[2])};
        }
        vtkNew<vtkMatrix4x4> intoVolume;
        intoVolume->DeepCopy(toVolume->GetMatrix());
        vtkSMPTools::For(0, vtkIdType(teeth.size()), [&](vtkIdType from, vtkIdType to) {
          for (vtkIdType i = from; i < to; ++i) {
            xToothInfo* tooth = teeth[size_t(i)].first;
            const float* d = directions[size_t(i)].data();
            vtkNew<vtkTransform> move;
            move->SetMatrix(intoVolume);
            auto collar = vtkSmartPointer<vtkPolyData>::New();
            // A collar that cannot be built leaves its slot null and the other teeth go on; having
            // one slot per tooth lets the threads write without a lock.
            if (!BuildToothCollar(tooth->GetMarginLine(0)->GetLine()->GetPoints(), d, tooth->IsMaxilla() ? -1.f : 1.f,
                                  collar))
              continue;
            MoveDentureMesh(collar, move);
            pieces[size_t(i)] = collar;
          }
        });
        // Collected in tooth order after the parallel part. collarTeeth stays in step with
        // collars, so that an index into one names the tooth of the other in a message.
        for (size_t i = 0; i < pieces.size(); ++i)
          if (pieces[i]) {
            collars.push_back(pieces[i]);
            collarTeeth.push_back(teeth[i].first);
          }
        // The guide through the lines' centres, 20 spline points between each pair.
        vtkNew<vtkPoints> centres;
        // The guide runs through all the teeth with lines, also those whose collar failed.
        for (const auto& entry : teeth) {
          float c[3];
          ComputePointsCentroid(entry.first->GetMarginLine(0)->GetLine()->GetPoints(), c);
          centres->InsertNextPoint(c[0], c[1], c[2]);
        }
        const vtkIdType n = centres->GetNumberOfPoints();
        vtkNew<xParametricSpline> spline;
        spline->SetSplineType(2);
        spline->SetPoints(centres);
        spline->ClosedOff();
        spline->ParameterizeByLengthOff();
        // Five centres give 5 + 4 * 20 = 85 points. Steps of 1/21 keep the samples off the centres
        // themselves: j = 1, k = 9 gives u = (1 + 10/21) / 4, about 0.369. A single tooth leaves
        // the loop before the division by n - 1 = 0.
        for (vtkIdType j = 0; j < n; ++j) {
          guide->InsertNextPoint(centres->GetPoint(j));
          if (j + 1 == n) break;
          for (int k = 0; k < kGuideSamples; ++k) {
            double u[3] = {(double(j) + double(k + 1) / (kGuideSamples + 1)) / double(n - 1), 0, 0}, p[3], du[9];
            spline->Evaluate(u, p, du);
            guide->InsertNextPoint(p);
          }
        }
        vtkNew<vtkPolyData> carried;
        carried->SetPoints(guide);
        // The points become seeds for GrowGingiva, which turns them into voxel indices with the
        // volume's origin and spacing, so they must leave the world frame here.
        MoveDentureMesh(carried, toVolume);
        guide->DeepCopy(carried->GetPoints());
      },
      QObject::tr("Create Gingiva"));
  if (collars.empty()) return refuse(QObject::tr("No gingiva collar could be built round the teeth's cervical lines."));

  // The collars united, then rounded into one body along the teeth's mean insertion direction
  // (the undercut volume of their union, in the volume's frame), whose distance the growth
  // follows.
  // The booleans need each collar wound one way round (its fan and rings are built apart).  A
  // collar the boolean still refuses (its extrusion folded where neighbours crowd it) is united
  // in the volume instead: the zero level of the collars' least signed distance.
  for (const auto& collar : collars) MakeOrientationConsistent(collar, collar, true);
  // A cancelled distance map ends the gingiva with the base as it was and no message: the user
  // chose to stop.
  const auto stop = [this, &refuse] {
    if (xCADLog* log = GetCADLog()) log->Write("Gingiva Cancelled");
    lastCancelled = true;
    return refuse(QString());
  };
  bool cancelled = false;
  vtkNew<vtkPolyData> united;
  // A copy, so that the first collar stays whole for UniteCollarsInVolume, which starts over from
  // every collar.
  united->DeepCopy(collars.front());
  for (size_t i = 1; i < collars.size(); ++i) {
    vtkNew<vtkPolyData> joined;
    if (!RunCarveBoolean(united, collars[i], joined, nullptr, 0, false, "Boolean", false, false, nullptr, true).ok) {
      // The union in the volume replaces whatever the booleans had joined so far and already
      // contains the remaining collars, which is why the loop ends after it.
      if (!UniteCollarsInVolume(collars, united, cancelled)) {
        if (cancelled) return stop();
        return refuse(QObject::tr("The gingiva collar of tooth %1 could not be united with the others.")
                          .arg(collarTeeth[i]->GetFDIName()));
      }
      break;
    }
    united->DeepCopy(joined);
  }
  vtkNew<vtkPolyData> rounded;
  if (!RoundCollars(united, teeth, rounded, cancelled)) {
    if (cancelled) return stop();
    return refuse(QObject::tr("The united gingiva collars give no surface."));
  }
  vtkNew<vtkImageData> reach;
  CopyImageData(volume, reach, false);
  if (IsCancelledDistanceMap(
          ComputeWeightedDistanceMap(reach, nullptr, rounded, kGingivaReach, true, QObject::tr("Gingiva Distance Map"))))
    return stop();
  reach->Modified();
  vtkNew<vtkImageData> grown;
  // GrowGingiva writes into its first image, so it gets a copy and the stored volume stays as it
  // was.
  CopyImageData(volume, grown, false);
  RunTaskWithProgressDialog([&] { GrowGingiva(grown, reach, guide); }, QObject::tr("Attach Gingiva"));
  SmoothImageMasked(grown, 5, nullptr);
  // Protection comes after the smoothing, which would otherwise blur the protected values again.
  ApplyProtection(grown);
  vtkNew<vtkPolyData> surface;
  if (!ExtractBaseMesh(grown, surface)) return refuse(QObject::tr("The gingiva leaves no base surface."));
  vtkNew<vtkPolyData> largest;
  // Loose islands left by the growth are dropped; the base goes on as a single connected piece.
  ExtractLargestRegion(surface, largest);
  base->SetMesh(largest, true);
  return true;
}

// Unites the teeth one after another, then the result with the base, into a new label that is
// returned to the caller; the teeth and the base are only read. Null with an empty lastMessage
// means an input was missing, null with a message that a boolean failed.
std::shared_ptr<xMeshLabel> xDenture::MergeGingiva(bool option) {
  lastMessage.clear();
  xDocument* document = GetDocument();
  xMeshLabel* base = GetDentureBase();
  xMeshLabel* model = GetModel();
  if (!document || !HasProviders() || !base || !model) return nullptr;
  const QMap<int, int> objects = TeethObjectsProvider();
  if (objects.isEmpty()) return nullptr;
  vtkNew<vtkPolyData> united;
  QString name;
  for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
    auto* tooth = dynamic_cast<xMeshLabel*>(document->FindObject(it.value()));
    // An id that finds no object, or one that is not a mesh, is skipped without failing the merge.
    if (!tooth) continue;
    vtkNew<vtkPolyData> mesh;
    tooth->GetWorldMesh(mesh);
    // The first mesh is taken as it is, since there is nothing to unite it with yet.
    if (united->GetNumberOfPoints() == 0) {
      united->DeepCopy(mesh);
      name += tooth->GetName();
      continue;
    }
    vtkNew<vtkPolyData> result;
    if (!RunCarveBoolean(united, mesh, result, nullptr, 0, true, "Merge Crowns", option, false, nullptr, true).ok) {
      lastMessage = QObject::tr("%1 could not be merged with the other teeth.").arg(tooth->GetName());
      return nullptr;
    }
    united->DeepCopy(result);
    name += QStringLiteral("-") + tooth->GetName();
  }
  vtkNew<vtkPolyData> plate;
  base->GetWorldMesh(plate);
  vtkNew<vtkPolyData> merged;
  // With no tooth mesh to unite, the merged body is the base alone.
  if (united->GetNumberOfPoints() == 0) {
    merged->DeepCopy(plate);
  } else if (!RunCarveBoolean(united, plate, merged, nullptr, 0, true, "Merge Base", option, false, nullptr, true).ok) {
    lastMessage = QObject::tr("The teeth could not be merged with the denture base.");
    return nullptr;
  }
  // Copied from the model's label to take over its other properties under a new id; name, kind,
  // colour and mesh are then replaced.
  auto label = std::make_shared<xMeshLabel>(*model, document->NextObjectId());
  label->SetName(name);
  label->SetKind(kMergedKind);
  label->ResetColor();
  label->SetMesh(merged, true);
  return label;
}
