// Picking of the render window under a real X server: the voxel ray walk on a rendered volume
// holding a bone sphere (composite and maximum-intensity projection, transparent voxels, rays
// that miss the clipping box, the volume's upper face), mesh picks with the cell picker, props of
// the world-point picker's list, the display/world conversions and the pixel read-back.

#include "PlannerGlobals.h"
#include "QVTKWidget3.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TScoutPlane.h"
#include "TestSupport.h"
#include "xImagePlaneWidget.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkIdList.h>
#include <vtkImagePlaneWidget.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkWorldPointPicker.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr short kAir = -1000;
constexpr short kBone = 2000;
constexpr int kSize = 40;                         // voxels per axis, 1 mm: one model unit each
constexpr double kCentre[3] = {20.0, 20.0, 20.0};  // of the bone sphere, model units
constexpr double kRadius = 10.0;
constexpr int kWindowPixels = 256;

// A cubic volume of 1 mm voxels installed as the planner's global volume.
class CubeVolume {
 public:
  explicit CubeVolume(const std::function<short(int, int, int)>& value)
      : voxels(static_cast<size_t>(kSize) * kSize * kSize),
        positions(static_cast<size_t>(3 * kSize), 0.0) {
    for (int k = 0; k < kSize; ++k)
      for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i)
          voxels[static_cast<size_t>(i + kSize * (j + kSize * k))] = value(i, j, k);
    for (int k = 0; k < kSize; ++k) positions[static_cast<size_t>(2 * kSize + k)] = k;
    const int dims[3] = {kSize, kSize, kSize};
    const double spacing[3] = {1, 1, 1};
    volume = std::make_unique<TRawData>(voxels.data(), dims, spacing, orientation,
                                        positions.data(), 500, 3000);
    xRawDataGlobal = volume.get();
  }
  ~CubeVolume() { xRawDataGlobal = nullptr; }
  CubeVolume(const CubeVolume&) = delete;
  CubeVolume& operator=(const CubeVolume&) = delete;

  short At(int i, int j, int k) const { return volume->GetVoxel(i, j, k); }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

short SphereValue(int i, int j, int k) {
  const double d = std::sqrt((i - kCentre[0]) * (i - kCentre[0]) + (j - kCentre[1]) * (j - kCentre[1]) +
                             (k - kCentre[2]) * (k - kCentre[2]));
  return d <= kRadius ? kBone : kAir;
}

// Bone (above 500) opaque, air transparent.
std::vector<TTransferPoint> BoneOpaque() {
  return {{-1000, 0.0, 0, 0, 0}, {500, 0.0, 1, 1, 1}, {600, 1.0, 1, 1, 1}, {3000, 1.0, 1, 1, 1}};
}
std::vector<TTransferPoint> AllTransparent() {
  return {{-1000, 0.0, 0, 0, 0}, {3000, 0.0, 1, 1, 1}};
}

class RenderWindowPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    widget = std::make_unique<QVTKWidget3>();
    widget->resize(kWindowPixels, kWindowPixels);
    view = std::make_unique<TRenderWindow>();
    view->SetVTKRenderWindow(widget->GetRenderWindow());
    view->GetRenderer()->SetBackground(0, 0, 1);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    vltest::Settle();
    int size[2];
    view->GetWindowSize(size);
    ASSERT_EQ(size[0], kWindowPixels);
    ASSERT_EQ(size[1], kWindowPixels);
  }
  void TearDown() override {
    view.reset();
    widget.reset();
  }

  // The volume rendered with the transfer function, the parallel camera looking along +z at the
  // sphere's centre with a 64 x 64 unit view.
  void ShowVolume(const std::vector<TTransferPoint>& transfer) {
    view->ResetClippingBox();  // the volume came after the view
    view->InitVolume();
    view->SetTransferFunction(transfer);
    view->SetVolumeVisible(1);
    LookAlongZ();
    view->RenderHighQuality(true);
  }
  void LookAlongZ() {
    vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(kCentre[0], kCentre[1], kCentre[2]);
    camera->SetPosition(kCentre[0], kCentre[1], kCentre[2] - 100.0);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(32.0);
    view->GetRenderer()->ResetCameraClippingRange();
  }
  // The pixel under a world point.
  void PixelOf(double x, double y, double z, int out[2]) const {
    const double world[3] = {x, y, z};
    double display[3];
    view->WorldPointToDisplay(world, display);
    out[0] = static_cast<int>(std::lround(display[0]));
    out[1] = static_cast<int>(std::lround(display[1]));
  }

  // The widget goes last: its window is also held by the view.
  std::unique_ptr<QVTKWidget3> widget;
  std::unique_ptr<TRenderWindow> view;
};

