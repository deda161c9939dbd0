// The volume pipeline of the render window without a VTK window: transfer function and its
// window, shading presets, maximum-intensity projection, crop box and mapper choice.

#include "PlannerGlobals.h"
#include "RenderWindowTestVolume.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "TransferPointMaker.h"

#include <gtest/gtest.h>

#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <memory>
#include <vector>

namespace {

using vltest::Point;

// Counts the refresh requests that reach the view services, so a test can compare the count before
// and after a call. The fixture registers it before a view is created.
class CountingServices : public TViewServices {
 public:
  void RefreshVolumeOptions() override { ++refreshes; }
  int refreshes = 0;
};

// Air to bone: transparent dark red below 200, opaque white from 1200.
std::vector<TTransferPoint> BoneCurve() {
  // Each point is intensity, opacity, then red, green and blue. The middle two are the inner
  // points, whose positions define the transfer window; the outer two close the curve.
  return {Point(-1024, 0.0, 0.5, 0.0, 0.0), Point(200, 0.0, 0.8, 0.3, 0.2),
          Point(1200, 1.0, 1.0, 1.0, 1.0), Point(3071, 1.0, 0.9, 0.9, 1.0)};
}

// Reduces a curve to its positions so that two curves can be compared with one EXPECT_EQ. Opacity
// and colour are left out, so tests that care about them check them separately.
std::vector<int> Intensities(const std::vector<TTransferPoint>& points) {
  std::vector<int> out;
  for (const auto& p : points) out.push_back(p.intensity);
  return out;
}

class RenderWindowVolumeTest : public ::testing::Test {
 protected:
  RenderWindowVolumeTest() {
    vltest::App();
    SetViewServices(&services);
  }
  // The destructor body runs before the members are destroyed, so the services are already
  // unregistered when the view and then the volume go.
  ~RenderWindowVolumeTest() override { SetViewServices(nullptr); }

  // A view over a volume whose values run from low to high along x.
  void MakeView(short low, short high) {
    // Index 0 along x holds low, index 7 holds high and the rest hold 0. The value range is
    // therefore exactly low to high only while low <= 0 <= high.
    volume = std::make_unique<vltest::RenderWindowVolume>(
        8, [low, high](int i, int, int) { return static_cast<short>(i == 0 ? low : (i == 7 ? high : 0)); });
    // InitVolume takes no volume argument, so the volume has to be built first.
    view = std::make_unique<TRenderWindow>();
    view->InitVolume();
  }

  CountingServices services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;  // outlives the view
  std::unique_ptr<TRenderWindow> view;
};

}  // namespace

TEST_F(RenderWindowVolumeTest, WithoutEngineTheViewRayCastsOnTheCpu) {
  MakeView(-1000, 2000);
  ASSERT_NE(view->GetVolume(), nullptr);
  // SafeDownCast gives null for an object of another class, so a non-null result checks the
  // mapper's type.
  EXPECT_NE(vtkFixedPointVolumeRayCastMapper::SafeDownCast(view->GetVolumeMapper()), nullptr);
  EXPECT_FALSE(view->IsGpuMapper());
  EXPECT_EQ(view->GetVolume()->GetMapper(), view->GetVolumeMapper());
  EXPECT_TRUE(view->GetRenderer()->HasViewProp(view->GetVolume()));
  EXPECT_EQ(view->GetVolumeProperty()->GetInterpolationType(), VTK_LINEAR_INTERPOLATION);
  EXPECT_EQ(view->GetVolumeProperty()->GetDisableGradientOpacity(0), 1);
  // The volume opacity belongs to the GPU path only.
  view->SetVolumeOpacity(0.3);
  EXPECT_DOUBLE_EQ(view->GetVolumeOpacity(), 1.0);

  // A recreated mapper is a new one, on the same volume.
  vtkVolumeMapper* before = view->GetVolumeMapper();
  // Order is ambient, diffuse, specular, specular power. The 30 is looked for again after the
  // mapper is replaced, because shading sits on the volume property and must survive the swap.
  const double custom[4] = {0.2, 0.7, 0.4, 30};
  view->SetShadingMode(4, custom);
  view->RecreateVolumeMapper(true);
  EXPECT_NE(view->GetVolumeMapper(), before);
  EXPECT_EQ(view->GetVolume()->GetMapper(), view->GetVolumeMapper());
  EXPECT_DOUBLE_EQ(view->GetVolumeProperty()->GetSpecularPower(0), 30.0);
}

