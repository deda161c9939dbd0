// The panes' view toolbars: the slice bar's thickness list, series layouts and widths, the
// panoramic bar's curve list and widths, and the capture of a pane's picture (read back by
// ImageMagick's identify).

#include "GlobalSettings.h"
#include "T2DProvider.h"
#include "TButton.h"
#include "TCPRToolbar.h"
#include "TCrossSectionSeries.h"
#include "TCurveSource.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "T2DMeasurementToolbar.h"
#include "TMPRToolbar.h"
#include "TPresenterWindow2D.h"
#include "TViewServices.h"
#include "TViewToolbarDialogs.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Curve = TViewServices::PanoramicCurveEntry;

// The planner's side as the bars see it: a layout type, panoramic curves, the host's capture.
class BarServices : public TViewServices {
 public:
  BarServices() { SetViewServices(this); }
  ~BarServices() override { SetViewServices(nullptr); }

  int layout = 5;
  std::vector<Curve> curves;
  double angle = 0;
  bool host = false;
  QStringList hostFiles;
  QStringList hostFormats;  // what identify said of each file while the host had it
  std::vector<double> heightSteps;
  std::vector<int> activated;
  std::vector<TWidget2D*> resetViews;

  int GetLayoutType() override { return layout; }
  std::vector<Curve> ListPanoramicCurves() override { return curves; }
  bool GetCurrentPanoramicCurve(Curve& curve, double& tilt) override {
    for (const Curve& c : curves)
      if (c.active) {
        curve = c;
        tilt = angle;
        return true;
      }
    return false;
  }
  int CountPanoramicCurves() override { return int(curves.size()); }
  void ActivatePanoramicCurve(int index) override { activated.push_back(index); }
  void StepPanoramicHeight(double mm) override { heightSteps.push_back(mm); }
  void ResetCoordinateAngles(TWidget2D* view) override { resetViews.push_back(view); }
  bool HandCaptureToHost(const QString& file) override {
    if (!host) return false;
    hostFiles << file;
    QProcess identify;
    identify.start("identify", {"-format", "%m %w %h", file});
    identify.waitForFinished(20000);
    hostFormats << QString::fromUtf8(identify.readAllStandardOutput()).trimmed();
    return true;
  }
};

// Settings written for one test in a folder of its own, removed with it.
class ScopedSettings {
 public:
  ScopedSettings() : folderOverride(folder.path() + "/") { GlobalSettingsOpen(); }
  ~ScopedSettings() { CloseGlobalSettings(); }

 private:
  QTemporaryDir folder;
  vltest::DataFolderOverride folderOverride;
};

std::unique_ptr<TPresenterWindow2D> MakePane(int type, int width = 400, int height = 300) {
  vltest::App();
  auto pane = std::make_unique<TPresenterWindow2D>();
  pane->resize(width, height);
  EXPECT_TRUE(pane->InitPane(type, xRawDataGlobal));
  return pane;
}

template <class Bar>
Bar* BarOf(const TPresenterWindow2D& pane) {
  return pane.findChild<Bar*>(QString(), Qt::FindDirectChildrenOnly);
}

QAction* ActionWithData(QActionGroup* group, int data) {
  for (QAction* action : group->actions())
    if (action->data().toInt() == data) return action;
  return nullptr;
}

