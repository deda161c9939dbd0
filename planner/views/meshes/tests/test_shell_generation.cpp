// Guide and tray shell generation on a mesh object: the folded distance volume around a closed
// sphere "scan" (its inner and outer surfaces where the offsets put them, the thickness along z
// following occlusion / perimeter, the unfolded distances kept), normals turned along the
// undercut orientation, failures that keep the previous shell, the border shape cut
// of a plane strip, and the clearance re-imposed after edits.

#include "MeshTestSupport.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkReverseSense.h>
#include <vtkSphereSource.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

// The main window's side as the shell operations see it.
class ShellServices : public TViewServices {
 public:
  ShellServices() { SetViewServices(this); }
  ~ShellServices() override { SetViewServices(nullptr); }
  ShellServices(const ShellServices&) = delete;
  ShellServices& operator=(const ShellServices&) = delete;

  int GetLayoutType() override { return layout; }
  TPolyObjectVTK* GetShellVolumeObject() override { return shellObject; }
  void SetShellVolumeObject(TPolyObjectVTK* object) override { shellObject = object; }
  TPolyObjectVTK* FindObjectMesh(const QString& name) override {
    auto it = meshes.find(name.toStdString());
    return it == meshes.end() ? nullptr : it->second;
  }
  double MmToModel(double millimetres) override { return millimetres; }
  bool GetUndercutOrientation(double direction[3]) override {
    std::copy(orientation, orientation + 3, direction);
    return true;
  }
  void MergeGuides(TPolyObjectVTK* shell) override {
    ++merges;
    mergedShell = shell;
  }
  void ExtrudeGuideTops(TPolyObjectVTK*) override { ++extrusions; }
  void SetGuideLock(bool on) override { guideLock = on; }

  int layout = 0;
  double orientation[3] = {0, 0, 1};
  TPolyObjectVTK* shellObject = nullptr;
  TPolyObjectVTK* mergedShell = nullptr;
  std::map<std::string, TPolyObjectVTK*> meshes;
  int merges = 0;
  int extrusions = 0;
  bool guideLock = false;
};

constexpr double kScanRadius = 20;

vtkSmartPointer<vtkPolyData> SphereScan() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(kScanRadius);
  sphere->SetThetaResolution(96);
  sphere->SetPhiResolution(96);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// The volume's value at the grid point nearest to x (object space).
double ValueAt(vtkImageData* volume, const double x[3]) {
  double o[3], s[3];
  int n[3], idx[3];
  volume->GetOrigin(o);
  volume->GetSpacing(s);
  volume->GetDimensions(n);
  for (int a = 0; a < 3; ++a) idx[a] = std::clamp(static_cast<int>(std::lround((x[a] - o[a]) / s[a])), 0, n[a] - 1);
  return volume->GetScalarComponentAsDouble(idx[0], idx[1], idx[2], 0);
}

// A volume of n x n x n unit cells from the origin, every value `value`.
vtkSmartPointer<vtkImageData> Volume(int n, double value) {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(n, n, n);
  volume->SetOrigin(0, 0, 0);
  volume->SetSpacing(1, 1, 1);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = vtkDoubleArray::SafeDownCast(volume->GetPointData()->GetScalars());
  for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i) values->SetValue(i, value);
  return volume;
}

// A plane strip across the volume at x = xPlane (normal +x), one point per unit.
vtkSmartPointer<vtkPolyData> Strip(double xPlane) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(xPlane, -5, -5);
  plane->SetPoint1(xPlane, 45, -5);
  plane->SetPoint2(xPlane, -5, 45);
  plane->SetResolution(50, 50);
  return meshtest::Triangulated(plane);
}

}  // namespace

