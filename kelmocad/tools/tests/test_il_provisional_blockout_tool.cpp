// The provisional's blockout tool (68) on a blockout part whose operations the test gives: the
// two phases' parameter tables, the settings record Generate hands over (tool roundness from the
// flat percentage, the arrow's unit direction), the modelation brushes of the surface phase, and
// Delete bringing the arrow back; no reconstruction builds no tool, no model no arrow.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "xBlockoutReconstruction.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xVolumeBrushWidget.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

struct BlockoutToolTest : ::testing::Test {
  BlockoutToolTest() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
    model = std::make_shared<xMeshLabel>(QStringLiteral("Blockout Model"), 57, runtime.document->NextObjectId(),
                                         SphereMesh(2.0, 12), false);
    runtime.document->GetObjects().push_back(model);
    blockout.ModelCallback = [this] { return withModel ? model.get() : nullptr; };
    blockout.SurfaceCallback = [this] { return surface.get(); };
    blockout.AddSurfaceCallback = [this](const xBlockoutParameters& p) {
      handed.push_back(p);
      if (!withModel) return;  // as the provisional refuses without a blockout model
      surface = Ball();
      runtime.document->GetObjects().push_back(surface);
      blockout.BlockoutSurfaceId = surface->GetId();
    };
    blockout.RemoveSurfaceCallback = [this] {
      auto& objects = runtime.document->GetObjects();
      objects.erase(std::remove(objects.begin(), objects.end(), surface), objects.end());
      surface.reset();
      blockout.BlockoutSurfaceId = -1;
    };
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(&blockout));
  }
  ~BlockoutToolTest() override { runtime.mode->SetTool(0); }

  // A ball of radius 2 on a 12-voxel grid, positive inside: the surface the reconstruction makes.
  std::shared_ptr<xVolumeLabel> Ball() {
    auto ball =
        std::make_shared<xVolumeLabel>(QStringLiteral("Blockout Surface"), 58, runtime.document->NextObjectId());
    const int n = 12;
    const int dims[3] = {n, n, n};
    const double step[3] = {0.5, 0.5, 0.5}, origin[3] = {-3, -3, -3};
    EXPECT_TRUE(ball->SetGrid(dims, step, origin));
    for (int z = 0; z < n; ++z)
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
          ball->GetVolumeValues()[size_t(x + n * (y + n * z))] =
              2.0 - std::hypot(origin[0] + 0.5 * x, origin[1] + 0.5 * y, origin[2] + 0.5 * z);
    ball->UpdatePipeline();
    return ball;
  }
  xILProvisionalBlockoutWidget* Open() {
    runtime.mode->SetTool(68, nullptr, &bag);
    return dynamic_cast<xILProvisionalBlockoutWidget*>(runtime.mode->GetActiveWidget());
  }

  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  std::shared_ptr<xMeshLabel> model;
  std::shared_ptr<xVolumeLabel> surface;
  bool withModel = true;
  xBlockoutReconstruction blockout;
  std::vector<xBlockoutParameters> handed;
  xObject bag;
};

// The visible flags of the parameter object, in its order.
std::vector<bool> Shown(const xILProvisionalBlockoutParams& p) {
  return {p.BlockoutOffset.visible, p.BlockoutAngle.visible, p.AllowUndercuts.visible, p.Retention.visible,
          p.SmoothDiameter.visible, p.RepairMeshFilter.visible, p.AnticipateMilling.visible, p.FlatTool.visible,
          p.Diameter.visible, p.FlatPercentage.visible, p.Smooth.visible, p.SetInsertDirectionFromView.visible,
          p.GenerateBlockoutSurface.visible, p.DeleteBlockoutSurface.visible};
}

}  // namespace

