// The insert direction tool (44) in a CAD 3D view looking down on two crown bottoms (spheres of
// radius 2 at x = -5 and x = 5, arrows pointing up at the viewer): hovering lights the head under
// the cursor, a drag turns that arrow about its base and is one undo step at the release, the
// tool's "Set Insert Direction From View" turns every arrow as one undo step, and held right or
// middle buttons leave the arrows alone; in the step with the undercut preview each crown is drawn
// through its preview in the overlay renderer, unchanged during a drag and turned at its release.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "CADViewHost.h"
#include "x3DArrowRepresentation.h"
#include "xCrownBridgeInsertDirectionsParams.h"
#include "xCrownBridgeInsertDirectionsWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndercutPreview.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkWindowToImageFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A reconstruction whose direction objects are the test's.
struct DirectionsReconstruction : xCrownBridgeReconstruction {
  DirectionsReconstruction() : xCrownBridgeReconstruction("B", "g", 0) {}
  using xCrownBridgeReconstruction::GetInsertDirectionObjects;
  // Overriding one overload would hide the base class's others from name lookup, which the using
  // declaration above prevents. The argument is ignored, so each call gets the same list.
  ObjectList GetInsertDirectionObjects(int) override { return objects; }
  bool ShowUndercutPreview() override { return preview; }
  ObjectList objects;
  bool preview = false;
};

// Members are built in declaration order and destroyed in reverse. The destructor's body closes
// the tool before any member goes, so the reconstruction and the labels it was opened on are still
// there. A test that needs another setting changes r and calls OpenTool again.
struct InsertDirectionView : ::testing::Test {
  InsertDirectionView() {
    InstallToolFactory(runtime.mode.get());
    host.LookDown();
    for (int k = 0; k < 2; ++k) {
      const double centre[3] = {k ? 5.0 : -5.0, 0.0, 0.0};
      auto label = std::make_shared<xMeshLabel>(QString("crown %1").arg(k), 0, k + 1, SphereMesh(2.0, 24, centre), false);
      const double up[3] = {0, 0, 1};
      label->SetUndercutDir(up);
      labels.push_back(label);
      r.objects.push_back(label.get());
    }
    runtime.document->GetObjects() = {labels[0], labels[1]};
    OpenTool();
  }
  void OpenTool() {
    xObject bag;
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
    runtime.mode->SetTool(44, nullptr, &bag);
    // The pointer is null if another widget, or none, is active, so the tests assert it before
    // they use Arrow or Move.
    tool = dynamic_cast<xCrownBridgeInsertDirectionsWidget*>(runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 0);
    host.Render();
  }
  ~InsertDirectionView() override { runtime.mode->SetTool(0); }

  xInsertDirectionWidget& Arrow(int k) const { return *tool->GetDirectionWidgets()[size_t(k)]; }
  // The direction stored in the label, as against the tip of the arrow on screen. Comparing the
  // two shows when a drag is written to the model.
  std::array<double, 3> Dir(int k) const {
    std::array<double, 3> d{};
    labels[size_t(k)]->GetUndercutDir(d.data());
    return d;
  }
  // Both positions are the same point, a move without travel. The drags below pass the press point
  // as the second pair.
  void Move(const std::array<int, 2>& p) { tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, host.view, nullptr); }

  // A member rather than a call in the constructor's body, because that body runs only after
  // runtime and host have been built, and Qt needs the application before any widget.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost host;
  DirectionsReconstruction r;
  std::vector<std::shared_ptr<xMeshLabel>> labels;
  xCrownBridgeInsertDirectionsWidget* tool = nullptr;
};

// How many vertices of the sphere the preview shows seen (255) against those whose normal, away
// from the silhouette, faces along d: equal when the preview was computed along d.
std::array<int, 2> SeenAgainstFacing(xMeshLabel& label, const double d[3]) {
  vtkPolyData* mesh = label.GetMesh();
  vtkDataArray* values = mesh->GetPointData()->GetArray("Undercut");
  if (!values) return {{-1, -1}};
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  // Splitting would duplicate points along sharp edges. Without it the output keeps the mesh's
  // points in their order, so index i means the same vertex in both arrays.
  normals->SplittingOff();
  normals->Update();
  vtkDataArray* n = normals->GetOutput()->GetPointData()->GetNormals();
  std::array<int, 2> counts{{0, 0}};
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double along = vtkMath::Dot(n->GetTuple3(i), d);
    // With d of length 1 this is the cosine between normal and direction, so vertices whose
    // normals lie within about 3 degrees of the silhouette are left out of both counts.
    if (std::abs(along) < 0.05) continue;
    counts[0] += values->GetTuple1(i) == 255.0 ? 1 : 0;
    counts[1] += along > 0 ? 1 : 0;
  }
  return counts;
}

}  // namespace

