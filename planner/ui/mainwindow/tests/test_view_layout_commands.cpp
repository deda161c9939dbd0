// The view and layout commands of the planner window: the layout entries and their refusals, the
// maximising double click and the setting it leaves, the cross-section switch keeping a maximised
// view, showing and hiding the 3D view, the 3D strip's buttons, background colours and their
// picker, the threshold overlay in the slices, the window values shared by the slice panes, the
// fonts (read back by Python's configparser), fitting the slice views, the slab query, report
// tabs, and the copy of bottom-up RGB rows into an image.
#include "../../tests/PlannerHost.h"

#include "CopyRgbToImage.h"
#include "GlobalSettings.h"
#include "MenuActions.h"
#include "T2DProvider.h"
#include "TBackColorPickerToolbox.h"
#include "TCPRCurve.h"
#include "TClickLabel.h"
#include "TControl3D.h"
#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TFilterMode.h"
#include "TGroupWidget.h"
#include "TImplant.h"
#include "TVLTreeWidget.h"
#include "ScaleToScreen.h"
#include "TOrientationWidget.h"
#include "TThreeDWidget.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TMeasurementToolbox.h"
#include "TMPRToolbar.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRenderWindow.h"
#include "TReportData.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TVLViewerToolbar.h"
#include "TViewServices.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(CopyRgbToImage, MatchesQtsOwnBottomUpReading) {
  std::mt19937 random(27);
  std::uniform_int_distribution<int> byte(0, 255);
  // Rows are packed without padding. Apart from 64, these widths give row lengths that are no
  // multiple of four (3 pixels make 9 bytes, 101 make 303), which exposes a copy that assumes
  // padded rows.
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {3, 2}, {5, 7}, {17, 4}, {64, 33}, {101, 3}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    std::vector<unsigned char> bytes(static_cast<size_t>(size.width) * size.height * 3);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(random));
    // The explicit line length is needed: without it QImage takes each row to start on a four-byte
    // boundary. mirrored() flips top to bottom by default, so the first row of the bytes becomes
    // the last row of the picture.
    const QImage expected = QImage(bytes.data(), size.width, size.height, size.width * 3, QImage::Format_RGB888)
                                .mirrored()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage copied = CopyRgbToImage(bytes.data(), size.width, size.height);
    ASSERT_EQ(copied.size(), expected.size());
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        ASSERT_EQ(copied.pixel(x, y), expected.pixel(x, y)) << x << ", " << y;
        ASSERT_EQ(qAlpha(copied.pixel(x, y)), 255);
      }
  }
  // No bytes or no size: a null image, nothing read.
  EXPECT_TRUE(CopyRgbToImage(nullptr, 4, 4).isNull());
  const unsigned char one[3] = {1, 2, 3};
  // A valid pointer goes with the bad sizes, so the refusal has to come from the zero width or the
  // negative height itself.
  EXPECT_TRUE(CopyRgbToImage(one, 0, 1).isNull());
  EXPECT_TRUE(CopyRgbToImage(one, 1, -1).isNull());
}

