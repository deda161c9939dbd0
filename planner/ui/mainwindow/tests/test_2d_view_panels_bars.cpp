// The 2D view panels in the running planner: their buttons carry their icons, tool tips and menus
// and are the commands of the view bars: the render-mode menus are the bars' own, and the
// thickness and render-mode menus act on the pane of the button (the panorama's bar for the
// panoramic buttons, the slides' bar for the others), the spacing menu on the slides, the height
// buttons step the panorama by 5 mm, the switch-view buttons choose one arrangement of the slides,
// and the two slider rows move the panoramic frame and follow it.
#include "../../tests/PlannerHost.h"

#include "MeasurementFormat.h"
#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TCPRToolbar.h"
#include "TMPRToolbar.h"
#include "TCPRCurve.h"
#include "TCrossSectionSeries.h"
#include "TDentalCoordinate.h"
#include "TFilterMode.h"
#include "TArrangeGeometry.h"
#include "TClickLabel.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPanoramicFrameSliders.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The slides' list (the plane bars' list) for their pane's step and extent.
TEST(ThicknessList, OddStepsBelowAQuarterThenTheExtentParts) {
  const struct {
    double step, extent;
    std::vector<double> expected;
  } cases[] = {
      {0.5, 12, {0.5, 1.5, 2.5, 3, 6, 12}},
      {1, 100, {1, 3, 5, 7, 9, 19, 25, 50, 100}},
      {0.1, 1000, {0.1, 0.3, 0.5, 0.7, 0.9, 1.9, 3.3, 5.1, 7.3, 9.9, 12.9, 250, 500, 1000}},
      {2, 4, {1, 2, 4}},
      {0, 10, {}},
      {1, -1, {}},
      {std::nan(""), 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " in " << c.extent);
    const std::vector<double> values = TMPRToolbar::ThicknessList(c.step, c.extent);
    ASSERT_EQ(values.size(), c.expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-9);
  }
}

class Panels2DCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
    ui = frmmainform->ui;
    ASSERT_NE(ui, nullptr);
    panoramicBar = frmmainform->GetPanoramicViewBar();
    slidesBar = frmmainform->GetSlidesViewBar();
    ASSERT_NE(panoramicBar, nullptr) << "looked up with the wizard layouts";
    ASSERT_NE(slidesBar, nullptr);
    EXPECT_EQ(panoramicBar->parentWidget(), Panorama());
    EXPECT_EQ(slidesBar->parentWidget(), Slides());
  }
  void TearDown() override {
    EXPECT_TRUE(boxes.Messages().empty());
    delete frmmainform;
    QApplication::processEvents();
  }
  void DrawArch() {
    vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
    ASSERT_NE(frmmainform->GetItem3DCollection()->GetCurrentCPR(), nullptr);
  }
  TPresenterWindow2D* Panorama() const { return dynamic_cast<TPresenterWindow2D*>(frmmainform->GetPanoramicPane()); }
  TPresenterWindow2D* Slides() const {
    return dynamic_cast<TPresenterWindow2D*>(frmmainform->tLayoutManager->GetPresenterWindow(CORONAL, true));
  }
  static T2DProvider* ProviderOf(TPresenterWindow2D* pane) {
    TWidget2D* view = pane ? pane->GetWidget2DAt(pane->GetCurrentIndex()) : nullptr;
    if (!view && pane) view = pane->GetWidget2DAt(0);
    return view ? view->GetProvider() : nullptr;
  }
  static QAction* ActionWithData(QMenu* menu, int data) {
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->data().toInt() == data) return action;
    return nullptr;
  }

  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  Ui_TfrmMainFormClass* ui = nullptr;
  TCPRToolbar* panoramicBar = nullptr;
  TMPRToolbar* slidesBar = nullptr;
  // The bar a panel button commands.
  TMPRToolbar* BarOf(bool panoramic) const { return panoramic ? panoramicBar : slidesBar; }
};

