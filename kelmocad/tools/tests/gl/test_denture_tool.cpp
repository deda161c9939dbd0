// The denture tool (78) and the digital waxup tool (79) in a CAD 3D view over a denture record with
// a lower and an upper jaw model (slabs whose tops are z = 0 and z = 9): the factory refuses them
// without a reconstruction; the jaw selector starts on the mandible and hides a jaw without teeth;
// each step builds its own sub-tool; in the base step a contour clicked onto the model generates a
// base (refused below three points with the warning), the panel then shows only "Delete Base",
// which brings the stored contour and values back; a switch of jaw drops a contour not generated;
// the finishing values go straight into the denture's record.  The view with the generated base
// is saved as "denture_base.png" (looked at).
#include "CADViewScene.h"

#include "xCrownBridgeInsertDirectionsWidget.h"
#include "xCurveWidget.h"
#include "xCurvesModifyWidget.h"
#include "xDenture.h"
#include "xDentureBaseParams.h"
#include "xDentureBlockoutParams.h"
#include "xDentureFinalizeParams.h"
#include "xDentureReconstruction.h"
#include "xDentureWidget.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDigitalWaxupWidget.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xInputMode.h"
#include "xMarginLine.h"
#include "xObject.h"
#include "xParamsWidget.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOpenGLWidget>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkPoints.h>
#include <vtkRenderer.h>
#include <vtkPolyData.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The teeth: 36 and 46 below, 16 above, as asked for.
xReconstructionRecord::Teeth MakeTeeth(bool lower, bool upper) {
  // The order matters to the tests that go by index: with both jaws asked for, 16 comes first,
  // then 36 and 46. With neither, the list is empty.
  xReconstructionRecord::Teeth teeth;
  if (upper) teeth.push_back(std::make_unique<xToothInfo>(1, 6, "", 0));
  if (lower) {
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(4, 6, "", 0));
  }
  return teeth;
}

// The scene is a template over the record, so the denture tool and the digital waxup tool run on
// the same teeth and jaw models. The base class supplies the runtime and the view, which are
// therefore ready before the constructor here uses them.
template <class Record>
struct DentureScene : CADViewScene {
  explicit DentureScene(bool lower = true, bool upper = true) {
    InstallToolFactory(runtime.mode.get());
    record.AddTeeth(MakeTeeth(lower, upper));
    // Both slabs cover the same 20 by 20 square and differ in height: the lower one ends at z = 0,
    // the upper one at z = 9. Clicks and expected bounds in the tests are measured from these
    // tops.
    const double below[6] = {-10, 10, -10, 10, -3, 0};
    lowerModel = AddWithId(FineBoxMesh(below), 0);
    // Both models are of kind 0, so the maxilla flag is what tells the jaws apart. The id also has
    // to be added to the record: a record without it gets the missing model warning in the base
    // step.
    lowerModel->SetMaxilla(false);
    record.AddObjectId(lowerModel->GetId());
    const double above[6] = {-10, 10, -10, 10, 6, 9};
    upperModel = AddWithId(FineBoxMesh(above), 0);
    upperModel->SetMaxilla(true);
    record.AddObjectId(upperModel->GetId());
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&record)));
  }
  // The tool is closed here, in the destructor's body, because record and bag are destroyed right
  // after it and the tool works on them.
  ~DentureScene() { runtime.mode->SetTool(0); }

  // An object under its own id, as the reconstruction finds its objects by id.
  xMeshLabel* AddWithId(vtkPolyData* mesh, int kind) {
    auto label = std::make_shared<xMeshLabel>(QStringLiteral("Object"), kind, runtime.document->NextObjectId(), mesh, false);
    runtime.document->AddObject(label, false);
    // The document shares ownership of the label, so the plain pointer stays valid after the local
    // one is gone, for as long as the object is in the document.
    return label.get();
  }
  // Opens a tool at a wizard step and returns null if the factory refuses it or makes another
  // type. Calling it again for the next step is fine, as it closes the previous tool first.
  template <class Tool>
  Tool* Open(int id, int step) {
    // Tool 0 closes what is open, so the next SetTool builds the tool anew. The step is set in
    // between, because the tool chooses its sub-tool by the step it finds when it is built.
    runtime.mode->SetTool(0);
    record.SetWizardStep(step);
    if (!runtime.mode->SetTool(id, nullptr, &bag)) return nullptr;
    auto* tool = dynamic_cast<Tool*>(runtime.mode->GetActiveWidget());
    if (!tool) return nullptr;
    // The camera is framed before the tool meets the view, and the pixels of later clicks are
    // computed from this camera.
    Frame(14);
    tool->OnViewEvent(view, 2);
    Render();
    return tool;
  }
  // A click on the model's top at (x, y).
  void Click(xWidget* tool, double x, double y, double z) {
    // The caller gives the height of the surface, 0 on the lower model and 9 on the upper. The
    // move comes before the press, so the tool has hovered over the point when the button goes
    // down.
    const auto at = Pixel(x, y, z);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, view, nullptr);
    tool->OnLeftButtonDown(at[0], at[1], 0, view);
    tool->OnLeftButtonUp(at[0], at[1], 0, view);
  }
  // The deferred stage rebuild runs.
  static void Settle() { QCoreApplication::processEvents(); }
  // Goes through the whole document and not the record, so it also notices an object the record no
  // longer refers to but which was left behind.
  int CountKind(int kind) const {
    int n = 0;
    for (const auto& object : runtime.document->GetObjects()) n += object->GetKind() == kind ? 1 : 0;
    return n;
  }

  Record record;
  xObject bag;
  xMeshLabel* lowerModel = nullptr;
  xMeshLabel* upperModel = nullptr;
};

