#include "xCrownMarginStitcher.h"

#include "xBoundaryStitcher.h"
#include "xCADRuntime.h"
#include "xLineSelection.h"
#include "xLoopProjector.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProfileBands.h"
#include "xSplitLongEdges.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFeatureEdges.h>
#include <vtkClipPolyData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkStaticCellLocator.h>
#include <vtkStaticPointLocator.h>
#include <vtkStripper.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

namespace {

// The axis frame: heights along the axis, positions across it in (reference, axis x reference).
struct AxisFrame {
  double axis[3];
  double u[3];
  double v[3];
  AxisFrame(const float a[3], const float reference[3]) {
    for (int k = 0; k < 3; ++k) {
      axis[k] = a[k];
      u[k] = reference[k];
    }
    vtkMath::Normalize(axis);
    vtkMath::Cross(axis, u, v);
  }
  double Height(const double p[3]) const { return vtkMath::Dot(p, axis); }
  void Across(const double p[3], double out[3]) const {
    out[0] = vtkMath::Dot(p, u);
    out[1] = vtkMath::Dot(p, v);
    out[2] = 0.0;
  }
};

// The band the crown is trimmed at: the margin loop offset outward by h and lifted by lift along
// the axis, then widened outward by width.  Its inner row comes first.
void BuildMarginBand(vtkPoints* margin, float h, float lift, float width, const float axis[3], int samples,
                     vtkPolyData* band) {
  vtkNew<vtkPoints> inner;
  vtkNew<vtkPoints> outer;
  if (!xLoopProjector(margin, h, axis, samples).Run(inner) || !xLoopProjector(margin, h + width, axis, samples).Run(outer))
    return;
  for (vtkPoints* row : {inner.Get(), outer.Get()})
    for (vtkIdType i = 0; i < row->GetNumberOfPoints(); ++i) {
      double p[3];
      row->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) p[k] += lift * axis[k];
      row->SetPoint(i, p);
    }
  LoftBetweenPolylines(inner, outer, band, true);
}

// The number of open borders of the mesh (its boundary edges joined into loops).
vtkIdType RimCount(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(edges->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  return stripper->GetOutput()->GetNumberOfLines();
}

// Whether q (across the axis) lies inside the loop's outline across the axis (even-odd rule).
bool InsideAcross(const std::vector<std::array<double, 2>>& loop, const double q[2]) {
  bool inside = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const auto& a = loop[i];
    const auto& b = loop[j];
    if ((a[1] > q[1]) != (b[1] > q[1]) && q[0] < (b[0] - a[0]) * (q[1] - a[1]) / (b[1] - a[1]) + a[0])
      inside = !inside;
  }
  return inside;
}

// The margin's outline across the axis.
std::vector<std::array<double, 2>> OutlineAcross(vtkPoints* margin, const AxisFrame& frame) {
  std::vector<std::array<double, 2>> loop;
  for (vtkIdType i = 0; i < margin->GetNumberOfPoints(); ++i) {
    double q[3];
    frame.Across(margin->GetPoint(i), q);
    loop.push_back({q[0], q[1]});
  }
  return loop;
}

