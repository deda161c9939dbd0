// The shell surface rebuild: the iso-surface of a shell volume shown as the shell's item, and the
// undercut colouring.  The shell volume is a
// distance field from a point (a sphere of radius outerOffset as iso-surface).

#include "MeshTestSupport.h"
#include "TImplantVTK.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include <QColor>
#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// An odd count puts a voxel exactly on the centre: (33 - 1) / 2 = 16. The origin of -16 and the
// 16s in SphereVolume follow from this value and have to change with it.
constexpr int kDim = 33;            // voxels per axis, spacing 1, origin -16: centre at index 16
// Has to stay below 16, the distance from the centre to the nearest grid face. A larger sphere
// would be cut off by the border and the closed-surface checks would fail.
constexpr double kRadius = 10.0;    // the outer offset: iso-surface radius

// Distances from the origin on a 33^3 grid of spacing 1 centred on it.
vtkSmartPointer<vtkImageData> SphereVolume() {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(kDim, kDim, kDim);
  volume->SetOrigin(-16, -16, -16);
  volume->SetSpacing(1, 1, 1);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(volume->GetScalarPointer());
  // VTK stores x fastest, then y, then z, so with i innermost a single running pointer visits the
  // voxels in memory order. Voxel (26, 16, 16) gets sqrt(10 * 10) = 10 and lies at x = -16 + 26 =
  // 10, on the iso-surface of kRadius.
  for (int k = 0; k < kDim; ++k)
    for (int j = 0; j < kDim; ++j)
      for (int i = 0; i < kDim; ++i)
        *v++ = std::sqrt(double((i - 16) * (i - 16) + (j - 16) * (j - 16) + (k - 16) * (k - 16)));
  return volume;
}

// Each call builds its own volume and sets both offsets to kRadius; tests that need other offsets
// overwrite them before the rebuild.
std::unique_ptr<TImplantVTK> Shell() {
  auto shell = std::make_unique<TImplantVTK>(nullptr);
  shell->SetShellVolume(SphereVolume());
  shell->innerOffset = kRadius;
  shell->outerOffset = kRadius;
  return shell;
}

// Stands in for the application: layout and colouring are the answers a test chooses, the other
// fields record what the rebuild asked for. The fake owns the items it creates, while undercut
// only points at one.
class FakeServices : public TViewServices {
 public:
  int layout = 28;
  bool colouring = false;
  std::vector<std::unique_ptr<TImplantVTK>> added;
  std::vector<QString> addedNames;
  QColor addedColour;
  std::vector<std::pair<QString, int>> deleted;
  TPolyObjectVTK* undercut = nullptr;