QAction* ActionWithText(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST(TMPRToolbar, ThicknessListsFollowTheClosedForm) {
  const struct {
    double step, extent;
    std::vector<double> list;
  } cases[] = {
      {0.3, 40, {0.3, 0.9, 1.5, 2.1, 2.7, 5.7, 9.9, 10, 20, 40}},
      {1, 8, {1, 2, 4, 8}},      // 3 is not below a quarter of 8
      {0.5, 2, {0.5, 1, 2}},     // nothing strictly below the quarter
      {0, 40, {}},               // no volume
      {0.3, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.extent);
    const std::vector<double> list = TMPRToolbar::ThicknessList(c.step, c.extent);
    ASSERT_EQ(list.size(), c.list.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_NEAR(list[i], c.list[i], 1e-12) << i;
  }
  // At most fourteen entries: every candidate, then the extent's three.
  const std::vector<double> fine = TMPRToolbar::ThicknessList(0.01, 1000);
  ASSERT_EQ(fine.size(), 14u);
  EXPECT_DOUBLE_EQ(fine.back(), 1000);
  EXPECT_DOUBLE_EQ(fine[11], 250);

  int first = 0, second = 0;
  const int series[][3] = {{0, 1, 1}, {1, 1, 3}, {2, 3, 1}, {3, 3, 3}, {4, 5, 1}, {5, 1, 5}, {6, 5, 5}};
  for (const auto& s : series) {
    ASSERT_TRUE(TMPRToolbar::SeriesOfLayout(s[0], first, second)) << s[0];
    EXPECT_EQ(first, s[1]);
    EXPECT_EQ(second, s[2]);
  }
  EXPECT_FALSE(TMPRToolbar::SeriesOfLayout(7, first, second));
  EXPECT_FALSE(TMPRToolbar::SeriesOfLayout(-1, first, second));
}

TEST(TMPRToolbar, SeriesLayoutsWidenTheBarAndComeBackToOneView) {
  vltest::ViewVolume volume;
  BarServices services;
  ScopedSettings settings;
  auto pane = MakePane(CORONAL, 600, 400);
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  auto* bar = BarOf<TMPRToolbar>(*pane);
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(qobject_cast<TCPRToolbar*>(bar));
  EXPECT_TRUE(bar->isVisible());
  bar->SyncWithView();
  EXPECT_EQ(bar->width(), TMPRToolbar::kSingleWidth);
  EXPECT_TRUE(bar->GetSpacingButton()->isHidden());
  // Every plain button is square; the text buttons are widened after the layout.
  for (TButton* button : {bar->GetImageToolsButton(), bar->GetFullScreenButton(), bar->GetCaptureButton(),
                          bar->GetResetButton()})
    EXPECT_EQ(button->size(), QSize(26, 26)) << button->objectName().toStdString();
  EXPECT_EQ(bar->GetModeButton()->width(), 40);
  EXPECT_EQ(bar->GetThicknessButton()->width(), 70);
  // The row's order is the list's.
  int lastX = -1;
  for (TButton* button : bar->GetButtons()) {
    if (button->isHidden()) continue;
    EXPECT_GT(button->x(), lastX) << button->objectName().toStdString();
    lastX = button->x();
  }

  // 1x3 without a layout manager: the pane lays its series out itself.
  bar->layoutChange(ActionWithData(bar->GetLayoutGroup(), 1));
  EXPECT_EQ(pane->GetWidget2DCount(), 3);
  EXPECT_EQ(bar->width(), TMPRToolbar::kSeriesWidth);
  EXPECT_FALSE(bar->GetSpacingButton()->isHidden());
  EXPECT_EQ(bar->GetLayoutButton()->text(), pane->GetGridText());
  EXPECT_TRUE(bar->GetSpacingButton()->text().startsWith("Sp:"));
  EXPECT_TRUE(bar->isVisible()) << "the bar stays over the series";

  bar->layoutChange(ActionWithData(bar->GetLayoutGroup(), 0));
  EXPECT_EQ(pane->GetWidget2DCount(), 1);
  EXPECT_EQ(bar->width(), TMPRToolbar::kSingleWidth);
  EXPECT_TRUE(bar->GetSpacingButton()->isHidden());
  EXPECT_EQ(bar->GetLayoutButton()->text(), "1x1");
}

// Counts the paint events of the widgets it watches.
class PaintsSeen : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The bar lies over the top of its view on an opaque ground.  Qt painted the bar and each of its
// buttons again at every frame of the view beneath (every pan step), which took about as long as
// the rest of the step; now the bar is left as it is, and the window still shows the bar whole
// over the new frame (also under a style sheet, which polishes the bar again).
TEST(TMPRToolbar, AFrameOfTheViewRepaintsTheViewButNotTheBarOverIt) {
  vltest::ViewVolume volume;
  BarServices services;
  ScopedSettings settings;
  auto pane = MakePane(AXIAL, 400, 300);
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  auto* bar = BarOf<TMPRToolbar>(*pane);
  TWidget2D* view = pane->GetWidget2D();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(bar->isVisible());
  const QRect barRect = bar->geometry();
  ASSERT_TRUE(view->geometry().contains(barRect)) << "the bar lies over the view";
  PaintsSeen barPaints, viewPaints;
  bar->installEventFilter(&barPaints);
  for (QWidget* child : bar->findChildren<QWidget*>()) child->installEventFilter(&barPaints);
  view->installEventFilter(&viewPaints);
  // What the window shows (the offscreen platform's backing store, not a fresh rendering).
  const auto shown = [&pane] {
    QApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(pane->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QRect belowBar(0, barRect.bottom() + 1, pane->width(), pane->height() - barRect.bottom() - 1);
  double level = 300;
  for (const char* sheet : {"", "QWidget { border: 1px solid gray; }"}) {
    SCOPED_TRACE(sheet);
    if (*sheet) pane->setStyleSheet(sheet);
    view->Draw(0);
    view->repaint();
    const QImage before = shown();
    ASSERT_EQ(before.size(), pane->size());
    const QImage barShown = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(before.copy(barRect), barShown) << "the bar shows over its view";
    barPaints.paints = viewPaints.paints = 0;
    // Pan steps as the navigation column makes them, and a new window: new frames beneath the bar.
    for (int step : {1, 1, -1}) {
      pane->PanStep(0, step);
      view->repaint();
    }
    level += 200;
    view->SetWindowLevel(900, level);
    view->GetPresenter()->RenderWindow();
    view->Draw(0);
    view->repaint();
    const QImage after = shown();
    EXPECT_GE(viewPaints.paints, 4);
    EXPECT_EQ(barPaints.paints, 0) << "the bar's ground hides what changed beneath it";
    EXPECT_EQ(after.copy(barRect), barShown) << "the bar is whole over the new frames";
    EXPECT_NE(after.copy(belowBar), before.copy(belowBar)) << "the window shows the new frame";
  }
}

// In a pane narrower than the bar (the implant layout's 240-pixel column of slides) the text
// buttons take a second row, so "Th:0.8 mm" and the others are whole inside the pane; a wide
// pane gets the one row back.
TEST(TMPRToolbar, ANarrowPaneTakesTheTextButtonsToASecondRow) {
  vltest::ViewVolume volume;
  BarServices services;
  ScopedSettings settings;
  auto pane = MakePane(CORONAL, 240, 700);
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  auto* bar = BarOf<TMPRToolbar>(*pane);
  ASSERT_NE(bar, nullptr);
  bar->layoutChange(ActionWithData(bar->GetLayoutGroup(), 1));
  ASSERT_EQ(pane->GetWidget2DCount(), 3);
  QApplication::processEvents();
  const auto buttonsInPane = [&](bool twoRows) {
    EXPECT_LE(bar->geometry().right(), pane->width() - 1);
    EXPECT_EQ(bar->height(), twoRows ? 2 * TToolbar::kButtonSize + 1 : TToolbar::kButtonSize);
    std::vector<QRect> placed;
    for (TButton* button : bar->GetButtons()) {
      if (button->isHidden()) continue;
      SCOPED_TRACE(button->objectName().toStdString());
      const QRect r = button->geometry();
      EXPECT_TRUE(bar->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      for (const QRect& other : placed) EXPECT_FALSE(other.intersects(r));
      placed.push_back(r);
    }
  };
  {
    SCOPED_TRACE("240 pixels");
    EXPECT_FALSE(bar->GetSpacingButton()->isHidden());
    EXPECT_GT(bar->GetThicknessButton()->y(), 0) << "second row";
    buttonsInPane(true);
  }
  pane->resize(800, 700);
  QApplication::processEvents();
  {
    SCOPED_TRACE("800 pixels");
    EXPECT_EQ(bar->width(), TMPRToolbar::kSeriesWidth);
    EXPECT_EQ(bar->GetThicknessButton()->y(), 0);
    buttonsInPane(false);
    int lastX = -1;
    for (TButton* button : bar->GetButtons()) {
      if (button->isHidden()) continue;
      EXPECT_GT(button->x(), lastX) << button->objectName().toStdString();
      lastX = button->x();
    }
  }
}

TEST(TMPRToolbar, ModesAndThicknessesReachTheViews) {
  vltest::ViewVolume volume;
  BarServices services;
  vltest::MessageRecorder boxes;  // the slab modes find no slab renderer outside the GL tests
  auto pane = MakePane(AXIAL);
  auto* bar = BarOf<TMPRToolbar>(*pane);
  ASSERT_NE(bar, nullptr);
  TWidget2D* view = pane->GetWidget2D();
  bar->thicknessClick();
  const std::vector<double> list = bar->GetThicknessList();
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(bar->GetThicknessMenu()->actions().size(), int(list.size()) + 1) << "the list and Custom ...";

  // MIP while the thickness is the thinnest: the second list value, not the thinnest.
  bar->MPRChange(ActionWithData(bar->GetModeGroup(), FILTER_MIP));
  EXPECT_EQ(view->GetFilterMode(), FILTER_MIP);
  EXPECT_NEAR(bar->GetThickness(), list[1], 1e-9);
  EXPECT_EQ(bar->GetModeButton()->text(), "MIP");
  EXPECT_TRUE(bar->GetThicknessButton()->text().startsWith("Th:"));

  // A list entry, then a typed thickness; a cancelled input keeps the value.
  bar->thicknessClick();
  QList<QAction*> entries = bar->GetThicknessMenu()->actions();
  bar->thicknessChange(entries[2]);
  EXPECT_NEAR(bar->GetThickness(), list[2], 1e-9);
  TViewToolbarDialogs dialogs;
  bool answer = true;
  dialogs.askNumber = [&](QWidget*, const QString& title, const QString&, double, double, double maximum, int,
                          bool* ok) {
    EXPECT_EQ(title, "Set MIP thickness");
    EXPECT_DOUBLE_EQ(maximum, list.back());
    *ok = answer;
    return 1.7;
  };
  const TViewToolbarDialogs previous = SetViewToolbarDialogs(dialogs);
  bar->thicknessClick();
  entries = bar->GetThicknessMenu()->actions();
  bar->thicknessChange(entries.last());
  EXPECT_NEAR(bar->GetThickness(), 1.7, 0.051);
  answer = false;
  bar->thicknessClick();
  bar->thicknessChange(bar->GetThicknessMenu()->actions().last());
  EXPECT_NEAR(bar->GetThickness(), 1.7, 0.051);
  SetViewToolbarDialogs(previous);

  // Scout: no slab; the thickness menu then checks the last entry.
  bar->MPRChange(ActionWithData(bar->GetModeGroup(), FILTER_SCT));
  EXPECT_EQ(view->GetFilterMode(), FILTER_SCT);
  bar->thicknessClick();
  QAction* checked = nullptr;
  for (QAction* action : bar->GetThicknessMenu()->actions())
    if (action->isChecked()) checked = action;
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked->data().toInt(), int(bar->GetThicknessList().size()) - 1);

  // Back to MPR; the stack export sits first in the image-tools menu.
  bar->MPRChange(ActionWithData(bar->GetModeGroup(), FILTER_MPR));
  EXPECT_EQ(view->GetFilterMode(), FILTER_MPR);
  EXPECT_EQ(bar->GetImageToolsMenu()->actions().first()->text(), "Add Stack To Report");
  // The angle reset, from the button or the image tools, goes to the view's coordinate system.
  bar->GetResetButton()->click();
  ActionWithText(bar->GetImageToolsMenu(), "Reset MPR Angles")->trigger();
  EXPECT_EQ(services.resetViews, (std::vector<TWidget2D*>{view, view}));
}

// "Save W/L to Template" keeps the window of an X-ray mode under the mode's own template, which
// the next choice of that mode starts from; outside the X-ray modes it writes nothing and says so.
TEST(TMPRToolbar, TheSavedWindowIsWhereItsXRayModeStartsNextTime) {
  vltest::ViewVolume volume;
  BarServices services;
  vltest::MessageRecorder boxes;
  const struct {
    int type;
    int mode;
    const char* group;
  } cases[] = {{AXIAL, FILTER_TMP3, "TMP3_MPR_TMP_CONTRAST_"},
               {CORONAL, FILTER_TMP1, "TMP1_MPR_TMP_CONTRAST_"},
               {SAGITTAL, FILTER_TMP2, "TMP2_MPR_TMP_CONTRAST_"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    ScopedSettings settings;
    auto pane = MakePane(c.type);
    auto* bar = BarOf<TMPRToolbar>(*pane);
    ASSERT_NE(bar, nullptr);
    TWidget2D* view = pane->GetWidget2D();
    QAction* save = ActionWithData(bar->GetModeGroup(), -2);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save W/L to Template");

    // In MPR nothing is kept, and the user hears why.
    bar->MPRChange(ActionWithData(bar->GetModeGroup(), FILTER_MPR));
    boxes.Clear();
    bar->MPRChange(save);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].text.contains("X-ray"));
    EXPECT_DOUBLE_EQ(ReadSettingDouble(c.group, "ww", -1), -1);

    bar->MPRChange(ActionWithData(bar->GetModeGroup(), c.mode));
    ASSERT_EQ(view->GetFilterMode(), c.mode);
    pane->SetWindowLevel(700, 300);
    boxes.Clear();
    bar->MPRChange(save);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_DOUBLE_EQ(ReadSettingDouble(c.group, "ww", -1), 700);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(c.group, "wl", -1), 300);
    EXPECT_EQ(view->GetFilterMode(), c.mode) << "saving leaves the mode";
    EXPECT_EQ(bar->GetModeButton()->text(), FilterTypeName(c.mode));

    // Away and back: the mode starts from the saved window, not from its default.
    bar->MPRChange(ActionWithData(bar->GetModeGroup(), FILTER_MPR));
    pane->SetWindowLevel(40, 20);
    bar->MPRChange(ActionWithData(bar->GetModeGroup(), c.mode));
    EXPECT_EQ(view->GetProvider()->GetWindowLow(), -50);
    EXPECT_EQ(view->GetProvider()->GetWindowHigh(), 650);
  }
}

TEST(TCPRToolbar, TheCurveListAndTheSliderSetTheBarsWidth) {
  vltest::ViewVolume volume;
  BarServices services;
  auto pane = MakePane(CPR);
  auto* bar = BarOf<TCPRToolbar>(*pane);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->GetLayoutButton()->isHidden());
  EXPECT_NE(ActionWithText(bar->GetModeMenu(), "Panoramic Image"), nullptr);
  EXPECT_EQ(ActionWithText(bar->GetModeMenu(), "SCT (Scout Image)"), nullptr);
  EXPECT_EQ(ActionWithText(bar->GetImageToolsMenu(), "Add Stack To Report"), nullptr);
  EXPECT_NE(ActionWithText(bar->GetImageToolsMenu(), "Delete Pano Curve"), nullptr);
  // The height buttons follow the angle reset in the list.
  EXPECT_EQ(bar->GetButtons().indexOf(bar->GetHeightUpButton()), 4);
  EXPECT_EQ(bar->GetButtons().indexOf(bar->GetHeightDownButton()), 5);

  const struct {
    const char* what;
    std::vector<Curve> curves;
    int layout;
    int width;
    bool curveButton, slider;
    int listed;
  } cases[] = {
      {"one curve", {{"Dental", 2, 25, true}}, 5, 277, false, false, 1},
      {"two curves", {{"Dental", 2, 25, true}, {"Second", 4, 25, false}}, 5, 397, true, false, 2},
      {"a tilted curve", {{"Custom", 1, 24, true}}, 6, 377, false, true, 1},
      {"two and tilted", {{"Custom", 1, 24, true}, {"Other", 3, 24, false}}, 6, 497, true, true, 2},
      {"airway layout lists airways only", {{"Dental", 2, 25, true}, {"Airway", 5, 26, false}}, 7, 397, true,
       false, 1},
      {"no curve", {}, 5, 277, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services.curves = c.curves;
    services.layout = c.layout;
    services.angle = 0.5;
    bar->SyncWithView();
    EXPECT_EQ(bar->width(), c.width);
    EXPECT_EQ(!bar->GetCurveButton()->isHidden(), c.curveButton);
    EXPECT_EQ(!bar->GetAngleSlider()->isHidden(), c.slider);
    EXPECT_EQ(bar->GetCurveMenu()->actions().size(), c.listed);
    if (c.slider) {
      EXPECT_EQ(bar->GetAngleSlider()->value(), TCPRToolbar::SliderOfAngle(0.5));
    }
  }

  // Choosing an entry activates the collection index it carries; the height buttons step 5 mm.
  services.curves = {{"Dental", 2, 25, true}, {"Second", 4, 25, false}};
  services.layout = 5;
  bar->SyncWithView();
  bar->CPRListChange(bar->GetCurveMenu()->actions().last());
  ASSERT_EQ(services.activated.size(), 1u);
  EXPECT_EQ(services.activated[0], 4);
  bar->GetHeightUpButton()->click();
  bar->GetHeightDownButton()->click();
  EXPECT_EQ(services.heightSteps, (std::vector<double>{5.0, -5.0}));
  EXPECT_DOUBLE_EQ(TCPRToolbar::AngleOfSlider(180), 0.0);

  // The panoramic thickness list ignores the extent; MIP from the thinnest goes to 10 mm.
  bar->BuildThicknessList(0.2, 80);
  EXPECT_EQ(bar->GetThicknessList(), (std::vector<double>{0.2, 1, 3, 5, 10, 20}));
  EXPECT_EQ(bar->GetProjectionStartIndex(), 4);
}

TEST(TCrossSectionSeriesGeometry, SectionsOnAnArchStepAlongItsSamples) {
  // An arch of radius 40 with its samples one model unit apart along the arc.
  constexpr double kRadius = 40;
  constexpr int kSamples = 121;
  std::vector<double> points;
  for (int j = 0; j < kSamples; ++j)
    points.insert(points.end(), {kRadius * std::cos(j / kRadius), kRadius * std::sin(j / kRadius), 30.0});
  TCurveSource arch;
  arch.SetSimpleSpline(kSamples, points.data(), nullptr);

  TCrossSectionSeries series;
  series.SetCount(5);
  series.SetModelUnitsPerMm(5.0);  // 0.2 mm voxels
  ASSERT_TRUE(series.SetSpacing(2.0));  // 10 samples between sections
  series.SetCurve(&arch);
  const double centre[3] = {points[3 * 60] + 0.3, points[3 * 60 + 1] - 0.2, 30.4};  // nearest: sample 60
  series.SetOrigin(centre);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const int sample = 60 + (i - 2) * 10;
    TStripSection section;
    ASSERT_TRUE(series.GetSection(i, nullptr, section));
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(section.origin[a], points[3 * sample + a], 1e-9);
    // Across the arch: the section's normal is the arch's tangent, square to the radius.
    const double radial[2] = {std::cos(sample / kRadius), std::sin(sample / kRadius)};
    EXPECT_NEAR(section.normal[0] * radial[0] + section.normal[1] * radial[1], 0.0, 0.02);
    EXPECT_NEAR(std::hypot(section.normal[0], section.normal[1]), 1.0, 1e-6);
  }
  // A series of 4 has its centre at index 2 (sections -2 .. +1); an offset moves every section.
  series.SetCount(4);
  EXPECT_EQ(series.GetMiddleIndex(), 2);
  const double offset[3] = {0, 0, 5};
  TStripSection first;
  ASSERT_TRUE(series.GetSection(0, offset, first));
  EXPECT_NEAR(first.origin[2], 35.0, 1e-9);
  EXPECT_NEAR(first.origin[0], points[3 * 40], 1e-9);

  // Along a line: centre + k x spacing x step direction, whatever the curve kept.
  series.SetCurve(nullptr);
  const double origin[3] = {1, 2, 3}, y[3] = {0, 0, 1}, x[3] = {0, 1, 0}, n[3] = {1, 0, 0};
  series.SetFrame(origin, y, x, n);
  series.SetCount(3);
  for (int i = 0; i < 3; ++i) {
    double point[3];
    ASSERT_TRUE(series.GetPosition(i, point));
    EXPECT_DOUBLE_EQ(point[0], 1 + (i - 1) * 10.0);
    EXPECT_DOUBLE_EQ(point[1], 2);
  }
  series.SetCount(1);
  double only[3];
  ASSERT_TRUE(series.GetPosition(0, only));
  EXPECT_DOUBLE_EQ(only[0], 1) << "a single section lies at the centre";
}

class CaptureTest : public testing::Test {
 protected:
  CaptureTest() {
    pane = MakePane(AXIAL, 320, 240);
    pane->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    pane->UpdateViews(0, nullptr);
    bar = BarOf<TMPRToolbar>(*pane);
  }
  ~CaptureTest() override { SetViewToolbarDialogs({}); }

  // identify's format and size of the file, the format's version dropped ("BMP3" is "BMP").
  static QString Identify(const QString& file) {
    QProcess identify;
    identify.start("identify", {"-format", "%m %w %h", file});
    identify.waitForFinished(20000);
    return Plain(QString::fromUtf8(identify.readAllStandardOutput()).trimmed());
  }
  static QString Plain(QString answer) { return answer.replace(QRegularExpression("^([A-Z]+)[0-9]+ "), "\\1 "); }
  QString ExpectedSize() const {
    QImage image;
    pane->CaptureImage(&image);
    return QString("%1 %2").arg(image.width()).arg(image.height());
  }

  vltest::ViewVolume volume;
  BarServices services;
  ScopedSettings settings;
  std::unique_ptr<TPresenterWindow2D> pane;
  TMPRToolbar* bar = nullptr;
};

TEST_F(CaptureTest, TheHostGetsAPrivateBitmapThatGoesAfterwards) {
  ASSERT_NE(bar, nullptr);
  services.host = true;
  bar->GetCaptureButton()->click();
  ASSERT_EQ(services.hostFiles.size(), 1);
  const QString file = services.hostFiles[0];
  EXPECT_EQ(QFileInfo(file).fileName(), "capture.bmp");
  EXPECT_NE(QFileInfo(file).absolutePath(), QDir::tempPath()) << "a folder of its own, not the shared one";
  EXPECT_EQ(Plain(services.hostFormats[0]), "BMP " + ExpectedSize());
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_FALSE(QDir(QFileInfo(file).absolutePath()).exists());
}

TEST_F(CaptureTest, TheDialogSavesPngOrBmpAndRemembersTheChoice) {
  ASSERT_NE(bar, nullptr);
  QTemporaryDir out;
  WriteSettingInt("GUISettings", "ScreenCaptureDialog", 1);
  struct Asked {
    QString proposed, filters;
  };
  std::vector<Asked> asked;
  QString answerFile;
  QString answerFilter;
  TViewToolbarDialogs dialogs;
  dialogs.askSaveFile = [&](QWidget*, const QString& caption, const QString& proposed, const QString& filters,
                            QString* selected) {
    EXPECT_EQ(caption, "Save File");
    asked.push_back({proposed, filters});
    if (!answerFilter.isEmpty()) *selected = answerFilter;
    return answerFile;
  };
  SetViewToolbarDialogs(dialogs);

  answerFile = out.filePath("first.png");
  bar->CaptureImage();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].proposed, QDir::homePath() + "/Desktop/untitled.png");
  EXPECT_TRUE(asked[0].filters.startsWith("PNG image (*.png)"));
  EXPECT_EQ(Identify(answerFile), "PNG " + ExpectedSize());
  EXPECT_EQ(ReadSettingString("", "Capture_Image_Folder", ""), QFileInfo(answerFile).absolutePath());

  answerFile = out.filePath("second.bmp");
  answerFilter = "BMP image (*.bmp)";
  bar->CaptureImage();
  EXPECT_EQ(Identify(answerFile), "BMP " + ExpectedSize());
  EXPECT_EQ(ReadSettingString("", "ImageFormat", ""), "bmp");

  // The next capture proposes a bitmap in the folder used last; PNG still leads the filters.
  // Cancelled: nothing is written and the format stays.
  answerFile.clear();
  answerFilter.clear();
  bar->CaptureImage();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2].proposed, out.path() + "/untitled.bmp");
  EXPECT_TRUE(asked[2].filters.startsWith("PNG image (*.png)"));
  EXPECT_EQ(ReadSettingString("", "ImageFormat", ""), "bmp");
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(CaptureTest, WithoutAHostOrAWritableFileTheUserIsTold) {
  ASSERT_NE(bar, nullptr);
  vltest::MessageRecorder boxes;
  QTemporaryDir out;
  int asked = 0;
  QString answer = out.filePath("kept.png");
  TViewToolbarDialogs dialogs;
  dialogs.askSaveFile = [&](QWidget*, const QString&, const QString&, const QString&, QString*) {
    ++asked;
    return answer;
  };
  SetViewToolbarDialogs(dialogs);

  // No host program: the picture is not lost, the user chooses a file for it.
  services.host = false;
  bar->CaptureImage();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Identify(answer), "PNG " + ExpectedSize());
  EXPECT_TRUE(boxes.Messages().empty());

  // A file that cannot be written is reported with its name.
  answer = out.filePath("missing/folder/lost.png");
  bar->CaptureImage();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains(QDir::toNativeSeparators(answer)));
  EXPECT_FALSE(QFile::exists(answer));
}

