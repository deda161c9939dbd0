// The margin line editor driven through the margin lines tool in a CAD view, as a user does it:
// clicks on a die's margin crease place seeds, a seed is dragged along the crease and another
// deleted with Ctrl, the delete is undone, Return goes on to the correction and Return again
// cuts the patch.  The fit circle by the pointer over a scan body's rim: a move shows the ring, a
// press writes it.  Each stage is saved for a person to look at.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../reconstruction/crownbridge/tests/ShoulderDie.h"
#include "../RimCylinder.h"

#include "TestSupport.h"
#include "xCrownBridgeReconstruction.h"
#include "xCurveWidget.h"
#include "xMarginLine.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineWidget.h"
#include "xMarginLinesWidget.h"
#include "xMeshFitCircleWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

void Save(xViewWidget* view, const char* name) {
  view->GetRenderWindow()->Render();
  vtkNew<vtkWindowToImageFilter> grab;
  grab->SetInput(view->GetRenderWindow());
  grab->ReadFrontBufferOff();
  grab->Update();
  vtkNew<vtkPNGWriter> writer;
  writer->SetFileName((vltest::TestOutputFolder("margin_line_editor") + "/" + name).toUtf8().constData());
  writer->SetInputConnection(grab->GetOutputPort());
  writer->Write();
}

double WorstDistanceToCrease(vtkPoints* points) {
  double worst = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    const double* p = points->GetPoint(i);
    worst = std::max(worst, std::hypot(std::hypot(p[0], p[1]) - shoulderdie::kMarginRadius, p[2]));
  }
  return worst;
}

}  // namespace

TEST(MarginLineEditorView, SeedsDragDeleteUndoCorrectAndFinalizeByMouseAndKeys) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  QWidget window;
  window.resize(600, 600);
  auto layout = std::make_unique<xViewLayout>(0, &window);
  *GetViewLayoutSlot() = layout.get();
  layout->SetLayoutType(0, false, nullptr);
  layout->SetViewport(0, 0, 600, 600);
  window.show();
  vltest::Settle();
  xViewWidget* view = layout->GetView(0);
  ASSERT_NE(view, nullptr);

  auto die = std::make_shared<xMeshLabel>("die", 0, 1, shoulderdie::Die(), false);
  runtime.document->GetObjects() = {die};
  view->AddProp(die->GetActor(), 0);
  xCrownBridgeReconstruction r("B", "", 0);
  r.AddObjectId(1);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(4, 6, QString(), 0));
  r.AddTeeth(std::move(teeth));
  xToothInfo* tooth = r.GetTeeth()[0].get();

  {
    xObject bag{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", 0}}};
    xMarginLinesWidget tool(&bag);
    tool.SelectTooth(tooth);
    auto* editor = dynamic_cast<xMarginLineWidget*>(tool.GetEditTool());
    ASSERT_NE(editor, nullptr);
    xMarginLineDetectionWidget* seeds = editor->GetDetectionTool();
    ASSERT_NE(seeds, nullptr);
    view->SetOrientationPreset(4);
    tool.OnViewEvent(view, 0);
    view->GetRenderer()->ResetCamera();
    view->GetRenderWindow()->Render();

    // From above the crease is the die's outline: the pointer goes onto the shoulder just inside
    // it, nearer to the crease vertex than to the next ring.
    const auto display = [&](int k, int d[2]) {
      const double a = 2 * M_PI * k / shoulderdie::kRing, r = shoulderdie::kMarginRadius - 0.08;
      double p[3] = {r * std::cos(a), r * std::sin(a), 0.0}, out[3];
      view->WorldToDisplay(p, out);
      d[0] = int(std::lround(out[0]));
      d[1] = int(std::lround(out[1]));
    };
    const auto click = [&](int k, int modifiers) {
      int d[2];
      display(k, d);
      tool.OnMouseMove(d[0], d[1], d[0], d[1], 0, view, nullptr);
      const bool consumed = tool.OnLeftButtonDown(d[0], d[1], modifiers, view);
      tool.OnLeftButtonUp(d[0], d[1], modifiers, view);
      return consumed;
    };
    const int q = shoulderdie::kRing / 4;
    for (int k : {3, q + 5, 2 * q - 2, 3 * q + 1}) EXPECT_TRUE(click(k, 0)) << k;
    ASSERT_EQ(seeds->GetSeeds()->GetNumberOfPoints(), 4);
    EXPECT_LT(WorstDistanceToCrease(seeds->GetCurvePoints()), 0.1);
    Save(view, "seeds.png");

    // Seed 2 dragged along the crease: hover, press, move with the button held, release.
    int from[2], to[2];
    display(q + 5, from);
    display(q + 12, to);
    tool.OnMouseMove(from[0], from[1], from[0], from[1], 0, view, nullptr);
    EXPECT_EQ(seeds->GetHoveredSeed(), 1);
    EXPECT_TRUE(tool.OnLeftButtonDown(from[0], from[1], 0, view));
    EXPECT_TRUE(seeds->IsDragging());
    tool.OnMouseMove(to[0], to[1], from[0], from[1], 0, view, nullptr);
    tool.OnLeftButtonUp(to[0], to[1], 0, view);
    double moved[3], target[3];
    seeds->GetSeeds()->GetPoint(1, moved);
    die->GetMesh()->GetPoint(shoulderdie::RingVertex(shoulderdie::kMarginRow, q + 12), target);
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(moved, target)), 0.15);
    EXPECT_LT(WorstDistanceToCrease(seeds->GetCurvePoints()), 0.1);

    // Ctrl and a click on seed 4 deletes it; undo brings it back.
    EXPECT_TRUE(click(3 * q + 1, 3));
    EXPECT_EQ(seeds->GetSeeds()->GetNumberOfPoints(), 3);
    ASSERT_TRUE(runtime.undo->Undo());
    EXPECT_EQ(seeds->GetSeeds()->GetNumberOfPoints(), 4);
    Save(view, "seeds_dragged_and_undone.png");

    // Return: the correction phase on the curve; Return again: the patch.
    EXPECT_TRUE(tool.OnKeyPress("Return", 0, view));
    ASSERT_EQ(editor->GetPhase(), 1);
    EXPECT_EQ(tool.GetTitle(), "Correct margin line");
    ASSERT_NE(editor->GetCurveTool(), nullptr);
    EXPECT_FALSE(seeds->IsEnabled()) << "the seeds leave the view with their phase";
    editor->OnViewEvent(view, 0);
    Save(view, "correction.png");
    EXPECT_TRUE(tool.OnKeyPress("Return", 0, view));
    EXPECT_TRUE(tooth->HasMarginMesh(0));
    EXPECT_FALSE(tool.HasEditTool()) << "Finalize ends the editor";
    tool.OnViewEvent(view, 0);
    Save(view, "finalized.png");
    const xMarginLine* line = tooth->GetMarginLine(0);
    EXPECT_LT(WorstDistanceToCrease(line->GetLine()->GetPoints()), 0.1);
    EXPECT_EQ(line->GetSeeds()->GetNumberOfPoints(), 4);
  }
  *GetViewLayoutSlot() = nullptr;
}