// Gives each group as title:class, in panel order. A group without a title starts with the colon,
// and one without an object ends in null.
std::vector<std::string> Groups(const xWidget& tool) {
  std::vector<std::string> out;
  for (const auto& [title, object] : tool.GetParameterObjects())
    out.push_back(title.toStdString() + ":" + (object ? object->metaObject()->className() : "null"));
  return out;
}

// Finds the base parameters of the current stage, or null if it has none. A rebuilt stage brings
// new parameters, so the tests call this again after each rebuild instead of keeping the pointer.
xDentureBaseParams* BaseParams(const xWidget& tool) {
  for (const auto& pair : tool.GetParameterObjects())
    if (auto* p = qobject_cast<xDentureBaseParams*>(pair.second)) return p;
  return nullptr;
}

// Visible flags of Offset .. Gingiva Smoothness, Clear contour, Generate Base, Delete Base.
std::vector<bool> Shown(const xDentureBaseParams& p) {
  return {p.Offset.visible,      p.Thickness.visible,    p.GingivaExtension.visible, p.GingivaThickness.visible,
          p.GingivaSmoothness.visible, p.ClearContour.visible, p.GenerateBase.visible, p.DeleteBase.visible};
}
// These two lists follow the order of Shown and are exact opposites: without a base everything but
// "Delete Base" is visible, with a base only "Delete Base".
const std::vector<bool> kCurveControls = {true, true, true, true, true, true, true, false};
const std::vector<bool> kDeleteOnly = {false, false, false, false, false, false, false, true};

}  // namespace

TEST(DentureTool, RefusedWithoutAReconstructionAndEmptyWithoutTeeth) {
  DentureScene<xDentureReconstruction> scene(false, false);
  // The bag lacks "Reconstruction", which is what makes the factory refuse. A record without teeth
  // is no reason to refuse, as the second half of the test shows.
  xObject empty;
  for (int id : {78, 79}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(scene.runtime.mode->SetTool(id, nullptr, &empty));
    EXPECT_EQ(scene.runtime.mode->GetToolId(), 0);
    EXPECT_EQ(scene.runtime.mode->GetActiveWidget(), nullptr);
  }
  auto* tool = scene.Open<xDentureWidget>(78, 3);
  ASSERT_NE(tool, nullptr);
  // -1 stands for no jaw. The selector's group remains in the panel, but both of its buttons are
  // hidden.
  EXPECT_EQ(tool->GetJaw(), -1);
  EXPECT_EQ(tool->GetSubTool(), nullptr);
  EXPECT_FALSE(tool->GetJawSelector()->Maxilla.visible);
  EXPECT_FALSE(tool->GetJawSelector()->Mandible.visible);
  EXPECT_EQ(Groups(*tool), std::vector<std::string>{":xDentureBlockoutParams"});
  const auto at = scene.Pixel(0, 0, 0);
  // Without a sub-tool there is nobody to pass the mouse to, so the handlers have to return false
  // and must not fail on the null sub-tool.
  EXPECT_FALSE(tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonDown(at[0], at[1], 0, scene.view));
  EXPECT_FALSE(tool->OnLeftButtonUp(at[0], at[1], 0, scene.view));
}