TEST_F(RenderWindowPickTest, CompositePickHitsTheFirstOpaqueVoxelOfTheSphere) {
  CubeVolume volume(SphereValue);
  ShowVolume(BoneOpaque());
  ASSERT_TRUE(view->IsVolumeVisible());
  vtkNew<vtkActor> stranger;

  const double offsets[][2] = {{0, 0}, {4, -3}, {-6.5, 5}, {8.2, 1.1}, {0, -9}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(testing::Message() << o[0] << ", " << o[1]);
    int pixel[2];
    PixelOf(kCentre[0] + o[0], kCentre[1] + o[1], kCentre[2], pixel);
    double hit[3] = {-1, -1, -1};
    vtkProp* picked = stranger;  // anything not null: the pick must clear it
    ASSERT_EQ(view->Pick(pixel[0], pixel[1], hit, &picked, 0), 1);
    EXPECT_EQ(picked, nullptr);

    // The hit is where the ray enters the first bone voxel (voxel i centred at i, as the ray
    // caster draws it): its nearest voxel is bone, the voxel just before it along +z is air.
    const auto nearest = [](double c) { return static_cast<int>(std::floor(c + 0.5)); };
    const int i = nearest(hit[0]), j = nearest(hit[1]);
    EXPECT_EQ(volume.At(i, j, nearest(hit[2])), kBone);
    EXPECT_EQ(volume.At(i, j, nearest(hit[2] - 0.05)), kAir);
    // So it lies on the front of the sphere, within half a voxel of its surface.
    const double dx = hit[0] - kCentre[0], dy = hit[1] - kCentre[1], dz = hit[2] - kCentre[2];
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), kRadius, 0.5);
    EXPECT_LT(dz, 0.0);
  }

  // In perspective (fly mode) the ray through the window's centre is the camera's axis.
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  camera->ParallelProjectionOff();
  camera->SetViewAngle(30);
  view->GetRenderer()->ResetCameraClippingRange();
  view->RenderHighQuality(true);
  double hit[3];
  ASSERT_EQ(view->Pick(kWindowPixels / 2, kWindowPixels / 2, hit, nullptr, 0), 1);
  EXPECT_NEAR(hit[0], kCentre[0], 1e-6);
  EXPECT_NEAR(hit[1], kCentre[1], 1e-6);
  // The front voxel of the sphere on the axis is centred at the surface: the ray enters it half
  // a voxel before.
  EXPECT_NEAR(hit[2], kCentre[2] - kRadius - 0.5, 1.0 / 32);
}

