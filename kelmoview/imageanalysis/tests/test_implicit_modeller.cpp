// xImplicitModeller's per-voxel mode: signed distances of closed meshes with outward normals
// against their analytic distance, through both closest-triangle searches (the centre search on a
// finely triangulated sphere, the cell-locator search on a coarse box) and with one or several
// threads (z slabs with clipped pieces); the value rules of the output types, the choice between
// the searches at its boundary, the voxel mask, capping and the per-cell mode.

#include "xImplicitModeller.h"

#include <gtest/gtest.h>

#include "VtkMessageCatcher.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCubeSource.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kRadius = 10;
constexpr double kHalfEdge = 8;
constexpr double kReach = 3;  // the modeller's maximum distance, absolute

vtkSmartPointer<vtkPolyData> WithCellNormals(vtkAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->SplittingOff();
  normals->ComputeCellNormalsOn();
  normals->Update();
  vtkSmartPointer<vtkPolyData> mesh = normals->GetOutput();
  return mesh;
}

vtkSmartPointer<vtkPolyData> FineSphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(kRadius);
  sphere->SetThetaResolution(180);
  sphere->SetPhiResolution(180);
  return WithCellNormals(sphere);
}

vtkSmartPointer<vtkPolyData> CoarseBox() {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(2 * kHalfEdge);
  cube->SetYLength(2 * kHalfEdge);
  cube->SetZLength(2 * kHalfEdge);
  return WithCellNormals(cube);
}

double SphereDistance(const double x[3]) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) - kRadius; }

double BoxDistance(const double x[3]) {
  double outside = 0, inside = -1e300;
  for (int i = 0; i < 3; ++i) {
    const double q = std::fabs(x[i]) - kHalfEdge;
    outside += std::max(q, 0.0) * std::max(q, 0.0);
    inside = std::max(inside, q);
  }
  return inside > 0 ? std::sqrt(outside) : inside;
}

struct Case {
  std::string name;
  std::function<vtkSmartPointer<vtkPolyData>()> mesh;
  std::function<double(const double[3])> distance;
  double tolerance;  // the sphere's facets lie inside the true sphere
  int threads;
};

// The grid [-h, h]^3 with n samples per axis, per-voxel mode, the absolute reach `reach`.
void UnitGrid(xImplicitModeller* m, double h, int n, double reach) {
  m->AdjustBoundsOff();
  m->SetModelBounds(-h, h, -h, h, -h, h);
  m->SetSampleDimensions(n, n, n);
  m->SetMaximumDistance(reach / (2 * h));
  m->SetProcessModeToPerVoxel();
}

std::vector<double> Values(vtkImageData* image) {
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  std::vector<double> values(static_cast<size_t>(scalars->GetNumberOfTuples()));
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i) values[static_cast<size_t>(i)] = scalars->GetComponent(i, 0);
  return values;
}

// Two triangles meeting at the origin in the plane z = 0, their centres (±0.125, 0, 0): the
// widest spacing of neighbouring centres is 0.25, exactly, so half of it is 0.125.
vtkSmartPointer<vtkPolyData> TwoTriangles() {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const double xyz[5][3] = {{0, 0, 0}, {0.1875, 0.1875, 0}, {0.1875, -0.1875, 0}, {-0.1875, 0.1875, 0}, {-0.1875, -0.1875, 0}};
  for (const auto& p : xyz) points->InsertNextPoint(p);
  vtkNew<vtkCellArray> polys;
  const vtkIdType a[3] = {0, 2, 1}, b[3] = {0, 3, 4};
  polys->InsertNextCell(3, a);
  polys->InsertNextCell(3, b);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

}  // namespace

