// The provisional's blockout tool (68) in a CAD 3D view looking down on its blockout model (a
// sphere of radius 2, its insertion arrow pointing up at the viewer), driven by window-system
// mouse and wheel events: a drag of the arrow's head turns the model's direction as one undo
// step, and "Generate Blockout Surface" hands that turned direction over; in the surface phase
// the Smooth brush gets the Shift wheel.
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "CADViewScene.h"

#include "xBlockoutReconstruction.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xInsertDirectionWidget.h"
#include "xObject.h"
#include "xPropertyTable.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xVolumeBrushParams.h"
#include "xVolumeBrushWidget.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vtkMath.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

struct BlockoutView : ::testing::Test {
  BlockoutView() {
    xPropertyTable::Build();
    InstallToolFactory(scene.runtime.mode.get());
    model = scene.Add(SphereMesh(2.0, 24), 57);
    const double up[3] = {0, 0, 1};
    model->SetUndercutDir(up);
    scene.Frame(12);
    blockout.ModelCallback = [this] { return model; };
    blockout.SurfaceCallback = [this] { return surface.get(); };
    blockout.AddSurfaceCallback = [this](const xBlockoutParameters& p) {
      handed.push_back(p);
      surface = SurfaceBall();
      surface->SetRenderOverlay(surfaceInOverlay);
      scene.runtime.document->GetObjects().push_back(surface);
      blockout.BlockoutSurfaceId = surface->GetId();
    };
    blockout.RemoveSurfaceCallback = [this] {
      auto& objects = scene.runtime.document->GetObjects();
      objects.erase(std::remove(objects.begin(), objects.end(), surface), objects.end());
      surface.reset();
      blockout.BlockoutSurfaceId = -1;
    };
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(&blockout));
  }
  ~BlockoutView() override {
    scene.runtime.mode->SetTool(0);
    xPropertyTable::Release();
  }

  // A ball of radius 2, positive inside, flagged and masked as the reconstruction's surface is (the
  // mask keeps the brushes from cutting below the blocked-out model).
  std::shared_ptr<xVolumeLabel> SurfaceBall() {
    auto ball = std::make_shared<xVolumeLabel>(QStringLiteral("Blockout Surface"), 58,
                                               scene.runtime.document->NextObjectId());
    // Voxels fine enough against the ball's curvature for one brush step to raise them.
    const int n = 32;
    const int dims[3] = {n, n, n};
    const double step[3] = {0.2, 0.2, 0.2}, origin[3] = {-3.1, -3.1, -3.1};
    EXPECT_TRUE(ball->SetGrid(dims, step, origin));
    for (int z = 0; z < n; ++z)
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
          ball->GetVolumeValues()[size_t(x + n * (y + n * z))] =
              2.0 - std::hypot(origin[0] + 0.2 * x, origin[1] + 0.2 * y, origin[2] + 0.2 * z);
    ball->SetFlipIntensities(true);
    ball->ResetVolumeMask(0.0);
    ball->UpdatePipeline();
    return ball;
  }
  // A mouse event of the window system on the view at a VTK display pixel.
  void Send(QEvent::Type type, const std::array<int, 2>& at, Qt::MouseButton button, Qt::MouseButtons held) const {
    const QPoint p(at[0], scene.view->height() - 1 - at[1]);
    QMouseEvent event(type, QPointF(p), scene.view->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(scene.view, &event);
  }
  // Hover, press, move through `path`, release.
  void Drag(const std::array<int, 2>& from, const std::vector<std::array<int, 2>>& path) {
    scene.pick->UpdateEventPick(from[0], from[1], scene.view);
    Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const auto& at : path) Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    scene.Render();
  }
  void Wheel(int notches, Qt::KeyboardModifiers keys) const {
    const QPoint at(scene.view->width() / 2, scene.view->height() / 2);
    QWheelEvent event(QPointF(at), QPointF(scene.view->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scene.view, &event);
  }
  xILProvisionalBlockoutWidget* Open() {
    scene.runtime.mode->SetTool(68, nullptr, &bag);
    auto* tool = dynamic_cast<xILProvisionalBlockoutWidget*>(scene.runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(scene.view, 0);
    scene.layout->UpdateViews(true, nullptr);
    scene.Render();
    return tool;
  }

  CADViewScene scene;
  xMeshLabel* model = nullptr;
  std::shared_ptr<xVolumeLabel> surface;
  xBlockoutReconstruction blockout;
  std::vector<xBlockoutParameters> handed;
  bool surfaceInOverlay = false;
  xObject bag;
};

}  // namespace

