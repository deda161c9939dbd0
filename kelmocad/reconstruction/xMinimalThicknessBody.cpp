#include "xMinimalThicknessBody.h"

#include "xMeshCleaning.h"
#include "xMeshRepair.h"
#include "xMeshRegions.h"
#include "xRimFans.h"
#include "xPolyData.h"
#include "xSignedVolume.h"

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkClipPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkStaticPointLocator.h>
#include <vtkTriangle.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// The inner face's height over the bottom, as a fraction of the shell's.
constexpr double kInnerFraction = 0.2;
// Where the shell comes down onto the bottom (towards the margin) a layer thinner than this (mm)
// adds nothing a crown does not have, and its faces, a hair apart, would cross: it is cut off.
constexpr double kThinnest = 0.02;
// Near the bottom's rim the shell rounds it: the layer is kept this far (mm) inside the rim,
// where the shell stands over the bottom and not round its edge.
constexpr double kRimClearance = 0.1;
// Where the shell slopes onto the bottom the layer is thin, and over a scan's bumps its two faces
// may cross.  Crossings that no mesh repair mends are cut back this far (mm) round each, for at
// most kCrossingRounds rounds.
constexpr double kCrossingClearance = 0.3;
constexpr int kCrossingRounds = 6;

using Edge = std::pair<vtkIdType, vtkIdType>;

Edge Key(vtkIdType a, vtkIdType b) { return {std::min(a, b), std::max(a, b)}; }

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A shell point's nearest point on the bottom, the normal of the bottom's triangle there (as the
// bottom is wound), and how far that point lies from the bottom's rim.
struct Foot {
  double at[3] = {0, 0, 0};
  double normal[3] = {0, 0, 0};
  double fromRim = 0.0;
};

class Floor {
 public:
  explicit Floor(vtkPolyData* bottom) : mesh(bottom) {
    std::map<Edge, int> uses;
    for (const RimTriangle& t : MeshTriangles(mesh))
      for (int k = 0; k < 3; ++k) ++uses[Key(t[k], t[(k + 1) % 3])];
    vtkNew<vtkCellArray> lines;
    for (const auto& [edge, count] : uses)
      if (count == 1) lines->InsertNextCell({edge.first, edge.second});
    rim->SetPoints(mesh->GetPoints());
    rim->SetLines(lines);
    locator->SetDataSet(mesh);
    locator->BuildLocator();
    if (lines->GetNumberOfCells() == 0) return;
    rimLocator->SetDataSet(rim);
    rimLocator->BuildLocator();
  }

  std::vector<Foot> Feet(vtkPolyData* shell) {
    std::vector<Foot> feet(static_cast<std::size_t>(shell->GetNumberOfPoints()));
    const bool hasRim = rim->GetNumberOfLines() > 0;
    for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
      Foot& foot = feet[static_cast<std::size_t>(i)];
      double p[3], d2 = 0.0;
      shell->GetPoint(i, p);
      vtkIdType id = -1;
      int sub = 0;
      locator->FindClosestPoint(p, foot.at, cell, id, sub, d2);
      foot.fromRim = kRimClearance * 2;
      if (hasRim) {
        double nearest[3], r2 = 0.0;
        vtkIdType line = -1;
        rimLocator->FindClosestPoint(foot.at, nearest, cell, line, sub, r2);
        foot.fromRim = std::sqrt(r2);
      }
      if (id < 0) continue;
      mesh->GetCellPoints(id, corners);
      if (corners->GetNumberOfIds() < 3) continue;
      double c[3][3];
      for (int k = 0; k < 3; ++k) mesh->GetPoint(corners->GetId(k), c[k]);
      vtkTriangle::ComputeNormal(c[0], c[1], c[2], foot.normal);
    }
    return feet;
  }

 private:
  vtkPolyData* mesh;
  vtkNew<vtkPolyData> rim;
  // The serial locator: a point nearest to an edge or a corner of the bottom is as near to
  // every face there, and the threaded one answers whichever face its parallel sort left first,
  // so the foot's normal, and with it where the layer is trimmed, changed from run to run.
  vtkNew<vtkCellLocator> locator;
  vtkNew<vtkCellLocator> rimLocator;
  vtkNew<vtkGenericCell> cell;
  vtkNew<vtkIdList> corners;
};