// Tab numbers in the keys start at 0, so "CPR" becomes TAB_0 and "2D" becomes TAB_1 while
// TAB_COUNT ends at 2. The two prefixes name the tab added last, so what is written through them
// after a call belongs to that tab.
TEST(ReportTabs, EachTabCountsOnAndSetsItsPrefixes) {
  TReportData data;
  TReportData::AddReportTab(&data, QStringLiteral("CPR"));
  TReportData::AddReportTab(&data, QStringLiteral("2D"));
  // The getters return 0 on success and give the value back through the argument. Starting from -1
  // keeps an untouched variable from passing, above all for the two counts expected to be 0
  // further down.
  int count = -1;
  ASSERT_EQ(data.store.GetIntData(QStringLiteral("TAB_COUNT"), count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(data.imagePrefix, QStringLiteral("TAB_1::IMAGES::"));
  EXPECT_EQ(data.objectPrefix, QStringLiteral("TAB_1::OBJECTS::"));
  QString type;
  ASSERT_EQ(data.store.GetStringData(QStringLiteral("TAB_0::TAB_TYPE"), type), 0);
  EXPECT_EQ(type, QStringLiteral("CPR"));
  ASSERT_EQ(data.store.GetStringData(QStringLiteral("TAB_1::TAB_TYPE"), type), 0);
  EXPECT_EQ(type, QStringLiteral("2D"));
  int images = -1;
  int objects = -1;
  ASSERT_EQ(data.store.GetIntData(QStringLiteral("TAB_1::IMAGES::IMAGE_COUNT"), images), 0);
  ASSERT_EQ(data.store.GetIntData(QStringLiteral("TAB_1::OBJECTS::OBJECTS_COUNT"), objects), 0);
  EXPECT_EQ(images, 0);
  EXPECT_EQ(objects, 0);
  TReportData::AddReportTab(nullptr, QStringLiteral("CPR"));
}

// Gives each test its own planner window, shown at 1200 x 900, and takes it down afterwards. The
// pointers ui and manager are borrowed from that window: they are not deleted here and are of no
// use once TearDown has run.
class ViewLayoutCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
    ui = frmmainform->ui;
    ASSERT_NE(ui, nullptr);
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    // The window is deleted while host and recorder still exist, since the fixture's members are
    // destroyed only after TearDown. Events left in the queue are worked off before the next test
    // builds its window.
    delete frmmainform;
    QApplication::processEvents();
  }
  // Draws the arch in the axial view and makes sure that a dental curve came of it. Call it before
  // asking for an implant or panoramic layout, which are refused without one. A failed assertion
  // leaves only this helper, and the calling test runs on.
  void DrawArch() {
    vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
    ASSERT_NE(frmmainform->GetItem3DCollection()->FindItemOfKind(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  }
  // The fallback of -100 marks a key that was never written; it can't be taken for the -1 stored
  // when no view is maximised.
  static int Setting(const char* group, const QString& key) { return ReadSettingInt(group, key, -100); }

  // Declared ahead of the host, so the recorder is constructed before it and destroyed after it.
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  Ui_TfrmMainFormClass* ui = nullptr;
  TLayoutManager* manager = nullptr;
};

TEST_F(ViewLayoutCommands, LayoutEntriesAndTheirRefusals) {
  // No dental curve: the implant layout is refused with its warning, the layout kept.
  manager->SetLayoutType(_LAYOUT_MPR);
  // The MPR layout just set is none that the refused calls lead to, so finding it still in place
  // shows that they changed nothing.
  frmmainform->setImplantLayout();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, QStringLiteral("Implant Layout requires Panoramic curve."));
  EXPECT_EQ(boxes.Messages()[0].title, QStringLiteral("Warning"));
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_MPR);
  // Neither panoramic layout opens without its curve.
  frmmainform->openCPRLayout();
  frmmainform->openCustomCPRLayout();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_MPR);
  // Without an airway curve the airway wizard; asked again, it stays.
  frmmainform->setAirwaysLayout();
  EXPECT_EQ(manager->GetLayoutType(), _WIZARD_AIRWAYS);
  // Showing or hiding 3D in the 3D and MPR layouts swaps the two.
  manager->SetLayoutType(_LAYOUT_MPR);
  frmmainform->ShowHide3D();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_3D);
  frmmainform->showHideVolume3DClicked();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_MPR);

  DrawArch();
  boxes.Clear();
  // This field picks which implant layout setImplantLayout opens: ortho here, slides in the
  // maximising test.
  manager->implantLayoutType = _LAYOUT_IMPLANT_ORTHO;
  frmmainform->setImplantLayout();
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_IMPLANT_ORTHO);
  frmmainform->openCPRLayout();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_DENTAL_CPR);
}

// The views ask the window for a layout through their services (the 3D view's "Pano plane",
// "Edit CPR", "Mark nerves", "Edit Implants", "Edit Sleeves"); the window used to leave the ask
// unanswered, so those entries changed nothing.
TEST_F(ViewLayoutCommands, TheViewsLayoutRequestsSwitchTheLayout) {
  DrawArch();
  ASSERT_EQ(&ViewServices(), static_cast<TViewServices*>(frmmainform));
  // The last two rows ask for the same layout and differ only in the sleeve flag, so the request
  // has to carry the flag; it can't be worked out from the layout number.
  const struct {
    int layout;
    bool sleeveEditing;
  } cases[] = {
      {_WIZARD_DENTAL_PANORAMIC, false},
      {_WIZARD_DENTAL_EDIT_CPR, false},
      {_WIZARD_DENTAL_NERVE, false},
      {_LAYOUT_IMPLANT_SLIDES, false},
      {_LAYOUT_IMPLANT_SLIDES, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layout << " sleeves " << c.sleeveEditing);
    // Each case starts from MPR with the sleeve stage off. Otherwise the fifth would begin in the
    // layout it asks for, left there by the fourth.
    manager->SetLayoutType(_LAYOUT_MPR);
    manager->sleeveStage = false;
    ViewServices().SwitchLayout(c.layout, c.sleeveEditing);
    EXPECT_EQ(manager->GetLayoutType(), c.layout);
    EXPECT_EQ(manager->sleeveStage, c.sleeveEditing);
  }
}

