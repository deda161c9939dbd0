#include "xMarginLineBorder.h"

#include "xMarginBandFirstRow.h"

#include "SmpForLaunch.h"
#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xLoadProject.h"
#include "xLoopProjector.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProfileBands.h"
#include "xProjectElements.h"
#include "xSaveProject.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <QDomDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using V3 = std::array<double, 3>;

V3 Get(vtkPoints* points, vtkIdType i) {
  V3 p;
  points->GetPoint(i, p.data());
  return p;
}

// The cut of a die or of its offset sheet inside a margin that lies on a flat shoulder can leave
// pinholes a tenth of a millimetre round next to the rim.  A pinhole's loop may hold the patch's
// highest or lowest point, so the rims are chosen among the loops of at least a quarter of the
// longest one's length: a margin is never that much shorter than another rim of its own patch.
void DropPinholeLoops(vtkPolyData* loops) {
  vtkCellArray* lines = loops->GetLines();
  if (!lines || lines->GetNumberOfCells() < 2) return;
  std::vector<double> lengths;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < lines->GetNumberOfCells(); ++c) {
    lines->GetCellAtId(c, ids);
    double length = 0;
    for (vtkIdType k = 1; k < ids->GetNumberOfIds(); ++k) {
      double a[3], b[3];
      loops->GetPoint(ids->GetId(k - 1), a);
      loops->GetPoint(ids->GetId(k), b);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    lengths.push_back(length);
  }
  const double longest = *std::max_element(lengths.begin(), lengths.end());
  vtkNew<vtkCellArray> kept;
  for (vtkIdType c = 0; c < lines->GetNumberOfCells(); ++c)
    if (lengths[size_t(c)] >= 0.25 * longest) {
      lines->GetCellAtId(c, ids);
      kept->InsertNextCell(ids);
    }
  if (kept->GetNumberOfCells() < lines->GetNumberOfCells()) loops->SetLines(kept);
}

V3 Add(const V3& a, const V3& b, double s = 1.0) { return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}; }

V3 Unit(V3 v) {
  vtkMath::Normalize(v.data());
  return v;
}

V3 Cross(const V3& a, const V3& b) {
  V3 c;
  vtkMath::Cross(a.data(), b.data(), c.data());
  return c;
}

// v turned by angle about the unit axis, through the unit quaternion (cos(a/2), sin(a/2) axis).
V3 Rotate(const V3& axis, double angle, const V3& v) {
  const double w = std::cos(0.5 * angle);
  const V3 q{std::sin(0.5 * angle) * axis[0], std::sin(0.5 * angle) * axis[1], std::sin(0.5 * angle) * axis[2]};
  // v' = v + 2w (q x v) + 2 q x (q x v)
  const V3 t = Cross(q, v);
  const V3 u = Cross(q, t);
  return {v[0] + 2 * w * t[0] + 2 * u[0], v[1] + 2 * w * t[1] + 2 * u[1], v[2] + 2 * w * t[2] + 2 * u[2]};
}

// The loop points about span before and after point i along the closed loop (arc: the arc
// length at every point, the whole length last), never more than a quarter of the loop away.
std::pair<vtkIdType, vtkIdType> LoopWindow(const std::vector<double>& arc, vtkIdType i, double span) {
  const vtkIdType m = static_cast<vtkIdType>(arc.size()) - 1;
  const double length = arc[size_t(m)];
  const double reach = std::min(span, 0.25 * length);
  const auto along = [&](vtkIdType from, vtkIdType to) {  // arc length from one point forward to the other
    const double l = arc[size_t(to)] - arc[size_t(from)];
    return l < 0.0 ? l + length : l;
  };
  vtkIdType ahead = (i + 1) % m, behind = (i + m - 1) % m;
  for (vtkIdType k = 1; k < m / 2 && along(i, ahead) < reach; ++k) ahead = (i + k + 1) % m;
  for (vtkIdType k = 1; k < m / 2 && along(behind, i) < reach; ++k) behind = (i + m - k - 1) % m;
  return {behind, ahead};
}

