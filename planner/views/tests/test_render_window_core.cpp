// The render window's camera, viewport region, render requests under the CAD module, fly timer,
// reticle and the undo ring of its display state, without a VTK window.

#include "GlobalSettings.h"
#include "RenderWindowTestVolume.h"
#include "TCubeIndicator.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <vtkAxisActor2D.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

#include <memory>
#include <vector>

namespace {

// Plays the application's side for the window: the flags answer its questions and can be flipped
// in mid-test, while the counters and the list of modes record what the window asked for. By
// default there is neither a CAD module nor a panoramic view.
class FakeViewServices : public TViewServices {
 public:
  bool IsCadModuleCreated() override { return cadModule; }
  bool HasCPRView() override { return cprView; }
  void GetLayoutAreaSize(int out[2]) override {
    out[0] = 1600;
    out[1] = 900;
  }
  void FlyStepAlongCurve() override { ++flySteps; }
  void Set3DViewScoutMode(int mode) override { scoutModes.push_back(mode); }
  void OnRenderStart(TRenderWindow*) override { ++renderStarts; }

  bool cadModule = false;
  bool cprView = false;
  int flySteps = 0;
  int renderStarts = 0;
  std::vector<int> scoutModes;
};

// Counts the direction updates and still forwards them, so that GetCameraDirection can read back
// what the window handed over.
class FakeIndicator : public TCubeIndicator {
 public:
  void SetCameraDirection(const double dop[3], const double up[3]) override {
    ++updates;
    TCubeIndicator::SetCameraDirection(dop, up);
  }
  int updates = 0;
};

class RenderWindowCoreTest : public ::testing::Test {
 protected:
  // The members are built before this body and destroyed after the destructor's, so the first
  // window is constructed, and the last one destroyed, while this fake is not registered.
  RenderWindowCoreTest() {
    vltest::App();
    SetViewServices(&services);
  }
  ~RenderWindowCoreTest() override { SetViewServices(nullptr); }

  vtkCamera* Camera() { return view->GetRenderer()->GetActiveCamera(); }

  FakeViewServices services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;  // outlives the view
  std::unique_ptr<TRenderWindow> view = std::make_unique<TRenderWindow>();
};

// Settings written for one test, removed again at its end.
class ScopedSettings {
 public:
  ScopedSettings() { GlobalSettingsOpen(); }
  ~ScopedSettings() {
    // The keys must go before the settings are closed. Removing does not bring back a value a key
    // had before the test.
    for (const QString& key : written) GlobalSettings()->remove(key);
    CloseGlobalSettings();
  }
  void SetInt(const QString& group, const QString& key, int value) {
    WriteSettingInt(group, key, value);
    // Kept in the "group/key" form that remove() takes, for example "Volume/ScoutMode".
    written << group + "/" + key;
  }
  void SetDouble(const QString& group, const QString& key, double value) {
    WriteSettingDouble(group, key, value);
    written << group + "/" + key;
  }

 private:
  QStringList written;
};

// Returns the message part of each log line, without the prefix that ends in ":: ". A file that
// cannot be opened gives an empty list, so a test can take a count before anything is logged.
QStringList LogLines(const TSimpleLogger* logger) {
  QFile file(logger->Path());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    const int at = line.indexOf(":: ");
    if (at >= 0) lines << line.mid(at + 3);
  }
  return lines;
}

}  // namespace

TEST_F(RenderWindowCoreTest, ViewAngleIsClampedAndCameraSettersRequestARender) {
  const struct {
    double asked;
    double expected;
  } cases[] = {{200, 150}, {1, 5}, {150, 150}, {5, 5}, {42.5, 42.5}, {-10, 5}};
  // The limits are 5 and 150. The results run 150, 5, 150, 5, 42.5, 5, so each pass really changes
  // the angle and must add exactly one render.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const int before = view->GetRenderCount();
    view->SetViewAngle(c.asked);
    EXPECT_DOUBLE_EQ(view->GetViewAngle(), c.expected);
    EXPECT_EQ(view->GetRenderCount(), before + 1);
    EXPECT_EQ(view->IsViewChanged(), 1);
  }
  const double position[3] = {0, -100, 0};
  const double focal[3] = {0, 0, 0};
  const double up[3] = {0, 0.2, 1};
  view->SetCameraPosition(position);
  view->SetCameraFocalPoint(focal);
  // Set last, because the up vector is orthogonalised against the direction given by position and
  // focal point. That direction is (0, 1, 0), so (0, 0.2, 1) loses its y part and becomes (0, 0,
  // 1); the right vector is (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
  view->SetCameraViewUp(up, true);
  double right[3], viewUp[3];
  view->GetCameraViewUp(viewUp);
  EXPECT_NEAR(viewUp[1], 0.0, 1e-12);  // orthogonalised against the direction of projection
  view->GetCameraRight(right);
  EXPECT_NEAR(right[0], 1.0, 1e-12);
  EXPECT_NEAR(view->GetCameraDistance(), 100.0, 1e-9);
}