TEST_F(Panels2DCommands, ButtonsCarryIconsTipsMenusAndRows) {
  const struct {
    TVLButton* button;
    const char* icon;
    const char* tip;
  } buttons[] = {
      {ui->cprPlusBtn, "18px/plus18px.png", "Increase Panorama Height"},
      {ui->cprMinusBtn, "18px/minus18px.png", "Decrease Panorama Height"},
      {ui->cprMPRBtn, "18px/eye-18px.png", "MPR"},
      {ui->cprThickBtn, "18px/measurethickness-18px", "Th."},
      {ui->csMPRBtn, "18px/eye-18px.png", "MPR"},
      {ui->csMPRBtnFullScreen, "18px/eye-18px.png", "MPR"},
      {ui->csThickBtn, "18px/measurethickness-18px", ""},
      {ui->csSpacingBtnFullScreen, "18px/measuredistance-18px", ""},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button->objectName().toStdString());
    EXPECT_EQ(b.button->GetIconName(), b.icon);
    EXPECT_EQ(b.button->toolTip(), b.tip);
  }
  EXPECT_EQ(ui->lblCPRTop->toolTip(), "Double Click to Change Layout");
  EXPECT_EQ(ui->lblCrossTop->toolTip(), "Double Click to Change Layout");

  // The render-mode menus are the bars' own: the panorama's entries, the slides' shared by both rows.
  ASSERT_NE(ui->cprMPRBtn->menu(), nullptr);
  EXPECT_EQ(ui->cprMPRBtn->menu(), panoramicBar->GetModeMenu());
  EXPECT_EQ(ui->csMPRBtn->menu(), slidesBar->GetModeMenu());
  EXPECT_EQ(ui->cprMPRBtn->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(ui->csMPRBtn->menu(), ui->csMPRBtnFullScreen->menu());
  QStringList panoramic, slides;
  for (QAction* a : ui->cprMPRBtn->menu()->actions())
    if (!a->isSeparator()) panoramic << a->text();
  for (QAction* a : ui->csMPRBtn->menu()->actions())
    if (!a->isSeparator()) slides << a->text();
  EXPECT_EQ(panoramic, QStringList({"MPR", "Raysum (Thick Pano)", "MIP (Maximum Intensity Projection)",
                                    "MIN (Minimum intesity Projection)", "Panoramic Image", "3D Panoramic Bone",
                                    "3D Panoramic Teeth", "Bone Projection", "Save W/L to Template"}));
  EXPECT_EQ(slides.mid(0, 5), QStringList({"MPR", "Raysum (Thick MPR)", "MIP (Maximum Intensity Projection)",
                                           "MIN (Minimum intesity Projection)", "SCT (Scout Image)"}));

  // The rows in their hosts with their ranges and steps, captioned like the frame's sliders and
  // keeping no settings entry of their own (the frame holds the value).
  const struct {
    TVLSettingsSlider* row;
    QWidget* host;
    int range;
    const char* caption;
  } rows[] = {{frmmainform->GetOffsetSettingsSlider(), ui->offsetSettingsPnl, 20, "Offset of panoramic curve"},
              {frmmainform->GetImplantLayoutSlider(), ui->sectionSettingsNormalPnl, 89, "Rotate"}};
  for (const auto& r : rows) {
    ASSERT_NE(r.row, nullptr);
    EXPECT_EQ(r.row->parentWidget(), r.host);
    EXPECT_EQ(r.row->labelText(), QString(r.caption));
    EXPECT_FALSE(r.row->StoresValue());
    EXPECT_EQ(r.row->value(), 0);
    // The range holds a value set beyond it at its ends.
    r.row->setValueSilently(1000);
    EXPECT_EQ(r.row->value(), r.range);
    r.row->setValueSilently(-1000);
    EXPECT_EQ(r.row->value(), -r.range);
    r.row->setValueSilently(0);
    const auto* slider = r.row->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->pageStep(), 5);
    EXPECT_EQ(slider->singleStep(), 1);
  }
}

