// The slab engine under a real X server: maximum and minimum slabs of a linear ramp against the
// ramp's values at the slab's ends, the composite opacity ramp, the GPU-to-CPU fallback, bad
// arguments, and the CPU mapper it shares with the 3D views.

#include "../GeneratedVolume.h"
#include "PlannerGlobals.h"
#include "TestSupport.h"
#include "x3DEngine.h"

#include <gtest/gtest.h>

#include <QString>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A ramp along z: value 20 * k on slice k, 0 .. 1260 over 64 slices of 1 mm (model units = voxels).
constexpr int kSlices = 64;
constexpr int kSlope = 20;
constexpr int kWindow[3] = {0, kSlices * kSlope - kSlope, 100};  // black at 0, white at 1260
constexpr int kSize[2] = {64, 64};
// The view spans 64 model units around the focal point; the volume's 32 x 32 units fill the
// middle half of the image.
constexpr double kScale = 32;

// Grey of a ramp value through the slab window (black at the low end, white at the high end).
double Grey(double value) { return 255.0 * (value - kWindow[0]) / (kWindow[1] - kWindow[0]); }

// Ray casting samples about one voxel apart, so the sample closest to a slab end may lie up to
// one slice inside it (20 values = 4 grey levels); 8-bit colour and the fixed-point mapper's
// scalar quantisation add a level or two.
constexpr double kGreyTolerance = 6;

class SlabEngineTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    vltest::App();
    previous = vtkOutputWindow::GetInstance();
    engine = std::make_unique<x3DEngine>(ramp.Get());
    x3DEngineGlobal = engine.get();
    engine->SetGpuFor2D(GetParam());
    engine->InitSlabRenderer();
  }
  void TearDown() override {
    engine.reset();
    x3DEngineGlobal = nullptr;
    vtkOutputWindow::SetInstance(previous);
  }

  // Renders a slab perpendicular to z, seen from above, centred at (15.5, 15.5, z).
  int Render(int mode, double z, double halfThickness) {
    engine->ConfigureSlab(kWindow, mode, 1.0);
    const double focal[3] = {15.5, 15.5, z};
    const double position[3] = {15.5, 15.5, z + 10 * halfThickness};
    const double up[3] = {0, -1, 0};
    rgb.assign(static_cast<size_t>(kSize[0]) * kSize[1] * 3, 7);
    return engine->RenderSlab(kSize, kScale, position, focal, up, &halfThickness, rgb.data(), 0);
  }
  std::array<int, 3> Pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * kSize[0] + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  void ExpectGrey(int x, int y, double grey) const {
    const auto p = Pixel(x, y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], grey, kGreyTolerance) << "channel " << c;
  }

  vltest::MessageRecorder boxes;
  vltest::GeneratedVolume ramp{{32, 32, kSlices}, {1, 1, 1},
                               [](int, int, int k) { return static_cast<short>(kSlope * k); }};
  std::unique_ptr<x3DEngine> engine;
  std::vector<unsigned char> rgb;
  vtkSmartPointer<vtkOutputWindow> previous;
};