TEST_F(RenderWindowCoreTest, WhileTheCadModuleExistsRequestsChangeNothing) {
  services.cadModule = true;
  const int before = view->GetRenderCount();
  // True is the answer while the module exists; the same request returns false once the flag is
  // cleared below. The window asks the services at each request, so no new window is needed.
  EXPECT_TRUE(view->RequestRender(1));
  view->SetParallelScale(12.0);  // the setter's request changes nothing either
  EXPECT_EQ(view->IsViewChanged(), 0);
  EXPECT_EQ(view->GetRenderCount(), before);
  EXPECT_DOUBLE_EQ(view->GetParallelScale(), 12.0);
  services.cadModule = false;
  EXPECT_FALSE(view->RequestRender(1));
  EXPECT_EQ(view->IsViewChanged(), 1);
}

TEST_F(RenderWindowCoreTest, RenderUpdatesPausedLetRequestsPassButNotDirectRenders) {
  view->SetRenderUpdate(0);
  const int before = view->GetRenderCount();
  // A paused request returns false, just as a carried out one does, so the return value does not
  // tell the two apart; the render count does.
  EXPECT_FALSE(view->RequestRender(1));
  view->SetParallelScale(7.0);  // a setter's request passes too
  EXPECT_EQ(view->GetRenderCount(), before);
  EXPECT_EQ(view->IsViewChanged(), 0);
  EXPECT_FALSE(view->IsRenderPending());
  view->Render();  // asked for directly: still counted
  EXPECT_EQ(view->GetRenderCount(), before + 1);
  view->SetRenderUpdate(1);
  EXPECT_FALSE(view->RequestRender(1));
  // One direct render and one request after the pause. The requests made during the pause are not
  // caught up on, and SetRenderUpdate(1) adds no render itself.
  EXPECT_EQ(view->GetRenderCount(), before + 2);
  EXPECT_EQ(view->IsViewChanged(), 1);
}