TEST(DentureTool, WithoutTheJawModelTheBaseStepWarnsAndHasNoSubTool) {
  DentureScene<xDentureReconstruction> scene;
  // The scene serves only for its runtime and tool factory here. The tool gets this second record,
  // so the scene's own models cannot help it.
  xDentureReconstruction bare;  // the same teeth, no model among its objects
  bare.AddTeeth(MakeTeeth(true, false));
  bare.SetWizardStep(3);
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&bare)));
  // The recorder has to be in place before SetTool, because the warning comes while the tool
  // builds its first stage.
  vltest::MessageRecorder messages;
  ASSERT_TRUE(scene.runtime.mode->SetTool(78, nullptr, &bag));
  auto* tool = dynamic_cast<xDentureWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetJaw(), 0);
  EXPECT_EQ(tool->GetSubTool(), nullptr);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "The denture base needs the model of its jaw!");
  // The tool has to be closed here. The bag and the bare record are declared after the scene and
  // so are destroyed before it, which means the scene's destructor would close a tool whose record
  // is gone.
  scene.runtime.mode->SetTool(0);
}

TEST(DentureTool, TheJawSelectorStartsOnTheMandibleAndHidesAJawWithoutTeeth) {
  // The mandible, 0, wins whenever it has teeth. Only the case with upper teeth alone starts on
  // the maxilla, 1.
  const struct {
    bool lower, upper;
    int jaw;
  } cases[] = {{true, true, 0}, {false, true, 1}, {true, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lower) + std::to_string(c.upper));
    DentureScene<xDentureReconstruction> scene(c.lower, c.upper);
    auto* tool = scene.Open<xDentureWidget>(78, 3);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetJaw(), c.jaw);
    EXPECT_EQ(tool->GetJawSelector()->Mandible.visible, c.lower);
    EXPECT_EQ(tool->GetJawSelector()->Maxilla.visible, c.upper);
    EXPECT_EQ(tool->GetJawSelector()->Mandible.state, c.jaw == 0);
    EXPECT_EQ(tool->GetJawSelector()->Maxilla.state, c.jaw == 1);
    auto* curve = dynamic_cast<xCurveWidget*>(tool->GetSubTool());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(Groups(*tool), (std::vector<std::string>{":xDentureBlockoutParams", "Denture Base:xDentureBaseParams"}));
  }
}