TEST(ShellGeneration, ShellSurfacesLieAtTheOffsetsAroundASphereScan) {
  vltest::App();
  vltest::MessageRecorder recorder;  // a closed scan's normals cancel out ("Normalize" may speak)
  struct Case {
    const char* name;
    int layout;
    double offset, occlusion, perimeter;
  };
  const Case cases[] = {
      {"occlusion equal to perimeter: equal thickness everywhere", 0, 2, 3, 3},
      {"occlusion half the perimeter: half as thick along z (guide layout)", 28, 0, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellServices services;
    services.layout = c.layout;
    auto scan = meshtest::Object(SphereScan());
    ASSERT_TRUE(scan->GenerateOffsetSurface(c.offset, c.occlusion, c.perimeter));

    EXPECT_EQ(services.shellObject, scan.get());
    EXPECT_TRUE(services.guideLock);
    EXPECT_EQ(services.merges, c.layout == 28 ? 1 : 0);
    EXPECT_EQ(services.extrusions, c.layout == 28 ? 1 : 0);
    if (c.layout == 28) {
      EXPECT_EQ(services.mergedShell, scan.get());
    }
    const double I = c.offset, O = c.offset + c.perimeter;
    EXPECT_DOUBLE_EQ(scan->innerOffset, I);
    EXPECT_DOUBLE_EQ(scan->outerOffset, O);
    // The grid spans the scan plus O + 30 mm on each side in 240 samples along z.
    const double extent = 2 * (kScanRadius + O + 30);
    EXPECT_NEAR(scan->capDistance, 1.5 * extent / 240 + O, 0.02);

    vtkImageData* volume = scan->GetShellVolume();
    ASSERT_NE(volume, nullptr);
    int dims[3];
    volume->GetDimensions(dims);
    EXPECT_EQ(static_cast<size_t>(dims[0]) * dims[1] * dims[2], scan->GetGeneratedDistances().size());
    double spacing[3];
    volume->GetSpacing(spacing);
    const double tolerance = 2 * std::max({spacing[0], spacing[1], spacing[2]});

    // Sideways the shell spans I..O from the scan; along z the same divided by the stretch.
    const double stretch = c.perimeter / c.occlusion;
    const double rays[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& ray : rays) {
      const double scale = ray[2] != 0 ? stretch : 1;
      const double from = kScanRadius + I / scale, to = kScanRadius + O / scale;
      int material = 0;
      for (double r = kScanRadius - 8; r <= kScanRadius + O + 8; r += 0.25) {
        const double x[3] = {ray[0] * r, ray[1] * r, ray[2] * r};
        const double value = ValueAt(volume, x);
        if (r > from + tolerance && r < to - tolerance) {
          ASSERT_LE(value, O) << "ray " << ray[0] << ray[1] << ray[2] << " r " << r;
          ++material;
        } else if (r < from - tolerance || r > to + tolerance) {
          ASSERT_GT(value, O) << "ray " << ray[0] << ray[1] << ray[2] << " r " << r;
        }
      }
      EXPECT_GT(material, 0);
    }

    // The generated distances are the unfolded signed distances from the scan's facets.
    if (stretch == 1) {
      const std::vector<double>& generated = scan->GetGeneratedDistances();
      for (double r : {kScanRadius - 1.5, kScanRadius + 1.5, kScanRadius + 4.0}) {
        double x[3] = {r, 0, 0};
        const vtkIdType id = volume->FindPoint(x);
        ASSERT_GE(id, 0);
        double p[3];
        volume->GetPoint(id, p);
        EXPECT_NEAR(generated[static_cast<size_t>(id)], std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - kScanRadius,
                    0.05)
            << r;
      }
    }
  }
}

TEST(ShellGeneration, FailureShowsAMessageAndKeepsThePreviousShell) {
  vltest::App();
  enum class Scan { Empty, Sphere, Vast };
  struct Case {
    const char* name;
    Scan scan;
    double occlusion;
  };
  // A flat scan kilometres wide would need a grid of some 10^13 voxels at the fixed count
  // along z: refused before anything is allocated, as an allocation that failed would be.
  const Case cases[] = {{"scan without a mesh", Scan::Empty, 2},
                        {"zero occlusion thickness", Scan::Sphere, 0},
                        {"scan too wide for a voxel grid", Scan::Vast, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder recorder;
    ShellServices services;
    vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
    if (c.scan == Scan::Sphere) mesh = SphereScan();
    if (c.scan == Scan::Vast) {
      vtkNew<vtkPlaneSource> plane;
      plane->SetOrigin(0, 0, 0);
      plane->SetPoint1(1e6, 0, 0);
      plane->SetPoint2(0, 1e6, 0);
      mesh = meshtest::Triangulated(plane);
    }
    auto scan = meshtest::Object(mesh);
    vtkSmartPointer<vtkImageData> previous = Volume(4, 3.0);
    scan->SetShellVolume(previous);
    scan->innerOffset = 7;
    scan->outerOffset = 9;
    EXPECT_FALSE(scan->GenerateOffsetSurface(1, c.occlusion, 2));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(recorder.Messages()[0].text.contains("could not be generated"));
    if (c.scan == Scan::Vast) {
      EXPECT_TRUE(recorder.Messages()[0].text.contains("voxel grid"));
    }
    EXPECT_EQ(scan->GetShellVolume(), previous.Get());
    EXPECT_EQ(scan->GetGeneratedDistances().size(), 64u);
    EXPECT_DOUBLE_EQ(scan->innerOffset, 7);
    EXPECT_DOUBLE_EQ(scan->outerOffset, 9);
    EXPECT_EQ(services.shellObject, nullptr);
  }
}

TEST(ShellGeneration, NormalsAgainstTheUndercutOrientationAreTurned) {
  vltest::App();
  vltest::MessageRecorder recorder;
  // An open dome (the upper half of a sphere) whose normals point into it, downwards on average.
  vtkNew<vtkSphereSource> dome;
  dome->SetRadius(kScanRadius);
  dome->SetEndPhi(90);
  dome->SetThetaResolution(64);
  dome->SetPhiResolution(32);
  vtkNew<vtkReverseSense> inward;
  inward->SetInputConnection(dome->GetOutputPort());
  inward->ReverseCellsOn();
  inward->ReverseNormalsOn();
  inward->Update();
  struct Case {
    const char* name;
    double up;  // z of the undercut orientation
    bool flipped;
    double shellRadius;  // where along +z the shell lies: above the dome when turned
  };
  const Case cases[] = {{"orientation up: normals turned, shell on the dome", 1, true, kScanRadius + 2},
                        {"orientation down: normals kept, shell under the dome", -1, false, kScanRadius - 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellServices services;
    services.orientation[2] = c.up;
    auto scan = meshtest::Object(inward->GetOutput());
    ASSERT_TRUE(scan->GenerateOffsetSurface(1, 2, 2));  // material 1..3 from the dome
    EXPECT_EQ(scan->normalsFlipped, c.flipped);
    const double inShell[3] = {0, 0, c.shellRadius};
    const double mirrored[3] = {0, 0, 2 * kScanRadius - c.shellRadius};
    EXPECT_LE(ValueAt(scan->GetShellVolume(), inShell), scan->outerOffset);
    EXPECT_GT(ValueAt(scan->GetShellVolume(), mirrored), scan->outerOffset);
  }
}

// ---- border shape ------------------------------------------------------------------------------------

class BorderShape : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    shell = meshtest::Object(meshtest::Cube());
    shell->innerOffset = 0;
    shell->outerOffset = 2;  // material: 1 <= v <= 2
    shell->SetShellVolume(Volume(kSize, kMaterial));
  }
  double At(int i, int j, int k) { return shell->GetShellVolume()->GetScalarComponentAsDouble(i, j, k, 0); }

  static constexpr int kSize = 40;
  static constexpr double kMaterial = 1.5;
  static constexpr double kPlane = 20.3;
  std::unique_ptr<TImplantVTK> shell;
};

TEST_F(BorderShape, CutsTheFarSideOfTheStripAndKeepsTheSeedSide) {
  vltest::MessageRecorder recorder;
  auto border = meshtest::Object(Strip(kPlane));
  TPolyObjectVTK::TBorderSeed seed;
  ASSERT_TRUE(shell->ApplyBorderShape(border.get(), 1, seed));
  EXPECT_TRUE(recorder.Messages().empty());
  // The seed lies on the strip's normal side (+x), two cells away.
  EXPECT_GT(seed.index[0], kPlane);
  EXPECT_LT(seed.index[0], kPlane + 4);
  EXPECT_DOUBLE_EQ(seed.position[0], seed.index[0]);
  for (int j : {3, 20, 36}) {
    SCOPED_TRACE(j);
    // Far side, outside the smoothed band: empty, O + the distance to the strip's points.
    for (int i = 0; i <= 18; ++i) {
      EXPECT_GT(At(i, j, 20), 2.0) << i;
      EXPECT_NEAR(At(i, j, 20), 2.0 + (kPlane - i), 1e-4) << i;
    }
    // Seed side beyond the band: untouched.
    for (int i = 24; i < kSize; ++i) EXPECT_DOUBLE_EQ(At(i, j, 20), kMaterial) << i;
  }
}

TEST_F(BorderShape, ASetSeedSkipsTheSearchAndKeepsItsOwnSide) {
  vltest::MessageRecorder recorder;
  auto border = meshtest::Object(Strip(kPlane));
  TPolyObjectVTK::TBorderSeed seed;
  seed.index[0] = 5;
  seed.index[1] = 20;
  seed.index[2] = 20;
  ASSERT_TRUE(shell->ApplyBorderShape(border.get(), 1, seed));
  EXPECT_EQ(seed.index[0], 5);  // not replaced by a search
  for (int i = 0; i <= 17; ++i) EXPECT_DOUBLE_EQ(At(i, 20, 20), kMaterial) << i;
  for (int i = 23; i < kSize; ++i) EXPECT_NEAR(At(i, 20, 20), 2.0 + (i - kPlane), 1e-4) << i;
}

TEST_F(BorderShape, WithoutASeedNothingIsCut) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> mesh;
  };
  const Case cases[] = {{"empty border", vtkSmartPointer<vtkPolyData>::New()},
                        {"border outside the volume", Strip(500)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder recorder;
    auto border = meshtest::Object(c.mesh);
    TPolyObjectVTK::TBorderSeed seed;
    EXPECT_FALSE(shell->ApplyBorderShape(border.get(), 1, seed));
    EXPECT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(seed.index[0], -1);
    for (double v : shell->GetGeneratedDistances()) ASSERT_DOUBLE_EQ(v, kMaterial);
    auto* values = vtkDoubleArray::SafeDownCast(shell->GetShellVolume()->GetPointData()->GetScalars());
    for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i) ASSERT_DOUBLE_EQ(values->GetValue(i), kMaterial);
  }
}

