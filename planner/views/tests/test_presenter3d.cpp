// The 3D presenter without a VTK window: background colours, camera presets and steps, markers
// and the measurement of the visible volume.

#include "GlobalSettings.h"
#include "RenderWindowTestVolume.h"
#include "TPresenter3D.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkRenderer.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Runs a TPresenter3D over a small ball volume and reads its camera, markers and measured volume
// back through its own getters. The fixture registers a fake services object before it builds the
// presenter, and tests steer the presenter by changing that object's fields. Markers come from the
// same object, which counts them, so creation and release can be checked by number. The presenter
// has to go before the services, because the markers it owns write to a counter inside them.
constexpr int kSize = 20;  // 1 mm voxels: the volume's centre is (10, 10, 10)
constexpr double kTolerance = 1e-9;

// Records what the presenter sets and keeps a shared count of the markers that exist: the
// constructor adds one, the destructor takes it off.
class FakeMarker : public TViewMarker {
 public:
  explicit FakeMarker(int& liveCount) : live(liveCount) { ++live; }
  ~FakeMarker() override { --live; }
  void SetPosition(const double p[3]) override {
    for (int i = 0; i < 3; ++i) position[i] = p[i];
  }
  // Overwrites the label colour as well, so a separate label colour lasts only if SetLabelColor
  // comes after SetColor. The marker pair depends on that order: a yellow body with a cyan label.
  void SetColor(const QColor& c) override { colour = labelColour = c; }
  void SetLabelColor(const QColor& c) override { labelColour = c; }
  void SetRadius(double r) override { radius = r; }
  void SetText(const QString& t) override { text = t; }
  void SetVisible(int v) override { visible = v; }
  int GetVisible() const override { return visible; }

  // Refers to the counter in PresenterServices, which must therefore outlive the marker.
  int& live;
  double position[3] = {0, 0, 0};
  QColor colour, labelColour;
  double radius = 0;
  QString text;
  // Starts hidden, and CreateViewMarker leaves it so; a marker becomes visible here only when the
  // presenter calls SetVisible.
  int visible = 0;
};

class PresenterServices : public TViewServices {
 public:
  TRenderWindow* GetRenderWindow() override { return mainWindow; }
  // Leaves m untouched when it returns false, so the caller may use the matrix only after true.
  bool GetViewAlignedOrientation(double m[16]) override {
    if (!aligned) return false;
    for (int i = 0; i < 16; ++i) m[i] = orientation[i];
    return true;
  }
  // A null p leaves the marker at (0, 0, 0). Ownership goes to the caller, while the services keep
  // a plain pointer for the tests to look at.
  std::unique_ptr<TViewMarker> CreateViewMarker(TRenderWindow*, const double* p, const QString& text,
                                                const QColor& colour, double radius) override {
    auto marker = std::make_unique<FakeMarker>(live);
    if (p) marker->SetPosition(p);
    marker->SetText(text);
    marker->SetColor(colour);
    marker->SetRadius(radius);
    made.push_back(marker.get());
    return marker;
  }

  TRenderWindow* mainWindow = nullptr;
  bool aligned = false;
  // 90 degrees about z: x -> y, y -> -x.
  double orientation[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int live = 0;
  // Markers in order of creation, without ownership. Entries are not removed when a marker dies,
  // so the size counts creations while live counts survivors, and an entry may be read only while
  // its marker exists.
  std::vector<FakeMarker*> made;
};

void ExpectVector(const double* actual, const double* expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], kTolerance) << "component " << i;
}

class Presenter3DTest : public ::testing::Test {
 protected:
  Presenter3DTest() {
    vltest::App();
    SetViewServices(&services);
    volume = vltest::RenderWindowVolume::Ball(kSize, 5.0);
    presenter = std::make_unique<TPresenter3D>(volume->Get());
    // Somewhere off the centre, 100 units away.
    const double focal[3] = {3, 4, 5};
    // Only z differs from the focal point, so the direction to the camera is (0, 0, 1) and the up
    // vector set below is already at right angles to it.
    const double position[3] = {3, 4, 105};
    const double up[3] = {0, 1, 0};
    presenter->SetCameraFocalPoint(focal);
    presenter->SetCameraPosition(position);
    presenter->SetCameraViewUp(up, false);
  }
  ~Presenter3DTest() override {
    // Destroyed while the services are still registered; leaving it to the member destructors
    // would run it after they are withdrawn.
    presenter.reset();
    SetViewServices(nullptr);
  }