// The maximised view is remembered under a key ending in the layout's number; the value is the
// view's image type, or -1 when none is maximised. The path here: maximise in the slides layout
// (key 9 gets IMAGE_3D), switch to ortho with the view still maximised, then restore there, which
// writes -1 to key 10.
TEST_F(ViewLayoutCommands, TitleDoubleClickMaximisesAndRemembersPerLayout) {
  DrawArch();
  manager->implantLayoutType = _LAYOUT_IMPLANT_SLIDES;
  frmmainform->setImplantLayout();
  ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_IMPLANT_SLIDES);
  auto* title = qobject_cast<TClickLabel*>(ui->lbl3DTop);
  ASSERT_NE(title, nullptr);
  emit title->doubleClicked();
  QApplication::processEvents();
  ASSERT_NE(manager->fullScreenWindow, nullptr);
  EXPECT_EQ(TLayoutManager::WindowImageType(manager->fullScreenWindow), IMAGE_3D);
  EXPECT_EQ(Setting("LayoutSettings", "Layout_FullScreen_9"), IMAGE_3D);

  // The ortho switch keeps the maximised view.
  ui->switchView2Btn->click();
  QApplication::processEvents();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_IMPLANT_ORTHO);
  EXPECT_NE(manager->fullScreenWindow, nullptr);

  emit title->doubleClicked();
  QApplication::processEvents();
  EXPECT_EQ(manager->fullScreenWindow, nullptr);
  EXPECT_EQ(Setting("LayoutSettings", "Layout_FullScreen_10"), -1);
  // Layout 9's value is its own.
  EXPECT_EQ(Setting("LayoutSettings", "Layout_FullScreen_9"), IMAGE_3D);
}

// Two flags decide what shows. With the first on, all buttons show; with it off and the second on,
// the first eight hide and the tools after them stay; with both off, all are hidden.
TEST_F(ViewLayoutCommands, StripButtonsHideWithTheToolsKept) {
  QWidget* strip = ui->vl3DPnlButtons;
  // Tool buttons after the strip's own, and a label the rule leaves alone.
  for (int i = 0; i < 6; ++i) new TVLButton(strip);
  // The label needs its own show(): a widget made under a parent that is already shown starts
  // hidden, and each case expects the label not to be.
  auto* label = new QLabel(strip);
  label->show();
  std::vector<QWidget*> buttons;
  for (QObject* child : strip->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget) continue;
    // The class name is compared exactly, because a cast to QWidget would accept the label as
    // well. The order of children() is kept, so the buttons made above come after the strip's own.
    const char* name = widget->metaObject()->className();
    if (!std::strcmp(name, "TVLButton") || !std::strcmp(name, "QWidget")) buttons.push_back(widget);
  }
  ASSERT_GT(buttons.size(), 8u);
  const struct {
    int visible, showTools;
    size_t hiddenHead;  // the first this many hidden, the rest shown
  } cases[] = {{1, 0, 0}, {0, 1, 8}, {1, 1, 0}, {0, 0, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visible << ", " << c.showTools);
    // Going back to everything shown keeps the case before from leaking into this one. In the
    // second case buttons 0 to 7 must then be hidden and button 8 onwards shown; the 1000 in the
    // last is meant to cover them all.
    frmmainform->Set3DButtonsVisibility(1, 0);
    frmmainform->Set3DButtonsVisibility(c.visible, c.showTools);
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->isHidden(), i < c.hiddenHead) << i;
    EXPECT_FALSE(label->isHidden());
  }
}

TEST_F(ViewLayoutCommands, BackgroundColoursAndTheirPicker) {
  frmmainform->setBackgroundColor(QColor(255, 0, 0), QColor(0, 0, 255));
  EXPECT_EQ(ReadSettingColor("Volume", "Background_Color", Qt::black), QColor(255, 0, 0));
  EXPECT_EQ(ReadSettingColor("Volume", "Background_Color_2", Qt::black), QColor(0, 0, 255));
  if (TRenderWindow* window = frmmainform->GetRenderWindow()) {
    double r = 0, g = 0, b = 0;
    window->GetBackgroundColor(r, g, b);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
  }

  frmmainform->showBackColorPickingWidget();
  QPointer<TBackColorPickerToolbox> picker = frmmainform->GetBackColorPicker();
  ASSERT_FALSE(picker.isNull());
  EXPECT_TRUE(picker->isVisible());
  // The panel starts from the stored pair.
  EXPECT_EQ(picker->PendingBottom(), QStringLiteral("#ff0000"));
  EXPECT_EQ(picker->PendingTop(), QStringLiteral("#0000ff"));
  // The same call opens and closes the panel. Deferred deletions are then sent explicitly, so that
  // the QPointer can be seen to turn null without a return to the main event loop.
  frmmainform->showBackColorPickingWidget();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(picker.isNull());
  EXPECT_EQ(frmmainform->GetBackColorPicker(), nullptr);
}

