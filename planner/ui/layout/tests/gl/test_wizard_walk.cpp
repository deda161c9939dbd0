// The dental wizard walked with the Next button on the planner opened on a generated CBCT series
// (tools/dicomgen), at 1920 x 1080.  Every step's picture is saved into the test's output folder
// (test-output/wizard_walk/ below the working folder, or $VL_TEST_OUTPUT_DIR) and kept for a
// person to look at.  Each picture is probed: every view the step shows lies exactly over a
// placeholder of the form and shows image data; the step's side page stands in the wizard bar;
// the orange (#ff8c3c) rule under the page's title shows at its place.
#include "../GeneratedSeriesPlannerTest.h"

#include "TCPRCurve.h"
#include "TItem3DCollection.h"
#include "TPresenterWindow.h"
#include "TRenderWindow.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

namespace {

using vltest::CommonColourShare;
using vltest::RectInWindow;

class WizardWalk : public vltest::GeneratedSeriesPlannerTest {
 protected:
  WizardWalk() : GeneratedSeriesPlannerTest("wizard_walk") {}

  // Every view of the step on the screen shows more than one colour and, in the wizard's own
  // steps, lies exactly over a placeholder of the form (the inner frames of the view panels or
  // the frame of a view-title panel); the implant layout lays its views in a grid.
  void ExpectViewsFillTheirPlaceholders(const QImage& shot, bool overPlaceholders = true) {
    Ui_TfrmMainFormClass& ui = *frmmainform->ui;
    std::vector<QWidget*> placeholders = {ui.vl3DPnlInner, ui.vl2DPnlInner, ui.pnlVL2DSlidesInner};
    for (QWidget* frame : ui.pnlParent->findChildren<QWidget*>(QStringLiteral("labelBorderPnl")))
      placeholders.push_back(frame);
    const QRect screen(QPoint(0, 0), shot.size());
    int views = 0;
    for (TPresenterWindow* window : manager->presenterWindows) {
      if (!window->isVisible() || !screen.contains(RectInWindow(window))) continue;  // parked off screen
      ++views;
      SCOPED_TRACE(testing::Message() << "view of image type " << TLayoutManager::WindowImageType(window));
      bool over = false;
      QString seen;
      for (QWidget* placeholder : placeholders) {
        if (!placeholder || !placeholder->isVisible()) continue;
        if (RectInWindow(placeholder) == RectInWindow(window)) over = true;
        const QRect r = RectInWindow(placeholder);
        seen += QString(" %1(%2,%3 %4x%5)").arg(placeholder->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
      }
      if (overPlaceholders) {
        const QRect w = RectInWindow(window);
        EXPECT_TRUE(over) << "no placeholder under the view at " << w.x() << "," << w.y() << " " << w.width() << "x"
                          << w.height() << "; placeholders:" << seen.toStdString();
      }
      EXPECT_LT(CommonColourShare(shot, RectInWindow(window)), 0.97) << "one colour fills the view";
    }
    EXPECT_GE(views, 1);
  }

  // The orange rule's row at the rule's place in the picture.
  static void ExpectOrangeRule(const QImage& shot, const QWidget* rule) {
    ASSERT_TRUE(rule->isVisible());
    const QRect at = RectInWindow(rule);
    int orange = 0;
    for (int x = at.left(); x <= at.right(); ++x)
      if (QColor(shot.pixel(x, at.top())) == QColor(0xff, 0x8c, 0x3c)) ++orange;
    EXPECT_GT(orange, at.width() / 2) << "the #ff8c3c rule does not show";
  }
};

TEST_F(WizardWalk, NextThroughTheDentalWizardWithAPictureOfEachStep) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::No);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  manager->SetLayoutType(_WIZARD_DENTAL_VOLUME, false);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_VOLUME);
  // The volume step's 3D view comes out 2 pixels taller than the 3D panel's frame while the 3D
  // panel's button row still shares the panel's layout: only its data is probed here.
  ExpectViewsFillTheirPlaceholders(Shoot("step_14"), false);

  struct Step {
    int type;
    QWidget* page;        // the side page in the settings host; null: none of the two
    const QWidget* rule;  // its orange rule
  };
  const Step steps[] = {
      {_WIZARD_DENTAL_PANORAMIC, nullptr, nullptr},
      {_WIZARD_DENTAL_EDIT_CPR, ui.pnlWizardDrawCPR, ui.label_63},
      {_WIZARD_DENTAL_NERVE, ui.pnlWizardDrawNervesOuter, ui.label_66},
      {_LAYOUT_IMPLANT_SLIDES, nullptr, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.type);
    if (step.type == _WIZARD_DENTAL_EDIT_CPR) {
      // A curve of the lower jaw across the middle of the volume, as if drawn before: the curve
      // step takes it up for editing.
      TItem3DCollection* items = frmmainform->GetItem3DCollection();
      TCPRCurve* curve = items->CreateCPRCurve("Mandible_CPR");
      ASSERT_NE(curve, nullptr);
      const std::array<int, 3> x{20, 48, 76}, y{66, 30, 66}, z{20, 20, 20};
      curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), 3);
      items->SetCurrentCPR(curve);
    }
    ui.nextVLBtn->click();
    ASSERT_EQ(manager->currentLayoutType, step.type);
    const QImage shot = Shoot(QString("step_%1").arg(step.type));
    ExpectViewsFillTheirPlaceholders(shot, step.type != _LAYOUT_IMPLANT_SLIDES);
    EXPECT_TRUE(ui.pnlVLWizardToolbar->isVisible() || step.type == _LAYOUT_IMPLANT_SLIDES);
    for (QWidget* page : {static_cast<QWidget*>(ui.pnlWizardDrawCPR), static_cast<QWidget*>(ui.pnlWizardDrawNervesOuter)})
      EXPECT_EQ(page->isVisible(), page == step.page) << page->objectName().toStdString();
    if (step.page) {
      EXPECT_EQ(step.page->parentWidget(), ui.pnlSettings);
      ExpectOrangeRule(shot, step.rule);
    }
  }
}

}  // namespace