// The side of the bottom the shell stands on (+1 along the bottom's triangle normals, -1
// against them), whichever way the bottom is wound.
double MaterialSide(vtkPolyData* shell, const std::vector<Foot>& feet) {
  double side = 0.0;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    const Foot& foot = feet[static_cast<std::size_t>(i)];
    const double up[3] = {p[0] - foot.at[0], p[1] - foot.at[1], p[2] - foot.at[2]};
    side += Dot(up, foot.normal);
  }
  return side < 0.0 ? -1.0 : 1.0;
}

// mesh cut along the line where the values (one per point) pass 0, what is above kept, as its
// largest piece, cleaned.
void KeepAbove(vtkPolyData* mesh, vtkDoubleArray* values, vtkPolyData* out) {
  vtkNew<vtkPolyData> marked;
  marked->SetPoints(mesh->GetPoints());
  marked->SetPolys(mesh->GetPolys());
  marked->GetPointData()->SetScalars(values);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(marked);
  clip->SetValue(0.0);
  clip->InsideOutOff();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(clip->GetOutputPort());
  triangles->Update();
  vtkNew<vtkPolyData> kept;
  kept->SetPoints(triangles->GetOutput()->GetPoints());
  kept->SetPolys(triangles->GetOutput()->GetPolys());
  ExtractLargestRegion(kept, kept);
  CleanMesh(kept, out, false, false, false, "Mesh Clean");
}

// The shell where it stands at least kThinnest over the bottom, over a point kRimClearance inside
// the bottom's rim, and kCrossingClearance from every point of crossings: a smooth rim, every
// point of it a layer's height over the bottom.
void TrimShell(vtkPolyData* shell, const std::vector<Foot>& feet, double toMaterial, vtkPoints* crossings,
               vtkPolyData* out) {
  vtkNew<vtkStaticPointLocator> nearest;
  vtkNew<vtkPolyData> spots;
  if (crossings->GetNumberOfPoints() > 0) {
    spots->SetPoints(crossings);
    nearest->SetDataSet(spots);
    nearest->BuildLocator();
  }
  vtkNew<vtkDoubleArray> values;
  values->SetNumberOfTuples(shell->GetNumberOfPoints());
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    const Foot& foot = feet[static_cast<std::size_t>(i)];
    const double up[3] = {p[0] - foot.at[0], p[1] - foot.at[1], p[2] - foot.at[2]};
    const double height = toMaterial * Dot(up, foot.normal) > 0.0 ? std::sqrt(Dot(up, up)) : -std::sqrt(Dot(up, up));
    double value = std::min(height - kThinnest, foot.fromRim - kRimClearance);
    if (crossings->GetNumberOfPoints() > 0) {
      double q[3];
      crossings->GetPoint(nearest->FindClosestPoint(p), q);
      value = std::min(value, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)) - kCrossingClearance);
    }
    values->SetValue(i, value);
  }
  KeepAbove(shell, values, out);
}