TEST(MarginLineEditorView, FitCirclePreviewsOnMoveAndWritesOnPress) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  QWidget window;
  window.resize(500, 500);
  auto layout = std::make_unique<xViewLayout>(0, &window);
  *GetViewLayoutSlot() = layout.get();
  layout->SetLayoutType(0, false, nullptr);
  layout->SetViewport(0, 0, 500, 500);
  window.show();
  vltest::Settle();
  xViewWidget* view = layout->GetView(0);
  ASSERT_NE(view, nullptr);
  {
    auto body = std::make_shared<xMeshLabel>("body", 0, 1, rimcylinder::Cylinder(), false);
    runtime.document->GetObjects() = {body};
    view->AddProp(body->GetActor(), 0);
    xMarginLine record;
    xObject bag{{{"ModelLabel", vl::cad::AddressParam(body.get())}, {"MarginLine", vl::cad::AddressParam(&record)}}};
    xMeshFitCircleWidget fit(&bag);
    float reported = 0;
    fit.onCommitted = [&](float r) { reported = r; };
    // From the front, a little above, so that the rim and the wall below it are both in sight.
    view->SetOrientationPreset(0);
    view->GetRenderer()->ResetCamera();
    view->GetCamera()->Elevation(20);
    view->GetRenderer()->ResetCamera();
    fit.OnViewEvent(view, 0);
    view->GetRenderWindow()->Render();

    const double a = -M_PI / 2 + 0.02;
    const double onWall[3] = {rimcylinder::kRadius * std::cos(a), rimcylinder::kRadius * std::sin(a),
                              rimcylinder::kTop - 0.05};
    double d[3];
    view->WorldToDisplay(onWall, d);
    const int x = int(std::lround(d[0])), y = int(std::lround(d[1]));
    EXPECT_TRUE(fit.OnMouseMove(x, y, x, y, 0, view, nullptr));
    EXPECT_TRUE(fit.GetRingActor()->GetVisibility());
    EXPECT_NEAR(fit.GetRadius(), rimcylinder::kRadius, 1e-4);
    EXPECT_FALSE(record.IsDefined()) << "a move only shows the ring";
    Save(view, "fit_circle_preview.png");
    EXPECT_TRUE(fit.OnLeftButtonDown(x, y, 0, view));
    fit.OnLeftButtonUp(x, y, 0, view);
    EXPECT_NEAR(reported, rimcylinder::kRadius, 1e-4);
    EXPECT_EQ(record.GetLine()->GetNumberOfPoints(), 125);
    EXPECT_FALSE(fit.OnLeftButtonDown(2, 2, 0, view)) << "beside the body the camera gets the press";
    fit.OnLeftButtonUp(2, 2, 0, view);
  }
  *GetViewLayoutSlot() = nullptr;
}