TEST_F(RenderWindowVolumeTest, AStartWithoutVolumeKeepsTheVolumeOutOfTheScene) {
  // The mode is a global, so it is put back to 0 right after the view is built and before the
  // assertions; a failing ASSERT returns early and would otherwise leak it into later tests.
  VolumeMode = kVolumeModeNoVolume;
  MakeView(-1000, 2000);
  VolumeMode = 0;
  ASSERT_NE(view->GetVolume(), nullptr);
  EXPECT_FALSE(view->GetRenderer()->HasViewProp(view->GetVolume()));
}

TEST_F(RenderWindowVolumeTest, EngineAllowingTheGpuGivesTheGpuCaster) {
  volume = vltest::RenderWindowVolume::Ball(8, 2);
  x3DEngine engine(volume->Get());
  x3DEngineGlobal = &engine;
  view = std::make_unique<TRenderWindow>();
  view->InitVolume();
  EXPECT_TRUE(view->IsGpuMapper());
  EXPECT_NE(vtkGPUVolumeRayCastMapper::SafeDownCast(view->GetVolumeMapper()), nullptr);
  EXPECT_EQ(engine.GetGpuMapperStatus(), 0);
  EXPECT_DOUBLE_EQ(view->GetVolumeOpacity(), 1.0);
  view->SetVolumeOpacity(0.4);
  EXPECT_DOUBLE_EQ(view->GetVolumeOpacity(), 0.4);
  // The slot captures opacity 0.4; the change to 1.0 that follows must be undone by restoring it.
  const int slot = view->SaveUndoState(0);
  view->SetVolumeOpacity(1.0);
  view->RestoreUndoState(slot);
  EXPECT_DOUBLE_EQ(view->GetVolumeOpacity(), 0.4);
  // The engine is a local and dies at the end of this body, before the fixture's members. The view
  // is therefore destroyed here, while the engine still exists, and the global pointer is cleared
  // afterwards.
  view.reset();
  x3DEngineGlobal = nullptr;
}

TEST_F(RenderWindowVolumeTest, TransferWindowNeedsTwoInnerPoints) {
  MakeView(-1000, 2000);
  // Fewer than four points: no window, and moving it changes nothing.
  for (size_t count = 0; count < 4; ++count) {
    SCOPED_TRACE(count);
    const std::vector<TTransferPoint> curve = BoneCurve();
    const std::vector<TTransferPoint> points(curve.begin(), curve.begin() + static_cast<long>(count));
    view->SetTransferFunction(points);
    // Starting at -1 shows that the getter really writes zeros when there is no window.
    int width = -1, level = -1;
    view->GetTransferWindow(&width, &level);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(level, 0);
    view->ApplyTransferWindow(500, 300);
    if (count > 0) {
      EXPECT_EQ(Intensities(view->GetTransferPoints()), Intensities(points));
    }
  }
  // Both inner points at one intensity: there is no window to scale.
  std::vector<TTransferPoint> flat = BoneCurve();
  // Equal inner points give a width of 0, so the relative position of a point between them is
  // undefined.
  flat[1].intensity = flat[2].intensity = 700;
  view->SetTransferFunction(flat);
  view->ApplyTransferWindow(400, 100);
  EXPECT_EQ(Intensities(view->GetTransferPoints()), Intensities(flat));
}

