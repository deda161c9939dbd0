#pragma once
// A planner window with its layout manager for the layout-switch tests: the ramp volume opened
// through the create entry, the window shown, the manager made and its first layout not yet
// chosen (currentLayoutType 0).  Where the window has not made its generated form and manager
// yet, the fixture makes them as the layout initialisation does (the window's own panes are
// kept aside, hidden), then prepares the wizard panels.

#include "../../tests/PlannerHost.h"

#include "TLayoutManager.h"
#include "TModalRunner.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <functional>
#include <utility>

namespace vltest {

// Answers every modal dialog with the function while it lives.
class DialogAnswer {
 public:
  explicit DialogAnswer(std::function<int(QDialog&)> answer)
      : previous_(TModalRunner::SetDialogRunner(std::move(answer))) {}
  ~DialogAnswer() { TModalRunner::SetDialogRunner(previous_); }
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;

 private:
  TModalRunner::DialogRunner previous_;
};

// Makes the main window's form and layout manager when the window has none yet, and its wizard
// panels; returns the manager.
inline TLayoutManager* EnsureLayoutManager() {
  if (!frmmainform->tLayoutManager) {
    if (!frmmainform->ui->centralWidget) {
      QWidget* panes = frmmainform->takeCentralWidget();
      if (panes) {
        panes->setParent(frmmainform);
        panes->hide();
      }
      frmmainform->ui->setupUi(frmmainform);
    }
    frmmainform->tLayoutManager = new TLayoutManager();
    frmmainform->tLayoutManager->Init(frmmainform->ui->pnlParent);
  }
  if (!frmmainform->GetCADWizardWidget(_CAD_PROJECT_SETUP)) frmmainform->PrepareWizardLayouts();
  return frmmainform->tLayoutManager;
}

// The GL tests on a generated CT: the planner made on the host's volume and shown at 1400 x 900
// with its layout manager; the main window goes at the end.
class ShownPlannerTest : public ::testing::Test {
 protected:
  explicit ShownPlannerTest(PlannerHost made) : host(std::move(made)) {}
  void SetUp() override {
    App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(ShowPlanner(1400, 900));
    manager = EnsureLayoutManager();
    ASSERT_NE(manager, nullptr);
    QApplication::processEvents();
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }

  PlannerHost host;
  TLayoutManager* manager = nullptr;
};

// The layout-switch tests: the shown planner on the ramp volume.
class LayoutSwitchTest : public ShownPlannerTest {
 protected:
  LayoutSwitchTest() : ShownPlannerTest(RampPlannerHost()) {}
};

}  // namespace vltest