TEST_F(InsertDirectionView, ThePreviewDrawsEachCrownAndTurnsWithTheArrowAtTheRelease) {
  r.preview = true;
  // The fixture has already opened the tool with the preview off, so it is closed and opened again
  // with the flag set.
  runtime.mode->SetTool(0);
  OpenTool();
  ASSERT_NE(tool, nullptr);
  xUndercutPreview* preview = Arrow(1).GetUndercutPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(host.view->FindRendererOfProp(preview->GetOverlayActor()), host.view->GetRenderer(true));
  EXPECT_EQ(labels[1]->GetActor()->GetVisibility(), 0);
  const double up[3] = {0, 0, 1};
  const auto atStart = SeenAgainstFacing(*labels[1], up);
  EXPECT_EQ(atStart[0], atStart[1]);
  // The arrow runs from (5, 0, -7) to (5, 0, 7). Pulling the head to x = 12 gives (7, 0, 14),
  // whose x is 0.45 at length 1, above the 0.3 asked for after the release.
  const auto head = host.Pixel(5, 0, 7), to = host.Pixel(12, 0, 7);
  Move(head);
  tool->OnLeftButtonDown(head[0], head[1], 0, host.view);
  tool->OnMouseMove(to[0], to[1], head[0], head[1], 0, host.view, nullptr);
  EXPECT_EQ(SeenAgainstFacing(*labels[1], up), atStart) << "the preview waits for the release";
  tool->OnLeftButtonUp(to[0], to[1], 0, host.view);
  const std::array<double, 3> turned = Dir(1);
  EXPECT_GT(turned[0], 0.3);
  const auto atRelease = SeenAgainstFacing(*labels[1], turned.data());
  EXPECT_EQ(atRelease[0], atRelease[1]);
  EXPECT_NE(atRelease, atStart);
  // Both crowns are the same sphere mesh at different centres, so crown 1's count at the start
  // also holds for crown 0.
  EXPECT_EQ(SeenAgainstFacing(*labels[0], up)[0], atStart[0]) << "the other crown's preview stays";
  // A side view of both crowns in their previews, kept for looking at.
  host.view->GetCamera()->SetPosition(0, -50, 10);
  host.Render();
  vtkNew<vtkWindowToImageFilter> grab;
  grab->SetInput(host.view->GetRenderWindow());
  grab->ReadFrontBufferOff();
  grab->Update();
  vtkNew<vtkPNGWriter> writer;
  writer->SetFileName((vltest::TestOutputFolder("insert_directions") + "/undercut_preview.png").toUtf8().constData());
  writer->SetInputConnection(grab->GetOutputPort());
  writer->Write();
  // Closing the tool has to take back what the preview did to the label: its own actor shows again
  // and the "Undercut" array leaves its mesh.
  runtime.mode->SetTool(0);
  tool = nullptr;
  EXPECT_EQ(labels[1]->GetActor()->GetVisibility(), 1);
  EXPECT_EQ(labels[1]->GetMesh()->GetPointData()->GetArray("Undercut"), nullptr);
}

TEST_F(InsertDirectionView, TheArrowsStandOnTheirBoxesAlongTheStoredDirection) {
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetDirectionWidgets().size(), 2u);
  // The box of a radius-2 sphere grown by 5: base 7 below, tip 7 above the centre.
  EXPECT_NEAR(Arrow(1).GetBase()[2], -7.0, 1e-6);
  EXPECT_NEAR(Arrow(1).GetTip()[2], 7.0, 1e-6);
  EXPECT_NEAR(Arrow(1).GetBase()[0], 5.0, 1e-6);
  EXPECT_NEAR(Arrow(1).GetLength(), 14.0, 1e-6);
  // The title is "Crown " and the label's name, here "crown 0", hence the doubled word.
  EXPECT_EQ(Arrow(0).GetTitle(), QString("Crown crown 0"));
}

TEST_F(InsertDirectionView, HoverLightsTheHeadUnderTheCursorOnly) {
  ASSERT_NE(tool, nullptr);
  Move(host.Pixel(5, 0, 7));
  EXPECT_TRUE(Arrow(1).IsHovered());
  EXPECT_FALSE(Arrow(0).IsHovered());
  Move(host.Pixel(0, 6, 7));
  EXPECT_FALSE(Arrow(1).IsHovered());
}