TEST_F(RenderWindowPickTest, RaysThatFindNothingReturnZeroAndKeepThePosition) {
  CubeVolume volume(SphereValue);
  ShowVolume(BoneOpaque());
  struct Case {
    const char* what;
    double x, y;
  };
  // Through air beside the sphere; beside the volume, where the ray never reaches the box.
  for (const Case& c : {Case{"air", 3.0, 3.0}, Case{"outside the box", -8.0, 20.0},
                        Case{"above the box", 20.0, 47.0}}) {
    SCOPED_TRACE(c.what);
    int pixel[2];
    PixelOf(c.x, c.y, kCentre[2], pixel);
    double hit[3] = {7, 8, 9};
    EXPECT_EQ(view->Pick(pixel[0], pixel[1], hit, nullptr, 0), 0);
    EXPECT_EQ(hit[0], 7);
    EXPECT_EQ(hit[2], 9);
  }

  // Fully transparent bone: the ray through the sphere finds nothing either.
  view->SetTransferFunction(AllTransparent());
  int pixel[2];
  PixelOf(kCentre[0], kCentre[1], kCentre[2], pixel);
  double hit[3] = {7, 8, 9};
  EXPECT_EQ(view->Pick(pixel[0], pixel[1], hit, nullptr, 0), 0);
  EXPECT_EQ(hit[0], 7);

  // A hidden volume is not walked.
  view->SetTransferFunction(BoneOpaque());
  view->SetVolumeVisible(0);
  EXPECT_EQ(view->Pick(pixel[0], pixel[1], hit, nullptr, 0), 0);
}

TEST_F(RenderWindowPickTest, MaximumIntensityPickFindsTheBrightestVoxelWhereOpacityIsZero) {
  // Bone sphere with one brighter voxel deep inside, off the sphere's centre.
  const int bright[3] = {23, 17, 26};
  CubeVolume volume([&](int i, int j, int k) -> short {
    if (i == bright[0] && j == bright[1] && k == bright[2]) return 2900;
    return SphereValue(i, j, k);
  });
  ShowVolume(AllTransparent());
  view->SetMIP(1);
  int pixel[2];
  PixelOf(bright[0], bright[1], 0, pixel);
  double hit[3];
  ASSERT_EQ(view->Pick(pixel[0], pixel[1], hit, nullptr, 0), 1);
  const auto nearest = [](double c) { return static_cast<int>(std::floor(c + 0.5)); };
  EXPECT_EQ(nearest(hit[0]), bright[0]);
  EXPECT_EQ(nearest(hit[1]), bright[1]);
  EXPECT_EQ(nearest(hit[2]), bright[2]);

  // Beside the bright voxel the brightest along the ray is the sphere's first bone voxel.
  PixelOf(kCentre[0], kCentre[1], 0, pixel);
  ASSERT_EQ(view->Pick(pixel[0], pixel[1], hit, nullptr, 0), 1);
  EXPECT_EQ(volume.At(20, 20, nearest(hit[2])), kBone);
  EXPECT_EQ(volume.At(20, 20, nearest(hit[2] - 1.0)), kAir);
}

// The clipping box is closed, so the walk may stand exactly on the volume's upper face, where
// the voxel coordinate equals the dimension: the sample there is the last voxel, not the first
// voxel of the next row.
TEST_F(RenderWindowPickTest, AWalkPointOnTheUpperFaceSamplesTheLastVoxel) {
  CubeVolume volume([](int i, int, int) -> short { return i == kSize - 1 ? kBone : kAir; });
  ShowVolume(BoneOpaque());
  // Looking along -x with the near plane exactly on the face x = 40 (powers of two throughout,
  // so the conversion is exact).
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(8, 16, 16);
  camera->SetPosition(104, 16, 16);
  camera->SetViewUp(0, 0, 1);
  camera->SetParallelScale(32.0);
  camera->SetClippingRange(64, 128);
  const int x = 128 + 8, y = 128 + 8;
  const double display[3] = {double(x), double(y), 0.0};
  double start[3];
  view->DisplayPointToWorld(display, start);
  ASSERT_EQ(start[0], 40.0) << "the test needs the near plane exactly on the face";

  double hit[3];
  ASSERT_EQ(view->Pick(x, y, hit, nullptr, 0), 1);
  EXPECT_EQ(hit[0], 40.0);
}

