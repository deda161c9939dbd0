// The bone graft tool (80) in a CAD 3D view looking down on a bone (a ball of radius 8 at the
// origin, kind 45) of a bone segmentation workflow in its graft step.  The factory refuses the tool
// without a graft; the tool opens with the outline started and Maxilla following the document's
// active jaw; the outline is clicked onto the ball's cap (a click beside the ball adds nothing and
// the panel's hint line says why); none or two points are refused with the
// "Error" message and stay; three build the graft (kind 87, the jaw
// from Maxilla), the outline goes and the controls switch by their signals; undo brings the
// outline back and redo the graft; "Delete Graft" removes the graft and starts again from the
// stored outline, and its undo brings the graft back.  With VL_TOOL_SHOTS set to a folder the view with the graft is saved there as
// "bone_graft.png" (looked at).
#include "CADViewScene.h"

#include "../../../scene/tests/VolumeLabelFixtures.h"

#include "MessageSink.h"
#include "xBoneGraftWidget.h"
#include "xBoneSegmentationReconstruction.h"
#include "xCurveWidget.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xParamHints.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QStringList>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kBone = 8.0;

struct GraftToolScene : CADViewScene {
  GraftToolScene() {
    InstallToolFactory(runtime.mode.get());
    previous = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages << r.title + ": " + r.text;
      return 0;
    });
    std::shared_ptr<xVolumeLabel> ball =
        volumefixtures::SphereLabel(49, 0.5, kBone, "Bone 0", 45, runtime.document->NextObjectId());
    ball->UpdatePipeline();
    runtime.document->AddObject(ball, false);
    bone = ball.get();
    workflow.NextStep(0);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&workflow)));
  }
  ~GraftToolScene() {
    runtime.mode->SetTool(0);
    vl::SetMessageSink(previous);
  }

  xBoneGraftWidget* Open() {
    if (!runtime.mode->SetTool(80, nullptr, &bag)) return nullptr;
    auto* tool = dynamic_cast<xBoneGraftWidget*>(runtime.mode->GetActiveWidget());
    if (!tool) return nullptr;
    Frame(12);
    return tool;
  }
  // The point of the ball's surface at `polar` degrees from its top, `azimuth` degrees round.
  static std::array<double, 3> OnCap(double polar, double azimuth) {
    const double p = polar * M_PI / 180, a = azimuth * M_PI / 180;
    return {kBone * std::sin(p) * std::cos(a), kBone * std::sin(p) * std::sin(a), kBone * std::cos(p)};
  }
  // A left click on the view at the surface point, as the mouse gives it to the tool.
  void Click(xWidget* tool, const std::array<double, 3>& at) {
    tool->OnViewEvent(view, 2);
    Render();
    const auto pixel = Pixel(at[0], at[1], at[2]);
    tool->OnMouseMove(pixel[0], pixel[1], pixel[0], pixel[1], 0, view, nullptr);
    tool->OnLeftButtonDown(pixel[0], pixel[1], 0, view);
    tool->OnLeftButtonUp(pixel[0], pixel[1], 0, view);
  }
  int CountKind(int kind) const {
    int n = 0;
    for (const auto& object : runtime.document->GetObjects()) n += object && object->GetKind() == kind ? 1 : 0;
    return n;
  }

  xBoneSegmentationReconstruction workflow;
  xObject bag;
  xVolumeLabel* bone = nullptr;
  vl::MessageSink previous;
  QStringList messages;
};

// Enabled: Maxilla, Graft Offset, Max. Thickiness, Perimeter Thickness, Smoothness; then shown:
// Reset Region, Create Graft, Delete Graft.
std::vector<bool> States(const xBoneGraftParams& p) {
  return {p.Maxilla.enabled,     p.GraftOffset.enabled, p.MaxThickiness.enabled, p.PerimeterThickness.enabled,
          p.Smoothness.enabled,  p.ResetRegion.visible, p.CreateGraft.visible,   p.DeleteGraft.visible};
}
const std::vector<bool> kOutlining = {true, true, true, true, true, true, true, false};
const std::vector<bool> kMade = {false, false, false, false, false, false, false, true};