TEST_F(ViewLayoutCommands, ThresholdOverlayTintsTheRangeInTheSlices) {
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  // The ramp's value at voxel (i, j, k) is -500 + 40 i + 20 j + 5 k; a model unit is one voxel.
  const double inside[3] = {30, 28, 12};  // 1320
  const double outside[3] = {3, 5, 12};   // -220
  // Projects a model point to a pixel of the axial widget and looks at the colour drawn there. An
  // untinted grey pixel has red equal to green, so a green lead of more than 40 tells the tint
  // from the image.
  const auto tinted = [axial](const double* world) {
    double screen[2];
    axial->WorldToScreen(world, screen);
    const QColor colour = axial->grab().toImage().pixelColor(int(screen[0]), int(screen[1]));
    return colour.green() > colour.red() + 40;
  };
  EXPECT_FALSE(tinted(inside));
  frmmainform->ShowThresholdOverlay(600, 3000);
  QApplication::processEvents();
  EXPECT_EQ(axial->GetProvider()->GetThresholdOverlayMode(), 1);
  EXPECT_EQ(axial->GetProvider()->GetThresholdOverlayLow(), 600);
  EXPECT_TRUE(tinted(inside));
  EXPECT_FALSE(tinted(outside));
  frmmainform->ClearThresholdOverlay();
  QApplication::processEvents();
  for (int type : {AXIAL, CORONAL, SAGITTAL}) {
    if (TWidget2D* view = frmmainform->GetSliceView(type)) {
      EXPECT_EQ(view->GetProvider()->GetThresholdOverlayMode(), 0);
    }
  }
  EXPECT_FALSE(tinted(inside));
}

TEST_F(ViewLayoutCommands, WindowValuesFollowTheAxialView) {
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  TWidget2D* coronal = frmmainform->GetSliceView(CORONAL);
  TWidget2D* sagittal = frmmainform->GetSliceView(SAGITTAL);
  ASSERT_TRUE(axial && coronal && sagittal);
  axial->SetWindowLevel(1200, 300);
  frmmainform->SyncWindowValues(axial);
  for (TWidget2D* view : {coronal, sagittal}) {
    double width = 0, level = 0;
    view->GetWindowLevel(width, level);
    EXPECT_NEAR(width, 1200, 1);
    EXPECT_NEAR(level, 300, 1);
  }
  coronal->SetWindowLevel(800, -100);
  // The call passes the sagittal view, which was synced to 1200 / 300 above, while the coronal one
  // was just given 800 / -100. The axial view must end with the coronal numbers, so handing on the
  // sagittal's earlier values would fail.
  frmmainform->SyncWindowValues(sagittal);
  double width = 0, level = 0;
  axial->GetWindowLevel(width, level);
  EXPECT_NEAR(width, 800, 1);
  EXPECT_NEAR(level, -100, 1);
}