TEST(ImplicitModeller, SignedDistancesMatchTheAnalyticDistanceWithinReach) {
  const Case cases[] = {
      {"sphere, centre search, 1 thread", FineSphere, SphereDistance, 0.01, 1},
      {"sphere, centre search, 4 threads", FineSphere, SphereDistance, 0.01, 4},
      {"box, cell-locator search, 1 thread", CoarseBox, BoxDistance, 1e-9, 1},
      {"box, cell-locator search, 5 threads", CoarseBox, BoxDistance, 1e-9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkSmartPointer<vtkPolyData> mesh = c.mesh();
    const double cap = 1000;
    vtkNew<xImplicitModeller> modeller;
    modeller->SetSignedDistance(1);
    modeller->SetOutputScalarTypeToDouble();
    modeller->SetCapping(0);
    modeller->SetInputData(mesh);
    modeller->AdjustBoundsOff();
    modeller->SetModelBounds(-15, 15, -15, 15, -15, 15);
    modeller->SetProcessModeToPerVoxel();
    modeller->SetSampleDimensions(41, 41, 41);
    modeller->SetMaximumDistance(kReach / 30);
    modeller->SetCapValue(cap);
    modeller->SetNumberOfThreads(c.threads);
    modeller->Update();
    vtkImageData* out = modeller->GetOutput();
    vtkDataArray* values = out->GetPointData()->GetScalars();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetDataType(), VTK_DOUBLE);
    int checkedInside = 0, checkedOutside = 0, capped = 0;
    for (vtkIdType id = 0; id < out->GetNumberOfPoints(); ++id) {
      double x[3];
      out->GetPoint(id, x);
      const double expected = c.distance(x);
      const double got = values->GetComponent(id, 0);
      if (std::fabs(expected) < kReach - 0.05) {
        ASSERT_NEAR(got, expected, c.tolerance) << "at " << x[0] << ", " << x[1] << ", " << x[2];
        (expected < 0 ? checkedInside : checkedOutside)++;
      } else if (std::fabs(expected) > kReach + 0.05) {
        // Out of reach, also deep inside the closed mesh: the start value stays.
        ASSERT_EQ(got, cap) << "at " << x[0] << ", " << x[1] << ", " << x[2];
        ++capped;
      }
    }
    EXPECT_GT(checkedInside, 100);
    EXPECT_GT(checkedOutside, 100);
    EXPECT_GT(capped, 100);
  }
}

TEST(ImplicitModeller, UnsignedWhenTheSwitchIsOffAndSettersReportChanges) {
  vtkNew<xImplicitModeller> modeller;
  EXPECT_TRUE(modeller->IsA("vtkImplicitModeller"));
  EXPECT_EQ(modeller->GetSignedDistance(), 0);
  EXPECT_EQ(modeller->GetAuxiliaryFlag(), 1);
  const vtkMTimeType before = modeller->GetMTime();
  modeller->SetSignedDistance(0);
  EXPECT_EQ(modeller->GetMTime(), before);
  modeller->SetAuxiliaryFlag(2);
  EXPECT_GT(modeller->GetMTime(), before);

  vtkSmartPointer<vtkPolyData> mesh = FineSphere();
  modeller->SetOutputScalarTypeToDouble();
  modeller->SetCapping(0);
  modeller->SetInputData(mesh);
  modeller->AdjustBoundsOff();
  modeller->SetModelBounds(-15, 15, -15, 15, -15, 15);
  modeller->SetProcessModeToPerVoxel();
  modeller->SetSampleDimensions(31, 31, 31);
  modeller->SetMaximumDistance(kReach / 30);
  modeller->SetCapValue(1000);
  modeller->Update();
  vtkImageData* out = modeller->GetOutput();
  // (0, 0, 9) lies 1 inside the sphere: index (15, 15, 24) of the unit grid.
  const double inside = out->GetScalarComponentAsDouble(15, 15, 24, 0);
  EXPECT_NEAR(inside, 1.0, 0.01);
}

TEST(ImplicitModeller, SearchFollowsTheMeshResolution) {
  // At a reach of half the neighbour spacing (0.125) the centre search runs with the radius
  // max(D, sqrt(L / 2) / 2) = 0.177 and, not comparing with D, gives the voxel (0.25, 0, 0.1125)
  // (0.168 from the first triangle's centre) its distance 0.1287 to that triangle's edge; just
  // below that reach the cell-locator search leaves the voxel at its start value.
  struct Case {
    const char* name;
    double reach;
    double expected;
  };
  const double cap = 10;
  for (const Case& c : {Case{"centre search", 0.125, std::sqrt(0.0165625)}, Case{"cell-locator search", 0.12, cap}}) {
    SCOPED_TRACE(c.name);
    vtkSmartPointer<vtkPolyData> mesh = TwoTriangles();
    vtkNew<xImplicitModeller> modeller;
    modeller->SetInputData(mesh);
    modeller->SetOutputScalarTypeToDouble();
    modeller->SetCapping(0);
    modeller->SetCapValue(cap);
    UnitGrid(modeller, 0.5, 81, c.reach);  // spacing 0.0125, index 40 is 0
    modeller->Update();
    vtkImageData* out = modeller->GetOutput();
    EXPECT_NEAR(out->GetScalarComponentAsDouble(60, 40, 49, 0), c.expected, 1e-6);
    EXPECT_NEAR(out->GetScalarComponentAsDouble(50, 40, 48, 0), 0.1, 1e-6) << "within reach either way";
  }
}