  // The unit vector from the focal point to the camera.
  void CameraDirection(double out[3]) const {
    double f[3], p[3];
    presenter->GetCameraFocalPoint(f);
    presenter->GetCameraPosition(p);
    // The result has length 1 only if GetCameraDistance agrees with the two points, so this checks
    // the three getters against each other. The distance must not be 0.
    for (int i = 0; i < 3; ++i) out[i] = (p[i] - f[i]) / presenter->GetCameraDistance();
  }

  PresenterServices services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<TPresenter3D> presenter;
};

}  // namespace

TEST_F(Presenter3DTest, BackgroundIsTheSettingsGradientBlackToGray) {
  double r, g, b;
  presenter->GetBackgroundColor(r, g, b);
  // Colour components are not negative, so a zero sum means that all three are zero.
  EXPECT_EQ(r + g + b, 0.0);
  const double* second = presenter->GetRenderer()->GetBackground2();
  EXPECT_NEAR(second[0], 160 / 255.0, 1e-12);
  EXPECT_NEAR(second[1], 160 / 255.0, 1e-12);
  EXPECT_NEAR(second[2], 164 / 255.0, 1e-12);
  EXPECT_TRUE(presenter->GetRenderer()->GetGradientBackground());
}

TEST_F(Presenter3DTest, CameraPresetsPlaceTheCameraAsTheirTableSays) {
  struct Case {
    const char* name;
    int preset;  // 0 occlusal, 1 frontal, 2 lateral
    int s;
    bool aligned;
    // Points from the focal point to the camera. Aligned frontal +1 as an example: the plain (0,
    // -1, 0) is turned to (1, 0, 0), and the opposite sign gives (-1, 0, 0).
    double direction[3];
    // In the aligned rows the occlusal up vector changes sign too: (0, -1, 0) turns to (1, 0, 0)
    // and becomes (-1, 0, 0). The z up vectors of the other presets stay (0, 0, 1).
    double up[3];
  };
  // Aligned: the implant turns (x -> y, y -> -x); the aligned directions have the opposite sign.
  const Case cases[] = {
      {"occlusal +1", 0, 1, false, {0, 0, -1}, {0, -1, 0}},
      {"occlusal -1", 0, -1, false, {0, 0, 1}, {0, 1, 0}},
      {"frontal +1", 1, 1, false, {0, -1, 0}, {0, 0, 1}},
      {"frontal -1", 1, -1, false, {0, 1, 0}, {0, 0, 1}},
      {"lateral +1", 2, 1, false, {-1, 0, 0}, {0, 0, 1}},
      {"lateral -1", 2, -1, false, {1, 0, 0}, {0, 0, 1}},
      {"aligned occlusal +1", 0, 1, true, {0, 0, 1}, {-1, 0, 0}},
      {"aligned frontal +1", 1, 1, true, {-1, 0, 0}, {0, 0, 1}},
      {"aligned lateral -1", 2, -1, true, {0, -1, 0}, {0, 0, 1}},
  };
  const double centre[3] = {10, 10, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.aligned = c.aligned;
    // The orientation applies only to the main window, so the presenter has to be that window for
    // the aligned rows.
    services.mainWindow = presenter.get();
    const double start[3] = {3, 4, 5};
    // Moved off the centre again for each row; otherwise a preset that forgot to centre would pass
    // on the result of the row before.
    presenter->SetCameraFocalPoint(start);
    // Read after the focal point is set, so that a change made by that call is not blamed on the
    // preset.
    const double distance = presenter->GetCameraDistance();
    if (c.preset == 0) presenter->SetOcclusalView(c.s);
    if (c.preset == 1) presenter->SetFrontalView(c.s, true);
    if (c.preset == 2) presenter->SetLateralView(c.s);
    double focal[3], direction[3], up[3];
    presenter->GetCameraFocalPoint(focal);
    ExpectVector(focal, centre);  // parallel projection (and the aligned case) centre the view
    CameraDirection(direction);
    ExpectVector(direction, c.direction);
    presenter->GetCameraViewUp(up);
    ExpectVector(up, c.up);
    EXPECT_NEAR(presenter->GetCameraDistance(), distance, 1e-6);
  }
  // Another render window than the main window's is never aligned.
  services.aligned = true;
  services.mainWindow = nullptr;
  presenter->SetOcclusalView(1);
  double direction[3];
  CameraDirection(direction);
  // The aligned row for the same preset gives (0, 0, 1), so this sign shows that the orientation
  // was ignored although services.aligned is true.
  const double plain[3] = {0, 0, -1};
  ExpectVector(direction, plain);
}