TEST_F(Panels2DCommands, ThicknessMenusActOnThePaneOfTheButton) {
  DrawArch();
  const struct {
    TVLButton* button;
    bool panoramic;
  } cases[] = {{ui->cprThickBtn, true}, {ui->csThickBtn, false}, {ui->csThickBtnFullScreen, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    // A maximum projection first: a thicker plain slice would be the composite slab, which needs
    // OpenGL.
    QMenu* modes = (c.panoramic ? ui->cprMPRBtn : ui->csMPRBtn)->menu();
    ActionWithData(modes, FILTER_MIP)->trigger();
    TPresenterWindow2D* target = c.panoramic ? Panorama() : Slides();
    TPresenterWindow2D* other = c.panoramic ? Slides() : Panorama();
    T2DProvider* provider = ProviderOf(target);
    ASSERT_NE(provider, nullptr);
    const double otherBefore = ProviderOf(other)->GetThickness();
    c.button->click();
    // The panorama lists its fixed slabs, the slides the odd steps of their pane.
    const std::vector<double> values = BarOf(c.panoramic)->GetThicknessList();
    ASSERT_GE(values.size(), 3u);
    if (!c.panoramic) {
      double range[2];
      provider->GetStepAndRange(range);
      EXPECT_EQ(values, TMPRToolbar::ThicknessList(range[0], range[1]));
    }
    QMenu* menu = BarOf(c.panoramic)->GetThicknessMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), static_cast<int>(values.size()) + 1) << "the values, then Custom ...";
    EXPECT_EQ(menu->actions().back()->text(), "Custom ...");
    ASSERT_NE(ActionWithData(menu, 2), nullptr);
    EXPECT_EQ(ActionWithData(menu, 2)->text(), FormatMillimetres(values[2], 1));
    menu->hide();
    ActionWithData(menu, 2)->trigger();
    EXPECT_NEAR(provider->GetThickness(), xRawDataGlobal->MmToModel(values[2]), 1e-9);
    EXPECT_EQ(provider->GetFilterMode(), FILTER_MIP) << "the slab keeps its projection";
    EXPECT_EQ(ProviderOf(other)->GetThickness(), otherBefore) << "the other pane keeps its slab";
    // The one-step entry is the plain slice again.
    c.button->click();
    menu->hide();
    ActionWithData(menu, 0)->trigger();
    EXPECT_EQ(provider->GetFilterMode(), FILTER_MPR);
  }
}

TEST_F(Panels2DCommands, RenderModeMenusSetTheModeOfTheirPane) {
  DrawArch();
  T2DProvider* slides = ProviderOf(Slides());
  T2DProvider* panorama = ProviderOf(Panorama());
  T2DProvider* axial = frmmainform->GetSliceView(AXIAL)->GetProvider();
  ActionWithData(ui->csMPRBtnFullScreen->menu(), FILTER_MIP)->trigger();
  EXPECT_EQ(slides->GetFilterMode(), FILTER_MIP);
  EXPECT_GT(slides->GetThickness(), 0);
  EXPECT_EQ(axial->GetFilterMode(), FILTER_MIP) << "the plane views follow the slides";
  EXPECT_EQ(panorama->GetFilterMode(), FILTER_MPR);
  ActionWithData(ui->cprMPRBtn->menu(), FILTER_MIN)->trigger();
  EXPECT_EQ(panorama->GetFilterMode(), FILTER_MIN);
  EXPECT_EQ(slides->GetFilterMode(), FILTER_MIP);
  ActionWithData(ui->csMPRBtn->menu(), FILTER_MPR)->trigger();
  EXPECT_EQ(slides->GetFilterMode(), FILTER_MPR);
  EXPECT_EQ(axial->GetFilterMode(), FILTER_MPR);
}

TEST_F(Panels2DCommands, HeightButtonsStepThePanoramaByFiveMillimetres) {
  // Without a curve the buttons do nothing.
  ui->cprMinusBtn->click();
  DrawArch();
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  // The ramp volume is 12 mm high: the panorama is at most that and at least a quarter of it.
  curve->SetCPRHeight(12);
  const struct {
    TVLButton* button;
    double height;
  } steps[] = {{ui->cprMinusBtn, 7}, {ui->cprMinusBtn, 3}, {ui->cprPlusBtn, 8}, {ui->cprPlusBtn, 12}, {ui->cprPlusBtn, 12}};
  for (const auto& s : steps) {
    s.button->click();
    EXPECT_NEAR(curve->GetCPRHeight(), s.height, 1e-9) << s.button->objectName().toStdString();
  }
}