// A crown set low over a margin that rises round the die can sink its occlusal fossa below the
// band of the margin points nearest to it; the height trim would then punch a hole in the top and
// leave a tube with a second rim.  Each patch of points below the band (above < 0, joined by
// edges) that is enclosed by the kept crown (no open edge of the mesh), lies wholly inside the
// outline across the axis and faces along the axis (triangles as oriented, area-weighted) is
// part of the top, and its points are lifted above the band so that the trim keeps them.
void KeepOcclusalDips(vtkPolyData* mesh, vtkFloatArray* above, const std::vector<std::array<double, 2>>& outline,
                      const AxisFrame& frame) {
  const vtkIdType count = mesh->GetNumberOfPoints();
  if (count == 0 || outline.size() < 3 || !mesh->GetPolys()) return;
  std::map<std::pair<vtkIdType, vtkIdType>, int> edges;
  std::vector<std::vector<vtkIdType>> neighbours(static_cast<size_t>(count));
  // Each point's share of the area-weighted normals of its triangles, along the axis.
  std::vector<double> rise(static_cast<size_t>(count), 0.0);
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    const vtkIdType n = ids->GetNumberOfIds();
    if (n < 3) continue;
    double a[3];
    double b[3];
    double c[3];
    mesh->GetPoint(ids->GetId(0), a);
    mesh->GetPoint(ids->GetId(1), b);
    mesh->GetPoint(ids->GetId(2), c);
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double normal[3];
    vtkMath::Cross(ab, ac, normal);
    const double along = vtkMath::Dot(normal, frame.axis);
    for (vtkIdType k = 0; k < n; ++k) {
      const vtkIdType p = ids->GetId(k);
      const vtkIdType q = ids->GetId((k + 1) % n);
      ++edges[{std::min(p, q), std::max(p, q)}];
      neighbours[static_cast<size_t>(p)].push_back(q);
      neighbours[static_cast<size_t>(q)].push_back(p);
      rise[static_cast<size_t>(p)] += along;
    }
  }
  std::vector<char> open(static_cast<size_t>(count), 0);
  for (const auto& [edge, cells] : edges)
    if (cells == 1) open[static_cast<size_t>(edge.first)] = open[static_cast<size_t>(edge.second)] = 1;
  std::vector<char> seen(static_cast<size_t>(count), 0);
  for (vtkIdType start = 0; start < count; ++start) {
    const size_t s = static_cast<size_t>(start);
    if (seen[s] || above->GetValue(start) >= 0.0f || neighbours[s].empty()) continue;
    std::vector<vtkIdType> patch{start};
    seen[s] = 1;
    bool enclosed = true;
    double up = 0.0;
    for (size_t i = 0; i < patch.size(); ++i) {
      const vtkIdType id = patch[i];
      double p[3];
      double q[3];
      mesh->GetPoint(id, p);
      frame.Across(p, q);
      enclosed = enclosed && !open[static_cast<size_t>(id)] && InsideAcross(outline, q);
      up += rise[static_cast<size_t>(id)];
      for (vtkIdType next : neighbours[static_cast<size_t>(id)])
        if (!seen[static_cast<size_t>(next)] && above->GetValue(next) < 0.0f) {
          seen[static_cast<size_t>(next)] = 1;
          patch.push_back(next);
        }
    }
    if (enclosed && up > 0.0)
      for (vtkIdType id : patch) above->SetValue(id, -above->GetValue(id));
  }
}

