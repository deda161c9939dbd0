// The planner window's 3D view menu under a real X server: a right click on the view pops up the
// view's menu, whose view reset the main window runs (the camera looks at the face again); the
// wizards that are not built yet show disabled.
#include "../PlannerHost.h"
#include "PlannerModule.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 32;

// A bone ball in air handed to the create entry.
vltest::PlannerHost BallHost() {
  const double c = (kSize - 1) / 2.0;
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [c](int i, int j, int k) {
    const double d2 = (i - c) * (i - c) + (j - c) * (j - c) + (k - c) * (k - c);
    return d2 < 64.0 ? short(1800) : short(-1000);
  });
}

}  // namespace

TEST(MainForm3DMenu, RightClickOpensTheViewMenuWhoseResetLooksAtTheFace) {
  vltest::App();
  vltest::PlannerHost host = BallHost();
  vltest::MessageRecorder messages;
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1000, 900));
  TWidget3D* view = frmmainform->Get3DView();
  ASSERT_NE(view, nullptr);
  TPresenter3D* presenter = view->GetPresenter();
  ASSERT_NE(presenter, nullptr);

  // The dental wizard's first step (where the planner opens), whose menu also offers the flips.
  frmmainform->tLayoutManager->SetLayoutType(_WIZARD_DENTAL_VOLUME);
  QApplication::processEvents();
  ASSERT_EQ(frmmainform->GetLayoutType(), _WIZARD_DENTAL_VOLUME);

  // Where the reset must bring the camera: the frontal preset.
  presenter->SetFrontalView(1, true);
  double frontal[3];
  presenter->GetDirectionOfProjection(frontal);
  presenter->SetOcclusalView(1);

  QStringList texts;
  std::vector<bool> enabled;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QMenu* menu = view->GetContextMenu();
    shown = QApplication::activePopupWidget() == menu;
    for (QAction* action : menu->actions()) {
      texts << action->text();
      enabled.push_back(action->isEnabled());
    }
    menu->close();
  });
  // A corner of the view: air, no planning object.
  QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
  ASSERT_TRUE(shown);
  ASSERT_EQ(texts, (QStringList{"Reset View Orientation", "Wireframe Mode", "", "Flip Z", "Flip X", "Flip Y"}));
  EXPECT_TRUE(enabled[0]);

  for (QAction* action : view->GetContextMenu()->actions())
    if (action->text() == "Reset View Orientation") action->trigger();
  double direction[3];
  presenter->GetDirectionOfProjection(direction);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(direction[i], frontal[i], 1e-9) << i;

  // The wizards are offered in the editing layouts only, and not yet runnable anywhere.
  EXPECT_FALSE(frmmainform->Is3DMenuCommandAvailable(TViewServices::T3DMenuCommand::TrayWizard));
  EXPECT_FALSE(
      frmmainform->Is3DMenuCommandAvailable(TViewServices::T3DMenuCommand::SurgicalGuideWizard));
  EXPECT_FALSE(frmmainform->Is3DMenuCommandAvailable(TViewServices::T3DMenuCommand::CutScanWizard));
  delete frmmainform;
}

// A right click on an implant opens the implant's own menu, not the view's; choosing its
// deletion asks first and deletes only on yes.
TEST(MainForm3DMenu, RightClickOnAnImplantOpensItsOwnMenu) {
  vltest::App();
  vltest::PlannerHost host = BallHost();
  vltest::MessageRecorder messages(0x00010000 /* QMessageBox::No */);
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1000, 900));
  TWidget3D* view = frmmainform->Get3DView();
  ASSERT_NE(view, nullptr);
  TPresenter3D* presenter = view->GetPresenter();
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items, nullptr);
  // In front of the ball, seen from the front: nothing but the implant under its centre.
  const double point[3] = {15.5, -20.0, 15.5};
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(point, up);
  ASSERT_NE(implant, nullptr);
  presenter->SetFrontalView(1, true);
  presenter->ResetCamera();
  presenter->RenderHighQuality(true);
  double origin[3], display[3];
  implant->GetOrigin(origin);
  presenter->WorldPointToDisplay(origin, display);
  int size[2];
  presenter->GetWindowSize(size);
  const double ratio = view->devicePixelRatioF();
  const QPoint at(int(std::lround(display[0] / ratio)),
                  int(std::lround((size[1] - 1 - display[1]) / ratio)));

  QStringList objectMenu;
  QString choice;
  const TModalRunner::MenuRunner previous =
      TModalRunner::SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
          objectMenu << action->text();
          if (action->text() == choice) chosen = action;
        }
        if (chosen) chosen->trigger();
        return chosen;
      });
  const auto rightClick = [&] {
    objectMenu.clear();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
  };

  rightClick();
  EXPECT_TRUE(objectMenu.contains("Delete Implant")) << objectMenu.join(", ").toStdString();
  EXPECT_TRUE(view->GetContextMenu()->actions().isEmpty());
  EXPECT_TRUE(messages.Messages().empty());

  // Deletion refused: the implant stays.
  choice = "Delete Implant";
  rightClick();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_GE(items->IndexOf(implant), 0);
  EXPECT_FALSE(implant->IsDeleted());

  // Deletion confirmed.
  messages.SetAnswer(0x00004000 /* QMessageBox::Yes */);
  rightClick();
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_TRUE(items->IndexOf(implant) < 0 || implant->IsDeleted());

  TModalRunner::SetMenuRunner(previous);
  delete frmmainform;
}