TEST(ImplicitModeller, OutputTypesCappingAndThePerCellMode) {
  vtkSmartPointer<vtkPolyData> box = CoarseBox();
  auto run = [&](int type, bool scale, double cap, bool capping, int mode) {
    vtkNew<xImplicitModeller> modeller;
    modeller->SetInputData(box);
    modeller->SetSignedDistance(1);
    modeller->SetOutputScalarType(type);
    modeller->SetScaleToMaximumDistance(scale);
    modeller->SetCapValue(cap);
    modeller->SetCapping(capping);
    UnitGrid(modeller, 12, 25, 4);  // unit spacing, reach 4
    modeller->SetProcessMode(mode);
    modeller->Update();
    vtkSmartPointer<vtkImageData> out = modeller->GetOutput();
    return out;
  };
  {
    // 2 outside the face x = 8 is half the reach: 255 / 2 truncated.
    SCOPED_TRACE("unsigned char, scaled");
    vtkSmartPointer<vtkImageData> out = run(VTK_UNSIGNED_CHAR, true, 255, false, VTK_VOXEL_MODE);
    EXPECT_EQ(out->GetScalarComponentAsDouble(22, 12, 12, 0), 127);
    EXPECT_EQ(out->GetScalarComponentAsDouble(12, 12, 12, 0), 255) << "out of reach inside";
  }
  {
    // Integer types truncate toward zero and keep the sign.
    SCOPED_TRACE("short");
    vtkSmartPointer<vtkImageData> out = run(VTK_SHORT, false, 100, false, VTK_VOXEL_MODE);
    EXPECT_EQ(out->GetScalarComponentAsDouble(22, 22, 12, 0), 2) << "2.83 off the edge";
    EXPECT_EQ(out->GetScalarComponentAsDouble(18, 12, 12, 0), -2) << "2 inside";
  }
  {
    // Capping puts the cap value on all six outer faces, whatever was computed there.
    SCOPED_TRACE("double, capping on");
    vtkSmartPointer<vtkImageData> out = run(VTK_DOUBLE, false, 7, true, VTK_VOXEL_MODE);
    for (int f = 0; f < 25; f += 24)
      for (int u = 0; u < 25; ++u)
        for (int v = 0; v < 25; ++v) {
          ASSERT_EQ(out->GetScalarComponentAsDouble(f, u, v, 0), 7);
          ASSERT_EQ(out->GetScalarComponentAsDouble(u, f, v, 0), 7);
          ASSERT_EQ(out->GetScalarComponentAsDouble(u, v, f, 0), 7);
        }
    EXPECT_NEAR(out->GetScalarComponentAsDouble(19, 12, 12, 0), -1, 1e-9);
  }
  {
    // The per-cell mode is the base class's, unsigned even with SignedDistance on.
    SCOPED_TRACE("per-cell mode");
    vtkSmartPointer<vtkImageData> out = run(VTK_DOUBLE, false, 7, false, VTK_CELL_MODE);
    const std::vector<double> values = Values(out);
    EXPECT_GE(*std::min_element(values.begin(), values.end()), 0);
    EXPECT_NEAR(out->GetScalarComponentAsDouble(18, 12, 12, 0), 2, 1e-9) << "2 inside, unsigned";
    EXPECT_NEAR(out->GetScalarComponentAsDouble(22, 12, 12, 0), 2, 1e-9);
  }
}