TEST_F(BlockoutToolTest, ThePhasesShowTheirParameters) {
  xILProvisionalBlockoutWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  xILProvisionalBlockoutParams& p = *tool->GetParams();
  ASSERT_TRUE(tool->IsDirectionPhase());
  ASSERT_NE(tool->GetArrow(), nullptr) << "the arrow stands on the blockout model";
  EXPECT_EQ(tool->GetParameterObjects().size(), 1u) << "no Modelation group before the surface";
  const struct {
    const char* name;
    bool anticipate, flat;
    std::vector<bool> shown;
  } rows[] = {
      // The defaults: milling on, flat tool off, so Flat Percentage hides.
      {"defaults", true, false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0}},
      {"flat tool", true, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {"no milling", false, true, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    p.FlatTool.Set(row.flat);
    p.AnticipateMilling.Set(row.anticipate);
    EXPECT_EQ(Shown(p), row.shown);
  }
  p.AnticipateMilling.Set(true);
  p.FlatTool.Set(false);

  p.GenerateBlockoutSurface.Invoke();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_FALSE(tool->IsDirectionPhase());
  EXPECT_EQ(tool->GetArrow(), nullptr) << "the arrow and its preview go";
  EXPECT_EQ(Shown(p), (std::vector<bool>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  const auto groups = tool->GetParameterObjects();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].first, "Modelation");
  EXPECT_EQ(groups[1].second, tool->GetModelationParams());
  EXPECT_FALSE(tool->GetModelationParams()->LocalGeometryTransform.visible);
  p.GenerateBlockoutSurface.Invoke();
  EXPECT_EQ(handed.size(), 1u) << "Generate does nothing in the surface phase";
}

TEST_F(BlockoutToolTest, GenerateHandsTheParametersAsOneRecord) {
  // The five table-bound values are shared with every tool on their entries: put back at the end.
  const xILProvisionalBlockoutParams before;
  const struct {
    float flatPercentage;
    float roundness;
  } rows[] = {{80, 0.2f}, {100, 0.0f}, {1, 0.99f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flatPercentage);
    xILProvisionalBlockoutWidget* tool = Open();
    ASSERT_NE(tool, nullptr);
    xILProvisionalBlockoutParams& p = *tool->GetParams();
    p.BlockoutOffset.Set(0.25f);
    p.BlockoutAngle.Set(7.5f);
    p.AllowUndercuts.Set(true);
    p.Retention.Set(0.4f);
    p.SmoothDiameter.Set(2.0f);
    p.RepairMeshFilter.Set(3.0f);
    p.FlatTool.Set(true);
    p.Diameter.Set(1.5f);
    p.FlatPercentage.Set(row.flatPercentage);
    p.Smooth.Set(12);
    handed.clear();
    p.GenerateBlockoutSurface.Invoke();
    ASSERT_EQ(handed.size(), 1u);
    const xBlockoutParameters& s = handed[0];
    EXPECT_FLOAT_EQ(s.Offset, 0.25f);
    EXPECT_FLOAT_EQ(s.BlockoutAngle, 7.5f);
    EXPECT_TRUE(s.AllowUndercuts);
    EXPECT_FLOAT_EQ(s.Retention, 0.4f);
    EXPECT_FLOAT_EQ(s.Smooth, 2.0f);
    EXPECT_FLOAT_EQ(s.RepairMesh, 3.0f);
    EXPECT_TRUE(s.ApplyTool);
    EXPECT_TRUE(s.FlatTool);
    EXPECT_FLOAT_EQ(s.ToolDiameter, 1.5f);
    EXPECT_NEAR(s.ToolRoundness, row.roundness, 1e-6);
    EXPECT_EQ(s.FillIters, 12);
    double direction[3];
    model->GetUndercutDir(direction);
    vtkMath::Normalize(direction);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.UndercutDir[k], direction[k], 1e-9) << "the arrow's direction";
    EXPECT_NEAR(std::hypot(s.UndercutDir[0], s.UndercutDir[1], s.UndercutDir[2]), 1.0, 1e-9);
    // The next tool starts in the surface phase: Delete for the next row.
    tool->GetParams()->DeleteBlockoutSurface.Invoke();
  }
  // The table-bound values stay in force for the next tool on the same entries.
  xILProvisionalBlockoutWidget* next = Open();
  ASSERT_NE(next, nullptr);
  EXPECT_FLOAT_EQ(next->GetParams()->BlockoutOffset.GetValue(), 0.25f);
  EXPECT_FLOAT_EQ(next->GetParams()->Retention.GetValue(), 0.4f);
  xILProvisionalBlockoutParams& p = *next->GetParams();
  p.BlockoutOffset.Set(before.BlockoutOffset.GetValue());
  p.BlockoutAngle.Set(before.BlockoutAngle.GetValue());
  p.Retention.Set(before.Retention.GetValue());
  p.SmoothDiameter.Set(before.SmoothDiameter.GetValue());
  p.RepairMeshFilter.Set(before.RepairMeshFilter.GetValue());
}

