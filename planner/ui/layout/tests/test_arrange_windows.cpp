// ArrangeWindows on the real main window: the presenter windows and the form's panels get the
// layout's rectangles and visibility, on a 1920 x 1080 screen and on one twice its size, and the
// resize refresh re-arranges for the new size.

#include "../../tests/PlannerHost.h"
#include "ScaleToScreen.h"
#include "TArrangePass.h"
#include "TFreeModellation.h"
#include "TLayoutManager.h"
#include "TPresenterWindow.h"
#include "TCPRCurve.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TOrientationWidget.h"
#include "TPresenterWindow2D.h"
#include "TThreeDWidget.h"
#include "TVLMaxillaMandible.h"
#include "TVLButton.h"
#include "TVLSelectToothWidget.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "Ui_TLabelBorderPanel.h"
#include "Ui_TfrmMainFormClass.h"

#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

constexpr int kCentralWidth = 1600;
constexpr int kCentralHeight = 900;

class ArrangeWindowsTest : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    vltest::App();
    SetPrimaryScreenSizeOverride(GetParam());
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    ui = frmmainform->ui;
    if (!ui->pnlParent) ui->setupUi(frmmainform);
    if (!frmmainform->tLayoutManager) {
      frmmainform->tLayoutManager = new TLayoutManager();
      frmmainform->tLayoutManager->Init(ui->pnlParent);
    }
    manager = frmmainform->tLayoutManager;
    ui->pnlParent->setFixedSize(kCentralWidth, kCentralHeight);
    ASSERT_TRUE(vltest::ShowPlanner(kCentralWidth + 100, kCentralHeight + 100));
    ASSERT_EQ(ui->pnlParent->size(), QSize(kCentralWidth, kCentralHeight));
  }
  void TearDown() override {
    delete frmmainform;
    SetPrimaryScreenSizeOverride(QSize());
  }

  // The screen is twice the design screen in the second run.
  int Scale() const { return GetParam().width() / 1920; }
  QWidget* Window(int position) const { return manager->presenterWindows[static_cast<size_t>(position)]; }
  void Arrange(int type) {
    manager->currentLayoutType = type;
    manager->ArrangeWindows();
    QApplication::processEvents();
  }

  std::unique_ptr<vltest::PlannerHost> host;
  Ui_TfrmMainFormClass* ui = nullptr;
  TLayoutManager* manager = nullptr;
};

