// The shrinking abutments tool (71) in a CAD 3D view looking down on two abutment shrinks that a
// read project gave a custom abutment reconstruction (capsules along x at y = 4 and y = -4):
// "Shrink All" builds both work meshes and drops their sculpt steps, a click on a work mesh
// selects its shrink, Flat Top shows the plane's arrow, dragging the ball moves the plane along
// its normal and dragging the head turns it no further than 30 degrees from the axis, each drag
// one undo step "Flat Plane"; "Shrink Selected" rebuilds the selected shrink alone, and pressing
// the open modelation action again closes its sub-tool.  Shrinks read with their lower boundary
// (the ring at x = 2) and cut volume come out of "Shrink All" tapered, trimmed and ending on that
// boundary; a shrink that cannot be made keeps its body and the user is told.  The selected
// shrink's tooth number (teeth 11 and 12) is drawn over it and follows the camera.  The actions
// as one state table, and the selection and plane drag through the view's own mouse events.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../reconstruction/tests/CapsuleShrinkFixture.h"
#include "../../../reconstruction/tests/RecordProjectIO.h"
#include "CADViewHost.h"
#include "TestSupport.h"
#include "x3DArrowRepresentation.h"
#include "xAbutmentShrink.h"
#include "xCustomAbutmentReconstruction.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xReconstructionParam.h"
#include "xSaveProject.h"
#include "xShrinkingAbutmentsParams.h"
#include "xShrinkingAbutmentsWidget.h"
#include "xToolFactory.h"
#include "xToothInfo.h"
#include "xToothNumberLabel.h"
#include "xUndoData.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkFeatureEdges.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextActor.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <map>

