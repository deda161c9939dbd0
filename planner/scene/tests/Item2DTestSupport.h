#pragma once
// Shared pieces of the 2D item tests: a generated volume with a chosen voxel spacing, view panes
// showing real slices of it with the 2D item collection registered as their client, mouse
// helpers that click at model points, and a measurement panel stand-in.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "SceneTestSupport.h"
#include "TAngle.h"
#include "TDistance.h"
#include "TItem2DCollection.h"
#include "TMeasurementPanel.h"

namespace scenetest {

// 32 x 28 x 16 voxels of the given spacing, installed as the planner's volume.  Voxel (i, j, k)
// holds i + 50 j + 1500 k - 1000, so every grey value tells its voxel.
class SpacedVolume {
 public:
  static constexpr int kDims[3] = {32, 28, 16};

  static int Value(int i, int j, int k) { return i + 50 * j + 1500 * k - 1000; }

  explicit SpacedVolume(const std::array<double, 3>& spacing)
      : spacing(spacing), voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + kDims[0] * (j + kDims[1] * static_cast<size_t>(k))] =
              static_cast<short>(Value(i, j, k));
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * spacing[2];
    volume = std::make_unique<TRawData>(voxels.data(), kDims, spacing.data(), orientation,
                                        positions.data(), 500, 2000);
    xRawDataGlobal = volume.get();
  }
  ~SpacedVolume() { xRawDataGlobal = nullptr; }
  SpacedVolume(const SpacedVolume&) = delete;
  SpacedVolume& operator=(const SpacedVolume&) = delete;

  TRawData* Get() const { return volume.get(); }

  // Model coordinates of a voxel centre, written out: index * spacing / smallest spacing.
  std::array<double, 3> Model(const std::array<int, 3>& voxel) const {
    const double unit = std::min({spacing[0], spacing[1], spacing[2]});
    return {voxel[0] * spacing[0] / unit, voxel[1] * spacing[1] / unit,
            voxel[2] * spacing[2] / unit};
  }
  // The physical distance of two voxel centres in millimetres, written out.
  double Mm(const std::array<int, 3>& a, const std::array<int, 3>& b) const {
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const double d = (a[axis] - b[axis]) * spacing[axis];
      sum += d * d;
    }
    return std::sqrt(sum);
  }

  const std::array<double, 3> spacing;

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

// A shown pane with one 2D view of the image type through a voxel centre: 4 pixels per model
// unit, the voxel in the middle of the view, so quarter model units fall on whole pixels.
class MeasurePane {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 160;

  MeasurePane(TRawData* volume, int imageType, const std::array<double, 3>& origin) {
    window = std::make_unique<TPresenterWindow>();
    window->resize(kWidth, kHeight);
    widget = window->AddWidget2D(
        std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume, imageType)));
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    widget->GetProvider()->SetOrigin(origin.data());
    widget->GetPresenter()->SetZoom(0.25);
    double image[2];
    widget->GetPresenter()->WorldToImage(origin.data(), image);
    widget->GetPresenter()->SetPan(image[0], image[1]);
    widget->GetPresenter()->Render();
    widget->Draw(0);
  }

  // The pixel of a model point; the point must fall on a whole pixel.
  QPoint At(const std::array<double, 3>& world) const {
    double s[2];
    widget->WorldToScreen(world.data(), s);
    EXPECT_NEAR(s[0], std::round(s[0]), 1e-6) << "not on a whole pixel";
    EXPECT_NEAR(s[1], std::round(s[1]), 1e-6) << "not on a whole pixel";
    return QPoint(static_cast<int>(std::lround(s[0])), static_cast<int>(std::lround(s[1])));
  }

  void Click(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) const {
    QTest::mousePress(widget, button, Qt::NoModifier, p);
    QTest::mouseRelease(widget, button, Qt::NoModifier, p);
  }
  void Click(const std::array<double, 3>& world) const { Click(At(world)); }
  void Hover(const std::array<double, 3>& world) const {
    SendMove(widget, QPointF(At(world)), Qt::NoButton);
  }

  std::unique_ptr<TPresenterWindow> window;
  TWidget2D* widget = nullptr;
};

// The panel's point buttons as the real one moves them.
class FakeMeasurementPanel : public TMeasurementPanel {
 public:
  int getActiveMode() override { return mode; }
  int GetActivePoint() override { return activePoint; }
  void SetResultTexts(const QString& a, const QString& b, const QString& c,
                      const QString& d) override {
    results = QStringList{a, b, c, d};
  }
  void UpdatePoints(int flag, int index, const QString&) override {
    activePoint = -1;
    if (!flag) return;
    if (index == -1) activePoint = 0;
    if (index == 0) activePoint = 1;
    if (index == 1 && mode == 0) activePoint = 2;  // the angle-point button shows in angle mode
  }

  int mode = 1;  // 1 distance mode, 0 angle mode
  int activePoint = 0;
  QStringList results;
};

// A 2D item collection registered with panes over a volume of the spacing, each pane through
// the origin voxel, with the main window stand-in knowing the panes by image type.
class Item2DScene {
 public:
  explicit Item2DScene(const std::array<double, 3>& spacing = {0.2, 0.2, 0.3},
                       const std::array<int, 3>& originVoxel = {10, 10, 6})
      : volume(spacing), origin(originVoxel) {}

  MeasurePane& Pane(int imageType) {
    std::unique_ptr<MeasurePane>& pane = panes[imageType];
    if (!pane) {
      pane = std::make_unique<MeasurePane>(volume.Get(), imageType, volume.Model(origin));
      pane->widget->AddClient(&collection);
      services.windows[imageType] = pane->window.get();
    }
    return *pane;
  }

  // Draws a distance from voxel a to voxel b with the mouse: press, move, press.
  TDistance* DrawDistance(int imageType, const std::array<int, 3>& a, const std::array<int, 3>& b) {
    MeasurePane& pane = Pane(imageType);
    collection.SetMode(TItem2DCollection::kModeDistance);
    pane.Click(volume.Model(a));
    pane.Hover(volume.Model(b));
    pane.Click(volume.Model(b));
    return qobject_cast<TDistance*>(collection.GetItem(collection.GetCount() - 1));
  }
  // Draws an angle with its vertex at v and arms to a and b: three presses.
  TAngle* DrawAngle(int imageType, const std::array<int, 3>& v, const std::array<int, 3>& a,
                    const std::array<int, 3>& b) {
    MeasurePane& pane = Pane(imageType);
    collection.SetMode(TItem2DCollection::kModeAngle);
    pane.Click(volume.Model(v));
    pane.Hover(volume.Model(a));
    pane.Click(volume.Model(a));
    pane.Hover(volume.Model(b));
    pane.Click(volume.Model(b));
    return qobject_cast<TAngle*>(collection.GetItem(collection.GetCount() - 1));
  }

  WithApp app;
  SpacedVolume volume;
  std::array<int, 3> origin;
  FakePlannerServices services;
  std::map<int, std::unique_ptr<MeasurePane>> panes;
  TItem2DCollection collection;
};

inline std::array<double, 3> Point(const TObject3D* item, int index) {
  const double* p = item->GetPointData(index);
  return p ? std::array<double, 3>{p[0], p[1], p[2]} : std::array<double, 3>{NAN, NAN, NAN};
}

inline void ExpectPoint(const std::array<double, 3>& actual,
                        const std::array<double, 3>& expected) {
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], 1e-9) << axis;
}

}  // namespace scenetest
