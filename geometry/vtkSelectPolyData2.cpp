#include "vtkSelectPolyData2.h"

#include "xDijkstraGraphGeodesicPath.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkExecutive.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkKdTreePointLocator.h>
#include <vtkLine.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkTriangleFilter.h>

#include <QtGlobal>

#include <nanoflann.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

vtkStandardNewMacro(vtkSelectPolyData2);
vtkCxxSetObjectMacro(vtkSelectPolyData2, Loop, vtkPoints);

namespace {

constexpr int kUnvisited = INT_MAX;

// The loop's float points as nanoflann reads them.
struct LoopCloud {
  const float* points;
  std::size_t count;
  std::size_t kdtree_get_point_count() const { return count; }
  float kdtree_get_pt(std::size_t i, std::size_t axis) const { return points[3 * i + axis]; }
  template <class Box>
  bool kdtree_get_bbox(Box&) const {
    return false;
  }
};
using LoopTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, LoopCloud>, LoopCloud, 3>;

// The distinct points sharing a triangle with point c, in link order and cell point order.
void PointNeighbours(vtkPolyData* mesh, vtkIdType c, std::vector<vtkIdType>& out) {
  out.clear();
  vtkIdType ncells;
  vtkIdType* cells;
  mesh->GetPointCells(c, ncells, cells);
  for (vtkIdType i = 0; i < ncells; ++i) {
    vtkIdType npts;
    const vtkIdType* pts;
    mesh->GetCellPoints(cells[i], npts, pts);
    for (vtkIdType k = 0; k < npts; ++k)
      if (pts[k] != c && std::find(out.begin(), out.end(), pts[k]) == out.end()) out.push_back(pts[k]);
  }
}

// The squared distance from x to the segment (a, b), in single precision.
float SegmentDistance2(const float* x, const float* a, const float* b) {
  const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float ax[3] = {x[0] - a[0], x[1] - a[1], x[2] - a[2]};
  const float r = (ax[0] * ab[0] + ax[1] * ab[1] + ax[2] * ab[2]) /
                  (ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2]);
  auto d2 = [](const float* p, const float* q) {
    const float d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  };
  if (r < 0.0f) return d2(x, a);
  if (r > 1.0f) return d2(x, b);
  const float p[3] = {a[0] + r * ab[0], a[1] + r * ab[1], a[2] + r * ab[2]};
  return d2(p, x);  // not a number for a zero-length segment
}

// The squared distance from x to the infinite line through a and b (to a when they coincide).
double LineDistance2(const double x[3], const double a[3], const double b[3]) {
  double ab[3], ax[3];
  for (int k = 0; k < 3; ++k) {
    ab[k] = b[k] - a[k];
    ax[k] = x[k] - a[k];
  }
  const double l2 = vtkMath::Dot(ab, ab);
  if (l2 == 0.0) return vtkMath::Dot(ax, ax);
  const double t = vtkMath::Dot(ax, ab) / l2;
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = ax[k] - t * ab[k];
  return vtkMath::Dot(d, d);
}

// Whether the edge path cuts the surface in two, judged after the fill from one side (filled
// cells marked -1): a loop round a hole or a handle of the surface (a scan open at its top, a
// thin shell round such a scan) leaves one piece, and the fill then reaches both sides of the
// path.  Only edges the path runs along once and that two triangles share take part (a path
// that doubles back on itself has the same side left and right there); a majority of them with
// the fill on both sides means no division.  Without such edges the path is taken to divide.
bool LoopDividesSurface(vtkPolyData* mesh, const std::vector<vtkIdType>& path, const std::vector<int>& cellMark) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> runs;
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    const vtkIdType a = path[k], b = path[k + 1];
    if (a != b) ++runs[{std::min(a, b), std::max(a, b)}];
  }
  vtkNew<vtkIdList> cells;
  size_t sameSide = 0, bothSides = 0;
  for (const auto& [edge, count] : runs) {
    if (count != 1) continue;
    mesh->GetCellEdgeNeighbors(-1, edge.first, edge.second, cells);
    if (cells->GetNumberOfIds() != 2) continue;
    const bool first = cellMark[static_cast<size_t>(cells->GetId(0))] == -1;
    const bool second = cellMark[static_cast<size_t>(cells->GetId(1))] == -1;
    ++(first == second ? sameSide : bothSides);
  }
  return sameSide <= bothSides;
}

}  // namespace