namespace {

// An undo step without effect. Tests put it on the stack under a name such as "Sculpt" and a
// shrink's work label, then read GetUndoText to see whether the tool has withdrawn it.
struct NoUndo : xUndoData {
  void Undo() override {}
  void Redo() override {}
};

// The constructor writes two shrinks to a project, reads them back and opens tool 71 on the
// result. If the tool does not open, the pointer stays null without a failure here, which is why
// the tests begin with ASSERT_NE(tool, nullptr).
struct ShrinkingAbutmentsView : ::testing::Test {
  explicit ShrinkingAbutmentsView(bool withBoundary = false) {
    InstallToolFactory(runtime.mode.get());
    host.LookDown();
    // The shrinks arrive as a read project brings them.
    xSaveProject project(folder.path(), "p", 3);
    QDomDocument doc;
    QDomElement root = doc.createElement("Reconstructions");
    doc.appendChild(root);
    xCustomAbutmentReconstruction written;
    QDomElement element = written.WriteData(doc, root, &project);
    QDomElement holder = doc.createElement("AbutmentShrinks");
    element.appendChild(holder);
    // Keyed by tooth Id: 0 is tooth 11 (at y = 4), 1 is tooth 12 (at y = -4).
    for (int tooth : {0, 1}) {
      xAbutmentShrink shrink;
      capsule::FillVolume(shrink.GetShrinkVolume());
      if (withBoundary) {
        capsule::FillBottomBoundary(shrink.GetBottomBoundaryEdges());
        capsule::FillCutVolume(shrink.GetCutVolume());
      }
      // Both shrinks hold the same capsule in local coordinates and only this transform sets them
      // apart, so a click at y = 4 or y = -4 tells which one was meant.
      vtkNew<vtkTransform> place;
      place->Translate(0, tooth == 0 ? 4 : -4, 0);
      shrink.SetTransform(place, 0);
      shrink.WriteData(doc, holder, &project).setAttribute("Key", tooth);
    }
    // The ASSERT macros return from the function and cannot be used in a constructor, so a failed
    // load is recorded here and the set-up goes on.
    EXPECT_TRUE(LoadRecord({doc.toByteArray(), project.GetData()}, folder.path(), reconstruction));
    xReconstructionRecord::Teeth teeth;
    // The order must match the keys written above: "11" for key 0 and "12" for key 1. The label
    // test relies on it when it expects "12" over the shrink at y = -4.
    for (const char* fdi : {"11", "12"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), QString(), 0));
    reconstruction.AddTeeth(std::move(teeth));
    xObject bag;
    // The property carries a bare address, so the cast to the base is made here, where the real
    // type is known; a base part can lie at another address than the whole object.
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&reconstruction)));
    runtime.mode->SetTool(71, nullptr, &bag);
    tool = dynamic_cast<xShrinkingAbutmentsWidget*>(runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 0);
    host.Render();
  }
  // Closes the tool while the reconstruction it was given by address still exists. Members are
  // destroyed in reverse order, so reconstruction goes before runtime, which holds the mode. A
  // test may already have closed the tool; a second SetTool(0) is fine.
  ~ShrinkingAbutmentsView() override { runtime.mode->SetTool(0); }

  // Dereferences the tool, so it may be used only after the null check and before the tool is
  // closed.
  xShrinkingAbutmentsParams& Params() const { return *tool->GetParams(); }
  // Calls the method by its name through Qt's meta-object, so a misspelt name fails at run time
  // and not when compiling. The ASSERT leaves only this helper; the calling test goes on after a
  // failure.
  void Invoke(QObject* object, const char* method) const { ASSERT_TRUE(QMetaObject::invokeMethod(object, method)); }
  std::array<int, 2> Pixel(const double p[3]) const { return host.Pixel(p[0], p[1], p[2]); }
  // Moves onto the pixel before pressing, as a real pointer would. Nothing is rendered afterwards,
  // so a test that needs the new picture has to render it.
  void Click(const std::array<int, 2>& p) {
    tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, host.view, nullptr);
    tool->OnLeftButtonDown(p[0], p[1], 0, host.view);
    tool->OnLeftButtonUp(p[0], p[1], 0, host.view);
  }
  // Hover onto from, press, move through to (in two steps) and release.
  void Drag(const std::array<int, 2>& from, const std::array<int, 2>& to) {
    tool->OnMouseMove(from[0], from[1], from[0], from[1], 0, host.view, nullptr);
    tool->OnLeftButtonDown(from[0], from[1], 0, host.view);
    const std::array<int, 2> half = {(from[0] + to[0]) / 2, (from[1] + to[1]) / 2};
    // The second pair of coordinates is the previous position. The moves therefore join up: the
    // first runs from "from" to "half", the next from "half" to "to". With x going from 100 to
    // 141, half is 120 by integer division.
    tool->OnMouseMove(half[0], half[1], from[0], from[1], 0, host.view, nullptr);
    tool->OnMouseMove(to[0], to[1], half[0], half[1], 0, host.view, nullptr);
    tool->OnLeftButtonUp(to[0], to[1], 0, host.view);
    host.Render();
  }
  // The view's pixels as last rendered (RGB rows from the bottom).
  std::vector<unsigned char> Grab() const {
    host.Render();
    vtkNew<vtkUnsignedCharArray> pixels;
    const int* size = host.view->GetRenderWindow()->GetSize();
    // The corners are inclusive, hence the size minus one, and the 0 after them asks for the back
    // buffer.
    host.view->GetRenderWindow()->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 0, pixels.Get(), 0);
    const unsigned char* data = pixels->GetPointer(0);
    // Returns a copy, since the VTK array ends with this function. Each pixel takes three bytes,
    // so pixel n starts at 3 * n.
    return {data, data + pixels->GetNumberOfValues()};
  }
  // The angle in degrees between the shrink's axis and the normal of its flat plane. It has no
  // sign, so it tells how far the plane is turned but not to which side.
  double Tilt(const xAbutmentShrink& s) const {
    double u[3], v[3];
    s.GetAxisDirection(u);
    s.GetPlaneNormal(v);
    return vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(u, v));
  }

  // Members are built in the order of their declaration, so this one has to stay first: it brings
  // up the application before the host creates its view.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost host;
  QTemporaryDir folder;
  xCustomAbutmentReconstruction reconstruction;
  // Points to the mode's active widget and does not own it. After SetTool(0) it must not be used,
  // so tests that close the tool and go on set it to null.
  xShrinkingAbutmentsWidget* tool = nullptr;
};

