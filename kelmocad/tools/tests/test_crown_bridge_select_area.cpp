// The area brush of a crown-and-bridge reconstruction on its model (a fine box): hovering shows
// the footprint and leaves no trace, a held left button marks, Control unmarks, Shift with
// Control marks; Shift with the wheel sizes the brush within 1 to 15; "Reset Area" clears; the
// marks are the reconstruction's own array and stay after the tool.
#include "../../reconstruction/tests/BridgeFixture.h"
#include "xCrownBridgeSelectAreaWidget.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <string>

namespace {

struct AreaScene {
  BridgeFixture f{false};
  xObject bag;
  vtkSmartPointer<vtkUnsignedCharArray> marks = vtkSmartPointer<vtkUnsignedCharArray>::New();

  AreaScene() {
    // A model fine enough for a footprint of many points (edges of about 0.5).
    const double centre[3] = {0, 0, 0};
    auto model = std::make_shared<xMeshLabel>("Model", 0, 1, SphereMesh(10, 128, centre), false);
    f.runtime.document->AddObject(model, false);
    f.r.AddObjectId(1);
    InstallToolFactory(f.runtime.mode.get());
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.r)));
    marks->SetName("ApproximalArea");
    marks->SetNumberOfValues(Model()->GetMesh()->GetNumberOfPoints());
    marks->FillValue(0);
    f.r.AreaScalars["ApproximalArea"] = marks;
  }
  ~AreaScene() { f.runtime.mode->ReleaseTools(); }
  xMeshLabel* Model() const { return f.Label(1); }
  xCrownBridgeSelectAreaWidget* Open(int id) {
    f.runtime.mode->SetTool(id, nullptr, &bag);
    return dynamic_cast<xCrownBridgeSelectAreaWidget*>(f.runtime.mode->GetActiveWidget());
  }
  vtkIdType Marked() const {
    vtkIdType count = 0;
    for (vtkIdType i = 0; i < marks->GetNumberOfValues(); ++i) count += marks->GetValue(i) == 1;
    return count;
  }
  // How many marks hold each value of interest.
  std::string Census() const {
    int counts[4] = {0, 0, 0, 0};
    for (vtkIdType i = 0; i < marks->GetNumberOfValues(); ++i) {
      const int v = marks->GetValue(i);
      ++counts[v == 0 ? 0 : v == 1 ? 1 : v == 100 ? 2 : 3];
    }
    return std::to_string(counts[1]) + " marked, " + std::to_string(counts[2]) + " hovered, " +
           std::to_string(counts[3]) + " hovered and marked";
  }
};

}  // namespace

TEST(CrownBridgeSelectArea, TheBrushMarksUnmarksAndLeavesNoTrace) {
  AreaScene s;
  xCrownBridgeSelectAreaWidget* tool = s.Open(47);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Select Area");
  ASSERT_EQ(tool->GetAreaObject(), s.Model());
  vtkPolyData* mesh = s.Model()->GetMesh();
  EXPECT_EQ(mesh->GetPointData()->GetArray("ApproximalArea"), s.marks.Get()) << "painted in place";
  const vtkIdType seed = 0;

  // Hover: the footprint is lifted by 100, and cleared before the next event.
  tool->BrushAt(seed, 0);
  const std::string hovered = s.Census();
  EXPECT_NE(hovered, "0 marked, 0 hovered, 0 hovered and marked");
  tool->ClearBrushHighlight();
  EXPECT_EQ(s.Census(), "0 marked, 0 hovered, 0 hovered and marked");

  const struct {
    int modifiers;
    bool marks;
  } strokes[] = {{0, true}, {3, false}, {4, true}, {1, true}, {3, false}};
  tool->OnLeftButtonDown(0, 0, 0, nullptr);  // no view: only the button is held
  for (const auto& stroke : strokes) {
    SCOPED_TRACE(stroke.modifiers);
    tool->ClearBrushHighlight();
    tool->BrushAt(seed, stroke.modifiers);
    tool->ClearBrushHighlight();
    EXPECT_EQ(s.Marked() > 0, stroke.marks);
  }
  tool->OnLeftButtonUp(0, 0, 0, nullptr);

  tool->OnLeftButtonDown(0, 0, 0, nullptr);
  tool->BrushAt(seed, 0);
  tool->OnLeftButtonUp(0, 0, 0, nullptr);
  tool->ClearBrushHighlight();
  const std::string marked = s.Census();
  tool->GetParams()->InvokeResetArea();
  EXPECT_EQ(s.Census(), "0 marked, 0 hovered, 0 hovered and marked");

  // The marks outlive the tool; the model's mesh no longer carries them.
  tool->OnLeftButtonDown(0, 0, 0, nullptr);
  tool->BrushAt(seed, 0);
  s.f.runtime.mode->SetTool(0);
  EXPECT_EQ(s.Census(), marked) << "the brush offset is gone, the marks stay";
  EXPECT_EQ(mesh->GetPointData()->GetArray("ApproximalArea"), nullptr);
}

TEST(CrownBridgeSelectArea, ShiftAndTheWheelSizeTheBrushWithinItsRange) {
  AreaScene s;
  xCrownBridgeSelectAreaWidget* tool = s.Open(47);
  ASSERT_NE(tool, nullptr);
  xRangeParam<float>& size = tool->GetParams()->ToolSize;
  const struct {
    double delta;
    int modifiers;
    bool consumed;
    float size;
  } steps[] = {{1, 1, true, 11.0f}, {-1, 1, true, 10.0f}, {1, 0, false, 10.0f}, {1, 3, false, 10.0f},
               {9, 1, true, 15.0f}, {-20, 1, true, 1.0f}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.delta << " with " << step.modifiers);
    EXPECT_EQ(tool->OnMouseWheel(step.delta, step.modifiers, nullptr), step.consumed);
    EXPECT_FLOAT_EQ(size.GetValue(), step.size);
  }
  // A smaller brush gathers fewer points.
  tool->BrushAt(0, 0);
  const std::string small = s.Census();
  tool->ClearBrushHighlight();
  size.Set(15.0f);
  tool->BrushAt(0, 0);
  EXPECT_NE(s.Census(), small);
}

TEST(CrownBridgeSelectArea, ThePonticAreaFallsBackToTheModelAndTheLabelTitlesTheTool) {
  AreaScene s;
  s.bag.SetProperty("Label", QStringLiteral("Pontic Area"));
  xCrownBridgeSelectAreaWidget* tool = s.Open(48);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetAreaName(), "PonticArea");
  EXPECT_EQ(tool->GetAreaObject(), s.Model()) << "no gingiva";
  EXPECT_EQ(tool->GetTitle(), "Pontic Area");
  // Without the reconstruction's array nothing is painted and Reset does nothing.
  tool->BrushAt(0, 0);
  tool->GetParams()->InvokeResetArea();
  EXPECT_EQ(s.Model()->GetMesh()->GetPointData()->GetArray("PonticArea"), nullptr);
  // No antagonist: the occlusal brush has no object and no overlay.
  xCrownBridgeSelectAreaWidget* occlusal = s.Open(46);
  ASSERT_NE(occlusal, nullptr);
  EXPECT_EQ(occlusal->GetAreaObject(), nullptr);
  EXPECT_EQ(occlusal->GetOverlayActor(), nullptr);
  EXPECT_FALSE(occlusal->OnMouseMove(0, 0, 0, 0, 0, nullptr, nullptr));
}
