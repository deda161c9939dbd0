// The main window's layouts: made once at the first show, whichever comes first (the first-show
// texts or the window shown), with the volume in the slices and the first layout selected.
#include "../../tests/PlannerHost.h"

#include "TLayoutManager.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

TEST(MainFormInitLayout, TheFirstShowMakesTheLayoutsOnce) {
  vltest::App();
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  EXPECT_EQ(frmmainform->tLayoutManager, nullptr) << "no layouts before the first show";
  EXPECT_EQ(frmmainform->GetSliceView(AXIAL), nullptr);
  EXPECT_EQ(frmmainform->GetLayoutType(), 0);

  frmmainform->SetFirstShowTexts("Doe^Jane", "CBCT", QString(), QString(), QString());
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->presenterWindows.size(), 5u);
  ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
  EXPECT_EQ(frmmainform->tLayoutManager, manager) << "showing the window makes no second manager";
  EXPECT_EQ(manager->presenterWindows.size(), 5u);

  // The volume loaded before the layouts shows in every slice view.
  const std::vector<TWidget2D*> views = frmmainform->SliceViews();
  ASSERT_EQ(views.size(), 3u);
  for (TWidget2D* view : views) EXPECT_TRUE(view->HasImage()) << view->GetImageType();
  // The first layout is the default one; the layouts' panels wait hidden for the arrangement.
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_VOLUME);
  EXPECT_FALSE(manager->switchingLayout);
  for (QWidget* panel : frmmainform->ui->LayoutPanels()) EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();
  delete frmmainform;
}

TEST(MainFormInitLayout, TheFirstLayoutFollowsTheStartFlags) {
  const struct {
    int flags;
    int layout;
    bool sideTrip;
  } cases[] = {{0, _WIZARD_DENTAL_VOLUME, false}, {0x20, _WIZARD_GENERATE_SURFACE, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    vltest::App();
    vltest::PlannerHost host = vltest::RampPlannerHost();
    ASSERT_EQ(host.Create(), 1);
    frmmainform->SetCreateText(AppDataFolder(), c.flags);
    EXPECT_EQ(frmmainform->InitLayout(), 1);
    TLayoutManager* manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->currentLayoutType, c.layout);
    EXPECT_EQ(manager->sideTripActive, c.sideTrip);
    if (c.sideTrip) {
      EXPECT_EQ(manager->returnLayoutType, _LAYOUT_NONE) << "the surface run came from no layout";
    }
    delete frmmainform;
  }
}
