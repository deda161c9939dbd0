#include "xImplicitModeller.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkCellLocator.h>
#include <vtkClipPolyData.h>
#include <vtkDataArray.h>
#include <vtkGenericCell.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOctreePointLocator.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRectilinearGrid.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredGrid.h>
#include <vtkTypeTraits.h>
#include <vtkUnstructuredGrid.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

vtkStandardNewMacro(xImplicitModeller);

namespace {

// What every thread of the per-voxel mode reads; pieces[t] is thread t's part of the input.
struct AppendRecord {
  xImplicitModeller* modeller = nullptr;
  vtkImageData* output = nullptr;
  double maxDistance = 0;  // D, absolute
  std::vector<vtkDataSet*> pieces;
  int dims[3] = {0, 0, 0};
  double origin[3] = {0, 0, 0};
  double spacing[3] = {1, 1, 1};
  bool signedDistance = false;
  vtkDataArray* mask = nullptr;
  int outputType = VTK_FLOAT;
  double capValue = 0;
  bool scaleToMaximum = false;
  int locatorMaxLevel = 5;
  // The input's widest squared spacing of neighbouring triangle centres, which picks the search
  // for every thread; NaN when the input is not made of triangles (each piece decides then).
  double neighbourSpacing2 = std::numeric_limits<double>::quiet_NaN();
};

double Distance2(const double a[3], const double b[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Closest point of x on the segment a-b.
void ClosestOnSegment(const double x[3], const double a[3], const double b[3], double out[3]) {
  const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double ax[3] = {x[0] - a[0], x[1] - a[1], x[2] - a[2]};
  const double len2 = Dot(ab, ab);
  double t = len2 > 0 ? Dot(ax, ab) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  for (int i = 0; i < 3; ++i) out[i] = a[i] + t * ab[i];
}

// Which part of a triangle holds a closest point: its inside, a corner (0, 1, 2 for a, b, c) or
// an edge (kEdgeAB, kEdgeAC, kEdgeBC).
constexpr int kInside = -1, kEdgeAB = 3, kEdgeAC = 4, kEdgeBC = 5;

// Closest point of x on the triangle a, b, c (its Voronoi regions: corners, edges, face);
// returns the squared distance and says in feature where the point lies.  A degenerate triangle
// answers with its nearest edge.
double ClosestOnTriangle(const double x[3], const double a[3], const double b[3], const double c[3],
                         double out[3], int& feature) {
  feature = kInside;
  const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double ap[3] = {x[0] - a[0], x[1] - a[1], x[2] - a[2]};
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  bool done = false;
  if (d1 <= 0 && d2 <= 0) {
    std::copy(a, a + 3, out);
    feature = 0;
    done = true;
  }
  const double bp[3] = {x[0] - b[0], x[1] - b[1], x[2] - b[2]};
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  const double cp[3] = {x[0] - c[0], x[1] - c[1], x[2] - c[2]};
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  const double vc = d1 * d4 - d3 * d2;
  const double vb = d5 * d2 - d1 * d6;
  const double va = d3 * d6 - d5 * d4;
  if (!done && d3 >= 0 && d4 <= d3) {
    std::copy(b, b + 3, out);
    feature = 1;
    done = true;
  }
  if (!done && vc <= 0 && d1 >= 0 && d3 <= 0 && d1 - d3 > 0) {
    const double v = d1 / (d1 - d3);
    for (int i = 0; i < 3; ++i) out[i] = a[i] + v * ab[i];
    feature = kEdgeAB;
    done = true;
  }
  if (!done && d6 >= 0 && d5 <= d6) {
    std::copy(c, c + 3, out);
    feature = 2;
    done = true;
  }
  if (!done && vb <= 0 && d2 >= 0 && d6 <= 0 && d2 - d6 > 0) {
    const double w = d2 / (d2 - d6);
    for (int i = 0; i < 3; ++i) out[i] = a[i] + w * ac[i];
    feature = kEdgeAC;
    done = true;
  }
  if (!done && va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0 && (d4 - d3) + (d5 - d6) > 0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    for (int i = 0; i < 3; ++i) out[i] = b[i] + w * (c[i] - b[i]);
    feature = kEdgeBC;
    done = true;
  }
  if (!done) {
    const double sum = va + vb + vc;
    if (sum > 0 && std::isfinite(sum)) {
      const double v = vb / sum, w = vc / sum;
      for (int i = 0; i < 3; ++i) out[i] = a[i] + ab[i] * v + ac[i] * w;
    } else {
      // Degenerate: the nearest of the three edges.
      double best = std::numeric_limits<double>::max();
      const double* ends[3][2] = {{a, b}, {b, c}, {c, a}};
      const int edges[3] = {kEdgeAB, kEdgeBC, kEdgeAC};
      for (int e = 0; e < 3; ++e) {
        double q[3];
        ClosestOnSegment(x, ends[e][0], ends[e][1], q);
        const double d = Distance2(x, q);
        if (d < best) {
          best = d;
          feature = edges[e];
          std::copy(q, q + 3, out);
        }
      }
    }
  }
  return Distance2(x, out);
}

// The stored value of one output type as a distance, and a distance written back.
template <class OT>
struct ValueRules {
  double cap = 0;    // 0: no clamping (float and double)
  double scale = 0;  // 0: no scaling
  double toDouble = 0;

  ValueRules(const AppendRecord& r) {
    if (r.outputType != VTK_FLOAT && r.outputType != VTK_DOUBLE) {
      cap = r.capValue;
      if (r.scaleToMaximum && r.maxDistance > 0 && cap > 0) {
        scale = cap / r.maxDistance;
        toDouble = r.maxDistance / cap;
      }
    }
  }
  double Read(const OT* p) const {
    const double v = static_cast<double>(*p);
    return toDouble != 0 ? v * toDouble : v;
  }
  void Write(OT* p, double d) const {
    if (scale != 0) {
      d *= scale;
    } else if (cap != 0 && d > cap) {
      d = cap;
    }
    // Integer types truncate toward zero; values outside the type (a negative distance in an
    // unsigned type) are clamped to its range first.
    if (std::numeric_limits<OT>::is_integer) {
      d = std::clamp(d, static_cast<double>(vtkTypeTraits<OT>::Min()),
                     static_cast<double>(vtkTypeTraits<OT>::Max()));
    }
    *p = static_cast<OT>(d);
  }
};

// The triangles of a piece, flattened for the centre search: their vertex ids, the points, the
// triangle centres and the vertex-to-triangle links.
struct TriangleMesh {
  std::vector<vtkIdType> triangles;  // 3 per triangle
  std::vector<double> points;        // 3 per point
  std::vector<vtkIdType> linkStart;  // per point, into links; one more entry at the end
  std::vector<vtkIdType> links;
  vtkSmartPointer<vtkPoints> centres;

  // False when the piece is not poly data made only of triangles in its polygon array.
  bool Build(vtkDataSet* piece) {
    auto* poly = vtkPolyData::SafeDownCast(piece);
    if (!poly || !poly->GetPolys() || poly->GetNumberOfCells() != poly->GetPolys()->GetNumberOfCells())
      return false;
    const vtkIdType n = poly->GetNumberOfCells();
    const vtkIdType np = poly->GetNumberOfPoints();
    triangles.reserve(static_cast<size_t>(3 * n));
    auto it = vtkSmartPointer<vtkCellArrayIterator>::Take(poly->GetPolys()->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      it->GetCurrentCell(count, ids);
      if (count != 3) return false;
      triangles.insert(triangles.end(), ids, ids + 3);
    }
    points.resize(static_cast<size_t>(3 * np));
    for (vtkIdType i = 0; i < np; ++i) poly->GetPoint(i, &points[static_cast<size_t>(3 * i)]);
    linkStart.assign(static_cast<size_t>(np + 1), 0);
    for (vtkIdType id : triangles) ++linkStart[static_cast<size_t>(id + 1)];
    for (size_t i = 1; i < linkStart.size(); ++i) linkStart[i] += linkStart[i - 1];
    links.resize(triangles.size());
    std::vector<vtkIdType> fill(linkStart.begin(), linkStart.end() - 1);
    for (vtkIdType t = 0; t < n; ++t)
      for (int v = 0; v < 3; ++v) links[static_cast<size_t>(fill[static_cast<size_t>(Vertex(t, v))]++)] = t;
    centres = vtkSmartPointer<vtkPoints>::New();
    centres->SetDataTypeToDouble();
    centres->SetNumberOfPoints(n);
    for (vtkIdType t = 0; t < n; ++t) {
      double c[3] = {0, 0, 0};
      for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 3; ++i) c[i] += Point(Vertex(t, v))[i] / 3.0;
      centres->SetPoint(t, c);
    }
    return true;
  }
  vtkIdType Vertex(vtkIdType t, int v) const { return triangles[static_cast<size_t>(3 * t + v)]; }
  const double* Point(vtkIdType p) const { return &points[static_cast<size_t>(3 * p)]; }
  double Evaluate(vtkIdType t, const double x[3], double closest[3]) const {
    int feature = kInside;
    return Evaluate(t, x, closest, feature);
  }
  double Evaluate(vtkIdType t, const double x[3], double closest[3], int& feature) const {
    return ClosestOnTriangle(x, Point(Vertex(t, 0)), Point(Vertex(t, 1)), Point(Vertex(t, 2)), closest, feature);
  }
  // The normal that tells the sides apart at the closest point of x on triangle t: the cell
  // normal inside the triangle, the sum of the cell normals of the triangles sharing the edge on
  // an edge, their angle-weighted sum at a corner.  With one triangle's normal alone, a voxel
  // whose closest point is an edge or corner takes the side of whichever neighbour the search
  // met first, and outside voxels beyond a sharp edge come out negative.
  void SideNormal(vtkIdType t, const double x[3], vtkDataArray* normals, double n[3]) const {
    double closest[3];
    int feature = kInside;
    Evaluate(t, x, closest, feature);
    if (feature == kInside) {
      normals->GetTuple(t, n);
      return;
    }
    std::fill(n, n + 3, 0.0);
    if (feature <= 2) {
      const vtkIdType p = Vertex(t, feature);
      ForEachTriangleAt(p, [&](vtkIdType u) {
        int corner = 0;
        while (corner < 2 && Vertex(u, corner) != p) ++corner;
        const double* o = Point(p);
        const double* q = Point(Vertex(u, (corner + 1) % 3));
        const double* r = Point(Vertex(u, (corner + 2) % 3));
        const double e1[3] = {q[0] - o[0], q[1] - o[1], q[2] - o[2]};
        const double e2[3] = {r[0] - o[0], r[1] - o[1], r[2] - o[2]};
        const double lengths = std::sqrt(Dot(e1, e1) * Dot(e2, e2));
        const double angle = lengths > 0 ? std::acos(std::clamp(Dot(e1, e2) / lengths, -1.0, 1.0)) : 0.0;
        AddNormal(normals, u, angle, n);
      });
      return;
    }
    const int ends[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    const vtkIdType p = Vertex(t, ends[feature - kEdgeAB][0]), q = Vertex(t, ends[feature - kEdgeAB][1]);
    ForEachTriangleAt(p, [&](vtkIdType u) {
      if (Vertex(u, 0) == q || Vertex(u, 1) == q || Vertex(u, 2) == q) AddNormal(normals, u, 1.0, n);
    });
  }
  template <class F>
  void ForEachTriangleAt(vtkIdType p, F&& f) const {
    for (vtkIdType l = linkStart[static_cast<size_t>(p)]; l < linkStart[static_cast<size_t>(p + 1)]; ++l)
      f(links[static_cast<size_t>(l)]);
  }
  static void AddNormal(vtkDataArray* normals, vtkIdType t, double weight, double n[3]) {
    double m[3];
    normals->GetTuple(t, m);
    for (int i = 0; i < 3; ++i) n[i] += weight * m[i];
  }
  // The largest squared distance between the centres of two triangles sharing a vertex; -1e299
  // when no two triangles share one.
  double LargestNeighbourCentreDistance2() const {
    double largest = -1e299;
    const vtkIdType n = static_cast<vtkIdType>(triangles.size() / 3);
    for (vtkIdType t = 0; t < n; ++t) {
      double ct[3];
      centres->GetPoint(t, ct);
      for (int v = 0; v < 3; ++v) {
        const vtkIdType p = Vertex(t, v);
        for (vtkIdType l = linkStart[static_cast<size_t>(p)]; l < linkStart[static_cast<size_t>(p + 1)]; ++l) {
          const vtkIdType u = links[static_cast<size_t>(l)];
          if (u == t) continue;
          double cu[3];
          centres->GetPoint(u, cu);
          largest = std::max(largest, Distance2(ct, cu));
        }
      }
    }
    return largest;
  }
};

// The voxel box a thread visits and the per-voxel plumbing both searches share.
struct ThreadJob {
  const AppendRecord* record = nullptr;
  vtkDataSet* piece = nullptr;
  vtkDataArray* normals = nullptr;  // cell normals, null for unsigned distances
  const TriangleMesh* mesh = nullptr;  // the piece's triangles, null when it has other cells
  int extent[6] = {0, -1, 0, -1, 0, -1};
  int threadId = 0;

  template <class OT, class Search>
  void Run(Search&& search) const {
    const AppendRecord& r = *record;
    const ValueRules<OT> rules(r);
    OT* values = static_cast<OT*>(r.output->GetScalarPointer());
    const double D = r.maxDistance, D2 = D * D;
    const long long rows =
        static_cast<long long>(extent[5] - extent[4] + 1) * (extent[3] - extent[2] + 1);
    const long long every = std::max(1LL, rows / 50);
    long long row = 0;
    for (int k = extent[4]; k <= extent[5]; ++k) {
      for (int j = extent[2]; j <= extent[3]; ++j, ++row) {
        if (threadId == 0 && row % every == 0) r.modeller->UpdateProgress(static_cast<double>(row) / rows);
        search.StartRow();
        const vtkIdType rowStart =
            static_cast<vtkIdType>(r.dims[0]) * (j + static_cast<vtkIdType>(r.dims[1]) * k);
        for (int i = extent[0]; i <= extent[1]; ++i) {
          const vtkIdType index = rowStart + i;
          if (r.mask && r.mask->GetComponent(index, 0) < 0) continue;
          const double x[3] = {r.origin[0] + i * r.spacing[0], r.origin[1] + j * r.spacing[1],
                               r.origin[2] + k * r.spacing[2]};
          OT* out = values + index;
          const double v = rules.Read(out);
          double d = 0, closest[3];
          vtkIdType supplier = -1;
          if (!search.Find(x, v, v * v, D, D2, d, closest, supplier)) continue;
          if (normals && supplier >= 0) {
            double n[3];
            if (mesh) {
              mesh->SideNormal(supplier, x, normals, n);
            } else {
              normals->GetTuple(supplier, n);
            }
            const double away[3] = {x[0] - closest[0], x[1] - closest[1], x[2] - closest[2]};
            if (Dot(away, n) < 0) d = -d;
          }
          rules.Write(out, d);
        }
      }
    }
  }
};

// The base class's per-voxel search through a cell locator, the previous voxel's cell first.
struct CellLocatorSearch {
  vtkCellLocator* locator;
  vtkGenericCell* cell;
  std::vector<double>& weights;
  vtkIdType current = -1;

  void StartRow() { current = -1; }
  bool Find(const double x[3], double v, double p2, double D, double D2, double& d, double closest[3],
            vtkIdType& supplier) {
    bool found = false;
    double radius = p2 < D2 ? std::fabs(v) : D;
    double point[3], pcoords[3], e2 = 0;
    int subId = 0;
    if (current >= 0 && cell->EvaluatePosition(x, point, subId, pcoords, e2, weights.data()) != -1 &&
        e2 <= D2 && e2 < p2) {
      d = std::sqrt(e2);
      radius = d;
      supplier = current;
      std::copy(point, point + 3, closest);
      found = true;
    }
    vtkIdType cellId = -1;
    if (locator->FindClosestPointWithinRadius(const_cast<double*>(x), radius, point, cell, cellId, subId, e2)) {
      current = cellId;
      if (e2 <= p2) {
        d = std::sqrt(e2);
        supplier = cellId;
        std::copy(point, point + 3, closest);
        found = true;
      }
    } else {
      current = -1;
    }
    return found;
  }
};

// The search around the nearest triangle centre: the triangles at that triangle's vertices.
struct CentreSearch {
  const TriangleMesh& mesh;
  vtkOctreePointLocator* locator;
  double radius;  // R
  vtkIdType current = -1;

  void StartRow() { current = -1; }
  bool Find(const double x[3], double, double p2, double, double D2, double& d, double closest[3],
            vtkIdType& supplier) {
    bool found = false;
    double point[3];
    if (current >= 0) {
      const double e2 = mesh.Evaluate(current, x, point);
      if (e2 <= D2 && e2 < p2) {
        d = std::sqrt(e2);
        supplier = current;
        std::copy(point, point + 3, closest);
        found = true;
      }
    }
    double c2 = 0;
    const vtkIdType centre = locator->FindClosestPointWithinRadius(radius, x, c2);
    if (centre < 0) {
      current = -1;
      return found;
    }
    double best = 1e299, bestPoint[3] = {0, 0, 0};
    vtkIdType bestTriangle = -1;
    for (int v = 0; v < 3; ++v) {
      const vtkIdType p = mesh.Vertex(centre, v);
      for (vtkIdType l = mesh.linkStart[static_cast<size_t>(p)]; l < mesh.linkStart[static_cast<size_t>(p + 1)]; ++l) {
        const vtkIdType t = mesh.links[static_cast<size_t>(l)];
        const double e2 = mesh.Evaluate(t, x, point);
        if (e2 < best) {
          best = e2;
          bestTriangle = t;
          std::copy(point, point + 3, bestPoint);
        }
      }
    }
    current = bestTriangle;
    if (bestTriangle >= 0 && best <= p2) {
      d = std::sqrt(best);
      supplier = bestTriangle;
      std::copy(bestPoint, bestPoint + 3, closest);
      found = true;
    }
    return found;
  }
};

template <class OT>
void RunCellLocatorSearch(const ThreadJob& job, vtkCellLocator* locator) {
  vtkNew<vtkGenericCell> cell;
  std::vector<double> weights(static_cast<size_t>(std::max(1, job.piece->GetMaxCellSize())));
  CellLocatorSearch search{locator, cell, weights};
  job.Run<OT>(search);
}

template <class OT>
void RunCentreSearch(const ThreadJob& job, const TriangleMesh& mesh, vtkOctreePointLocator* locator,
                     double radius) {
  CentreSearch search{mesh, locator, radius};
  job.Run<OT>(search);
}

VTK_THREAD_RETURN_TYPE ThreadedAppend(void* arg) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
  const auto& r = *static_cast<AppendRecord*>(info->UserData);
  const int t = info->ThreadID, n = info->NumberOfThreads;
  if (t < 0 || static_cast<size_t>(t) >= r.pieces.size() || !r.pieces[static_cast<size_t>(t)])
    return VTK_THREAD_RETURN_VALUE;
  vtkDataSet* piece = r.pieces[static_cast<size_t>(t)];
  if (!r.output->GetPointData()->GetScalars()) {
    vtkGenericWarningMacro("Sanity check failed.");
    return VTK_THREAD_RETURN_VALUE;
  }
  const int slab = std::max(1, r.dims[2] / n);
  const int lo = t * slab;
  if (lo >= r.dims[2]) return VTK_THREAD_RETURN_VALUE;
  const int hi = t == n - 1 ? r.dims[2] - 1 : lo + slab - 1;

  ThreadJob job;
  job.record = &r;
  job.piece = piece;
  job.threadId = t;
  job.normals = r.signedDistance ? piece->GetCellData()->GetNormals() : nullptr;
  // Normals that do not cover every cell cannot sign every distance: unsigned then.
  if (job.normals && job.normals->GetNumberOfTuples() < piece->GetNumberOfCells()) job.normals = nullptr;
  const double* bounds = piece->GetBounds();
  const double D = r.maxDistance;
  for (int a = 0; a < 3; ++a) {
    const double limit = static_cast<double>(r.dims[a]);
    const double first = std::clamp((bounds[2 * a] - D - r.origin[a]) / r.spacing[a], -1.0, limit);
    const double last = std::clamp((bounds[2 * a + 1] + D - r.origin[a]) / r.spacing[a], -1.0, limit);
    job.extent[2 * a] = std::max(0, static_cast<int>(first));
    job.extent[2 * a + 1] = std::min(r.dims[a] - 1, static_cast<int>(last));
  }
  if (job.extent[4] > hi || job.extent[5] < lo) return VTK_THREAD_RETURN_VALUE;
  job.extent[4] = std::max(job.extent[4], lo);
  job.extent[5] = std::min(job.extent[5], hi);

  // Mesh resolution: the centre search serves meshes whose neighbouring triangle centres lie
  // within 2 D of each other.
  TriangleMesh mesh;
  vtkSmartPointer<vtkOctreePointLocator> centreLocator;
  double searchRadius = 0;
  bool centreSearch = false;
  if (mesh.Build(piece) && mesh.centres->GetNumberOfPoints() > 0) {
    if (job.normals) job.mesh = &mesh;
    // The whole input's spacing, not the piece's: a slab cut out of the mesh may be finer than
    // the rest, and a search chosen per slab made the grid depend on the number of threads.
    const double L2 = std::isnan(r.neighbourSpacing2) ? mesh.LargestNeighbourCentreDistance2() : r.neighbourSpacing2;
    if (L2 >= 0) {
      const double L = std::sqrt(L2);
      if (D >= L / 2) {
        centreSearch = true;
        searchRadius = std::max(D, 0.5 * std::sqrt(L / 2));
        auto centres = vtkSmartPointer<vtkPolyData>::New();
        centres->SetPoints(mesh.centres);
        centreLocator = vtkSmartPointer<vtkOctreePointLocator>::New();
        centreLocator->SetMaxLevel(10);
        centreLocator->SetMaximumPointsPerRegion(150);
        centreLocator->SetDataSet(centres);
        centreLocator->BuildLocator();
      }
    }
  }
  vtkSmartPointer<vtkCellLocator> cellLocator;
  if (!centreSearch) {
    cellLocator = vtkSmartPointer<vtkCellLocator>::New();
    cellLocator->SetDataSet(piece);
    cellLocator->AutomaticOff();
    cellLocator->SetMaxLevel(r.locatorMaxLevel);
    cellLocator->SetNumberOfCellsPerBucket(1);
    cellLocator->CacheCellBoundsOn();
    cellLocator->BuildLocator();
  }
  switch (r.outputType) {
    vtkTemplateMacro(if (centreSearch) RunCentreSearch<VTK_TT>(job, mesh, centreLocator, searchRadius);
                     else RunCellLocatorSearch<VTK_TT>(job, cellLocator););
    default:
      vtkGenericWarningMacro("Execute: Unknown output ScalarType");
      break;
  }
  return VTK_THREAD_RETURN_VALUE;
}

}  // namespace

void xImplicitModeller::SetSignedDistance(int on) {
  if (SignedDistance == on) return;
  SignedDistance = on;
  Modified();
}

void xImplicitModeller::SetAuxiliaryFlag(int flag) {
  if (AuxiliaryFlag == flag) return;
  AuxiliaryFlag = flag;
  Modified();
}

int xImplicitModeller::RequestData(vtkInformation*, vtkInformationVector** inputVector, vtkInformationVector*) {
  vtkInformation* inInfo = inputVector[0]->GetInformationObject(0);
  vtkDataSet* input = inInfo ? vtkDataSet::SafeDownCast(inInfo->Get(vtkDataObject::DATA_OBJECT())) : nullptr;
  if (!input) return 0;
  StartAppend(1);
  Append(input);
  EndAppend();
  return 1;
}

void xImplicitModeller::Append(vtkDataSet* input) {
  if (ProcessMode == VTK_CELL_MODE) {
    // The per-cell mode is the base class's, unsigned.
    vtkImplicitModeller::Append(input);
    return;
  }
  vtkImageData* output = GetOutput();
  if (!BoundsComputed) ComputeModelBounds(input);

  AppendRecord record;
  record.modeller = this;
  record.output = output;
  record.maxDistance = InternalMaxDistance;
  for (int a = 0; a < 3; ++a) record.dims[a] = SampleDimensions[a];
  output->GetOrigin(record.origin);
  output->GetSpacing(record.spacing);
  record.signedDistance = SignedDistance != 0;
  record.mask = VoxelMask ? VoxelMask->GetPointData()->GetScalars() : nullptr;
  if (VoxelMask) {
    // A mask is read voxel by voxel with the output's indices: one of another shape would mask
    // the wrong voxels (or read past its end), so it is left out, and said so.
    int maskDims[3];
    VoxelMask->GetDimensions(maskDims);
    const bool fits = record.mask && maskDims[0] == SampleDimensions[0] && maskDims[1] == SampleDimensions[1] &&
                      maskDims[2] == SampleDimensions[2] &&
                      record.mask->GetNumberOfTuples() ==
                          static_cast<vtkIdType>(SampleDimensions[0]) * SampleDimensions[1] * SampleDimensions[2];
    if (!fits) {
      vtkWarningMacro(<< "VoxelMask does not match the sample dimensions; computing without it.");
      record.mask = nullptr;
    }
  }
  record.outputType = OutputScalarType;
  record.capValue = CapValue;
  record.scaleToMaximum = ScaleToMaximumDistance != 0;
  record.locatorMaxLevel = LocatorMaxLevel;

  const int threads = std::max(1, NumberOfThreads);
  if (threads > 1) {
    TriangleMesh whole;
    if (whole.Build(input) && !whole.triangles.empty()) record.neighbourSpacing2 = whole.LargestNeighbourCentreDistance2();
  }
  Threader->SetNumberOfThreads(threads);
  record.pieces.assign(static_cast<size_t>(threads), nullptr);
  // Pieces made here live until every thread has ended.
  std::vector<vtkSmartPointer<vtkObject>> keep;
  if (threads == 1) {
    record.pieces[0] = input;
  } else if (auto* poly = vtkPolyData::SafeDownCast(input)) {
    // Each thread gets the cells within its z slab widened by D.
    const int slab = std::max(1, SampleDimensions[2] / threads);
    for (int t = 0; t < threads; ++t) {
      const int lo = t * slab;
      if (lo >= SampleDimensions[2]) break;
      const int hi = t == threads - 1 ? SampleDimensions[2] - 1 : lo + slab - 1;
      const double zLow = std::max(ModelBounds[4], record.origin[2] + record.spacing[2] * lo -
                                                       1.00001 * InternalMaxDistance);
      vtkNew<vtkPlane> lowPlane;
      lowPlane->SetNormal(0, 0, -1);
      lowPlane->SetOrigin(0, 0, zLow);
      auto lowClip = vtkSmartPointer<vtkClipPolyData>::New();
      lowClip->SetInputData(poly);
      lowClip->SetClipFunction(lowPlane);
      lowClip->SetValue(0);
      lowClip->InsideOutOn();
      lowClip->Update();
      if (lowClip->GetOutput()->GetNumberOfCells() == 0) continue;
      const double zHigh = std::min(ModelBounds[5], record.origin[2] + record.spacing[2] * hi +
                                                        1.00001 * InternalMaxDistance);
      vtkNew<vtkPlane> highPlane;
      highPlane->SetNormal(0, 0, 1);
      highPlane->SetOrigin(0, 0, zHigh);
      auto highClip = vtkSmartPointer<vtkClipPolyData>::New();
      highClip->SetInputData(lowClip->GetOutput());
      highClip->SetClipFunction(highPlane);
      highClip->SetValue(0);
      highClip->InsideOutOn();
      highClip->Update();
      if (highClip->GetOutput()->GetNumberOfCells() == 0) continue;
      vtkSmartPointer<vtkPolyData> piece = highClip->GetOutput();
      keep.emplace_back(piece);
      record.pieces[static_cast<size_t>(t)] = piece;
    }
  } else {
    const int type = input->GetDataObjectType();
    if (type != VTK_STRUCTURED_GRID && type != VTK_IMAGE_DATA && type != VTK_UNSTRUCTURED_GRID &&
        type != VTK_RECTILINEAR_GRID) {
      vtkErrorMacro(<< "Unexpected DataSet type!");
      return;
    }
    for (int t = 0; t < threads; ++t) {
      vtkSmartPointer<vtkDataSet> copy = vtkSmartPointer<vtkDataSet>::Take(input->NewInstance());
      copy->CopyStructure(input);
      keep.emplace_back(copy);
      record.pieces[static_cast<size_t>(t)] = copy;
    }
  }
  Threader->SetSingleMethod(ThreadedAppend, &record);
  Threader->SingleMethodExecute();
}