TEST_F(ViewLayoutCommands, AWindowDragEndsWithTheContrastSlidersInStep) {
  // A Control and right-button drag in the axial view: at the release the pano layer's sliders
  // show the axial view's new window, without their own change handlers windowing the views.
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  auto* contrast = controls ? dynamic_cast<TContrastControl*>(controls->GetControl(_CONTRAST_CONTROL)) : nullptr;
  ASSERT_NE(contrast, nullptr);
  TVLSettingsSlider* widthRow = frmmainform->GetPanoramicLayerSlider(0);
  TVLSettingsSlider* levelRow = frmmainform->GetPanoramicLayerSlider(1);
  ASSERT_TRUE(widthRow && levelRow);
  // A known start makes the end computable for the drag from (100, 100) to (130, 110): 1000 + 30 x
  // 6 = 1180 wide, and 200 + 10 x 3 = 230 for the level.
  axial->SetWindowLevel(1000, 200);
  const QPoint from(100, 100), to(130, 110);
  // The events carry what Qt reports in a real drag: the changed button on press and release, none
  // on a move, and the held buttons separately, which are empty at the release.
  QMouseEvent press(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
  QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
  ASSERT_EQ(contrast->MousePress(&press, axial), 1);
  ASSERT_EQ(contrast->MouseMove(&move, axial), 1);
  ASSERT_EQ(contrast->MouseUp(&release, axial), 1);
  double width = 0, level = 0;
  axial->GetWindowLevel(width, level);
  // 30 pixels right widen by 180, 10 down raise the level by 30.
  EXPECT_NEAR(width, 1180, 1);
  EXPECT_NEAR(level, 230, 1);
  // A slider can't show a value beyond its own range, so the expected value is clamped to that
  // range before the comparison.
  EXPECT_NEAR(widthRow->value(), std::clamp(width, widthRow->minimum(), widthRow->maximum()), 1);
  EXPECT_NEAR(levelRow->value(), std::clamp(level, levelRow->minimum(), levelRow->maximum()), 1);
  for (int type : {CORONAL, SAGITTAL}) {
    double w = 0, l = 0;
    frmmainform->GetSliceView(type)->GetWindowLevel(w, l);
    EXPECT_NEAR(w, width, 1) << type;
    EXPECT_NEAR(l, level, 1) << type;
  }
}

TEST_F(ViewLayoutCommands, FitAndSlabQueriesOfTheVisibleSliceViews) {
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  axial->SetZoom(0.2);
  manager->FitSliceViews();
  // The zoom has to be read before FitToWindow replaces it. The manager's fit is 1.1 times the
  // plain one: if FitToWindow gave 2.0, this would be 2.2.
  const double zoom = axial->GetPresenter()->GetZoom();
  axial->FitToWindow();
  EXPECT_NEAR(zoom, axial->GetPresenter()->GetZoom() * 1.1, 1e-9);

  // A view counts as a slab view by its stored filter mode, MIP doing so and MPR not, and one such
  // view is enough.
  EXPECT_FALSE(manager->AnySlabView());
  axial->GetProvider()->StoreFilterMode(FILTER_MIP);
  EXPECT_TRUE(manager->AnySlabView());
  axial->GetProvider()->StoreFilterMode(FILTER_MPR);
  EXPECT_FALSE(manager->AnySlabView());
}

TEST_F(ViewLayoutCommands, FontsFollowTheMediumAndReadBackInPython) {
  QFont medium(QStringLiteral("DejaVu Sans"), 14);
  // On Qt's 0 to 99 weight scale 57 is Medium and 63 is DemiBold, and bold() is true only above
  // Medium. The two fonts lie on either side of that limit, hence 1 for medium_bold and 0 for
  // measurement_bold in the output.
  medium.setWeight(63);
  frmmainform->SetMediumFont(medium);
  // The small and large sizes don't scale with the 14 points of the medium font: they stand at 8
  // and 9, while the large font takes over its family.
  EXPECT_EQ(frmmainform->fontSmall.pointSize(), 8);
  EXPECT_EQ(frmmainform->fontLarge.pointSize(), 9);
  EXPECT_EQ(frmmainform->fontLarge.family(), medium.family());
  QFont measurement(QStringLiteral("DejaVu Serif"), 11);
  measurement.setWeight(57);
  measurement.setItalic(true);
  frmmainform->SetMeasurementFont(measurement);
  frmmainform->SaveFontSettings();
  // The values must be in the file by now, since the Python process reads that file and not the
  // copy this process holds in memory.
  GlobalSettings()->sync();

  // configparser lowers option names by default, so the keys are asked for in lower case whatever
  // their spelling in the file. The section name is not changed and has to match exactly.
  const QString script = QStringLiteral(
      "import configparser, sys\n"
      "c = configparser.ConfigParser()\n"
      "c.read(sys.argv[1])\n"
      "f = c['Font']\n"
      "print(' '.join(f[k] for k in ['size_small', 'size_medium', 'size_large', 'size_measurement',\n"
      "  'medium_bold', 'measurement_bold', 'medium_italic', 'measurement_italic', 'name_measurement']))\n");
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, GlobalSettings()->fileName()});
  ASSERT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
            QStringLiteral("8 14 9 11 1 0 0 1 DejaVu Serif"));
}

