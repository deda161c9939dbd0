// Volume rendering of the 3D view under a real X server: a bone ball in air, ray cast on the CPU
// and on the GPU, with maximum-intensity projection, the crop box, the GPU path's volume opacity
// over a mesh inside the volume, and the fall-back to the CPU when VTK reports a failure while
// the GPU caster is set up.

#include "../RenderWindowTestVolume.h"
#include "PlannerGlobals.h"
#include "TRenderWindow.h"
#include "TXRayOverlay.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"
#include "../TransferPointMaker.h"

#include <gtest/gtest.h>

#include <QColor>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <memory>
#include <vector>

namespace {

using vltest::Point;

constexpr int kSize = 200;
constexpr int kVolumeSize = 48;
constexpr double kBallRadius = 12.0;
// The volume's centre in model units; 10/3 pixels per unit with the camera below.
constexpr double kCentre = (kVolumeSize - 1) / 2.0;

// Black transparent air, white opaque bone.
std::vector<TTransferPoint> BoneCurve() {
  return {Point(-1024, 0.0, 0.0), Point(300, 0.0, 0.0), Point(900, 1.0, 1.0), Point(3071, 1.0, 1.0)};
}

bool IsWhite(const QColor& c) { return c.red() > 180 && c.green() > 180 && c.blue() > 180; }
bool IsBlue(const QColor& c) { return c.blue() > 200 && c.red() < 40 && c.green() < 40; }
bool IsBlack(const QColor& c) { return c.blue() < 40 && c.red() < 40 && c.green() < 40; }

class VolumeRenderingTest : public ::testing::Test {
 protected:
  VolumeRenderingTest() {
    vltest::App();
    xvtkOutputWindow::Install();
    window->SetOffScreenRendering(1);
    window->SetSize(kSize, kSize);
    volume = vltest::RenderWindowVolume::Ball(kVolumeSize, kBallRadius);
  }
  ~VolumeRenderingTest() override {
    view.reset();
    x3DEngineGlobal = nullptr;
  }

  // The view on the window, looking down -z at the volume's centre; the GPU is allowed when an
  // engine is installed.
  void MakeView() {
    view = std::make_unique<TRenderWindow>();
    view->SetVTKRenderWindow(window);
    view->GetRenderer()->SetBackground(0, 0, 1);
    vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(kCentre, kCentre, kCentre);
    camera->SetPosition(kCentre, kCentre, kCentre + 200);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(30);
    view->InitVolume();
    view->SetTransferFunction(BoneCurve());
    view->GetRenderer()->ResetCameraClippingRange();
  }

  void UseEngine() {
    engine = std::make_unique<x3DEngine>(volume->Get());
    x3DEngineGlobal = engine.get();
  }

  // Pixel (x, y) of the last frame, y counting upward as VTK does.
  QColor Pixel(int x, int y) {
    vtkNew<vtkUnsignedCharArray> data;
    window->GetPixelData(x, y, x, y, 1, data);
    return QColor(data->GetValue(0), data->GetValue(1), data->GetValue(2));
  }

  void Render() { view->RenderHighQuality(true); }

  // The ball projects onto a disc of 40 pixels radius around the window's centre; the volume's
  // footprint spans pixels 20 to 180.
  void ExpectBallOnBackground() {
    EXPECT_TRUE(IsWhite(Pixel(100, 100))) << qPrintable(Pixel(100, 100).name());
    EXPECT_TRUE(IsWhite(Pixel(75, 110))) << qPrintable(Pixel(75, 110).name());
    EXPECT_TRUE(IsBlue(Pixel(100, 160))) << qPrintable(Pixel(100, 160).name());
    EXPECT_TRUE(IsBlue(Pixel(5, 5))) << qPrintable(Pixel(5, 5).name());
  }

  vtkNew<vtkRenderWindow> window;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<x3DEngine> engine;
  std::unique_ptr<TRenderWindow> view;
};

}  // namespace