int OutlinePoints(const xBoneGraftWidget& tool) {
  return tool.GetContour() ? int(tool.GetContour()->GetControlPoints()->GetNumberOfPoints()) : -1;
}

}  // namespace

TEST(BoneGraftTool, RefusedWithoutAGraftAndItsBaseIsTheFirstBoneUnlessOneIsSelected) {
  GraftToolScene scene;
  EXPECT_EQ(scene.Open(), nullptr) << "step 1 has no graft yet";
  EXPECT_EQ(scene.runtime.mode->GetToolId(), 0);
  xObject other;
  EXPECT_FALSE(scene.runtime.mode->SetTool(80, nullptr, &other)) << "no workflow at all";

  // A second bone, selected: the new graft is built on it; without a selection on the first.
  std::shared_ptr<xVolumeLabel> second =
      volumefixtures::SphereLabel(9, 0.5, 1.5, "Bone 1", 45, scene.runtime.document->NextObjectId());
  scene.runtime.document->AddObject(second, false);
  scene.runtime.document->SetSelection({second.get()}, nullptr, false);
  scene.workflow.NextStep(1);
  ASSERT_NE(scene.workflow.GetCurrentGraft(), nullptr);
  EXPECT_EQ(scene.workflow.GetCurrentGraft()->GetBaseId(), second->GetId());
  scene.workflow.PreviousStep();
  scene.runtime.document->SetSelection({}, nullptr, false);
  scene.workflow.NextStep(1);
  EXPECT_EQ(scene.workflow.GetCurrentGraft()->GetBaseId(), scene.bone->GetId());
  EXPECT_NE(scene.Open(), nullptr);
}