TEST_F(Presenter3DTest, PerspectiveKeepsTheFocalPointOfPresets) {
  presenter->SetFlyMode(true);
  ASSERT_FALSE(presenter->IsParallelProjection());
  const double start[3] = {3, 4, 5};
  presenter->SetCameraFocalPoint(start);
  presenter->SetLateralView(1);
  double focal[3];
  presenter->GetCameraFocalPoint(focal);
  // The same start point was moved to the volume's centre in parallel projection; here it stays.
  ExpectVector(focal, start);
  presenter->SetFlyMode(false);
}

TEST_F(Presenter3DTest, ZoomAndPanDependOnTheProjection) {
  presenter->SetParallelScale(50);
  presenter->Zoom(1.05);
  // In parallel projection the factor divides the scale: 50 / 1.05 is about 47.62, and a smaller
  // scale shows a larger picture.
  EXPECT_NEAR(presenter->GetParallelScale(), 50 / 1.05, 1e-9);
  // Zero, negative and NaN factors must be ignored, since any of them would leave a scale that
  // later steps cannot recover from.
  presenter->Zoom(0.0);
  presenter->Zoom(-2.0);
  presenter->Zoom(std::nan(""));
  EXPECT_NEAR(presenter->GetParallelScale(), 50 / 1.05, 1e-9);

  double before[3], after[3], right[3];
  presenter->GetCameraRight(right);
  presenter->GetCameraFocalPoint(before);
  presenter->Pan(5, 0);
  presenter->GetCameraFocalPoint(after);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i] - before[i], 5 * right[i], 1e-9);

  presenter->SetFlyMode(true);
  presenter->SetViewAngle(30);
  presenter->Zoom(1.05);
  // In perspective the factor multiplies the view angle instead: 30 * 1.05 = 31.5.
  EXPECT_NEAR(presenter->GetViewAngle(), 31.5, 1e-9);
  presenter->GetCameraRight(right);
  presenter->GetCameraFocalPoint(before);
  presenter->Pan(5, 0);
  presenter->GetCameraFocalPoint(after);
  // The same Pan(5, 0) moves one unit along the camera's right here, against five in parallel
  // projection.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i] - before[i], right[i], 1e-9);
  presenter->SetFlyMode(false);
}

TEST_F(Presenter3DTest, RollAndAzimuthTurnAboutTheViewAxes) {
  // Camera on +z of the focal point, up +y.
  presenter->Roll(M_PI / 2);
  double up[3];
  presenter->GetCameraViewUp(up);
  // Up has gone from y to the x axis; the absolute value leaves the sense of the roll open.
  EXPECT_NEAR(std::fabs(up[0]), 1.0, 1e-9);
  EXPECT_NEAR(up[1], 0.0, 1e-9);
  const double upBefore[3] = {up[0], up[1], up[2]};
  const double distance = presenter->GetCameraDistance();
  // Turns about the up vector, now on x, so the camera goes from the z axis to the y axis while up
  // and distance stay.
  presenter->Azimuth(M_PI / 2);
  double direction[3];
  CameraDirection(direction);
  EXPECT_NEAR(direction[2], 0.0, 1e-9);
  EXPECT_NEAR(std::fabs(direction[1]), 1.0, 1e-9);
  presenter->GetCameraViewUp(up);
  ExpectVector(up, upBefore);
  EXPECT_NEAR(presenter->GetCameraDistance(), distance, 1e-9);

  const double focal[3] = {1, 2, 3};
  const double toward[3] = {1, 0, 0};
  const double newUp[3] = {0, 0, 1};
  // The camera keeps its distance of 100 and goes to (101, 2, 3).
  presenter->LookAt(focal, toward, newUp);
  CameraDirection(direction);
  ExpectVector(direction, toward);
  EXPECT_NEAR(presenter->GetCameraDistance(), distance, 1e-9);
}