TEST_F(RenderWindowCoreTest, ViewportRegionCentresTheSceneAndPlacesTheIndicator) {
  FakeIndicator indicator;
  indicator.move(7, 9);
  view->SetCubeIndicator(&indicator);
  view->SetWindowSize(400, 300);
  TSimpleLogger* logger = CreateGlobalLogger("render_window_core_log.txt");
  ASSERT_NE(logger, nullptr);
  logger->SetEnabled(1);
  // The log may already hold lines, so the checks below count from here.
  const int linesBefore = LogLines(logger).size();

  // Width 0: only the window centre.
  view->SetViewportRegion(0.25, -0.5, 40, 20, 0, 100);
  double centre[2];
  Camera()->GetWindowCenter(centre);
  EXPECT_DOUBLE_EQ(centre[0], 0.25);
  EXPECT_DOUBLE_EQ(centre[1], -0.5);
  EXPECT_EQ(indicator.pos(), QPoint(7, 9));
  int region[4];
  view->GetViewportRegion(region);
  EXPECT_EQ(region[2], 0);
  EXPECT_EQ(LogLines(logger).size(), linesBefore);

  // A region: centred in it, the indicator in its lower left corner.
  view->SetViewportRegion(0, 0, 40, 20, 200, 100);
  Camera()->GetWindowCenter(centre);
  // The region's middle is at x = 40 + 100 = 140 of 400, or 0.35, which gives 0.3. Its y is
  // counted from the top: 70 of 300 gives -0.533333. Hence only x changes sign.
  EXPECT_NEAR(centre[0], -((100.0 + 40.0) / 400.0 - 0.5) * 2.0, 1e-12);
  EXPECT_NEAR(centre[1], ((50.0 + 20.0) / 300.0 - 0.5) * 2.0, 1e-12);
  EXPECT_EQ(indicator.pos(), QPoint(40, 20 + 100 - 55));
  EXPECT_EQ(indicator.size(), QSize(55, 55));
  view->GetViewportRegion(region);
  EXPECT_EQ(std::vector<int>(region, region + 4), (std::vector<int>{40, 20, 200, 100}));
  const QStringList lines = LogLines(logger);
  ASSERT_EQ(lines.size(), linesBefore + 3);
  EXPECT_EQ(lines[linesBefore],
            "left:40  top:20width:200height:100globalwidth:1600globalheight:900");
  EXPECT_EQ(lines[linesBefore + 1], "offsetX:0.3  offsetY:-0.533333");
  EXPECT_EQ(lines[linesBefore + 2], "renderwindowW:400  rednderwindowH:300");

  // Parking it out of sight, and the camera handed over.
  view->PlaceCubeIndicator(-1, -1, -1, -1);
  // The same rule as for a region, y + height - 55: -1 - 1 - 55 = -57, which puts the indicator
  // above the top edge.
  EXPECT_EQ(indicator.pos(), QPoint(-1, -57));
  view->UpdateCubeIndicator();
  // Placing the indicator and setting regions passed no direction on; only the explicit update
  // did.
  EXPECT_EQ(indicator.updates, 1);
  double dop[3], up[3];
  indicator.GetCameraDirection(dop, up);
  EXPECT_DOUBLE_EQ(dop[2], -1.0);
  EXPECT_DOUBLE_EQ(up[1], 1.0);
  // The indicator is a local and dies before the fixture's view, so it is detached while both
  // exist.
  view->SetCubeIndicator(nullptr);
  view->PlaceCubeIndicator(1, 2, 3, 4);  // nothing without an indicator
}

TEST_F(RenderWindowCoreTest, FlyTimerTicks) {
  // Outside panoramic layouts a tick without a pressed mouse button does nothing.
  const int before = view->GetRenderCount();
  view->OnFlyTimer();
  EXPECT_EQ(view->GetRenderCount(), before);
  EXPECT_EQ(view->IsViewChanged(), 0);
  EXPECT_EQ(services.flySteps, 0);
  // With a panoramic view the tick moves the camera along the arch, and nothing else happens.
  services.cprView = true;
  view->OnFlyTimer();
  EXPECT_EQ(services.flySteps, 1);
  EXPECT_EQ(view->GetRenderCount(), before);

  view->SetFlyTimerActive(true);
  EXPECT_TRUE(view->IsFlyTimerActive());
  view->SetFlyTimerActive(false);
  EXPECT_FALSE(view->IsFlyTimerActive());
}

TEST_F(RenderWindowCoreTest, FlyModeSwitchesProjectionAndReticle) {
  volume = vltest::RenderWindowVolume::Ball(16, 4);
  // The fixture's window was made before there was a volume, so a new one takes its place.
  view = std::make_unique<TRenderWindow>();
  view->SetWindowSize(400, 200);
  view->InitVolume();
  EXPECT_FALSE(view->IsReticleVisible());

  view->SetFlyMode(true);
  EXPECT_TRUE(view->IsFlyMode());
  EXPECT_FALSE(view->IsParallelProjection());
  EXPECT_TRUE(view->IsReticleVisible());
  // Four strokes 20 to 40 pixels off the centre.
  int strokes = 0;
  vtkPropCollection* props = view->GetRenderer()->GetViewProps();
  props->InitTraversal();
  while (vtkProp* prop = props->GetNextProp()) {
    auto* axis = vtkAxisActor2D::SafeDownCast(prop);
    if (!axis) continue;
    ++strokes;
    const double* a = axis->GetPositionCoordinate()->GetValue();
    const double* b = axis->GetPosition2Coordinate()->GetValue();
    // Positions are fractions of the viewport: 20 pixels are 0.05 of the width but 0.1 of the
    // height. For a stroke along one axis the other term is 0, so the sum is its length.
    const double pixels[2] = {(b[0] - a[0]) * 400, (b[1] - a[1]) * 200};
    EXPECT_NEAR(std::abs(pixels[0]) + std::abs(pixels[1]), 20.0, 1e-9);
    EXPECT_NEAR(std::abs(a[0] - 0.5) * 400 + std::abs(a[1] - 0.5) * 200, 20.0, 1e-9);
  }
  // Without this count the loop would also pass with no stroke found.
  EXPECT_EQ(strokes, 4);

  // Switched on so that leaving fly mode has a running timer to stop.
  view->SetFlyTimerActive(true);
  view->SetFlyMode(false);
  EXPECT_TRUE(view->IsParallelProjection());
  EXPECT_FALSE(view->IsReticleVisible());
  EXPECT_FALSE(view->IsFlyTimerActive());
}