TEST(BoneGraftTool, OutlineCreateUndoRedoAndDeleteByMouse) {
  GraftToolScene scene;
  scene.runtime.document->SetActiveJaw(0);
  scene.workflow.NextStep(1);
  xBoneGraft* graft = scene.workflow.GetCurrentGraft();
  ASSERT_NE(graft, nullptr);
  xBoneGraftWidget* tool = scene.Open();
  ASSERT_NE(tool, nullptr);
  xBoneGraftParams& params = *tool->GetParams();
  EXPECT_EQ(tool->GetTitle(), "Append");
  EXPECT_FALSE(params.GetMaxillaValue()) << "the lower jaw is active";

  // The outline is started as the tool opens: the first clicks on the bone are its points.
  ASSERT_NE(tool->GetContour(), nullptr) << "the outline starts on the bone";
  EXPECT_EQ(States(params), kOutlining);
  params.InvokeCreateGraft();
  ASSERT_EQ(scene.messages.size(), 1) << "no point yet";
  EXPECT_EQ(scene.messages[0], "Error: At least three contour points have to be defined!");
  scene.messages.clear();
  scene.Click(tool, GraftToolScene::OnCap(35, 0));
  scene.Click(tool, GraftToolScene::OnCap(35, 120));
  ASSERT_EQ(OutlinePoints(*tool), 2);
  params.InvokeCreateGraft();
  ASSERT_EQ(scene.messages.size(), 1);
  EXPECT_EQ(scene.messages[0], "Error: At least three contour points have to be defined!");
  EXPECT_EQ(OutlinePoints(*tool), 2) << "the outline stays to be edited";
  EXPECT_EQ(scene.CountKind(87), 0);

  scene.Click(tool, GraftToolScene::OnCap(35, 240));
  ASSERT_EQ(OutlinePoints(*tool), 3);
  QSignalSpy disabled(&params, &xBoneGraftParams::NotifyGraftOffsetEnableChanged);
  QSignalSpy deleteShown(&params, &xBoneGraftParams::NotifyDeleteGraftVisibleChanged);
  scene.messages.clear();
  params.InvokeCreateGraft();
  EXPECT_TRUE(scene.messages.isEmpty()) << scene.messages.join("\n").toStdString();
  ASSERT_NE(graft->GetGraftObject(), nullptr);
  EXPECT_EQ(graft->GetGraftObject()->GetKind(), 87);
  EXPECT_EQ(graft->boneType, 0) << "Maxilla off builds for the lower jaw";
  EXPECT_EQ(graft->GetContour()->GetNumberOfPoints(), 3);
  EXPECT_EQ(tool->GetContour(), nullptr);
  EXPECT_EQ(States(params), kMade);
  EXPECT_EQ(disabled.count(), 1);
  EXPECT_EQ(deleteShown.count(), 1);
  QString refusal;
  EXPECT_TRUE(scene.workflow.CanGoNext(refusal, 0)) << "the graft step may go on";
  scene.Frame(12);
  const QByteArray folder = qgetenv("VL_TOOL_SHOTS");
  if (!folder.isEmpty())
    static_cast<QOpenGLWidget*>(scene.view)->grabFramebuffer().save(
        QDir(QString::fromLocal8Bit(folder)).filePath("bone_graft.png"));

  // Undo takes the graft away and gives the outline that built it back; redo the graft.
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(graft->GetGraftObject(), nullptr);
  EXPECT_EQ(OutlinePoints(*tool), 3);
  EXPECT_EQ(States(params), kOutlining);
  ASSERT_TRUE(scene.runtime.undo->Redo());
  EXPECT_NE(graft->GetGraftObject(), nullptr);
  EXPECT_EQ(tool->GetContour(), nullptr);
  EXPECT_EQ(States(params), kMade);

  // Delete Graft: the graft goes, the stored outline comes back, the values are enabled again.
  params.InvokeDeleteGraft();
  EXPECT_EQ(graft->GetGraftObject(), nullptr);
  EXPECT_EQ(graft->GetGraftId(), -1);
  EXPECT_EQ(scene.CountKind(87), 0);
  EXPECT_EQ(OutlinePoints(*tool), 3);
  EXPECT_EQ(States(params), kOutlining);
  EXPECT_FALSE(scene.workflow.CanGoNext(refusal, 0));
  // Undo of the removal gives the record its graft again; redo removes it once more.
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_NE(graft->GetGraftObject(), nullptr);
  EXPECT_EQ(tool->GetContour(), nullptr);
  EXPECT_EQ(States(params), kMade);
  ASSERT_TRUE(scene.runtime.undo->Redo());
  EXPECT_EQ(graft->GetGraftObject(), nullptr);
  EXPECT_EQ(OutlinePoints(*tool), 3);
  EXPECT_EQ(States(params), kOutlining);

  // Reset Region clears the outline; the panel lists the outline's group only when it has one.
  params.InvokeResetRegion();
  EXPECT_EQ(OutlinePoints(*tool), 0);
  EXPECT_EQ(tool->GetParameterObjects().size(), 1u);
}

// A build that makes nothing (three outline points on one surface point) shows why and keeps the
// outline and its controls, so the user can mend it; dropping it would leave neither an outline
// nor "Delete Graft" to start one.
// A click just beside the bone's silhouette is no outline point; the panel is told and its hint
// line names why, until a click lands on the bone again.
TEST(BoneGraftTool, AClickBesideTheBoneIsRefusedWithAHint) {
  GraftToolScene scene;
  scene.workflow.NextStep(1);
  xBoneGraftWidget* tool = scene.Open();
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetContour(), nullptr);
  int reports = 0;
  struct Counter : IxToolChangeEvent {
    explicit Counter(int& n) : n(n) {}
    void OnToolChanging(IxToolChangeEvent*, int, int) override {}
    void OnToolChangeFinished(IxToolChangeEvent*, int, int) override {}
    void OnToolChanged(IxToolChangeEvent*, int, int) override {}
    void OnToolStateChanged(IxToolChangeEvent*) override { ++n; }
    int& n;
  } counter(reports);
  scene.runtime.mode->xToolChangeEventSource::AddListener(&counter);
  const auto hint = [&] { return vl::cad::ParamsHint(tool->GetParams()); };

  scene.Click(tool, GraftToolScene::OnCap(35, 0));
  ASSERT_EQ(OutlinePoints(*tool), 1);
  EXPECT_TRUE(hint().isEmpty());
  scene.Click(tool, {kBone * 1.15, 0, 0});
  EXPECT_EQ(OutlinePoints(*tool), 1) << "beside the bone: no point";
  EXPECT_TRUE(hint().contains("must lie on the bone")) << hint().toStdString();
  EXPECT_EQ(reports, 1) << "the panel is told, so that it shows the line";
  EXPECT_TRUE(scene.messages.isEmpty()) << "no box for a stray click";
  scene.Click(tool, {0, -kBone * 1.15, 0});
  EXPECT_EQ(OutlinePoints(*tool), 1);
  EXPECT_EQ(reports, 1) << "the same line again: no rebuild";

  scene.Click(tool, GraftToolScene::OnCap(35, 120));
  EXPECT_EQ(OutlinePoints(*tool), 2);
  EXPECT_TRUE(hint().isEmpty()) << "a point on the bone puts the line out";
  EXPECT_EQ(reports, 2);
  scene.runtime.mode->xToolChangeEventSource::RemoveListener(&counter);
}