// TEST_F builds its fixture without arguments, so the variant with boundary and cut volume needs a
// type of its own to pass true.
struct BoundedShrinkingAbutmentsView : ShrinkingAbutmentsView {
  BoundedShrinkingAbutmentsView() : ShrinkingAbutmentsView(true) {}
};

}  // namespace

TEST_F(BoundedShrinkingAbutmentsView, ShrinkAllTapersTrimsAndEndsEachAbutmentOnItsBoundary) {
  ASSERT_NE(tool, nullptr);
  xChangeValue(Params(), Params().ShrinkValue, 0.6f, &xShrinkingAbutmentsParams::NotifyShrinkValueChanged);
  xChangeValue(Params(), Params().ShrinkAngle, 9.0f, &xShrinkingAbutmentsParams::NotifyShrinkAngleChanged);
  Invoke(&Params(), "InvokeShrinkAll");
  for (xAbutmentShrink* s : tool->GetShrinks()) {
    vtkPolyData* mesh = s->GetWorkMesh();
    ASSERT_GT(mesh->GetNumberOfPolys(), 100);
    // Set to give only edges used by a single polygon (open rims) or by more than two (faults). A
    // fault away from the boundary ring would thus fail the position checks below as well.
    vtkNew<vtkFeatureEdges> rims;
    rims->SetInputData(mesh);
    rims->BoundaryEdgesOn();
    rims->NonManifoldEdgesOn();
    rims->FeatureEdgesOff();
    rims->ManifoldEdgesOff();
    rims->Update();
    // A closed mesh would give no points, and the loop below would then pass without checking
    // anything.
    ASSERT_GT(rims->GetOutput()->GetNumberOfPoints(), 0);
    for (vtkIdType i = 0; i < rims->GetOutput()->GetNumberOfPoints(); ++i) {
      double p[3];
      rims->GetOutput()->GetPoint(i, p);
      // The capsule lies along x, so x is the place along the axis, and y and z together give the
      // distance from it.
      ASSERT_NEAR(p[0], capsule::kMarginX, 1e-4) << "the rim is the stored boundary (local frame)";
      ASSERT_NEAR(std::hypot(p[1], p[2]), capsule::kRadius, 0.01);
    }
    // 9 degrees: at x = -3 the taper leaves (R - s)(1 - 5 tan 9 / R) of the radius.
    double widest = 0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      // Vertices need not lie exactly at x = -3, so a band of 0.15 to each side is searched and
      // the largest distance kept as the outer wall. Within the band the taper changes the radius
      // by about 0.15 * 0.158 = 0.024 at most, well inside the tolerance of 0.12.
      if (std::abs(p[0] + 3) < 0.15) widest = std::max(widest, std::hypot(p[1], p[2]));
    }
    // The boundary is at x = 2, so x = -3 lies 5 further along. As tan 9 degrees is about 0.158, a
    // wall of radius R leans in by about 0.79 there, and h is the share of R that is left. The
    // shrink value of 0.6 comes off the radius before this scaling.
    const double h = 1 - 5 * std::tan(vtkMath::RadiansFromDegrees(9.0)) / capsule::kRadius;
    EXPECT_NEAR(widest, (capsule::kRadius - 0.6) * h, 0.12);
  }
}

TEST_F(ShrinkingAbutmentsView, AShrinkThatCannotBeMadeKeepsItsBodyAndSaysSo) {
  ASSERT_NE(tool, nullptr);
  // This first run must succeed, because it gives the second shrink the body that it has to keep
  // later.
  Invoke(&Params(), "InvokeShrinkAll");
  xAbutmentShrink* broken = tool->GetShrinks()[1];
  const vtkIdType before = broken->GetWorkMesh()->GetNumberOfPoints();
  ASSERT_GT(before, 0);
  // Empties the source volume, so the next run has nothing to build this work mesh from, while the
  // first shrink still has its own.
  broken->GetShrinkVolume()->Initialize();
  vltest::MessageRecorder messages;
  Invoke(&Params(), "InvokeShrinkAll");
  // Two shrinks are processed and one fails, so exactly one message is expected.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "An abutment could not be shrunk and keeps its previous shape.");
  EXPECT_EQ(broken->GetWorkMesh()->GetNumberOfPoints(), before);
  EXPECT_GT(tool->GetShrinks()[0]->GetWorkMesh()->GetNumberOfPolys(), 100) << "the others are shrunk";
}