TEST_P(SlabEngineTest, MaximumAndMinimumSlabsShowTheRampAtTheSlabEnds) {
  struct Case {
    int mode;
    double z, halfThickness, value;  // value: the ramp at the slab end the mode picks
  };
  const Case cases[] = {
      {x3DEngine::kSlabMaximum, 32, 8, kSlope * 40.0},
      {x3DEngine::kSlabMinimum, 32, 8, kSlope * 24.0},
      {x3DEngine::kSlabMaximum, 20, 2.5, kSlope * 22.5},
      {x3DEngine::kSlabMinimum, 45, 10, kSlope * 35.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " z " << c.z << " h " << c.halfThickness);
    EXPECT_EQ(Render(c.mode, c.z, c.halfThickness), GetParam());
    // The ray caster may cast rays up to 10 pixels apart after a slow frame (a busy machine) and
    // blend between them: the pixels checked lie more than 10 pixels inside the volume.
    ExpectGrey(32, 32, Grey(c.value));
    ExpectGrey(28, 36, Grey(c.value));
    // Beside the volume the rays miss it: the black background.
    EXPECT_EQ(Pixel(3, 3), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Pixel(60, 32), (std::array<int, 3>{0, 0, 0}));
  }
  EXPECT_EQ(engine->IsGpuSlabMapperUsed(), GetParam() != 0 ? 1 : 0);
  EXPECT_EQ(engine->GetVolumeRenderingMode(), 1);

  // A slab beyond the last slice misses the volume everywhere.
  Render(x3DEngine::kSlabMaximum, 100, 8);
  EXPECT_EQ(Pixel(32, 32), (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_P(SlabEngineTest, CompositeSlabsAreMoreTransparentTheThickerTheyAre) {
  struct Case {
    double halfThickness, opacity;
  };
  const Case cases[] = {{1, 1.0}, {3.5, 1.0}, {7, 0.5}, {14, 0.25}};
  for (const int mode : {x3DEngine::kSlabComposite, x3DEngine::kSlabCompositeOpacity}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " h " << c.halfThickness);
      Render(mode, 32, c.halfThickness);
      vtkPiecewiseFunction* opacity = engine->GetSlabOpacityFunction();
      EXPECT_DOUBLE_EQ(opacity->GetValue(kWindow[1]), c.opacity);
      EXPECT_DOUBLE_EQ(opacity->GetValue(engine->GetRangeHigh()), c.opacity);
      EXPECT_DOUBLE_EQ(opacity->GetValue(kWindow[0]), 0.0);
      EXPECT_DOUBLE_EQ(opacity->GetValue((kWindow[0] + kWindow[1]) / 2.0), c.opacity / 2);
    }
  }
  // A thin composite slab through bright slices is not black.
  Render(x3DEngine::kSlabComposite, 50, 2);
  EXPECT_GT(Pixel(32, 32)[0], 40);
}

INSTANTIATE_TEST_SUITE_P(Mappers, SlabEngineTest, ::testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param ? std::string("Gpu") : std::string("Cpu");
                         });

// Raises a VTK warning whenever a render starts while the GPU mapper is being set up or
// rendered, as a failing driver would.
void WarnDuringGpuRender(vtkObject*, unsigned long, void* engine, void*) {
  if (static_cast<x3DEngine*>(engine)->GetGpuMapperStatus() == -1) {
    vtkGenericWarningMacro("GPU ray caster: shader failed to compile (injected)");
  }
}

using SlabEngineGpuFailureTest = SlabEngineTest;

TEST_P(SlabEngineGpuFailureTest, VtkMessageDuringTheGpuRenderFallsBackToTheCpu) {
  vtkNew<vtkCallbackCommand> warn;
  warn->SetCallback(WarnDuringGpuRender);
  warn->SetClientData(engine.get());
  engine->GetSlabRenderWindow()->AddObserver(vtkCommand::StartEvent, warn);

  EXPECT_EQ(Render(x3DEngine::kSlabMaximum, 32, 8), 0);
  EXPECT_EQ(engine->GetGpuFor2D(), 0);
  EXPECT_EQ(engine->GetVolumeRenderingMode(), 0);  // the 3D views stop trying the GPU as well
  EXPECT_EQ(engine->IsGpuSlabMapperUsed(), 0);
  EXPECT_EQ(engine->GetGpuMapperStatus(), 0);
  ExpectGrey(32, 32, Grey(kSlope * 40.0));  // the frame, rendered again on the CPU
  EXPECT_TRUE(boxes.Messages().empty());     // silently

  // The next frames stay on the CPU.
  EXPECT_EQ(Render(x3DEngine::kSlabMinimum, 32, 8), 0);
  ExpectGrey(32, 32, Grey(kSlope * 24.0));
}

INSTANTIATE_TEST_SUITE_P(Gpu, SlabEngineGpuFailureTest, ::testing::Values(1, 3));

