// TObject3D and its views: the view list, interactive quality and the full-quality render that
// follows it, and windows that go away while an object still lists them.

#include "SceneTestSupport.h"

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestItem;
using scenetest::TestVolume;
using scenetest::ViewPane;

class ObjectViews : public ::testing::Test {
 protected:
  ObjectViews() : axial(volume.Get(), AXIAL), coronal(volume.Get(), CORONAL) {}

  TestVolume volume;
  FakePlannerServices services;
  ViewPane axial;
  ViewPane coronal;
};

TEST_F(ObjectViews, ViewListAndWidgetLookup) {
  TestItem item;
  item.AddView(nullptr);
  item.AddView(axial.window.get());
  item.AddView(coronal.window.get());
  item.AddView(axial.window.get());
  EXPECT_EQ(item.GetViews().size(), 2u);
  EXPECT_EQ(item.GetViewWidget(CORONAL), coronal.widget);
  EXPECT_EQ(item.GetViewWidget(SAGITTAL), nullptr);
  EXPECT_EQ(item.ClearViews(), -1);
  EXPECT_TRUE(item.GetViews().empty());
}

TEST_F(ObjectViews, LowResolutionUntilTheTimerRunsOut) {
  TestItem item;
  item.AddView(axial.window.get());
  item.AddView(coronal.window.get());
  item.SetLowResolution(1);
  EXPECT_EQ(item.IsLowResolution(), 1);
  EXPECT_TRUE(axial.widget->GetPresenter()->IsLowResolution());
  EXPECT_TRUE(coronal.widget->GetPresenter()->IsLowResolution());

  item.StartTimer();
  item.StartTimer();  // restarted, still one wait
  QTRY_VERIFY_WITH_TIMEOUT(!item.IsTimerActive(), 3000);
  EXPECT_EQ(item.IsLowResolution(), 0);
  EXPECT_FALSE(axial.widget->GetPresenter()->IsLowResolution());
  EXPECT_FALSE(coronal.widget->GetPresenter()->IsLowResolution());
  EXPECT_EQ(services.presenter3DRenders, 1);
}

TEST_F(ObjectViews, RedrawRequests) {
  TestItem item;
  item.AddView(axial.window.get());
  item.RedrawViews();
  ASSERT_EQ(services.draws.size(), 1u);
  EXPECT_EQ(services.draws[0], nullptr);
  // Refresh and the widget updates go to the panes; they only have to reach them safely.
  item.Refresh(axial.widget, 0);
  item.Refresh(nullptr, 1);
  item.UpdateViewWidgets();
  EXPECT_TRUE(axial.widget->HasImage());
}

TEST_F(ObjectViews, AWindowThatGoesAwayLeavesTheList) {
  TestItem item;
  auto pane = std::make_unique<ViewPane>(volume.Get(), SAGITTAL);
  item.AddView(pane->window.get());
  item.AddView(axial.window.get());
  pane.reset();
  EXPECT_EQ(item.GetViews(), std::vector<TPresenterWindow*>{axial.window.get()});
  item.SetLowResolution(1);
  item.Refresh(nullptr, 0);
  item.HighResTimeOut();
  CXml store;
  item.SaveToXML(&store, "");
  int owners = -1;
  store.GetIntData("OWNER_COUNT", owners);
  EXPECT_EQ(owners, 1);
}

}  // namespace