TEST_F(VolumeRenderingTest, CpuRayCastingShowsTheBoneMipAndCropBox) {
  MakeView();
  ASSERT_FALSE(view->IsGpuMapper());
  Render();
  ExpectBallOnBackground();

  // Maximum intensity: the whole volume is opaque, air black, the ball white.
  view->SetMIP(1);
  view->SetTransferFunction(BoneCurve());
  view->ApplyVolumeClipping();
  Render();
  EXPECT_TRUE(IsWhite(Pixel(100, 100))) << qPrintable(Pixel(100, 100).name());
  EXPECT_TRUE(IsBlack(Pixel(100, 160))) << qPrintable(Pixel(100, 160).name());
  EXPECT_TRUE(IsBlue(Pixel(5, 5))) << qPrintable(Pixel(5, 5).name());

  // Composite again, cropped to the half x < centre: the right half of the ball is gone.
  view->SetMIP(0);
  view->SetTransferFunction(BoneCurve());
  const double lo[3] = {0, 0, 0};
  const double hi[3] = {kCentre, kVolumeSize, kVolumeSize};
  view->SetClippingBox(1, lo, hi);
  view->ApplyVolumeClipping();
  Render();
  EXPECT_TRUE(IsWhite(Pixel(80, 100))) << qPrintable(Pixel(80, 100).name());
  EXPECT_TRUE(IsBlue(Pixel(120, 100))) << qPrintable(Pixel(120, 100).name());
}

TEST_F(VolumeRenderingTest, GpuRayCastingShowsTheBoneAndLetsAMeshShowThrough) {
  UseEngine();
  MakeView();
  ASSERT_TRUE(view->IsGpuMapper());
  ASSERT_EQ(engine->GetVolumeRenderingMode(), 1);
  Render();
  ASSERT_TRUE(view->IsGpuMapper());
  ExpectBallOnBackground();

  // An opaque red ball inside the bone, 20 pixels in radius: hidden at full volume opacity, seen
  // through the volume at a low one; the bone beside it is unchanged.
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(kCentre, kCentre, kCentre);
  sphere->SetRadius(6);
  sphere->SetThetaResolution(32);
  sphere->SetPhiResolution(32);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(1, 0, 0);
  actor->GetProperty()->SetAmbient(1);
  actor->GetProperty()->SetDiffuse(0);
  view->GetRenderer()->AddActor(actor);
  Render();
  EXPECT_TRUE(IsWhite(Pixel(100, 100))) << qPrintable(Pixel(100, 100).name());
  view->SetVolumeOpacity(0.2);
  Render();
  const QColor through = Pixel(100, 100);
  EXPECT_GT(through.red(), 180) << qPrintable(through.name());
  EXPECT_LT(through.green(), 110) << qPrintable(through.name());
  EXPECT_TRUE(IsWhite(Pixel(130, 100))) << qPrintable(Pixel(130, 100).name());
  view->GetRenderer()->RemoveActor(actor);
}

