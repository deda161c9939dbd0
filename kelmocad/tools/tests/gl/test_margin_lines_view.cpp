// The margin lines tool in a CAD view: a label per tooth placed where vtkCoordinate projects its
// anchor (and again after the camera turns), the margin displays by margin-line index and in the
// marker step, pontic labels through a registered teeth library, events of other codes left
// alone, and a click on the model reaching the editor through the host.  The view is saved for a person to look at.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "xCrownBridgeReconstruction.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineWidget.h"
#include "xMarginLinesWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xTeethLibraries.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>
#include <memory>

namespace {

// A drawn margin (line 0 and, with `second`, line 1) of radius 2 around (x, 0, 0), direction -Z.
void Draw(xToothInfo* tooth, double x, bool second = false) {
  for (int index = 0; index < (second ? 2 : 1); ++index) {
    xMarginLine* line = tooth->GetMarginLine(index);
    for (int k = 0; k < 24; ++k) {
      const double a = 2 * M_PI * k / 24;
      const Vec3f p{float(x + 2 * std::cos(a)), float(2 * std::sin(a)), float(index)};
      line->AddLinePoint(p);
      line->AddMarginMeshPoint(p);
    }
  }
}

void Save(xViewWidget* view, const char* name) {
  vtkNew<vtkWindowToImageFilter> grab;
  grab->SetInput(view->GetRenderWindow());
  grab->ReadFrontBufferOff();
  grab->Update();
  vtkNew<vtkPNGWriter> writer;
  writer->SetFileName((vltest::TestOutputFolder("margin_lines") + "/" + name).toUtf8().constData());
  writer->SetInputConnection(grab->GetOutputPort());
  writer->Write();
}

// The CAD runtime and a layout showing the main 3D view in a window of the size.
struct ViewFixture {
  ViewFixture(int width, int height) {
    host.resize(width, height);
    layout = std::make_unique<xViewLayout>(0, &host);
    *GetViewLayoutSlot() = layout.get();
    layout->SetLayoutType(0, false, nullptr);
    layout->SetViewport(0, 0, width, height);
    host.show();
    vltest::Settle();
    view = layout->GetView(0);
  }
  ~ViewFixture() { *GetViewLayoutSlot() = nullptr; }

  struct Application {
    Application() {
      vltest::App();
      xViewWidget::SetDefaultDepthPeeling(false);
    }
  } application;  // before the first widget
  CADRuntimeFixture runtime;
  QWidget host;
  std::unique_ptr<xViewLayout> layout;
  xViewWidget* view = nullptr;
};

}  // namespace

