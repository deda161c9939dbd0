/*
 * Separates two neighbouring meshes by a pair of parallel planes. Cut works on a private copy of
 * each mesh, kept in a CrownSide with its rim loops, the hull used for distances and the prisms
 * built on the rims. It derives one normal and one midpoint from the two hulls, shifts the planes
 * where an open mesh would lose its rim, and subtracts one box per side. The inputs are
 * overwritten only at the very end, so each early return leaves them as they were.
 */
#include "xCrownPairCut.h"

#include "RunCarveBoolean.h"
#include "xConvexWitnesses.h"
#include "xLoopPrisms.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshPlaneFit.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kRimWidening = 0.01f;
// A plane that has to move for a rim ends this far past the rim point, so the cut does not run
// through the rim itself.
constexpr double kMarginClearance = 0.01;
// The cutting box is finite: it reaches 25 to each side of its centre and 10 behind its face, and
// what lies farther out is not removed.
constexpr double kShapeSide = 50.0;
constexpr double kShapeDepth = 10.0;

// This is the middle of the bounding box, not a centroid; Cut needs it only to decide which way
// the normal points.
void BoundsCentre(vtkPolyData* mesh, double c[3]) {
  double b[6];
  mesh->GetBounds(b);
  for (int k = 0; k < 3; ++k) c[k] = 0.5 * (b[2 * k] + b[2 * k + 1]);
}

// The crown's rims and what the pair cut needs of them.
struct CrownSide {
  vtkNew<vtkPolyData> copy;
  vtkNew<vtkPolyData> loops;
  vtkNew<vtkPolyData> hull;
  vtkNew<vtkPolyData> prism;
  double centre[3] = {0, 0, 0};
  bool open = false;

  void Prepare(vtkPolyData* mesh, const float d[3]) {
    copy->DeepCopy(mesh);
    BoundsCentre(copy, centre);
    ExtractBoundaryLoops(copy, loops);
    open = loops->GetNumberOfPoints() > 0 && loops->GetNumberOfLines() > 0;
    if (!open) {
      // A mesh without a rim stands for its own hull, and prism stays empty, so prism may be read
      // only when open is true.
      hull->ShallowCopy(copy);
      return;
    }
    CapBoundaryLoops(copy, d, hull);
    BuildPrisms(d, true, prism);
  }

  // One cup per rim, widened a little: through the crown (from a height above down to a height
  // below), or the collar below the rim (half a height).
  void BuildPrisms(const float d[3], bool through, vtkPolyData* out) {
    std::vector<vtkSmartPointer<vtkPolyData>> parts;
    vtkCellArray* lines = loops->GetLines();
    vtkNew<vtkIdList> ids;
    lines->InitTraversal();
    while (lines->GetNextCell(ids)) {
      vtkNew<vtkPoints> loop;
      for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) loop->InsertNextPoint(loops->GetPoint(ids->GetId(i)));
      auto part = vtkSmartPointer<vtkPolyData>::New();
      if (through) {
        BuildLoopPrismThrough(copy, loop, d, part);
      } else {
        BuildLoopPrism(copy, loop, d, kRimWidening, 0.f, part);
      }
      if (part->GetNumberOfPoints() > 0) parts.push_back(part);
    }
    // The raw pointers only borrow from parts, which therefore has to live until the append is
    // done.
    std::vector<vtkPolyData*> raw;
    for (const auto& p : parts) raw.push_back(p);
    AppendMeshes(raw, out, false, false, false);
  }

  // The rim point nearest the other crown along n: the one with the smallest (sign = +1) or the
  // largest (sign = -1) height along n.
  bool MarginPoint(const double n[3], double sign, double out[3]) const {
    // A closed mesh has no margin; out is left untouched and must not be read then.
    if (!open) return false;
    double best = std::numeric_limits<double>::max();
    for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
      double p[3];
      loops->GetPoint(i, p);
      // The sign turns both searches into one for the minimum: with sign = -1, heights 2 and 5
      // become -2 and -5, and the point at 5 wins.
      const double h = sign * vtkMath::Dot(p, n);
      if (h < best) {
        best = h;
        std::copy(p, p + 3, out);
      }
    }
    return best < std::numeric_limits<double>::max();
  }
};