// The arc length at every point of the closed loop, the whole length last.
std::vector<double> LoopArcLengths(vtkPoints* loop) {
  const vtkIdType m = loop->GetNumberOfPoints();
  std::vector<double> arc(static_cast<size_t>(m) + 1, 0.0);
  for (vtkIdType i = 1; i <= m; ++i)
    arc[size_t(i)] = arc[size_t(i - 1)] + std::sqrt(vtkMath::Distance2BetweenPoints(
                                              Get(loop, i - 1).data(), Get(loop, i % m).data()));
  return arc;
}

// The surface frame of every loop point: the nearest surface point S, the outward direction e
// in the surface (across the loop, away from the surface's side of it) and the axis d about
// which e turns towards the surface normal.  False when the surface gives no normals.
// A rim cut out of a fine mesh runs in steps far shorter than the band's rings, some of them
// almost nothing and turning every way, and the cut leaves slivers along it whose normals point
// anywhere.  Frames from the next two points and one rim vertex's normal follow that noise and
// swing the band's steps from point to point until the band folds over itself, so the loop's
// direction is taken between the points about span before and after, and the normal is the
// mean over the rim vertices within that window.
bool ComputeLoopSurfaceFrames(vtkPolyData* surface, vtkPoints* loop, double span, std::vector<V3>& S,
                              std::vector<V3>& e, std::vector<V3>& d) {
  const vtkIdType m = loop->GetNumberOfPoints();
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(surface);
  normals->SplittingOff();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOff();
  normals->Update();
  vtkPolyData* withNormals = normals->GetOutput();
  vtkDataArray* n = withNormals->GetPointData()->GetNormals();
  if (!n || withNormals->GetNumberOfPoints() != surface->GetNumberOfPoints()) return false;
  vtkNew<vtkIdList> ids;
  FindClosestPointIds(surface, loop, ids);
  if (ids->GetNumberOfIds() != m) return false;
  withNormals->BuildLinks();
  S.resize(m);
  e.resize(m);
  d.resize(m);
  const std::vector<double> arc = LoopArcLengths(loop);
  std::vector<V3> vertexNormals(static_cast<size_t>(m));
  for (vtkIdType i = 0; i < m; ++i) n->GetTuple(ids->GetId(i), vertexNormals[size_t(i)].data());
  double vote = 0.0;
  for (vtkIdType i = 0; i < m; ++i) {
    const vtkIdType id = ids->GetId(i);
    S[i] = Get(surface->GetPoints(), id);
    const auto [behind, ahead] = LoopWindow(arc, i, span);
    V3 normal{0, 0, 0};
    for (vtkIdType k = behind;; k = (k + 1) % m) {
      normal = Add(normal, vertexNormals[size_t(k)]);
      if (k == ahead) break;
    }
    if (vtkMath::Normalize(normal.data()) == 0.0) normal = vertexNormals[size_t(i)];
    const V3 tangent = Unit(Add(Get(loop, ahead), Get(loop, behind), -1.0));
    e[i] = Unit(Cross(tangent, normal));
    // The surface lies inward of a rim point: its neighbours' mean is on the inner side.
    vtkIdType cellCount = 0;
    vtkIdType* cells = nullptr;
    withNormals->GetPointCells(id, cellCount, cells);
    V3 mean{0, 0, 0};
    int count = 0;
    for (vtkIdType c = 0; c < cellCount; ++c) {
      vtkIdType size = 0;
      const vtkIdType* pts = nullptr;
      withNormals->GetCellPoints(cells[c], size, pts);
      for (vtkIdType k = 0; k < size; ++k) {
        mean = Add(mean, Get(surface->GetPoints(), pts[k]));
        ++count;
      }
    }
    if (count > 0) {
      for (double& v : mean) v /= count;
      vote += vtkMath::Dot(e[i].data(), Add(S[i], mean, -1.0).data());
    }
    d[i] = Unit(Cross(e[i], normal));
  }
  if (vote < 0.0)
    for (vtkIdType i = 0; i < m; ++i) {
      for (double& v : e[i]) v = -v;
      for (double& v : d[i]) v = -v;
    }
  return true;
}