// The X-ray look (maximum intensity, opaque over the whole volume) hides every surface inside the
// volume; an implant's actor, marked for it, shows over the projection, on the CPU and on the
// GPU.  Other looks keep the scene as it was: the marked actor in the bone is hidden by it.
TEST_F(VolumeRenderingTest, TheXRayLookShowsMarkedActorsOverTheProjection) {
  for (const bool gpu : {false, true}) {
    SCOPED_TRACE(gpu ? "GPU" : "CPU");
    if (gpu) UseEngine();
    MakeView();
    ASSERT_EQ(view->IsGpuMapper(), gpu);
    const auto ball = [this](double x, double y, double z) {
      vtkNew<vtkSphereSource> sphere;
      sphere->SetCenter(x, y, z);
      sphere->SetRadius(4);
      sphere->SetThetaResolution(24);
      sphere->SetPhiResolution(24);
      vtkNew<vtkPolyDataMapper> mapper;
      mapper->SetInputConnection(sphere->GetOutputPort());
      auto actor = vtkSmartPointer<vtkActor>::New();
      actor->SetMapper(mapper);
      actor->GetProperty()->SetColor(1, 0, 0);
      actor->GetProperty()->SetAmbient(1);
      actor->GetProperty()->SetDiffuse(0);
      view->GetRenderer()->AddActor(actor);
      return actor;
    };
    // Both in the bone, the marked one at the centre (pixel 100, 100), the other 6 units left of
    // it (pixel 80, 100).
    vtkSmartPointer<vtkActor> implant = ball(kCentre, kCentre, kCentre);
    TXRayOverlay::Mark(implant);
    vtkSmartPointer<vtkActor> other = ball(kCentre - 6, kCentre, kCentre);
    EXPECT_TRUE(TXRayOverlay::IsMarked(implant));
    EXPECT_FALSE(TXRayOverlay::IsMarked(other));

    view->SetMIP(1);
    view->SetTransferFunction(BoneCurve());
    view->ApplyVolumeClipping();
    Render();
    const QColor over = Pixel(100, 100);
    EXPECT_TRUE(over.red() > 180 && over.green() < 60 && over.blue() < 60) << qPrintable(over.name());
    EXPECT_TRUE(IsWhite(Pixel(80, 100))) << qPrintable(Pixel(80, 100).name());
    EXPECT_TRUE(IsBlack(Pixel(100, 160))) << qPrintable(Pixel(100, 160).name());
    // A hidden implant is hidden over the projection too.
    implant->VisibilityOff();
    Render();
    EXPECT_TRUE(IsWhite(Pixel(100, 100))) << qPrintable(Pixel(100, 100).name());
    implant->VisibilityOn();

    view->SetMIP(0);
    view->SetTransferFunction(BoneCurve());
    view->ApplyVolumeClipping();
    Render();
    EXPECT_TRUE(IsWhite(Pixel(100, 100))) << qPrintable(Pixel(100, 100).name());
    view->GetRenderer()->RemoveActor(implant);
    view->GetRenderer()->RemoveActor(other);
    view.reset();
    engine.reset();
    x3DEngineGlobal = nullptr;
  }
}

// A VTK warning while the GPU caster renders its first frame gives the GPU up for good, without
// a box; the bone is ray cast on the CPU instead.
TEST_F(VolumeRenderingTest, FailureDuringGpuSetUpFallsBackToTheCpu) {
  UseEngine();
  vltest::MessageRecorder boxes;
  vtkNew<vtkCallbackCommand> failing;
  failing->SetClientData(engine.get());
  failing->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
    if (static_cast<x3DEngine*>(data)->GetGpuMapperStatus() == -1) {
      vtkGenericWarningMacro("injected failure of the GPU ray caster");
    }
  });
  window->AddObserver(vtkCommand::StartEvent, failing);
  MakeView();
  EXPECT_FALSE(view->IsGpuMapper());
  EXPECT_NE(vtkFixedPointVolumeRayCastMapper::SafeDownCast(view->GetVolumeMapper()), nullptr);
  EXPECT_EQ(engine->GetVolumeRenderingMode(), 0);
  EXPECT_EQ(engine->GetGpuMapperStatus(), 0);
  EXPECT_TRUE(boxes.Messages().empty());
  Render();
  ExpectBallOnBackground();

  // A later view of the process does not try the GPU again.
  view = std::make_unique<TRenderWindow>();
  view->InitVolume();
  EXPECT_FALSE(view->IsGpuMapper());
  window->RemoveObserver(failing);
}

// Without a window at set-up time the GPU caster's first frame is checked by the first render.
TEST_F(VolumeRenderingTest, FailureOnTheFirstGpuRenderFallsBackToo) {
  UseEngine();
  view = std::make_unique<TRenderWindow>();
  view->InitVolume();
  view->SetTransferFunction(BoneCurve());
  ASSERT_TRUE(view->IsGpuMapper());
  vtkNew<vtkCallbackCommand> failing;
  failing->SetClientData(engine.get());
  failing->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
    if (static_cast<x3DEngine*>(data)->GetGpuMapperStatus() == -1) {
      vtkGenericWarningMacro("injected failure of the GPU ray caster");
    }
  });
  window->AddObserver(vtkCommand::StartEvent, failing);
  view->SetVTKRenderWindow(window);
  view->GetRenderer()->SetBackground(0, 0, 1);
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(kCentre, kCentre, kCentre);
  camera->SetPosition(kCentre, kCentre, kCentre + 200);
  camera->SetViewUp(0, 1, 0);
  camera->SetParallelScale(30);
  view->GetRenderer()->ResetCameraClippingRange();
  Render();
  EXPECT_FALSE(view->IsGpuMapper());
  EXPECT_EQ(engine->GetVolumeRenderingMode(), 0);
  ExpectBallOnBackground();
  window->RemoveObserver(failing);
}

