// The series export panel and a slice view with its previews as the X screen shows them (Xvfb):
// the view choices in their colours on the panel, and one tick per image across the coronal view
// in the axial view's colour.  The frames are kept as PNG files for a look (test-output/
// export_series/ below the working folder, or $VL_TEST_OUTPUT_DIR).

#include "../SeriesTestVolume.h"
#include "TExportSeries.h"
#include "TExportSeriesHost.h"
#include "TImageType.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

QString OutputFolder() { return vltest::TestOutputFolder("export_series"); }

struct Host : TExportSeriesHost {
  TRawData* volume = nullptr;
  TWidget2D* views[3] = {nullptr, nullptr, nullptr};
  TRawData* Volume() override { return volume; }
  TWidget2D* VisibleView(int type) override { return type >= 0 && type < 3 ? views[type] : nullptr; }
  std::vector<TWidget2D*> Views2D() override { return {views[0], views[1], views[2]}; }
  void DrawViews() override {
    for (TWidget2D* v : views) v->Draw(0);
  }
};

// The channels full in the colour stand well above the empty ones (text and lines blend).
bool Shows(const QColor& pixel, const QColor& colour) {
  const int p[3] = {pixel.red(), pixel.green(), pixel.blue()};
  const int c[3] = {colour.red(), colour.green(), colour.blue()};
  int lowestOn = 255, highestOff = 0;
  for (int i = 0; i < 3; ++i) {
    if (c[i] > 127) lowestOn = std::min(lowestOn, p[i]);
    else highestOff = std::max(highestOff, p[i]);
  }
  return lowestOn - highestOff > 80;
}

int Count(const QImage& image, const QColor& colour, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += Shows(image.pixelColor(x, y), colour);
  return n;
}

QImage Screen(QWidget* window) {
  return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ExportSeriesScreen, PanelAndTicksOnTheXScreen) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::App();
  vltest::SeriesVolume volume;
  Host host;
  host.volume = volume.Get();
  std::unique_ptr<TPresenterWindow> panes[3];
  const int types[3] = {AXIAL, CORONAL, SAGITTAL};
  const QColor axialColour(255, 0, 255);
  for (int t = 0; t < 3; ++t) {
    panes[t] = std::make_unique<TPresenterWindow>();
    panes[t]->resize(240, 240);
    panes[t]->move(400 + 260 * t, 100);
    host.views[t] = panes[t]->AddWidget2D(
        std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume.Get(), types[t])));
    host.views[t]->GetPresenter()->SetImageType(types[t]);
    host.views[t]->GetPresenter()->SetColour(t == 0 ? axialColour : QColor(Qt::white));
    panes[t]->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panes[t].get()));
  }
  TExportSeries panel(&host);
  panel.Form().edtSpacing->setText("3");
  panel.move(40, 100);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  host.DrawViews();
  vltest::Settle(40);

  const QImage panelShot = Screen(&panel);
  const QImage coronalShot = Screen(panes[1].get());
  panelShot.save(QDir(OutputFolder()).filePath("panel_screen.png"));
  coronalShot.save(QDir(OutputFolder()).filePath("coronal_ticks_screen.png"));
  // "Axial" in red, "Coronal" in blue, "Sagittal" in green, on the top row of the panel.
  const QRect top(0, 0, panelShot.width(), std::min(40, panelShot.height()));
  EXPECT_GT(Count(panelShot, Qt::red, top), 10);
  EXPECT_GT(Count(panelShot, Qt::blue, top), 10);
  EXPECT_GT(Count(panelShot, Qt::green, top), 10);
  // 12 mm at 3 mm: four ticks, each a third of the view wide, across the coronal view.
  int tickRows = 0;
  for (int y = 0; y < coronalShot.height(); ++y)
    tickRows += Count(coronalShot, axialColour, QRect(0, y, coronalShot.width(), 1)) >= coronalShot.height() / 3 - 4;
  EXPECT_EQ(tickRows, 4);
  // The chosen view shows none of it.
  EXPECT_EQ(Count(Screen(panes[0].get()), axialColour), 0);
}

}  // namespace
