// The plane provider's slab images through the global slab renderer under a real X server: a
// maximum and a minimum slab of a ramp along z show the ramp at the slab's far and near ends, the
// image rows are the read-back rows turned upside down, and no information box appears once the
// renderer exists.

#include "../GeneratedVolume.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TestSupport.h"
#include "TMPRProvider.h"
#include "TViewServices.h"
#include "x3DEngine.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>

#include <vtkOutputWindow.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kSlope = 20;  // value 20 * k on slice k of 64
constexpr int kSize = 64;

class ProviderSlabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    previous = vtkOutputWindow::GetInstance();
    engine = std::make_unique<x3DEngine>(ramp.Get());
    x3DEngineGlobal = engine.get();
  }
  void TearDown() override {
    engine.reset();
    x3DEngineGlobal = nullptr;
    vtkOutputWindow::SetInstance(previous);
  }

  vltest::MessageRecorder boxes;
  vltest::GeneratedVolume ramp{
      {32, 32, 64}, {1, 1, 1}, [](int, int, int k) { return static_cast<short>(kSlope * k); }};
  std::unique_ptr<x3DEngine> engine;
  vtkSmartPointer<vtkOutputWindow> previous;
};

TEST_F(ProviderSlabTest, MaximumAndMinimumSlabsShowTheRampAtTheirEnds) {
  TMPRProvider provider(ramp.Get(), AXIAL);
  const double centre[3] = {15.5, 15.5, 32};
  const double n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  provider.SetFrame(centre, n, y, x);
  provider.SetWindow(63 * kSlope, 63 * kSlope / 2.0);  // black at 0, white at 1260
  provider.SetRenderSize(kSize, kSize);
  provider.SetRenderCamera(64, centre);  // 64 model units across: the volume fills the middle
  struct Case {
    int mode;
    double value;  // the ramp at the slab end the mode picks (slab 32 -+ 8)
  } cases[] = {{FILTER_MIP, kSlope * 40.0}, {FILTER_MIN, kSlope * 24.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(GetFilterModeName(c.mode).toStdString());
    provider.SetFilterMode(c.mode, 16);
    ASSERT_EQ(provider.GetFilterMode(), c.mode);
    const QImage* image = provider.GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->size(), QSize(kSize, kSize));
    const double grey = 255.0 * c.value / (63 * kSlope);
    // Ray casting samples about one voxel apart (4 grey levels) plus 8-bit rounding.  The ray
    // caster may cast rays up to 10 pixels apart when a frame ran slowly (a busy machine) and
    // blend between them, so the pixels checked lie more than 10 pixels inside the volume.
    for (const QPoint p : {QPoint(32, 31), QPoint(28, 36)}) {
      const QRgb rgb = image->pixel(p);
      EXPECT_NEAR(qRed(rgb), grey, 6) << p.x() << "," << p.y();
      EXPECT_EQ(qRed(rgb), qGreen(rgb));
      EXPECT_EQ(qAlpha(rgb), 255);
    }
    EXPECT_EQ(image->pixel(3, 3), qRgb(0, 0, 0));  // beside the volume
    // The image is the read-back buffer with its rows turned over.
    const auto& rgb = provider.GetRGBBuffer();
    ASSERT_EQ(rgb.size(), static_cast<size_t>(kSize * kSize * 3));
    const size_t bottomUp = (static_cast<size_t>(kSize - 1 - 19) * kSize + 20) * 3;
    EXPECT_EQ(qRed(image->pixel(20, 19)), rgb[bottomUp]);
  }
  EXPECT_TRUE(boxes.Messages().empty());
}

// The layout and render margin the main window would answer.
class LayoutServices : public TViewServices {
 public:
  LayoutServices() { SetViewServices(this); }
  ~LayoutServices() override { SetViewServices(nullptr); }
  LayoutServices(const LayoutServices&) = delete;
  LayoutServices& operator=(const LayoutServices&) = delete;
  int GetLayoutType() override { return layout; }
  int GetRenderMargin() override { return margin; }
  int layout = 0;
  int margin = 0;
};

TEST_F(ProviderSlabTest, QualityFollowsTheDragTheLayoutAndTheSettings) {
  engine->SetDirectSlabProjection(false);  // the quality is the ray caster's
  GlobalSettingsOpen();
  // Written with decimal commas, as some installations have them.
  WriteSettingString("Volume", "LowRender2DQuality", "2,5");
  WriteSettingString("Volume", "HighRender2DQuality", "0,5");
  LayoutServices services;
  services.margin = 4;
  TMPRProvider provider(ramp.Get(), AXIAL);
  const double centre[3] = {15.5, 15.5, 32};
  provider.SetRenderSize(kSize, kSize);
  provider.SetRenderCamera(64, centre);
  provider.SetFilterMode(FILTER_MIP, 16);
  ASSERT_NE(provider.GetImage(), nullptr);  // the first render of a mapper runs at rate 1
  struct Case {
    const char* name;
    int interactive, layout;
    double rate;
  } cases[] = {{"still", 0, 0, 0.5}, {"dragging", 1, 0, 2.5}, {"dragging in layout 15", 1, 15, 5.0},
               {"still in layout 15", 0, 15, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    provider.SetInteractive(c.interactive);
    services.layout = c.layout;
    ASSERT_NE(provider.GetImage(), nullptr);
    EXPECT_DOUBLE_EQ(engine->GetSlabRenderWindow()->GetDesiredUpdateRate(), c.rate);
  }
  // The off-screen window is the render size plus the main window's margin.
  const int* size = engine->GetSlabRenderWindow()->GetSize();
  EXPECT_EQ(size[0], kSize + 4);
  EXPECT_EQ(size[1], kSize + 4);
  GlobalSettings()->remove("Volume/LowRender2DQuality");
  GlobalSettings()->remove("Volume/HighRender2DQuality");
  CloseGlobalSettings();
  EXPECT_TRUE(boxes.Messages().empty());
}

}  // namespace