TEST_F(ShrinkingAbutmentsView, TheFactoryBuildsItOnlyForAReconstruction) {
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetShrinks().size(), 2u);
  runtime.mode->SetTool(0);
  xObject empty;
  // The bag lacks the "Reconstruction" property. The cast below gives null both when no widget is
  // active and when a different one is, so the test does not depend on what the mode falls back
  // to.
  runtime.mode->SetTool(71, nullptr, &empty);
  EXPECT_EQ(dynamic_cast<xShrinkingAbutmentsWidget*>(runtime.mode->GetActiveWidget()), nullptr);
}

TEST_F(ShrinkingAbutmentsView, ShrinkAllBuildsEveryWorkMeshAndDropsTheirSculptSteps) {
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetParameterObjects().size(), 1u) << "no Modelation before the work meshes exist";
  xAbutmentShrink* first = tool->GetShrinks()[0];
  // The step is tied to the first shrink's work label, by which the tool can tell that it belongs
  // to a mesh about to be rebuilt.
  runtime.undo->AddUndoGroup(first->GetWorkLabel(), new NoUndo, "Sculpt", 2);
  ASSERT_EQ(runtime.undo->GetUndoText(), "Sculpt");
  xChangeValue(Params(), Params().ShrinkValue, 0.8f, &xShrinkingAbutmentsParams::NotifyShrinkValueChanged);
  xChangeValue(Params(), Params().TubeThickness, 0.3f, &xShrinkingAbutmentsParams::NotifyTubeThicknessChanged);
  Invoke(&Params(), "InvokeShrinkAll");
  EXPECT_NE(runtime.undo->GetUndoText(), "Sculpt");
  for (xAbutmentShrink* s : tool->GetShrinks()) {
    EXPECT_GT(s->GetWorkMesh()->GetNumberOfPolys(), 100);
    // The numbers set in the panel must have reached each shrink, not only the first.
    EXPECT_FLOAT_EQ(s->GetParams().ShrinkValue, 0.8f);
    EXPECT_FLOAT_EQ(s->GetTubeThickness(), 0.3f);
  }
  ASSERT_EQ(tool->GetParameterObjects().size(), 2u);
  EXPECT_EQ(tool->GetParameterObjects()[1].first, "Modelation");

  // Index 1 exists only since "Shrink All" has built the meshes; before that the list held one
  // entry.
  QObject* modelation = tool->GetParameterObjects()[1].second;
  Invoke(modelation, "InvokeSmooth");
  EXPECT_NE(tool->GetSubTool(), nullptr);
  Invoke(modelation, "InvokeSmooth");
  EXPECT_EQ(tool->GetSubTool(), nullptr) << "pressing the open action again closes it";
  EXPECT_FALSE(tool->GetModelationParams()->Smooth.state);
}