TEST_F(RenderWindowPickTest, CellPickerModesReturnThePointAndTheCellOfAMesh) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(kCentre[0], kCentre[1], kCentre[2]);
  sphere->SetRadius(kRadius);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(24);
  sphere->Update();
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  view->GetRenderer()->AddActor(actor);
  LookAlongZ();
  view->RenderHighQuality(true);
  vtkPolyData* mesh = sphere->GetOutput();

  int pixel[2];
  PixelOf(kCentre[0] + 3, kCentre[1] - 2, kCentre[2], pixel);
  double hit[3];
  vtkProp* picked = nullptr;
  const int point = view->Pick(pixel[0], pixel[1], hit, &picked, 1);
  ASSERT_GE(point, 0);
  EXPECT_EQ(picked, actor.Get());
  const double distance = std::sqrt((hit[0] - kCentre[0]) * (hit[0] - kCentre[0]) +
                                    (hit[1] - kCentre[1]) * (hit[1] - kCentre[1]) +
                                    (hit[2] - kCentre[2]) * (hit[2] - kCentre[2]));
  EXPECT_NEAR(distance, kRadius, 0.2);  // on the facets
  EXPECT_LT(hit[2], kCentre[2]);         // the front side

  picked = nullptr;
  const int cell = view->Pick(pixel[0], pixel[1], hit, &picked, 2);
  ASSERT_GE(cell, 0);
  EXPECT_EQ(picked, actor.Get());
  // The point of mode 1 is a corner of the cell of mode 2.
  vtkNew<vtkIdList> corners;
  mesh->GetCellPoints(cell, corners);
  EXPECT_GE(corners->IsId(point), 0);

  // Beside the mesh nothing is hit and the position stays.
  PixelOf(kCentre[0] + 25, kCentre[1], kCentre[2], pixel);
  double untouched[3] = {1, 2, 3};
  EXPECT_EQ(view->Pick(pixel[0], pixel[1], untouched, &picked, 1), -1);
  EXPECT_EQ(view->Pick(pixel[0], pixel[1], untouched, &picked, 2), -1);
  EXPECT_EQ(untouched[0], 1);

  // Mode 0 finds props of the world-point picker's list only.
  PixelOf(kCentre[0], kCentre[1], kCentre[2], pixel);
  EXPECT_EQ(view->Pick(pixel[0], pixel[1], hit, &picked, 0), 0);
  view->GetWorldPointPicker()->AddPickList(actor);
  ASSERT_EQ(view->Pick(pixel[0], pixel[1], hit, &picked, 0), 1);
  EXPECT_EQ(picked, actor.Get());
  EXPECT_NEAR(hit[2], kCentre[2] - kRadius, 0.5);  // the depth buffer's front of the sphere
}

TEST_F(RenderWindowPickTest, DisplayAndWorldConvertBackAndForthInBothProjections) {
  // The same camera in a window without display, which converts through the camera alone.
  TRenderWindow detached;
  detached.SetWindowSize(kWindowPixels, kWindowPixels);
  for (bool parallel : {true, false}) {
    SCOPED_TRACE(parallel);
    for (TRenderWindow* w : {view.get(), &detached}) {
      vtkCamera* camera = w->GetRenderer()->GetActiveCamera();
      camera->SetParallelProjection(parallel);
      camera->SetFocalPoint(3, -4, 12);
      camera->SetPosition(40, 25, 70);
      camera->SetViewUp(0, 0, 1);
      camera->OrthogonalizeViewUp();
      camera->SetParallelScale(30);
      camera->SetViewAngle(35);
      camera->SetClippingRange(10, 200);
    }
    const double worlds[][3] = {{3, -4, 12}, {-10, 7, 30}, {25, 0, -5}};
    for (const auto& world : worlds) {
      double display[3], back[3], detachedDisplay[3];
      view->WorldPointToDisplay(world, display);
      view->DisplayPointToWorld(display, back);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], world[i], 1e-9);
      detached.WorldPointToDisplay(world, detachedDisplay);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(detachedDisplay[i], display[i], 1e-9);
      detached.DisplayPointToWorld(display, back);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], world[i], 1e-9);
    }
    // The focal point is the centre of the window.
    double display[3];
    view->WorldPointToDisplay(worlds[0], display);
    EXPECT_NEAR(display[0], kWindowPixels / 2.0, 1e-9);
    EXPECT_NEAR(display[1], kWindowPixels / 2.0, 1e-9);
  }
  // In parallel projection 256 pixels span the view's 60 units.
  view->GetRenderer()->GetActiveCamera()->ParallelProjectionOn();
  EXPECT_NEAR(view->DisplayDiagonalToWorld(128), 30.0 * std::sqrt(2.0), 1e-9);
}