// The CPU caster is the engine's, shared with the slab renderer, which leaves its slab planes and
// blend mode on it: the view's next frame is drawn with the view's own state.
TEST_F(VolumeRenderingTest, SharedCpuMapperIsDrawnWithTheViewsState) {
  UseEngine();
  engine->SetVolumeRenderingMode(0);
  MakeView();
  vtkVolumeMapper* mapper = view->GetVolumeMapper();
  ASSERT_EQ(mapper, engine->GetCPUMapper(false));
  // What a slab render leaves behind: a thin slab far from the ball, maximum intensity.
  vtkNew<vtkPlane> a;
  a->SetOrigin(0, 0, 2);
  a->SetNormal(0, 0, 1);
  vtkNew<vtkPlane> b;
  b->SetOrigin(0, 0, 4);
  b->SetNormal(0, 0, -1);
  mapper->AddClippingPlane(a);
  mapper->AddClippingPlane(b);
  mapper->SetBlendMode(vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
  Render();
  EXPECT_EQ(mapper->GetClippingPlanes()->GetNumberOfItems(), 0);
  EXPECT_EQ(mapper->GetBlendMode(), vtkVolumeMapper::COMPOSITE_BLEND);
  ExpectBallOnBackground();
}

// While the volume is hidden no frame runs the GPU caster, so no frame is its test: a message
// during such frames (here one VTK raises in ordinary use) must not give the GPU up.  The first
// frame that shows the volume is the test, and only it.
TEST_F(VolumeRenderingTest, MessagesWhileTheVolumeIsHiddenKeepTheGpu) {
  UseEngine();
  vltest::MessageRecorder boxes;
  view = std::make_unique<TRenderWindow>();
  view->InitVolume();
  view->SetTransferFunction(BoneCurve());
  view->SetVolumeVisible(0);
  vtkNew<vtkCallbackCommand> talking;
  talking->SetCallback([](vtkObject*, unsigned long, void*, void*) {
    vtkGenericWarningMacro("vtkOpenGLTexture: a texture was released");
  });
  const unsigned long tag = window->AddObserver(vtkCommand::StartEvent, talking);
  view->SetVTKRenderWindow(window);
  view->GetRenderer()->SetBackground(0, 0, 1);
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(kCentre, kCentre, kCentre);
  camera->SetPosition(kCentre, kCentre, kCentre + 200);
  camera->SetViewUp(0, 1, 0);
  camera->SetParallelScale(30);
  view->GetRenderer()->ResetCameraClippingRange();
  for (int i = 0; i < 3; ++i) Render();
  EXPECT_TRUE(view->IsGpuMapper());
  EXPECT_EQ(engine->GetVolumeRenderingMode(), 1);
  EXPECT_EQ(engine->GetGpuMapperStatus(), 0);
  EXPECT_TRUE(boxes.Messages().empty());
  window->RemoveObserver(tag);

  // Shown again, the volume's first frame is the GPU's test and passes ...
  view->SetVolumeVisible(1);
  Render();
  ASSERT_TRUE(view->IsGpuMapper());
  ExpectBallOnBackground();
  // ... and a message after it is only the sink's matter.
  window->AddObserver(vtkCommand::StartEvent, talking);
  Render();
  EXPECT_TRUE(view->IsGpuMapper());
  EXPECT_EQ(engine->GetVolumeRenderingMode(), 1);
}
