// The undercut tools in a CAD 3D view looking down on a sphere model (radius 2, the lower jaw's
// arrow pointing up at the viewer): tool 31 draws the model through its preview, a drag of the
// arrow's head turns the model's direction, and "Undercut" shows the new object, selected, the
// tool gone once the event loop runs; tool 42 takes the model under the pointer as the source,
// never another kind nor an earlier result, and selects it at the release.
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "CADViewScene.h"
#include "xInsertDirectionWidget.h"
#include "xSelectUndercutSourceWidget.h"
#include "xToolFactory.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"
#include "xVolumeUndercutWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkPNGWriter.h>
#include <vtkWindowToImageFilter.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

struct UndercutView : ::testing::Test {
  UndercutView() {
    InstallToolFactory(scene.runtime.mode.get());
    scene.runtime.document->SetActiveJaw(0);
    model = scene.Add(SphereMesh(2.0, 24));
    scene.Frame(12);
  }
  void Move(const std::array<int, 2>& p, xWidget* tool) {
    scene.pick->UpdateEventPick(p[0], p[1], scene.view);
    tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, scene.view, nullptr);
  }
  CADViewScene scene;
  xMeshLabel* model = nullptr;
};

}  // namespace

TEST_F(UndercutView, TheArrowTurnsTheModelAndUndercutShowsTheSelectedResult) {
  scene.runtime.document->GetSelection() = {model};
  ASSERT_TRUE(scene.runtime.mode->SetTool(31));
  auto* tool = dynamic_cast<xVolumeUndercutWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  tool->OnViewEvent(scene.view, 0);
  scene.Render();
  xInsertDirectionWidget* arrow = tool->GetDirectionWidget();
  ASSERT_NE(arrow, nullptr);
  xUndercutPreview* preview = arrow->GetUndercutPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(scene.view->FindRendererOfProp(preview->GetOverlayActor()), scene.view->GetRenderer());
  EXPECT_EQ(model->GetActor()->GetVisibility(), 0) << "the model is drawn through its preview";

  const double* tip = arrow->GetTip();
  const auto head = scene.Pixel(tip[0], tip[1], tip[2]);
  const auto to = scene.Pixel(tip[0] + 7, tip[1], tip[2]);
  Move(head, tool);
  EXPECT_TRUE(arrow->IsHovered());
  tool->OnLeftButtonDown(head[0], head[1], 0, scene.view);
  tool->OnMouseMove(to[0], to[1], head[0], head[1], 0, scene.view, nullptr);
  tool->OnLeftButtonUp(to[0], to[1], 0, scene.view);
  double turned[3];
  model->GetUndercutDir(turned);
  EXPECT_GT(turned[0], 0.3) << "the drag turned the model's direction towards +x";

  preview->SetSampleCount(40);
  tool->GetParams()->SetBlockoutOffset(0.1f);
  tool->GetParams()->InvokeUndercut();
  ASSERT_EQ(scene.runtime.document->GetObjects().size(), 2u);
  auto* result = dynamic_cast<xVolumeLabel*>(scene.runtime.document->GetObjects().back().get());
  ASSERT_NE(result, nullptr);
  double stored[3];
  result->GetUndercutDir(stored);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(stored[k], turned[k], 1e-9);
  EXPECT_EQ(scene.runtime.document->GetSelection(), (xDocument::ObjectSelection{result}));
  QCoreApplication::processEvents();
  EXPECT_EQ(scene.runtime.mode->GetToolId(), 0);
  EXPECT_EQ(model->GetActor()->GetVisibility(), 1) << "leaving the tool gives the model its actor back";
  scene.layout->UpdateViews(true, nullptr);
  scene.Render();
  EXPECT_NE(scene.view->FindRendererOfProp(result->GetActor()), nullptr) << "the undercut is shown";
  if (const char* out = std::getenv("VL_SCREENSHOT_DIR")) {
    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(scene.view->GetRenderWindow());
    vtkNew<vtkPNGWriter> png;
    png->SetFileName((std::string(out) + "/undercut_result.png").c_str());
    png->SetInputConnection(grab->GetOutputPort());
    png->Write();
  }
}

TEST_F(UndercutView, SelectObjectTakesOnlyAModelUnderThePointer) {
  const double boxBounds[6] = {5, 8, -1.5, 1.5, -1.5, 1.5};
  xMeshLabel* other = scene.Add(CADViewScene::BoxMesh(boxBounds), 1);
  scene.Frame(12);
  scene.runtime.document->GetSelection() = {other};
  ASSERT_TRUE(scene.runtime.mode->SetTool(42));
  auto* tool = dynamic_cast<xSelectUndercutSourceWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Select Object");
  int done = 0;
  tool->onSourceSelected = [&done] { ++done; };

  const struct {
    std::array<double, 2> at;
    xVisualObject* source;
  } cases[] = {{{6.5, 0.0}, nullptr}, {{-8.0, 6.0}, nullptr}, {{0.5, 0.5}, model}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.at[0]);
    const auto p = scene.Pixel(row.at[0], row.at[1], 2.0);
    scene.pick->UpdateEventPick(p[0], p[1], scene.view);
    EXPECT_EQ(tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, scene.view, nullptr), row.source != nullptr);
    EXPECT_EQ(tool->GetSource(), row.source);
    tool->OnLeftButtonUp(p[0], p[1], 0, scene.view);
    EXPECT_EQ(tool->GetSource(), nullptr) << "the source is forgotten at the release";
    if (row.source)
      EXPECT_EQ(scene.runtime.document->GetSelection(), (xDocument::ObjectSelection{model}));
    else
      EXPECT_EQ(scene.runtime.document->GetSelection(), (xDocument::ObjectSelection{other}));
  }
  EXPECT_EQ(done, 1);
}

// A guide or tray kept from an earlier round lies over the scan as a model of its own.  Marked as
// an earlier result it is hidden and lets the pointer through to the scan, even when shown again;
// unmarked it would be taken as the source.
TEST_F(UndercutView, AnEarlierResultOverTheScanIsNeverTheSource) {
  const struct {
    const char* name;
    bool marked;
    bool shownAgain;
    bool scanIsSource;
  } cases[] = {{"unmarked cover", false, false, false},
               {"marked cover", true, false, true},
               {"marked cover shown again", true, true, true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const double coverBounds[6] = {-3, 3, -3, 3, 2.5, 3.5};
    xMeshLabel* cover = scene.Add(CADViewScene::BoxMesh(coverBounds), 0);
    if (row.marked) {
      xSelectUndercutSourceWidget::MarkEarlierResult(*cover);
      EXPECT_TRUE(xSelectUndercutSourceWidget::IsEarlierResult(*cover));
      EXPECT_FALSE(cover->IsVisible());
      EXPECT_FALSE(cover->IsPickable());
    }
    if (row.shownAgain) cover->SetVisible(true);
    scene.Frame(12);
    ASSERT_TRUE(scene.runtime.mode->SetTool(42));
    auto* tool = dynamic_cast<xSelectUndercutSourceWidget*>(scene.runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    Move(scene.Pixel(0.5, 0.5, 3.5), tool);
    EXPECT_EQ(tool->GetSource(), row.scanIsSource ? static_cast<xVisualObject*>(model) : cover);
    scene.runtime.mode->SetTool(0);
    scene.runtime.document->DeleteObject(cover, false);
  }
}
