// Regions against vtkPolyDataConnectivityFilter.

#include <gtest/gtest.h>
#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <vector>

#include "xMeshRegions.h"
#include "xPolyData.h"

namespace {

// The spheres have radius 0.5 and centres 10 apart, so they share no points and form three
// regions. A sphere of resolution r has 2r(r - 2) triangles: 96, 720 and 240 in the order they are
// appended.
vtkSmartPointer<xPolyData> ThreeSpheres() {
  vtkNew<vtkAppendPolyData> append;
  const int resolutions[3] = {8, 20, 12};
  for (int i = 0; i < 3; ++i) {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(resolutions[i]);
    sphere->SetPhiResolution(resolutions[i]);
    sphere->SetCenter(10.0 * i, 0, 0);
    sphere->Update();
    // The filter holds a reference to the output, so the data outlives the sphere source of this
    // round.
    append->AddInputData(sphere->GetOutput());
  }
  append->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(append->GetOutput());
  return mesh;
}

}  // namespace

TEST(xMeshRegionsTest, RegionsMatchVtkConnectivity) {
  auto mesh = ThreeSpheres();
  vtkNew<vtkPolyDataConnectivityFilter> connectivity;
  connectivity->SetInputData(mesh);
  connectivity->SetExtractionModeToLargestRegion();
  connectivity->Update();

  std::vector<std::int64_t> labels(size_t(mesh->GetNumberOfPolys()), -1);
  std::vector<RegionInfo> regions;
  // With null as the last argument there is no nearest region to report, and the return value is
  // -1.
  EXPECT_EQ(LabelRegions(mesh, labels, regions, nullptr), -1);
  ASSERT_EQ(regions.size(), size_t(connectivity->GetNumberOfExtractedRegions()));
  // Regions come sorted by size, largest first, while the label keeps the number from before
  // sorting: the 720 triangles were appended second, so label 1.
  EXPECT_EQ(regions[0].label, 1);  // the finest sphere is the largest
  EXPECT_GE(regions[0].size, regions[1].size);

  auto largest = vtkSmartPointer<xPolyData>::New();
  ExtractLargestRegion(mesh, largest);
  EXPECT_EQ(largest->GetNumberOfPolys(), connectivity->GetOutput()->GetNumberOfPolys());
  // Points of the other spheres are dropped, not just their triangles: 18 rings of 20 points and
  // two poles leave 362.
  EXPECT_EQ(largest->GetNumberOfPoints(), 20 * 18 + 2);

  auto nearest = vtkSmartPointer<xPolyData>::New();
  // This position is on the third sphere's surface, at 20 + 0.5.
  const float position[3] = {20.5f, 0, 0};
  ExtractRegionNearestPoint(mesh, nearest, position);
  EXPECT_NEAR(nearest->GetCenter()[0], 20, 1e-5);

  std::vector<vtkSmartPointer<xPolyData>> pieces;
  SplitRegionsShared(mesh, pieces);
  ASSERT_EQ(pieces.size(), 3u);
  vtkIdType total = 0;
  for (auto& piece : pieces) total += piece->GetNumberOfPolys();
  EXPECT_EQ(total, mesh->GetNumberOfPolys());
  // This variant hands out raw pointers that the caller owns, hence the Delete calls at the end;
  // the order of the pieces matches the shared variant.
  std::vector<xPolyData*> raw;
  SplitRegions(mesh, raw);
  ASSERT_EQ(raw.size(), 3u);
  EXPECT_EQ(raw[0]->GetNumberOfPolys(), pieces[0]->GetNumberOfPolys());
  for (xPolyData* piece : raw) piece->Delete();
}

TEST(xMeshRegionsTest, ALoneTriangleCanBeTheNearestRegion) {
  auto mesh = ThreeSpheres();
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType a = points->InsertNextPoint(50, 0, 0);
  const vtkIdType b = points->InsertNextPoint(51, 0, 0);
  const vtkIdType c = points->InsertNextPoint(50, 1, 0);
  const vtkIdType ids[3] = {a, b, c};
  // The triangle goes straight into the mesh's own arrays. Its points are new, so it is a region
  // of its own, far from the spheres, which end at x = 20.5.
  mesh->GetPolys()->InsertNextCell(3, ids);
  auto nearest = vtkSmartPointer<xPolyData>::New();
  const float position[3] = {50, 0, 0.1f};
  ExtractRegionNearestPoint(mesh, nearest, position);
  EXPECT_EQ(nearest->GetNumberOfPolys(), 1);
  EXPECT_EQ(nearest->GetNumberOfPoints(), 3);
}

TEST(xMeshRegionsTest, RemoveCellsUsingPointOfAFan) {
  // Six triangles around point 0 and one more beyond the rim.
  auto mesh = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  for (int i = 0; i < 6; ++i) {
    points->InsertNextPoint(std::cos(i * M_PI / 3), std::sin(i * M_PI / 3), 0);
  }
  points->InsertNextPoint(2, 0, 0);
  vtkNew<vtkCellArray> polys;
  for (vtkIdType i = 0; i < 6; ++i) {
    // The modulo closes the fan: i = 5 gives the triangle (0, 6, 1).
    const vtkIdType t[3] = {0, 1 + i, 1 + (i + 1) % 6};
    polys->InsertNextCell(3, t);
  }
  // It shares the edge 1-2 with the fan but doesn't use point 0, so it has to survive the removal.
  const vtkIdType outer[3] = {1, 7, 2};
  polys->InsertNextCell(3, outer);
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  // A rim line through the last points: after the points are renumbered its ids would point
  // past the end.
  vtkNew<vtkCellArray> lines;
  const vtkIdType rim[3] = {5, 6, 7};
  lines->InsertNextCell(3, rim);
  mesh->SetLines(lines);
  // The six fan triangles go, and with them points 0, 3, 4, 5 and 6, which nothing uses any more;
  // of 8 points 3 stay.
  RemoveCellsUsingPoint(mesh, 0);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 1);
  EXPECT_EQ(mesh->GetNumberOfPoints(), 3);
  EXPECT_EQ(mesh->GetNumberOfLines(), 0);
  EXPECT_EQ(mesh->GetNumberOfCells(), 1);
  const vtkIdType* ids = nullptr;
  vtkIdType n = 0;
  // vtkPolyData numbers lines before polygons, so cell 0 is the triangle only because the lines
  // are gone.
  mesh->GetCellPoints(0, n, ids);
  ASSERT_EQ(n, 3);
  for (vtkIdType k = 0; k < n; ++k) EXPECT_LT(ids[k], mesh->GetNumberOfPoints());
  // The outer triangle keeps its corners (1, 0, 0), (2, 0, 0) and (0.5, 0.866, 0).
  double p[3];
  // The corner order is kept through the renumbering, so the second corner is still the former
  // point 7.
  mesh->GetPoint(ids[1], p);
  EXPECT_DOUBLE_EQ(p[0], 2.0);
}