TEST(BoneGraftTool, AFailedBuildKeepsTheOutline) {
  GraftToolScene scene;
  scene.workflow.NextStep(1);
  xBoneGraftWidget* tool = scene.Open();
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetContour(), nullptr);
  vtkNew<vtkPoints> same;
  for (int i = 0; i < 3; ++i) same->InsertNextPoint(0, 0, kBone);
  tool->GetContour()->SetControlPoints(same);
  ASSERT_EQ(OutlinePoints(*tool), 3);
  tool->GetParams()->InvokeCreateGraft();
  ASSERT_EQ(scene.messages.size(), 1);
  EXPECT_TRUE(scene.messages[0].contains("could not be created")) << scene.messages[0].toStdString();
  EXPECT_EQ(scene.workflow.GetCurrentGraft()->GetGraftObject(), nullptr);
  EXPECT_EQ(OutlinePoints(*tool), 3);
  EXPECT_EQ(States(*tool->GetParams()), kOutlining);
}

// The tool opens in the state of the current graft: outlining when the graft is still to be made,
// made (no outline, only "Delete Graft") when it was made before the tool closed, as after a
// reopen; a graft whose bone is gone gets no outline, and "Create Graft" says why and builds nothing.
TEST(BoneGraftTool, OpensInTheStateOfItsGraft) {
  constexpr int kRing = 24;
  GraftToolScene scene;
  scene.workflow.NextStep(1);
  xBoneGraft* graft = scene.workflow.GetCurrentGraft();
  ASSERT_NE(graft, nullptr);
  {
    xBoneGraftWidget* tool = scene.Open();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(OutlinePoints(*tool), 0);
    EXPECT_EQ(States(*tool->GetParams()), kOutlining);
    // A ring all round the cap: a bare triangle of exact sphere points lets the generation build
    // its shell on the bone's inner side, which the build now refuses instead of adding.
    vtkNew<vtkPoints> ring;
    for (int i = 0; i < kRing; ++i) {
      const auto at = GraftToolScene::OnCap(40, 360.0 / kRing * i);
      ring->InsertNextPoint(at[0], at[1], at[2]);
    }
    tool->GetContour()->SetControlPoints(ring);
    // The document's jaw is the upper one, so Maxilla is ticked: the cap faces up, away from the
    // side an upper jaw's graft is built on (the build put it round the ball's lower part), and
    // the refusal points at the box; the outline stays for the next try.
    ASSERT_TRUE(tool->GetParams()->GetMaxillaValue());
    tool->GetParams()->InvokeCreateGraft();
    ASSERT_EQ(scene.messages.size(), 1);
    EXPECT_TRUE(scene.messages[0].endsWith("If the graft is on the lower jaw, untick Maxilla."))
        << scene.messages[0].toStdString();
    EXPECT_EQ(graft->GetGraftObject(), nullptr);
    EXPECT_EQ(OutlinePoints(*tool), kRing);
    EXPECT_EQ(States(*tool->GetParams()), kOutlining);
    scene.messages.clear();
    tool->GetParams()->SetMaxilla(false);
    tool->GetParams()->InvokeCreateGraft();
    ASSERT_NE(graft->GetGraftObject(), nullptr) << scene.messages.join("\n").toStdString();
    EXPECT_EQ(graft->boneType, 0);
    const double over[3] = {0, 0, kBone + 1.1};
    double value = 0;
    EXPECT_TRUE(graft->GetGraftObject()->SampleAt(over, value) && value > 0) << "the shell is over the cap";
  }
  scene.runtime.mode->SetTool(0);
  {
    xBoneGraftWidget* tool = scene.Open();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetContour(), nullptr) << "the graft is made";
    EXPECT_EQ(States(*tool->GetParams()), kMade);
    tool->GetParams()->InvokeDeleteGraft();
    EXPECT_EQ(OutlinePoints(*tool), kRing) << "the stored outline comes back";
    EXPECT_EQ(States(*tool->GetParams()), kOutlining);
  }
  scene.runtime.mode->SetTool(0);
  graft->SetBaseId(-1);
  {
    xBoneGraftWidget* tool = scene.Open();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetContour(), nullptr) << "no bone to draw on";
    scene.messages.clear();
    tool->GetParams()->InvokeCreateGraft();
    ASSERT_EQ(scene.messages.size(), 1);
    EXPECT_EQ(scene.messages[0], "Error: At least three contour points have to be defined!");
    EXPECT_EQ(scene.CountKind(87), 0);
  }
}