TEST(DentureTool, EachStepHasItsOwnSubTool) {
  DentureScene<xDentureReconstruction> scene;
  // The blockouts are created up front, so that step 0 has one to edit and GetBlockout(0) gives
  // something to compare with.
  scene.record.InitBlockouts(true);
  // A tooth of each jaw with its placed mesh and a first margin line; 46 has no mesh.
  const auto& teeth = scene.record.GetTeeth();
  const double box[6] = {-1, 1, -1, 1, 0, 2};
  // The first two teeth are 16 and 36, as the upper tooth is added first. That leaves the lower
  // jaw with one tooth that has a mesh and one that has none.
  for (size_t i = 0; i < 2; ++i) {
    xMeshLabel* mesh = scene.AddWithId(CADViewScene::BoxMesh(box), 3);
    scene.record.SetToothMesh(*teeth[i], mesh->GetId());
    // The margin line is the square at the foot of the box, so each curve lies on its tooth.
    teeth[i]->GetMarginLine(0)->SetLinePoints({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  }
  // An empty kind means the step has no sub-tool and the panel shows the jaw selector alone. Step
  // 3 is left out because the base tests cover it.
  const struct {
    int step;
    const char* kind;
  } cases[] = {{0, "blockout"}, {1, ""}, {2, ""}, {4, "directions"}, {5, "curves"}, {6, ""}, {7, "finalize"}, {8, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    auto* tool = scene.Open<xDentureWidget>(78, c.step);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetJaw(), 0);
    const std::string kind = c.kind;
    xWidget* sub = tool->GetSubTool();
    if (kind.empty()) {
      EXPECT_EQ(sub, nullptr);
      EXPECT_EQ(Groups(*tool), std::vector<std::string>{":xDentureBlockoutParams"});
    } else if (kind == "blockout") {
      ASSERT_NE(dynamic_cast<xILProvisionalBlockoutWidget*>(sub), nullptr);
      EXPECT_EQ(sub->GetTitle(), "Mandible");
      // The static_cast relies on the dynamic_cast above having proved the type. The widget must
      // edit the record's own blockout and not a copy of it.
      EXPECT_EQ(static_cast<xILProvisionalBlockoutWidget*>(sub)->GetReconstruction(), scene.record.GetBlockout(0));
    } else if (kind == "directions") {
      EXPECT_NE(dynamic_cast<xCrownBridgeInsertDirectionsWidget*>(sub), nullptr);
    } else if (kind == "curves") {
      auto* curves = dynamic_cast<xCurvesModifyWidget*>(sub);
      ASSERT_NE(curves, nullptr);
      // Of the three teeth, 16 belongs to the other jaw and 46 has no mesh, so only 36 gets a
      // curve.
      EXPECT_EQ(curves->GetCurveWidgets().size(), 1u) << "only the lower tooth with a mesh";
    } else {
      ASSERT_NE(dynamic_cast<xParamsWidget*>(sub), nullptr);
      EXPECT_EQ(Groups(*tool), (std::vector<std::string>{":xDentureBlockoutParams", "Mandible:xDentureFinalizeParams"}));
    }
  }
}

TEST(DentureTool, TheBaseIsGeneratedFromTheClickedContourDeletedAndDrawnAgain) {
  DentureScene<xDentureReconstruction> scene;
  vltest::MessageRecorder messages;
  auto* tool = scene.Open<xDentureWidget>(78, 3);
  ASSERT_NE(tool, nullptr);
  auto* curve = dynamic_cast<xCurveWidget*>(tool->GetSubTool());
  ASSERT_NE(curve, nullptr);
  xDentureBaseParams* params = BaseParams(*tool);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(Shown(*params), kCurveControls);
  // Both values are set away from what a new panel would show, so they can be recognised in the
  // record and again after the base has been deleted.
  params->SetOffset(0.5f);
  params->SetThickness(2.0f);

  scene.Click(tool, -5, -5, 0);
  scene.Click(tool, 5, -5, 0);
  ASSERT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 2);
  params->InvokeGenerateBase();
  // Pending events are run after the refusal too. Otherwise an unchanged sub-tool could just mean
  // that a rebuild was still waiting.
  scene.Settle();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Warning");
  EXPECT_EQ(messages.Messages()[0].text, "At least 3 contour points have to be defined!");
  EXPECT_EQ(tool->GetSubTool(), curve) << "nothing else changes";
  // The refused contour keeps its two points, so the next two clicks complete it to four instead
  // of starting again.
  EXPECT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 2);
  EXPECT_EQ(scene.CountKind(xDenture::kBaseKind), 0);

  scene.Click(tool, 5, 5, 0);
  scene.Click(tool, -5, 5, 0);
  ASSERT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 4);
  params->InvokeGenerateBase();
  // The stage is rebuilt only once the action has returned: its curve and parameters still live.
  EXPECT_EQ(tool->GetSubTool(), curve);
  scene.Settle();
  // The denture itself outlives its base, so this pointer is used again after the deletion.
  xDenture* denture = scene.record.GetDenture(0);
  ASSERT_NE(denture, nullptr);
  ASSERT_NE(denture->GetDentureBase(), nullptr) << denture->GetLastMessage().toStdString();
  EXPECT_EQ(scene.CountKind(xDenture::kBaseKind), 1);
  // Generating is what carries the panel's values and the contour into the record. Delete relies
  // on this to bring them back.
  EXPECT_FLOAT_EQ(denture->GetParameters().Offset, 0.5f);
  EXPECT_FLOAT_EQ(denture->GetParameters().Thickness, 2.0f);
  EXPECT_FLOAT_EQ(denture->GetParameters().TeethOffset, 0.2f) << "the finishing values keep their defaults";
  EXPECT_EQ(denture->GetBaseContour()->GetNumberOfPoints(), 4);
  double bounds[6];
  denture->GetDentureBase()->GetMesh()->GetBounds(bounds);
  // Within a voxel or two of the base's volume.
  EXPECT_NEAR(bounds[4], 0.5, 0.35) << "the offset above the model's top";
  // The lower model ends at z = 0, so the base runs from 0.5 to 0.5 + 2.0 = 2.5. The tolerance of
  // 0.35 allows for the voxel grid.
  EXPECT_NEAR(bounds[5], 2.5, 0.35) << "and the thickness on it";
  // Over the clicked square, about 10 mm across.
  EXPECT_LT(bounds[0], -3.5);
  // The corners were clicked at 5, and each side has to end between 3.5 and 7.5. That leaves room
  // for a rounded contour but rules out a base that covers the whole model, which reaches 10.
  EXPECT_GT(bounds[1], 3.5);
  EXPECT_LT(bounds[2], -3.5);
  EXPECT_GT(bounds[3], 3.5);
  EXPECT_GT(bounds[0], -7.5);
  EXPECT_LT(bounds[1], 7.5);
  // Seen from the side, without the upper model over it.
  scene.upperModel->GetActor()->VisibilityOff();
  vtkCamera* camera = scene.view->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(0, 0, 0);
  // Only the direction of this position matters, as ResetCamera then moves the camera along it
  // until everything visible fits.
  camera->SetPosition(25, -40, 30);
  camera->SetViewUp(0, 0, 1);
  scene.view->GetRenderer()->ResetCamera();
  scene.Render();
  // save returns false if the picture cannot be written. The name has no folder, so it lands in
  // the working directory.
  EXPECT_TRUE(static_cast<QOpenGLWidget*>(scene.view)->grabFramebuffer().save("denture_base.png"));
  // The upper model is shown again because the next contour is drawn on it.
  scene.upperModel->GetActor()->VisibilityOn();
  // With a base there is no contour to edit, so the curve has given way to a plain parameter
  // widget. The curve and params from before the rebuild must not be used any more.
  ASSERT_NE(dynamic_cast<xParamsWidget*>(tool->GetSubTool()), nullptr);
  params = BaseParams(*tool);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(Shown(*params), kDeleteOnly);

  // The upper jaw has no base: its curve starts empty; a contour drawn there and not generated
  // is dropped by the switch back.
  tool->GetJawSelector()->InvokeMaxilla();
  // No Settle is needed: a switch of jaw rebuilds the stage before it returns, while generating
  // and deleting wait for the event loop.
  EXPECT_EQ(tool->GetJaw(), 1);
  EXPECT_TRUE(tool->GetJawSelector()->Maxilla.state);
  EXPECT_FALSE(tool->GetJawSelector()->Mandible.state);
  curve = dynamic_cast<xCurveWidget*>(tool->GetSubTool());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 0);
  // Two points on the upper model's top at z = 9, never generated, so nothing stores them in the
  // record.
  scene.Click(tool, -5, 5, 9);
  scene.Click(tool, 5, 5, 9);
  EXPECT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 2);
  tool->GetJawSelector()->InvokeMandible();
  EXPECT_EQ(Shown(*BaseParams(*tool)), kDeleteOnly) << "the lower jaw's base still stands";

  BaseParams(*tool)->InvokeDeleteBase();
  scene.Settle();
  EXPECT_EQ(denture->GetDentureBase(), nullptr);
  // -1 is the id of no base. The mesh has to be gone from the document as well, which the count
  // checks.
  EXPECT_EQ(denture->GetDentureBaseId(), -1);
  EXPECT_EQ(scene.CountKind(xDenture::kBaseKind), 0);
  curve = dynamic_cast<xCurveWidget*>(tool->GetSubTool());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 4) << "the stored contour comes back";
  params = BaseParams(*tool);
  // The panel is a new one, so 0.5 and 2.0 can only have come from the denture's stored
  // parameters.
  EXPECT_FLOAT_EQ(params->GetOffsetValue(), 0.5f);
  EXPECT_FLOAT_EQ(params->GetThicknessValue(), 2.0f);
  EXPECT_EQ(Shown(*params), kCurveControls);

  tool->GetJawSelector()->InvokeMaxilla();
  curve = dynamic_cast<xCurveWidget*>(tool->GetSubTool());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 0) << "the contour not generated was dropped";

  // Clear contour empties the curve.
  tool->GetJawSelector()->InvokeMandible();
  // Clearing acts at once on the curve that is open, so the count is checked without running the
  // event loop.
  BaseParams(*tool)->InvokeClearContour();
  EXPECT_EQ(dynamic_cast<xCurveWidget*>(tool->GetSubTool())->GetControlPoints()->GetNumberOfPoints(), 0);
}

