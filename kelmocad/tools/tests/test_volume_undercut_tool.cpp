// The undercut generation tool (31, 32) on a sphere model: the start direction by jaw, the
// result object of "Undercut" (name, kind, unrotated direction, retention, model id, selection,
// log) and the tool ending only once its hook has returned; an empty model and a cancel add
// nothing.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/ScriptedCancel.h"
#include "../../core/tests/TestLog.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xToolFactory.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"
#include "xVolumeUndercutWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vtkMath.h>
#include <vtkPolyData.h>

#include <memory>

namespace {

struct UndercutToolTest : ::testing::Test {
  UndercutToolTest() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
  }
  // A model selected in the document, its stored direction given.
  xMeshLabel* AddModel(vtkSmartPointer<vtkPolyData> mesh, const double direction[3]) {
    auto model = std::make_shared<xMeshLabel>(QStringLiteral("Scan"), 0, runtime.document->NextObjectId(), mesh, false);
    model->SetUndercutDir(direction);
    runtime.document->GetObjects().push_back(model);
    runtime.document->GetSelection() = {model.get()};
    return model.get();
  }
  xVolumeUndercutWidget* Open(int id) {
    runtime.mode->SetTool(id);
    auto* tool = dynamic_cast<xVolumeUndercutWidget*>(runtime.mode->GetActiveWidget());
    // A coarse grid keeps the volume quick; the tool's own value is the CAD default.
    if (tool && tool->GetDirectionWidget() && tool->GetDirectionWidget()->GetUndercutPreview())
      tool->GetDirectionWidget()->GetUndercutPreview()->SetSampleCount(40);
    return tool;
  }
  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  TestLog log;
};

}  // namespace

TEST_F(UndercutToolTest, TheStartDirectionFollowsTheJawUnlessTheModelHasItsOwn) {
  const struct {
    int jaw;
    double stored[3];
    double expected[3];
  } cases[] = {
      {1, {0, 0, 0}, {0, 0, -1}},       // no direction: the upper jaw's default
      {0, {0, 0, 0}, {0, 0, 1}},        // no direction: the lower jaw's default
      {1, {0, 0, 1}, {0, 0, -1}},       // along the default axis, against it
      {0, {0, 0, -3}, {0, 0, 1}},       // the same on the lower jaw, any length
      {1, {0, 0, -1}, {0, 0, -1}},      // the default itself
      {0, {0.6, 0, 0.8}, {0.6, 0, 0.8}} // a direction of its own stays
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.jaw);
    runtime.mode->SetTool(0);
    runtime.document->GetObjects().clear();
    runtime.document->SetActiveJaw(row.jaw);
    xMeshLabel* model = AddModel(SphereMesh(2.0, 12), row.stored);
    xVolumeUndercutWidget* tool = Open(31);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetDirectionWidget(), nullptr);
    EXPECT_EQ(tool->GetTitle(), "Undercut Generation");
    EXPECT_EQ(tool->GetParameterGroups().size(), 1u);
    double d[3];
    model->GetUndercutDir(d);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], row.expected[k], 1e-12) << k;
    EXPECT_EQ(tool->GetDirectionWidget()->GetUndercutPreview()->GetSampleCount(), 40);
  }
}

