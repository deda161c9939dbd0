#pragma once
// The fixture of the screen tests that walk the planner as a user does: the planner opened on a
// generated CBCT series (GeneratedSeriesHost.h) at 1920 x 1080 with its layout manager, pictures
// of the window kept in the test's output folder, and the probes those pictures are read with.

#include "GeneratedSeriesHost.h"
#include "LayoutSwitchHost.h"

#include "TRenderWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>

namespace vltest {

// A widget's rectangle in its window.
inline QRect RectInWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The share of the most common colour over a grid of samples (every third pixel) of the rectangle;
// 1 for a rectangle outside the picture.
inline double CommonColourShare(const QImage& shot, const QRect& rect) {
  std::map<QRgb, int> colours;
  int samples = 0;
  const QRect inside = rect & shot.rect();
  for (int y = inside.top(); y <= inside.bottom(); y += 3)
    for (int x = inside.left(); x <= inside.right(); x += 3) {
      ++colours[shot.pixel(x, y)];
      ++samples;
    }
  int common = 0;
  for (const auto& entry : colours) common = std::max(common, entry.second);
  return samples ? double(common) / samples : 1.0;
}

class GeneratedSeriesPlannerTest : public ::testing::Test {
 protected:
  // The pictures go to TestOutputFolder(pictureFolder).  With allViews the planner is shown with
  // every view made (ShowPlannerWithAllViews), else as a user first sees it (ShowPlanner).
  explicit GeneratedSeriesPlannerTest(const char* pictureFolder, bool allViews = true)
      : pictureFolder_(QString::fromLatin1(pictureFolder)), allViews_(allViews) {}

  void SetUp() override {
    App();
    QString error;
    host = HostOnGeneratedSeries(&error);
    ASSERT_NE(host, nullptr) << error.toStdString();
    ASSERT_EQ(host->Create(), 1);
    ASSERT_TRUE(allViews_ ? ShowPlannerWithAllViews(1920, 1080) : ShowPlanner(1920, 1080));
    manager = EnsureLayoutManager();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }

  // The window once the events are through and the 3D view rendered at full quality; with
  // drawViews the layout's views are drawn first.
  QImage Picture(bool drawViews = true) {
    Settle();
    if (drawViews) manager->Draw();
    if (TRenderWindow* render = manager->GetRenderWindow(false)) render->RenderHighQuality(true);
    Settle();
    return frmmainform->grab().toImage();
  }

  // The picture as <name>.png in the test's output folder; false when it could not be written.
  bool SavePicture(const QImage& shot, const QString& name) const {
    return shot.save(QDir(TestOutputFolder(pictureFolder_)).filePath(name + ".png"));
  }

  // Picture and SavePicture in one, the saving checked.
  QImage Shoot(const QString& name, bool drawViews = true) {
    const QImage shot = Picture(drawViews);
    EXPECT_TRUE(SavePicture(shot, name));
    return shot;
  }

  std::unique_ptr<PlannerHost> host;
  TLayoutManager* manager = nullptr;

 private:
  QString pictureFolder_;
  bool allViews_;
};

}  // namespace vltest