// Arc-length positions (0 .. 1) of the points of a closed loop, the closing point at 1.
std::vector<double> LoopPositions(vtkPoints* loop) {
  const vtkIdType m = loop->GetNumberOfPoints();
  std::vector<double> s(m + 1, 0.0);
  for (vtkIdType i = 1; i <= m; ++i) {
    const V3 a = Get(loop, i - 1);
    const V3 b = Get(loop, i % m);
    s[i] = s[i - 1] + std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data()));
  }
  if (s[m] > 0.0)
    for (double& v : s) v /= s[m];
  return s;
}

// ring becomes n points on a closed spline through it, at equal steps (the closing point
// dropped); followers are re-sampled at the same positions along ring's former arc length.
void ResampleRings(vtkPoints* ring, int n, const std::vector<vtkPoints*>& followers, int passes) {
  const std::vector<double> s = LoopPositions(ring);
  vtkNew<vtkPoints> work;
  work->DeepCopy(ring);
  for (int pass = 0; pass < passes; ++pass) {
    vtkNew<vtkPoints> resampled;
    resampled->SetDataTypeToFloat();
    ResampleSpline(work, n + 1, resampled, true, 1);
    OpenPointLoop(resampled);
    work->DeepCopy(resampled);
  }
  for (vtkPoints* follower : followers) {
    vtkNew<vtkPoints> moved;
    moved->SetDataTypeToFloat();
    for (int j = 0; j < n; ++j) {
      const double t = double(j) / double(n);
      // The follower runs point for point with the ring's former points.
      const auto it = std::upper_bound(s.begin(), s.end(), t);
      const vtkIdType m = follower->GetNumberOfPoints();
      const vtkIdType i = std::clamp<vtkIdType>(static_cast<vtkIdType>(it - s.begin()) - 1, 0, m - 1);
      const double span = s[i + 1] - s[i];
      const double f = span > 0.0 ? std::clamp((t - s[i]) / span, 0.0, 1.0) : 0.0;
      const V3 a = Get(follower, i);
      const V3 b = Get(follower, (i + 1) % m);
      const V3 p = Add(a, Add(b, a, -1.0), f);
      moved->InsertNextPoint(p.data());
    }
    follower->DeepCopy(moved);
  }
  ring->DeepCopy(work);
}

// loop turned (same points, same winding) to start at its point nearest to `from`, distances
// taken across the direction.
void StartNearestAcross(vtkPoints* loop, const double from[3], const float direction[3]) {
  const vtkIdType m = loop->GetNumberOfPoints();
  if (m < 2) return;
  const double d[3] = {direction[0], direction[1], direction[2]};
  vtkIdType start = 0;
  double best = VTK_DOUBLE_MAX;
  for (vtkIdType i = 0; i < m; ++i) {
    double p[3];
    loop->GetPoint(i, p);
    double w[3] = {p[0] - from[0], p[1] - from[1], p[2] - from[2]};
    const double along = vtkMath::Dot(w, d);
    const double across2 = vtkMath::Dot(w, w) - along * along;
    if (across2 < best) {
      best = across2;
      start = i;
    }
  }
  if (start == 0) return;
  vtkNew<vtkPoints> turned;
  turned->SetDataTypeToFloat();
  for (vtkIdType k = 0; k < m; ++k) turned->InsertNextPoint(loop->GetPoint((start + k) % m));
  loop->DeepCopy(turned);
}

vtkSmartPointer<vtkPoints> FloatCopy(vtkPoints* source) {
  auto copy = vtkSmartPointer<vtkPoints>::New();
  copy->SetDataTypeToFloat();
  if (source)
    for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) copy->InsertNextPoint(source->GetPoint(i));
  return copy;
}

}  // namespace