TEST_F(BlockoutToolTest, ModelationOpensOneBrushAndDeleteBringsTheArrowBack) {
  xILProvisionalBlockoutWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->GenerateBlockoutSurface.Invoke();
  ASSERT_NE(surface, nullptr);
  xModelationParams& m = *tool->GetModelationParams();
  const struct {
    xActionParam* action;
    int brush;  // the brush open afterwards, 0 none
    int mode;
  } presses[] = {{&m.Smooth, 25, xVolumeBrushWidget::kSmooth}, {&m.Smooth, 0, -1},
                 {&m.Smooth, 25, xVolumeBrushWidget::kSmooth}, {&m.Fill, 28, xVolumeBrushWidget::kFill},
                 {&m.AddMaterial, 26, xVolumeBrushWidget::kAdd}, {&m.RemoveMaterial, 27, xVolumeBrushWidget::kRemove}};
  for (const auto& press : presses) {
    press.action->Invoke();
    SCOPED_TRACE(press.brush);
    EXPECT_EQ(tool->GetBrushId(), press.brush);
    EXPECT_EQ(m.Smooth.state, press.brush == 25);
    EXPECT_EQ(m.Fill.state, press.brush == 28);
    EXPECT_EQ(m.AddMaterial.state, press.brush == 26);
    EXPECT_EQ(m.RemoveMaterial.state, press.brush == 27);
    auto* brush = dynamic_cast<xVolumeBrushWidget*>(tool->GetSubTool());
    ASSERT_EQ(brush != nullptr, press.brush != 0);
    if (brush) {
      EXPECT_EQ(brush->GetMode(), press.mode);
      // The brush's own group follows Modelation.
      EXPECT_EQ(tool->GetParameterObjects().size(), 3u);
    }
  }

  tool->GetParams()->DeleteBlockoutSurface.Invoke();
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(blockout.BlockoutSurfaceId, -1);
  EXPECT_TRUE(tool->IsDirectionPhase());
  EXPECT_NE(tool->GetArrow(), nullptr) << "a fresh arrow";
  EXPECT_EQ(tool->GetBrushId(), 0);
  EXPECT_FALSE(m.RemoveMaterial.state);
  EXPECT_TRUE(tool->GetParams()->GenerateBlockoutSurface.visible);
  EXPECT_FALSE(tool->GetParams()->DeleteBlockoutSurface.visible);
}

TEST_F(BlockoutToolTest, WithoutReconstructionOrModel) {
  xObject empty;
  EXPECT_FALSE(runtime.mode->SetTool(68, nullptr, &empty));
  EXPECT_EQ(runtime.mode->GetToolId(), 0) << "no reconstruction, no tool";

  withModel = false;
  xILProvisionalBlockoutWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetArrow(), nullptr);
  EXPECT_TRUE(tool->IsDirectionPhase()) << "no surface yet: the generation's rows show";
  tool->GetParams()->SetInsertDirectionFromView.Invoke();
  tool->GetParams()->GenerateBlockoutSurface.Invoke();
  ASSERT_EQ(handed.size(), 1u) << "the reconstruction is asked, and says why it cannot";
  EXPECT_EQ(surface, nullptr);
  EXPECT_TRUE(tool->IsDirectionPhase());
  EXPECT_EQ(runtime.mode->GetToolId(), 68);
}

// Generate through the blockout part's own generation: the surface (kind 58) it builds from the
// record the tool hands over holds the model, and keeps the arrow's direction.
TEST_F(BlockoutToolTest, GenerateBuildsTheSurfaceThroughTheBlockoutPart) {
  blockout.AddSurfaceCallback = [this](const xBlockoutParameters& p) {
    handed.push_back(p);
    surface = blockout.CreateBlockoutSurface(p, nullptr, nullptr);
    if (!surface) return;
    runtime.document->AddObject(surface, false);
  };
  xILProvisionalBlockoutWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetArrow(), nullptr);
  xILProvisionalBlockoutParams& p = *tool->GetParams();
  p.AnticipateMilling.Set(false);  // the milling is its own reconstruction step's test
  // No rounding, so that the convex top keeps its offset; the shared entries are put back below.
  const float offset = p.BlockoutOffset.GetValue(), smooth = p.SmoothDiameter.GetValue();
  p.BlockoutOffset.Set(0.2f);
  p.SmoothDiameter.Set(0.0f);
  p.GenerateBlockoutSurface.Invoke();
  p.BlockoutOffset.Set(offset);
  p.SmoothDiameter.Set(smooth);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetKind(), 58);
  EXPECT_EQ(blockout.BlockoutSurfaceId, surface->GetId());
  EXPECT_EQ(tool->GetArrow(), nullptr) << "the surface phase";
  double stored[3], handedDir[3];
  surface->GetUndercutDir(stored);
  for (int k = 0; k < 3; ++k) handedDir[k] = handed[0].UndercutDir[k];
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(stored[k], handedDir[k], 1e-6) << "no tilt at angle 0";
  // The model lies inside the blocked-out volume (positive inside), 0.2 around it; the grid
  // ends at the model's far side along the insertion (its border closed there), so the sphere's
  // bottom cap is left out.
  vtkNew<vtkPolyData> world;
  model->GetWorldMesh(world);
  int outside = 0;
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); i += 3) {
    if (world->GetPoint(i)[2] < -1.5) continue;
    double value = -1;
    surface->SampleAt(world->GetPoint(i), value);
    outside += value > 0 ? 0 : 1;
  }
  EXPECT_EQ(outside, 0);
}