TEST_F(RenderWindowPickTest, ReadPixelsCopiesTheWholeRenderedFrame) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(kCentre[0], kCentre[1], kCentre[2]);
  sphere->SetRadius(kRadius);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(1, 0, 0);
  actor->GetProperty()->SetAmbient(1.0);
  actor->GetProperty()->SetDiffuse(0.0);
  view->GetRenderer()->AddActor(actor);
  LookAlongZ();
  view->RenderHighQuality(true);

  std::vector<unsigned char> rgb(static_cast<size_t>(kWindowPixels) * kWindowPixels * 3 + 3, 0xAB);
  TRenderWindow::ReadPixels(view->GetVTKRenderWindow(), rgb.data());
  const auto pixel = [&](int x, int y) { return &rgb[static_cast<size_t>(3 * (x + kWindowPixels * y))]; };
  const unsigned char* corner = pixel(1, 1);
  EXPECT_LT(corner[0], 30);
  EXPECT_GT(corner[2], 220);
  const unsigned char* middle = pixel(kWindowPixels / 2, kWindowPixels / 2);
  EXPECT_GT(middle[0], 220);
  EXPECT_LT(middle[2], 30);
  // Exactly the frame's bytes: the guard byte after it is untouched.
  EXPECT_EQ(rgb[rgb.size() - 1], 0xAB);
}

TEST_F(RenderWindowPickTest, ScoutSurfacesUseTheViewsInteractor) {
  CubeVolume volume(SphereValue);
  const double centre[3] = {20, 20, 20}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  view->SetScoutMode(2, centre, x, y, x, z, y, z, 0, nullptr, nullptr, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(view->GetScoutObject(i), nullptr);
    EXPECT_TRUE(view->GetScoutObject(i)->GetPlaneWidget()->GetEnabled());
  }
  LookAlongZ();
  view->RenderHighQuality(true);
  view->SetScoutMode(1, centre, x, y, x, z, y, z, 0, nullptr, nullptr, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(view->GetScoutObject(i)->GetPlaneWidget()->GetEnabled());
  // The panoramic cross-section with its angle label and a thin slab with its markers render.
  const double curve[6] = {0, 0, 0, 10, 10, 0}, halfHeight[3] = {0, 0, 8};
  view->SetScoutMode(1, centre, x, y, x, z, y, z, 2, curve, halfHeight, centre);
  const double normal[3] = {0, 0, -1};
  view->SetThinSlab(true, centre, normal, y, 5.0);
  const int frames = view->GetFrameCount();
  view->RenderHighQuality(true);
  EXPECT_EQ(view->GetFrameCount(), frames + 1);
  view->SetThinSlab(false, nullptr, nullptr, nullptr, -1);
  view->SetScoutMode(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                     nullptr, nullptr);
  view->RenderHighQuality(true);

  // Scout surfaces still on when the 3D widget goes before its render window.
  view->SetScoutMode(2, centre, x, y, x, z, y, z, 0, nullptr, nullptr, nullptr);
  view->SetThinSlab(true, centre, z, y, 5.0);
  widget.reset();
  view.reset();
}

}  // namespace