TEST_F(UndercutToolTest, UndercutMakesTheSelectedObjectAndEndsTheToolAfterItsHook) {
  const double up[3] = {0.0, 0.6, 0.8};
  for (const int id : {31, 32}) {
    SCOPED_TRACE(id);
    runtime.mode->SetTool(0);
    runtime.document->GetObjects().clear();
    runtime.document->SetActiveJaw(1);
    xMeshLabel* model = AddModel(SphereMesh(2.0, 16), up);
    xVolumeUndercutWidget* tool = Open(id);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetUndercutKind(), id == 31 ? 25 : 26);
    xVolumeUndercutParams* params = tool->GetParams();
    params->SetBlockoutAngle(10.0f);
    params->SetRetention(0.2f);
    params->InvokeUndercut();

    ASSERT_EQ(runtime.document->GetObjects().size(), 2u);
    auto* result = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetName(), "Scan - Undercut");
    EXPECT_EQ(result->GetKind(), id == 31 ? 25 : 26);
    EXPECT_EQ(result->GetProperty("ModelId").toInt(), model->GetId());
    EXPECT_FLOAT_EQ(float(result->GetRetention()), 0.2f);
    EXPECT_TRUE(result->GetFlipIntensities());
    EXPECT_TRUE(result->IsMaxilla());
    EXPECT_GT(result->GetMesh()->GetNumberOfPolys(), 0);
    double stored[3];
    result->GetUndercutDir(stored);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(stored[k], up[k], 1e-9) << "the stored direction is not tilted";
    EXPECT_EQ(runtime.document->GetSelection(), (xDocument::ObjectSelection{result}));
    // The tool (and the parameters whose hook ran) lives until the event loop takes over.
    EXPECT_EQ(runtime.mode->GetActiveWidget(), tool);
    QCoreApplication::processEvents();
    EXPECT_EQ(runtime.mode->GetToolId(), 0);
    EXPECT_EQ(runtime.mode->GetActiveWidget(), nullptr);
    EXPECT_EQ(model->GetActor()->GetVisibility(), 1) << "the preview gave the model its actor back";
  }
  const QString text = log.Text();
  EXPECT_TRUE(text.contains("Undercut Start"));
  EXPECT_TRUE(text.contains(" - Blockout Angle: 10"));
  EXPECT_TRUE(text.contains(" - Retention: 0.2"));
  EXPECT_TRUE(text.contains(" - Maxilla: 1"));
  // The logged direction is the tilted one: (0, 0.6, 0.8) turned by 10 degrees about x.
  double tilted[3];
  xVolumeUndercutWidget::TiltAboutX(up, 10.0, true, tilted);
  EXPECT_TRUE(text.contains(QStringLiteral(" - Insert Direction: 0 %1 %2")
                                .arg(QString::number(tilted[1], 'g', 6), QString::number(tilted[2], 'g', 6))))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Undercut End"));
  EXPECT_NEAR(vtkMath::Dot(tilted, up), std::cos(vtkMath::RadiansFromDegrees(10.0)), 1e-12);
  EXPECT_LT(tilted[1], up[1]) << "the upper jaw tilts towards -y";
}

TEST_F(UndercutToolTest, AModelWithoutBlockedOutSurfaceAddsNothingAndKeepsTheTool) {
  const double up[3] = {0, 0, -1};
  // No triangles at all, and an open sheet with no offset (nothing lies inside it).
  const vtkSmartPointer<vtkPolyData> meshes[] = {vtkSmartPointer<vtkPolyData>::New(), GridMesh(4)};
  for (const auto& mesh : meshes) {
    runtime.mode->SetTool(0);
    runtime.document->GetObjects().clear();
    AddModel(mesh, up);
    xVolumeUndercutWidget* tool = Open(31);
    ASSERT_NE(tool, nullptr);
    tool->GetParams()->SetBlockoutOffset(0.0f);
    messages.Clear();
    tool->GetParams()->InvokeUndercut();
    QCoreApplication::processEvents();
    EXPECT_EQ(runtime.document->GetObjects().size(), 1u);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "The undercut could not be created: the model gives no blocked-out surface.");
    EXPECT_EQ(runtime.mode->GetActiveWidget(), tool) << "the tool stays for another try";
  }
  EXPECT_FALSE(log.Text().contains("Undercut End"));
}

// Cancel in the "Undercut" progress: no object joins the document, no warning is shown (the user
// chose to stop), the cancel is logged and the tool stays for another try, which then makes the
// undercut.
TEST_F(UndercutToolTest, CancelInTheUndercutProgressAddsNothingWithoutAWarning) {
  const double up[3] = {0, 0, -1};
  AddModel(SphereMesh(2.0, 16), up);
  xVolumeUndercutWidget* tool = Open(31);
  ASSERT_NE(tool, nullptr);
  {
    ScriptedCancel cancel("Undercut");
    tool->GetParams()->InvokeUndercut();
    QCoreApplication::processEvents();
    EXPECT_EQ(cancel.asked.front(), "Undercut");
  }
  EXPECT_EQ(runtime.document->GetObjects().size(), 1u);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(runtime.mode->GetActiveWidget(), tool) << "the tool stays for another try";
  EXPECT_TRUE(log.Text().contains("Undercut Cancelled")) << log.Text().toStdString();
  EXPECT_FALSE(log.Text().contains("Undercut Failed"));
  EXPECT_FALSE(log.Text().contains("Undercut End"));

  tool->GetParams()->InvokeUndercut();
  EXPECT_EQ(runtime.document->GetObjects().size(), 2u);
}