// The ring keeps the volume visibility, the volume opacity and the scout mode per slot; a restore
// hands the scout mode to the layout's 3D view.
TEST_F(RenderWindowCoreTest, UndoRingKeepsTheDisplayState) {
  {
    ScopedSettings settings;
    settings.SetInt("Volume", "ScoutMode", 2);
    volume = vltest::RenderWindowVolume::Ball(16, 4);
    // Built while the setting exists; the mode of 2 stays with the window after the scope has
    // removed the key.
    view = std::make_unique<TRenderWindow>();
  }
  EXPECT_EQ(view->GetScoutMode(), 2);
  view->InitVolume();
  ASSERT_TRUE(view->IsVolumeVisible());

  const int shown = view->SaveUndoState(0);
  view->SetVolumeVisible(0);
  const int hidden = view->SaveUndoState(0);
  // Modulo, because the first save may have taken the last slot.
  EXPECT_EQ(hidden, (shown + 1) % TRenderWindow::kUndoSlots);

  EXPECT_EQ(view->RestoreUndoState(shown), 1);
  EXPECT_TRUE(view->IsVolumeVisible());
  EXPECT_DOUBLE_EQ(view->GetVolumeOpacity(), 1.0);  // the CPU path has no volume opacity
  // Comparing the whole list also shows that the saves handed on no scout mode.
  EXPECT_EQ(services.scoutModes, std::vector<int>{2});
  EXPECT_EQ(view->RestoreUndoState(hidden), 1);
  EXPECT_FALSE(view->IsVolumeVisible());

  // The ring wraps after ten saves; a slot outside it restores nothing.
  for (int i = 0; i < TRenderWindow::kUndoSlots; ++i) view->SaveUndoState(0);
  // As many saves as there are slots lead once round the ring, back to the slot of the last save.
  EXPECT_EQ(view->GetUndoIndex(), hidden);
  EXPECT_EQ(view->RestoreUndoState(-1), -1);
  EXPECT_EQ(view->RestoreUndoState(TRenderWindow::kUndoSlots), -1);
  // One entry for each of the two successful restores; the refused slots added none.
  EXPECT_EQ(services.scoutModes.size(), 2u);
}

TEST_F(RenderWindowCoreTest, QualityLevelsAndBackground) {
  EXPECT_DOUBLE_EQ(view->GetLowRenderQuality(), 10.0);
  EXPECT_DOUBLE_EQ(view->GetHighRenderQuality(), 0.1);
  EXPECT_DOUBLE_EQ(view->GetFlyRenderQuality(), 5.0);
  {
    ScopedSettings settings;
    settings.SetDouble("Volume", "LowRenderQuality", 20.0);
    // Must run inside the scope, while the key is there. The window then keeps 20 after the key is
    // removed.
    view->ReloadQualitySettings();
  }
  EXPECT_DOUBLE_EQ(view->GetLowRenderQuality(), 20.0);

  view->SetBackgroundColors(0.1, 0.2, 0.3, 0.4, 0.5, 0.6);
  double r, g, b;
  view->GetBackgroundColor(r, g, b);
  EXPECT_DOUBLE_EQ(g, 0.2);
  EXPECT_TRUE(view->GetRenderer()->GetGradientBackground());
  // InitVolume has not run on this window, and the distance reads -1.
  EXPECT_DOUBLE_EQ(view->GetBestFitDistance(), -1.0);
}
