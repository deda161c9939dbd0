// The fast-marching distances and paths on real scanned meshes (Debian's libcgal-demo data),
// judged by CGAL's exact surface shortest paths.

#include "MeshChecks.h"
#include "vtkFastMarchingGeodesicDistance.h"
#include "vtkFastMarchingGeodesicPath.h"
#include "vtkSelectPolyData2.h"
#include "xDijkstraGraphGeodesicPath.h"
#include "xArchivedMeshes.h"

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_shortest_path.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkLine.h>
#include <vtkMassProperties.h>
#include <vtkPolyDataNormals.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;
using ShortestPath = CGAL::Surface_mesh_shortest_path<CGAL::Surface_mesh_shortest_path_traits<Kernel, Surface>>;

// One mesh of the archive, read by CGAL, and the same mesh as float polydata.
struct RealMesh {
  // Vertex i here and point i of the polydata are the same vertex, which lets exact and marched
  // distances be compared by index.
  Surface surface;
  vtkSmartPointer<vtkPolyData> poly;
};

// Returns false when the archive entry cannot be unpacked or CGAL cannot read it; the polydata is
// then not created, so callers must assert the result before using it.
bool Load(const QTemporaryDir& dir, const std::string& name, RealMesh& out) {
  const QString path = vltest::UnpackArchivedMesh(dir, name);
  if (path.isEmpty() || !CGAL::IO::read_polygon_mesh(path.toStdString(), out.surface)) return false;
  out.poly = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  // The filters thus see coordinates rounded to float while CGAL keeps its doubles, a difference
  // far below the percentages tolerated in the tests.
  points->SetDataTypeToFloat();
  for (auto v : out.surface.vertices()) {
    const auto& p = out.surface.point(v);
    points->InsertNextPoint(p.x(), p.y(), p.z());
  }
  vtkNew<vtkCellArray> polys;
  for (auto f : out.surface.faces()) {
    vtkIdType ids[3], k = 0;
    // The mesh is taken to consist of triangles. The modulo only keeps the index within the three
    // slots; a fourth corner would overwrite the first.
    for (auto v : CGAL::vertices_around_face(out.surface.halfedge(f), out.surface)) ids[k++ % 3] = v;
    polys->InsertNextCell(3, ids);
  }
  out.poly->SetPoints(points);
  out.poly->SetPolys(polys);
  return true;
}

// Entry i of the result is the distance along the surface from the seed to vertex i. The sequence
// tree is rebuilt on each call, which makes this the costly part of the tests.
std::vector<double> ExactDistances(const Surface& surface, vtkIdType seed) {
  ShortestPath exact(surface);
  exact.add_source_point(Surface::Vertex_index(static_cast<Surface::size_type>(seed)));
  exact.build_sequence_tree();
  std::vector<double> d;
  for (auto v : surface.vertices()) d.push_back(exact.shortest_distance_to_source_points(v).first);
  return d;
}

}  // namespace

TEST(GeodesicExactPeer, MarchedDistancesStayWithinAFewPerCentOfTheExactOnes) {
  QTemporaryDir dir;
  for (const char* name : {"head.off", "femur.off"}) {
    SCOPED_TRACE(name);
    RealMesh mesh;
    ASSERT_TRUE(Load(dir, name, mesh)) << "libcgal-demo's data archive is needed";
    const std::vector<double> exact = ExactDistances(mesh.surface, 0);
    vtkNew<vtkFastMarchingGeodesicDistance> marching;
    marching->SetInputData(mesh.poly);
    vtkNew<vtkIdList> seeds;
    seeds->InsertNextId(0);
    marching->SetSeeds(seeds);
    marching->SetFieldDataName("Weights");
    marching->GenerateDistanceArrayOn();
    marching->Update();
    // The name has to be the one set as field data name above, otherwise the lookup gives null.
    auto* w = vtkFloatArray::SafeDownCast(marching->GetOutput()->GetPointData()->GetArray("Weights"));
    ASSERT_NE(w, nullptr);
    double largest = 0.0;
    for (double d : exact) largest = std::max(largest, d);
    double sum = 0.0, worst = 0.0;
    int counted = 0;
    for (size_t i = 0; i < exact.size(); ++i) {
      // This also skips the seed itself, whose exact distance of 0 would be a divisor below. If
      // the largest distance is 200, vertices nearer than 20 are left out.
      if (exact[i] < 0.1 * largest) continue;  // near the seed the relative error means little
      const double relative = std::fabs(w->GetValue(static_cast<vtkIdType>(i)) - exact[i]) / exact[i];
      sum += relative;
      worst = std::max(worst, relative);
      ++counted;
    }
    // Guards the mean against an empty or tiny sample.
    ASSERT_GT(counted, 100);
    // First order on coarse scans (about 2000 to 4000 vertices).
    EXPECT_LT(sum / counted, 0.03);
    EXPECT_LT(worst, 0.08);
  }
}