// ---- clearance ---------------------------------------------------------------------------------------

TEST(ShellClearance, ReimposedPerLayout) {
  vltest::App();
  // I = 1, O = 3, capDistance 5: outside the block-out layout the reach is 5 - 3 + 1 = 3.
  struct Case {
    int layout;
    double generated, current, expected;
  };
  const Case cases[] = {
      {27, 0.5, 4.0, 0.5},  {27, 0.5, 0.2, 0.2},  {27, 1.5, 4.0, 4.0},  {27, -2.0, 4.0, -2.0},
      {28, 0.5, 2.0, 3.5},  {28, 2.5, 2.0, 2.0},  {28, 3.5, 2.0, 2.0},  {28, -1.0, 0.0, 5.0},
  };
  ShellServices services;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layout) + " d " + std::to_string(c.generated) + " v " + std::to_string(c.current));
    services.layout = c.layout;
    auto shell = meshtest::Object(meshtest::Cube());
    shell->innerOffset = 1;
    shell->outerOffset = 3;
    shell->capDistance = 5;
    vtkSmartPointer<vtkImageData> volume = Volume(2, c.generated);
    shell->SetShellVolume(volume);
    auto* values = vtkDoubleArray::SafeDownCast(volume->GetPointData()->GetScalars());
    for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i) values->SetValue(i, c.current);
    shell->ReimposeModelClearance();
    for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i) EXPECT_DOUBLE_EQ(values->GetValue(i), c.expected);
  }
}

TEST(ShellClearance, WithoutAVolumeReportsIt) {
  vltest::App();
  vltest::MessageRecorder recorder;
  auto shell = meshtest::Object(meshtest::Cube());
  shell->ReimposeModelClearance();
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(recorder.Messages()[0].text.contains("Volume data not available, plese start from scratch."));
}