vtkSelectPolyData2::vtkSelectPolyData2() {
  SetNumberOfOutputPorts(3);
  for (int port : {1, 2}) {
    vtkNew<vtkPolyData> empty;
    GetExecutive()->SetOutputData(port, empty);
  }
}

vtkSelectPolyData2::~vtkSelectPolyData2() { SetLoop(nullptr); }

vtkMTimeType vtkSelectPolyData2::GetMTime() {
  vtkMTimeType t = Superclass::GetMTime();
  if (Loop) t = std::max(t, Loop->GetMTime());
  return t;
}

int vtkSelectPolyData2::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                    vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
  vtkPolyData* unselected = vtkPolyData::GetData(outputVector, 1);
  vtkPolyData* edges = vtkPolyData::GetData(outputVector, 2);
  if (!input || !output) return 1;
  DividesSurface = 0;
  output->Initialize();
  if (unselected) unselected->Initialize();
  if (edges) edges->Initialize();

  if (input->GetNumberOfPoints() == 0) {
    vtkErrorMacro(<< "Input contains no points");
    return 1;
  }
  if (!Loop || Loop->GetNumberOfPoints() < 3) {
    vtkErrorMacro(<< "Please define a loop with at least three points");
    return 1;
  }
  vtkSmartPointer<vtkPolyData> M;
  {
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputData(input);
    triangles->PassVertsOff();
    triangles->PassLinesOff();
    triangles->Update();
    M = triangles->GetOutput();
  }
  if (M->GetNumberOfPolys() == 0) {
    vtkErrorMacro(<< "This filter operates on surface primitives");
    return 1;
  }
  vtkNew<vtkPolyData> W;
  W->SetPoints(M->GetPoints());
  W->SetPolys(M->GetPolys());
  W->BuildLinks();
  const vtkIdType numPts = M->GetNumberOfPoints();
  const vtkIdType numCells = M->GetNumberOfCells();

  // Snap the loop to the mesh.
  const vtkIdType n = Loop->GetNumberOfPoints();
  vtkNew<vtkKdTreePointLocator> kd;
  kd->SetDataSet(M);
  kd->BuildLocator();
  std::vector<vtkIdType> loopIds(static_cast<size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) loopIds[static_cast<size_t>(i)] = kd->FindClosestPoint(Loop->GetPoint(i));

  // Join the snapped points along mesh edges.
  vtkNew<xDijkstraGraphGeodesicPath> dijkstra;
  dijkstra->SetInputData(M);
  dijkstra->StopWhenEndReachedOn();
  dijkstra->Update();  // builds the edge graph once; the segments reuse it
  std::vector<vtkIdType> E{loopIds[0]};
  std::vector<vtkIdType> neighbours;
  for (vtkIdType h = 0; h < n; ++h) {
    const vtkIdType s = loopIds[static_cast<size_t>(h)];
    const vtkIdType t = loopIds[static_cast<size_t>((h + 1) % n)];
    if (s == t) continue;
    double xs[3], xt[3], dir[3];
    M->GetPoint(s, xs);
    M->GetPoint(t, xt);
    for (int k = 0; k < 3; ++k) dir[k] = xt[k] - xs[k];
    std::vector<vtkIdType> S;
    vtkIdType c = s, previous = -1;
    bool failed = false;
    while (c != t) {
      PointNeighbours(W, c, neighbours);
      vtkIdType next = -1;
      if (std::find(neighbours.begin(), neighbours.end(), t) != neighbours.end()) {
        next = t;
      } else {
        double xc[3], best = VTK_DOUBLE_MAX;
        M->GetPoint(c, xc);
        for (vtkIdType q : neighbours) {
          if (q == previous) continue;
          double xq[3];
          M->GetPoint(q, xq);
          const double step[3] = {xq[0] - xc[0], xq[1] - xc[1], xq[2] - xc[2]};
          if (vtkMath::Dot(dir, step) <= 0.0) continue;
          const double d2 = LineDistance2(xq, xs, xt);
          if (d2 < best) {
            best = d2;
            next = q;
          }
        }
      }
      // Each step moves strictly along dir, so the walk ends; the cap only guards bad input.
      if (next < 0 || static_cast<vtkIdType>(S.size()) > numPts) {
        failed = true;
        break;
      }
      S.push_back(next);
      previous = c;
      c = next;
    }
    if (failed) {
      qDebug("Can't follow edge");
      S.clear();
      dijkstra->SetStartVertex(s);
      dijkstra->SetEndVertex(t);
      dijkstra->Update();
      vtkIdList* ids = dijkstra->GetIdList();  // from t back to s
      for (vtkIdType k = ids->GetNumberOfIds() - 2; k >= 0; --k) S.push_back(ids->GetId(k));
    }
    E.insert(E.end(), S.begin(), S.end());
  }

  if (edges) {
    vtkNew<vtkCellArray> line;
    line->InsertNextCell(static_cast<vtkIdType>(E.size()), E.data());
    edges->SetPoints(M->GetPoints());
    edges->SetLines(line);
  }

  // Marks: layers grown from the loop, then the fill of one side.
  std::vector<int> cellMark(static_cast<size_t>(numCells), kUnvisited);
  std::vector<int> pointMark(static_cast<size_t>(numPts), kUnvisited);
  for (vtkIdType p : E) pointMark[static_cast<size_t>(p)] = 0;
  vtkIdType seed = -1;
  {
    std::vector<vtkIdType> front(E), nextFront;
    int layer = 1;
    while (!front.empty()) {
      nextFront.clear();
      for (vtkIdType p : front) {
        vtkIdType ncells;
        vtkIdType* cells;
        W->GetPointCells(p, ncells, cells);
        for (vtkIdType i = 0; i < ncells; ++i) {
          const vtkIdType cell = cells[i];
          if (cellMark[static_cast<size_t>(cell)] != kUnvisited) continue;
          cellMark[static_cast<size_t>(cell)] = layer;
          seed = cell;
          vtkIdType npts;
          const vtkIdType* pts;
          W->GetCellPoints(cell, npts, pts);
          for (vtkIdType k = 0; k < npts; ++k)
            if (pointMark[static_cast<size_t>(pts[k])] == kUnvisited) {
              pointMark[static_cast<size_t>(pts[k])] = 1;
              nextFront.push_back(pts[k]);
            }
        }
      }
      ++layer;
      front.swap(nextFront);
    }
  }
  // Components the loop never touched keep the unvisited mark: outside where the fill's side is
  // inside (largest and closest-point regions), inside where the marks are turned (smallest).
  if (SelectionMode == InsideClosestPointRegion) {
    // The fill starts from a cell of the mesh point nearest ClosestPoint (off the loop).
    double best = VTK_DOUBLE_MAX;
    vtkIdType nearest = -1;
    for (vtkIdType i = 0; i < numPts; ++i) {
      const int m = pointMark[static_cast<size_t>(i)];
      if (m == 0 || m == kUnvisited) continue;
      double x[3];
      M->GetPoint(i, x);
      const double d2 = vtkMath::Distance2BetweenPoints(x, ClosestPoint);
      if (d2 < best) {
        best = d2;
        nearest = i;
      }
    }
    if (nearest >= 0) {
      vtkIdType ncells;
      vtkIdType* cells;
      W->GetPointCells(nearest, ncells, cells);
      if (ncells > 0) seed = cells[0];
    }
  }
  const bool filled = seed >= 0 && cellMark[static_cast<size_t>(seed)] > 0;
  if (filled) {
    std::vector<vtkIdType> front{seed}, nextFront;
    cellMark[static_cast<size_t>(seed)] = -1;
    vtkNew<vtkIdList> across;
    while (!front.empty()) {
      nextFront.clear();
      for (vtkIdType cell : front) {
        vtkIdType npts;
        const vtkIdType* pts;
        W->GetCellPoints(cell, npts, pts);
        for (vtkIdType j = 0; j < npts; ++j) {
          const vtkIdType p = pts[j], q = pts[(j + 1) % npts];
          if (pointMark[static_cast<size_t>(p)] != 0) pointMark[static_cast<size_t>(p)] = -1;
          if (pointMark[static_cast<size_t>(p)] == 0 && pointMark[static_cast<size_t>(q)] == 0) continue;
          W->GetCellEdgeNeighbors(cell, p, q, across);
          for (vtkIdType k = 0; k < across->GetNumberOfIds(); ++k) {
            const vtkIdType other = across->GetId(k);
            if (cellMark[static_cast<size_t>(other)] == -1) continue;
            cellMark[static_cast<size_t>(other)] = -1;
            nextFront.push_back(other);
          }
        }
      }
      front.swap(nextFront);
    }
  }
  // A loop round a hole or a handle leaves the surface in one piece: the fill then holds every
  // cell it reached, so the largest region is all of them and the smallest none.
  DividesSurface = filled && LoopDividesSurface(W, E, cellMark) ? 1 : 0;
  if (!DividesSurface) vtkDebugMacro(<< "The loop does not divide the surface");
  // From here on a negative mark means inside, a positive one outside.
  if (SelectionMode == InsideSmallestRegion) {
    for (int& m : cellMark) m = -m;
    for (int& m : pointMark) m = -m;
  }

  if (GenerateSelectionScalars) {
    vtkNew<vtkFloatArray> scalars;
    scalars->SetNumberOfValues(numPts);
    float* value = scalars->GetPointer(0);
    // Points off the loop, in parallel: the distance to the two loop segments at the nearest
    // loop point.
    vtkNew<vtkPoints> loopPoints;
    loopPoints->SetDataTypeToFloat();
    loopPoints->DeepCopy(Loop);
    const float* L = static_cast<vtkFloatArray*>(loopPoints->GetData())->GetPointer(0);
    // A k-d tree of the loop: most mesh points lie far from the loop, where a bucket search
    // walks many empty buckets before it may stop; the tree answers them in a few steps.
    const LoopCloud cloud{L, static_cast<std::size_t>(n)};
    LoopTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    tree.buildIndex();
    vtkNew<vtkPoints> meshPoints;
    const float* X;
    if (auto* f = vtkFloatArray::SafeDownCast(M->GetPoints()->GetData())) {
      X = f->GetPointer(0);
    } else {
      meshPoints->SetDataTypeToFloat();
      meshPoints->DeepCopy(M->GetPoints());
      X = static_cast<vtkFloatArray*>(meshPoints->GetData())->GetPointer(0);
    }
    vtkSMPTools::For(0, numPts, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        const int m = pointMark[static_cast<size_t>(i)];
        if (m == 0) continue;
        const float* x = X + 3 * i;
        unsigned nearest = 0;
        float nearest2 = 0.0f;
        if (tree.knnSearch(x, 1, &nearest, &nearest2) == 0) {
          value[i] = 0.0f;
          continue;
        }
        const auto j = static_cast<vtkIdType>(nearest);
        const float* pj = L + 3 * j;
        const float* pp = L + 3 * ((j + n - 1) % n);
        const float* pn = L + 3 * ((j + 1) % n);
        float dp = SegmentDistance2(x, pp, pj);
        const float dn = SegmentDistance2(x, pj, pn);
        if (std::isnan(dp)) dp = FLT_MAX;
        const float best = std::isnan(dn) ? dp : std::min(dp, dn);
        value[i] = static_cast<float>(m) * std::sqrt(best);
      }
    });
    // Points of the edge path take the sign of their neighbour with the largest value.
    for (vtkIdType x : E) {
      double px[3];
      M->GetPoint(x, px);
      double d2 = VTK_DOUBLE_MAX, cp[3] = {px[0], px[1], px[2]};
      for (vtkIdType j = 0; j < n; ++j) {
        double a[3], b[3], t, closest[3];
        Loop->GetPoint(j, a);
        Loop->GetPoint((j + 1) % n, b);
        const double dist = vtkLine::DistanceToLine(px, a, b, t, closest);
        if (dist < d2) {
          d2 = dist;
          std::copy(closest, closest + 3, cp);
        }
      }
      const double d = std::sqrt(d2);
      PointNeighbours(W, x, neighbours);
      vtkIdType q = -1;
      float largest = 0.0f;
      for (vtkIdType r : neighbours)
        if (pointMark[static_cast<size_t>(r)] != 0 && std::fabs(value[r]) > largest) {
          largest = std::fabs(value[r]);
          q = r;
        }
      if (q < 0) {
        value[x] = static_cast<float>(d);
        continue;
      }
      double pq[3];
      M->GetPoint(q, pq);
      const double mq = pointMark[static_cast<size_t>(q)];
      value[x] = static_cast<float>(vtkMath::Distance2BetweenPoints(pq, cp) >
                                            vtkMath::Distance2BetweenPoints(pq, px)
                                        ? mq * d
                                        : -mq * d);
    }
    output->CopyStructure(W);
    output->GetPointData()->PassData(M->GetPointData());
    output->GetPointData()->SetScalars(scalars);
    output->GetCellData()->PassData(M->GetCellData());
    return 1;
  }

  // The cell outputs; InsideOut swaps the two sides.
  auto cellsWhere = [&](bool inside) {
    vtkNew<vtkCellArray> polys;
    polys->AllocateEstimate(numCells / 2, 3);
    for (vtkIdType c = 0; c < numCells; ++c) {
      if ((cellMark[static_cast<size_t>(c)] < 0) != inside) continue;
      vtkIdType npts;
      const vtkIdType* pts;
      W->GetCellPoints(c, npts, pts);
      polys->InsertNextCell(npts, pts);
    }
    return vtkSmartPointer<vtkCellArray>(polys.GetPointer());
  };
  output->SetPoints(M->GetPoints());
  output->SetPolys(cellsWhere(!InsideOut));
  output->GetPointData()->PassData(M->GetPointData());
  if (GenerateUnselectedOutput && unselected) {
    unselected->SetPoints(M->GetPoints());
    unselected->SetPolys(cellsWhere(InsideOut != 0));
    unselected->GetPointData()->PassData(M->GetPointData());
  }
  return 1;
}

void vtkSelectPolyData2::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  static const char* modes[] = {"InsideSmallestRegion", "InsideLargestRegion", "InsideClosestPointRegion"};
  os << indent << "Generate Unselected Output: " << (GenerateUnselectedOutput ? "On\n" : "Off\n");
  os << indent << "Inside Mode: " << modes[SelectionMode] << "\n";
  os << indent << "Closest Point: (" << ClosestPoint[0] << ", " << ClosestPoint[1] << ", "
     << ClosestPoint[2] << ")\n";
  os << indent << "Generate Selection Scalars: " << (GenerateSelectionScalars ? "On\n" : "Off\n");
  os << indent << "Inside Out: " << (InsideOut ? "On\n" : "Off\n");
  if (Loop)
    os << indent << "Loop of " << Loop->GetNumberOfPoints() << "points defined\n";
  else
    os << indent << "Loop not defined\n";
}