// A closed box: one face the kShapeSide square centred at p with outward normal n, reaching
// kShapeDepth against n.  Subtracted from a crown it removes what lies behind the face.
void BuildCuttingShape(const double p[3], const double n[3], vtkPolyData* out) {
  double u[3], v[3];
  // Gives unit vectors square to n, which must itself have unit length for the box to get its
  // intended size.
  vtkMath::Perpendiculars(n, u, v, 0.0);
  const double s = 0.5 * kShapeSide;
  vtkNew<vtkPoints> points;
  for (int layer = 0; layer < 2; ++layer) {
    const double depth = layer == 0 ? 0.0 : -kShapeDepth;
    for (int corner = 0; corner < 4; ++corner) {
      const double a = (corner == 1 || corner == 2) ? s : -s;
      const double b = (corner >= 2) ? s : -s;
      double q[3];
      for (int k = 0; k < 3; ++k) q[k] = p[k] + a * u[k] + b * v[k] + depth * n[k];
      points->InsertNextPoint(q);
    }
  }
  // Corners 0..3 run counter-clockwise seen from +n (u, v, n right-handed).
  const vtkIdType quads[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
  vtkNew<vtkCellArray> polys;
  for (const auto& q : quads) {
    // Splitting along the diagonal from corner 0 to 2 keeps the quad's winding, so both triangles
    // face outwards like the quad.
    const vtkIdType t1[3] = {q[0], q[1], q[2]};
    const vtkIdType t2[3] = {q[0], q[2], q[3]};
    polys->InsertNextCell(3, t1);
    polys->InsertNextCell(3, t2);
  }
  out->Initialize();
  out->SetPoints(points);
  out->SetPolys(polys);
}

// The result goes into a mesh of its own because mesh is also an input, and it is copied back only
// if the boolean reports ok; otherwise mesh keeps its geometry.
void Subtract(vtkPolyData* mesh, vtkPolyData* cutter, vtkPolyData* edges = nullptr) {
  vtkNew<vtkPolyData> result;
  const BooleanResult r = RunCarveBoolean(mesh, cutter, result, edges, 2, true, "Cut", false, false, nullptr, true);
  if (r.ok) mesh->DeepCopy(result);
}

}  // namespace

xCrownPairCut::xCrownPairCut(float gap) : halfGap(std::max(gap * 0.5f, 0.0f)) {}

