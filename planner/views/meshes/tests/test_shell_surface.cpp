// The shell surface rebuild: the iso-surface of a shell volume shown as the shell's item, the
// partial re-contouring of an edited box, and the undercut colouring.  The shell volume is a
// distance field from a point (a sphere of radius outerOffset as iso-surface).

#include "MeshTestSupport.h"
#include "TImplantVTK.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCellCenters.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPointLocator.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include <QColor>
#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kDim = 33;            // voxels per axis, spacing 1, origin -16: centre at index 16
constexpr double kRadius = 10.0;    // the outer offset: iso-surface radius

// Distances from the origin on a 33^3 grid of spacing 1 centred on it.
vtkSmartPointer<vtkImageData> SphereVolume() {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(kDim, kDim, kDim);
  volume->SetOrigin(-16, -16, -16);
  volume->SetSpacing(1, 1, 1);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(volume->GetScalarPointer());
  for (int k = 0; k < kDim; ++k)
    for (int j = 0; j < kDim; ++j)
      for (int i = 0; i < kDim; ++i)
        *v++ = std::sqrt(double((i - 16) * (i - 16) + (j - 16) * (j - 16) + (k - 16) * (k - 16)));
  return volume;
}

std::unique_ptr<TImplantVTK> Shell() {
  auto shell = std::make_unique<TImplantVTK>(nullptr);
  shell->SetShellVolume(SphereVolume());
  shell->innerOffset = kRadius;
  shell->outerOffset = kRadius;
  return shell;
}

class FakeServices : public TViewServices {
 public:
  int layout = 28;
  double insertion[3] = {0, 0, 1};
  bool colouring = false;
  std::vector<std::unique_ptr<TImplantVTK>> added;
  std::vector<QString> addedNames;
  QColor addedColour;
  std::vector<std::pair<QString, int>> deleted;
  TPolyObjectVTK* undercut = nullptr;

  int GetLayoutType() override { return layout; }
  bool GetInsertionDirection(double d[3]) override {
    for (int i = 0; i < 3; ++i) d[i] = insertion[i];
    return true;
  }
  bool IsUndercutColoringOn() override { return colouring; }
  TPolyObjectVTK* AddPolyDataObject(vtkPolyData* mesh, const QString& name, const QColor& colour,
                                    vtkActor* placement, const QString&, bool) override {
    auto object = std::make_unique<TImplantVTK>(nullptr);
    object->SetPolyData(mesh);
    if (placement) object->GetActor()->SetPosition(placement->GetPosition());
    addedNames.push_back(name);
    addedColour = colour;
    added.push_back(std::move(object));
    return added.back().get();
  }
  int DeleteObjectsByName(const QString& name, int type) override {
    deleted.emplace_back(name, type);
    return 0;
  }
  void SetUndercutItem(TPolyObjectVTK* mesh) override { undercut = mesh; }

  void ClearRecords() {
    added.clear();
    addedNames.clear();
    deleted.clear();
    undercut = nullptr;
  }
};

class ShellSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    SetViewServices(&services);
  }
  void TearDown() override { SetViewServices(nullptr); }

  // Mean and largest deviation of the points' distance from the centre (object space).
  static void Radius(vtkPolyData* mesh, const double centre[3], double& mean, double& spread) {
    double sum = 0;
    spread = 0;
    const vtkIdType n = mesh->GetNumberOfPoints();
    std::vector<double> r(size_t(n), 0.0);
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      r[size_t(i)] = std::sqrt(vtkMath::Distance2BetweenPoints(p, centre));
      sum += r[size_t(i)];
    }
    mean = n ? sum / double(n) : 0;
    for (double v : r) spread = std::max(spread, std::fabs(v - mean));
  }

  // Largest distance from a cell centre of `mesh` (outside the box, when one is given) to the
  // nearest cell centre of `reference`.
  static double CellCentreDistance(vtkPolyData* mesh, vtkPolyData* reference,
                                   const double* skipBox = nullptr) {
    vtkNew<vtkCellCenters> centres;
    centres->SetInputData(reference);
    centres->Update();
    vtkNew<vtkPointLocator> locator;
    locator->SetDataSet(centres->GetOutput());
    locator->BuildLocator();
    vtkNew<vtkCellCenters> ours;
    ours->SetInputData(mesh);
    ours->Update();
    double worst = 0;
    for (vtkIdType i = 0; i < ours->GetOutput()->GetNumberOfPoints(); ++i) {
      double p[3], q[3];
      ours->GetOutput()->GetPoint(i, p);
      if (skipBox && p[0] >= skipBox[0] && p[0] <= skipBox[1] && p[1] >= skipBox[2] &&
          p[1] <= skipBox[3] && p[2] >= skipBox[4] && p[2] <= skipBox[5])
        continue;
      centres->GetOutput()->GetPoint(locator->FindClosestPoint(p), q);
      worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
    }
    return worst;
  }

  FakeServices services;
};

TEST_F(ShellSurface, FullRebuildWithoutShellAddsTheLayoutsItem) {
  const struct {
    int layout;
    const char* name;
  } cases[] = {{28, "Surgical Guide"}, {33, "Tray"}, {34, "Tray"}, {27, "Undercut"}, {0, "Surgical Guide"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    services.ClearRecords();
    services.layout = c.layout;
    auto shell = Shell();
    const double position[3] = {2, -1, 3};
    shell->SetPosition(position);
    shell->RebuildShellSurface(nullptr, 1);
    ASSERT_EQ(services.addedNames.size(), 1u);
    EXPECT_EQ(services.addedNames[0], QString(c.name));
    EXPECT_EQ(services.addedColour, QColor(255, 192, 1));
    ASSERT_EQ(services.deleted.size(), 1u);  // an old item of that name goes first
    EXPECT_EQ(services.deleted[0].first, QString(c.name));
    EXPECT_EQ(services.deleted[0].second, 33);
    TPolyObjectVTK* item = services.added[0].get();
    EXPECT_EQ(services.undercut, item);
    double placed[3];
    item->GetActor()->GetPosition(placed);
    EXPECT_DOUBLE_EQ(placed[0], 2);
    EXPECT_DOUBLE_EQ(placed[2], 3);

    vtkPolyData* surface = item->GetPolyData();
    ASSERT_GT(surface->GetNumberOfPoints(), 100);
    const double centre[3] = {0, 0, 0};
    double mean = 0, spread = 0;
    Radius(surface, centre, mean, spread);
    EXPECT_NEAR(mean, kRadius, 0.05);
    EXPECT_LT(spread, 0.2);
    EXPECT_TRUE(item->IsSurfaceClosed());
  }
}

TEST_F(ShellSurface, FullRebuildOnTheSurfaceFollowsTheShell) {
  auto shell = Shell();
  const double position[3] = {5, 0, -2};
  shell->SetPosition(position);
  shell->GetActor()->SetOrientation(0, 0, 30);
  shell->outerOffset = 8;
  shell->innerOffset = 8;
  TImplantVTK surface(nullptr);
  surface.UpdateShellDisplay(shell.get(), 1);
  EXPECT_TRUE(services.addedNames.empty());

  double p[3], o[3];
  surface.GetActor()->GetPosition(p);
  surface.GetActor()->GetOrientation(o);
  EXPECT_DOUBLE_EQ(p[0], 5);
  EXPECT_DOUBLE_EQ(p[2], -2);
  EXPECT_NEAR(o[2], 30, 1e-9);
  vtkPolyData* mesh = surface.GetPolyData();
  const double centre[3] = {0, 0, 0};
  double mean = 0, spread = 0;
  Radius(mesh, centre, mean, spread);
  EXPECT_NEAR(mean, 8, 0.05);
  EXPECT_TRUE(surface.IsSurfaceClosed());
  EXPECT_NE(mesh->GetPointData()->GetNormals(), nullptr);
}

// A bump pushed out of the sphere at +x inside voxels i 22..27, j and k 14..18; the edited box
// (one cell larger in model coordinates) is re-contoured and must match a full rebuild.
TEST_F(ShellSurface, PartialRebuildReContoursOnlyTheEditedBox) {
  auto shell = Shell();
  TImplantVTK surface(nullptr);
  surface.UpdateShellDisplay(shell.get(), 1);
  vtkNew<vtkPolyData> before;
  before->DeepCopy(surface.GetPolyData());

  auto* v = static_cast<double*>(shell->GetShellVolume()->GetScalarPointer());
  for (int k = 14; k <= 18; ++k)
    for (int j = 14; j <= 18; ++j)
      for (int i = 22; i <= 27; ++i) v[i + kDim * j + kDim * kDim * k] -= 2.0;
  shell->GetShellVolume()->Modified();
  shell->editedRegion = TPolyObjectVTK::TEditedRegion{{12, 5, -3, 3, -3, 3}, {22, 27, 14, 18, 14, 18}};

  // Twice: the second partial rebuild starts from the first one's result.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    surface.RebuildShellSurface(shell.get(), 0);
    const int* ib = shell->editedRegion.indexBounds;
    EXPECT_EQ(ib[0], 22 - 1 - pass);
    EXPECT_EQ(ib[1], 27 + 1 + pass);
    EXPECT_EQ(ib[2], 14 - 1 - pass);

    TImplantVTK reference(nullptr);
    auto copy = Shell();
    copy->GetShellVolume()->DeepCopy(shell->GetShellVolume());
    reference.UpdateShellDisplay(copy.get(), 1);
    vtkPolyData* partial = surface.GetPolyData();
    EXPECT_LT(CellCentreDistance(partial, reference.GetPolyData()), 1e-6);
    EXPECT_LT(CellCentreDistance(reference.GetPolyData(), partial), 1e-6);
    double bounds[6];
    partial->GetBounds(bounds);
    EXPECT_GT(bounds[1], 11.2);  // the bump is there (the sphere alone reaches 10)
  }
  // Every old cell outside the edited box is still there, unchanged.
  const double box[6] = {5, 12, -3, 3, -3, 3};
  EXPECT_LT(CellCentreDistance(before, surface.GetPolyData(), box), 1e-9);
}