TEST(DentureTool, TheFinishingValuesGoStraightIntoTheRecord) {
  DentureScene<xDentureReconstruction> scene;
  xDenture* denture = scene.record.GetDenture(0);
  ASSERT_NE(denture, nullptr);
  // The stored values differ from the default teeth offset of 0.2, and the coping flag is on, so a
  // panel that showed defaults would be noticed. They are set before Open because the panel takes
  // its values when it is built.
  xDentureParameters stored;
  stored.Offset = 0.4f;
  stored.TeethOffset = 0.3f;
  stored.MinDentureThickness = 0.5f;
  stored.ToothReductionCoping = true;
  denture->SetParameters(stored);
  auto* tool = scene.Open<xDentureWidget>(78, 7);
  ASSERT_NE(tool, nullptr);
  xDentureFinalizeParams* p = nullptr;
  for (const auto& pair : tool->GetParameterObjects())
    if (auto* f = qobject_cast<xDentureFinalizeParams*>(pair.second)) p = f;
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->GetTeethOffsetValue(), 0.3f);
  EXPECT_FLOAT_EQ(p->GetMinDentureThicknessValue(), 0.5f);
  EXPECT_TRUE(p->GetToothReductionCopingValue());

  // No action has to be invoked here: the setter itself writes into the record, unlike the base
  // step, where the values wait for "Generate Base".
  p->SetTeethOffset(0.6f);
  EXPECT_FLOAT_EQ(denture->GetParameters().TeethOffset, 0.6f);
  p->SetMinDentureThickness(0.1f);
  // 0.1 is raised to the minimum of 0.2, and panel and record have to agree on the raised value.
  EXPECT_FLOAT_EQ(p->GetMinDentureThicknessValue(), 0.2f) << "never below its minimum";
  EXPECT_FLOAT_EQ(denture->GetParameters().MinDentureThickness, 0.2f);
  p->SetToothReductionCoping(false);
  EXPECT_FALSE(denture->GetParameters().ToothReductionCoping);
  // Offset belongs to the base step and is not on this panel. Its stored 0.4 would be lost if the
  // panel wrote a fresh set of parameters instead of changing single fields.
  EXPECT_FLOAT_EQ(denture->GetParameters().Offset, 0.4f) << "the other fields stay";
  EXPECT_FLOAT_EQ(scene.record.GetDenture(1)->GetParameters().TeethOffset, 0.2f) << "the other jaw's stays";
}