TEST_F(ViewLayoutCommands, GroupTreeListsTheItemsAndKeepsOpenGroupsOpen) {
  EXPECT_EQ(frmmainform->GetGroupWidget(), nullptr);
  const double point[3] = {20, 20, 12};
  const double up[3] = {0, 0, 1};
  TObject3D* first = frmmainform->GetItem3DCollection()->AddImplantAtPoint(point, up);
  ASSERT_NE(first, nullptr);
  frmmainform->showGroupWidget();
  TGroupWidget* group = frmmainform->GetGroupWidget();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->TreeCount(), 1);
  QTreeWidget* tree = group->Tree(0);
  const QList<QTreeWidgetItem*> implants = tree->findItems(QStringLiteral("Implants"), Qt::MatchExactly);
  ASSERT_EQ(implants.size(), 1);
  EXPECT_EQ(implants[0]->childCount(), 1);
  implants[0]->setExpanded(true);
  // New items: the tree is built again with the open group still open.
  ASSERT_NE(frmmainform->GetItem3DCollection()->AddImplantAtPoint(point, up), nullptr);
  frmmainform->OnChangeItemCount(1);
  // The tree is fetched and searched anew, as the rebuild may have replaced what the earlier tree
  // and item pointers refer to.
  tree = group->Tree(0);
  ASSERT_NE(tree, nullptr);
  const QList<QTreeWidgetItem*> again = tree->findItems(QStringLiteral("Implants"), Qt::MatchExactly);
  ASSERT_EQ(again.size(), 1);
  EXPECT_EQ(again[0]->childCount(), 2);
  EXPECT_TRUE(again[0]->isExpanded());
  const QList<QTreeWidgetItem*> centerlines = tree->findItems(QStringLiteral("Centerlines"), Qt::MatchExactly);
  ASSERT_EQ(centerlines.size(), 1);
  // This group was never opened. Its staying shut shows that the rebuild restores each group's
  // state and doesn't just expand everything.
  EXPECT_FALSE(centerlines[0]->isExpanded());

  // The show-all and hide-all buttons take turns and remember which one shows.
  WriteSettingInt("MainSettings", "CurrentGroupButtonShowAll", 0);
  // Placing the panel applies the stored value: 0 shows the hide-all button, 1 the show-all
  // button. A click on hide-all hides the items, stores 1 and swaps the buttons, and the click on
  // show-all makes the first implant visible again.
  frmmainform->placeGroupWidget();
  EXPECT_FALSE(group->HideAllButton()->isHidden());
  EXPECT_TRUE(group->ShowAllButton()->isHidden());
  group->HideAllButton()->click();
  EXPECT_EQ(ReadSettingInt("MainSettings", "CurrentGroupButtonShowAll", -1), 1);
  EXPECT_FALSE(group->ShowAllButton()->isHidden());
  EXPECT_EQ(first->IsVisible(), 0);
  group->ShowAllButton()->click();
  EXPECT_EQ(first->IsVisible(), 1);
}

// Valid render mode numbers run from 0 to 3. Both 4 and -1 are tried, as a check of the upper
// bound alone would let the negative one through.
TEST_F(ViewLayoutCommands, LookUpsOutsideTheirRangeGiveNothing) {
  EXPECT_EQ(frmmainform->GetRenderModeButton(0), ui->xRayBtn);
  EXPECT_EQ(frmmainform->GetRenderModeButton(3), ui->teethBtn);
  EXPECT_EQ(frmmainform->GetRenderModeButton(4), nullptr);
  EXPECT_EQ(frmmainform->GetRenderModeButton(-1), nullptr);
  ASSERT_EQ(frmmainform->AddBookmark(QStringLiteral("first")), 1);
  EXPECT_EQ(manager->GetBookmarkCount(), 1);
  EXPECT_EQ(manager->GetBookmarkName(0), QStringLiteral("first"));
  EXPECT_EQ(manager->GetBookmarkName(1), QString());
  EXPECT_EQ(manager->GetBookmarkName(-1), QString());
}