TEST_F(Presenter3DTest, MarkersAreMadeOnFirstUseMovedAndDropped) {
  presenter->ShowMarker(nullptr, "A", Qt::red, 2.0);
  EXPECT_EQ(services.live, 0);
  EXPECT_FALSE(presenter->IsMarkerVisible());

  const double p[3] = {1, 2, 3};
  presenter->ShowMarker(p, "A", Qt::red, 2.0);
  ASSERT_EQ(services.live, 1);
  EXPECT_TRUE(presenter->IsMarkerVisible());
  const double q[3] = {4, 5, 6};
  presenter->ShowMarker(q, "B", Qt::green, 3.0);
  ASSERT_EQ(services.made.size(), 1u);
  FakeMarker* single = services.made[0];
  ExpectVector(single->position, q);
  EXPECT_EQ(single->text, "B");
  EXPECT_EQ(single->colour, QColor(Qt::green));
  EXPECT_EQ(single->radius, 3.0);
  // A null point hides the marker but keeps the object, so live stays at 1.
  presenter->ShowMarker(nullptr, "", Qt::red, 1.0);
  EXPECT_FALSE(presenter->IsMarkerVisible());
  EXPECT_EQ(services.live, 1);

  presenter->ShowMarkerPair(p, q, "12.5 mm", Qt::cyan);
  ASSERT_EQ(services.made.size(), 3u);
  FakeMarker* first = services.made[1];
  FakeMarker* second = services.made[2];
  ExpectVector(first->position, p);
  ExpectVector(second->position, q);
  EXPECT_EQ(first->colour, QColor(Qt::yellow));
  EXPECT_EQ(second->colour, QColor(Qt::yellow));
  EXPECT_EQ(second->labelColour, QColor(Qt::cyan));
  EXPECT_EQ(second->text, "12.5 mm");
  EXPECT_TRUE(first->text.isEmpty());
  EXPECT_EQ(first->radius, 6.0);
  EXPECT_TRUE(first->visible && second->visible);
  presenter->ShowMarkerPair(q, p, "again", Qt::cyan);
  EXPECT_EQ(services.made.size(), 3u);  // the pair is kept
  EXPECT_TRUE(presenter->HasMarkerPair());

  // Destroys the single marker as well as the pair; the pointers taken above must not be used
  // after this.
  presenter->HideMarkers();
  EXPECT_EQ(services.live, 0);
  EXPECT_FALSE(presenter->HasMarkerPair());
  presenter->ShowMarkerPair(p, q, "", Qt::cyan);
  EXPECT_EQ(services.live, 2);
  presenter.reset();  // the destructor drops them too
  EXPECT_EQ(services.live, 0);
}

TEST_F(Presenter3DTest, VisibleVolumeCountsOpaqueVoxelsInsideTheCropBox) {
  presenter->InitVolume();
  // Bone (2000) opaque, air (-1000) transparent.
  std::vector<TTransferPoint> bone(4);
  bone[0].intensity = -1024;
  bone[1].intensity = 300;
  bone[2] = {900, 1.0, 1.0, 1.0, 1.0};
  bone[3] = {3071, 1.0, 1.0, 1.0, 1.0};
  // The voxels are 2000 or -1000, so none falls on the ramp between 300 and 900 and each is either
  // counted or not.
  presenter->SetTransferFunction(bone);
  int balls = 0;
  int lowerHalf = 0;
  for (int k = 0; k < kSize; ++k)
    for (int j = 0; j < kSize; ++j)
      for (int i = 0; i < kSize; ++i)
        if (volume->Get()->GetVoxel(i, j, k) > 0) {
          ++balls;
          if (k < 10) ++lowerHalf;
        }
  // With an empty ball the comparisons below would pass as 0 equals 0.
  ASSERT_GT(balls, 100);
  double mean = 0;
  // A voxel is 1 cubic millimetre, so the volume equals the number of voxels.
  EXPECT_DOUBLE_EQ(presenter->MeasureVisibleVolume(&mean), balls);
  EXPECT_DOUBLE_EQ(mean, vltest::RenderWindowVolume::kBone);

  const double min[3] = {0, 0, 0};
  // The upper bound is exclusive: z up to 10 takes slices 0 to 9, as in the count of lowerHalf.
  const double max[3] = {kSize, kSize, 10};
  presenter->SetClippingBox(1, min, max);
  EXPECT_DOUBLE_EQ(presenter->MeasureVisibleVolume(&mean), lowerHalf);
  // An empty box counts nothing.
  const double flat[3] = {kSize, kSize, 0};
  presenter->SetClippingBox(1, min, flat);
  // Preset to a value the measurement cannot leave behind, so the 0 must have been written.
  mean = -1;
  EXPECT_EQ(presenter->MeasureVisibleVolume(&mean), 0.0);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(presenter->MeasureVisibleVolume(nullptr), 0.0);
}
