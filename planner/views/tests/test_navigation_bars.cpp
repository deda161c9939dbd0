// The navigation columns of the 2D panes, the finish bar and the 3D bar's measurement line: which
// buttons a column shows and how they repeat, where the steps take the view, the slice slider,
// the panoramic offset buttons and the navigation-bar switch.

#include "GlobalSettings.h"
#include "T3DToolbar.h"
#include "T3DZapperToolbar.h"
#include "TAnimSlider.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "TFinishToolbar.h"
#include "TImageType.h"
#include "TMPRZapperToolbar.h"
#include "TPresenter2D.h"
#include "TPresenterWindow2D.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QSettings>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using vltest::ViewVolume;

// Records what the columns ask of the main window.
class NavigationServices : public TViewServices {
 public:
  NavigationServices() { SetViewServices(this); }
  ~NavigationServices() override { SetViewServices(nullptr); }
  int GetLayoutType() override { return layout; }
  void SetViewSlicePosition(TWidget2D* view, double position) override {
    sliceView = view;
    slices.push_back(position);
  }
  void StepPanoramicOffset(int direction) override { offsetSteps.push_back(direction); }
  void SetVolumeHighlight(int mode) override { highlights.push_back(mode); }

  int layout = 0;
  TWidget2D* sliceView = nullptr;
  std::vector<double> slices;
  std::vector<int> offsetSteps;
  std::vector<int> highlights;
};

std::unique_ptr<TPresenterWindow2D> MakePane(int type) {
  vltest::App();
  auto pane = std::make_unique<TPresenterWindow2D>();
  pane->resize(400, 300);
  pane->SetShowZappers(true);
  EXPECT_TRUE(pane->InitPane(type, xRawDataGlobal));
  return pane;
}

TMPRZapperToolbar* ColumnOf(const TPresenterWindow2D& pane) {
  return qobject_cast<TMPRZapperToolbar*>(pane.GetZapperWidget());
}

// The tool tips of the buttons the column shows, top to bottom.
QStringList ShownButtons(const TZapperToolbar& column) {
  QStringList tips;
  for (TButton* button : column.GetNavButtons())
    if (column.IsInColumn(button) && !button->isHidden()) tips << button->toolTip();
  return tips;
}

}  // namespace

