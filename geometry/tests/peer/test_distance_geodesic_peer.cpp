// The distance map, inside flags, graph distances and edge splits judged by independent tools:
// VTK's implicit poly-data distance, CGAL's side-of-mesh test, VTK's Dijkstra path, VTK's feature
// edges and admesh.

#include "MeshChecks.h"
#include "xDistanceMap.h"
#include "xGraphDistance.h"
#include "xInsideFlags.h"
#include "xSplitLongEdges.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkDoubleArray.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMassProperties.h>
#include <vtkPointData.h>
#include <vtkSTLWriter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

// The cube source gives each face its own four corners. Merging equal points turns those 24 into 8
// shared ones, without which the box would be six loose faces and neither closed nor usable for an
// inside test. The point data is dropped because normals made per face no longer fit a shared
// corner.
vtkSmartPointer<vtkPolyData> Cleaned(vtkAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->SetOutputPointsPrecision(vtkAlgorithm::SINGLE_PRECISION);
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(clean->GetOutput());
  mesh->GetPointData()->Initialize();
  return mesh;
}

// A unit-free box turned off the grid axes: lines through its edges and corners are rare, but
// its faces cross grid lines at every angle.
vtkSmartPointer<vtkPolyData> TurnedBox() {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(6);
  cube->SetYLength(4);
  cube->SetZLength(3);
  vtkNew<vtkTransform> turn;
  // vtkTransform premultiplies by default, so the points are turned about x first and about z
  // second, the reverse of the order of the calls.
  turn->RotateZ(30);
  turn->RotateX(20);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputConnection(cube->GetOutputPort());
  moved->SetTransform(turn);
  return Cleaned(moved);
}

// Takes triangles only: the first three ids of a cell are used, whatever its size. v maps a VTK
// point id to the CGAL vertex, which keeps the faces' winding and so the mesh's orientation.
Mesh ToCgal(vtkPolyData* mesh) {
  Mesh out;
  std::vector<Mesh::Vertex_index> v;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    v.push_back(out.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
  }
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType n;
    const vtkIdType* ids;
    mesh->GetCellPoints(c, n, ids);
    out.add_face(v[static_cast<size_t>(ids[0])], v[static_cast<size_t>(ids[1])],
                 v[static_cast<size_t>(ids[2])]);
  }
  return out;
}

// A cube of n points per axis with both ends included, hence n - 1 steps; n must be at least 2.
// Grid(31, -4.5, 4.5) has a spacing of 0.3. The scalars are allocated but not filled.
vtkSmartPointer<vtkImageData> Grid(int n, double lo, double hi) {
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->SetOrigin(lo, lo, lo);
  const double s = (hi - lo) / (n - 1);
  grid->SetSpacing(s, s, s);
  grid->SetDimensions(n, n, n);
  grid->AllocateScalars(VTK_DOUBLE, 1);
  return grid;
}

}  // namespace

TEST(xDistanceGeodesicPeer, InsideFlagsAgreeWithCgalSideOfMesh) {
  for (auto mesh : {TurnedBox(), xtest::Sphere(3.0, 24)}) {
    Mesh cgal = ToCgal(mesh);
    CGAL::Side_of_triangle_mesh<Mesh, Kernel> side(cgal);
    // Index 15 of 31 falls on -4.5 + 15 * 0.3 = 0, which puts grid lines on the axes. Both
    // surfaces fit inside: the box's corners are 3.9 from the centre, the sphere reaches 3.
    auto grid = Grid(31, -4.5, 4.5);  // lines through the sphere's poles among them
    std::vector<std::uint8_t> flags;
    ComputeInsideFlags(grid, mesh, flags);
    ASSERT_EQ(flags.size(), static_cast<size_t>(grid->GetNumberOfPoints()));
    int disagreements = 0, inside = 0;
    for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u) {
      double p[3];
      grid->GetPoint(u, p);
      const auto where = side(Kernel::Point_3(p[0], p[1], p[2]));
      // A point on the surface is neither inside nor outside, so either flag is accepted there.
      if (where == CGAL::ON_BOUNDARY) continue;
      const bool expected = where == CGAL::ON_BOUNDED_SIDE;
      inside += expected;
      if (expected != (flags[static_cast<size_t>(u)] == 1)) ++disagreements;
    }
    // Guards against a grid that misses the mesh, where all flags would agree on outside. The box
    // of volume 72 should hold about 72 / 0.027, some 2700 points.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(disagreements, 0);
  }
}

TEST(xDistanceGeodesicPeer, DistanceMapAgreesWithImplicitPolyDataDistance) {
  auto mesh = TurnedBox();
  auto grid = Grid(25, -5.0, 5.0);
  vtkNew<xDistanceMap> map;
  map->SetSignedDistance(1);
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  map->SetInputData(mesh);
  // The bounds and dimensions come from the grid itself and must not be adjusted, or the samples
  // would no longer sit at the points where the reference is evaluated below.
  map->AdjustBoundsOff();
  map->SetModelBounds(grid->GetBounds());
  map->SetSampleDimensions(grid->GetDimensions());
  map->SetMaximumDistance(1.0);
  map->SetCapValue(1e3);
  // The map writes into this grid, so the comparison reads its values from there and not from the
  // filter's output.
  map->SetOutputImage(grid);
  map->Update();
  vtkNew<vtkImplicitPolyDataDistance> reference;
  reference->SetInput(mesh);
  double worst = 0.0;
  // No point is left out, however far it lies from the box. A grid corner is 8.66 from the centre
  // and so at least 4.7 from the surface, beyond the maximum distance of 1; a clamped value or the
  // cap of 1e3 there would fail the test.
  for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u) {
    double p[3];
    grid->GetPoint(u, p);
    // Both values are signed, so an opposite sign inside the box would show up as an error of
    // twice the distance.
    worst = std::max(worst, std::fabs(grid->GetPointData()->GetScalars()->GetTuple1(u) -
                                      reference->EvaluateFunction(p)));
  }
  EXPECT_LT(worst, 1e-4);
}