// The panel shows the values a graft was built with when the tool comes back to it (Back from
// the finished step, or a reopened project): "Create Graft" after Delete would otherwise rebuild
// it silently with the defaults.  A graft never built starts at the defaults, Maxilla from the jaw.
TEST(BoneGraftTool, ReopenedGraftShowsItsOwnValues) {
  constexpr int kRing = 24;
  GraftToolScene scene;
  scene.runtime.document->SetActiveJaw(0);
  scene.workflow.NextStep(1);
  xBoneGraft* graft = scene.workflow.GetCurrentGraft();
  ASSERT_NE(graft, nullptr);
  const auto values = [](const xBoneGraftParams& p) {
    return std::vector<float>{p.GetGraftOffsetValue(), p.GetMaxThickinessValue(), p.GetPerimeterThicknessValue(),
                              p.GetSmoothnessValue(), p.GetMaxillaValue() ? 1.f : 0.f};
  };
  const std::vector<float> defaults = {0.1f, 3.f, 2.f, 3.f, 0.f};
  const std::vector<float> chosen = {0.2f, 1.5f, 2.5f, 2.f, 0.f};
  {
    xBoneGraftWidget* tool = scene.Open();
    ASSERT_NE(tool, nullptr);
    xBoneGraftParams& p = *tool->GetParams();
    EXPECT_EQ(values(p), defaults) << "a new graft";
    p.SetGraftOffset(chosen[0]);
    p.SetMaxThickiness(chosen[1]);
    p.SetPerimeterThickness(chosen[2]);
    p.SetSmoothness(chosen[3]);
    vtkNew<vtkPoints> ring;
    for (int i = 0; i < kRing; ++i) {
      const auto at = GraftToolScene::OnCap(40, 360.0 / kRing * i);
      ring->InsertNextPoint(at[0], at[1], at[2]);
    }
    tool->GetContour()->SetControlPoints(ring);
    p.InvokeCreateGraft();
    ASSERT_NE(graft->GetGraftObject(), nullptr) << scene.messages.join("\n").toStdString();
  }
  scene.runtime.mode->SetTool(0);
  {
    xBoneGraftWidget* tool = scene.Open();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(values(*tool->GetParams()), chosen) << "the made graft's values";
    // Deleted, the graft is rebuilt from the panel: it still holds the graft's values.
    tool->GetParams()->InvokeDeleteGraft();
    EXPECT_EQ(values(*tool->GetParams()), chosen);
  }
  scene.runtime.mode->SetTool(0);
  // A graft built for the upper jaw opens with Maxilla on while the lower jaw is active.
  graft->boneType = 1;
  {
    xBoneGraftWidget* tool = scene.Open();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->GetParams()->GetMaxillaValue());
  }
}
