// The teeth landmark tool in a CAD 3D view over a mock-up record on 11 and 21 and an upper-jaw
// model (a slab whose top is z = 0, its points moved up 1 mm by the model's transform): the
// factory refuses it with a message without a model; presses put each landmark at the press point
// projected onto the model (not at the release point), a label shows only once it has a place
// (the next one with the cursor over the view, never at the view's corner), and the records'
// first margin lines hold exactly the landmark; once all are placed hovering selects a landmark,
// a drag slides it over the model (not with a modifier), one undo puts it back, Reset Landmarks
// empties every record and shows only the first label; a camera turn moves the labels with their
// landmarks; a second tool on the same record takes the stored landmarks over.  A press in a 2D
// view does nothing.  The view with both landmarks is saved as "teeth_landmarks.png" (looked at).
#include "CADViewScene.h"

#include "x3DPointsRepresentation.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xInputMode.h"
#include "xMarginLine.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xTeethLandmarkWidget.h"
#include "xToolFactory.h"
#include "xToothInfo.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkTextActor.h>

#include <array>
#include <memory>
#include <vector>

namespace {

struct LandmarkScene : CADViewScene {
  LandmarkScene() {
    InstallToolFactory(runtime.mode.get());
    record.SetKind(11);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 1, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(2, 1, "", 0));
    record.AddTeeth(std::move(teeth));
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&record)));
  }
  ~LandmarkScene() { runtime.mode->SetTool(0); }

  // The upper jaw's model: a slab over x, y in [-10, 10], z in [-3, 0], lifted 1 mm.
  void AddModel() {
    const double bounds[6] = {-10, 10, -10, 10, -3, 0};
    model = Add(BoxMesh(bounds), 0);
    model->SetMaxilla(true);
    vtkNew<vtkMatrix4x4> lift;
    lift->SetElement(2, 3, 1.0);
    model->SetTransform(lift);
    record.AddObjectId(model->GetId());
  }
  xTeethLandmarkWidget* Open() {
    if (!runtime.mode->SetTool(77, nullptr, &bag)) return nullptr;
    auto* tool = dynamic_cast<xTeethLandmarkWidget*>(runtime.mode->GetActiveWidget());
    if (!tool) return nullptr;
    Frame(14);
    tool->OnViewEvent(view, 2);
    Render();
    return tool;
  }
  void Press(xWidget* tool, std::array<int, 2> at, int modifiers = 0) {
    tool->OnMouseMove(at[0], at[1], at[0], at[1], modifiers, view, nullptr);
    tool->OnLeftButtonDown(at[0], at[1], modifiers, view);
  }
  static std::vector<Vec3f> Stored(xToothInfo* tooth) {
    const xMarginLine* line = tooth->FindMarginLine(0);
    return line ? line->GetLinePoints() : std::vector<Vec3f>{};
  }

  xCrownBridgeMockupReconstruction record;
  xObject bag;
  xMeshLabel* model = nullptr;
};

void ExpectAt(const std::vector<Vec3f>& points, double x, double y, double z, double tolerance) {
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0][0], x, tolerance);
  EXPECT_NEAR(points[0][1], y, tolerance);
  EXPECT_NEAR(points[0][2], z, tolerance);
}

}  // namespace

TEST(TeethLandmarkTool, RefusedWithAMessageWithoutTheJawModel) {
  LandmarkScene scene;
  vltest::MessageRecorder messages;
  EXPECT_FALSE(scene.runtime.mode->SetTool(77, nullptr, &scene.bag));
  EXPECT_EQ(scene.runtime.mode->GetToolId(), 0);
  EXPECT_EQ(scene.runtime.mode->GetActiveWidget(), nullptr);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "The teeth's landmarks need the model of their jaw!");
  xObject empty;
  EXPECT_FALSE(scene.runtime.mode->SetTool(77, nullptr, &empty)) << "no reconstruction: no tool, no message";
  EXPECT_EQ(messages.Messages().size(), 1u);
  for (const auto& tooth : scene.record.GetTeeth()) EXPECT_TRUE(LandmarkScene::Stored(tooth.get()).empty());
}