TEST(DigitalWaxupTool, TheGingivaBaseIsGeneratedDeletedAndOtherStepsHaveNoStage) {
  DentureScene<xDigitalWaxupReconstruction> scene(false, true);
  vltest::MessageRecorder messages;
  // Steps 3 and 5 are missing from this list because they have a stage and are tested on their
  // own.
  for (int step : {0, 1, 2, 4, 6}) {
    SCOPED_TRACE(step);
    auto* idle = scene.Open<xDigitalWaxupWidget>(79, step);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->GetSubTool(), nullptr);
    // Unlike the denture tool, this one has no jaw selector, so a step without a stage leaves the
    // panel with no group at all.
    EXPECT_TRUE(idle->GetParameterObjects().empty());
    const auto at = scene.Pixel(0, 0, 9);
    EXPECT_FALSE(idle->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr));
    EXPECT_FALSE(idle->OnLeftButtonDown(at[0], at[1], 0, scene.view));
    EXPECT_FALSE(idle->OnLeftButtonUp(at[0], at[1], 0, scene.view));
  }

  auto* tool = scene.Open<xDigitalWaxupWidget>(79, 3);
  ASSERT_NE(tool, nullptr);
  auto* curve = dynamic_cast<xCurveWidget*>(tool->GetSubTool());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(Groups(*tool), std::vector<std::string>{":xDentureBaseParams"}) << "one group with an empty title";
  EXPECT_EQ(Shown(*BaseParams(*tool)), kCurveControls);
  // Only upper teeth were asked for, so the contour goes on the upper model, whose top is at z =
  // 9. The first two points again fall short of the three that are needed.
  scene.Click(tool, -5, -5, 9);
  scene.Click(tool, 5, -5, 9);
  BaseParams(*tool)->InvokeGenerateBase();
  scene.Settle();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_FALSE(scene.record.HasDentureBase());
  scene.Click(tool, 5, 5, 9);
  scene.Click(tool, -5, 5, 9);
  BaseParams(*tool)->InvokeGenerateBase();
  EXPECT_EQ(tool->GetSubTool(), curve) << "rebuilt once the action has returned";
  scene.Settle();
  ASSERT_TRUE(scene.record.HasDentureBase()) << scene.record.GetDenture()->GetLastMessage().toStdString();
  double bounds[6];
  scene.record.GetDenture()->GetDentureBase()->GetMesh()->GetBounds(bounds);
  // The offset was not touched, so its default of 0.3 applies: 9 + 0.3 = 9.3.
  EXPECT_NEAR(bounds[4], 9.3, 0.35) << "the default offset above the upper model's top";
  EXPECT_EQ(Shown(*BaseParams(*tool)), kDeleteOnly);
  EXPECT_EQ(Groups(*tool), std::vector<std::string>{":xDentureBaseParams"});

  BaseParams(*tool)->InvokeDeleteBase();
  scene.Settle();
  EXPECT_FALSE(scene.record.HasDentureBase());
  EXPECT_EQ(scene.CountKind(xDenture::kBaseKind), 0);
  curve = dynamic_cast<xCurveWidget*>(tool->GetSubTool());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetControlPoints()->GetNumberOfPoints(), 4) << "the stored contour comes back";
}

TEST(DigitalWaxupTool, TheGingivalStepEditsTheCurveOfEveryToothWithAMesh) {
  DentureScene<xDigitalWaxupReconstruction> scene(true, true);
  const double box[6] = {-1, 1, -1, 1, 0, 2};
  // Every tooth gets a mesh and a margin line here, so a missing curve could only come from a jaw
  // filter.
  for (const auto& tooth : scene.record.GetTeeth()) {
    xMeshLabel* mesh = scene.AddWithId(CADViewScene::BoxMesh(box), 3);
    scene.record.SetToothMesh(*tooth, mesh->GetId());
    tooth->GetMarginLine(0)->SetLinePoints({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  }
  auto* tool = scene.Open<xDigitalWaxupWidget>(79, 5);
  ASSERT_NE(tool, nullptr);
  auto* curves = dynamic_cast<xCurvesModifyWidget*>(tool->GetSubTool());
  ASSERT_NE(curves, nullptr);
  // 16, 36 and 46 give three curves. The denture tool in its curve step would leave out those of
  // the jaw not selected.
  EXPECT_EQ(curves->GetCurveWidgets().size(), 3u) << "both jaws: no jaw filter";
}