using SlabEngineCpuTest = SlabEngineTest;

TEST_P(SlabEngineCpuTest, BadArgumentsAndMissingImageRenderNothing) {
  engine->ConfigureSlab(kWindow, x3DEngine::kSlabMaximum, 1.0);
  const double focal[3] = {15.5, 15.5, 32}, position[3] = {15.5, 15.5, 112}, up[3] = {0, -1, 0};
  const double h = 8;
  std::vector<unsigned char> untouched(kSize[0] * kSize[1] * 3, 7);
  const int noWidth[2] = {0, 64}, negative[2] = {64, -1};
  EXPECT_EQ(engine->RenderSlab(noWidth, kScale, position, focal, up, &h, untouched.data(), 0), 0);
  EXPECT_EQ(engine->RenderSlab(negative, kScale, position, focal, up, &h, untouched.data(), 0), 0);
  EXPECT_EQ(engine->RenderSlab(kSize, kScale, position, focal, up, &h, nullptr, 0), 0);
  EXPECT_EQ(engine->RenderSlab(kSize, kScale, position, focal, up, nullptr, untouched.data(), 0), 0);
  EXPECT_EQ(untouched, std::vector<unsigned char>(kSize[0] * kSize[1] * 3, 7));
  EXPECT_FALSE(engine->HasVolumeInput());
  // A camera on its focal point looks nowhere: background.
  EXPECT_EQ(engine->RenderSlab(kSize, kScale, focal, focal, up, &h, untouched.data(), 0), 0);
  EXPECT_EQ(untouched, std::vector<unsigned char>(kSize[0] * kSize[1] * 3, 0));
  untouched.assign(untouched.size(), 7);

  // An empty volume shell has no image: the buffer becomes background, nothing is rendered.
  const int dims[3] = {8, 8, 8};
  const double spacing[3] = {1, 1, 1};
  TRawData shell(nullptr, dims, spacing, nullptr, nullptr, 500, 2000);
  ASSERT_EQ(shell.GetImageData(), nullptr);
  x3DEngine empty(&shell);
  empty.ConfigureSlab(kWindow, x3DEngine::kSlabMaximum, 1.0);
  EXPECT_EQ(empty.RenderSlab(kSize, kScale, position, focal, up, &h, untouched.data(), 0), 0);
  EXPECT_EQ(untouched, std::vector<unsigned char>(kSize[0] * kSize[1] * 3, 0));
}

// A 3D view's window rendering the volume through the engine's CPU mapper, seen from the side.
class ThreeDView {
 public:
  explicit ThreeDView(vtkVolumeMapper* mapper) {
    opacity->AddPoint(0, 0.05);
    opacity->AddPoint(1260, 0.05);
    colour->AddRGBPoint(0, 0, 0, 0);
    colour->AddRGBPoint(1260, 1, 1, 1);
    property->SetScalarOpacity(opacity);
    property->SetColor(colour);
    volume->SetProperty(property);
    volume->SetMapper(mapper);
    renderer->AddVolume(volume);
    window->OffScreenRenderingOn();
    window->SetSize(kSize[0], kSize[1]);
    window->AddRenderer(renderer);
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(15.5, 15.5, 31.5);
    camera->SetPosition(200, 15.5, 31.5);
    camera->SetViewUp(0, 0, 1);
    renderer->ResetCamera();
  }
  std::vector<unsigned char> Render() {
    window->Render();
    vtkNew<vtkUnsignedCharArray> pixels;
    window->GetPixelData(0, 0, kSize[0] - 1, kSize[1] - 1, 0, pixels);
    const unsigned char* p = pixels->GetPointer(0);
    return {p, p + pixels->GetNumberOfValues()};
  }

 private:
  vtkNew<vtkPiecewiseFunction> opacity;
  vtkNew<vtkColorTransferFunction> colour;
  vtkNew<vtkVolumeProperty> property;
  vtkNew<vtkVolume> volume;
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkRenderWindow> window;
};