TEST(TeethLandmarkTool, PlaceDragUndoResetAndReopenInTheView) {
  LandmarkScene scene;
  scene.AddModel();
  xTeethLandmarkWidget* tool = scene.Open();
  ASSERT_NE(tool, nullptr);
  xUndoManager& undo = *scene.runtime.undo;
  const std::vector<xToothInfo*> teeth = tool->GetTeeth();
  ASSERT_EQ(teeth.size(), 2u);
  EXPECT_EQ(tool->GetTitle(), "Teeth Landmark");
  // No label shows before it has a place (it would stand at the view's bottom-left corner); the
  // first tooth's label comes with the cursor over the view and follows it.
  for (xToothInfo* tooth : teeth) EXPECT_FALSE(tool->GetLabel(tooth)->GetVisibility());
  const auto hover = scene.Pixel(-2, -3, 1);
  EXPECT_FALSE(tool->OnMouseMove(hover[0], hover[1], hover[0], hover[1], 0, scene.view, nullptr));
  EXPECT_TRUE(tool->GetLabel(teeth[0])->GetVisibility()) << "the first tooth's label waits for its landmark";
  EXPECT_NEAR(tool->GetLabel(teeth[0])->GetPosition()[0], hover[0], 1.0);
  EXPECT_FALSE(tool->GetLabel(teeth[1])->GetVisibility());

  // Press at (-4, 2), drag away and release at (5, -5): the landmark stays at the press point,
  // on the model's lifted top (z = 1).
  const int groups = undo.GetGroupCount();
  scene.Press(tool, scene.Pixel(-4, 2, 1));
  const auto away = scene.Pixel(5, -5, 1);
  EXPECT_TRUE(tool->OnMouseMove(away[0], away[1], away[0], away[1], 0, scene.view, nullptr));
  tool->OnLeftButtonUp(away[0], away[1], 0, scene.view);
  ASSERT_EQ(tool->GetLandmarkCount(), 1);
  ExpectAt(LandmarkScene::Stored(teeth[0]), -4, 2, 1, 0.1);
  EXPECT_TRUE(LandmarkScene::Stored(teeth[1]).empty());
  EXPECT_EQ(undo.GetGroupCount(), groups + 1);
  EXPECT_FALSE(tool->GetLabel(teeth[1])->GetVisibility()) << "the next label waits for the cursor";
  // While placing, hovering over the first landmark selects nothing; the next label shows.
  const auto first = scene.Pixel(-4, 2, 1);
  EXPECT_FALSE(tool->OnMouseMove(first[0], first[1], first[0], first[1], 0, scene.view, nullptr));
  EXPECT_EQ(tool->GetSelectedLandmark(), -1);
  EXPECT_TRUE(tool->GetLabel(teeth[1])->GetVisibility()) << "the next tooth's label shows";

  // A press beside the model lands on its nearest surface point.
  const auto beside = scene.Pixel(13, 3, 1);
  scene.Press(tool, beside);
  tool->OnLeftButtonUp(beside[0], beside[1], 0, scene.view);
  ASSERT_EQ(tool->GetLandmarkCount(), 2);
  const std::vector<Vec3f> second = LandmarkScene::Stored(teeth[1]);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NEAR(second[0][0], 10, 0.1);
  EXPECT_NEAR(second[0][1], 3, 0.3);
  scene.Render();
  EXPECT_TRUE(scene.view->grabFramebuffer().save(QStringLiteral("teeth_landmarks.png")));

  // The labels sit beside their landmarks (below, as the teeth are upper ones) and follow a
  // camera turn.
  const auto label = [&](int i) {
    const double* at = tool->GetLabel(teeth[size_t(i)])->GetPosition();
    return std::array<double, 2>{at[0], at[1]};
  };
  EXPECT_NEAR(label(0)[0], first[0], 1.0);
  EXPECT_LT(label(0)[1], first[1]);
  scene.view->GetCamera()->Roll(90);
  tool->OnActiveCameraChanged(nullptr, scene.view);
  const auto turned = scene.Pixel(-4, 2, 1);
  EXPECT_NEAR(label(0)[0], turned[0], 1.0);
  EXPECT_LT(label(0)[1], turned[1]);
  scene.view->GetCamera()->Roll(-90);
  tool->UpdateLabels();

  // All placed: hovering selects the first landmark; a drag with Shift is not the tool's.
  EXPECT_TRUE(tool->OnMouseMove(first[0], first[1], first[0], first[1], 0, scene.view, nullptr));
  EXPECT_EQ(tool->GetSelectedLandmark(), 0);
  tool->OnLeftButtonDown(first[0], first[1], 1, scene.view);
  EXPECT_FALSE(tool->OnMouseMove(away[0], away[1], first[0], first[1], 1, scene.view, nullptr));
  tool->OnLeftButtonUp(away[0], away[1], 1, scene.view);
  ExpectAt(LandmarkScene::Stored(teeth[0]), -4, 2, 1, 0.1);

  // A plain drag slides it to (5, -5) on the model: one undo group, and undo puts it back.
  const int beforeDrag = undo.GetGroupCount();
  EXPECT_TRUE(tool->OnMouseMove(first[0], first[1], first[0], first[1], 0, scene.view, nullptr));
  EXPECT_TRUE(tool->OnLeftButtonDown(first[0], first[1], 0, scene.view));
  EXPECT_TRUE(tool->OnMouseMove(away[0], away[1], first[0], first[1], 0, scene.view, nullptr));
  tool->OnLeftButtonUp(away[0], away[1], 0, scene.view);
  ExpectAt(LandmarkScene::Stored(teeth[0]), 5, -5, 1, 0.1);
  EXPECT_EQ(undo.GetGroupCount(), beforeDrag + 1);
  ASSERT_TRUE(undo.Undo());
  ExpectAt(LandmarkScene::Stored(teeth[0]), -4, 2, 1, 0.1);
  EXPECT_EQ(tool->GetLandmarkCount(), 2);

  // Reset: no record holds a point, only the first label shows; undo brings both back.
  tool->GetParams()->InvokeResetLandmarks();
  EXPECT_EQ(tool->GetLandmarkCount(), 0);
  for (xToothInfo* tooth : teeth) EXPECT_TRUE(LandmarkScene::Stored(tooth).empty());
  EXPECT_TRUE(tool->GetLabel(teeth[0])->GetVisibility());
  EXPECT_FALSE(tool->GetLabel(teeth[1])->GetVisibility());
  EXPECT_FALSE(scene.record.AreLandmarksDefined());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(tool->GetLandmarkCount(), 2);
  ExpectAt(LandmarkScene::Stored(teeth[0]), -4, 2, 1, 0.1);
  EXPECT_TRUE(scene.record.AreLandmarksDefined());
  QString message;
  scene.record.SetWizardStep(1);
  EXPECT_TRUE(scene.record.CanGoNext(message, 0)) << message.toStdString();

  // A new tool on the record shows the stored landmarks at once.
  scene.runtime.mode->SetTool(0);
  xTeethLandmarkWidget* again = scene.Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetLandmarkCount(), 2);
  double world[3];
  again->GetRepresentation()->GetWorldPoint(0, world);
  EXPECT_NEAR(world[0], -4, 0.1);
  EXPECT_TRUE(again->GetLabel(again->GetTeeth()[1])->GetVisibility());
}

TEST(TeethLandmarkTool, APressInASliceViewDoesNothing) {
  LandmarkScene scene;
  scene.AddModel();
  scene.layout->SetLayoutType(5, false, nullptr);
  vltest::Settle();
  scene.view = scene.layout->GetView(0);
  xTeethLandmarkWidget* tool = scene.Open();
  ASSERT_NE(tool, nullptr);
  xViewWidget* slice = nullptr;
  for (int i = 0; i < 5 && !slice; ++i)
    if (xViewWidget* v = scene.layout->GetView(i); v && v->GetKind() != 0) slice = v;
  if (!slice) GTEST_SKIP() << "this layout shows no 2D view";
  EXPECT_FALSE(tool->OnLeftButtonDown(100, 100, 0, slice));
  EXPECT_FALSE(tool->OnLeftButtonUp(100, 100, 0, slice));
  EXPECT_EQ(tool->GetLandmarkCount(), 0);
}