TEST_F(BlockoutView, ADraggedArrowIsTheDirectionGenerateHandsOver) {
  xILProvisionalBlockoutWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  xInsertDirectionWidget* arrow = tool->GetArrow();
  ASSERT_NE(arrow, nullptr);
  const double* tip = arrow->GetTip();
  const auto head = scene.Pixel(tip[0], tip[1], tip[2]);
  std::vector<std::array<int, 2>> path;
  for (int step = 1; step <= 4; ++step) path.push_back(scene.Pixel(tip[0] + 1.75 * step, tip[1], tip[2]));
  xUndoManager& undo = *scene.runtime.undo;
  Drag(head, path);
  double turned[3];
  model->GetUndercutDir(turned);
  vtkMath::Normalize(turned);
  EXPECT_GT(turned[0], 0.3) << "the drag turned the model's direction towards +x";
  EXPECT_GT(turned[2], 0.0);
  ASSERT_TRUE(undo.CanUndo());

  // A press beside the head turns nothing.
  const auto beside = scene.Pixel(-8, -8, 0);
  Drag(beside, {scene.Pixel(-6, -8, 0)});
  double still[3];
  model->GetUndercutDir(still);
  vtkMath::Normalize(still);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(still[k], turned[k], 1e-9);

  tool->GetParams()->GenerateBlockoutSurface.Invoke();
  ASSERT_EQ(handed.size(), 1u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(handed[0].UndercutDir[k], turned[k], 1e-9) << "the dragged direction";

  // The surface phase: the Smooth brush takes the Shift wheel through the tool.
  ASSERT_FALSE(tool->IsDirectionPhase());
  tool->GetModelationParams()->Smooth.Invoke();
  auto* brush = dynamic_cast<xVolumeBrushWidget*>(tool->GetSubTool());
  ASSERT_NE(brush, nullptr);
  const float size = brush->GetParams()->ToolSize.GetValue();
  Wheel(1, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(brush->GetParams()->ToolSize.GetValue(), size + 1.5f);
  Wheel(-1, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(brush->GetParams()->ToolSize.GetValue(), size);
}

TEST_F(BlockoutView, TheArrowDragUndoesAsOneStep) {
  xILProvisionalBlockoutWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  xInsertDirectionWidget* arrow = tool->GetArrow();
  ASSERT_NE(arrow, nullptr);
  const std::array<double, 3> start{arrow->GetTip()[0], arrow->GetTip()[1], arrow->GetTip()[2]};
  const auto head = scene.Pixel(start[0], start[1], start[2]);
  Drag(head, {scene.Pixel(start[0], start[1] + 3, start[2]), scene.Pixel(start[0], start[1] + 6, start[2])});
  EXPECT_GT(arrow->GetTip()[1], start[1] + 1.0) << "the head followed the pointer";
  ASSERT_TRUE(scene.runtime.undo->Undo());
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(arrow->GetTip()[k], start[k], 1e-9);
  double back[3];
  model->GetUndercutDir(back);
  vtkMath::Normalize(back);
  EXPECT_NEAR(back[2], 1.0, 1e-9);
}

// The hand-over of the surface phase: "Add Material" opens the brush on the surface the
// reconstruction made, and a stroke over it in the view raises the surface's voxels as one undo
// step that restores them, the surface drawn in the scene's renderer or in the overlay layer.
TEST_F(BlockoutView, AnAddMaterialStrokeRaisesTheSurfaceAsOneUndoStep) {
  for (const bool overlay : {false, true}) {
    SCOPED_TRACE(overlay ? "surface in the overlay layer" : "surface in the scene");
    surfaceInOverlay = overlay;
    xILProvisionalBlockoutWidget* tool = Open();
    ASSERT_NE(tool, nullptr);
    tool->GetParams()->GenerateBlockoutSurface.Invoke();
    ASSERT_TRUE(surface);
    scene.layout->UpdateViews(true, nullptr);
    scene.Render();
    tool->GetModelationParams()->AddMaterial.Invoke();
    auto* brush = dynamic_cast<xVolumeBrushWidget*>(tool->GetSubTool());
    ASSERT_NE(brush, nullptr);
    brush->GetParams()->ToolSize.Set(1.5f);
    const std::vector<double> before(surface->GetVolumeValues(), surface->GetVolumeValues() + surface->GetVoxelCount());
    xUndoManager& undo = *scene.runtime.undo;
    const int groups = undo.GetGroupCount();

    std::vector<std::array<int, 2>> path;
    for (int step = 1; step <= 4; ++step) path.push_back(scene.Pixel(-0.6 + 0.3 * step, 0.2, 2.0));
    Drag(scene.Pixel(-0.6, 0.2, 2.0), path);
    EXPECT_EQ(brush->GetTarget(), surface.get()) << "the brush took the blockout surface";
    const double* values = surface->GetVolumeValues();
    int raised = 0, lowered = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      raised += values[i] > before[i];
      lowered += values[i] < before[i];
    }
    EXPECT_GT(raised, 0) << "the stroke added material";
    EXPECT_EQ(lowered, 0);
    ASSERT_EQ(undo.GetGroupCount(), groups + 1) << "one stroke, one undo step";
    ASSERT_TRUE(undo.Undo());
    for (size_t i = 0; i < before.size(); ++i) ASSERT_DOUBLE_EQ(surface->GetVolumeValues()[i], before[i]) << i;
    tool->GetParams()->DeleteBlockoutSurface.Invoke();
    scene.runtime.mode->SetTool(0);
  }
}