// solid := the layer under the trimmed shell outer, closed by its inner face; false when the
// trimmed shell is not a manifold surface or the layer comes out open.  owners := the solid's
// points as they were made, each with the point of the outer face it was made from.
bool CloseTrimmedShell(vtkPolyData* outer, Floor& floor, vtkPolyData* solid, vtkPolyData* owners,
                       std::vector<vtkIdType>& owner) {
  const std::vector<Foot> feet = floor.Feet(outer);
  const std::vector<RimTriangle> triangles = MeshTriangles(outer);
  std::map<Edge, int> uses;
  for (const RimTriangle& t : triangles)
    for (int k = 0; k < 3; ++k) ++uses[Key(t[k], t[(k + 1) % 3])];
  const vtkIdType n = outer->GetNumberOfPoints();
  std::vector<bool> onRim(static_cast<std::size_t>(n), false);
  for (const auto& [edge, count] : uses) {
    if (count > 2) return false;
    if (count == 1) onRim[edge.first] = onRim[edge.second] = true;
  }

  // The inner face: every point but the rim's drawn down to a fraction of its height over the
  // bottom; along the rim, a layer's least height over the bottom, the two faces meet.
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  points->DeepCopy(outer->GetPoints());
  std::vector<vtkIdType> inner(static_cast<std::size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) {
    if (onRim[i]) {
      inner[i] = i;
      continue;
    }
    double p[3];
    outer->GetPoint(i, p);
    const double* c = feet[static_cast<std::size_t>(i)].at;
    inner[i] = points->InsertNextPoint(c[0] + kInnerFraction * (p[0] - c[0]), c[1] + kInnerFraction * (p[1] - c[1]),
                                       c[2] + kInnerFraction * (p[2] - c[2]));
  }
  owner.resize(static_cast<std::size_t>(points->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < n; ++i) owner[static_cast<std::size_t>(i)] = owner[static_cast<std::size_t>(inner[i])] = i;
  vtkNew<vtkPoints> made;
  made->DeepCopy(points);
  owners->Initialize();
  owners->SetPoints(made);
  vtkNew<vtkCellArray> polys;
  for (const RimTriangle& t : triangles) {
    // A triangle all on the rim would meet its own inner copy: the two are left out together.
    if (onRim[t[0]] && onRim[t[1]] && onRim[t[2]]) continue;
    polys->InsertNextCell({t[0], t[1], t[2]});
    polys->InsertNextCell({inner[t[0]], inner[t[2]], inner[t[1]]});
  }
  solid->Initialize();
  solid->SetPoints(points);
  solid->SetPolys(polys);
  MakeOrientationConsistent(solid, solid, true);
  return solid->GetNumberOfPolys() > 0 && !HasBoundaryEdges(solid);
}

// out := a closed copy of solid that no longer crosses itself, refined into the surface of its
// volume or with the crossing triangles cut out and the holes refilled; false when neither mends it.
bool Mended(vtkPolyData* solid, vtkPolyData* out) {
  if (RemoveSelfIntersections(solid, out) == xSelfIntersectionOutcome::kRemoved) return true;
  vtkNew<vtkPoints> crossings;
  return RepairMesh(solid, 0, out, false, true) && out->GetNumberOfPolys() > 0 && !HasBoundaryEdges(out) &&
         SelfCrossingCorners(out, crossings) && crossings->GetNumberOfPoints() == 0;
}

}  // namespace