TEST(NavigationBars, PlaneAndPanoramicColumnsShowTheirButtonsAndRepeatAtOnce) {
  ViewVolume volume;
  NavigationServices services;
  const QStringList six = {"Zoom In", "Zoom Out", "Move Up", "Move Down", "Move Left", "Move Right"};
  struct Case {
    int type;
    QStringList buttons;
    bool slider;
  };
  const Case cases[] = {{AXIAL, six, true},
                        {CORONAL, six, true},
                        {CPR, six + QStringList{"Increase Pano Offset", "Decrease Pano Offset"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto pane = MakePane(c.type);
    TMPRZapperToolbar* column = ColumnOf(*pane);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->inherits("TCPRZapperToolbar"), c.type == CPR);
    EXPECT_EQ(column->pos(), QPoint(0, 27));
    EXPECT_EQ(column->width(), 26);
    EXPECT_EQ(ShownButtons(*column), c.buttons);
    EXPECT_EQ(column->GetSlider() != nullptr, c.slider);
    if (c.slider) {
      EXPECT_TRUE(column->IsInColumn(column->GetSlider()));
      // The slider stands under the last button.
      EXPECT_GT(column->GetSlider()->y(), column->GetNavButtons().last()->y());
    }
    // Drawn: black ground between the buttons, a picture on each.
    const QImage picture = column->grab().toImage();
    for (int i = 0; i < column->GetNavButtons().size(); ++i) {
      TButton* button = column->GetNavButtons()[i];
      SCOPED_TRACE(button->toolTip().toStdString());
      EXPECT_EQ(button->size(), QSize(26, 26));
      if (i + 1 < column->GetNavButtons().size()) {
        EXPECT_EQ(picture.pixel(0, button->geometry().bottom() + 1), qRgb(0, 0, 0));
      }
      int light = 0;
      for (int y = button->y(); y <= button->geometry().bottom(); ++y)
        for (int x = button->x(); x <= button->geometry().right(); ++x) light += qGray(picture.pixel(x, y)) > 150;
      EXPECT_GT(light, 15) << "no picture on the button";
      // The six steps repeat after 1 ms; the offset buttons never repeat.
      EXPECT_EQ(button->autoRepeat(), i < 6);
      if (i < 6) {
        EXPECT_EQ(button->autoRepeatDelay(), 1);
        EXPECT_EQ(button->autoRepeatInterval(), 1);
      }
    }
  }
}

// n presses of a zoom button leave the zoom at 0.96^n (in) or 1.04^n (out) of where it was; a
// pan press moves the picture 3 screen pixels, the arrows in their directions.
TEST(NavigationBars, StepsReachTheirClosedForms) {
  ViewVolume volume;
  NavigationServices services;
  auto pane = MakePane(AXIAL);
  pane->show();
  TMPRZapperToolbar* column = ColumnOf(*pane);
  ASSERT_NE(column, nullptr);
  TPresenter2D* presenter = pane->GetWidget2D()->GetPresenter();
  ASSERT_NE(presenter, nullptr);
  if (!qEnvironmentVariableIsEmpty("VL_SAVE_NAVIGATION_PICTURE"))
    pane->grab().save(qEnvironmentVariable("VL_SAVE_NAVIGATION_PICTURE"));
  struct ZoomCase {
    const char* button;
    int presses;
    double factor;
  };
  for (const ZoomCase& c : {ZoomCase{"Zoom In", 5, 0.96}, ZoomCase{"Zoom Out", 3, 1.04}}) {
    SCOPED_TRACE(c.button);
    const double before = presenter->GetZoom();
    for (int i = 0; i < c.presses; ++i) QTest::mouseClick(column->GetNavButton(c.button), Qt::LeftButton);
    EXPECT_NEAR(presenter->GetZoom(), before * std::pow(c.factor, c.presses), 1e-9);
  }
  struct PanCase {
    const char* button;
    double dx, dy;  // screen pixels a press
  };
  for (const PanCase& c : {PanCase{"Move Left", -3, 0}, PanCase{"Move Right", 3, 0}, PanCase{"Move Up", 0, -3},
                           PanCase{"Move Down", 0, 3}}) {
    SCOPED_TRACE(c.button);
    // The reference: the presenter's own pan by the pixels, from the same start.
    double start[2], expected[2], reached[2];
    presenter->GetPan(start);
    presenter->Pan(2 * c.dx, 2 * c.dy);
    presenter->GetPan(expected);
    presenter->SetPan(start[0], start[1]);
    QTest::mouseClick(column->GetNavButton(c.button), Qt::LeftButton);
    QTest::mouseClick(column->GetNavButton(c.button), Qt::LeftButton);
    presenter->GetPan(reached);
    EXPECT_NEAR(reached[0], expected[0], 1e-9);
    EXPECT_NEAR(reached[1], expected[1], 1e-9);
    EXPECT_TRUE(reached[0] != start[0] || reached[1] != start[1]);
  }
}

TEST(NavigationBars, SliderMovesTheViewsSliceAndKeepsTheViewsExtent) {
  ViewVolume volume;
  NavigationServices services;
  auto pane = MakePane(CORONAL);
  TMPRZapperToolbar* column = ColumnOf(*pane);
  ASSERT_NE(column, nullptr);
  TWidget2D* view = pane->GetWidget2D();
  TAnimSlider* slider = column->GetSlider();
  const int extent = static_cast<int>(view->GetSliceRange());
  ASSERT_GT(extent, 5);
  // Built silently from the view: range 0 .. extent, value at the slice, nothing asked.
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), extent);
  EXPECT_EQ(slider->value(), static_cast<int>(view->GetSlicePosition()));
  EXPECT_TRUE(services.slices.empty());
  slider->setValue(3);
  ASSERT_EQ(services.slices.size(), 1u);
  EXPECT_EQ(services.slices[0], 3.0);
  EXPECT_EQ(services.sliceView, view);
  EXPECT_EQ(slider->maximum(), extent);
  // A refresh from the view moves the slider without asking again.
  column->SyncWithView();
  EXPECT_EQ(services.slices.size(), 1u);
}