xMarginLineBorder::xMarginLineBorder() : boundaryPoints(FloatCopy(nullptr)) {}

xMarginLineBorder::xMarginLineBorder(vtkPoints* boundary, bool maxilla, bool tangential)
    : boundaryPoints(FloatCopy(boundary)), maxilla(maxilla ? 1 : 0), tangential(tangential ? 1 : 0) {}

xMarginLineBorder::xMarginLineBorder(vtkPolyData* source, bool maxilla, bool tangential)
    : xMarginLineBorder(static_cast<vtkPoints*>(nullptr), maxilla, tangential) {
  if (!source || source->GetNumberOfCells() == 0) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(source, loops);
  if (loops->GetNumberOfLines() == 0) return;
  DropPinholeLoops(loops);
  CollectLineSegments(loops, nullptr, maxilla);
  boundaryPoints = FloatCopy(loops->GetPoints());
  patch = vtkSmartPointer<vtkPolyData>::New();
  patch->DeepCopy(source);
}

xMarginLineBorder::xMarginLineBorder(const xMarginLineBorder& other)
    : xSerialize(),
      boundaryPoints(FloatCopy(other.boundaryPoints)),
      patch(other.patch),
      maxilla(other.maxilla),
      tangential(other.tangential),
      horizontalOffset(other.horizontalOffset),
      angle(other.angle),
      angledLength(other.angledLength),
      verticalOffset(other.verticalOffset),
      offsetResolution(other.offsetResolution) {
  std::copy(other.insertDir, other.insertDir + 3, insertDir);
}

xMarginLineBorder::~xMarginLineBorder() = default;

void xMarginLineBorder::TransformBy(vtkLinearTransform* transform) {
  if (!transform) return;
  vtkNew<vtkPoints> moved;
  moved->SetDataTypeToFloat();
  transform->TransformPoints(boundaryPoints, moved);
  boundaryPoints = moved;
  if (patch) {
    auto placed = vtkSmartPointer<vtkPolyData>::New();
    placed->DeepCopy(patch);
    TransformMesh(placed, transform, false);
    patch = placed;
  }
  double d[3] = {insertDir[0], insertDir[1], insertDir[2]};
  transform->TransformVector(d, d);
  for (int k = 0; k < 3; ++k) insertDir[k] = static_cast<float>(d[k]);
}

