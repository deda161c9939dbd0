#include "vtkCellLocator2.h"

#include <vtkCellArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

vtkStandardNewMacro(vtkCellLocator2);

namespace {

constexpr int kTrianglesPerBin = 25;

inline double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void Sub(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

// The closest point of triangle (a, b, c) to p with its barycentric weights (region test of the
// classic closest-point-on-triangle construction).
void ClosestPointOnTriangle(const double p[3], const double a[3], const double b[3], const double c[3],
                            double out[3], double w[3]) {
  double ab[3], ac[3], ap[3];
  Sub(b, a, ab);
  Sub(c, a, ac);
  Sub(p, a, ap);
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  auto set = [&](double u, double v, double s) {
    w[0] = u;
    w[1] = v;
    w[2] = s;
    for (int i = 0; i < 3; ++i) out[i] = u * a[i] + v * b[i] + s * c[i];
  };
  if (d1 <= 0 && d2 <= 0) return set(1, 0, 0);
  double bp[3];
  Sub(p, b, bp);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return set(0, 1, 0);
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    const double v = d1 / (d1 - d3);
    return set(1 - v, v, 0);
  }
  double cp[3];
  Sub(p, c, cp);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return set(0, 0, 1);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const double s = d2 / (d2 - d6);
    return set(1 - s, 0, s);
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const double s = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return set(0, 1 - s, s);
  }
  const double denominator = 1.0 / (va + vb + vc);
  const double v = vb * denominator, s = vc * denominator;
  set(1 - v - s, v, s);
}

// Segment p + t (q - p), t in [0, 1], against triangle (a, b, c); false when they miss.
bool SegmentTriangle(const double p[3], const double q[3], const double a[3], const double b[3],
                     const double c[3], double& t, double& u, double& v) {
  double d[3], e1[3], e2[3], h[3], s[3], k[3];
  Sub(q, p, d);
  Sub(b, a, e1);
  Sub(c, a, e2);
  h[0] = d[1] * e2[2] - d[2] * e2[1];
  h[1] = d[2] * e2[0] - d[0] * e2[2];
  h[2] = d[0] * e2[1] - d[1] * e2[0];
  const double det = Dot(e1, h);
  if (std::fabs(det) < 1e-300) return false;
  const double inv = 1.0 / det;
  Sub(p, a, s);
  u = inv * Dot(s, h);
  if (u < 0 || u > 1) return false;
  k[0] = s[1] * e1[2] - s[2] * e1[1];
  k[1] = s[2] * e1[0] - s[0] * e1[2];
  k[2] = s[0] * e1[1] - s[1] * e1[0];
  v = inv * Dot(d, k);
  if (v < 0 || u + v > 1) return false;
  t = inv * Dot(e2, k);
  return t >= 0 && t <= 1;
}

}  // namespace

vtkCellLocator2::vtkCellLocator2() {
  CacheCellBounds = 1;
  LazyEvaluation = 0;
}

vtkCellLocator2::~vtkCellLocator2() = default;

void vtkCellLocator2::FreeSearchStructure() {
  cellIds.clear();
  corners.clear();
  points.clear();
  binStart.clear();
  binTriangles.clear();
  built = false;
}

void vtkCellLocator2::GenerateRepresentation(int, vtkPolyData* pd) {
  if (pd) pd->Initialize();
}

void vtkCellLocator2::BuildLocator() {
  if (LazyEvaluation) return;
  Build();
}

void vtkCellLocator2::EnsureBuilt() {
  // Lazy locators build on the first query; that query must not run alongside others.
  if (!built) Build();
}