TEST_F(ShrinkingAbutmentsView, AClickSelectsAndTheFlatPlaneFollowsItsArrowOneUndoStepPerDrag) {
  ASSERT_NE(tool, nullptr);
  Invoke(&Params(), "InvokeShrinkAll");
  // The work meshes are new, so they are drawn once before anything is clicked.
  host.Render();
  xAbutmentShrink* upper = tool->GetShrinks()[0];
  xAbutmentShrink* lower = tool->GetShrinks()[1];
  Click(host.Pixel(0, 4, 0));
  ASSERT_EQ(tool->GetSelectedShrink(), upper);
  Click(host.Pixel(0, -4, 0));
  ASSERT_EQ(tool->GetSelectedShrink(), lower);
  EXPECT_FALSE(Params().TopRadius.visible) << "no Flat Top yet";
  // The Invoke helper passes no arguments, so methods that take a value are called directly with
  // Q_ARG.
  ASSERT_TRUE(QMetaObject::invokeMethod(&Params(), "SetFlatTop", Q_ARG(bool, true)));
  EXPECT_TRUE(lower->IsFlatTop());
  EXPECT_FALSE(upper->IsFlatTop());
  EXPECT_TRUE(Params().TopRadius.visible);
  host.Render();

  double origin[3], ball[3];
  lower->GetPlaneOrigin(origin);
  // Part 1 of the arrow is the ball, which sits at the plane's origin; part 0, used further down,
  // is the head.
  ASSERT_TRUE(tool->GetArrow()->GetPartCenter(1, ball));
  EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(origin, ball)), 0, 1e-6);
  // The plane's normal still runs along x here, so a target 2 further in x is a pure move along
  // the normal.
  const double along[3] = {ball[0] + 2, ball[1], ball[2]};
  Drag(Pixel(ball), Pixel(along));
  double moved[3];
  lower->GetPlaneOrigin(moved);
  // The pointer can only be on whole pixels, which costs some accuracy along x. The y value has
  // the tight limit because the plane may not leave its normal, however the pointer is rounded.
  EXPECT_NEAR(moved[0] - origin[0], 2, 0.15) << "the ball moves the plane along its normal";
  EXPECT_NEAR(moved[1], origin[1], 1e-6);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Flat Plane");
  ASSERT_TRUE(runtime.undo->Undo());
  lower->GetPlaneOrigin(moved);
  // The drag was made of two moves. Had each been a step of its own, one undo would have stopped
  // about 1 short of the start.
  EXPECT_NEAR(moved[0], origin[0], 1e-9) << "one drag, one step";
  ASSERT_TRUE(tool->GetArrow()->GetPartCenter(1, ball));
  EXPECT_NEAR(ball[0], origin[0], 1e-6) << "the arrow follows the undo";
  // Brings the moved plane back, so the turn below starts from there and the origin is read again.
  ASSERT_TRUE(runtime.undo->Redo());

  double head[3];
  ASSERT_TRUE(tool->GetArrow()->GetPartCenter(0, head));
  lower->GetPlaneOrigin(origin);
  // The target lies straight to the side of the origin. Following it fully would mean a turn of
  // about 90 degrees, so the drag is sure to run into the limit of 30.
  const double across[3] = {origin[0], origin[1] + 4, origin[2]};
  Drag(Pixel(head), Pixel(across));
  EXPECT_NEAR(Tilt(*lower), 30, 0.5) << "the head turns it, no further than 30 degrees";
  double turnedOrigin[3];
  lower->GetPlaneOrigin(turnedOrigin);
  // The plane turns about its origin, so the origin must not have moved.
  EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(origin, turnedOrigin)), 0, 1e-6);

  vtkPolyData* other = upper->GetWorkMesh();
  // VTK raises the modified time whenever an object is changed, so an equal value later shows that
  // the upper mesh was left alone.
  const vtkMTimeType untouched = other->GetMTime();
  double before[6];
  lower->GetWorkMesh()->GetBounds(before);
  Invoke(&Params(), "InvokeShrinkSelected");
  EXPECT_EQ(other->GetMTime(), untouched) << "only the selected shrink is rebuilt";
  double after[6];
  lower->GetWorkMesh()->GetBounds(after);
  // Bounds start with the smallest x. The flat cut takes away the end of the capsule at low x, so
  // this value has to rise.
  EXPECT_GT(after[0], before[0] + 1) << "cut flat under the plane";
}