TEST(xDistanceGeodesicPeer, GraphDistanceIsAtLeastTheDijkstraPathLength) {
  auto sphere = xtest::Sphere(4.0, 20);
  vtkNew<vtkIdTypeArray> seeds;
  seeds->InsertNextValue(0);
  std::unique_ptr<xMeshTopology> topology;
  // The distances are written through a bare pointer, so the buffer must already hold one float
  // per point.
  std::vector<float> d(static_cast<size_t>(sphere->GetNumberOfPoints()));
  ComputeGraphDistanceFromSeeds(sphere, topology, seeds, d.data(), 1e6f, -1.f);
  // Dijkstra's cumulative weights: the shortest edge-path length from the start to every point.
  vtkNew<vtkDijkstraGraphGeodesicPath> dijkstra;
  dijkstra->SetInputData(sphere);
  dijkstra->SetStartVertex(0);
  dijkstra->SetEndVertex(sphere->GetNumberOfPoints() - 1);
  // An end vertex has to be named, but the search must not stop there: the cumulative weights are
  // needed for every point.
  dijkstra->StopWhenEndReachedOff();
  dijkstra->Update();
  vtkNew<vtkDoubleArray> shortest;
  dijkstra->GetCumulativeWeights(shortest);
  ASSERT_EQ(shortest->GetNumberOfTuples(), sphere->GetNumberOfPoints());
  // Point 0 is the seed with path length 0 and would fail the check for a positive length, which
  // in turn catches points Dijkstra did not reach.
  for (vtkIdType i = 1; i < sphere->GetNumberOfPoints(); ++i) {
    const double length = shortest->GetValue(i);
    ASSERT_GT(length, 0.0) << i;
    // The shortest edge path is the lower bound, loosened by 1e-5 for the float result. For a path
    // of 10 the distance may lie between 9.9999 and 15.
    EXPECT_GE(d[static_cast<size_t>(i)], length * (1.0 - 1e-5)) << i;
    EXPECT_LE(d[static_cast<size_t>(i)], 1.5 * length) << i;
  }
}

TEST(xDistanceGeodesicPeer, SplitsKeepAClosedMeshClosed) {
  auto box = TurnedBox();
  vtkNew<vtkMassProperties> before;
  before->SetInputData(box);
  before->Update();
  // SplitLongEdges changes the box in place, so its area and volume have to be taken before the
  // call. They are 108 and 72, which makes the tolerances below about 0.11 and 0.07.
  const double area = before->GetSurfaceArea(), volume = before->GetVolume();
  std::vector<std::uint8_t> mask;
  SplitLongEdges(box, mask, nullptr, 0.5f, 8);
  // Boundary and non-manifold edges are counted together. An edge split in one triangle but not in
  // its neighbour would leave open edges here, even though the area stayed right.
  EXPECT_EQ(vltest::BoundaryEdges(box, vltest::kWithNonManifold)->GetNumberOfCells(), 0);
  vtkNew<vtkMassProperties> after;
  after->SetInputData(box);
  after->Update();
  EXPECT_NEAR(after->GetSurfaceArea(), area, 1e-3 * area);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString stl = dir.filePath("split.stl");
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(box);
  writer->SetFileName(stl.toLocal8Bit().constData());
  writer->SetFileTypeToBinary();
  writer->Write();
  QProcess admesh;
  admesh.start("admesh", {stl});
  // False after a minute, and also when admesh could not be started. The exit code checked below
  // has a meaning only after a normal exit.
  ASSERT_TRUE(admesh.waitForFinished(60000));
  ASSERT_EQ(admesh.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(admesh.exitCode(), 0);
  const QString report = QString::fromLocal8Bit(admesh.readAllStandardOutput());
  // An STL file holds loose facets, so admesh pairs their edges by coordinates. Zero edges fixed
  // means it found the partners without having to move points together.
  EXPECT_TRUE(report.contains(QRegularExpression("Edges fixed\\s*:\\s*0")));
  EXPECT_TRUE(report.contains(QRegularExpression("Backwards edges\\s*:\\s*0")));
  // The report gives the number of parts and the volume one after the other; they become captures
  // 1 and 2.
  const QRegularExpressionMatch match =
      QRegularExpression("Number of parts\\s*:\\s*(\\d+)\\s+Volume\\s*:\\s*([-0-9.eE+]+)").match(report);
  ASSERT_TRUE(match.hasMatch()) << report.toStdString();
  EXPECT_EQ(match.captured(1).toInt(), 1);
  // The sign is dropped, so this judges the size of the volume and not which way the facets face.
  EXPECT_NEAR(std::fabs(match.captured(2).toDouble()), volume, 1e-3 * volume);
}