TEST_F(ViewLayoutCommands, ModeToolbarEntriesReachTheWindow) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  QStringList texts;
  for (QMenu* menu : {bar->MoreMenu(), bar->extrasMenu, bar->sectionalMenu})
    for (QAction* action : menu->actions()) texts << action->text();
  for (const char* text : {"Viewing Options", "Bone Analysis", "Assign Teeth # \nfor implants", "Tooth Library",
                           "CPR mode", "Free mode", "Background colour"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
  EXPECT_TRUE(bar->boneAnalysisAction->isCheckable());

  bar->backgroundColourAction->trigger();
  EXPECT_NE(frmmainform->GetBackColorPicker(), nullptr);
  bar->btnGroups->click();
  EXPECT_NE(frmmainform->GetGroupWidget(), nullptr);

  // The close button is a close request like any other: a plan without changes just closes.
  ASSERT_FALSE(frmmainform->IsProjectModified());
  // Closing hides the window but must leave the object alive: its visibility is read right after,
  // and TearDown deletes it.
  bar->btnClose->click();
  QApplication::processEvents();
  EXPECT_FALSE(frmmainform->isVisible());
}

TEST_F(ViewLayoutCommands, TheCPRModeSlabAndTheFreeModeExcludeEachOther) {
  DrawArch();
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_DENTAL_CPR, false), 1);
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  // The slab item is looked up after the trigger, and the pointer is used to the end of the test:
  // ending the slab disables the item, and the second trigger enables the same one again.
  bar->ThinSlabAction()->trigger();
  TObject3D* slab = items->FindItemOfKind(_THIN_SLAB, _LAYOUT_THIN_SLAB);
  ASSERT_NE(slab, nullptr);
  EXPECT_TRUE(slab->IsEnabled());
  // The item, the render window and the toolbar action each have a state of their own for the
  // slab, and a switch has to change them together.
  EXPECT_TRUE(frmmainform->GetRenderWindow()->HasThinSlab());

  // The sectional view ends the slab without a word, and the CPR mode ends the sectional view.
  boxes.Clear();
  bar->freeModeAction->trigger();
  EXPECT_FALSE(slab->IsEnabled());
  EXPECT_FALSE(frmmainform->GetRenderWindow()->HasThinSlab());
  EXPECT_FALSE(bar->ThinSlabAction()->isChecked());
  EXPECT_TRUE(boxes.Messages().empty());

  bar->ThinSlabAction()->trigger();
  EXPECT_TRUE(slab->IsEnabled());
  EXPECT_FALSE(bar->freeModeAction->isChecked());
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(ViewLayoutCommands, APanoramicSlabFromItsViewBarIsMarkedInTheAxialView) {
  DrawArch();
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_DENTAL_CPR, false), 1);
  QApplication::processEvents();
  TPresenterWindow* pane = manager->GetPresenterWindow(CPR, false);
  ASSERT_NE(pane, nullptr);
  TWidget2D* panoramic = pane->GetWidget2D();
  ASSERT_NE(panoramic, nullptr);
  auto* bar = pane->findChild<TMPRToolbar*>();
  ASSERT_NE(bar, nullptr);
  TControl3D* marks = frmmainform->GetControl3DCollection()->GetControl(_CPR_MIP_INDICATOR);
  ASSERT_NE(marks, nullptr);
  EXPECT_FALSE(marks->IsEnabled());
  // Finds the bar's entry by the filter mode kept in its data, not by its text, and gives null
  // when there is none.
  const auto modeEntry = [bar](int mode) -> QAction* {
    for (QAction* action : bar->GetModeGroup()->actions())
      if (action->data().toInt() == mode) return action;
    return nullptr;
  };
  // A thickness from the bar's list makes the plain panorama a slab; MIP keeps it one; MPR ends it.
  bar->MPRChange(modeEntry(FILTER_MPR));
  // The action made below carries 1 as its data, so the list has to hold more than one entry.
  ASSERT_GT(bar->GetThicknessList().size(), 1u);
  QAction thickness;
  thickness.setData(1);
  bar->thicknessChange(&thickness);
  // Which slab mode the thickness brings is left open; it just must no longer be MPR. The marks
  // follow the mode, on for a slab and off once MPR returns.
  EXPECT_NE(panoramic->GetFilterMode(), FILTER_MPR);
  EXPECT_TRUE(marks->IsEnabled()) << "the dashed faces in the axial view";
  bar->MPRChange(modeEntry(FILTER_MIP));
  EXPECT_EQ(panoramic->GetFilterMode(), FILTER_MIP);
  EXPECT_TRUE(marks->IsEnabled());
  bar->MPRChange(modeEntry(FILTER_MPR));
  EXPECT_EQ(panoramic->GetFilterMode(), FILTER_MPR);
  EXPECT_FALSE(marks->IsEnabled());
}

TEST_F(ViewLayoutCommands, GroupTreeStandsAboveTheThreeDSettingsOrBesideThem) {
  TThreeDWidget* settings = manager->threeDWidget;
  ASSERT_NE(settings, nullptr);
  const auto sx = [](int v) { return ScaleToScreen(v, QStringLiteral("W")); };
  const auto sy = [](int v) { return ScaleToScreen(v, QStringLiteral("H")); };
  frmmainform->showGroupWidget();
  TGroupWidget* group = frmmainform->GetGroupWidget();
  ASSERT_NE(group, nullptr);

  // Room above: left-aligned with the settings, its bottom sy(10) above them (the layout
  // manager's own pass then keeps that place, its gap scaled along the width).
  settings->setGeometry(500, 700, 300, 60);
  frmmainform->placeGroupWidget();
  int w = 0, h = 0, x = 0, y = 0;
  group->GetFrameGeometry(w, h, x, y);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 700 - h - sx(10));

  // No room above: left of the orientation widget (the layout manager's pass has the last word).
  settings->setGeometry(500, sy(60), 300, 60);
  frmmainform->placeGroupWidget();
  group->GetFrameGeometry(w, h, x, y);
  // The reference is the orientation widget's left edge when there is one, otherwise the settings'
  // 500. With a width of 200 and sx(20) equal to 20, the second gives 500 - 200 - 20 = 280.
  if (manager->orientationWidget) {
    EXPECT_EQ(x, manager->orientationWidget->x() - w - sx(20));
  } else {
    EXPECT_EQ(x, 500 - w - sx(20));
  }
}