bool xMarginLineBorder::TangentialRings(vtkPolyData* surface, int n, vtkPoints* rings[3]) const {
  if (!surface || surface->GetNumberOfPolys() == 0) return false;
  std::vector<V3> S, e, d;
  if (!ComputeLoopSurfaceFrames(surface, boundaryPoints, 2.0 * ringSpacing, S, e, d)) return false;
  const vtkIdType m = boundaryPoints->GetNumberOfPoints();
  const double h = horizontalOffset, la = angledLength, v = verticalOffset, a = angle;
  // First pass: where the band would end, smoothed, so that the second pass turns every step
  // about an axis that does not jump from point to point.
  std::vector<float> outer(3 * m);
  for (vtkIdType i = 0; i < m; ++i) {
    V3 p = Add(S[i], e[i], h);
    p = Add(p, Unit(Rotate(d[i], a, e[i])), la);
    p = Add(p, Unit(Rotate(d[i], vtkMath::Pi() / 2, e[i])), v);
    for (int k = 0; k < 3; ++k) outer[3 * i + k] = static_cast<float>(p[k]);
  }
  SmoothPointArray(outer.data(), m, 10, 5, false);
  std::vector<V3> steps[3];
  for (auto& ring : steps) ring.resize(static_cast<size_t>(m));
  for (vtkIdType i = 0; i < m; ++i) {
    const V3 o{outer[3 * i] - S[i][0], outer[3 * i + 1] - S[i][1], outer[3 * i + 2] - S[i][2]};
    V3 axis = Unit(Cross(e[i], Unit(o)));
    if (vtkMath::Norm(axis.data()) == 0.0) axis = d[i];
    steps[0][size_t(i)] = Add(S[i], e[i], h);
    steps[1][size_t(i)] = Add(steps[0][size_t(i)], Unit(Rotate(axis, a, e[i])), la);
    steps[2][size_t(i)] = Add(steps[1][size_t(i)], Unit(Rotate(axis, vtkMath::Pi() / 2, e[i])), v);
  }
  // The rings start from the rim's own points, which zigzag at the scale of the mesh they were
  // cut from; averaged along the loop over about two ring spacings on either side, the rings
  // keep their offsets but not the zigzag (which folds the band where it turns back).
  const double meanStep = LoopArcLengths(boundaryPoints).back() / double(m);
  const int window = meanStep > 0.0 ? std::clamp(int(std::lround(2.0 * ringSpacing / meanStep)), 1, 10) : 1;
  for (int r = 0; r < 3; ++r) {
    std::vector<float> ring(3 * static_cast<size_t>(m));
    for (vtkIdType i = 0; i < m; ++i)
      for (int k = 0; k < 3; ++k) ring[3 * size_t(i) + k] = static_cast<float>(steps[r][size_t(i)][k]);
    SmoothPointArray(ring.data(), m, window, 5, false);
    for (vtkIdType i = 0; i < m; ++i) rings[r]->InsertNextPoint(&ring[3 * size_t(i)]);
  }
  std::vector<vtkPoints*> followers{rings[1], rings[2]};
  ResampleRings(rings[0], n, followers, 2);
  return true;
}

bool xMarginLineBorder::DirectionRings(int n, vtkPoints* rings[3]) const {
  float dir[3] = {insertDir[0], insertDir[1], insertDir[2]};
  if (vtkMath::Normalize(dir) == 0.0f) return false;
  // Each ring point stands at the height of the margin beside it: a ring lifted to the heights of
  // margin points further along would make the band climb or drop against the margin and fold
  // through the tight band where the margin climbs steeply.
  xLoopProjector inner(boundaryPoints, horizontalOffset, dir, offsetResolution);
  inner.SetHeightsFromNearestPlace(true);
  if (!inner.Run(rings[0])) return false;
  const float out = horizontalOffset + angledLength * std::cos(angle);
  xLoopProjector outer(boundaryPoints, out, dir, offsetResolution);
  outer.SetHeightsFromNearestPlace(true);
  if (!outer.Run(rings[1])) return false;
  const float lift = angledLength * std::sin(angle);
  for (vtkIdType i = 0; i < rings[1]->GetNumberOfPoints(); ++i) {
    double p[3];
    rings[1]->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) p[k] += lift * dir[k];
    rings[1]->SetPoint(i, p);
  }
  // One winding for both rings, the loop's own, each started at the point nearest the loop's
  // start in direction: a ring wound or started otherwise would fold the band.
  float reference[3];
  RotateZToDirection(dir, reference);
  float centre[3];
  ComputePointsCentroid(boundaryPoints, centre);
  vtkIdType start = 0;
  const bool loopCcw = IsLoopCounterClockwiseInPlane(boundaryPoints, centre, dir, reference, &start);
  double first[3];
  boundaryPoints->GetPoint(0, first);
  float toFirst[3] = {float(first[0]) - centre[0], float(first[1]) - centre[1], float(first[2]) - centre[2]};
  if (vtkMath::Normalize(toFirst) == 0.0f) std::copy(reference, reference + 3, toFirst);
  std::vector<vtkPoints*> loops{rings[0], rings[1]};
  OrientLoopsInPlane(loops, centre, dir, toFirst, loopCcw, true);
  // The rows are matched forward from their starts, and the outer ring follows the inner one
  // point for point, so each ring must start beside the row inside it. Where the outline bends
  // back round the centre, the ray to the loop's start meets the rows on several arms of the
  // bend, and a ring started on another arm than its neighbour runs out of step with it by the
  // bend's length: the band between them then fans across itself.
  StartNearestAcross(rings[0], first, dir);
  if (rings[0]->GetNumberOfPoints() > 0) {
    double innerStart[3];
    rings[0]->GetPoint(0, innerStart);
    StartNearestAcross(rings[1], innerStart, dir);
  }
  std::vector<vtkPoints*> followers{rings[1]};
  ResampleRings(rings[0], n, followers, 1);
  if (verticalOffset != 0.0f)
    for (vtkIdType i = 0; i < rings[1]->GetNumberOfPoints(); ++i) {
      double p[3];
      rings[1]->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) p[k] += verticalOffset * dir[k];
      rings[2]->InsertNextPoint(p);
    }
  return true;
}

