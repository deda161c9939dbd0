// The text tool (39) in a CAD 3D view looking down -z: over a selected cylinder (radius 5 along
// y) the letters stand on the circle the view's horizontal plane cuts, one per non-space
// character, each centre within 0.1 of the surface (vtkImplicitPolyDataDistance); the release adds
// the red "Text" object (kind 44, "operation" 2) as one undo step and ends the tool; letters that
// come out empty add nothing and keep the tool; with the bag's "VolumeLabel" the tool writes on
// that voxel block although nothing is selected.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xVolumeAddTextWidget.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataNormals.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A dense open tube of radius 5 along y (|y| <= 5): every vertex has its radial normal, as a
// scanned model's would.
vtkSmartPointer<vtkPolyData> Cylinder() {
  vtkNew<vtkPlaneSource> plane;
  plane->SetResolution(360, 100);
  plane->Update();
  vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(plane->GetOutput());
  mesh->GetPointData()->Initialize();
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    const double angle = 2 * vtkMath::Pi() * (p[0] + 0.5);
    points->SetPoint(i, 5 * std::cos(angle), 10 * p[1], 5 * std::sin(angle));
  }
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->SplittingOff();
  normals->Update();
  vtkSmartPointer<vtkPolyData> tube = normals->GetOutput();
  return tube;
}

// A voxel block |x|, |y| <= 4, -3 <= z <= 2 at spacing 0.2.
std::shared_ptr<xVolumeLabel> Block() {
  auto label = std::make_shared<xVolumeLabel>("block", 25, 1);
  const int dims[3] = {51, 51, 36};
  const double spacing[3] = {0.2, 0.2, 0.2}, origin[3] = {-5, -5, -3.5};
  label->SetGrid(dims, spacing, origin);
  double* values = label->GetVolumeValues();
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = origin[0] + i * 0.2, y = origin[1] + j * 0.2, z = origin[2] + k * 0.2;
        values[i + dims[0] * (j + dims[1] * k)] = std::min({4 - std::abs(x), 4 - std::abs(y), 2 - z, z + 3});
      }
  label->UpdatePipeline();
  return label;
}

// The largest distance of a letter's bounds centre from the surface.
double WorstCentreDistance(xVolumeAddTextWidget& tool, vtkPolyData* surface) {
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(surface);
  double worst = 0;
  for (const auto& letter : tool.GetSettings().GetLetters()) {
    double b[6];
    letter->GetBounds(b);
    double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    worst = std::max(worst, std::abs(distance->EvaluateFunction(centre)));
  }
  return worst;
}

struct TextView : ::testing::Test {
  TextView() {
    InstallToolFactory(runtime.mode.get());
    host.LookDown();
  }
  ~TextView() override {
    runtime.mode->SetTool(0);
    runtime.undo->Clear();
    for (const auto& object : runtime.document->GetObjects())
      if (object) object->LeaveViews();
  }
  void Show() {
    host.layout->UpdateViews(true, nullptr);
    host.Render();
  }
  xVolumeAddTextWidget* Open(xObject* bag = nullptr) {
    runtime.mode->SetTool(39, nullptr, bag);
    tool = dynamic_cast<xVolumeAddTextWidget*>(runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 2);
    return tool;
  }
  bool Hover(double x, double y, double z) {
    const auto p = host.Pixel(x, y, z);
    return tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, host.view, nullptr);
  }
  void Click(double x, double y, double z) {
    const auto p = host.Pixel(x, y, z);
    tool->OnLeftButtonDown(p[0], p[1], 0, host.view);
    tool->OnLeftButtonUp(p[0], p[1], 0, host.view);
  }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost host;
  xVolumeAddTextWidget* tool = nullptr;
};

}  // namespace