void vtkCellLocator2::Build() {
  FreeSearchStructure();
  auto* mesh = vtkPolyData::SafeDownCast(DataSet);
  built = true;
  BuildTime.Modified();
  if (!mesh || !mesh->GetPoints() || !mesh->GetPolys()) return;
  // Queries fill cells from many threads; the cell links must exist before.
  if (mesh->NeedToBuildCells()) mesh->BuildCells();
  const vtkIdType np = mesh->GetNumberOfPoints();
  points.resize(3 * np);
  for (vtkIdType i = 0; i < np; ++i) mesh->GetPoint(i, &points[3 * i]);
  vtkCellArray* polys = mesh->GetPolys();
  const vtkIdType firstPoly = mesh->GetNumberOfVerts() + mesh->GetNumberOfLines();
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
    polys->GetCellAtId(c, ids);
    if (ids->GetNumberOfIds() != 3) continue;
    cellIds.push_back(firstPoly + c);
    for (int k = 0; k < 3; ++k) corners.push_back(ids->GetId(k));
  }
  const vtkIdType nt = GetNumberOfTriangles();
  if (nt == 0) return;
  double bounds[6];
  mesh->GetPoints()->GetBounds(bounds);
  double extent[3];
  for (int i = 0; i < 3; ++i) extent[i] = std::max(bounds[2 * i + 1] - bounds[2 * i], 1e-9);
  // Bins about cubic, about kTrianglesPerBin triangles each.
  const double volume = extent[0] * extent[1] * extent[2];
  const double side = std::cbrt(volume * kTrianglesPerBin / double(nt));
  for (int i = 0; i < 3; ++i) {
    dims[i] = std::clamp(static_cast<int>(std::ceil(extent[i] / side)), 1, 256);
    origin[i] = bounds[2 * i];
    binSize[i] = extent[i] / dims[i];
  }
  const std::int64_t bins = std::int64_t(dims[0]) * dims[1] * dims[2];
  std::vector<std::int64_t> counts(bins + 1, 0);
  auto forEachBin = [&](vtkIdType t, auto&& visit) {
    double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int k = 0; k < 3; ++k) {
      const double* p = &points[3 * corners[3 * t + k]];
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], p[i]);
        hi[i] = std::max(hi[i], p[i]);
      }
    }
    int a[3], b[3];
    BinOf(lo, a);
    BinOf(hi, b);
    for (int z = a[2]; z <= b[2]; ++z)
      for (int y = a[1]; y <= b[1]; ++y)
        for (int x = a[0]; x <= b[0]; ++x) visit((std::int64_t(z) * dims[1] + y) * dims[0] + x);
  };
  for (vtkIdType t = 0; t < nt; ++t) forEachBin(t, [&](std::int64_t b) { ++counts[b + 1]; });
  for (std::int64_t b = 0; b < bins; ++b) counts[b + 1] += counts[b];
  binStart = counts;
  binTriangles.resize(counts[bins]);
  std::vector<std::int64_t> fill(counts.begin(), counts.end() - 1);
  for (vtkIdType t = 0; t < nt; ++t) {
    forEachBin(t, [&](std::int64_t b) { binTriangles[fill[b]++] = static_cast<std::int32_t>(t); });
  }
}

void vtkCellLocator2::BinOf(const double x[3], int bin[3]) const {
  for (int i = 0; i < 3; ++i) {
    bin[i] = std::clamp(static_cast<int>(std::floor((x[i] - origin[i]) / binSize[i])), 0, dims[i] - 1);
  }
}

void vtkCellLocator2::SearchBins(const int lo[3], const int hi[3], const double x[3], double& best,
                                 vtkIdType& bestTriangle, double closest[3]) const {
  for (int z = lo[2]; z <= hi[2]; ++z) {
    for (int y = lo[1]; y <= hi[1]; ++y) {
      for (int xb = lo[0]; xb <= hi[0]; ++xb) {
        const std::int64_t b = (std::int64_t(z) * dims[1] + y) * dims[0] + xb;
        for (std::int64_t k = binStart[b]; k < binStart[b + 1]; ++k) {
          const vtkIdType t = binTriangles[k];
          double q[3], w[3];
          ClosestPointOnTriangle(x, &points[3 * corners[3 * t]], &points[3 * corners[3 * t + 1]],
                                 &points[3 * corners[3 * t + 2]], q, w);
          double d[3];
          Sub(q, x, d);
          const double d2 = Dot(d, d);
          if (d2 < best || (d2 == best && t < bestTriangle)) {
            best = d2;
            bestTriangle = t;
            std::copy(q, q + 3, closest);
          }
        }
      }
    }
  }
}

