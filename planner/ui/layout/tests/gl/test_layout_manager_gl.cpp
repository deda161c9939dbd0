// The layout manager's 3D window on a display with OpenGL: it holds the main window's 3D view,
// shows the volume, and a drawing of one slice view leaves it alone.
#include "../../../tests/gl/Planner3DViewTest.h"

#include "TLayoutManager.h"
#include "TPresenterWindow3D.h"
#include "TWidget2D.h"

#include <QImage>

#include <set>

namespace {

class LayoutManagerGL : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1200, 900);
    if (HasFatalFailure()) return;
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::BoneBlockHost();
  TLayoutManager* manager = nullptr;
};

}  // namespace

TEST_F(LayoutManagerGL, TheThreeDWindowHoldsTheViewAndShowsTheVolume) {
  auto* window = qobject_cast<TPresenterWindow3D*>(manager->presenterWindows[3]);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetView3D(), view);
  EXPECT_EQ(frmmainform->Get3DPane(), window);
  // Shown once, the visible 3D window answers; its render window is the main window's.
  EXPECT_EQ(manager->Get3DPresenterWindow(), window);
  EXPECT_EQ(manager->GetRenderWindow(false), frmmainform->GetRenderWindow());
  EXPECT_TRUE(window->isVisible());
  EXPECT_GT(window->width(), 100);
  EXPECT_GT(window->height(), 100);

  view->ApplyCameraPreset(4);
  presenter->RenderHighQuality(true);
  QApplication::processEvents();
  const QImage frame = view->grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < frame.height(); y += 4)
    for (int x = 0; x < frame.width(); x += 4) colours.insert(frame.pixel(x, y));
  EXPECT_GT(colours.size(), 10u) << "the 3D view shows the bone block, not a plain background";
}

TEST_F(LayoutManagerGL, DrawOfOneViewLeavesTheThreeDViewAlone) {
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  QApplication::processEvents();
  const int renders = presenter->GetRenderCount();
  manager->Draw(axial);
  EXPECT_EQ(presenter->GetRenderCount(), renders);
  manager->Draw();
  EXPECT_GT(presenter->GetRenderCount(), renders) << "drawing every window renders the 3D view";
  manager->presenterWindows[3]->hide();
  const int hidden = presenter->GetRenderCount();
  manager->Draw();
  EXPECT_EQ(presenter->GetRenderCount(), hidden) << "a hidden window is not drawn";
}