// The measurement panel stands above the groups panel (or above the 3D settings without one),
// left-aligned with the settings; without room there it goes left of them, its bottom sy(60)
// below theirs less sy(10).  A layout switch places it again and makes the groups panel anew.
TEST_F(ViewLayoutCommands, MeasurementPanelStandsAboveTheGroupTreeOrBesideTheSettings) {
  TThreeDWidget* settings = manager->threeDWidget;
  ASSERT_NE(settings, nullptr);
  const auto sx = [](int v) { return ScaleToScreen(v, QStringLiteral("W")); };
  const auto sy = [](int v) { return ScaleToScreen(v, QStringLiteral("H")); };
  const int mw = sx(240), mh = sy(450);
  frmmainform->showMeasurementWidget();
  TMeasurementToolbox* panel = frmmainform->GetMeasurementToolbox();
  ASSERT_NE(panel, nullptr);
  const auto placed = [panel] {
    int w = 0, h = 0, x = 0, y = 0;
    panel->GetFrameGeometry(w, h, x, y);
    return QRect(x, y, w, h);
  };
  // Leaves just enough room above, where the panel's top has to be past sy(110). Unscaled, roomy
  // is 110 + 450 + 10 + 40 = 610, which puts the top at 610 - 450 - 10 = 150, 40 past the limit.
  const int roomy = sy(110) + mh + sy(10) + 40;
  // In the second row the settings are too high up for the panel to fit above, so its x is 500
  // less its own width and the gap. The 60 - 1 follows QRect::bottom(), which is one less than top
  // plus height.
  struct Case {
    const char* name;
    QRect settings;
    QRect expected;
  } const cases[] = {
      {"room above", QRect(500, roomy, 300, 60), QRect(500, roomy - mh - sy(10), mw, mh)},
      {"no room", QRect(500, sy(60), 300, 60),
       QRect(500 - mw - sx(10), sy(60) + 60 - 1 - sy(10) - mh + sy(60), mw, mh)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings->setGeometry(c.settings);
    frmmainform->placeMeasurementWidget();
    EXPECT_EQ(placed(), c.expected);
  }
  // With the groups panel: above it when there is room, else left of it.
  settings->setGeometry(500, roomy + 400, 300, 60);
  frmmainform->showGroupWidget();
  TGroupWidget* group = frmmainform->GetGroupWidget();
  ASSERT_NE(group, nullptr);
  frmmainform->arrangeFloatWidgets();
  int gw = 0, gh = 0, gx = 0, gy = 0;
  group->GetFrameGeometry(gw, gh, gx, gy);
  // The groups panel's height isn't fixed here, so its real frame is read and the choice is
  // repeated: above it when the top would be past sy(110), otherwise to its left, with the bottom
  // still taken from the settings (59 is their height of 60 less 1).
  const int top = gy - mh - sy(10);
  const QRect expected = top > sy(110) ? QRect(500, top, mw, mh)
                                       : QRect(gx - mw - sx(10), roomy + 400 + 59 - sy(10) - mh + sy(60), mw, mh);
  EXPECT_EQ(placed(), expected);

  // A layout switch: the groups panel is made anew, the measurement panel goes back to its place.
  QPointer<TGroupWidget> before = group;
  // The panel is put where no rule would place it, so its leaving (3, 3) shows that the layout
  // switch placed it again.
  panel->ShowAt(3, 3, mw, mh);
  const int next = manager->GetLayoutType() == _LAYOUT_3D ? _LAYOUT_MPR : _LAYOUT_3D;
  manager->SetLayoutType(next);
  QApplication::processEvents();
  ASSERT_EQ(manager->GetLayoutType(), next);
  TGroupWidget* again = frmmainform->GetGroupWidget();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, before.data());
  // Once the deferred deletions are sent, the QPointer of the old panel reads null, which a raw
  // pointer couldn't tell.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(before.isNull()) << "the old groups panel goes";
  EXPECT_NE(placed().topLeft(), QPoint(3, 3));
  EXPECT_EQ(placed().size(), QSize(mw, mh));
}

TEST_F(ViewLayoutCommands, ShowHide3DInThePanoramicLayoutsRebuildsThem) {
  DrawArch();
  frmmainform->openCPRLayout();
  ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_DENTAL_CPR);
  // Asks the manager for the window each time, since the rebuild may replace it; no window counts
  // as not shown.
  const auto shown3D = [this] {
    TPresenterWindow* window = manager->GetPresenterWindow(IMAGE_3D, false);
    return window && window->isVisible();
  };
  // The later states are compared with this one, so the test holds whether the 3D view starts
  // shown or hidden. The layout number stays; the view, the flag for these layouts and the checked
  // button flip, and a second call flips the view back.
  const bool before = shown3D();
  frmmainform->ShowHide3D();
  QApplication::processEvents();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_DENTAL_CPR);
  EXPECT_EQ(shown3D(), !before);
  EXPECT_EQ(manager->show3DForCPRLayouts != 0, !before);
  EXPECT_EQ(ui->showHideVolume3D->isChecked(), !before);
  EXPECT_FALSE(ui->showHideVolume3DWidget->isHidden());
  frmmainform->ShowHide3D();
  QApplication::processEvents();
  EXPECT_EQ(shown3D(), before);
}

}  // namespace