// target := the mesh without its underside: the triangles facing against the axis (outward
// normals, oriented over the whole surface) whose centre lies inside the margin across the axis;
// underside := 1 for those triangles, 0 for the others (one value per triangle of the mesh).
void DropUnderside(vtkPolyData* mesh, vtkPoints* margin, const AxisFrame& frame, vtkPolyData* target,
                   std::vector<char>& underside) {
  underside.assign(static_cast<size_t>(mesh->GetNumberOfCells()), 0);
  const std::vector<std::array<double, 2>> loop = OutlineAcross(margin, frame);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOn();
  normals->ComputePointNormalsOff();
  normals->ComputeCellNormalsOn();
  normals->Update();
  vtkPolyData* oriented = normals->GetOutput();
  vtkDataArray* cellNormals = oriented->GetCellData()->GetNormals();
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = oriented->GetPolys();
  vtkIdType cell = 0;
  for (polys->InitTraversal(); polys->GetNextCell(ids); ++cell) {
    bool below = false;
    if (cellNormals && ids->GetNumberOfIds() > 0) {
      double n[3];
      cellNormals->GetTuple(cell, n);
      double centre[3] = {0, 0, 0};
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
        for (int c = 0; c < 3; ++c) centre[c] += oriented->GetPoint(ids->GetId(k))[c] / double(ids->GetNumberOfIds());
      double q[3];
      frame.Across(centre, q);
      below = vtkMath::Dot(n, frame.axis) < 0.0 && loop.size() >= 3 && InsideAcross(loop, q);
    }
    if (below && cell < static_cast<vtkIdType>(underside.size())) underside[static_cast<size_t>(cell)] = 1;
  }
  // The underside is the large connected patches of such triangles; a lone one where the crown
  // crosses the margin is wall and stays, or it would leave a small hole of its own.
  // Patches joined across edges (union-find over the flagged triangles' edges).
  std::vector<vtkIdType> parent(underside.size());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<vtkIdType>(i);
  auto Root = [&parent](vtkIdType i) {
    while (parent[static_cast<size_t>(i)] != i) i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    return i;
  };
  std::map<std::pair<vtkIdType, vtkIdType>, vtkIdType> edgeOwner;
  cell = 0;
  for (polys->InitTraversal(); polys->GetNextCell(ids); ++cell) {
    if (cell >= static_cast<vtkIdType>(underside.size()) || !underside[static_cast<size_t>(cell)]) continue;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      const vtkIdType p = ids->GetId(k);
      const vtkIdType q = ids->GetId((k + 1) % ids->GetNumberOfIds());
      const auto [it, inserted] = edgeOwner.emplace(std::make_pair(std::min(p, q), std::max(p, q)), cell);
      if (!inserted) parent[static_cast<size_t>(Root(it->second))] = Root(cell);
    }
  }
  std::map<vtkIdType, std::int64_t> patchSize;
  for (size_t i = 0; i < underside.size(); ++i)
    if (underside[i]) ++patchSize[Root(static_cast<vtkIdType>(i))];
  std::int64_t largest = 0;
  for (const auto& [root, size] : patchSize) largest = std::max(largest, size);
  for (size_t i = 0; i < underside.size(); ++i)
    if (underside[i] && patchSize[Root(static_cast<vtkIdType>(i))] * 10 < largest) underside[i] = 0;
  cell = 0;
  for (polys->InitTraversal(); polys->GetNextCell(ids); ++cell)
    if (cell >= static_cast<vtkIdType>(underside.size()) || !underside[static_cast<size_t>(cell)]) kept->InsertNextCell(ids);
  target->Initialize();
  target->SetPoints(oriented->GetPoints());
  target->SetPolys(kept);
}

// clipped := the mesh's part above the band along the axis: every point is compared with the
// height of the band point nearest to it across the axis (inside the band's loop that is its
// inner row), and the largest piece left is kept; with keepDipsInside the top's dips inside that
// outline stay (KeepOcclusalDips).  Returns whether any triangle flagged in
// underside (one value per triangle, may be empty) keeps a part above the band.
bool ClipAboveBand(vtkPolyData* mesh, vtkPolyData* band, const AxisFrame& frame, vtkPolyData* clipped,
                   const std::vector<char>& underside = {},
                   const std::vector<std::array<double, 2>>* keepDipsInside = nullptr) {
  vtkNew<vtkPoints> flat;
  for (vtkIdType i = 0; i < band->GetNumberOfPoints(); ++i) {
    double p[3];
    double q[3];
    band->GetPoint(i, p);
    frame.Across(p, q);
    flat->InsertNextPoint(q);
  }
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(flat);
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(cloud);
  locator->BuildLocator();
  vtkNew<vtkFloatArray> above;
  above->SetName("AboveBand");
  above->SetNumberOfTuples(mesh->GetNumberOfPoints());
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    double q[3];
    mesh->GetPoint(i, p);
    frame.Across(p, q);
    const vtkIdType nearest = locator->FindClosestPoint(q);
    above->SetValue(i, static_cast<float>(frame.Height(p) - frame.Height(band->GetPoint(nearest))));
  }
  if (keepDipsInside) KeepOcclusalDips(mesh, above, *keepDipsInside, frame);
  vtkNew<vtkPolyData> scored;
  scored->CopyStructure(mesh);
  scored->GetPointData()->SetScalars(above);
  const bool flagged = underside.size() == static_cast<size_t>(mesh->GetNumberOfCells()) && !underside.empty();
  if (flagged) {
    vtkNew<vtkFloatArray> flags;
    flags->SetName("Underside");
    flags->SetNumberOfTuples(mesh->GetNumberOfCells());
    for (vtkIdType i = 0; i < mesh->GetNumberOfCells(); ++i) flags->SetValue(i, underside[static_cast<size_t>(i)]);
    scored->GetCellData()->AddArray(flags);
  }
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(scored);
  clip->SetValue(0.0);
  clip->Update();
  bool survived = false;
  if (vtkDataArray* kept = flagged ? clip->GetOutput()->GetCellData()->GetArray("Underside") : nullptr)
    for (vtkIdType i = 0; i < kept->GetNumberOfTuples() && !survived; ++i) survived = kept->GetTuple1(i) > 0.5;
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(clip->GetOutput(), largest);
  CleanMesh(largest, clipped, false, false, false, "Mesh Clean");
  return survived;
}

