// Pictures of the real planner window at 1920 x 1080 in five layouts: the four-view grid (2), the
// three slices (3), the dental wizard's first step (14), the guide's block-out step (27) and the
// first CAD wizard (35).  Each picture is checked where the layout shows volume data: the panes it
// places are visible, and those that show the bone block are not blank.  With VL_LAYOUT_SHOTS set
// to a folder the pictures are saved there as layout_<type>.png for a person to look at.
#include "../LayoutSwitchHost.h"

#include "TImageType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"

#include "ITToolSlider.h"
#include "TActiveToolWidget.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QWidget>

#include <map>
#include <vector>

namespace {

// What a pane of the picture holds: the share of its most common colour and the number of
// distinct grey levels (in steps of 8) over a grid of samples.
struct TPaneContent {
  double commonShare = 1.0;
  int greyLevels = 0;
  double brightShare = 0.0;  // near-white pixels: the bone block in the 3D view
};

TPaneContent ContentOf(const QImage& shot, const QWidget* pane) {
  const QRect rect = QRect(pane->mapTo(pane->window(), QPoint(0, 0)), pane->size()) & shot.rect();
  std::map<QRgb, int> colours;
  std::vector<bool> greys(32, false);
  int samples = 0;
  int bright = 0;
  for (int y = rect.top(); y <= rect.bottom(); y += 3)
    for (int x = rect.left(); x <= rect.right(); x += 3) {
      const QRgb pixel = shot.pixel(x, y);
      ++colours[pixel];
      if (qGray(pixel) > 200) ++bright;
      greys[static_cast<size_t>(qGray(pixel) / 8)] = true;
      ++samples;
    }
  TPaneContent content;
  if (samples == 0) return content;
  int common = 0;
  for (const auto& entry : colours) common = std::max(common, entry.second);
  content.commonShare = double(common) / samples;
  content.brightShare = double(bright) / samples;
  content.greyLevels = int(std::count(greys.begin(), greys.end(), true));
  return content;
}

class LayoutScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1920, 1080));
    manager = vltest::EnsureLayoutManager();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }

  // Switches, lets every view draw, and takes the window's picture (saved when asked for).
  QImage Shoot(int type) {
    manager->SetLayoutType(type == _LAYOUT_MPR ? _LAYOUT_3D : _LAYOUT_MPR, false);
    EXPECT_EQ(manager->SetLayoutType(type, false), 1);
    vltest::Settle();
    manager->Draw();
    if (TRenderWindow* render = manager->GetRenderWindow(false)) render->RenderHighQuality(true);
    vltest::Settle();
    const QImage shot = frmmainform->grab().toImage();
    const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
    if (!folder.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(folder));
      shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString("layout_%1.png").arg(type)));
    }
    return shot;
  }

  // The pane is shown and, where it shows the bone block, more than a plain colour.
  static void ExpectShowsData(const QImage& shot, const QWidget* pane, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_GT(pane->width(), 100);
    EXPECT_GT(pane->height(), 100);
    const TPaneContent content = ContentOf(shot, pane);
    EXPECT_LT(content.commonShare, 0.97) << "one colour fills the pane";
    EXPECT_GE(content.greyLevels, 3);
  }

  // A block of bone around the volume's middle, so every slice through the middle cuts it.
  vltest::PlannerHost host = vltest::PlannerHost(40, 40, 40, 0.5, [](int i, int j, int k) -> short {
    return i >= 10 && i < 30 && j >= 12 && j < 28 && k >= 10 && k < 30 ? 1800 : -1000;
  });
  TLayoutManager* manager = nullptr;
};