TEST_F(ShrinkingAbutmentsView, TheSelectedShrinksToothStandsOverItAndFollowsTheCamera) {
  ASSERT_NE(tool, nullptr);
  Invoke(&Params(), "InvokeShrinkAll");
  const xToothNumberLabel& label = tool->GetLabel();
  // A smart pointer keeps the actor alive after the tool is closed, so the last check can still
  // ask the renderer for it.
  const vtkSmartPointer<vtkTextActor> text = label.GetActor();
  EXPECT_FALSE(label.IsVisible()) << "nothing selected, nothing written";
  ASSERT_TRUE(host.view->GetRenderer()->HasViewProp(text)) << "the 3D view holds the label";
  // The picture without a label, taken after the meshes are built so that the later comparison
  // shows only what the selection changes.
  const std::vector<unsigned char> before = Grab();
  const int width = host.view->GetRenderWindow()->GetSize()[0];

  // Where the label stands: over the shrink's centre, half a font size lower.
  const auto expectOver = [&](const xAbutmentShrink& shrink, const char* when) {
    double centre[3];
    shrink.GetCenter(centre);
    double display[3];
    host.view->WorldToDisplay(centre, display);
    const double* at = text->GetPositionCoordinate()->GetValue();
    EXPECT_NEAR(at[0], display[0], 1.0) << when;
    EXPECT_NEAR(at[1], display[1] - xToothNumberLabel::kFontSize / 2, 1.0) << when;
    return std::array<int, 2>{int(at[0]), int(at[1])};
  };

  xAbutmentShrink* lower = tool->GetShrinks()[1];
  Click(host.Pixel(0, -4, 0));
  ASSERT_EQ(tool->GetSelectedShrink(), lower);
  ASSERT_TRUE(label.IsVisible());
  EXPECT_EQ(std::string(text->GetInput()), "12");
  const std::array<int, 2> at = expectOver(*lower, "selected");

  // The view shows it: the pixels that change are about the label's place, and the text is white.
  const std::vector<unsigned char> after = Grab();
  // The loop reads both pictures with the same index, so they must have the same size.
  ASSERT_EQ(after.size(), before.size());
  int changed = 0, white = 0, away = 0;
  for (size_t i = 0; i + 2 < after.size(); i += 3) {
    if (after[i] == before[i] && after[i + 1] == before[i + 1] && after[i + 2] == before[i + 2]) continue;
    ++changed;
    // Turns a byte offset into a pixel, with rows counted from the bottom as in display
    // coordinates. With a width of 400, i = 3000 is pixel 1000, so x = 200 and y = 2.
    const int x = int(i / 3) % width, y = int(i / 3) / width;
    // The text's middle is half a font size above the label's position, which undoes the shift in
    // expectOver. Changes may lie up to 30 pixels to the side and 24 above or below it.
    if (std::abs(x - at[0]) > 30 || std::abs(y - (at[1] + xToothNumberLabel::kFontSize / 2)) > 24) ++away;
    // Smoothed edges of the digits mix with what is behind them, so only nearly full white counts.
    if (after[i] > 240 && after[i + 1] > 240 && after[i + 2] > 240) ++white;
  }
  EXPECT_GT(changed, 40) << "two digits are drawn";
  EXPECT_EQ(away, 0) << "only where the label stands";
  EXPECT_GT(white, 10);
  // The picture is saved for a person to look at; no check compares it.
  vtkNew<vtkWindowToImageFilter> shot;
  shot->SetInput(host.view->GetRenderWindow());
  shot->ReadFrontBufferOff();
  vtkNew<vtkPNGWriter> png;
  png->SetFileName((vltest::TestOutputFolder("shrinking_abutments") + "/selected_label.png").toUtf8().constData());
  png->SetInputConnection(shot->GetOutputPort());
  png->Write();

  // A camera change moves it with the shrink's projection.
  host.view->GetCamera()->Azimuth(35);
  host.view->GetCamera()->Elevation(20);
  // Azimuth and Elevation move the camera but leave its up vector as it was, so it is made
  // perpendicular to the view again.
  host.view->GetCamera()->OrthogonalizeViewUp();
  // The camera was changed directly, so the mode is told by hand; this notice is what lets the
  // label move to the new projection.
  runtime.mode->FireActiveCameraChanged(nullptr, host.view);
  expectOver(*lower, "after the camera turned");

  // Pixel projects with the camera as it now stands, so the click still meets the upper shrink
  // after the turn.
  Click(host.Pixel(0, 4, 0));
  ASSERT_EQ(tool->GetSelectedShrink(), tool->GetShrinks()[0]);
  EXPECT_EQ(std::string(text->GetInput()), "11");
  expectOver(*tool->GetShrinks()[0], "the other one selected");

  runtime.mode->SetTool(0);
  tool = nullptr;
  EXPECT_FALSE(host.view->GetRenderer()->HasViewProp(text)) << "the closed tool leaves no label behind";
}