// mesh := its part above the band, the crown's outer sheet only.  Where the margin rises steeply
// round the die, part of a closed crown's underside lies above the band of its nearest margin
// point and survives the height trim: folded under the crown, or as a second rim that no band to
// the margin can close.  The underside inside the margin is then left out before trimming.
void CutMeshByBand(vtkPolyData* mesh, vtkPolyData* band, vtkPoints* margin, const AxisFrame& frame) {
  if (!band->GetPoints() || band->GetNumberOfPoints() == 0 || mesh->GetNumberOfPolys() == 0) return;
  vtkNew<vtkPolyData> outer;
  std::vector<char> underside;
  DropUnderside(mesh, margin, frame, outer, underside);
  vtkNew<vtkPolyData> cleaned;
  if (ClipAboveBand(mesh, band, frame, cleaned, underside) || RimCount(cleaned) > 1) {
    vtkNew<vtkPolyData> trimmed;
    ClipAboveBand(outer, band, frame, trimmed);
    if (trimmed->GetNumberOfPolys() > 0) cleaned->DeepCopy(trimmed);
  }
  // Still a tube: the trim has holed the top.  The crown without its underside is trimmed again
  // with the top's dips kept, and that cap is taken when it has fewer rims.  A crown trimmed to
  // one rim never comes here and keeps the trim above as it is.
  if (const vtkIdType rims = RimCount(cleaned); rims > 1) {
    const std::vector<std::array<double, 2>> outline = OutlineAcross(margin, frame);
    vtkNew<vtkPolyData> capped;
    ClipAboveBand(outer, band, frame, capped, {}, &outline);
    if (capped->GetNumberOfPolys() > 0 && RimCount(capped) < rims) cleaned->DeepCopy(capped);
  }
  mesh->Initialize();
  mesh->SetPoints(cleaned->GetPoints());
  mesh->SetPolys(cleaned->GetPolys());
}

double AngleAcross(const AxisFrame& frame, const double centre[3], const double p[3]) {
  const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
  return std::atan2(vtkMath::Dot(d, frame.v), vtkMath::Dot(d, frame.u));
}

// The signed distance to an open surface, positive on the side the axis points to (judged far
// out along the axis over the surface's middle).
class SurfaceSide {
 public:
  SurfaceSide(vtkPolyData* surface, const AxisFrame& frame) {
    distance->SetInput(surface);
    double bounds[6];
    surface->GetBounds(bounds);
    const double size = std::sqrt(std::pow(bounds[1] - bounds[0], 2) + std::pow(bounds[3] - bounds[2], 2) +
                                  std::pow(bounds[5] - bounds[4], 2));
    double far[3];
    for (int k = 0; k < 3; ++k) far[k] = 0.5 * (bounds[2 * k] + bounds[2 * k + 1]) + 2.0 * size * frame.axis[k];
    outside = distance->EvaluateFunction(far) >= 0.0 ? 1.0 : -1.0;
  }
  double Signed(const double p[3]) {
    double q[3] = {p[0], p[1], p[2]};
    return outside * distance->EvaluateFunction(q);
  }
  // The share s of w * move (in [0, 1]) that p may go and stay outside by min(clearance, its
  // distance now); a point inside already (or on the surface) moves in full, as no share of its
  // move can keep it out.
  double KeptOutside(const double p[3], const double move[3], double w, double clearance) {
    const double before = Signed(p);
    if (before <= 0.0) return 1.0;
    const double floor = std::min(clearance, before);
    auto Clear = [&](double s) {
      double q[3];
      for (int k = 0; k < 3; ++k) q[k] = p[k] + s * w * move[k];
      return Signed(q) >= floor;
    };
    if (Clear(1.0)) return 1.0;
    double lo = 0.0;
    double hi = 1.0;
    for (int step = 0; step < 10; ++step) {
      const double mid = 0.5 * (lo + hi);
      (Clear(mid) ? lo : hi) = mid;
    }
    return lo;
  }