TEST_F(Panels2DCommands, SwitchViewButtonsChooseOneArrangement) {
  DrawArch();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  const struct {
    TVLButton* button;
    int arrangement;
    int layout;
  } clicks[] = {
      {ui->switchView3LowerBtn, 3, _LAYOUT_IMPLANT_SLIDES}, {ui->switchViewBtn, 5, _LAYOUT_IMPLANT_SLIDES},
      {ui->switchView2Btn, 0, _LAYOUT_IMPLANT_ORTHO},       {ui->switchView3Btn, 3, _LAYOUT_IMPLANT_SLIDES},
      {ui->switchViewLowerBtn, 5, _LAYOUT_IMPLANT_SLIDES},  {ui->switchView2LowerBtn, 0, _LAYOUT_IMPLANT_ORTHO},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    c.button->click();
    QApplication::processEvents();
    EXPECT_EQ(frmmainform->GetSlidesArrangement(), c.arrangement);
    EXPECT_EQ(manager->GetLayoutType(), c.layout);
    if (c.arrangement != 0) {
      EXPECT_EQ(Slides()->GetWidgetCount(), c.arrangement);
    }
  }
}

TEST_F(Panels2DCommands, SpacingMenuSpacesTheSlides) {
  DrawArch();
  ui->switchViewBtn->click();
  QApplication::processEvents();
  TPresenterWindow2D* slides = Slides();
  ASSERT_EQ(slides->GetWidgetCount(), 5);
  double range[2];
  ProviderOf(slides)->GetStepAndRange(range);
  const std::vector<double> values = TMPRToolbar::ThicknessList(range[0], range[1] / 5);
  ASSERT_GE(values.size(), 2u);
  for (TVLButton* button : {ui->csSpacingBtn, ui->csSpacingBtnFullScreen}) {
    const size_t index = button == ui->csSpacingBtn ? 1 : 0;
    button->click();
    QMenu* menu = slidesBar->GetSpacingMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), static_cast<int>(values.size()) + 1);
    menu->hide();
    QAction* chosen = ActionWithData(menu, static_cast<int>(index));
    chosen->trigger();
    // The slides are cross sections along the curve, each with its own depth through the volume,
    // so the menu's list (of the bar's current slide) may differ a little from the one above: the
    // spacing is the entry's, as its text shows it.
    const double shown = chosen->text().section(' ', 0, 0, QString::SectionSkipEmpty).toDouble();
    EXPECT_NEAR(slides->GetStrip()->GetSpacing(), shown, 0.05) << chosen->text().toStdString();
    EXPECT_NEAR(slides->GetStrip()->GetSpacing(), values[index], 0.1 * values[index]);
  }
}

TEST_F(Panels2DCommands, RowsMoveThePanoramicFrameAndFollowIt) {
  TVLSettingsSlider* offset = frmmainform->GetOffsetSettingsSlider();
  TVLSettingsSlider* tilt = frmmainform->GetImplantLayoutSlider();
  // Without a curve there is nothing to move: the rows go back to 0.
  offset->setValue(6);
  tilt->setValue(30);
  EXPECT_EQ(offset->value(), 0);
  EXPECT_EQ(tilt->value(), 0);

  DrawArch();
  frmmainform->GetCrossSectionAction("3x1")->trigger();
  QApplication::processEvents();
  TDentalCoordinate* frame = frmmainform->GetDentalFrame();
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  tilt->setValue(15);
  EXPECT_NEAR(frame->GetTilt(), 15 * kPi / 180, 1e-12);
  offset->setValue(4);
  EXPECT_NEAR(curve->GetOffset(), 4, 1e-9);
  EXPECT_EQ(frmmainform->GetPanoramicFrameSliders()->GetOffset(), 4) << "the frame's other sliders show it";
  // The frame's own controls move the rows without the rows moving it again.
  ASSERT_TRUE(frmmainform->TiltDentalFrame(5));
  EXPECT_EQ(tilt->value(), 20);
  frame->ShiftCurve(-1);
  EXPECT_EQ(offset->value(), 3);
}