// The actions as one table: numbers wait for a shrink, "Shrink Selected" without a selection
// builds nothing and with one drops only that shrink's sculpt steps, "Flat Top" with no selection
// flags no shrink and hides "Top Radius", and the modelation actions replace one another.
TEST_F(ShrinkingAbutmentsView, ActionsAndSculptSubToolsAsOneStateTable) {
  ASSERT_NE(tool, nullptr);
  xAbutmentShrink* upper = tool->GetShrinks()[0];
  xAbutmentShrink* lower = tool->GetShrinks()[1];
  Params().SetShrinkValue(1.2f);
  Params().SetTubeThickness(0.4f);
  EXPECT_FALSE(upper->HasTempMesh() || lower->HasTempMesh()) << "a number alone builds nothing";
  Invoke(&Params(), "InvokeShrinkSelected");
  EXPECT_FALSE(upper->HasTempMesh() || lower->HasTempMesh()) << "no selection, nothing shrunk";
  ASSERT_TRUE(QMetaObject::invokeMethod(&Params(), "SetFlatTop", Q_ARG(bool, true)));
  EXPECT_FALSE(upper->IsFlatTop() || lower->IsFlatTop());
  EXPECT_FALSE(Params().TopRadius.visible);
  // Switches the flag back, so the rest of the table runs without Flat Top.
  ASSERT_TRUE(QMetaObject::invokeMethod(&Params(), "SetFlatTop", Q_ARG(bool, false)));
  Invoke(&Params(), "InvokeShrinkAll");
  ASSERT_TRUE(upper->HasTempMesh() && lower->HasTempMesh());
  EXPECT_FLOAT_EQ(lower->GetParams().ShrinkValue, 1.2f);
  host.Render();

  // The order matters: "Sculpt 12" ends on top. If nothing were dropped, the text would stay
  // "Sculpt 12"; if both were, "Sculpt 11" would be gone too.
  runtime.undo->AddUndoGroup(upper->GetWorkLabel(), new NoUndo, "Sculpt 11", 2);
  runtime.undo->AddUndoGroup(lower->GetWorkLabel(), new NoUndo, "Sculpt 12", 2);
  Click(host.Pixel(0, -4, 0));
  ASSERT_EQ(tool->GetSelectedShrink(), lower);
  const vtkMTimeType upperBuilt = upper->GetWorkMesh()->GetMTime();
  Invoke(&Params(), "InvokeShrinkSelected");
  EXPECT_EQ(runtime.undo->GetUndoText(), "Sculpt 11") << "only the rebuilt shrink's steps go";
  EXPECT_EQ(upper->GetWorkMesh()->GetMTime(), upperBuilt);

  xModelationParams& m = *tool->GetModelationParams();
  struct Row {
    const char* press;
    int open;  // the modelation id whose state is on afterwards, 0 none
  };
  // The order of these five values is the one that slot below maps the ids to; both have to be
  // changed together.
  const auto states = [&m] {
    return std::array<bool, 5>{m.GetSmoothState(), m.GetFillState(), m.GetAddMaterialState(),
                               m.GetRemoveMaterialState(), m.GetLocalGeometryTransformState()};
  };
  const std::map<int, int> slot = {{8, 0}, {10, 1}, {11, 2}, {12, 3}, {13, 4}};
  // The rows build on each other and cannot be reordered freely. The second "InvokeRemoveMaterial"
  // expects 0 only because the row before has opened that action; the other rows replace the open
  // action by another.
  for (const Row& row : {Row{"InvokeSmooth", 8}, Row{"InvokeFill", 10}, Row{"InvokeLocalGeometryTransform", 13},
                         Row{"InvokeRemoveMaterial", 12}, Row{"InvokeRemoveMaterial", 0}, Row{"InvokeAddMaterial", 11}}) {
    SCOPED_TRACE(row.press);
    Invoke(&m, row.press);
    // The braces set all five values to false, so a row with open = 0 expects every action to be
    // off.
    std::array<bool, 5> expected{};
    if (row.open) expected[slot.at(row.open)] = true;
    EXPECT_EQ(states(), expected);
    EXPECT_EQ(tool->GetSubTool() != nullptr, row.open != 0);
  }
  Invoke(&Params(), "InvokeShrinkAll");
  EXPECT_EQ(tool->GetSubTool(), nullptr) << "the meshes it sculpted are rebuilt";
  EXPECT_EQ(states(), (std::array<bool, 5>{}));

  // Closing the tool withdraws its steps: they cannot be undone any more, the meshes stay.
  runtime.undo->AddUndoGroup(upper->GetWorkLabel(), new NoUndo, "Sculpt after", 2);
  runtime.mode->SetTool(0);
  tool = nullptr;
  EXPECT_NE(runtime.undo->GetUndoText(), "Sculpt after");
  // The shrink belongs to the reconstruction and not to the tool, so the pointer is still valid
  // here.
  EXPECT_TRUE(upper->HasTempMesh());
}