 private:
  vtkNew<vtkImplicitPolyDataDistance> distance;
  double outside = 1.0;
};

// Each point's layer (edge steps from the rim, -1 beyond rings - 1) and the rim point it was
// reached from (-1 beyond).
void RimLayers(vtkPolyData* mesh, int rings, std::vector<int>& layer, std::vector<vtkIdType>& source) {
  const vtkIdType count = mesh->GetNumberOfPoints();
  // Edges and how many triangles hold each: rim edges are held by one.
  std::map<std::pair<vtkIdType, vtkIdType>, int> edges;
  std::vector<std::vector<vtkIdType>> neighbours(count);
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids);)
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      const vtkIdType a = ids->GetId(k);
      const vtkIdType b = ids->GetId((k + 1) % ids->GetNumberOfIds());
      ++edges[{std::min(a, b), std::max(a, b)}];
      neighbours[a].push_back(b);
      neighbours[b].push_back(a);
    }
  layer.assign(count, -1);
  source.assign(count, -1);
  std::queue<vtkIdType> open;
  for (const auto& [edge, cells] : edges)
    if (cells == 1)
      for (vtkIdType id : {edge.first, edge.second})
        if (layer[id] < 0) {
          layer[id] = 0;
          source[id] = id;
          open.push(id);
        }
  while (!open.empty()) {
    const vtkIdType id = open.front();
    open.pop();
    if (layer[id] + 1 >= rings) continue;
    for (vtkIdType next : neighbours[id])
      if (layer[next] < 0) {
        layer[next] = layer[id] + 1;
        source[next] = source[id];
        open.push(next);
      }
  }
}

// The weights of the corners a, b, c for p (on the triangle abc, or next to it): its
// barycentric coordinates, or for a triangle without area p's place along its longest side.
void CornerWeights(const double p[3], const double a[3], const double b[3], const double c[3], double out[3]) {
  double ab[3], ac[3], ap[3];
  for (int k = 0; k < 3; ++k) {
    ab[k] = b[k] - a[k];
    ac[k] = c[k] - a[k];
    ap[k] = p[k] - a[k];
  }
  const double d00 = vtkMath::Dot(ab, ab), d01 = vtkMath::Dot(ab, ac), d11 = vtkMath::Dot(ac, ac);
  const double d20 = vtkMath::Dot(ap, ab), d21 = vtkMath::Dot(ap, ac);
  const double det = d00 * d11 - d01 * d01;
  if (det > 1e-10 * d00 * d11 && det > 0.0) {
    out[1] = (d11 * d20 - d01 * d21) / det;
    out[2] = (d00 * d21 - d01 * d20) / det;
    out[0] = 1.0 - out[1] - out[2];
    return;
  }
  const double* corner[3] = {a, b, c};
  int from = 0;
  double span = -1.0;
  for (int i = 0; i < 3; ++i) {
    const double d = vtkMath::Distance2BetweenPoints(corner[i], corner[(i + 1) % 3]);
    if (d > span) span = d, from = i;
  }
  const double* u = corner[from];
  const double* v = corner[(from + 1) % 3];
  double t = 0.0;
  if (span > 0.0) {
    const double uv[3] = {v[0] - u[0], v[1] - u[1], v[2] - u[2]};
    const double up[3] = {p[0] - u[0], p[1] - u[1], p[2] - u[2]};
    t = std::clamp(vtkMath::Dot(up, uv) / span, 0.0, 1.0);
  }
  out[0] = out[1] = out[2] = 0.0;
  out[from] = 1.0 - t;
  out[(from + 1) % 3] = t;
}