TEST_F(RenderWindowVolumeTest, TransferWindowMovesTheInnerPoints) {
  MakeView(-1000, 2000);
  std::vector<TTransferPoint> curve = BoneCurve();
  // (450 - 200) / (1200 - 200) = 0.25, and this fraction has to survive every move of the window.
  curve.insert(curve.begin() + 2, Point(450, 0.5, 0.9, 0.6, 0.5));  // 200, 450, 1200: a quarter
  view->SetTransferFunction(curve);
  int width = 0, level = 0;
  view->GetTransferWindow(&width, &level);
  // Width is 1200 - 200 = 1000 and level is the midpoint, (200 + 1200) / 2 = 700.
  EXPECT_EQ(width, 1000);
  EXPECT_EQ(level, 700);

  const int refreshes = services.refreshes;
  view->ApplyTransferWindow(0, 100);  // a width of 0 leaves the function as it was
  EXPECT_EQ(Intensities(view->GetTransferPoints()), Intensities(curve));
  EXPECT_DOUBLE_EQ(view->GetOpacityAt(1200), 1.0);
  // Even the ignored width asks the services for one refresh.
  EXPECT_EQ(services.refreshes, refreshes + 1);

  view->ApplyTransferWindow(400, 1000);
  // The ends become 1000 - 200 = 800 and 1000 + 200 = 1200, and the quarter point 800 + 0.25 * 400
  // = 900. The outer points stay put.
  EXPECT_EQ(Intensities(view->GetTransferPoints()), (std::vector<int>{-1024, 800, 900, 1200, 3071}));
  view->GetTransferWindow(&width, &level);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(level, 1000);
  EXPECT_DOUBLE_EQ(view->GetTransferPoints()[2].alpha, 0.5);
  EXPECT_DOUBLE_EQ(view->GetOpacityAt(900), 0.5);
  EXPECT_DOUBLE_EQ(view->GetOpacityAt(800), 0.0);
  // An odd width rounds the shifted points up.
  view->ApplyTransferWindow(401, 1000);
  // The exact positions are 799.5, 899.75 and 1200.5.
  EXPECT_EQ(Intensities(view->GetTransferPoints()), (std::vector<int>{-1024, 800, 900, 1201, 3071}));
}

TEST_F(RenderWindowVolumeTest, ValuesBeyondTheRangeKeepTheEndColours) {
  // Both values lie outside the curve's -1024 to 3071, so end points are added at -2000 and at
  // 3501, one above the highest value.
  MakeView(-2000, 3500);
  const std::vector<TTransferPoint> curve = BoneCurve();
  view->SetTransferFunction(curve);
  double rgb[3];
  view->GetColourFunction()->GetColor(-2000, rgb);
  EXPECT_DOUBLE_EQ(rgb[0], 0.5);
  EXPECT_DOUBLE_EQ(rgb[1], 0.0);
  view->GetColourFunction()->GetColor(3501, rgb);
  EXPECT_DOUBLE_EQ(rgb[2], 1.0);
  EXPECT_DOUBLE_EQ(view->GetOpacityAt(3501), 1.0);
  double range[2];
  view->GetColourFunction()->GetRange(range);
  EXPECT_DOUBLE_EQ(range[0], -2000);
  EXPECT_DOUBLE_EQ(range[1], 3501);
  EXPECT_EQ(view->GetVolumeProperty()->GetRGBTransferFunction(0), view->GetColourFunction());

  // Within the range no end points are added.
  MakeView(-1000, 2000);
  view->SetTransferFunction(curve);
  view->GetColourFunction()->GetRange(range);
  EXPECT_DOUBLE_EQ(range[0], -1024);
  EXPECT_DOUBLE_EQ(range[1], 3071);
}

