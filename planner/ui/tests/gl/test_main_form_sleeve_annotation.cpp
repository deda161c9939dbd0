// The planner window in the implant layout's sleeve stage: selecting an implant shows its sleeve's
// measurements in the 3D view while the sleeve panel's measurements box is ticked, and its plain
// sleeve shape when it is not; a new implant shows the sleeves the stage shows.
#include "../PlannerHost.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPolyObjectVTK.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "Ui_guideToolsForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

TEST(MainFormSleeveAnnotation, TheSleeveStageShowsTheSelectedImplantsMeasurements) {
  vltest::App();
  vltest::PlannerHost host = vltest::BoneBlockHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1920, 1080));
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  TWidget3D* view = frmmainform->Get3DView();
  ASSERT_NE(view, nullptr);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const double centre[3] = {10, 20, 20};
  TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
  ASSERT_NE(implant, nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  // The implant layout's panels (the sleeve panel among them) follow the selection.
  frmmainform->SelectSceneObject(implant, 0);
  vltest::Settle();
  ASSERT_NE(manager->guideToolsUi, nullptr);
  implant->SetSelected(0);
  manager->sleeveStage = true;
  TPlannerServices& services = *frmmainform;
  EXPECT_TRUE(services.IsImplantLayout());
  EXPECT_TRUE(services.IsGuideView());
  EXPECT_EQ(services.GetImplantPartView(), TPlannerServices::kPartViewSleeves);
  implant->UpdateSleeve(1, 1);
  ASSERT_NE(implant->GetSleeveShapeObject(), nullptr);

  manager->guideToolsUi->btnShowSleeveMeasurements->setChecked(true);
  EXPECT_TRUE(services.IsSleeveAnnotationChecked());
  frmmainform->SelectSceneObject(implant, 0);
  vltest::Settle();
  ASSERT_TRUE(implant->IsSelected());
  EXPECT_NE(view->GetSleeveAnnotation(), nullptr);
  EXPECT_FALSE(implant->GetSleeveShapeObject()->IsVisible());

  // Unticked: the next selection shows the sleeve shape and no measurements.
  manager->guideToolsUi->btnShowSleeveMeasurements->setChecked(false);
  implant->SetSelected(0);
  frmmainform->SelectSceneObject(implant, 0);
  vltest::Settle();
  EXPECT_EQ(view->GetSleeveAnnotation(), nullptr);
  EXPECT_TRUE(implant->GetSleeveShapeObject()->IsVisible());

  // Out of the sleeve stage nothing is measured.
  manager->sleeveStage = false;
  EXPECT_EQ(services.GetImplantPartView(), 0);
  delete frmmainform;
  QApplication::processEvents();
}