TEST(GeodesicExactPeer, FirstOrderPathIsAtOrJustAboveTheExactLength) {
  QTemporaryDir dir;
  RealMesh mesh;
  ASSERT_TRUE(Load(dir, "head.off", mesh)) << "libcgal-demo's data archive is needed";
  const vtkIdType n = mesh.poly->GetNumberOfPoints();
  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(mesh.poly);
  for (vtkIdType k = 0; k < 6; ++k) {
    // Large multipliers scatter the pairs over the mesh yet keep them repeatable. With n = 2000, k
    // = 1 gives 1919 and 742.
    const vtkIdType begin = (k * 7919) % n, end = (k * 104729 + 13) % n;
    // Distance is symmetric, so the tree can be rooted at the end and read at the beginning, just
    // as the path filter is seeded at the end.
    const double exact = ExactDistances(mesh.surface, end)[static_cast<size_t>(begin)];
    vtkNew<vtkIdList> seeds;
    seeds->InsertNextId(end);
    path->SetSeeds(seeds);
    path->SetBeginPointId(begin);
    path->Modified();
    path->Update();
    SCOPED_TRACE(testing::Message() << begin << " to " << end << ", exact " << exact);
    // A path on the surface cannot beat the exact one, so the 1 % below is only numerical slack.
    // For an exact length of 100 the result must lie between 99 and 105.
    EXPECT_GE(path->GetGeodesicLength(), 0.99 * exact);
    EXPECT_LE(path->GetGeodesicLength(), 1.05 * exact);
    // Order 0 runs over mesh vertices: never shorter than the shortest edge path.
    path->SetInterpolationOrder(0);
    path->Update();
    vtkIdList* vertices = path->GetZerothOrderPathPointIds();
    vtkNew<xDijkstraGraphGeodesicPath> graph;
    graph->SetInputData(mesh.poly);
    graph->SetStartVertex(begin);
    // The graph search ends at the last vertex the path really reached, so both lengths span the
    // same two vertices.
    graph->SetEndVertex(vertices->GetId(vertices->GetNumberOfIds() - 1));
    graph->StopWhenEndReachedOn();
    graph->Update();
    vtkNew<vtkDoubleArray> cost;
    graph->GetCumulativeWeights(cost);
    // The search stops once its end vertex is settled, so the weight read at that vertex is final;
    // the small constant absorbs rounding.
    EXPECT_GE(path->GetGeodesicLength(), cost->GetValue(graph->GetEndVertex()) - 1e-4);
    // The filter is reused for the next pair, which must start at first order again.
    path->SetInterpolationOrder(1);
  }
}