TEST_F(Panels2DCommands, ImplantLayoutFramesTheViewsAndFullScreenSlidesTakeTheUpperRow) {
  DrawArch();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ui->switchView3Btn->click();
  QApplication::processEvents();
  ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_IMPLANT_SLIDES);
  TVLSettingsSlider* row = frmmainform->GetImplantLayoutSlider();
  const struct {
    bool full;
    QWidget* shownRow;
    QWidget* hiddenRow;
    QWidget* host;
  } states[] = {{true, ui->fullScreen2DSlidesPnl, ui->pnlVL2DSlidesButtons, ui->sectionSettingsFullPnl},
                {false, ui->pnlVL2DSlidesButtons, ui->fullScreen2DSlidesPnl, ui->sectionSettingsNormalPnl}};
  for (const auto& st : states) {
    SCOPED_TRACE(st.full);
    manager->ToggleFullScreen(Slides());
    QApplication::processEvents();
    EXPECT_EQ(manager->fullScreenWindow == Slides(), st.full);
    EXPECT_TRUE(ui->pnlVL2DSlides->isVisible());
    EXPECT_TRUE(st.shownRow->isVisible());
    EXPECT_FALSE(st.hiddenRow->isVisible());
    EXPECT_EQ(row->parentWidget(), st.host);
    EXPECT_TRUE(row->isVisible());
    const QRect frame(ui->pnlVL2DSlidesInner->mapTo(ui->pnlParent, QPoint(0, 0)), ui->pnlVL2DSlidesInner->size());
    EXPECT_EQ(Slides()->geometry(), frame) << "the slides lie on the panel's view frame";
  }
  EXPECT_EQ(ui->lblCrossTop->text(), "2D VIEW SLIDES");
  ui->switchView2LowerBtn->click();
  QApplication::processEvents();
  EXPECT_EQ(ui->lblCrossTop->text(), "ORTHO VIEW");
  // Another layout puts the panels away.
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_FALSE(ui->vl2DPnl->isVisible());
  EXPECT_FALSE(ui->pnlVL2DSlides->isVisible());
}

// With the cross sections maximised the strip's arrow folds them away with the strip and brings
// them back as one row of the layout's count.
TEST_F(Panels2DCommands, MaximisedSectionsFollowTheCrossSectionStrip) {
  DrawArch();
  ui->switchViewBtn->click();
  QApplication::processEvents();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_IMPLANT_SLIDES);
  ASSERT_EQ(manager->crossSectionCount, 5);
  manager->ToggleFullScreen(Slides());
  QApplication::processEvents();
  ASSERT_EQ(manager->fullScreenWindow, Slides());
  ASSERT_TRUE(manager->crossSectionPanelShown);
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    frmmainform->hideCSSlot();
    QApplication::processEvents();
    EXPECT_EQ(manager->crossSectionPanelShown, shown);
    EXPECT_EQ(Slides()->isVisible(), shown);
    if (shown) {
      EXPECT_EQ(Slides()->GetWidgetCount(), 5);
    }
  }
}

