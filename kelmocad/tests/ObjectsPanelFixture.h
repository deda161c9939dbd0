#pragma once
// The start of the objects-panel tests: the CAD module running over a fake planner scene with its
// objects panel shown, and its stop.  A fixture's SetUp calls Start with its planner (and returns
// on a fatal failure), its TearDown calls Stop.

#include "GlobalSettings.h"
#include "IxPlannerScene.h"
#include "TObjectsTreeListWidget.h"
#include "TestSupport.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

class ObjectsPanelFixture : public ::testing::Test {
 protected:
  void Start(IxPlannerScene* planner) {
    vltest::App();
    GlobalSettingsOpen();
    cad.SetPlannerScene(planner);
    ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
    panel = cad.GetObjectsTreePanel();
    ASSERT_NE(panel, nullptr);
    panel->window()->show();
    panel->show();
    ASSERT_TRUE(panel->isVisible());
  }
  void Stop() {
    cad.StopModule();
    cad.SetPlannerScene(nullptr);
    CloseGlobalSettings();
  }

  xKelmoCAD& cad = xKelmoCAD::Instance();
  TObjectsTreeListWidget* panel = nullptr;
};