TEST_F(RenderWindowVolumeTest, MaximumIntensityProjectionIsOpaqueOverTheVolume) {
  MakeView(-1500, 2500);
  // The mode is set before the curve because the opacity is checked after SetTransferFunction; the
  // blend mode is checked only after ApplyVolumeClipping.
  view->SetMIP(1);
  view->SetTransferFunction(BoneCurve());
  for (int v : {-1500, -1024, 0, 199, 1200, 2500, 2501}) {
    SCOPED_TRACE(v);
    EXPECT_DOUBLE_EQ(view->GetOpacityAt(v), 1.0);
  }
  // Two nodes are enough for a constant opacity; the curve's own four points are not used.
  EXPECT_EQ(view->GetOpacityFunction()->GetSize(), 2);
  view->ApplyVolumeClipping();
  EXPECT_EQ(view->GetVolumeMapper()->GetBlendMode(), vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
  view->SetMIP(0);
  view->SetTransferFunction(BoneCurve());
  view->ApplyVolumeClipping();
  EXPECT_EQ(view->GetVolumeMapper()->GetBlendMode(), vtkVolumeMapper::COMPOSITE_BLEND);
  EXPECT_DOUBLE_EQ(view->GetOpacityAt(0), 0.0);
}

TEST_F(RenderWindowVolumeTest, ShadingPresets) {
  MakeView(-1000, 2000);
  const double custom[4] = {0.1, 0.8, 0.2, 7};
  const struct {
    int mode;
    double expected[4];
  } cases[] = {{1, {0, 1, 0.3, 10}}, {2, {0, 1, 0, 0}}, {3, {0, 1, 0.5, 100}}, {4, {0.1, 0.8, 0.2, 7}}};
  vtkVolumeProperty* property = view->GetVolumeProperty();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    view->SetShadingMode(c.mode, c.mode == 4 ? custom : nullptr);
    EXPECT_EQ(view->GetShadingMode(), c.mode);
    EXPECT_EQ(property->GetShade(0), 1);
    EXPECT_DOUBLE_EQ(property->GetAmbient(0), c.expected[0]);
    EXPECT_DOUBLE_EQ(property->GetDiffuse(0), c.expected[1]);
    EXPECT_DOUBLE_EQ(property->GetSpecular(0), c.expected[2]);
    EXPECT_DOUBLE_EQ(property->GetSpecularPower(0), c.expected[3]);
  }
  view->SetShadingMode(0, nullptr);
  EXPECT_EQ(property->GetShade(0), 0);
  // Mode 4 ran last in the loop, so its power of 7 is what remains.
  EXPECT_DOUBLE_EQ(property->GetSpecularPower(0), 7.0);  // off keeps the coefficients
}

TEST_F(RenderWindowVolumeTest, ClippingBox) {
  MakeView(-1000, 2000);
  view->ResetClippingBox();
  EXPECT_FALSE(view->IsClippingBoxReduced());
  double min[3], max[3];
  view->GetClippingBox(min, max);
  EXPECT_DOUBLE_EQ(max[0], 8.0);  // the model extent of 8 voxels of one unit

  const double lo[3] = {1, 2, 3};
  const double hi[3] = {5, 6, 7};
  view->SetClippingBox(1, lo, hi);
  EXPECT_TRUE(view->IsClippingBoxReduced());
  view->ApplyVolumeClipping();
  vtkVolumeMapper* mapper = view->GetVolumeMapper();
  EXPECT_EQ(mapper->GetCropping(), 1);
  // Bit 13 selects the centre one of the 27 regions that the six planes cut, so only the inside of
  // the box is drawn.
  EXPECT_EQ(mapper->GetCroppingRegionFlags(), 0x2000);
  const double* planes = mapper->GetCroppingRegionPlanes();
  // The planes are ordered as minimum and maximum per axis, so lo and hi appear interleaved.
  EXPECT_EQ(std::vector<double>(planes, planes + 6), (std::vector<double>{1, 5, 2, 6, 3, 7}));

  // Disabling keeps the box; the mapper stops cropping.
  view->SetClippingBox(0, nullptr, nullptr);
  view->ApplyVolumeClipping();
  EXPECT_EQ(mapper->GetCropping(), 0);
  // The answer depends on the stored box and not on whether cropping is enabled; only the reset
  // restores the full extent.
  EXPECT_TRUE(view->IsClippingBoxReduced());
  view->ResetClippingBox();
  EXPECT_FALSE(view->IsClippingBoxReduced());
}