TEST(MarginLinesView, LabelsFollowTheProjectionAndDisplaysFollowTheIndex) {
  ViewFixture f(600, 400);
  CADRuntimeFixture& runtime = f.runtime;
  xViewWidget* view = f.view;
  ASSERT_NE(view, nullptr);

  // 14 (two lines), 15 pontic, 16 (one line), 17 without a line; no teeth library.
  xCrownBridgeReconstruction r("B", "", 0);
  xReconstructionRecord::Teeth teeth;
  for (int number : {4, 5, 6, 7}) teeth.push_back(std::make_unique<xToothInfo>(1, number, QString(), number == 5 ? 1 : 0));
  r.AddTeeth(std::move(teeth));
  xToothInfo* t14 = r.GetTeeth()[0].get();
  xToothInfo* t15 = r.GetTeeth()[1].get();
  xToothInfo* t16 = r.GetTeeth()[2].get();
  xToothInfo* t17 = r.GetTeeth()[3].get();
  Draw(t14, -6, true);
  Draw(t16, 6);

  {
    xObject bag{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", 1}}};
    xMarginLinesWidget tool(&bag);
    tool.OnViewEvent(view, 1);
    EXPECT_EQ(tool.FindLabel(t14), nullptr) << "a hidden-view event builds nothing";
    tool.OnViewEvent(view, 0);
    for (xToothInfo* t : {t14, t15, t16, t17}) ASSERT_NE(tool.FindLabel(t), nullptr) << "a label for every tooth";
    EXPECT_NE(tool.FindMarginActor(t14), nullptr) << "line 1 drawn";
    EXPECT_EQ(tool.FindMarginActor(t16), nullptr) << "16 has only line 0";
    EXPECT_TRUE(tool.FindLabel(t16)->IsVisible()) << "but its label follows line 0";
  }

  xObject bag{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", 0}}};
  xMarginLinesWidget tool(&bag);
  view->SetOrientationPreset(4);
  tool.OnViewEvent(view, 0);
  view->GetRenderer()->ResetCamera();
  runtime.mode->FireActiveCameraChanged(nullptr, view);

  for (xToothInfo* t : {t14, t16}) {
    vtkActor* margin = tool.FindMarginActor(t);
    ASSERT_NE(margin, nullptr);
    EXPECT_TRUE(view->GetRenderer()->HasViewProp(margin));
    EXPECT_FALSE(margin->GetPickable());
    double rgb[3];
    margin->GetProperty()->GetColor(rgb);
    EXPECT_NEAR(rgb[0], 219 / 255.0, 1e-6);
    EXPECT_NEAR(rgb[2], 165 / 255.0, 1e-6);
  }
  EXPECT_EQ(tool.FindMarginActor(t15), nullptr) << "pontics show no margin";
  EXPECT_EQ(tool.FindMarginActor(t17), nullptr);
  EXPECT_FALSE(tool.FindLabel(t15)->IsVisible()) << "a pontic without a library stays hidden";
  EXPECT_FALSE(tool.FindLabel(t17)->IsVisible()) << "no margin, no label";

  // Both drawn teeth point to -Z: n = (0, 0, -1); the plane runs through 16's centre (z = 0),
  // and an upper tooth's label is lowered by 1.5 along n, i.e. raised to z = 1.5.
  const auto expectAt = [&](const xToothInfo* tooth, double x, const char* when) {
    const xToothNumberLabel* label = tool.FindLabel(tooth);
    ASSERT_TRUE(label->IsVisible()) << when;
    vtkNew<vtkCoordinate> c;
    c->SetCoordinateSystemToWorld();
    c->SetValue(x, 0.0, 1.5);
    const double* d = c->GetComputedDoubleDisplayValue(view->GetRenderer());
    const double* at = label->GetActor()->GetPositionCoordinate()->GetValue();
    EXPECT_NEAR(at[0], d[0], 1.0) << when;
    EXPECT_NEAR(at[1], d[1] - xToothNumberLabel::kFontSize / 2, 1.0) << when;
  };
  expectAt(t14, -6, "placed");
  expectAt(t16, 6, "placed");
  const std::string text = tool.FindLabel(t14)->GetActor()->GetInput();
  EXPECT_EQ(text, "14");
  view->GetRenderWindow()->Render();
  Save(view, "labels_and_margins.png");

  view->GetCamera()->Azimuth(35);
  view->GetCamera()->Elevation(20);
  runtime.mode->FireActiveCameraChanged(nullptr, view);
  expectAt(t14, -6, "after the camera turned");
  expectAt(t16, 6, "after the camera turned");

  // The marker step: every crown has a marker display placed by its registration.  Only a
  // registered site draws a body there: one not registered yet has no pose and draws nothing
  // (not a body at the world origin, in the middle of the arch).
  t16->GetMarkerRegistration()->SetRegistered({6, 0, 0}, {0, 0, -1});
  xObject markers{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", -1}}};
  {
    xMarginLinesWidget markerTool(&markers);
    markerTool.OnViewEvent(view, 2);
    EXPECT_TRUE(t17->HasMarkerRegistration()) << "asked for, so made";
    for (xToothInfo* t : {t14, t16, t17}) {
      ASSERT_NE(markerTool.FindMarginActor(t), nullptr);
      EXPECT_NE(markerTool.FindMarginActor(t)->GetUserTransform(), nullptr);
    }
    EXPECT_EQ(markerTool.FindMarginActor(t15), nullptr);
    view->GetRenderWindow()->Render();
    for (xToothInfo* t : {t14, t17}) {
      SCOPED_TRACE(t->GetFDIName().toStdString());
      EXPECT_EQ(markerTool.FindMarginMesh(t)->GetNumberOfPoints(), 0) << "not registered: nothing drawn";
    }
    ASSERT_GT(markerTool.FindMarginMesh(t16)->GetNumberOfPoints(), 0) << "registered: its body is drawn";
    // The body stands on the registered site, its axis along the registered direction.
    double bounds[6];
    markerTool.FindMarginActor(t16)->GetBounds(bounds);
    EXPECT_NEAR((bounds[0] + bounds[1]) / 2, 6.0, 1e-3);
    EXPECT_NEAR((bounds[2] + bounds[3]) / 2, 0.0, 1e-3);
    EXPECT_NEAR(bounds[5], 0.0, 1e-3);
    EXPECT_NEAR(bounds[4], -6.0, 1e-3);
    Save(view, "marker_step.png");
  }
}

// Pontic labels through a teeth library registered as the program registers one (the project's
// fixture library: tooth N of quadrant q centred at (N + q, 2 + N, 0)).  Bridge 14, 15 (pontic),
// 17, 18 (pontic) with 14 and 17 drawn: 15 lies between its neighbours, so the similarity that
// takes the library's 14 and 17 onto the patient's puts it a third of the way from 14 to 17;
// 18 has no right neighbour and sits beside 17 as library 18 sits beside library 17.
TEST(MarginLinesView, PonticLabelsFollowTheRegisteredTeethLibrary) {
  ViewFixture f(600, 400);
  xViewWidget* view = f.view;
  ASSERT_NE(view, nullptr);
  QTemporaryDir data;
  ASSERT_EQ(QProcess::execute("python3", {VL_SOURCE_SCRIPTS "/make_teeth_library.py", data.path() + "/teeth_libraries/a",
                                          "--guid", "{arch}"}),
            0);
  xTeethLibraries registry(data.path() + "/");
  *GetTeethDatabaseSlot() = &registry;
  ASSERT_NE(registry.GetLibrary("{arch}"), nullptr);

  xCrownBridgeReconstruction r("B", "{arch}", 0);
  xReconstructionRecord::Teeth teeth;
  for (int number : {4, 5, 7, 8})
    teeth.push_back(std::make_unique<xToothInfo>(1, number, QString("{arch}"), number == 5 || number == 8 ? 1 : 0));
  r.AddTeeth(std::move(teeth));
  Draw(r.GetTeeth()[0].get(), -6);
  Draw(r.GetTeeth()[2].get(), 6);

  xObject bag{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", 0}}};
  xMarginLinesWidget tool(&bag);
  view->SetOrientationPreset(4);
  tool.OnViewEvent(view, 0);
  view->GetRenderer()->ResetCamera();
  f.runtime.mode->FireActiveCameraChanged(nullptr, view);

  // Both drawn teeth point to -Z, so the labels lie on the plane z = 0; pontics get no offset.
  const struct {
    int index;
    double world[3];
  } pontics[] = {{1, {-6 + 12.0 / 3, 0, 0}}, {3, {6 + 1, 1, 0}}};
  for (const auto& pontic : pontics) {
    const xToothNumberLabel* label = tool.FindLabel(r.GetTeeth()[size_t(pontic.index)].get());
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->IsVisible()) << "pontic " << pontic.index;
    vtkNew<vtkCoordinate> c;
    c->SetCoordinateSystemToWorld();
    c->SetValue(pontic.world[0], pontic.world[1], pontic.world[2]);
    const double* d = c->GetComputedDoubleDisplayValue(view->GetRenderer());
    const double* at = label->GetActor()->GetPositionCoordinate()->GetValue();
    EXPECT_NEAR(at[0], d[0], 1.0) << "pontic " << pontic.index;
    EXPECT_NEAR(at[1], d[1] - xToothNumberLabel::kFontSize / 2, 1.0) << "pontic " << pontic.index;
  }
  view->GetRenderWindow()->Render();
  Save(view, "pontic_labels_from_library.png");
  *GetTeethDatabaseSlot() = nullptr;
}

TEST(MarginLinesView, AClickOnTheModelReachesTheEditorThroughTheHost) {
  ViewFixture f(500, 500);
  CADRuntimeFixture& runtime = f.runtime;
  xViewWidget* view = f.view;
  ASSERT_NE(view, nullptr);

  auto model = std::make_shared<xMeshLabel>("model", 0, 1, SphereMesh(5, 48), false);
  runtime.document->GetObjects() = {model};
  view->AddProp(model->GetActor(), 0);
  xCrownBridgeReconstruction r("B", "", 0);
  r.AddObjectId(1);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(4, 6, QString(), 0));
  r.AddTeeth(std::move(teeth));

  xObject bag{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", 0}}};
  xMarginLinesWidget tool(&bag);
  tool.SelectTooth(r.GetTeeth()[0].get());
  auto* editor = dynamic_cast<xMarginLineWidget*>(tool.GetEditTool());
  ASSERT_NE(editor, nullptr);
  view->SetOrientationPreset(4);
  tool.OnViewEvent(view, 0);
  view->GetRenderer()->ResetCamera();
  view->GetRenderWindow()->Render();

  const auto click = [&](double x, double y, double z) {
    const double world[3] = {x, y, z};
    double d[3];
    view->WorldToDisplay(world, d);
    const bool consumed = tool.OnLeftButtonDown(int(d[0]), int(d[1]), 0, view);
    tool.OnLeftButtonUp(int(d[0]), int(d[1]), 0, view);
    return consumed;
  };
  EXPECT_TRUE(click(0, 0, 0)) << "the sphere's centre lies under its front surface";
  const auto seedCount = [](xMarginLineWidget* e) { return e->GetDetectionTool()->GetSeeds()->GetNumberOfPoints(); };
  EXPECT_EQ(seedCount(editor), 1) << "the point under the pointer went to the editor's seeds";
  EXPECT_FALSE(tool.OnLeftButtonDown(2, 2, 0, view)) << "beside the model the camera gets the click";
  tool.OnLeftButtonUp(2, 2, 0, view);
  EXPECT_EQ(seedCount(editor), 1);
  view->GetRenderWindow()->Render();
  Save(view, "editor_first_point.png");

  // A panel's bag names no model: the editor picks on the detection's own model.
  xObject panelBag{{{"MarginLine", vl::cad::AddressParam(r.GetTeeth()[0]->GetMarginLine(0))},
                    {"MarginLineDetection", vl::cad::AddressParam(r.GetCurvature())}}};
  tool.SetEditTool(&panelBag);
  auto* panelEditor = dynamic_cast<xMarginLineWidget*>(tool.GetEditTool());
  ASSERT_NE(panelEditor, nullptr);
  EXPECT_TRUE(click(0, 0, 0));
  EXPECT_EQ(seedCount(panelEditor), 1);
  EXPECT_FALSE(tool.OnLeftButtonDown(2, 2, 0, view)) << "beside the sphere";
  tool.OnLeftButtonUp(2, 2, 0, view);
  EXPECT_EQ(seedCount(panelEditor), 1);
}