TEST_F(LayoutScreenshots, FiveLayoutsShowTheirPanes) {
  ASSERT_NE(frmmainform->Get3DView(), nullptr) << "a real 3D view";
  vltest::MessageRecorder boxes(QMessageBox::No);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  const auto window = [this](int imageType) { return manager->GetPresenterWindow(imageType, true); };

  {
    SCOPED_TRACE("layout 2");
    const QImage shot = Shoot(_LAYOUT_3D);
    EXPECT_EQ(shot.size(), QSize(1920, 1080));
    for (int type : {AXIAL, CORONAL, SAGITTAL, IMAGE_3D}) ExpectShowsData(shot, window(type), "view");
    EXPECT_GT(ContentOf(shot, window(IMAGE_3D)).brightShare, 0.002) << "the bone block shows in 3D";
    EXPECT_TRUE(ui.pnlVLWizardToolbar->isVisible());
    // Four equal quarters right of the side panel.
    EXPECT_EQ(window(AXIAL)->size(), window(IMAGE_3D)->size());
  }
  {
    SCOPED_TRACE("layout 3");
    const QImage shot = Shoot(_LAYOUT_MPR);
    for (int type : {AXIAL, CORONAL, SAGITTAL}) ExpectShowsData(shot, window(type), "slice");
    EXPECT_FALSE(window(IMAGE_3D)->isVisible());
    EXPECT_FALSE(ui.additionalSculptingPnl->isVisible()) << "the sculpting step's panel left with it";
    // The axial slice takes the left half, the other two share the right half.
    EXPECT_GT(window(AXIAL)->height(), window(CORONAL)->height() * 3 / 2);
  }
  {
    SCOPED_TRACE("layout 14");
    const QImage shot = Shoot(_WIZARD_DENTAL_VOLUME);
    ExpectShowsData(shot, window(IMAGE_3D), "3D view");
    EXPECT_GT(ContentOf(shot, window(IMAGE_3D)).brightShare, 0.002) << "the bone block shows in 3D";
    // The view fills what the tool strip and the side panel leave free, beside them.
    EXPECT_GT(window(IMAGE_3D)->geometry().left(), ui.pnlVLWizardToolbar->geometry().right());
    EXPECT_LE(window(IMAGE_3D)->geometry().bottom(), ui.pnlVLWizardToolbar->geometry().bottom());
    EXPECT_GT(window(IMAGE_3D)->height(), ui.pnlVLWizardToolbar->height() * 9 / 10);
    EXPECT_TRUE(ui.pnlVLWizardToolbar->isVisible());
    EXPECT_TRUE(ui.additionalSculptingPnl->isVisible());
    for (int type : {AXIAL, CORONAL, SAGITTAL}) EXPECT_FALSE(window(type)->isVisible());
  }
  {
    SCOPED_TRACE("layout 27");
    const QImage shot = Shoot(_WIZARD_CREATE_UNDERCUT);
    // The CAD module runs in the step; the CAD view takes the 3D window's place once its guide
    // tools do the work.  Until then the 3D window shows, for the planner's guide tools work in
    // it.  The step's panels stand in the side column.
    EXPECT_TRUE(xKelmoCAD::Instance().IsCreated());
    EXPECT_EQ(window(IMAGE_3D)->isVisible(), !xKelmoCAD::Instance().RunsGuideTools());
    EXPECT_TRUE(ui.pnlVLWizardToolbar->isVisible());
    EXPECT_TRUE(ui.freeModellationPnl->isVisible());
    EXPECT_LT(ContentOf(shot, ui.pnlVLWizardToolbar).commonShare, 0.99) << "the side panel has content";
  }
  {
    SCOPED_TRACE("layout 35");
    const QImage shot = Shoot(_CAD_PROJECT_SETUP);
    QWidget* wizard = frmmainform->GetCADWizardWidget(_CAD_PROJECT_SETUP);
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_GT(wizard->geometry().left(), ui.pnlVLWizardToolbar->geometry().left());
    EXPECT_LT(ContentOf(shot, wizard).commonShare, 0.99) << "the wizard panel has content";
    EXPECT_FALSE(window(IMAGE_3D)->isVisible());
  }
}

// The project set-up page of layout 35 shows, under its title, the controls of the CAD tool that
// runs: a tool started in the module fills the page's active-tool panel, leaving it empties it.
TEST_F(LayoutScreenshots, CADWizardPageShowsTheActiveToolsControls) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  Shoot(_CAD_PROJECT_SETUP);
  QWidget* wizard = frmmainform->GetCADWizardWidget(_CAD_PROJECT_SETUP);
  ASSERT_NE(wizard, nullptr);
  auto* panel = wizard->findChild<TActiveToolWidget*>("activeTool");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(xKelmoCAD::Instance().IsCreated());
  ASSERT_TRUE(xKelmoCAD::Instance().SetTool(13));
  vltest::Settle();
  const QImage shot = frmmainform->grab().toImage();
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) shot.save(QDir(QString::fromLocal8Bit(folder)).filePath("layout_35_tool.png"));
  ASSERT_FALSE(panel->GetControls().empty());
  int sliders = 0;
  for (QWidget* control : panel->GetControls())
    if (auto* slider = qobject_cast<ITToolSlider*>(control)) {
      ++sliders;
      EXPECT_TRUE(slider->isVisible());
      EXPECT_FALSE(slider->GetLabel().isEmpty());
    }
  EXPECT_GT(sliders, 0);
  EXPECT_LT(ContentOf(shot, panel).commonShare, 0.97) << "the controls are drawn";
  xKelmoCAD::Instance().SetTool(0);
  EXPECT_TRUE(panel->GetControls().empty());
}

}  // namespace