TEST_F(ShellSurface, PartialRebuildMarginAndClamping) {
  const double tilted[3] = {1, 0, 1};
  const double vertical[3] = {0, 0, 1};
  const struct {
    const char* what;
    int layout;
    const double* direction;
    int in[6];
    int out[6];
  } cases[] = {
      {"vertical insertion", 27, vertical, {22, 27, 14, 18, 14, 18}, {21, 28, 13, 19, 13, 19}},
      // s = 0.707, smallest extent 4: trunc(4 * 0.707 * 0.5) + 3 = 4
      {"tilted insertion", 27, tilted, {22, 27, 14, 18, 14, 18}, {18, 31, 10, 22, 10, 22}},
      {"tilted, other layout", 28, tilted, {22, 27, 14, 18, 14, 18}, {21, 28, 13, 19, 13, 19}},
      {"volume border", 28, vertical, {0, 3, 30, 32, 10, 12}, {0, 4, 29, 32, 9, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services.layout = c.layout;
    for (int i = 0; i < 3; ++i) services.insertion[i] = c.direction[i];
    auto shell = Shell();
    TImplantVTK surface(nullptr);
    surface.UpdateShellDisplay(shell.get(), 1);
    TPolyObjectVTK::TEditedRegion region;
    for (int i = 0; i < 6; ++i) {
      region.indexBounds[i] = c.in[i];
      region.bounds[i] = c.in[i] - 16;
    }
    shell->editedRegion = region;
    surface.RebuildShellSurface(shell.get(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shell->editedRegion.indexBounds[i], c.out[i]) << i;
    // Nothing was edited: the surface is still the sphere.
    const double centre[3] = {0, 0, 0};
    double mean = 0, spread = 0;
    Radius(surface.GetPolyData(), centre, mean, spread);
    EXPECT_NEAR(mean, kRadius, 0.1);
  }
}

TEST_F(ShellSurface, UndercutColouringCentresGreenOnTheInnerOffset) {
  services.layout = 27;
  services.colouring = true;
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    auto shell = Shell();
    shell->innerOffset = 9.5;
    shell->normalsFlipped = flipped;
    TImplantVTK surface(nullptr);
    surface.UpdateShellDisplay(shell.get(), 1);

    auto* colours = vtkColorTransferFunction::SafeDownCast(surface.GetMapper()->GetLookupTable());
    ASSERT_NE(colours, nullptr);
    double low[3], mid[3], high[3];
    colours->GetColor(8.5, low);
    colours->GetColor(9.5, mid);
    colours->GetColor(10.5, high);
    EXPECT_EQ(mid[0], 0);
    EXPECT_EQ(mid[1], 1);
    EXPECT_EQ(mid[2], 0);
    EXPECT_EQ(low[0], flipped ? 0 : 1);
    EXPECT_EQ(low[2], flipped ? 1 : 0);
    EXPECT_EQ(high[0], flipped ? 1 : 0);
    EXPECT_EQ(high[2], flipped ? 0 : 1);
    EXPECT_TRUE(surface.GetMapper()->GetScalarVisibility());

    // Without an offset image the generated distances are sampled (nearest voxel).
    vtkDoubleArray* offsets = surface.GetOffsetValues();
    ASSERT_NE(offsets, nullptr);
    vtkPolyData* mesh = surface.GetPolyData();
    EXPECT_EQ(offsets->GetNumberOfTuples(), mesh->GetNumberOfPoints());
    ASSERT_NE(mesh->GetPointData()->GetScalars(), nullptr);
    EXPECT_STREQ(mesh->GetPointData()->GetScalars()->GetName(), "Offset");
    double range[2];
    offsets->GetRange(range);
    EXPECT_GT(range[0], kRadius - 1);
    EXPECT_LT(range[1], kRadius + 1);
  }

  // A shell's own offset image wins; the option off removes the colouring again.
  auto shell = Shell();
  auto image = SphereVolume();
  image->GetPointData()->GetScalars()->Fill(7.0);
  shell->offsetImage = image;
  TImplantVTK surface(nullptr);
  surface.UpdateShellDisplay(shell.get(), 1);
  double range[2];
  surface.GetOffsetValues()->GetRange(range);
  EXPECT_EQ(range[0], 7.0);
  EXPECT_EQ(range[1], 7.0);
  services.colouring = false;
  surface.UpdateShellDisplay(shell.get(), 1);
  EXPECT_FALSE(surface.GetMapper()->GetScalarVisibility());
  EXPECT_EQ(surface.GetActor()->GetProperty()->GetSpecular(), 1.0);
}

TEST_F(ShellSurface, MissingVolumeOrSourceIsReported) {
  vltest::MessageRecorder messages;
  TImplantVTK empty(nullptr);
  TImplantVTK surface(nullptr);
  surface.RebuildShellSurface(&empty, 1);
  empty.RebuildShellSurface(nullptr, 1);
  surface.RebuildShellSurface(nullptr, 0);
  ASSERT_EQ(messages.Messages().size(), 3u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("Volume data not available, plese start from scratch."));
  EXPECT_TRUE(messages.Messages()[1].text.contains("Volume data not available, plese start from scratch."));
  EXPECT_TRUE(messages.Messages()[2].text.contains("source missing"));
  EXPECT_TRUE(services.addedNames.empty());
  EXPECT_EQ(surface.GetPolyData()->GetNumberOfPoints(), 0);
}

}  // namespace