// The drawing page's bar: with the dialog setting the user's file comes first, and the host gets
// its copy in every case (confirmed, cancelled, or a file that could not be written, which is
// reported and leaves the remembered folder where it was).
TEST_F(CaptureTest, TheDrawingPageBarHandsTheHostItsCopyAlsoAfterTheDialog) {
  TWidget2D* page = pane->GetWidget2DAt(0);
  ASSERT_NE(page, nullptr);
  T2DMeasurementToolbar pageBar(page);
  QImage picture;
  page->CaptureImage(picture);
  ASSERT_FALSE(picture.isNull());
  const QString size = QString("%1 %2").arg(picture.width()).arg(picture.height());
  vltest::MessageRecorder boxes;
  QTemporaryDir out;
  WriteSettingInt("GUISettings", "ScreenCaptureDialog", 1);
  services.host = true;
  QString answer = out.filePath("page.png");
  TViewToolbarDialogs dialogs;
  dialogs.askSaveFile = [&](QWidget*, const QString&, const QString&, const QString&, QString*) { return answer; };
  SetViewToolbarDialogs(dialogs);

  pageBar.GetCaptureButton()->click();
  EXPECT_EQ(Identify(answer), "PNG " + size);
  ASSERT_EQ(services.hostFiles.size(), 1);
  EXPECT_EQ(Plain(services.hostFormats[0]), "BMP " + size);
  EXPECT_FALSE(QFile::exists(services.hostFiles[0])) << "the host's copy goes once it returns";

  answer.clear();
  pageBar.CaptureImage();
  EXPECT_EQ(services.hostFiles.size(), 2) << "a cancelled dialog still hands the picture over";

  answer = out.filePath("missing/folder/lost.png");
  WriteSettingString("", "Capture_Image_Folder", out.path());
  pageBar.CaptureImage();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains(QDir::toNativeSeparators(answer)));
  EXPECT_EQ(ReadSettingString("", "Capture_Image_Folder", ""), out.path());
  EXPECT_EQ(services.hostFiles.size(), 3);

  // Without the dialog setting the picture only goes to the host.
  WriteSettingInt("GUISettings", "ScreenCaptureDialog", 0);
  answer = out.filePath("unasked.png");
  pageBar.CaptureImage();
  EXPECT_EQ(services.hostFiles.size(), 4);
  EXPECT_FALSE(QFile::exists(answer));
}

}  // namespace
