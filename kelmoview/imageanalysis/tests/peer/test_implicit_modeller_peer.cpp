// The guide shell's distance field judged by VTK on a real mesh: libcgal-demo's elephant, scaled
// to some 70 x 100 x 60 mm like a jaw scan, sampled with the guide generation's settings.
//  - centre search (the guide's reach): signed distances against vtkImplicitPolyDataDistance,
//    value and side, within reach; out of reach (also deep inside) the start value stays;
//  - cell-locator search (a reach below half the mesh's neighbour spacing): unsigned distances
//    equal to vtkImplicitModeller's own per-voxel mode;
//  - both searches give the same grid on 1, 8 and 64 threads (z slabs with clipped pieces).

#include "xArchivedMeshes.h"
#include "xImplicitModeller.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImplicitModeller.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kOuter = 5;    // offset 2 + perimeter 3, in millimetres (one model unit each)
constexpr double kMargin = 30;  // the generation's margin around the mesh
constexpr int kSlices = 80;     // the generation takes 240; fewer keep the reference quick

vtkSmartPointer<vtkPolyData> ElephantWithCellNormals(const QTemporaryDir& dir) {
  vtkSmartPointer<vtkPolyData> mesh = vltest::ReadArchivedOffScaled(dir, "elephant.off", 100);
  if (!mesh) return nullptr;
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ComputeCellNormalsOn();
  normals->AutoOrientNormalsOn();  // outward, so that inside is negative
  normals->Update();
  vtkSmartPointer<vtkPolyData> out = normals->GetOutput();
  return out;
}

// The grid of the guide generation: the mesh's bounds grown by the outer offset and the margin,
// kSlices along z and the other axes in proportion, reach 1.5 voxels beyond the outer offset.
struct GuideGrid {
  double bounds[6];
  int dims[3];
  double reach = 0, largest = 0;

  explicit GuideGrid(vtkPolyData* mesh) {
    mesh->GetBounds(bounds);
    for (int a = 0; a < 3; ++a) {
      bounds[2 * a] -= kOuter + kMargin;
      bounds[2 * a + 1] += kOuter + kMargin;
    }
    const double z = bounds[5] - bounds[4];
    double pixel = 0;
    for (int a = 0; a < 3; ++a) {
      const double side = bounds[2 * a + 1] - bounds[2 * a];
      dims[a] = a == 2 ? kSlices : static_cast<int>(kSlices * side / z);
      largest = std::max(largest, side);
    }
    for (int a = 0; a < 3; ++a) pixel = std::max(pixel, (bounds[2 * a + 1] - bounds[2 * a]) / dims[a]);
    reach = 1.5 * pixel + kOuter;
  }
  template <class Modeller>
  void Apply(Modeller* m, double absoluteReach) const {
    m->SetOutputScalarTypeToDouble();
    m->SetCapping(0);
    m->AdjustBoundsOff();
    m->SetModelBounds(const_cast<double*>(bounds));
    m->SetProcessModeToPerVoxel();
    m->SetSampleDimensions(dims[0], dims[1], dims[2]);
    m->SetMaximumDistance(absoluteReach / largest);
    m->SetCapValue(absoluteReach);
  }
};

std::vector<double> Values(vtkImageData* image) {
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  std::vector<double> values(static_cast<size_t>(scalars->GetNumberOfTuples()));
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i) values[static_cast<size_t>(i)] = scalars->GetComponent(i, 0);
  return values;
}

vtkSmartPointer<vtkImageData> Ours(vtkPolyData* mesh, const GuideGrid& grid, double reach, bool signedDistance,
                                   int threads) {
  vtkNew<xImplicitModeller> modeller;
  modeller->SetSignedDistance(signedDistance ? 1 : 0);
  modeller->SetInputData(mesh);
  grid.Apply(modeller.Get(), reach);
  modeller->SetNumberOfThreads(threads);
  modeller->Update();
  vtkSmartPointer<vtkImageData> out = modeller->GetOutput();
  return out;
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::fabs(a[i] - b[i]));
  return largest;
}

class ImplicitModellerPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = ElephantWithCellNormals(dir);
    if (!mesh) GTEST_SKIP() << "libcgal-demo's elephant.off is not installed";
  }
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> mesh;
};

}  // namespace