TEST_F(InsertDirectionView, ADragTurnsTheArrowAboutItsBaseAndIsOneUndoStep) {
  ASSERT_NE(tool, nullptr);
  xUndoManager* undo = GetUndoManager();
  const int groups = undo->GetGroupCount();
  const auto head = host.Pixel(5, 0, 7), to = host.Pixel(8, 0, 7);
  Move(head);
  tool->OnLeftButtonDown(head[0], head[1], 0, host.view);
  EXPECT_TRUE(Arrow(1).IsDragging());
  tool->OnMouseMove(to[0], to[1], head[0], head[1], 0, host.view, nullptr);
  // During the drag only the arrow moves.
  EXPECT_NEAR(Arrow(1).GetTip()[0], 8.0, 0.1);
  // The label still holds the old direction here. It changes only with the release, so the moves
  // in between add nothing to undo.
  EXPECT_NEAR(Dir(1)[2], 1.0, 1e-9);
  tool->OnLeftButtonUp(to[0], to[1], 0, host.view);
  EXPECT_NEAR(Arrow(1).GetBase()[2], -7.0, 1e-9);
  // From the base (5, 0, -7) to the pointer (8, 0, 7) is (3, 0, 14), of length 14.32, so the
  // direction is about (0.21, 0, 0.98). The 0.01 below leaves room for rounding to whole pixels.
  const double expected[3] = {3.0 / std::sqrt(9.0 + 196.0), 0.0, 14.0 / std::sqrt(9.0 + 196.0)};
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(Dir(1)[size_t(a)], expected[a], 0.01);
  EXPECT_NEAR(Dir(0)[2], 1.0, 1e-9);
  ASSERT_EQ(undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(undo->GetGroup(groups)->GetName(), "Change Insert Direction");
  ASSERT_TRUE(undo->Undo());
  EXPECT_NEAR(Dir(1)[0], 0.0, 1e-9);
  EXPECT_NEAR(Arrow(1).GetTip()[2], 7.0, 1e-9);
  ASSERT_TRUE(undo->Redo());
  EXPECT_NEAR(Dir(1)[0], expected[0], 0.01);
}

TEST_F(InsertDirectionView, APressBesideEveryHeadStartsNoDragAndNoStep) {
  ASSERT_NE(tool, nullptr);
  const int groups = GetUndoManager()->GetGroupCount();
  const auto beside = host.Pixel(0, 6, 0);
  Move(beside);
  tool->OnLeftButtonDown(beside[0], beside[1], 0, host.view);
  tool->OnLeftButtonUp(beside[0], beside[1], 0, host.view);
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groups);
}

TEST_F(InsertDirectionView, HeldRightOrMiddleButtonsLeaveTheArrowsAlone) {
  ASSERT_NE(tool, nullptr);
  const auto head = host.Pixel(5, 0, 7);
  for (int button = 0; button < 2; ++button) {
    if (button == 0)
      tool->OnRightButtonDown(head[0], head[1], 0, host.view);
    else
      tool->OnMiddleButtonDown(head[0], head[1], 0, host.view);
    // The cursor is on the head, which would light without a held button. Each round releases its
    // button, so the middle button is tested alone.
    Move(head);
    EXPECT_FALSE(Arrow(1).IsHovered());
    if (button == 0)
      tool->OnRightButtonUp(head[0], head[1], 0, host.view);
    else
      tool->OnMiddleButtonUp(head[0], head[1], 0, host.view);
  }
}

TEST_F(InsertDirectionView, AllArrowsFromTheViewAreOneUndoStep) {
  ASSERT_NE(tool, nullptr);
  vtkCamera* camera = host.view->GetCamera();
  // The camera's offset from the origin, (0, -30, 30), is (0, -0.707, 0.707) at length 1. That is
  // the direction towards the viewer, expected of both crowns below.
  camera->SetPosition(0, -30, 30);
  xUndoManager* undo = GetUndoManager();
  const int groups = undo->GetGroupCount();
  // The cast is unchecked: it relies on the tool listing its directions parameters first.
  static_cast<xCrownBridgeInsertDirectionsParams*>(tool->GetParameterObjects().front().second)
      ->InvokeSetInsertDirectionFromView();
  ASSERT_EQ(undo->GetGroupCount(), groups + 1);
  // One record for each crown in the one group, so a single Undo turns both back.
  EXPECT_EQ(undo->GetGroup(groups)->GetRecordCount(), 2);
  const double s = 1.0 / std::sqrt(2.0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(Dir(k)[1], -s, 1e-9);
    EXPECT_NEAR(Dir(k)[2], s, 1e-9);
    // The stored length places the tip.
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(Arrow(k).GetBase(), Arrow(k).GetTip())), 14.0, 1e-9);
  }
  ASSERT_TRUE(undo->Undo());
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(Dir(k)[2], 1.0, 1e-9);
  ASSERT_TRUE(undo->Redo());
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(Dir(k)[2], s, 1e-9);
}