TEST_P(SlabEngineCpuTest, SharedCpuMapperKeepsTheThreeDViewsSettings) {
  engine->SetDirectSlabProjection(false);  // the ray caster's own path
  // The 3D view's side of the shared mapper: its own clipping plane, composite, cropping on.
  vtkFixedPointVolumeRayCastMapper* mapper = engine->GetCPUMapper();
  ASSERT_NE(mapper, nullptr);
  EXPECT_TRUE(engine->HasVolumeInput());
  EXPECT_EQ(mapper->GetInput(), ramp.Get()->GetImageData());
  vtkNew<vtkPlane> viewPlane;
  viewPlane->SetOrigin(0, 0, 10);
  viewPlane->SetNormal(0, 0, 1);
  mapper->AddClippingPlane(viewPlane);
  mapper->SetBlendModeToComposite();
  ThreeDView view(mapper);
  const std::vector<unsigned char> before = view.Render();
  ASSERT_GT(*std::max_element(before.begin(), before.end()), 20);
  mapper->CroppingOn();

  Render(x3DEngine::kSlabMaximum, 32, 8);
  ExpectGrey(32, 32, Grey(kSlope * 40.0));
  ASSERT_EQ(mapper->GetNumberOfClippingPlanes(), 1);
  EXPECT_EQ(mapper->GetClippingPlanes()->GetItem(0), viewPlane.GetPointer());
  EXPECT_EQ(mapper->GetBlendMode(), vtkVolumeMapper::COMPOSITE_BLEND);
  EXPECT_TRUE(mapper->GetCropping());
  // The same mapper renders the 3D view's window as before the slab.
  mapper->CroppingOff();
  EXPECT_EQ(view.Render(), before);

  // The 3D view gives the mapper up: the next slab render makes a new one.
  engine->DeleteCPUMapper();
  EXPECT_EQ(engine->GetCPUMapper(false), nullptr);
  Render(x3DEngine::kSlabMinimum, 32, 8);
  ExpectGrey(32, 32, Grey(kSlope * 24.0));
  ASSERT_NE(engine->GetCPUMapper(false), nullptr);
  EXPECT_EQ(engine->GetCPUMapper(false)->GetNumberOfClippingPlanes(), 0);

  // A rebuilt volume image reaches the mapper.
  vtkNew<vtkImageData> rebuilt;
  engine->SetVolumeInputData(rebuilt);
  EXPECT_EQ(engine->GetCPUMapper(false)->GetInput(), rebuilt.GetPointer());
}

// Raises a VTK warning at the start of every render and counts the renders.
void WarnAlways(vtkObject*, unsigned long, void* count, void*) {
  ++*static_cast<int*>(count);
  vtkGenericWarningMacro("volume ray caster trouble (injected)");
}

TEST_P(SlabEngineCpuTest, VtkMessageDuringACpuRenderIsShownAndNotRetried) {
  engine->SetDirectSlabProjection(false);  // the ray caster's own path
  int renders = 0;
  vtkNew<vtkCallbackCommand> warn;
  warn->SetCallback(WarnAlways);
  warn->SetClientData(&renders);
  engine->GetSlabRenderWindow()->AddObserver(vtkCommand::StartEvent, warn);

  EXPECT_EQ(Render(x3DEngine::kSlabMaximum, 32, 8), 0);
  EXPECT_EQ(renders, 2);  // the first frame of a mapper renders twice, and nothing more
  EXPECT_EQ(engine->GetVolumeRenderingMode(), 1);
  EXPECT_EQ(engine->GetGpuMapperStatus(), 0);
  ExpectGrey(32, 32, Grey(kSlope * 40.0));
  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_EQ(boxes.Messages()[0].title, QString("Visualization error - call support"));
}

INSTANTIATE_TEST_SUITE_P(Cpu, SlabEngineCpuTest, ::testing::Values(0));

}  // namespace
