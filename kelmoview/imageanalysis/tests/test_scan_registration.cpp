// Fitting a scan onto the volume: the landmark fit against Eigen's least-squares rigid fit on the
// same pairs, the closest-point refinement bringing a moved scan of the volume's own surface back,
// and the coarse iso-surface that refinement fits to against VTK's marching cubes.

#include "ResampledIsoSurface.h"
#include "ScanRegistration.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <vtkFlyingEdges3D.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkMarchingCubes.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkMath.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using vl::registration::Point3;

struct FitCase {
  std::string name;
  int sourceCount;
  int targetCount;
  double noise;  // added to the target points, as a user's clicks miss a little
};

// A rigid move: turned about a skew axis, then shifted.
vtkSmartPointer<vtkMatrix4x4> KnownMove(double degrees, const double shift[3]) {
  vtkNew<vtkTransform> move;
  move->PostMultiply();
  move->RotateWXYZ(degrees, 0.3, -0.5, 0.8);
  move->Translate(shift);
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->DeepCopy(move->GetMatrix());
  return matrix;
}

Point3 Apply(vtkMatrix4x4* m, const Point3& p) {
  double in[4] = {p[0], p[1], p[2], 1.0};
  double out[4];
  m->MultiplyPoint(in, out);
  return {out[0], out[1], out[2]};
}

TEST(ScanRegistration, LandmarkFitIsEigensRigidLeastSquaresFit) {
  const FitCase cases[] = {
      {"three exact pairs", 3, 3, 0.0},
      {"ten noisy pairs", 10, 10, 0.4},
      {"five against three: the first three pairs", 5, 3, 0.2},
      {"sixteen noisy pairs", 16, 16, 0.3},
  };
  const double shift[3] = {4.0, -7.0, 2.5};
  vtkSmartPointer<vtkMatrix4x4> move = KnownMove(25.0, shift);
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> where(-20.0, 20.0);
    std::normal_distribution<double> miss(0.0, c.noise > 0 ? c.noise : 1.0);
    std::vector<Point3> source, target;
    for (int i = 0; i < c.sourceCount; ++i) source.push_back({where(random), where(random), where(random)});
    for (int i = 0; i < c.targetCount; ++i) {
      Point3 p = Apply(move, source[size_t(i)]);
      if (c.noise > 0)
        for (double& v : p) v += miss(random);
      target.push_back(p);
    }
    vtkSmartPointer<vtkMatrix4x4> ours = vl::registration::RigidLandmarkMatrix(source, target);
    ASSERT_NE(ours, nullptr);

    const int n = std::min(c.sourceCount, c.targetCount);
    Eigen::Matrix3Xd from(3, n), to(3, n);
    for (int i = 0; i < n; ++i)
      for (int r = 0; r < 3; ++r) {
        from(r, i) = source[size_t(i)][size_t(r)];
        to(r, i) = target[size_t(i)][size_t(r)];
      }
    const Eigen::Matrix4d reference = Eigen::umeyama(from, to, false);
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 4; ++col)
        EXPECT_NEAR(ours->GetElement(r, col), reference(r, col), 1e-6) << "element " << r << "," << col;
    // No scaling: the turn keeps lengths.
    double column[3] = {ours->GetElement(0, 0), ours->GetElement(1, 0), ours->GetElement(2, 0)};
    EXPECT_NEAR(std::sqrt(column[0] * column[0] + column[1] * column[1] + column[2] * column[2]), 1.0, 1e-9);
  }
  EXPECT_EQ(vl::registration::RigidLandmarkMatrix({}, {{1.0, 2.0, 3.0}}), nullptr);
}

// A smooth lumpy solid (no symmetry that would let a fit slide) as signed 16-bit voxels of
// `spacing` millimetres: inside above 1000, outside below.
vtkSmartPointer<vtkImageData> LumpyVolume(double spacing) {
  const int dims[3] = {100, 90, 70};
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(dims);
  image->SetSpacing(spacing, spacing, spacing);
  image->AllocateScalars(VTK_SHORT, 1);
  struct Lump {
    double c[3];
    double s;
  };
  const Lump lumps[] = {{{12, 13, 10}, 5.5}, {{18, 12, 11}, 4.0}, {{15, 17, 9}, 3.5}, {{9, 9, 12}, 3.0},
                        {{20, 17, 13}, 2.5}};
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double p[3] = {i * spacing, j * spacing, k * spacing};
        double field = 0.0;
        for (const Lump& l : lumps) {
          const double d2 = (p[0] - l.c[0]) * (p[0] - l.c[0]) + (p[1] - l.c[1]) * (p[1] - l.c[1]) +
                            (p[2] - l.c[2]) * (p[2] - l.c[2]);
          field += std::exp(-d2 / (l.s * l.s));
        }
        voxels[i + dims[0] * (j + static_cast<long>(dims[1]) * k)] = static_cast<short>(std::lround(2000.0 * field));
      }
  return image;
}

vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, vtkMatrix4x4* matrix) {
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(matrix);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(mesh);
  filter->SetTransform(transform);
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(filter->GetOutput());
  return out;
}

// Pairs that leave the turn about a line open are no fit: fewer than three, or either set on
// one line (within a hundredth of its length), counting only the pairs both sets have.
TEST(ScanRegistration, OnlyThreePairsOffOneLineFixARigidFit) {
  const std::vector<Point3> triangle = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  const std::vector<Point3> line = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  const std::vector<Point3> nearLine = {{0, 0, 0}, {10, 0.05, 0}, {20, 0, 0}};
  const std::vector<Point3> justOff = {{0, 0, 0}, {10, 0.3, 0}, {20, 0, 0}};
  const std::vector<Point3> repeated = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
  struct Case {
    const char* name;
    std::vector<Point3> source, target;
    bool fixes;
  } const cases[] = {
      {"three off a line", triangle, triangle, true},
      {"two pairs", {triangle[0], triangle[1]}, triangle, false},
      {"one pair", {triangle[0]}, {triangle[0]}, false},
      {"source on a line", line, triangle, false},
      {"target on a line", triangle, line, false},
      {"within a hundredth of a line", nearLine, triangle, false},
      {"beyond a hundredth", justOff, triangle, true},
      {"one point clicked thrice", repeated, triangle, false},
      // The fourth source point has no partner: the three pairs lie on one line.
      {"unpaired point ignored", {line[0], line[1], line[2], {0, 9, 0}}, triangle, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vl::registration::PairsFixRigidFit(c.source, c.target), c.fixes) << c.name;
  }
}

TEST(ScanRegistration, BestFitBringsAMovedScanBackOntoTheVolumeSurface) {
  constexpr double kSpacing = 0.3;  // millimetres; the fit is in the same units
  vtkSmartPointer<vtkImageData> volume = LumpyVolume(kSpacing);
  // The scan: the volume's own surface at full resolution, as an intraoral scan would show it.
  vtkNew<vtkFlyingEdges3D> scanner;
  scanner->SetInputData(volume);
  scanner->SetValue(0, 1000.0);
  scanner->ComputeNormalsOff();
  scanner->Update();
  vtkNew<vtkPolyData> scan;
  scan->DeepCopy(scanner->GetOutput());
  ASSERT_GT(scan->GetNumberOfCells(), 10000);

  // Where the point fit left it: 1 mm and 2 degrees off.
  const double shift[3] = {0.6, -0.5, 0.6};  // |shift| = 1 mm
  ASSERT_NEAR(std::sqrt(0.36 + 0.25 + 0.36), 0.985, 0.01);
  vtkSmartPointer<vtkMatrix4x4> off = KnownMove(2.0, shift);
  vtkSmartPointer<vtkPolyData> placed = Moved(scan, off);
  ASSERT_GT(vl::registration::PointRms(placed, scan), 0.9);

  // Patches around six picked points of the placed scan; the target is the volume's coarse
  // surface.
  std::vector<Point3> picks;
  for (vtkIdType id : {vtkIdType(0), scan->GetNumberOfPoints() / 5, 2 * scan->GetNumberOfPoints() / 5,
                       3 * scan->GetNumberOfPoints() / 5, 4 * scan->GetNumberOfPoints() / 5,
                       scan->GetNumberOfPoints() - 1}) {
    double p[3];
    placed->GetPoint(id, p);
    picks.push_back({p[0], p[1], p[2]});
  }
  vtkSmartPointer<vtkPolyData> patches = vl::registration::CutScanPatches(placed, nullptr, picks, 4.0);
  ASSERT_GT(patches->GetNumberOfPoints(), 500);
  vtkSmartPointer<vtkPolyData> target = vl::registration::VolumeIsoSurface(volume, 1000.0);
  ASSERT_GT(target->GetNumberOfPoints(), 1000);

  vtkSmartPointer<vtkMatrix4x4> fit = vl::registration::BestFitMatrix(patches, target);
  ASSERT_NE(fit, nullptr);
  vtkSmartPointer<vtkPolyData> fitted = Moved(placed, fit);
  EXPECT_LT(vl::registration::PointRms(fitted, scan), 0.1);
  // The same steps as VTK's own transform with its defaults: the same matrix but for rounding.
  vtkNew<vtkIterativeClosestPointTransform> icp;
  icp->SetSource(patches);
  icp->SetTarget(target);
  icp->GetLandmarkTransform()->SetModeToRigidBody();
  icp->CheckMeanDistanceOn();
  icp->Update();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(fit->GetElement(r, c), icp->GetMatrix()->GetElement(r, c), 1e-4) << r << c;

  // Nothing to fit to, or nothing to fit: no matrix, the scan stays.
  vtkNew<vtkPolyData> nothing;
  EXPECT_EQ(vl::registration::BestFitMatrix(nothing, target), nullptr);
  EXPECT_EQ(vl::registration::BestFitMatrix(patches, nothing), nullptr);
  EXPECT_EQ(vl::registration::CutScanPatches(placed, nullptr, picks, 0.0)->GetNumberOfPoints(), 0);
  EXPECT_EQ(vl::registration::CutScanPatches(placed, nullptr, {}, 3.0)->GetNumberOfPoints(), 0);
}