TEST(NavigationBars, PanoramicOffsetButtonsStepByOneAndLeaveTheCurveEditingLayout) {
  ViewVolume volume;
  NavigationServices services;
  auto pane = MakePane(CPR);
  auto* column = qobject_cast<TCPRZapperToolbar*>(pane->GetZapperWidget());
  ASSERT_NE(column, nullptr);
  QTest::mouseClick(column->GetIncreaseButton(), Qt::LeftButton);
  QTest::mouseClick(column->GetDecreaseButton(), Qt::LeftButton);
  QTest::mouseClick(column->GetDecreaseButton(), Qt::LeftButton);
  EXPECT_EQ(services.offsetSteps, (std::vector<int>{1, -1, -1}));
  // Called without a button as sender, nothing moves.
  column->cprOffsetClicked();
  EXPECT_EQ(services.offsetSteps.size(), 3u);

  struct Case {
    int layout;
    bool offsets;
  };
  for (const Case& c : {Case{16, false}, Case{5, true}, Case{16, false}, Case{9, true}}) {
    SCOPED_TRACE(c.layout);
    services.layout = c.layout;
    for (bool gap : {true, false}) {
      column->ShowGap(gap);
      EXPECT_EQ(column->IsInColumn(column->GetIncreaseButton()), c.offsets);
      EXPECT_EQ(column->IsInColumn(column->GetDecreaseButton()), c.offsets);
      EXPECT_EQ(column->GetIncreaseButton()->isHidden(), !c.offsets);
      EXPECT_EQ(column->IsInColumn(column->GetGap()), gap);
      // The gap heads the column when it is in.
      if (gap) {
        EXPECT_EQ(column->GetGap()->y(), 0);
      }
      EXPECT_EQ(ShownButtons(*column).size(), c.offsets ? 8 : 6);
    }
  }
}

TEST(NavigationBars, SwitchMakesAndDropsTheColumn) {
  ViewVolume volume;
  NavigationServices services;
  vltest::App();
  TPresenterWindow2D pane;
  pane.resize(400, 300);
  ASSERT_TRUE(pane.InitPane(SAGITTAL, volume.Get()));
  EXPECT_EQ(pane.GetZapperWidget(), nullptr);
  for (bool on : {true, true, false, true}) {
    SCOPED_TRACE(on);
    pane.SetShowZappers(on);
    pane.RebuildZapperToolbars();
    EXPECT_EQ(pane.GetZapperWidget() != nullptr, on);
    EXPECT_EQ(pane.findChildren<TZapperToolbar*>().size(), on ? 1 : 0);
  }
}