int xMarginLineBorder::BuildRings(vtkPolyData* surface, vtkPoints* rings[3]) const {
  const vtkIdType m = boundaryPoints->GetNumberOfPoints();
  if (m < 3) return 0;
  const double length = PolylineLength(boundaryPoints, false);
  const int n = static_cast<int>(std::min<double>(double(m), std::round(length / ringSpacing)));
  if (n < 3) return 0;
  const bool built = tangential ? TangentialRings(surface, n, rings) : DirectionRings(n, rings);
  if (!built || rings[0]->GetNumberOfPoints() != n || rings[1]->GetNumberOfPoints() != n) return 0;
  if (verticalOffset == 0.0f) rings[2]->Initialize();
  return n;
}

int xMarginLineBorder::Build(vtkPolyData* mesh, const float* direction, vtkPolyData* surface) {
  if (!mesh) return 0;
  if (direction) std::copy(direction, direction + 3, insertDir);
  vtkPolyData* onto = surface ? surface : patch.Get();
  vtkNew<vtkPoints> ring1, ring2, ring3;
  for (vtkPoints* ring : {ring1.Get(), ring2.Get(), ring3.Get()}) ring->SetDataTypeToFloat();
  vtkPoints* rings[3] = {ring1, ring2, ring3};
  const int n = BuildRings(onto, rings);
  mesh->Initialize();
  if (n == 0) return 0;

  // The rows in order, and the bands between neighbours, built at once.
  std::vector<vtkPoints*> rows{boundaryPoints, ring1, ring2};
  if (verticalOffset != 0.0f) rows.push_back(ring3);
  const int bands = static_cast<int>(rows.size()) - 1;
  std::vector<vtkSmartPointer<vtkPolyData>> lofts(bands);
  for (auto& loft : lofts) loft = vtkSmartPointer<vtkPolyData>::New();
  // Built from the direction, the first row starts from the margin with its slits closed and is
  // zipped so that it does not turn over seen along the direction (the margin's points keep
  // their numbers); the other rows are lofted.
  const bool zipped = !tangential;
  MarginPockets pockets;
  if (zipped) pockets = CloseMarginPockets(boundaryPoints, insertDir, ringSpacing);
  SmpForLaunch(0, bands, 1, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t b = begin; b < end; ++b)
      if (b > 0 || !zipped) LoftBetweenPolylines(rows[b], rows[b + 1], lofts[b], true);
  });
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  std::vector<vtkIdType> shift;
  for (vtkPoints* row : rows) {
    shift.push_back(points->GetNumberOfPoints());
    for (vtkIdType i = 0; i < row->GetNumberOfPoints(); ++i) points->InsertNextPoint(row->GetPoint(i));
  }
  vtkNew<vtkCellArray> triangles;
  if (zipped) {
    for (const auto& ear : pockets.ears) triangles->InsertNextCell(3, ear.data());
    for (const auto& t : ZipFromMargin(boundaryPoints, pockets.kept, ring1, insertDir))
      triangles->InsertNextCell(3, t.data());
  }
  for (int b = zipped ? 1 : 0; b < bands; ++b) {
    vtkCellArray* polys = lofts[b]->GetPolys();
    if (!polys) continue;
    vtkNew<vtkIdList> ids;
    for (polys->InitTraversal(); polys->GetNextCell(ids);) {
      triangles->InsertNextCell(ids->GetNumberOfIds());
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) triangles->InsertCellPoint(ids->GetId(k) + shift[b]);
    }
  }
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  FlipTriangles(mesh);
  return n;
}