TEST_F(TextView, LettersStandOnTheCylinderAndTheReleaseAddsTheTextObject) {
  vtkSmartPointer<vtkPolyData> cylinder = Cylinder();
  auto model = std::make_shared<xMeshLabel>("model", 0, 1, cylinder, false);
  runtime.document->AddObject(model, false);
  runtime.document->GetSelection() = {model.get()};
  Show();
  ASSERT_TRUE(Open());
  EXPECT_EQ(tool->GetTitle(), "Add Text");
  EXPECT_FALSE(Hover(8.0, 0.0, 0.0));  // beside the model
  EXPECT_FALSE(tool->IsPreviewShown());

  tool->GetSettings().Text = QStringLiteral("AB C");
  ASSERT_TRUE(Hover(0.0, 1.0, 5.0));
  EXPECT_TRUE(tool->IsPreviewShown());
  EXPECT_EQ(tool->GetSettings().GetLetters().size(), 3u);
  EXPECT_LT(WorstCentreDistance(*tool, cylinder), 0.1);
  // The letters follow the contour: they spread along x and bend down the round side.
  double b[6];
  tool->GetLettersMesh()->GetBounds(b);
  EXPECT_GT(b[1] - b[0], 4.0);
  EXPECT_NEAR((b[2] + b[3]) / 2, 1.0, 0.75);

  // Read from the viewer: "P" then "B" to its right, and the bowl of the "P" right of its stem
  // (a letter seen from behind shows it on the left).
  tool->GetSettings().Text = QStringLiteral("PB");
  ASSERT_TRUE(Hover(0.0, 1.0, 5.0));
  ASSERT_EQ(tool->GetSettings().GetLetters().size(), 2u);
  vtkPolyData* p = tool->GetSettings().GetLetters()[0];
  vtkPolyData* second = tool->GetSettings().GetLetters()[1];
  double pb[6], sb[6];
  p->GetBounds(pb);
  second->GetBounds(sb);
  EXPECT_GT(sb[0] + sb[1], pb[0] + pb[1]);
  double bowl = 0, stem = 0;
  int bowlCount = 0, stemCount = 0;
  const double midY = (pb[2] + pb[3]) / 2, midX = (pb[0] + pb[1]) / 2;
  for (vtkIdType i = 0; i < p->GetNumberOfPoints(); ++i) {
    const double* q = p->GetPoint(i);
    if (q[1] > midY) bowl += q[0] - midX, ++bowlCount;
    else stem += q[0] - midX, ++stemCount;
  }
  EXPECT_GT(bowl / std::max(1, bowlCount), stem / std::max(1, stemCount));

  // A text longer than the circle wraps round it and still stands on it.
  tool->GetSettings().Text = QString(40, QLatin1Char('W'));
  ASSERT_TRUE(Hover(0.0, 1.0, 5.0));
  EXPECT_EQ(tool->GetSettings().GetLetters().size(), 40u);
  EXPECT_LT(WorstCentreDistance(*tool, cylinder), 0.1);

  tool->GetSettings().Text = QStringLiteral("AB C");
  Click(0.0, 1.0, 5.0);
  const auto& objects = runtime.document->GetObjects();
  ASSERT_EQ(objects.size(), 2u);
  auto* text = dynamic_cast<xMeshLabel*>(objects.back().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetName(), "Text");
  EXPECT_EQ(text->GetKind(), 44);
  EXPECT_EQ(text->property("operation").toInt(), 2);
  EXPECT_FLOAT_EQ(text->GetColor()[0], 1.0f);
  EXPECT_FLOAT_EQ(text->GetColor()[1], 0.0f);
  EXPECT_GT(text->GetMesh()->GetNumberOfPoints(), 0);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Add Text");
  vltest::Settle();
  EXPECT_EQ(runtime.mode->GetActiveWidget(), nullptr);  // the tool ended after the release
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(runtime.document->GetObjects().size(), 1u);
}

TEST_F(TextView, EmptyLettersAddNothingAndKeepTheTool) {
  auto model = std::make_shared<xMeshLabel>("model", 0, 1, Cylinder(), false);
  runtime.document->AddObject(model, false);
  runtime.document->GetSelection() = {model.get()};
  Show();
  ASSERT_TRUE(Open());
  tool->GetSettings().Text = QStringLiteral("   ");
  ASSERT_TRUE(Hover(0.0, 0.0, 5.0));
  EXPECT_EQ(tool->GetLettersMesh()->GetNumberOfPoints(), 0);
  Click(0.0, 0.0, 5.0);
  vltest::Settle();
  EXPECT_EQ(runtime.document->GetObjects().size(), 1u);
  EXPECT_FALSE(runtime.undo->CanUndo());
  EXPECT_EQ(runtime.mode->GetActiveWidget(), tool);
}

TEST_F(TextView, TheBagsVolumeIsWrittenOnUnselected) {
  auto block = Block();
  runtime.document->AddObject(block, false);
  Show();
  xObject bag;
  bag.SetProperty("VolumeLabel", vl::cad::AddressParam(static_cast<xVisualObject*>(block.get())));
  ASSERT_TRUE(Open(&bag));
  tool->GetSettings().Text = QStringLiteral("X1");
  ASSERT_TRUE(Hover(-1.0, 1.0, 2.0));
  EXPECT_EQ(tool->GetSettings().GetLetters().size(), 2u);
  EXPECT_LT(WorstCentreDistance(*tool, block->GetMesh()), 0.1);
  std::vector<vtkPolyData*> consumed;
  tool->textConsumer = [&](vtkPolyData* mesh, bool engrave) {
    consumed.push_back(mesh);
    EXPECT_TRUE(engrave);
  };
  Click(-1.0, 1.0, 2.0);
  EXPECT_EQ(consumed.size(), 1u);
  EXPECT_EQ(runtime.document->GetObjects().size(), 1u);  // the host took the letters
}