TEST(NavigationBars, FinishBarShowsOnlyTheFinishText) {
  vltest::App();
  for (const QString cancel : {"Cancel", "Drop it", ""}) {
    TFinishToolbar bar;
    bar.SetTexts("Finish Curve", cancel);
    bar.show();
    EXPECT_EQ(bar.GetText(), "Finish Curve");
    EXPECT_EQ(bar.GetFinishButton()->toolTip(), "Finish Curve");
    EXPECT_EQ(bar.GetFinishButton()->width(), TFinishToolbar::kButtonWidth);
    EXPECT_EQ(bar.GetFinishButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // No widget of the bar shows the cancel text.
    for (QToolButton* button : bar.findChildren<QToolButton*>())
      if (!cancel.isEmpty()) {
        EXPECT_NE(button->text(), cancel);
      }
  }
}

TEST(NavigationBars, MeasurementLineFormatsVolumeAndMean) {
  vltest::App();
  struct Case {
    double volume, mean;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{1000.0, 455.9, "Vol:1000.0 cmm Avg.int.:455"},
                        {1000.1, -12.7, "Vol:1.0 ccm Avg.int.:-12"},
                        {12.34, 456.0, "Vol:12.3 cmm Avg.int.:456"},
                        {25049.0, 1999.99, "Vol:25.0 ccm Avg.int.:1999"},
                        // Nothing counted: the mean of no voxel shows 0.
                        {0.0, nan, "Vol:0.0 cmm Avg.int.:0"},
                        {0.0, std::numeric_limits<double>::infinity(), "Vol:0.0 cmm Avg.int.:0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(T3DToolbar::VolumeMeasurementText(c.volume, c.mean), QString(c.text));
  }
}

// Without a 3D view the bar measures nothing (0 cmm, mean 0), still lights the plane views and,
// pressed, goes back to its width; twice in a row changes nothing more.
TEST(NavigationBars, MeasurementButtonShowsAndCancels) {
  vltest::App();
  NavigationServices services;
  GlobalSettingsOpen();
  T3DToolbar bar;
  bar.show();
  // The image panes' three buttons, then scout, orientation and manipulation, each 26 x 26.
  const QList<TButton*>& row = bar.GetButtons();
  ASSERT_EQ(row.size(), 6);
  const QString tips[] = {"Image Tools (Right Click on the Image)", "Toggle Full Screen (Double Click)",
                          "Capture Image", "Scout Options", "Orientation", "Manipulate 3D Objects"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(row[i]->toolTip(), tips[i]);
    EXPECT_EQ(row[i]->size(), QSize(26, 26));
  }
  EXPECT_EQ(bar.GetOrientationMenu()->actions().size(), 6);
  for (QAction* orientation : bar.GetOrientationMenu()->actions())
    EXPECT_FALSE(orientation->icon().pixmap(26).isNull()) << orientation->text().toStdString();
  QToolButton* button = bar.GetMeasurementButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isHidden());
  bar.DisplayVolumeMeasurement();
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), "Vol:0.0 cmm Avg.int.:0");
  EXPECT_EQ(bar.width(), T3DToolbar::kMeasurementWidth + T3DToolbar::kBaseWidth);
  EXPECT_EQ(services.highlights, std::vector<int>{3});
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(bar.width(), T3DToolbar::kBaseWidth);
  bar.CancelVolumeMeasurement();
  EXPECT_EQ(bar.width(), T3DToolbar::kBaseWidth);
  EXPECT_EQ(services.highlights, (std::vector<int>{3, 0, 0}));

  // The scout entries: one checked, the choice remembered.
  const QList<QAction*> scouts = bar.GetScoutMenu()->actions();
  ASSERT_EQ(scouts.size(), 3);
  bar.ShowScoutSurfaces();
  EXPECT_EQ(ReadSettingInt("Volume", "ScoutMode", -1), 2);
  bar.HideScout();
  EXPECT_EQ(ReadSettingInt("Volume", "ScoutMode", -1), 0);
  EXPECT_FALSE(scouts[0]->isChecked());
  EXPECT_FALSE(scouts[1]->isChecked());
  EXPECT_TRUE(scouts[2]->isChecked());
  GlobalSettings()->remove("Volume/ScoutMode");
  CloseGlobalSettings();
}

namespace {

class WhiteEdition : public TEditionStyleProvider {
 public:
  bool LightGradientButtons() const override { return false; }
  bool WhiteButtons() const override { return white; }
  bool white = true;
};

}  // namespace

// The fly pair's pictures follow the edition: the pressed-colour pictures while a button style
// flag is set.
TEST(NavigationBars, FlyPicturesFollowTheEdition) {
  vltest::App();
  WhiteEdition edition;
  for (bool white : {false, true}) {
    SCOPED_TRACE(white);
    edition.white = white;
    SetEditionStyleProvider(&edition);
    T3DZapperToolbar column;
    EXPECT_TRUE(column.GetFlyForwardButton()->GetIconName().endsWith(white ? "/flydown.png" : "/flyup.png"));
    EXPECT_TRUE(column.GetFlyBackwardButton()->GetIconName().endsWith(white ? "/flyreversedown.png"
                                                                            : "/flyreverseup.png"));
    ClearEditionStyleProvider(&edition);
  }
}