// The moved part of the crown (the points with a move) refined until no edge of it is longer
// than length, each new point's move interpolated over the triangle of the crown it lies in: the
// crown bent as before, with points between its own where it has to follow the surface.  Where
// the crown's edges are far longer than the clearance, two neighbours each held out of the
// surface still let the edge between them cut a crease of it; edges no longer than the clearance
// follow the crease.
void RefineMovedPart(vtkPolyData* mesh, std::vector<double>& moves, double length) {
  const vtkIdType count = mesh->GetNumberOfPoints();
  std::vector<std::uint8_t> unmoved(static_cast<size_t>(count), 1);
  for (vtkIdType i = 0; i < count; ++i)
    if (moves[3 * i] != 0.0 || moves[3 * i + 1] != 0.0 || moves[3 * i + 2] != 0.0) unmoved[static_cast<size_t>(i)] = 0;
  // The longest edge that will be split, for the passes it needs (a pass halves it).
  double longest = 0.0;
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids);)
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      const vtkIdType a = ids->GetId(k);
      const vtkIdType b = ids->GetId((k + 1) % ids->GetNumberOfIds());
      if (unmoved[static_cast<size_t>(a)] && unmoved[static_cast<size_t>(b)]) continue;
      double pa[3];
      double pb[3];
      mesh->GetPoint(a, pa);
      mesh->GetPoint(b, pb);
      longest = std::max(longest, std::sqrt(vtkMath::Distance2BetweenPoints(pa, pb)));
    }
  if (longest <= length) return;
  const int passes = std::min(5, static_cast<int>(std::ceil(std::log2(longest / length))));
  vtkNew<vtkPolyData> coarse;
  coarse->DeepCopy(mesh);
  SplitLongEdges(mesh, unmoved, nullptr, static_cast<float>(length), passes);
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(coarse);
  locator->BuildLocator();
  const vtkIdType refined = mesh->GetNumberOfPoints();
  moves.resize(3 * static_cast<size_t>(refined), 0.0);
  vtkNew<vtkIdList> corners;
  for (vtkIdType i = count; i < refined; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    double closest[3];
    vtkIdType cell = -1;
    int sub = 0;
    double d2 = 0.0;
    locator->FindClosestPoint(p, closest, cell, sub, d2);
    if (cell < 0) continue;
    coarse->GetCellPoints(cell, corners);
    if (corners->GetNumberOfIds() != 3) continue;
    double a[3], b[3], c[3];
    coarse->GetPoint(corners->GetId(0), a);
    coarse->GetPoint(corners->GetId(1), b);
    coarse->GetPoint(corners->GetId(2), c);
    double bary[3];
    CornerWeights(closest, a, b, c, bary);
    for (int k = 0; k < 3; ++k) {
      double m = 0.0;
      for (int j = 0; j < 3; ++j) m += bary[j] * moves[3 * corners->GetId(j) + k];
      moves[3 * i + k] = m;
    }
  }
}

// p := its nearest point on the closed polyline through the loop's points.
void OntoPolyline(vtkPoints* loop, double p[3]) {
  const vtkIdType n = loop->GetNumberOfPoints();
  double best[3] = {p[0], p[1], p[2]};
  double nearest = -1.0;
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    loop->GetPoint(i, a);
    loop->GetPoint((i + 1) % n, b);
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double span = vtkMath::Dot(ab, ab);
    const double t = span > 0.0 ? std::clamp(vtkMath::Dot(ap, ab) / span, 0.0, 1.0) : 0.0;
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = a[k] + t * ab[k];
    const double d = vtkMath::Distance2BetweenPoints(p, q);
    if (nearest < 0.0 || d < nearest) {
      nearest = d;
      for (int k = 0; k < 3; ++k) best[k] = q[k];
    }
  }
  for (int k = 0; k < 3; ++k) p[k] = best[k];
}