TEST_F(ImplicitModellerPeer, GuideReachMatchesVtkSignedDistancesOnTheElephant) {
  const GuideGrid grid(mesh);
  vtkSmartPointer<vtkImageData> out = Ours(mesh, grid, grid.reach, true, 8);
  const std::vector<double> got = Values(out);
  double spacing[3];
  out->GetSpacing(spacing);
  const double voxel = *std::max_element(spacing, spacing + 3);

  vtkNew<vtkImplicitPolyDataDistance> peer;
  peer->SetInput(mesh);
  int within = 0, inside = 0, outside = 0, wrongSide = 0, far = 0;
  double largestError = 0;
  int off = 0;
  for (vtkIdType id = 0; id < out->GetNumberOfPoints(); ++id) {
    double x[3];
    out->GetPoint(id, x);
    const double expected = peer->EvaluateFunction(x);
    const double value = got[static_cast<size_t>(id)];
    if (std::fabs(expected) < grid.reach - voxel) {
      ++within;
      const double error = std::fabs(std::fabs(value) - std::fabs(expected));
      largestError = std::max(largestError, error);
      off += error > 1e-4 * voxel;
      if (std::fabs(expected) > 1e-3 * voxel) {
        (expected < 0 ? inside : outside)++;
        if ((value < 0) != (expected < 0)) ++wrongSide;
      }
    } else if (std::fabs(expected) > grid.reach + voxel) {
      // Out of reach, also deep inside the elephant: the start value stays.
      ASSERT_EQ(value, grid.reach) << "at " << x[0] << ", " << x[1] << ", " << x[2];
      ++far;
    }
  }
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
  EXPECT_GT(far, 1000);
  // The centre search looks only around the nearest triangle centre: now and then it misses the
  // closest triangle, by less than half a voxel on this mesh.
  EXPECT_LT(largestError, 0.5 * voxel);
  EXPECT_LT(off, within / 100) << "of " << within << " voxels within reach";
  EXPECT_EQ(wrongSide, 0) << "of " << inside + outside << " voxels off the surface";
}

TEST_F(ImplicitModellerPeer, ShortReachEqualsVtkPerVoxelDistances) {
  // 3 mm is below half the elephant's widest spacing of neighbouring triangle centres (7.1 mm):
  // the cell-locator search, which is VTK's own per-voxel computation.
  const GuideGrid grid(mesh);
  const double reach = 3;
  const std::vector<double> got = Values(Ours(mesh, grid, reach, false, 1));
  vtkNew<vtkImplicitModeller> vtk;
  vtk->SetInputData(mesh);
  grid.Apply(vtk.Get(), reach);
  vtk->SetNumberOfThreads(1);
  vtk->Update();
  const std::vector<double> expected = Values(vtk->GetOutput());
  ASSERT_EQ(got.size(), expected.size());
  const long reached = std::count_if(got.begin(), got.end(), [&](double v) { return v < reach; });
  EXPECT_GT(reached, 1000);
  EXPECT_LT(LargestDifference(got, expected), 1e-9);
}

TEST_F(ImplicitModellerPeer, ThreadCountsGiveTheSameGrid) {
  // Both searches are chosen from the whole mesh, whatever the slab.  The cell-locator search is
  // exact: the same grid up to the rounding of the clipped triangles.  The centre search starts
  // each row of a slab at the slab's own extent, and the triangle carried along the row may
  // reach a voxel near the end of the reach that the centre lookup misses: the same grid within
  // the shell's band (below the outer offset).
  const GuideGrid grid(mesh);
  struct Case {
    const char* name;
    double reach;
    double band;
  };
  for (const Case& c : {Case{"centre search", grid.reach, kOuter}, Case{"cell-locator search", 3.0, 3.0}}) {
    SCOPED_TRACE(c.name);
    const std::vector<double> one = Values(Ours(mesh, grid, c.reach, true, 1));
    // 64 threads on 80 slices: slabs of one slice, the last thread takes the remaining 17.
    for (int threads : {8, 64}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      const std::vector<double> many = Values(Ours(mesh, grid, c.reach, true, threads));
      double largest = 0;
      int compared = 0;
      for (size_t i = 0; i < one.size(); ++i) {
        if (std::fabs(one[i]) < c.band || std::fabs(many[i]) < c.band) {
          largest = std::max(largest, std::fabs(one[i] - many[i]));
          ++compared;
        }
      }
      EXPECT_GT(compared, 10000);
      EXPECT_LT(largest, 1e-5);
    }
  }
}