  int GetLayoutType() override { return layout; }
  bool IsUndercutColoringOn() override { return colouring; }
  TPolyObjectVTK* AddPolyDataObject(vtkPolyData* mesh, const QString& name, const QColor& colour,
                                    vtkActor* placement, const QString&, bool) override {
    auto object = std::make_unique<TImplantVTK>(nullptr);
    object->SetPolyData(mesh);
    // Only the position is taken over from the placement actor, so an added item says nothing
    // about orientation.
    if (placement) object->GetActor()->SetPosition(placement->GetPosition());
    addedNames.push_back(name);
    addedColour = colour;
    added.push_back(std::move(object));
    // The raw pointer survives later additions, because a growing vector moves the unique_ptrs and
    // not the objects they own. It dangles once ClearRecords runs, which is why undercut is reset
    // there too.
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
  // Unregisters the fake before the fixture, which holds it by value, is destroyed.
  void TearDown() override { SetViewServices(nullptr); }

  // Mean and largest deviation of the points' distance from the centre (object space).
  static void Radius(vtkPolyData* mesh, const double centre[3], double& mean, double& spread) {
    // Two passes, since the spread is measured against the finished mean. An empty mesh yields 0
    // for both, so a small spread alone doesn't prove that there is a surface.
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

  FakeServices services;
};

TEST_F(ShellSurface, FullRebuildWithoutShellAddsTheLayoutsItem) {
  const struct {
    int layout;
    const char* name;
  } cases[] = {{28, "Surgical Guide"}, {33, "Tray"}, {34, "Tray"}, {27, "Undercut"}, {0, "Surgical Guide"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    // The records are counted per case, so entries left from the previous layout would break the
    // size checks below.
    services.ClearRecords();
    services.layout = c.layout;
    auto shell = Shell();
    const double position[3] = {2, -1, 3};
    shell->SetPosition(position);
    // With a null argument the object itself is the shell, and the result goes through the view
    // services as a new item.
    shell->RebuildShellSurface(nullptr);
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
    // The shell stands at (2, -1, 3), yet the sphere is centred on zero: the mesh stays in object
    // space and the actor carries the placement.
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
  // Differs from kRadius, so the mean of 8 checked below can only come from the shell's offsets.
  shell->outerOffset = 8;
  shell->innerOffset = 8;
  TImplantVTK surface(nullptr);
  surface.UpdateShellDisplay(shell.get());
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

TEST_F(ShellSurface, UndercutColouringCentresGreenOnTheInnerOffset) {
  services.layout = 27;
  services.colouring = true;
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    auto shell = Shell();
    shell->innerOffset = 9.5;
    shell->normalsFlipped = flipped;
    TImplantVTK surface(nullptr);
    surface.UpdateShellDisplay(shell.get());

    auto* colours = vtkColorTransferFunction::SafeDownCast(surface.GetMapper()->GetLookupTable());
    ASSERT_NE(colours, nullptr);
    double low[3], mid[3], high[3];
    // Samples one unit either side of the inner offset of 9.5. Unflipped, 8.5 is red and 10.5 is
    // blue; flipped normals swap the two ends and leave green in the middle.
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
    // The nearest voxel is at most half a cell away per axis, sqrt(0.75) = 0.87 in all, so samples
    // for points at radius 10 stay roughly within 9.13 to 10.87.
    EXPECT_GT(range[0], kRadius - 1);
    EXPECT_LT(range[1], kRadius + 1);
  }

  // A shell's own offset image wins; the option off removes the colouring again.
  auto shell = Shell();
  auto image = SphereVolume();
  // A constant far from the distances around radius 10, so a range of exactly 7 to 7 shows that
  // the values came from this image.
  image->GetPointData()->GetScalars()->Fill(7.0);
  shell->offsetImage = image;
  TImplantVTK surface(nullptr);
  surface.UpdateShellDisplay(shell.get());
  double range[2];
  surface.GetOffsetValues()->GetRange(range);
  EXPECT_EQ(range[0], 7.0);
  EXPECT_EQ(range[1], 7.0);
  services.colouring = false;
  // Updates the same, already coloured surface, so the switch-off has to undo the earlier state.
  surface.UpdateShellDisplay(shell.get());
  EXPECT_FALSE(surface.GetMapper()->GetScalarVisibility());
  EXPECT_EQ(surface.GetActor()->GetProperty()->GetSpecular(), 1.0);
}

TEST_F(ShellSurface, MissingVolumeIsReported) {
  vltest::MessageRecorder messages;
  TImplantVTK empty(nullptr);
  TImplantVTK surface(nullptr);
  // Covers both call forms: first the shell passed as argument has no volume, then the object
  // rebuilding itself has none. Each reports once, in this order.
  surface.RebuildShellSurface(&empty);
  empty.RebuildShellSurface(nullptr);
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("Volume data not available, plese start from scratch."));
  EXPECT_TRUE(messages.Messages()[1].text.contains("Volume data not available, plese start from scratch."));
  EXPECT_TRUE(services.addedNames.empty());
  EXPECT_EQ(surface.GetPolyData()->GetNumberOfPoints(), 0);
}

}  // namespace