bool CloseMinimalThicknessShell(vtkPolyData* source, vtkPolyData* bottom, vtkPolyData* out) {
  if (!source || !out || source->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPolyData> shell;
  CleanMesh(source, shell, false, false, false, "Mesh Clean");
  if (!HasBoundaryEdges(shell)) {
    out->DeepCopy(shell);
    return true;
  }
  if (!bottom || bottom->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPolyData> floorMesh;
  CleanMesh(bottom, floorMesh, false, false, false, "Mesh Clean");
  Floor floor(floorMesh);
  std::vector<Foot> feet = floor.Feet(shell);
  const double toMaterial = MaterialSide(shell, feet);
  // Each round cuts the layer back round the crossings of its two faces the last round left (and
  // could not refine away), marked where the outer face stands over them.
  vtkNew<vtkPoints> crossings;
  for (int round = 0; round <= kCrossingRounds; ++round) {
    vtkNew<vtkPolyData> outer;
    TrimShell(shell, feet, toMaterial, crossings, outer);
    vtkNew<vtkPolyData> solid, owners;
    std::vector<vtkIdType> owner;
    if (outer->GetNumberOfPolys() == 0 || !CloseTrimmedShell(outer, floor, solid, owners, owner)) return false;
    vtkNew<vtkPoints> found;
    if (!SelfCrossingCorners(solid, found) || found->GetNumberOfPoints() == 0 || round == kCrossingRounds) {
      out->DeepCopy(solid);
      return true;
    }
    // Crossings that refine into a sound surface of the layer's volume, or that cutting out the
    // crossing triangles and refilling the holes mends, cost the layer next to nothing.
    vtkNew<vtkPolyData> sound;
    if (Mended(solid, sound)) {
      out->DeepCopy(sound);
      return true;
    }
    vtkNew<vtkStaticPointLocator> made;
    made->SetDataSet(owners);
    made->BuildLocator();
    for (vtkIdType i = 0; i < found->GetNumberOfPoints(); ++i) {
      const vtkIdType id = made->FindClosestPoint(found->GetPoint(i));
      if (id >= 0) crossings->InsertNextPoint(outer->GetPoint(owner[static_cast<std::size_t>(id)]));
    }
  }
  return false;
}

namespace {
// How far a solid's corner may stand out of the crown and still count as inside it: a few
// micrometres, far below what a mill or a printer makes.
constexpr double kGrazing = 0.02;

double SurfaceArea(vtkPolyData* mesh) {
  double area = 0.0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    if (ids->GetNumberOfIds() != 3) continue;
    double a[3], b[3], d[3];
    mesh->GetPoint(ids->GetId(0), a);
    mesh->GetPoint(ids->GetId(1), b);
    mesh->GetPoint(ids->GetId(2), d);
    area += vtkTriangle::TriangleArea(a, b, d);
  }
  return area;
}

// A flake: a solid thinner on average (twice its volume over its area, a slab's thickness) than
// kGrazing.  Where the layer fades to a few micrometres beside a crown's wall, the union can cut
// such specks off its rim; they stand apart from the crown but are no material a mill makes.
bool IsFlake(double volume, vtkPolyData* piece) {
  const double area = SurfaceArea(piece);
  return area <= 0.0 || 2.0 * volume < kGrazing * area;
}
}  // namespace

bool FillUnionPockets(vtkPolyData* united, int& filled, int* enclosed) {
  filled = 0;
  if (enclosed) *enclosed = 0;
  std::vector<vtkSmartPointer<xPolyData>> pieces;
  SplitRegionsShared(united, pieces);
  std::vector<std::pair<double, vtkPolyData*>> solids;  // (volume, piece) of the pieces facing outwards
  int flakes = 0;
  for (const auto& piece : pieces) {
    const double volume = SignedVolume(piece);
    if (volume < 0.0)
      ++filled;
    else if (IsFlake(volume, piece))
      ++flakes;
    else
      solids.emplace_back(volume, piece);
  }
  if (solids.empty()) return false;
  std::sort(solids.begin(), solids.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  vtkPolyData* outer = solids.front().second;
  // A union that found no crossing hands back both operands: a layer standing wholly inside the
  // crown (the crown already as thick as the layer asks) comes back as a second solid within the
  // first.  It adds nothing to the restoration's volume, so it goes like a pocket, also where its
  // foot grazes the crown's surface by a few micrometres; a solid reaching further out is a layer
  // that missed the crown.
  if (solids.size() > 1) {
    vtkNew<vtkSelectEnclosedPoints> inside;
    inside->Initialize(outer);
    inside->SetTolerance(1e-6);
    vtkNew<vtkImplicitPolyDataDistance> distance;
    distance->SetInput(outer);
    const auto within = [&](const double* corner) {
      double point[3] = {corner[0], corner[1], corner[2]};
      return inside->IsInsideSurface(point) || std::abs(distance->EvaluateFunction(point)) <= kGrazing;
    };
    bool enclosedAll = true;
    for (std::size_t i = 1; i < solids.size() && enclosedAll; ++i) {
      vtkPolyData* piece = solids[i].second;
      for (vtkIdType p = 0; p < piece->GetNumberOfPoints() && enclosedAll; ++p)
        enclosedAll = within(piece->GetPoint(p));
    }
    inside->Complete();
    if (!enclosedAll) return false;
    if (enclosed) *enclosed = static_cast<int>(solids.size() - 1);
  }
  if (filled > 0 || flakes > 0 || solids.size() > 1) united->DeepCopy(outer);
  return true;
}