// The arrows of the strips: the panoramic arrow opens and collapses the panoramic strip to its title
// row (the panorama goes with it); the lower arrow collapses the cross-section strip to sy(51) and
// opens it again, the upper one enlarges it by 150 pixels and back.
TEST_F(Panels2DCommands, ArrowsCollapseOpenAndEnlargeTheStrips) {
  DrawArch();
  ui->switchView3Btn->click();
  QApplication::processEvents();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_TRUE(manager->panoramicPanelShown);
  const int backNext = ui->backNextWidget->height();
  const struct {
    bool shown;
  } panoramaClicks[] = {{false}, {true}};
  for (const auto& c : panoramaClicks) {
    QTest::mouseClick(ui->hideCPRBtn, Qt::LeftButton);
    EXPECT_EQ(manager->panoramicPanelShown, c.shown);
    EXPECT_EQ(manager->panoramicStripShown, c.shown);
    EXPECT_EQ(Panorama()->isVisible(), c.shown);
    // The title fills the collapsed strip's row, unscaled.
    EXPECT_EQ(ui->lblCPRTop->minimumHeight(), c.shown ? 32 : 49);
    EXPECT_EQ(ui->lblCPRTop->maximumHeight(), c.shown ? 32 : 49);
    EXPECT_EQ(ui->vl2DPnl->geometry().bottom(), ui->pnlVLWizardToolbar->geometry().bottom());
    if (!c.shown) {
      EXPECT_EQ(ui->vl2DPnl->height(), backNext + 1) << "the title row alone";
    } else {
      EXPECT_GT(ui->vl2DPnl->height(), backNext + 1);
    }
  }

  const int sy51 = vl::layout::TScreenScale::Primary().sy(51);
  int normalTop = -1;
  enum Mode { kCollapsed, kNormal, kEnlarged };
  const struct {
    TClickLabel* arrow;
    bool shown, expanded;
    Mode mode;
  } clicks[] = {{ui->hideCSBtn, false, false, kCollapsed},
                {ui->hideCSBtn, true, false, kNormal},
                {ui->showCSBtn, true, true, kEnlarged},
                {ui->showCSBtn, true, false, kNormal}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.mode);
    // The arrows answer the mouse while they show; the slot is what they reach.
    if (c.arrow == ui->hideCSBtn) frmmainform->hideCSSlot();
    else frmmainform->showCSSlot();
    EXPECT_EQ(manager->crossSectionPanelShown, c.shown);
    EXPECT_EQ(manager->crossSectionPanelExpanded, c.expanded);
    EXPECT_EQ(Slides()->isVisible(), c.mode != kCollapsed) << "the sections follow the strip";
    const QRect strip = ui->pnlVL2DSlides->geometry();
    switch (c.mode) {
      case kCollapsed:
        EXPECT_EQ(strip.height(), sy51);
        EXPECT_EQ(strip.bottom(), ui->pnlVLWizardToolbar->geometry().bottom() - 1);
        EXPECT_FALSE(ui->showCSBtn->isVisibleTo(ui->pnlVL2DSlides));
        break;
      case kNormal:
        if (normalTop >= 0) {
          EXPECT_EQ(strip.top(), normalTop);
        }
        normalTop = strip.top();
        EXPECT_TRUE(ui->hideCSBtn->isVisibleTo(ui->pnlVL2DSlides));
        break;
      case kEnlarged:
        EXPECT_EQ(strip.top(), normalTop - 150);
        EXPECT_FALSE(ui->hideCSBtn->isVisibleTo(ui->pnlVL2DSlides));
        break;
    }
  }
}

// With the 3D view switched off for the implant layout the superposition view shares its place:
// the strips fold and open as with the full 3D view, and both views stay where they are.
TEST_F(Panels2DCommands, StripsFoldBesideTheSuperpositionView) {
  DrawArch();
  ui->switchView3Btn->click();
  QApplication::processEvents();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  manager->SetShow3DForCPR(0, false);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  QApplication::processEvents();
  TPresenterWindow* window3D = manager->GetPresenterWindow(IMAGE_3D, true);
  ASSERT_NE(window3D, nullptr);
  ASSERT_TRUE(ui->superpositionControlViewPnl->isVisible());
  const QRect superposition = ui->superpositionControlViewPnl->geometry();
  const bool shows3D = window3D->isVisible();
  ASSERT_TRUE(manager->panoramicPanelShown);
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    QTest::mouseClick(ui->hideCPRBtn, Qt::LeftButton);
    EXPECT_EQ(manager->panoramicPanelShown, shown);
    EXPECT_EQ(Panorama()->isVisible(), shown);
    EXPECT_EQ(ui->vl2DPnl->geometry().bottom(), ui->pnlVLWizardToolbar->geometry().bottom());
    EXPECT_EQ(window3D->isVisible(), shows3D);
    EXPECT_TRUE(ui->superpositionControlViewPnl->isVisible());
    EXPECT_EQ(ui->superpositionControlViewPnl->geometry(), superposition);
  }
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    frmmainform->hideCSSlot();
    EXPECT_EQ(manager->crossSectionPanelShown, shown);
    EXPECT_TRUE(ui->pnlVL2DSlides->isVisible());
    EXPECT_EQ(window3D->isVisible(), shows3D);
    EXPECT_TRUE(ui->superpositionControlViewPnl->isVisible());
  }
}

}  // namespace