TEST(ImplicitModeller, VoxelMaskLeavesItsNegativeVoxelsAlone) {
  vtkSmartPointer<vtkPolyData> box = CoarseBox();
  const double cap = 50;
  auto run = [&](vtkImageData* mask, int threads) {
    vtkNew<xImplicitModeller> modeller;
    vltest::VtkMessageCatcher messages(modeller);
    modeller->SetInputData(box);
    modeller->SetSignedDistance(1);
    modeller->SetOutputScalarTypeToDouble();
    modeller->SetCapping(0);
    modeller->SetCapValue(cap);
    UnitGrid(modeller, 12, 25, 3);  // the cell-locator search: exact whatever the row visited
    modeller->SetNumberOfThreads(threads);
    modeller->SetVoxelMask(mask);
    modeller->Update();
    return std::make_pair(Values(modeller->GetOutput()), messages.HasWarning("VoxelMask does not match"));
  };
  const auto plain = run(nullptr, 1);
  EXPECT_FALSE(plain.second);

  // The half x < 0 masked off (negative), the rest open (0 counts as open).
  vtkNew<vtkImageData> mask;
  mask->SetDimensions(25, 25, 25);
  mask->AllocateScalars(VTK_DOUBLE, 1);
  for (vtkIdType id = 0; id < mask->GetNumberOfPoints(); ++id)
    mask->GetPointData()->GetScalars()->SetComponent(id, 0, id % 25 < 12 ? -1.0 : (id % 2 ? 0.0 : 1.0));
  for (int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const auto masked = run(mask, threads);
    EXPECT_FALSE(masked.second);
    int kept = 0;
    for (size_t i = 0; i < plain.first.size(); ++i) {
      if (i % 25 < 12) {
        ASSERT_EQ(masked.first[i], cap) << "masked voxel " << i;
        kept += plain.first[i] != cap;
      } else {
        // A voxel exactly at the reach is found or not by rounding, depending on the row.
        const double x[3] = {-12.0 + i % 25, -12.0 + i / 25 % 25, -12.0 + i / 625};
        if (std::fabs(std::fabs(BoxDistance(x)) - 3) > 1e-6) {
          ASSERT_EQ(masked.first[i], plain.first[i]) << "open voxel " << i;
        }
      }
    }
    EXPECT_GT(kept, 100) << "masked voxels that would have had a distance";
  }

  // A mask of another shape would mask the wrong voxels: left out, with a warning.
  vtkNew<vtkImageData> other;
  other->SetDimensions(25, 25, 26);
  other->AllocateScalars(VTK_DOUBLE, 1);
  other->GetPointData()->GetScalars()->Fill(-1);
  const auto mismatched = run(other, 1);
  EXPECT_TRUE(mismatched.second);
  EXPECT_EQ(mismatched.first, plain.first);
}

TEST(ImplicitModeller, OutsideASharpEdgeIsPositive) {
  // A wedge along y, its edge on the y axis, its faces leaving it along (-4, 0, ±1) (an angle of
  // 28 degrees).  The voxels (0.5, 0, ±2) lie along the faces' outward normals (1, 0, ±4) from the
  // edge: equally close to both faces, and behind the other face's plane, so whichever face the
  // search meets first, one of them took a wrong sign from a face normal alone.
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const double xyz[6][3] = {{0, -5, 0}, {0, 5, 0}, {-8, -5, 2}, {-8, 5, 2}, {-8, -5, -2}, {-8, 5, -2}};
  for (const auto& p : xyz) points->InsertNextPoint(p);
  vtkNew<vtkCellArray> polys;
  const vtkIdType triangles[8][3] = {{0, 1, 3}, {0, 3, 2}, {0, 4, 5}, {0, 5, 1},
                                     {2, 3, 5}, {2, 5, 4}, {0, 2, 4}, {1, 5, 3}};
  for (const auto& t : triangles) polys->InsertNextCell(3, t);
  auto wedge = vtkSmartPointer<vtkPolyData>::New();
  wedge->SetPoints(points);
  wedge->SetPolys(polys);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(wedge);
  normals->SplittingOff();
  normals->ComputeCellNormalsOn();
  normals->AutoOrientNormalsOn();
  normals->Update();
  for (double reach : {3.0, 8.0}) {  // both searches
    SCOPED_TRACE("reach " + std::to_string(reach));
    vtkNew<xImplicitModeller> modeller;
    modeller->SetInputConnection(normals->GetOutputPort());
    modeller->SetSignedDistance(1);
    modeller->SetOutputScalarTypeToDouble();
    modeller->SetCapping(0);
    modeller->SetCapValue(100);
    UnitGrid(modeller, 12, 49, reach);  // spacing 0.5, index 24 is 0
    modeller->Update();
    vtkImageData* out = modeller->GetOutput();
    const double edge = std::sqrt(0.25 + 4);
    EXPECT_NEAR(out->GetScalarComponentAsDouble(25, 24, 28, 0), edge, 1e-6);
    EXPECT_NEAR(out->GetScalarComponentAsDouble(25, 24, 20, 0), edge, 1e-6);
    EXPECT_NEAR(out->GetScalarComponentAsDouble(20, 24, 24, 0), -2 / std::sqrt(17.0), 1e-6) << "inside";
  }
}