// Uses no fixture, because the fixture's reconstruction has two shrinks and this one must have
// none. The application is brought up first, as the runtime and the tool need it.
TEST(ShrinkingAbutmentsTool, WithoutShrinksItOffersBothGroupsAndShrinksNothing) {
  vltest::App();
  CADRuntimeFixture runtime;
  InstallToolFactory(runtime.mode.get());
  xCustomAbutmentReconstruction reconstruction;
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&reconstruction)));
  runtime.mode->SetTool(71, nullptr, &bag);
  auto* tool = dynamic_cast<xShrinkingAbutmentsWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetParameterObjects().size(), 2u);
  EXPECT_EQ(tool->GetParameterObjects()[0].first, "Shrinking Abutments");
  EXPECT_EQ(tool->GetParameterObjects()[1].first, "Modelation");
  ASSERT_TRUE(QMetaObject::invokeMethod(tool->GetParams(), "InvokeShrinkAll"));
  ASSERT_TRUE(QMetaObject::invokeMethod(tool->GetParams(), "InvokeShrinkSelected"));
  // Both actions return without closing or replacing the tool.
  EXPECT_EQ(runtime.mode->GetActiveWidget(), tool);
  // The reconstruction was declared after runtime and is destroyed before it, so the tool has to
  // be closed here.
  runtime.mode->SetTool(0);
}

// The same selection and plane drag as the user makes them: the view's own mouse events reach the
// tool through the input mode.
TEST_F(ShrinkingAbutmentsView, TheViewsMouseEventsSelectAndDragThePlane) {
  ASSERT_NE(tool, nullptr);
  Invoke(&Params(), "InvokeShrinkAll");
  host.Render();
  xAbutmentShrink* lower = tool->GetShrinks()[1];
  const auto at = host.Pixel(0, -4, 0);
  host.Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  host.Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  // Qt leaves the released button out of the set of buttons still held, hence LeftButton followed
  // by NoButton, unlike the press.
  host.Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(tool->GetSelectedShrink(), lower);
  ASSERT_TRUE(QMetaObject::invokeMethod(&Params(), "SetFlatTop", Q_ARG(bool, true)));
  host.Render();
  double origin[3], ball[3];
  lower->GetPlaneOrigin(origin);
  ASSERT_TRUE(tool->GetArrow()->GetPartCenter(1, ball));
  const double half[3] = {ball[0] + 1, ball[1], ball[2]}, along[3] = {ball[0] + 2, ball[1], ball[2]};
  // The way is given in world points, 1 and then 2 along x, and turned into pixels here, so the
  // result can be compared with the same 2 as in the direct drag.
  host.DragPixels(Pixel(ball), {Pixel(half), Pixel(along)});
  double moved[3];
  lower->GetPlaneOrigin(moved);
  EXPECT_NEAR(moved[0] - origin[0], 2, 0.15) << "the ball carries the plane along its normal";
  EXPECT_NEAR(moved[1], origin[1], 1e-6);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Flat Plane");
}