void vtkCellLocator2::FindClosestPoint(const double x[3], double closestPoint[3], vtkGenericCell* cell,
                                       vtkIdType& cellId, int& subId, double& dist2, int /*slot*/) {
  EnsureBuilt();
  cellId = -1;
  subId = 0;
  dist2 = DBL_MAX;
  if (cellIds.empty()) return;
  const vtkIdType bestTriangle = SearchClosest(x, DBL_MAX, closestPoint, dist2);
  cellId = cellIds[bestTriangle];
  if (cell) DataSet->GetCell(cellId, cell);
}

vtkIdType vtkCellLocator2::SearchClosest(const double x[3], double limit2, double closestPoint[3],
                                         double& dist2) const {
  int centre[3];
  BinOf(x, centre);
  vtkIdType bestTriangle = -1;
  const int maxShell = std::max({dims[0], dims[1], dims[2]});
  // Shells of bins around the query's bin, until no bin outside can hold anything closer.
  for (int k = 0; k <= maxShell; ++k) {
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::max(centre[i] - k, 0);
      hi[i] = std::min(centre[i] + k, dims[i] - 1);
    }
    // Only the shell's new bins: the box minus the previous box, as up to six slabs.
    if (k == 0) {
      SearchBins(lo, hi, x, dist2, bestTriangle, closestPoint);
    } else {
      for (int axis = 0; axis < 3; ++axis) {
        for (const int side : {centre[axis] - k, centre[axis] + k}) {
          if (side < 0 || side >= dims[axis]) continue;
          int a[3], b[3];
          for (int i = 0; i < 3; ++i) {
            a[i] = lo[i];
            b[i] = hi[i];
          }
          a[axis] = b[axis] = side;
          // Axes handled before this one already covered their faces.
          for (int j = 0; j < axis; ++j) {
            a[j] = std::max(centre[j] - k + 1, 0);
            b[j] = std::min(centre[j] + k - 1, dims[j] - 1);
          }
          if (a[0] <= b[0] && a[1] <= b[1] && a[2] <= b[2]) SearchBins(a, b, x, dist2, bestTriangle, closestPoint);
        }
      }
    }
    // The distance from x to the nearest bin outside the searched box.
    double reach = DBL_MAX;
    bool whole = true;
    for (int i = 0; i < 3; ++i) {
      if (lo[i] > 0) {
        whole = false;
        reach = std::min(reach, x[i] - (origin[i] + lo[i] * binSize[i]));
      }
      if (hi[i] < dims[i] - 1) {
        whole = false;
        reach = std::min(reach, origin[i] + (hi[i] + 1) * binSize[i] - x[i]);
      }
    }
    if (whole) break;
    // Nothing outside the box can be closer than the best so far, or than the limit.
    if (reach > 0 && std::min(dist2, limit2) <= reach * reach) break;
  }
  return bestTriangle;
}

void vtkCellLocator2::FillTriangle(vtkIdType t, vtkTriangle* out) const {
  for (int k = 0; k < 3; ++k) {
    const double* p = &points[3 * corners[3 * t + k]];
    out->GetPoints()->SetPoint(k, p);
    out->GetPointIds()->SetId(k, corners[3 * t + k]);
  }
}