void xMarginLineBorder::WriteBoundaries(QDomDocument& doc, QDomElement& parent, vtkPolyData* surface) const {
  xMarginLineBorder scratch(*this);
  vtkNew<vtkPolyData> band;
  const int n = scratch.Build(band, nullptr, surface);
  const vtkIdType m = boundaryPoints->GetNumberOfPoints();
  vtkNew<vtkPoints> inner, ring1, outer;
  if (n > 0) {
    const vtkIdType total = band->GetNumberOfPoints();
    for (vtkIdType i = 0; i < m; ++i) inner->InsertNextPoint(band->GetPoint(i));
    for (vtkIdType i = m; i < m + n; ++i) ring1->InsertNextPoint(band->GetPoint(i));
    for (vtkIdType i = total - n; i < total; ++i) outer->InsertNextPoint(band->GetPoint(i));
  }
  WritePointsVec3ListElement(doc, parent, QStringLiteral("InternalBorderBoundary"), inner);
  WritePointsVec3ListElement(doc, parent, QStringLiteral("ExternalBorderBoundary"), ring1);
  WritePointsVec3ListElement(doc, parent, QStringLiteral("ExternalCrownBoundary"), outer);
}

QDomElement xMarginLineBorder::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("MarginLineBorder"));
  parent.appendChild(element);
  if (project) {
    const std::int64_t offset = project->AppendPoints(boundaryPoints);
    WriteArray64(doc, element, QStringLiteral("BoundaryPoints"), &offset, 1);
  }
  WriteArray32(doc, element, QStringLiteral("InsertDir"), insertDir, 3);
  WriteBytes(doc, element, QStringLiteral("Maxilla"), &maxilla, 1);
  WriteBytes(doc, element, QStringLiteral("Tangential"), &tangential, 1);
  WriteArray32(doc, element, QStringLiteral("HorizontalOffset"), &horizontalOffset, 1);
  WriteArray32(doc, element, QStringLiteral("Angle"), &angle, 1);
  WriteArray32(doc, element, QStringLiteral("AngledLength"), &angledLength, 1);
  WriteArray32(doc, element, QStringLiteral("VerticalOffset"), &verticalOffset, 1);
  WriteArray32(doc, element, QStringLiteral("OffsetResolution"), &offsetResolution, 1);
  return element;
}

bool xMarginLineBorder::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("BoundaryPoints")) {
    vtkNew<vtkPoints> read;
    if (!project || !project->ReadPointsAt(element, read)) return false;
    boundaryPoints = FloatCopy(read);
    return true;
  }
  if (tag == QLatin1String("InsertDir")) return ReadValues(element, insertDir, 3, 4);
  if (tag == QLatin1String("Maxilla")) return ReadValues(element, &maxilla, 1, 1);
  if (tag == QLatin1String("Tangential")) return ReadValues(element, &tangential, 1, 1);
  if (tag == QLatin1String("HorizontalOffset")) return ReadValues(element, &horizontalOffset, 1, 4);
  if (tag == QLatin1String("Angle")) return ReadValues(element, &angle, 1, 4);
  if (tag == QLatin1String("AngledLength")) return ReadValues(element, &angledLength, 1, 4);
  if (tag == QLatin1String("VerticalOffset")) return ReadValues(element, &verticalOffset, 1, 4);
  if (tag == QLatin1String("OffsetResolution")) return ReadValues(element, &offsetResolution, 1, 4);
  return ReadChildren(this, element, project, false);
}