// The crown's rim moved onto the ring (the ring point at the same angle about the ring's centre,
// interpolated), and the next rings - 1 rings of points (by edge steps from the rim) moved by the
// rim's move times a weight that falls from 1 to 0.
// With keepOut, the moved part is first refined to edges no longer than the clearance (or than
// keepOut's mean edge, when that is longer; RefineMovedPart), and a point off the rim goes only as
// far along its move as keeps it outside keepOut by clearance, or by its distance before the move
// when that is less (KeptOutside).
//
// With margin, every rim target is then put onto the margin's own polyline (its nearest point
// there): between two ring points the rim would otherwise lie on the ring's chord, off a margin
// that bends or zigzags between them, and a join onto the margin's points could not take it.
void BlendBorderToRing(vtkPolyData* mesh, vtkPoints* ring, const AxisFrame& frame, int rings, float falloff,
                       vtkPolyData* keepOut = nullptr, double clearance = 0.0, vtkPoints* margin = nullptr) {
  const vtkIdType count = mesh->GetNumberOfPoints();
  const vtkIdType n = ring->GetNumberOfPoints();
  if (count == 0 || n < 3 || rings < 1) return;
  std::vector<int> layer;
  std::vector<vtkIdType> source;
  RimLayers(mesh, rings, layer, source);
  // The ring by angle, for the rim's targets.
  double centre[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) centre[k] += ring->GetPoint(i)[k] / double(n);
  std::vector<std::pair<double, vtkIdType>> byAngle;
  for (vtkIdType i = 0; i < n; ++i) byAngle.emplace_back(AngleAcross(frame, centre, ring->GetPoint(i)), i);
  std::sort(byAngle.begin(), byAngle.end());
  auto Target = [&](const double p[3], double out[3]) {
    const double a = AngleAcross(frame, centre, p);
    auto hi = std::lower_bound(byAngle.begin(), byAngle.end(), std::make_pair(a, vtkIdType(-1)));
    const auto& after = hi == byAngle.end() ? byAngle.front() : *hi;
    const auto& before = hi == byAngle.begin() ? byAngle.back() : *(hi - 1);
    double span = after.first - before.first;
    if (span <= 0.0) span += 2.0 * vtkMath::Pi();
    double along = a - before.first;
    if (along < 0.0) along += 2.0 * vtkMath::Pi();
    const double t = span > 0.0 ? std::clamp(along / span, 0.0, 1.0) : 0.0;
    const double* p0 = ring->GetPoint(before.second);
    double q0[3] = {p0[0], p0[1], p0[2]};
    const double* p1 = ring->GetPoint(after.second);
    for (int k = 0; k < 3; ++k) out[k] = q0[k] + t * (p1[k] - q0[k]);
    if (margin) OntoPolyline(margin, out);
  };
  std::vector<double> rimMove(3 * count, 0.0);
  for (vtkIdType i = 0; i < count; ++i)
    if (layer[i] == 0) {
      double p[3];
      double q[3];
      mesh->GetPoint(i, p);
      Target(p, q);
      for (int k = 0; k < 3; ++k) rimMove[3 * i + k] = q[k] - p[k];
    }
  // Every point's weighted move.
  std::vector<double> moves(3 * count, 0.0);
  for (vtkIdType i = 0; i < count; ++i)
    if (layer[i] >= 0) {
      const double x = 1.0 - double(layer[i]) / double(rings);
      const double w = x * x * (falloff - (falloff - 1.0) * x);
      for (int k = 0; k < 3; ++k) moves[3 * i + k] = w * rimMove[3 * source[i] + k];
    }
  std::unique_ptr<SurfaceSide> side;
  std::vector<char> rim(static_cast<size_t>(count), 0);
  for (vtkIdType i = 0; i < count; ++i) rim[static_cast<size_t>(i)] = layer[i] == 0;
  if (keepOut && keepOut->GetNumberOfPolys() > 0 && clearance > 0.0) {
    side = std::make_unique<SurfaceSide>(keepOut, frame);
    RefineMovedPart(mesh, moves, std::max(clearance, double(ComputeAverageEdgeLength(keepOut, true))));
    RimLayers(mesh, 1, layer, source);
    rim.assign(static_cast<size_t>(mesh->GetNumberOfPoints()), 0);
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) rim[static_cast<size_t>(i)] = layer[i] == 0;
  }
  const vtkIdType total = mesh->GetNumberOfPoints();
  vtkNew<vtkPoints> moved;
  moved->SetDataTypeToFloat();
  moved->SetNumberOfPoints(total);
  for (vtkIdType i = 0; i < total; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    double* m = &moves[3 * i];
    if (rim[static_cast<size_t>(i)] && i >= count) {
      // A point the refinement put on the rim goes onto the ring as the rim's own points do.
      double q[3];
      Target(p, q);
      for (int k = 0; k < 3; ++k) m[k] = q[k] - p[k];
    } else if (side && !rim[static_cast<size_t>(i)] && (m[0] != 0.0 || m[1] != 0.0 || m[2] != 0.0)) {
      const double share = side->KeptOutside(p, m, 1.0, clearance);
      for (int k = 0; k < 3; ++k) m[k] *= share;
    }
    for (int k = 0; k < 3; ++k) p[k] += m[k];
    moved->SetPoint(i, p);
  }
  mesh->SetPoints(moved);
}

}  // namespace