TEST_P(ArrangeWindowsTest, ViewingLayoutsPlaceAndShowTheirWindows) {
  struct Case {
    int type;
    bool show3D;
    std::vector<std::pair<int, QRect>> shown;
    std::vector<int> hidden;
  } const cases[] = {
      // MPR: the 3D window the CAD-view step shows has no place here and is hidden again.
      {_LAYOUT_MPR, false, {{0, {0, 0, 800, 900}}, {1, {800, 0, 800, 450}}, {2, {800, 450, 800, 450}}}, {3}},
      {_LAYOUT_DENTAL_CPR, true,
       {{3, {0, 0, 800, 450}}, {1, {800, 0, 800, 450}}, {0, {0, 450, 800, 450}}, {4, {800, 450, 800, 450}}},
       {}},
      {_LAYOUT_CUSTOM_CPR, false,
       {{0, {0, 0, 800, 675}}, {1, {800, 0, 800, 337}}, {2, {800, 337, 800, 337}}, {4, {0, 675, 1600, 225}}},
       {3}},
      {_LAYOUT_CEPHALOMETRY, false,
       {{2, {0, 0, 533, 900}}, {0, {533, 0, 533, 450}}, {3, {533, 450, 533, 450}}, {1, {1066, 0, 533, 900}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    for (QWidget* w : manager->presenterWindows) w->hide();
    manager->show3DForCPRLayouts = c.show3D ? 1 : 0;
    Arrange(c.type);
    for (const auto& [position, rect] : c.shown) {
      EXPECT_EQ(Window(position)->geometry(), rect) << "window " << position;
      EXPECT_TRUE(Window(position)->isVisible()) << "window " << position;
    }
    for (const int position : c.hidden) EXPECT_FALSE(Window(position)->isVisible()) << "window " << position;
    // The viewing layouts never leave the tool strip standing over the views.
    EXPECT_FALSE(ui->pnlVLToolbar->isVisible());
  }
}

// The finish page: the fixed frame (unscaled 10-pixel margins, scaled strip height and side panel
// width), the 3D view beside the side panel, the page in the settings column.
TEST_P(ArrangeWindowsTest, WizardFrameWithThe3DPanel) {
  const int k = Scale();
  Arrange(_WIZARD_FINISH);
  // The strip keeps the viewer toolbar's fixed 88 pixels on every screen.
  EXPECT_EQ(ui->pnlVLToolbar->geometry(), QRect(10, 10, kCentralWidth - 20, 88));
  EXPECT_FALSE(ui->pnlVLToolbar->isVisible());  // a place holder for the viewer toolbar's buttons
  const int top = 97 + 10 * k;
  EXPECT_EQ(ui->pnlVLWizardToolbar->geometry(), QRect(10, top, 240 * k, kCentralHeight - 88 - 30 * k));
  EXPECT_TRUE(ui->pnlVLWizardToolbar->isVisible());
  // The 3D view takes what the side panel and the strip leave free, less the column of its own
  // floating panels at the right; the panel's frame is laid out around it.
  EXPECT_TRUE(ui->vl3DPnl->isVisible());
  const QRect frame(ui->vl3DPnl->mapToParent(ui->vl3DPnlInner->geometry().topLeft()), ui->vl3DPnlInner->size());
  EXPECT_EQ(Window(3)->geometry(), frame);
  // The work rectangle starts 10 pixels (scaled) right of the side panel and keeps 30 of them.
  const int workLeft = ui->pnlVLWizardToolbar->geometry().right() + 10 * k;
  const int workRight = workLeft + kCentralWidth - 270 * k - 1;
  EXPECT_EQ(Window(3)->geometry().left(), workLeft);
  EXPECT_EQ(Window(3)->geometry().top(), top);
  EXPECT_EQ(Window(3)->geometry().bottom(), ui->pnlVLWizardToolbar->geometry().bottom());
  // The column of the 3D view's own panels (240 wide, 10 from the view) ends at the work's right.
  EXPECT_EQ(Window(3)->geometry().right() + 10 * k + 240 * k, workRight);
  EXPECT_TRUE(Window(3)->isVisible());
  EXPECT_FALSE(Window(0)->isVisible());
  EXPECT_FALSE(Window(1)->isVisible());
  EXPECT_TRUE(ui->finishPnl->isVisible());
  EXPECT_EQ(ui->finishPnl->parentWidget(), ui->pnlSettings);
  EXPECT_EQ(ui->wizardExplanationLbl->text(), "Mode: Project manager");
  EXPECT_EQ(ui->vlInfoTitle->text(), "WIZARD");
}

// The guide's block-out step: its panels scale once with the screen, and the CAD view replaces the
// 3D window.
TEST_P(ArrangeWindowsTest, UndercutStepPanelsAndThe3DWindow) {
  const int k = Scale();
  Arrange(_WIZARD_CREATE_UNDERCUT);
  const int top = 97 + 10 * k;
  EXPECT_EQ(manager->freeModellation->geometry().size(), QSize(220 * k, 190 * k));
  EXPECT_TRUE(manager->freeModellation->isVisible());
  EXPECT_EQ(ui->freeModellationPnl->parentWidget(), ui->pnlParent);
  EXPECT_EQ(ui->freeModellationPnl->geometry(),
            QRect(10 + 10 * k, manager->freeModellation->geometry().bottom() + 5 * k, 220 * k, 100 * k));
  EXPECT_GT(ui->freeModellationPnl->geometry().top(), top);
  // The CAD view takes the 3D window's place once the CAD module runs; until then the 3D window
  // shows, for the guide tools work in it.
  EXPECT_EQ(Window(3)->isVisible(), !xKelmoCAD::Instance().IsCreated());
  EXPECT_TRUE(ui->showOffsetDistanceLegend->isVisible());
  EXPECT_EQ(ui->wizardExplanationLbl->text(), "Mode: Surgical guide/block out");
}

// The pano-layer step lays the three slice windows over the frames of the view-title panels.
TEST_P(ArrangeWindowsTest, DentalPanoramicStepFillsTheViewTitlePanels) {
  std::vector<std::unique_ptr<Ui_TLabelBorderPanel>> forms;
  for (int i = 0; i < 7; ++i) {
    auto* panel = new QWidget(ui->pnlParent);
    forms.push_back(std::make_unique<Ui_TLabelBorderPanel>());
    forms.back()->setupUi(panel);
    panel->hide();
  }
  const int k = Scale();
  Arrange(_WIZARD_DENTAL_PANORAMIC);
  const std::vector<QWidget*> panels = vl::layout::TArrangedWidgets::ViewTitlePanels(ui->pnlParent);
  ASSERT_EQ(panels.size(), 7u);
  for (size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i], forms[i]->labelBorderPnl->parentWidget()) << i;
  // Work rectangle: fixed frame with a reserve of sx(40).
  const double L = 10 + 240 * k - 1 + 10 * k;
  const double T = 97 + 10 * k;
  const double W = kCentralWidth - (240 * k + 40 * k);
  const double H = kCentralHeight - 88 - 30 * k;
  EXPECT_EQ(panels[0]->geometry(), QRect(int(L), int(T), int(W / 2), int(H / 2 - 5)));
  EXPECT_EQ(panels[2]->geometry(), QRect(int(L + W / 2 + 10), int(T), int(W / 2), int(H)));
  for (int p = 0; p < 3; ++p) {
    QWidget* panel = panels[p == 0 ? 2 : p == 1 ? 0 : 1];
    QWidget* frame = forms[p == 0 ? 2 : p == 1 ? 0 : 1]->labelBorderPnl;
    SCOPED_TRACE(p);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Window(p)->geometry(), QRect(panel->mapToParent(frame->geometry().topLeft()), frame->size()));
    EXPECT_TRUE(Window(p)->isVisible());
  }
  // The 3D view stays alive off every screen.
  EXPECT_EQ(Window(3)->geometry(), QRect(13000, 13000, 100, 100));
  EXPECT_FALSE(panels[3]->isVisible());
}

TEST_P(ArrangeWindowsTest, CADWizardLayoutGivesTheFrameAndHidesThe3DWindow) {
  const int k = Scale();
  Arrange(_CAD_CROWN_BRIDGE);
  EXPECT_FALSE(Window(3)->isVisible());
  EXPECT_EQ(ui->pnlVLWizardToolbar->geometry(), QRect(10, 97 + 10 * k, 240 * k, kCentralHeight - 88 - 30 * k));
  EXPECT_TRUE(ui->pnlSettings->isVisible());
}

// The CAD wizard widget of the layout goes below the side panel's top, its scaled size doubling on
// the doubled screen.
TEST_P(ArrangeWindowsTest, CADWizardWidgetSitsInTheSidePanelsColumn) {
  const int k = Scale();
  Arrange(_CAD_DENTURE);  // the pass's resets fix the strip's height first
  vl::layout::TArrangePass pass{*manager, *ui, ui->pnlParent, ui->pnlParent->size(),
                                vl::layout::TScreenScale::Primary(), vl::layout::StartWorkRect(ui->pnlParent->size()),
                                0};
  vl::layout::TCADPlacementContext context{pass, pass.work};
  QWidget wizard(frmmainform);
  vl::layout::PlaceCADWizardPanel(context, &wizard);
  const int top = 97 + 10 * k;
  EXPECT_EQ(wizard.parentWidget(), ui->pnlParent);
  EXPECT_EQ(wizard.geometry(), QRect(10 + 10 * k, top + 40 * k, 220 * k, 700 * k));
  EXPECT_EQ(wizard.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_TRUE(wizard.isVisible());
  // The placement updated the pass's work rectangle to what the side panel leaves.
  EXPECT_DOUBLE_EQ(pass.work.left, 10 + 240 * k - 1 + 10 * k);
  EXPECT_DOUBLE_EQ(pass.work.width, kCentralWidth - 270 * k);
  wizard.setParent(nullptr);
}

TEST_P(ArrangeWindowsTest, DockedImplantTableSitsAboveItsHostOrHides) {
  manager->implantTableDocked = 1;
  Arrange(_LAYOUT_MPR);
  // The axial window is the host while no 3D window shows: it gives up its top 236 pixels.
  EXPECT_EQ(Window(0)->geometry(), QRect(0, 236, 800, 900 - 236));
  EXPECT_EQ(ui->pnlObjectToolbar->geometry(), QRect(0, 0, 800, 236));
  EXPECT_TRUE(ui->pnlObjectToolbar->isVisible());
  // No visible host: the table hides.
  Arrange(_WIZARD_TEETH);
  for (QWidget* w : manager->presenterWindows) w->hide();
  manager->ArrangeWindows();
  // The CAD-view step shows the 3D window again for a layout outside the CAD module, so it hosts.
  EXPECT_TRUE(ui->pnlObjectToolbar->isVisible());
  manager->currentLayoutType = _CAD_PROJECT_SETUP;
  for (QWidget* w : manager->presenterWindows) w->hide();
  manager->ArrangeWindows();
  EXPECT_FALSE(ui->pnlObjectToolbar->isVisible());
}

TEST_P(ArrangeWindowsTest, ResizeRearrangesAndClearsTheArrangingFlag) {
  Arrange(_LAYOUT_MPR);
  ui->pnlParent->setFixedSize(1200, 700);
  QApplication::processEvents();
  frmmainform->arrangingWindows = true;
  manager->OnMainWindowResized(ui->pnlParent->geometry());
  EXPECT_FALSE(frmmainform->arrangingWindows);
  EXPECT_EQ(Window(0)->geometry(), QRect(0, 0, 600, 700));
  EXPECT_EQ(Window(2)->geometry(), QRect(600, 350, 600, 350));
}

// The 3D view's buttons in the wizard 3D panel: the orientation row at the lower right, the
// 3D view panel with the template and scout row above it, each holding its buttons in order.
TEST_P(ArrangeWindowsTest, ThreeDButtonPanelSitsAtTheLowerRight) {
  const int k = Scale();
  Arrange(_WIZARD_DENTAL_VOLUME);
  QWidget* orientation = manager->orientationWidget;
  QWidget* settings = manager->threeDWidget;
  // Both rows float in the main window at the lower right of what the side panel and the strip
  // leave free, and the 3D view ends left of them, so they lie over none of it.
  const QPoint area = ui->pnlParent->mapTo(frmmainform, QPoint(0, 0));
  const QRect side = ui->pnlVLWizardToolbar->geometry().translated(area);
  const QRect view = Window(3)->geometry().translated(area);
  EXPECT_EQ(orientation->geometry().size(), QSize(240 * k, 40 * k));
  EXPECT_EQ(orientation->geometry().bottom(), side.bottom());
  EXPECT_EQ(view.bottom(), side.bottom());
  EXPECT_EQ(view.left(), side.right() + 10 * k);
  EXPECT_EQ(orientation->geometry().left(), view.right() + 1 + 10 * k);
  EXPECT_TRUE(orientation->isVisible());
  EXPECT_TRUE(settings->isVisible());
  // The 3D view panel stands 10 pixels (scaled) above the orientation row, right edges aligned.
  EXPECT_EQ(settings->geometry().bottom(), orientation->geometry().top() - 10 * k - 1);
  EXPECT_EQ(settings->geometry().right(), orientation->geometry().right());
  EXPECT_FALSE(settings->geometry().intersects(view));
  const auto buttonsIn = [](QLayout* layout) {
    std::vector<QWidget*> buttons;
    for (int i = 0; layout && i < layout->count(); ++i)
      if (QWidget* w = layout->itemAt(i)->widget()) buttons.push_back(w);
    return buttons;
  };
  const auto buttonsOf = [&buttonsIn](QWidget* row) { return buttonsIn(row->layout()); };
  EXPECT_EQ(buttonsIn(manager->orientationWidget->ButtonRow()), (std::vector<QWidget*>{ui->headFrontBtn, ui->headBackBtn, ui->headLeftBtn,
                                                          ui->headRightBtn, ui->headTopBtn, ui->headBottomBtn}));
  QWidget* row = settings->findChild<QWidget*>("buttonsPnl");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(buttonsOf(row), (std::vector<QWidget*>{ui->xRayBtn, ui->bonesBtn, ui->softTissueBtn, ui->teethBtn,
                                                   ui->scout3DBtnPlane, ui->scout3DBtn}));
  EXPECT_EQ(ui->contrastSettingsPnl->maximumWidth(), 1600);
  EXPECT_FALSE(ui->exampleSettingsPnl->isVisible());
  // A layout switch hides the panel again; a second arrangement keeps the buttons in their rows.
  manager->SetPanelsVisible(false);
  EXPECT_FALSE(orientation->isVisible());
  Arrange(_WIZARD_FINISH);
  EXPECT_EQ(buttonsIn(manager->orientationWidget->ButtonRow()).size(), 6u);
  EXPECT_TRUE(orientation->isVisible());
}

// The matching, block-out and guide steps' panels show in their step only: a layout switch takes
// them away, so none lies over the next step's side panel.
TEST_P(ArrangeWindowsTest, StepPanelsGoWithTheirStep) {
  using vl::layout::TArrangedWidgets;
  frmmainform->PrepareGuidePanels();
  const struct {
    int step;
    QWidget* panel;
    int next;
  } cases[] = {{_WIZARD_STL_REGISTRATION, TArrangedWidgets::MatchingPanel(frmmainform), _WIZARD_DENTAL_PANORAMIC},
               {_WIZARD_CREATE_UNDERCUT, TArrangedWidgets::UndercutPanel(frmmainform), _WIZARD_CREATE_GUIDE},
               {_WIZARD_CREATE_GUIDE, TArrangedWidgets::GuidePanel(frmmainform), _WIZARD_FINISH}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ASSERT_NE(c.panel, nullptr);
    Arrange(c.step);
    EXPECT_TRUE(c.panel->isVisible());
    manager->SetPanelsVisible(false);
    Arrange(c.next);
    EXPECT_FALSE(c.panel->isVisible());
  }
}

// The pano-layer step shows the axial view's contrast in its two sliders without sending it back.
TEST_P(ArrangeWindowsTest, PanoLayerSlidersTakeTheAxialContrastSilently) {
  auto* axial = qobject_cast<TPresenterWindow2D*>(manager->GetPresenterWindow(AXIAL, true));
  ASSERT_NE(axial, nullptr);
  axial->hide();
  axial->SetWindowLevel(1234, 321);
  TVLSettingsSlider* contrast = frmmainform->GetPanoramicLayerSlider(0);
  TVLSettingsSlider* brightness = frmmainform->GetPanoramicLayerSlider(1);
  ASSERT_NE(contrast, nullptr);
  ASSERT_NE(brightness, nullptr);
  EXPECT_EQ(frmmainform->GetPanoramicLayerSlider(2), nullptr);
  EXPECT_EQ(contrast->parentWidget(), ui->selectPanoContrastPnl);
  EXPECT_EQ(brightness->parentWidget(), ui->selectPanoBrightnessPnl);
  QSignalSpy contrastSignals(contrast, &TVLSettingsSlider::valueChanged);
  QSignalSpy brightnessSignals(brightness, &TVLSettingsSlider::valueChanged);
  Arrange(_WIZARD_DENTAL_PANORAMIC);
  double width = 0, level = 0;
  axial->GetWindowLevel(width, level);
  EXPECT_EQ(contrast->value(), qRound(width));
  EXPECT_EQ(brightness->value(), qRound(level));
  EXPECT_EQ(contrast->textValue(), QString::number(qRound(width)));
  EXPECT_EQ(contrastSignals.count(), 0);
  EXPECT_EQ(brightnessSignals.count(), 0);
  EXPECT_TRUE(ui->selectPanoContrastPnl->isVisible());
  EXPECT_TRUE(ui->selectPanoBrightnessPnl->isVisible());
}

// The tooth-numbering step: the chooser at its design place on every screen, the chart showing the
// jaw of the current panoramic curve, the remove button wired once, the button bar put away.
TEST_P(ArrangeWindowsTest, ToothNumbersStepShowsTheCurvesJaw) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items, nullptr);
  QWidget* inner = manager->selectToothInner;
  ASSERT_NE(inner, nullptr);
  QWidget* upper = inner->findChild<QWidget*>("maxillaWidget");
  QWidget* lower = inner->findChild<QWidget*>("mandibleWidget");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);

  // Without a curve both jaws; then a curve on each jaw and one without a jaw.
  struct Case {
    int curveJaw;  // 2: no curve
    int chartJaw;
    bool upperShown;
    bool lowerShown;
  } const cases[] = {{2, 2, true, true}, {-1, 1, true, false}, {1, 0, false, true}, {0, 2, true, true}};
  TCPRCurve* curve = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curveJaw);
    if (c.curveJaw != 2) {
      if (!curve) curve = items->CreateCPRCurve("arch");
      ASSERT_NE(curve, nullptr);
      items->SetCurrentCPR(curve);
      curve->SetJaw(c.curveJaw);
    }
    manager->SetPanelsVisible(false);
    Arrange(_WIZARD_TOOTH_NUMBERS);
    EXPECT_EQ(manager->maxillaMandible->GetJaw(), c.chartJaw);
    EXPECT_EQ(upper->isVisible(), c.upperShown);
    EXPECT_EQ(lower->isVisible(), c.lowerShown);
  }
  TVLSelectToothWidget* chooser = manager->selectToothWidget;
  // Unscaled; taller than its design height only as far as its texts and the chart need.
  EXPECT_EQ(chooser->pos(), QPoint(10, 150));
  EXPECT_EQ(chooser->width(), 240);
  EXPECT_GE(chooser->height(), 530);
  EXPECT_TRUE(chooser->isVisible());
  EXPECT_EQ(inner->minimumHeight(), 405);
  EXPECT_FALSE(ui->nextVLBtn->isEnabled());
  // The hint stays under the chart, shown, inside the panel and clear of the chart.
  QWidget* hint = chooser->Form().selectImplantLbl;
  EXPECT_TRUE(hint->isVisible());
  EXPECT_GE(chooser->Form().verticalLayout->indexOf(hint), 0);
  EXPECT_TRUE(chooser->rect().contains(hint->geometry()));
  const QRect chartHost(inner->mapTo(chooser, QPoint(0, 0)), inner->size());
  EXPECT_GE(hint->geometry().top(), chartHost.bottom()) << "below the chart, not over it";
  EXPECT_FALSE(chooser->Form().deleteToothBtn->isVisible()) << "wired, never shown";
  // Four arrangements, one connection: a click asks once for the tooth name to be removed.
  QSignalSpy removal(manager->maxillaMandible.get(), &TVLMaxillaMandible::toothNameRemovalRequested);
  chooser->Form().deleteToothBtn->click();
  EXPECT_EQ(removal.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ArrangeWindowsTest, ::testing::Values(QSize(1920, 1080), QSize(3840, 2160)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