// The planner's region cut on a real scan: a loop of geodesic segments through points around a
// vertex, the smaller side selected and clipped at 0; the cut's border lies on the loop.
TEST(GeodesicExactPeer, RegionCutOfAScanHasItsBorderOnTheLoop) {
  QTemporaryDir dir;
  RealMesh mesh;
  ASSERT_TRUE(Load(dir, "head.off", mesh)) << "libcgal-demo's data archive is needed";
  vtkPolyData* head = mesh.poly;
  // Any mesh used here needs more than 700 vertices.
  const vtkIdType centre = 700;
  // Points at about a fifth of the largest distance from the centre, around it in its tangent
  // plane.
  vtkNew<vtkFastMarchingGeodesicDistance> marching;
  marching->SetInputData(head);
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(centre);
  marching->SetSeeds(seeds);
  marching->SetFieldDataName("Weights");
  marching->GenerateDistanceArrayOn();
  marching->Update();
  auto* w = vtkFloatArray::SafeDownCast(marching->GetOutput()->GetPointData()->GetArray("Weights"));
  const double radius = 0.2 * marching->GetMaximumDistance();
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(head);
  normals->Update();
  double c[3], n[3], u[3], v[3];
  head->GetPoint(centre, c);
  normals->GetOutput()->GetPointData()->GetNormals()->GetTuple(centre, n);
  // u and v span the tangent plane at the centre, so that the angle of each ring point can be
  // measured around the normal.
  vtkMath::Perpendiculars(n, u, v, 0.0);
  std::vector<std::pair<double, vtkIdType>> ring;
  for (vtkIdType i = 0; i < head->GetNumberOfPoints(); ++i)
    if (std::fabs(w->GetValue(i) - radius) < 0.05 * radius) {
      double p[3];
      head->GetPoint(i, p);
      const double d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
      // The angle comes first in the pair, so sorting puts the ring points in order around the
      // centre. With a radius of 20, the ring holds vertices at distances between 19 and 21.
      ring.emplace_back(std::atan2(vtkMath::Dot(d, v), vtkMath::Dot(d, u)), i);
    }
  std::sort(ring.begin(), ring.end());
  std::vector<vtkIdType> corners;
  // Corners are spaced by rank, not by angle: 100 ring points give entries 0, 12, 25, 37, 50, 62,
  // 75 and 87. Fewer than eight points could not give distinct corners.
  for (size_t k = 0; k < 8; ++k) corners.push_back(ring[k * ring.size() / 8].second);

  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(head);
  for (size_t k = 0; k < corners.size(); ++k) {
    vtkNew<vtkIdList> end;
    // The modulo leads the eighth segment back to the first corner and closes the loop.
    end->InsertNextId(corners[(k + 1) % corners.size()]);
    path->SetSeeds(end);
    path->SetBeginPointId(corners[k]);
    path->Modified();
    path->Update();
    vtkPoints* segment = path->GetOutput()->GetPoints();
    ASSERT_NE(segment, nullptr);
    // The last point of a segment is left out because the next segment starts there; keeping it
    // would put zero-length edges into the loop.
    for (vtkIdType i = 0; i + 1 < segment->GetNumberOfPoints(); ++i) loop->InsertNextPoint(segment->GetPoint(i));
  }
  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(head);
  select->SetLoop(loop);
  select->GenerateSelectionScalarsOn();
  select->SetSelectionModeToSmallestRegion();
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputConnection(select->GetOutputPort());
  // The selected side carries negative scalars, so the clip has to keep what lies below 0 instead
  // of above it.
  clip->InsideOutOn();
  clip->Update();
  vtkNew<vtkMassProperties> area;
  area->SetInputData(clip->GetOutput());
  area->Update();
  // A flat disc of this radius is the yardstick: for a radius of 20 its area is about 1257, and
  // the cut must have between 628 and 2513. Keeping the large remainder of the head would break
  // the upper bound.
  EXPECT_GT(area->GetSurfaceArea(), 0.5 * vtkMath::Pi() * radius * radius);
  EXPECT_LT(area->GetSurfaceArea(), 2.0 * vtkMath::Pi() * radius * radius);
  const vtkSmartPointer<vtkPolyData> rim = vltest::BoundaryEdges(clip->GetOutput());
  // With no border points the worst distance would stay 0 and the final check would pass without
  // testing anything.
  ASSERT_GT(rim->GetNumberOfPoints(), 20);
  double worst = 0.0;
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    double x[3], best = VTK_DOUBLE_MAX;
    rim->GetPoint(i, x);
    for (vtkIdType j = 0; j < loop->GetNumberOfPoints(); ++j) {
      double a[3], b[3], t, closest[3];
      loop->GetPoint(j, a);
      loop->GetPoint((j + 1) % loop->GetNumberOfPoints(), b);
      // DistanceToLine returns the squared distance to the finite segment, so the minimum is taken
      // over squares and the root only once per border point.
      best = std::min(best, vtkLine::DistanceToLine(x, a, b, t, closest));
    }
    worst = std::max(worst, std::sqrt(best));
  }
  // The clip runs through the triangles the loop crosses: within half an edge of it.
  double edges = 0.0;
  for (vtkIdType t = 0; t < head->GetNumberOfCells(); ++t) {
    vtkIdType np;
    const vtkIdType* ids;
    head->GetCellPoints(t, np, ids);
    for (int k = 0; k < 3; ++k) {
      double a[3], b[3];
      head->GetPoint(ids[k], a);
      head->GetPoint(ids[(k + 1) % 3], b);
      edges += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
  }
  // Each triangle adds its three edges, so an edge shared by two triangles counts twice in both
  // the sum and the divisor. On a closed mesh this is the plain mean edge length.
  const double meanEdge = edges / (3.0 * head->GetNumberOfCells());
  EXPECT_LT(worst, 0.5 * meanEdge);
}