// After a successful cut the stored normal points from B towards A, whichever way it was found,
// and the stored origin is the midpoint before any shift for a rim.
bool xCrownPairCut::Cut(vtkPolyData* a, vtkPolyData* b, const float d[3]) {
  if (!a || !b || a->GetNumberOfPolys() == 0 || b->GetNumberOfPolys() == 0) return false;
  CrownSide sa, sb;
  sa.Prepare(a, d);
  sb.Prepare(b, d);

  if (sa.open && sb.open) {
    if (!AreConvexHullsSeparated(sa.prism, sb.prism)) return false;
  } else if (sa.open || sb.open) {
    // The closed crown loses what reaches below the open crown's rim first.
    CrownSide& o = sa.open ? sa : sb;
    CrownSide& c = sa.open ? sb : sa;
    vtkNew<vtkPolyData> collar;
    o.BuildPrisms(d, false, collar);
    if (!AreConvexHullsSeparated(collar, c.copy)) {
      Subtract(c.copy, o.prism);
      // hull was taken before the subtraction, so it is taken again for the distance query to see
      // the reduced mesh.
      c.hull->ShallowCopy(c.copy);
    }
  }

  const xConvexWitnesses apart = ConvexDistance(sa.hull, sb.hull);
  double n[3] = {0, 0, 0};
  double m[3] = {0, 0, 0};
  bool planeFound = false;
  if (apart.kind == xConvexWitnesses::Kind::kSeparated) {
    for (int k = 0; k < 3; ++k) {
      n[k] = apart.onA[k] - apart.onB[k];
      m[k] = 0.5 * (apart.onA[k] + apart.onB[k]);
    }
    // Coinciding closest points give a zero vector, which has no direction and leaves planeFound
    // false.
    if (vtkMath::Norm(n) > 0) vtkMath::Normalize(n);
    planeFound = vtkMath::Norm(n) > 0;
  } else {
    vtkNew<vtkPolyData> edges;
    vtkNew<vtkPolyData> ignored;
    RunCarveBoolean(sa.hull, sb.hull, ignored, edges, 2, true, "Cut", false, false, nullptr, true);
    // Only the intersection edges of this boolean are wanted, and a plane needs at least three
    // points.
    if (edges->GetNumberOfPoints() > 2) {
      float fn[3], fo[3];
      FitPlaneRansac(edges->GetPoints(), fn, fo);
      for (int k = 0; k < 3; ++k) {
        n[k] = fn[k];
        m[k] = fo[k];
      }
      planeFound = vtkMath::Normalize(n) > 0;
    }
    if (!planeFound) {
      const xConvexWitnesses deep = ConvexDistanceOrPenetration(sa.hull, sb.hull);
      if (deep.kind == xConvexWitnesses::Kind::kPenetrating) {
        for (int k = 0; k < 3; ++k) {
          n[k] = deep.onA[k] - deep.onB[k];
          m[k] = 0.5 * (deep.onA[k] + deep.onB[k]);
        }
        planeFound = vtkMath::Normalize(n) > 0;
      }
    }
  }
  if (!planeFound) return false;

  double ab[3];
  vtkMath::Subtract(sa.centre, sb.centre, ab);
  // A must lie on the positive side, because p1 and the box for A are built for that orientation.
  if (vtkMath::Dot(ab, n) < 0)
    for (double& x : n) x = -x;

  const double h = halfGap;
  double p1[3], p2[3];
  for (int k = 0; k < 3; ++k) {
    p1[k] = m[k] + h * n[k];
    p2[k] = m[k] - h * n[k];
  }
  double margin[3];
  auto beyond = [&](const double p[3], const double q[3]) {
    double diff[3];
    vtkMath::Subtract(p, q, diff);
    return vtkMath::Dot(diff, n);
  };
  auto place = [&](double out[3], const double from[3], double along) {
    for (int k = 0; k < 3; ++k) out[k] = from[k] + along * n[k];
  };
  if (sa.open && sb.open) {
    // Example: with A's lowest rim point at height 1.00 and p1 at 1.05, p1 drops to 0.99. Each
    // plane moves for its own rim alone, so between two open crowns the rims take precedence over
    // the gap.
    if (sa.MarginPoint(n, 1.0, margin) && beyond(p1, margin) > 0) place(p1, margin, -kMarginClearance);
    if (sb.MarginPoint(n, -1.0, margin) && beyond(p2, margin) < 0) place(p2, margin, kMarginClearance);
  } else if (sa.open) {
    if (sa.MarginPoint(n, 1.0, margin) && beyond(p1, margin) > 0) {
      place(p1, margin, -kMarginClearance);
      // The closed crown's plane follows, which keeps the distance at 2h: with h = 0.05 and the
      // rim at 1.00 the planes land at 0.99 and 0.89.
      place(p2, margin, -(2 * h + kMarginClearance));
    }
  } else if (sb.open) {
    if (sb.MarginPoint(n, -1.0, margin) && beyond(p2, margin) < 0) {
      place(p1, margin, 2 * h + kMarginClearance);
      place(p2, margin, kMarginClearance);
    }
  }
  std::copy(m, m + 3, origin);
  std::copy(n, n + 3, normal);

  vtkNew<vtkPolyData> shapeA;
  BuildCuttingShape(p1, n, shapeA);
  // A's box faces +n from P1 and reaches towards B; B's faces -n from P2 and reaches towards A.
  Subtract(sa.copy, shapeA);
  const double minusN[3] = {-n[0], -n[1], -n[2]};
  vtkNew<vtkPolyData> shapeB;
  BuildCuttingShape(p2, minusN, shapeB);
  Subtract(sb.copy, shapeB);
  a->DeepCopy(sa.copy);
  b->DeepCopy(sb.copy);
  return true;
}