TEST(ScanRegistration, PatchesKeepOnlyCellsInsideTheBoxesAroundTheMovedPoints) {
  vtkSmartPointer<vtkImageData> volume = LumpyVolume(0.3);
  vtkSmartPointer<vtkPolyData> scan = vl::registration::VolumeIsoSurface(volume, 1000.0);
  const double shift[3] = {5.0, 0.0, 0.0};
  vtkSmartPointer<vtkMatrix4x4> move = KnownMove(0.0, shift);
  double first[3];
  scan->GetPoint(0, first);
  const Point3 centre = {first[0] + 5.0, first[1], first[2]};
  vtkSmartPointer<vtkPolyData> patch = vl::registration::CutScanPatches(scan, move, {centre}, 2.0);
  ASSERT_GT(patch->GetNumberOfPoints(), 0);
  double bounds[6];
  patch->GetBounds(bounds);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(bounds[2 * axis], centre[size_t(axis)] - 2.0 - 1e-9);
    EXPECT_LE(bounds[2 * axis + 1], centre[size_t(axis)] + 2.0 + 1e-9);
  }
}

TEST(ScanRegistration, CoarseIsoSurfaceIsMarchingCubesSurface) {
  vtkSmartPointer<vtkImageData> volume = LumpyVolume(0.3);
  vtkSmartPointer<vtkPolyData> ours = vl::registration::ResampledIsoSurface(volume, 1000.0, nullptr, nullptr);

  vtkNew<vtkImageResample> resample;
  resample->SetInputData(volume);
  for (int axis = 0; axis < 3; ++axis) resample->SetAxisOutputSpacing(axis, 0.6);
  vtkNew<vtkMarchingCubes> cubes;
  cubes->SetInputConnection(resample->GetOutputPort());
  cubes->SetValue(0, 1000.0);
  cubes->ComputeNormalsOff();
  cubes->ComputeGradientsOff();
  cubes->ComputeScalarsOff();
  cubes->Update();
  vtkPolyData* reference = cubes->GetOutput();

  ASSERT_GT(reference->GetNumberOfCells(), 1000);
  // Both cut the same voxel edges at the same places; they differ only where a cube's case is
  // ambiguous and the two tables join its corners differently.
  EXPECT_NEAR(ours->GetNumberOfCells(), reference->GetNumberOfCells(), 0.01 * reference->GetNumberOfCells());
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(reference);
  locator->BuildLocator();
  vtkIdType shared = 0;
  for (vtkIdType i = 0; i < ours->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    ours->GetPoint(i, p);
    reference->GetPoint(locator->FindClosestPoint(p), q);
    if (vtkMath::Distance2BetweenPoints(p, q) < 1e-12) ++shared;
  }
  EXPECT_GE(shared, vtkIdType(0.99 * double(ours->GetNumberOfPoints())));
  auto measure = [](vtkPolyData* mesh) {
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputData(mesh);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputConnection(triangles->GetOutputPort());
    mass->Update();
    return std::array<double, 2>{mass->GetSurfaceArea(), mass->GetVolume()};
  };
  const auto a = measure(ours);
  const auto b = measure(reference);
  EXPECT_NEAR(a[0], b[0], 1e-3 * b[0]);
  EXPECT_NEAR(a[1], b[1], 1e-3 * b[1]);
  double ob[6], rb[6];
  ours->GetBounds(ob);
  reference->GetBounds(rb);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(ob[i], rb[i], 1e-9);

  // A box keeps the surface to the box (grown to whole coarse voxels); a box outside, nothing.
  const double lo[3] = {3.0, 3.0, 3.0};
  const double hi[3] = {12.0, 12.0, 12.0};
  vtkSmartPointer<vtkPolyData> boxed = vl::registration::ResampledIsoSurface(volume, 1000.0, lo, hi);
  ASSERT_GT(boxed->GetNumberOfPoints(), 0);
  double bb[6];
  boxed->GetBounds(bb);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(bb[2 * axis], lo[axis] - 0.6);
    EXPECT_LE(bb[2 * axis + 1], hi[axis] + 0.6);
  }
  const double far[3] = {500.0, 500.0, 500.0};
  const double farther[3] = {600.0, 600.0, 600.0};
  EXPECT_EQ(vl::registration::ResampledIsoSurface(volume, 1000.0, far, farther)->GetNumberOfPoints(), 0);
}

}  // namespace