vtkIdType vtkCellLocator2::FindClosestPointWithinRadius(const double x[3], double radius,
                                                        double closestPoint[3], vtkTriangle* triangle,
                                                        vtkIdType& cellId, int& subId, double& dist2,
                                                        int& inside, int /*slot*/) {
  inside = 0;
  EnsureBuilt();
  subId = 0;
  if (cellIds.empty() || !(radius >= 0.0)) return 0;
  // The shells stop once they lie beyond the radius: far samples cost one small search.
  double q[3];
  double d2 = DBL_MAX;
  const vtkIdType t = SearchClosest(x, radius * radius, q, d2);
  if (t < 0 || d2 > radius * radius) return 0;
  const vtkIdType found = cellIds[t];
  std::copy(q, q + 3, closestPoint);
  dist2 = d2;
  cellId = found;
  // Inside: x's projection onto the triangle's plane falls inside the triangle.
  const double* a = &points[3 * corners[3 * t]];
  const double* b = &points[3 * corners[3 * t + 1]];
  const double* c = &points[3 * corners[3 * t + 2]];
  double ab[3], ac[3], n[3], ap[3];
  Sub(b, a, ab);
  Sub(c, a, ac);
  n[0] = ab[1] * ac[2] - ab[2] * ac[1];
  n[1] = ab[2] * ac[0] - ab[0] * ac[2];
  n[2] = ab[0] * ac[1] - ab[1] * ac[0];
  const double nn = Dot(n, n);
  if (nn > 0) {
    Sub(x, a, ap);
    const double h = Dot(ap, n) / nn;
    double projected[3] = {x[0] - h * n[0], x[1] - h * n[1], x[2] - h * n[2]};
    double unused[3], w[3];
    ClosestPointOnTriangle(projected, a, b, c, unused, w);
    inside = (w[0] > 0 && w[1] > 0 && w[2] > 0) ? 1 : 0;
  }
  if (triangle) FillTriangle(t, triangle);
  return 1;
}

int vtkCellLocator2::IntersectWithSegment(const double p1[3], const double p2[3], double /*tol*/,
                                          double& t, double x[3], double pcoords[3], int& subId,
                                          vtkIdType& cellId, vtkTriangle* triangle, int /*slot*/) {
  EnsureBuilt();
  subId = 0;
  cellId = -1;
  if (cellIds.empty()) return 0;
  double d[3];
  Sub(p2, p1, d);
  // Clip the segment to the grid (slabs), then walk the bins it passes in order.
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const double lo = origin[i], hi = origin[i] + dims[i] * binSize[i];
    if (std::fabs(d[i]) < 1e-300) {
      if (p1[i] < lo || p1[i] > hi) return 0;
      continue;
    }
    double a = (lo - p1[i]) / d[i], b = (hi - p1[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  if (t0 > t1) return 0;
  const double entry[3] = {p1[0] + t0 * d[0], p1[1] + t0 * d[1], p1[2] + t0 * d[2]};
  int bin[3], step[3];
  double next[3], delta[3];
  BinOf(entry, bin);
  for (int i = 0; i < 3; ++i) {
    step[i] = d[i] > 0 ? 1 : (d[i] < 0 ? -1 : 0);
    if (step[i] == 0) {
      next[i] = delta[i] = DBL_MAX;
      continue;
    }
    const double boundary = origin[i] + (bin[i] + (step[i] > 0 ? 1 : 0)) * binSize[i];
    next[i] = (boundary - p1[i]) / d[i];
    delta[i] = binSize[i] / std::fabs(d[i]);
  }
  while (true) {
    const std::int64_t b = (std::int64_t(bin[2]) * dims[1] + bin[1]) * dims[0] + bin[0];
    for (std::int64_t k = binStart[b]; k < binStart[b + 1]; ++k) {
      const vtkIdType tri = binTriangles[k];
      double hit, u, v;
      if (!SegmentTriangle(p1, p2, &points[3 * corners[3 * tri]], &points[3 * corners[3 * tri + 1]],
                           &points[3 * corners[3 * tri + 2]], hit, u, v)) {
        continue;
      }
      t = hit;
      for (int i = 0; i < 3; ++i) x[i] = p1[i] + hit * d[i];
      pcoords[0] = u;
      pcoords[1] = v;
      pcoords[2] = 0;
      if (triangle) FillTriangle(tri, triangle);
      if (hit > 0.01 && hit < 0.99) return 1;
    }
    const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    if (next[axis] > t1) break;
    bin[axis] += step[axis];
    if (bin[axis] < 0 || bin[axis] >= dims[axis]) break;
    next[axis] += delta[axis];
  }
  return 0;
}