xCrownMarginStitcher::xCrownMarginStitcher(const xMeshLabel* crown, const xMeshLabel* marginSurface, const float* axis,
                                           bool /*upperJaw: the ring is the same for both jaws*/)
    : crown(crown), marginSurface(marginSurface), axis(axis),
      ring(vtkSmartPointer<vtkPoints>::New()) {
  const float zero[3] = {0, 0, 0};
  RotateZToDirection(axis ? axis : zero, reference);
}

int xCrownMarginStitcher::BlendRings(float f, int rings) {
  return std::max(1, static_cast<int>(std::round(double(rings - 1) * (1.0 - double(f)))));
}

void xCrownMarginStitcher::Build(vtkPolyData* target, float f, float h, bool stitch) {
  if (!GetDocument() || !target || !crown || !marginSurface || !axis) return;
  if (vtkMath::Norm(axis) == 0.0f) return;
  vtkNew<vtkPolyData> C;
  crown->GetWorldMesh(C);
  vtkNew<vtkPolyData> S;
  marginSurface->GetWorldMesh(S);
  FlipTriangles(S);
  // The margin: the loop given, else the longest open border of the surface, in rim order.
  vtkNew<vtkPoints> M;
  M->SetDataTypeToFloat();
  if (givenMargin && givenMargin->GetNumberOfPoints() >= 3) {
    for (vtkIdType i = 0; i < givenMargin->GetNumberOfPoints(); ++i) M->InsertNextPoint(givenMargin->GetPoint(i));
  } else {
    xBoundaryStitcher::LongestRim(S, M);
  }
  if (M->GetNumberOfPoints() < 3) return;
  std::vector<vtkPoints*> loops{M};
  OrientLoopsInPlane(loops, nullptr, axis, reference, true, true);
  ring = vtkSmartPointer<vtkPoints>::New();
  ring->SetDataTypeToFloat();
  ResamplePolyline(M, ringPoints + 1, ring, true);
  OpenPointLoop(ring);

  const AxisFrame frame(axis, reference);
  vtkNew<vtkPolyData> band;
  BuildMarginBand(M, h, 0.25f, bandParameter, axis, 500, band);
  CutMeshByBand(C, band, M, frame);
  BlendBorderToRing(C, ring, frame, BlendRings(f, ringCount), falloff, keepClear > 0.0 ? S.Get() : nullptr, keepClear,
                    keepClear > 0.0 ? M.Get() : nullptr);
  target->Initialize();
  if (stitch) {
    xBoundaryStitcher(axis, 1.0f, 1).Stitch(C, S, target, true);
    ComputeMeshNormals(target);
  } else {
    CopyMesh(C, target, false, false);
    ComputeMeshNormals(target);
  }
}
