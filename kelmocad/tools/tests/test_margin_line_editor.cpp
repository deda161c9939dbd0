// The margin line editor on a die of our own whose margin crease is a known circle: the seed
// sub-tool (placing, ordering, dragging, deleting, undo), the editor's phases from seeds through
// the corrected curve to the cut patch, the curve from an intersection, what leaving the editor
// keeps, and the fit circle's edge-ring walk on a cylinder.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../reconstruction/crownbridge/tests/ShoulderDie.h"

#include "MessageSink.h"
#include "RimCylinder.h"
#include "TestSupport.h"
#include "xCurveWidget.h"
#include "xLoopSelfCrossing.h"
#include "xMarginLine.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineModificationParams.h"
#include "xMarginLineWidget.h"
#include "xMarginPathTracer.h"
#include "xMeshCleaning.h"
#include "xMeshFitCircleWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkMath.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkProp.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using shoulderdie::kMarginRadius;
using shoulderdie::kMarginRow;
using shoulderdie::kRing;

double DistanceToCrease(const double p[3]) { return std::hypot(std::hypot(p[0], p[1]) - kMarginRadius, p[2]); }

double WorstDistance(vtkPoints* points) {
  double worst = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
    worst = std::max(worst, DistanceToCrease(points->GetPoint(i)));
  return worst;
}

vtkSmartPointer<vtkPolyData> Triangulated(vtkAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(clean->GetOutput());
  return mesh;
}

// A flat square at height z, 20 mm across, as triangles.
vtkSmartPointer<vtkPolyData> Plane(double z) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-10, -10, z);
  plane->SetPoint1(10, -10, z);
  plane->SetPoint2(-10, 10, z);
  plane->SetResolution(20, 20);
  return Triangulated(plane);
}

// A tooth as a scan's height field on a 0.25 mm grid: a dome round the origin with a box cavity
// 3 x 2 mm whose walls drop 2 mm within one grid step; the grid is offset from the box.
vtkSmartPointer<vtkPolyData> BoxCavityTooth(double kOffsetX) {
  constexpr double kStep = 0.25, kOffsetY = 0.04;
  constexpr int kCount = 49;  // 12 mm across
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (int iy = 0; iy < kCount; ++iy)
    for (int ix = 0; ix < kCount; ++ix) {
      const double x = -6 + ix * kStep + kOffsetX, y = -6 + iy * kStep + kOffsetY, r = std::hypot(x, y) / 4.5;
      double z = r < 1 ? 8 + 6 * std::sqrt(1 - r * r) : 8;
      if (std::abs(x) < 1.5 && std::abs(y) < 1.0) z = std::min(z, 11.5);
      points->InsertNextPoint(x, y, z);
    }
  vtkNew<vtkCellArray> polys;
  for (int iy = 0; iy + 1 < kCount; ++iy)
    for (int ix = 0; ix + 1 < kCount; ++ix) {
      const vtkIdType a = iy * kCount + ix, b = a + 1, c = a + kCount + 1, d = a + kCount;
      const vtkIdType t1[3] = {a, b, c}, t2[3] = {a, c, d};
      polys->InsertNextCell(3, t1);
      polys->InsertNextCell(3, t2);
    }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

struct MarginEditorTest : ::testing::Test {
  MarginEditorTest() {
    vltest::App();
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages << request.text;
      return 0;
    });
  }
  ~MarginEditorTest() override { vl::SetMessageSink(previousSink); }

  // The crease vertex at 360 k / kRing degrees.
  std::array<double, 3> Crease(int k) const {
    std::array<double, 3> p{};
    die->GetMesh()->GetPoint(shoulderdie::RingVertex(kMarginRow, k), p.data());
    return p;
  }
  std::unique_ptr<xObject> Bag(xMarginLine* record, xMeshLabel* intersection = nullptr) const {
    auto bag = std::make_unique<xObject>();
    bag->setProperty("MarginLine", vl::cad::AddressParam(record));
    bag->setProperty("MarginLineDetection", vl::cad::AddressParam(tracer.get()));
    if (intersection) bag->setProperty("IntersectionLabel", vl::cad::AddressParam(intersection));
    return bag;
  }
  // An editor whose seeds (four round the crease) went into the correction phase.
  void DetectFourSeeds(xMarginLineWidget& editor) const {
    for (int k : {3, kRing / 4 + 5, kRing / 2 - 2, 3 * kRing / 4 + 1})
      ASSERT_TRUE(editor.GetDetectionTool()->AddSeed(Crease(k).data()));
    editor.GetDetectionTool()->GetParams()->Next.Invoke();
  }

  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> die = std::make_shared<xMeshLabel>("die", 0, 1, shoulderdie::Die(), false);
  std::unique_ptr<xMarginPathTracer> tracer = std::make_unique<xMarginPathTracer>(*die);
  QStringList messages;
  vl::MessageSink previousSink;
};

}  // namespace

TEST_F(MarginEditorTest, SeedsAreOrderedDraggedDeletedAndUndone) {
  xMarginLineDetectionWidget seeds(die.get(), nullptr, tracer.get());
  EXPECT_EQ(seeds.GetTitle(), "Detect margin line");
  ASSERT_EQ(seeds.GetParameterObjects().size(), 1u);
  EXPECT_TRUE(seeds.AddSeed(Crease(0).data()));
  EXPECT_FALSE(seeds.HasResult()) << "one seed shows no curve";
  EXPECT_EQ(seeds.GetCurve()->GetNumberOfPoints(), 0);

  EXPECT_TRUE(seeds.AddSeed(Crease(kRing / 2).data()));
  ASSERT_TRUE(seeds.HasResult()) << "two seeds give a closed curve";
  EXPECT_LT(WorstDistance(seeds.GetCurvePoints()), 0.1) << "along the crease's circle";
  EXPECT_EQ(seeds.GetCurve()->GetNumberOfLines(), 1);
  EXPECT_NEAR(seeds.GetCurve()->GetNumberOfPoints(), xMarginLineDetectionWidget::kCurveResolution, 1);

  // A third seed on the stretch from seed 1 to seed 2 goes second.
  const vtkIdType n = seeds.GetCurvePoints()->GetNumberOfPoints();
  double between[3];
  seeds.GetCurvePoints()->GetPoint(n / 4, between);
  EXPECT_TRUE(seeds.AddSeed(between));
  ASSERT_EQ(seeds.GetSeeds()->GetNumberOfPoints(), 3);
  double second[3];
  seeds.GetSeeds()->GetPoint(1, second);
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(second, between)), 1e-6);
  EXPECT_LT(WorstDistance(seeds.GetCurvePoints()), 0.1);

  // Undo and redo of the added seed exchange seeds and curve.
  const vtkIdType withThree = seeds.GetCurvePoints()->GetNumberOfPoints();
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(seeds.GetSeeds()->GetNumberOfPoints(), 2);
  EXPECT_EQ(seeds.GetCurvePoints()->GetNumberOfPoints(), n);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(seeds.GetSeeds()->GetNumberOfPoints(), 3);
  EXPECT_EQ(seeds.GetCurvePoints()->GetNumberOfPoints(), withThree);
  EXPECT_EQ(seeds.GetHoveredSeed(), -1);

  // Shift and Alt presses are not the sub-tool's; Ctrl on no seed neither.
  for (int kind : {1, 4, 5, 8}) EXPECT_FALSE(seeds.PressAt(Crease(10).data(), kind)) << kind;
  EXPECT_FALSE(seeds.PressAt(nullptr, 3));
  EXPECT_FALSE(seeds.PressAt(nullptr, 0)) << "a press beside the model";

  // A ray through a seed hovers it; the drag moves it and traces once, on release.
  const double down[3] = {0, 0, -1};
  double above[3];
  seeds.GetSeeds()->GetPoint(1, above);
  above[2] += 10;
  EXPECT_EQ(seeds.HoverRay(above, down), 1);
  above[0] += 0.5;
  EXPECT_EQ(seeds.HoverRay(above, down), -1);
  seeds.HoverSeed(1);
  const auto target = Crease(kRing / 4 + 7);
  EXPECT_TRUE(seeds.PressAt(Crease(kRing / 4).data(), 0));
  EXPECT_TRUE(seeds.IsDragging());
  const vtkMTimeType traced = seeds.GetCurvePoints()->GetMTime();
  EXPECT_TRUE(seeds.PressAt(target.data(), 0));
  EXPECT_EQ(seeds.GetCurvePoints()->GetMTime(), traced) << "no tracing while dragging";
  seeds.Release();
  EXPECT_FALSE(seeds.IsDragging());
  EXPECT_GT(seeds.GetCurvePoints()->GetMTime(), traced);
  double moved[3];
  seeds.GetSeeds()->GetPoint(1, moved);
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(moved, target.data())), 1e-6);

  // Ctrl and a press on a hovered seed deletes it; down to one seed there is no curve.
  seeds.HoverSeed(1);
  EXPECT_TRUE(seeds.PressAt(nullptr, 3));
  seeds.Release();
  EXPECT_EQ(seeds.GetSeeds()->GetNumberOfPoints(), 2);
  EXPECT_TRUE(seeds.HasResult());
  seeds.HoverSeed(0);
  EXPECT_TRUE(seeds.PressAt(nullptr, 3));
  seeds.Release();
  EXPECT_FALSE(seeds.HasResult());
  EXPECT_EQ(seeds.GetCurvePoints()->GetNumberOfPoints(), 0);
  // Without a view nothing is hovered or placed.
  EXPECT_FALSE(seeds.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr));
}

TEST_F(MarginEditorTest, SeedsThroughCorrectionToTheCutPatch) {
  xMarginLine record;
  int done = 0;
  auto editor = std::make_unique<xMarginLineWidget>(Bag(&record).get());
  editor->onComplete = [&] { ++done; };
  EXPECT_TRUE(xMarginLineWidget::CanCreate(Bag(&record).get()));
  EXPECT_FALSE(xMarginLineWidget::CanCreate(nullptr));
  ASSERT_EQ(editor->GetPhase(), 0);
  EXPECT_EQ(editor->GetTitle(), "Detect margin line");
  auto* detection = dynamic_cast<xMarginLineDetectionParams*>(editor->GetParameterObjects().at(0).second);
  ASSERT_NE(detection, nullptr);
  EXPECT_EQ(detection->GetInvokeBackLabel(), "Cancel");
  EXPECT_EQ(detection->GetInvokeNextLabel(), "Correct margin line");
  EXPECT_FALSE(detection->GetNextIntersectionVisible()) << "no mesh to intersect with";

  // One seed is no margin yet.
  ASSERT_TRUE(editor->GetDetectionTool()->AddSeed(Crease(0).data()));
  detection->InvokeNext();
  EXPECT_EQ(messages, QStringList{"Margin line has to be detected first!"});
  EXPECT_EQ(editor->GetPhase(), 0);
  runtime.undo->Undo();

  // The action's own parameter object outlives the switch it runs.
  DetectFourSeeds(*editor);
  ASSERT_EQ(editor->GetPhase(), 1);
  EXPECT_EQ(detection->GetInvokeNextLabel(), "Correct margin line");
  EXPECT_EQ(editor->GetTitle(), "Correct margin line");
  EXPECT_EQ(record.GetSeeds()->GetNumberOfPoints(), 4);
  EXPECT_LT(WorstDistance(record.GetLine()->GetPoints()), 0.1);
  EXPECT_EQ(record.GetLine()->GetNumberOfLines(), 1) << "the freshly detected curve's polyline";
  EXPECT_FALSE(record.HasMarginMesh());
  ASSERT_NE(editor->GetCurveTool(), nullptr);
  EXPECT_TRUE(editor->GetCurveTool()->IsClosed());

  auto* modification = dynamic_cast<xMarginLineModificationParams*>(editor->GetParameterObjects().at(0).second);
  ASSERT_NE(modification, nullptr);
  EXPECT_EQ(modification->GetInvokeBackLabel(), "Edit margin line");
  EXPECT_EQ(modification->GetInvokeNextLabel(), "Finalize");
  modification->InvokeNext();
  EXPECT_EQ(done, 1);
  ASSERT_TRUE(record.HasMarginMesh());
  vtkPolyData* patch = record.GetMarginMesh();
  EXPECT_GT(patch->GetNumberOfPolys(), 0);
  // The patch is the stump above the crease, its rim the margin line.
  double bounds[6];
  patch->GetBounds(bounds);
  EXPECT_GT(bounds[4], -0.05);
  EXPECT_NEAR(bounds[5], 4.0, 1e-3);
  vtkNew<vtkFeatureEdges> rim;
  rim->SetInputData(patch);
  rim->BoundaryEdgesOn();
  rim->FeatureEdgesOff();
  rim->ManifoldEdgesOff();
  rim->NonManifoldEdgesOff();
  rim->Update();
  ASSERT_GT(rim->GetOutput()->GetNumberOfPoints(), 0);
  EXPECT_LT(WorstDistance(rim->GetOutput()->GetPoints()), 0.1);
  editor.reset();
  EXPECT_TRUE(record.HasMarginMesh()) << "leaving after Finalize keeps the patch";

  // A defined record opens in the correction phase; "Edit margin line" goes back to the seeds.
  editor = std::make_unique<xMarginLineWidget>(Bag(&record).get());
  ASSERT_EQ(editor->GetPhase(), 1);
  editor->Back();
  EXPECT_EQ(editor->GetPhase(), 0);
  EXPECT_EQ(record.GetLine()->GetNumberOfPoints(), 0);
  EXPECT_FALSE(record.HasMarginMesh());
  EXPECT_EQ(record.GetSeeds()->GetNumberOfPoints(), 4) << "the seeds stay";
  ASSERT_NE(editor->GetDetectionTool(), nullptr);
  EXPECT_LT(WorstDistance(editor->GetDetectionTool()->GetCurvePoints()), 0.1) << "traced again at once";
  editor->onComplete = [&] { ++done; };
  editor->Back();
  EXPECT_EQ(done, 2) << "Cancel";
}

// A line moved off the model cuts no patch: "Finalize" keeps the correction open and says so,
// instead of leaving a tooth that looks finished but has no margin.
TEST_F(MarginEditorTest, AFinalizeThatCutsNothingStaysInTheCorrectionAndSaysSo) {
  xMarginLine record;
  int done = 0;
  xMarginLineWidget editor(Bag(&record).get());
  editor.onComplete = [&] { ++done; };
  DetectFourSeeds(editor);
  ASSERT_EQ(editor.GetPhase(), 1);
  vtkNew<vtkTransform> away;
  away->Translate(100, 0, 0);
  editor.GetCurveTool()->TransformCurve(away);
  messages.clear();
  editor.Next(false);
  EXPECT_EQ(messages, QStringList{"The margin line encloses no part of the model: correct it, then finalize again."});
  EXPECT_FALSE(record.HasMarginMesh());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(editor.GetPhase(), 1);
  ASSERT_NE(editor.GetCurveTool(), nullptr) << "still correcting";
}

// A corrected line that folds over itself (two neighbouring points swapped) is refused before
// anything is cut; put back in order it finalizes.
TEST_F(MarginEditorTest, AFinalizeOfALineThatCrossesItselfStaysInTheCorrectionAndSaysSo) {
  xMarginLine record;
  int done = 0;
  xMarginLineWidget editor(Bag(&record).get());
  editor.onComplete = [&] { ++done; };
  DetectFourSeeds(editor);
  ASSERT_EQ(editor.GetPhase(), 1);
  xCurveWidget* curve = editor.GetCurveTool();
  ASSERT_NE(curve, nullptr);
  vtkNew<vtkPoints> ordered, folded;
  ordered->DeepCopy(curve->GetControlPoints()->GetPoints());
  ASSERT_GE(ordered->GetNumberOfPoints(), 4);
  folded->DeepCopy(ordered);
  folded->SetPoint(1, ordered->GetPoint(2));
  folded->SetPoint(2, ordered->GetPoint(1));
  curve->SetControlPoints(folded);
  messages.clear();
  editor.Next(false);
  EXPECT_EQ(messages, QStringList{"The margin line crosses itself where it is marked: correct it there, then finalize again."});
  // The mark sits where the swapped points are.
  vtkProp* mark = curve->GetProps().back();
  EXPECT_TRUE(mark->GetVisibility());
  const double* box = mark->GetBounds();
  const double centre[3] = {(box[0] + box[1]) / 2, (box[2] + box[3]) / 2, (box[4] + box[5]) / 2};
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(centre, ordered->GetPoint(1))), 0.5);
  EXPECT_FALSE(record.HasMarginMesh());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(editor.GetPhase(), 1);

  curve->SetControlPoints(ordered);
  messages.clear();
  editor.Next(false);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
  EXPECT_TRUE(record.HasMarginMesh());
  EXPECT_EQ(done, 1);
}

// Seeds clicked on a ring round a box cavity: those at its corners land on the floor, and the
// trace runs down the wall and back up across its own way down.  The line is the rim without
// those folds (cut from the trace, or from the corrected curve where resampling it folds again),
// and it finalizes.
TEST_F(MarginEditorTest, SeedsInACavitysCornersGiveARimLineThatFinalizes) {
  struct Ring {
    double gridOffset, rx, ry;
    int seeds;
  };
  for (const Ring& ring : {Ring{0.07, 1.8, 1.25, 8}, Ring{0.0, 1.65, 1.155, 12}, Ring{0.2, 1.65, 1.155, 8}}) {
    SCOPED_TRACE(ring.seeds);
    SCOPED_TRACE(ring.rx);
    SCOPED_TRACE(ring.gridOffset);
    auto tooth = std::make_shared<xMeshLabel>("tooth", 0, 1, BoxCavityTooth(ring.gridOffset), false);
    xMarginPathTracer boxTracer(*tooth);
    xMarginLine record;
    xObject bag{{{"MarginLine", vl::cad::AddressParam(&record)}, {"MarginLineDetection", vl::cad::AddressParam(&boxTracer)}}};
    int done = 0;
    xMarginLineWidget editor(&bag);
    editor.onComplete = [&] { ++done; };
    int onFloor = 0;
    for (int k = 0; k < ring.seeds; ++k) {
      const double a = 2 * M_PI * k / ring.seeds, x = ring.rx * std::cos(a), y = ring.ry * std::sin(a);
      const double r = std::hypot(x, y) / 4.5;
      const bool inside = std::abs(x) < 1.5 && std::abs(y) < 1.0;
      onFloor += inside;
      const double seed[3] = {x, y, inside ? 11.5 : 8 + 6 * std::sqrt(1 - r * r)};
      ASSERT_TRUE(editor.GetDetectionTool()->AddSeed(seed));
    }
    ASSERT_GE(onFloor, 4);
    EXPECT_FALSE(LoopCrossesItself(editor.GetDetectionTool()->GetCurvePoints())) << "the traced line, folds cut";
    editor.GetDetectionTool()->GetParams()->Next.Invoke();
    ASSERT_EQ(editor.GetPhase(), 1);
    // Round the rim: within half a millimetre of the box's outline, seen from above.
    vtkPoints* corrected = editor.GetCurveTool()->GetControlPoints()->GetPoints();
    for (vtkIdType i = 0; i < corrected->GetNumberOfPoints(); ++i) {
      const double* p = corrected->GetPoint(i);
      ASSERT_LT(std::abs(std::max(std::abs(p[0]) - 1.5, std::abs(p[1]) - 1.0)), 0.5) << i << ": " << p[0] << ", " << p[1];
    }
    messages.clear();
    editor.Next(false);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(record.HasMarginMesh());
  }
}

TEST_F(MarginEditorTest, LeavingTheCorrectionKeepsTheCurveAndDropsAStalePatch) {
  xMarginLine record;
  auto editor = std::make_unique<xMarginLineWidget>(Bag(&record).get());
  DetectFourSeeds(*editor);
  editor->Next(false);
  ASSERT_TRUE(record.HasMarginMesh());
  const vtkIdType linePoints = record.GetLine()->GetNumberOfPoints();

  // Opened and left without an edit: line and patch stay.
  editor = std::make_unique<xMarginLineWidget>(Bag(&record).get());
  editor.reset();
  EXPECT_TRUE(record.HasMarginMesh());
  EXPECT_EQ(record.GetLine()->GetNumberOfPoints(), linePoints);

  // An edit, then another tool: the edited curve is the line, the old patch is gone.
  editor = std::make_unique<xMarginLineWidget>(Bag(&record).get());
  vtkNew<vtkTransform> lift;
  lift->Translate(0, 0, 0.2);
  editor->GetCurveTool()->TransformCurve(lift);
  const double expected = editor->GetCurveTool()->GetControlPoints()->GetPoint(0)[2];
  editor.reset();
  EXPECT_NEAR(record.GetLine()->GetPoint(0)[2], expected, 1e-6);
  EXPECT_FALSE(record.HasMarginMesh()) << "the patch of the former line no longer counts";
  EXPECT_TRUE(record.IsDefined());

  // Seeds placed and left are kept too.
  xMarginLine fresh;
  editor = std::make_unique<xMarginLineWidget>(Bag(&fresh).get());
  editor->GetDetectionTool()->AddSeed(Crease(0).data());
  editor.reset();
  EXPECT_EQ(fresh.GetSeeds()->GetNumberOfPoints(), 1);
  EXPECT_FALSE(fresh.IsDefined());
}

// A ring closed through the seeds and left for another tooth is not lost: it becomes the line
// (not yet finished) and opens in the correction; after "Cancel" only the seeds stay.
TEST_F(MarginEditorTest, ARingLeftInTheSeedPhaseBecomesTheLineUnlessCancelled) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "left");
    xMarginLine record;
    int done = 0;
    auto editor = std::make_unique<xMarginLineWidget>(Bag(&record).get());
    editor->onComplete = [&] { ++done; };
    for (int k : {3, kRing / 3 + 2, 2 * kRing / 3 - 1})
      ASSERT_TRUE(editor->GetDetectionTool()->AddSeed(Crease(k).data()));
    ASSERT_TRUE(editor->GetDetectionTool()->HasResult());
    if (cancel) editor->GetDetectionTool()->GetParams()->Back.Invoke();
    EXPECT_EQ(done, cancel ? 1 : 0);
    editor.reset();
    EXPECT_EQ(record.GetSeeds()->GetNumberOfPoints(), 3) << "the seeds stay either way";
    ASSERT_EQ(record.IsDefined(), !cancel);
    EXPECT_FALSE(record.HasMarginMesh()) << "only Finalize cuts the patch";
    if (cancel) continue;
    EXPECT_LT(WorstDistance(record.GetLine()->GetPoints()), 0.1) << "the traced ring, along the crease";
    editor = std::make_unique<xMarginLineWidget>(Bag(&record).get());
    EXPECT_EQ(editor->GetPhase(), 1) << "back on the tooth, the ring is corrected and finalized";
    editor->Next(false);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_TRUE(record.HasMarginMesh());
  }
}

TEST_F(MarginEditorTest, DetectFromIntersectionTakesTheOneCrossingCurve) {
  auto crossing = std::make_shared<xMeshLabel>("cut", 2, 1, Plane(2.0), false);
  auto above = std::make_shared<xMeshLabel>("above", 2, 1, Plane(10.0), false);
  xMarginLine record;
  {
    xMarginLineWidget editor(Bag(&record, above.get()).get());
    auto* params = editor.GetDetectionTool()->GetParams();
    EXPECT_TRUE(params->GetNextIntersectionVisible());
    EXPECT_EQ(params->GetInvokeNextIntersectionLabel(), "Detect from intersection");
    params->InvokeNextIntersection();
    EXPECT_EQ(messages, QStringList{"The algorithm was not able to detect an adequate intersection curve!"});
    EXPECT_EQ(editor.GetPhase(), 0);
    EXPECT_FALSE(record.IsDefined()) << "record unchanged";
  }
  xMarginLineWidget editor(Bag(&record, crossing.get()).get());
  editor.Next(true);
  ASSERT_EQ(editor.GetPhase(), 1);
  EXPECT_EQ(record.GetLine()->GetNumberOfLines(), 1);
  EXPECT_EQ(record.GetSeeds()->GetNumberOfPoints(), 0) << "no seeds on this road";
  // The stump wall at z = 2 has radius 3.7.
  for (vtkIdType i = 0; i < record.GetLine()->GetNumberOfPoints(); ++i) {
    const double* p = record.GetLine()->GetPoint(i);
    EXPECT_NEAR(p[2], 2.0, 1e-4);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 3.7, 0.01);
  }
}


TEST_F(MarginEditorTest, FitCircleWalksTheRimRingAndCommitsOnPress) {
  auto model = std::make_shared<xMeshLabel>("scan", 0, 1, rimcylinder::Cylinder(), false);
  auto other = std::make_shared<xMeshLabel>("other", 2, 1, Plane(-5), false);
  runtime.document->GetObjects() = {model, other};
  xMarginLine record;
  xObject bag{{{"ModelLabel", vl::cad::AddressParam(model.get())}, {"MarginLine", vl::cad::AddressParam(&record)}}};
  EXPECT_TRUE(xMeshFitCircleWidget::CanCreate(&bag));
  float reported = 0;
  int commits = 0;
  {
    xMeshFitCircleWidget fit(&bag);
    fit.onCommitted = [&](float r) {
      reported = r;
      ++commits;
    };
    EXPECT_EQ(fit.GetTitle(), "Fit Circle");
    EXPECT_FALSE(other->IsPickable());
    EXPECT_DOUBLE_EQ(other->GetOpacity(), 0.5);
    EXPECT_TRUE(model->IsPickable());
    EXPECT_TRUE(model->IsRenderOverlay());

    // A point just below the top rim: the side triangle's ring edge runs round the rim.
    const std::array<double, 3> rim = rimcylinder::NearTopRim();
    const double* nearRim = rim.data();
    EXPECT_FALSE(fit.GetRingActor()->GetVisibility());
    ASSERT_TRUE(fit.FitAt(nearRim, false));
    EXPECT_TRUE(fit.GetRingActor()->GetVisibility());
    EXPECT_NEAR(fit.GetRadius(), 2.0, 1e-5);
    EXPECT_FALSE(record.IsDefined()) << "moving only moves the preview";
    EXPECT_EQ(commits, 0);

    ASSERT_TRUE(fit.FitAt(nearRim, true));
    EXPECT_EQ(commits, 1);
    EXPECT_NEAR(reported, 2.0f, 1e-5);
    EXPECT_EQ(record.GetLine()->GetNumberOfPoints(), 125) << "2 x 2 pi / 0.1, truncated";
    EXPECT_EQ(record.GetLine()->GetNumberOfLines(), 0);
    EXPECT_NEAR(record.GetRadius(), 2.0f, 1e-5);
    EXPECT_TRUE(record.HasMarginMesh());
    double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, centre[3];
    const double origin[3] = {0, 0, 0};
    record.GetTransform()->TransformVector(z, z);
    record.GetTransform()->TransformVector(x, x);
    record.GetTransform()->TransformPoint(origin, centre);
    EXPECT_NEAR(z[2], 1.0, 1e-6) << "the axis, on the model's +z side";
    EXPECT_NEAR(x[0], 1.0, 1e-6) << "the model's x";
    EXPECT_NEAR(centre[2], 2.0, 1e-5);
    EXPECT_NEAR(std::hypot(centre[0], centre[1]), 0.0, 1e-5);
    for (vtkIdType i = 0; i < record.GetLine()->GetNumberOfPoints(); ++i) {
      const double* p = record.GetLine()->GetPoint(i);
      EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-5);
    }
  }
  EXPECT_TRUE(other->IsPickable()) << "pickable again once the tool ends";
  EXPECT_FALSE(model->IsRenderOverlay());
  EXPECT_DOUBLE_EQ(other->GetOpacity(), 0.5) << "opacities stay as they are";
}

TEST_F(MarginEditorTest, FitCircleOnAStraightChainFitsNothing) {
  // On a flat grid every walk runs straight: three collinear points have no circle.
  auto flat = std::make_shared<xMeshLabel>("flat", 0, 1, Plane(0), false);
  xMarginLine record;
  xObject bag{{{"ModelLabel", vl::cad::AddressParam(flat.get())}, {"MarginLine", vl::cad::AddressParam(&record)}}};
  xMeshFitCircleWidget fit(&bag);
  int commits = 0;
  fit.onCommitted = [&](float) { ++commits; };
  const double at[3] = {0.25, 0.3, 0};
  EXPECT_GE(fit.FindEdgeChain(0).size(), 3u);
  EXPECT_FALSE(fit.FitAt(at, true));
  EXPECT_EQ(commits, 0);
  EXPECT_FALSE(record.IsDefined());
  EXPECT_EQ(record.GetRadius(), 0.0f) << "no NaN circle in the record";
  EXPECT_FALSE(fit.GetRingActor()->GetVisibility());
}

namespace {

// A prepared stump on a height-field scan, as an intraoral scanner's grid gives it: a flat top
// (r < 2.3, z = 6), a taper to the shoulder (r = 3.2, z = 2.2), a chamfer to r = 3.8 (z = 1) and
// a steep foot onto the floor z = 0; optionally a neighbouring dome 5.2 mm along +x whose foot
// merges with the stump's chamfer.  Every grid square is split along one diagonal, so no edge
// runs round the stump: a chain of straight-running edges climbs its wall instead.
constexpr double kChamferZ = 1.6;  // on the chamfer at r = 3.5

double StumpHeight(double r) {
  if (r < 2.3) return 6.0;
  if (r < 3.2) return 6.0 - (r - 2.3) / 0.9 * 3.8;
  if (r < 3.8) return 2.2 - (r - 3.2) / 0.6 * 1.2;
  return std::max(0.0, 1.0 - (r - 3.8) * 4.0);
}

vtkSmartPointer<vtkPolyData> HeightFieldStump(bool neighbour) {
  constexpr double kStep = 0.25, kFrom = -6.0;
  constexpr int kCount = 61;  // -6 ... 9 along x, -6 ... 6 along y
  const int nx = neighbour ? kCount : 49, ny = 49;
  vtkNew<vtkPoints> points;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const double x = kFrom + i * kStep, y = kFrom + j * kStep;
      double z = StumpHeight(std::hypot(x, y));
      if (neighbour) {
        const double r = std::hypot(x - 5.2, y);
        z = std::max(z, r < 3.0 ? 4.0 * std::sqrt(1.0 - r * r / 9.0) : 0.0);
      }
      points->InsertNextPoint(x, y, z);
    }
  vtkNew<vtkCellArray> cells;
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const vtkIdType a = j * nx + i, b = a + 1, c = a + nx + 1, e = a + nx;
      const vtkIdType first[3] = {a, b, c}, second[3] = {a, c, e};
      cells->InsertNextCell(3, first);
      cells->InsertNextCell(3, second);
    }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

}  // namespace

TEST_F(MarginEditorTest, FitCircleOnAHeightFieldStumpsChamferLiesRoundTheStump) {
  // Clicks on the chamfer, away from the neighbour: the ring must lie round the stump (axis the
  // model's z, centre on the stump's axis, the chamfer's radius), not stand on edge.
  struct Case {
    const char* name;
    bool neighbour;
    double angle;  // of the click round the stump, degrees
  } const cases[] = {{"lone stump", false, 200.0}, {"lone stump, diagonal", false, 45.0},
                     {"merged with a neighbour", true, 180.0}, {"merged, lingual", true, 250.0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto model = std::make_shared<xMeshLabel>("scan", 0, 1, HeightFieldStump(test.neighbour), false);
    runtime.document->GetObjects() = {model};
    xMarginLine record;
    xObject bag{{{"ModelLabel", vl::cad::AddressParam(model.get())}, {"MarginLine", vl::cad::AddressParam(&record)}}};
    xMeshFitCircleWidget fit(&bag);
    fit.onCommitted = [](float) {};
    const double a = vtkMath::RadiansFromDegrees(test.angle);
    const double at[3] = {3.5 * std::cos(a), 3.5 * std::sin(a), kChamferZ};
    ASSERT_TRUE(fit.FitAt(at, true));
    double z[3] = {0, 0, 1}, centre[3];
    const double origin[3] = {0, 0, 0};
    record.GetTransform()->TransformVector(z, z);
    record.GetTransform()->TransformPoint(origin, centre);
    EXPECT_GT(z[2], std::cos(vtkMath::RadiansFromDegrees(3.0))) << "axis along the stump's";
    EXPECT_LT(std::hypot(centre[0], centre[1]), 0.15) << "centred on the stump";
    EXPECT_NEAR(centre[2], kChamferZ, 0.05);
    EXPECT_NEAR(record.GetRadius(), 3.5, 0.15);
  }
}

namespace {

// A dome (z = 3 - 0.05 r^2, r up to 7) with a flat-floored cavity of radius 2, 2 mm deep, sunk into
// its top: vertical wall, sharp rim.  Closed by an outer wall and a bottom at z = -5.
constexpr double kCavityRadius = 2.0;
double DomeHeight(double r) { return 3.0 - 0.05 * r * r; }

vtkSmartPointer<vtkPolyData> CavityDome() {
  constexpr int kSegments = 120;
  const double rim = DomeHeight(kCavityRadius), floor = rim - 2.0;
  // The profile from the floor's centre outward, up the wall, over the dome, down and back in.
  std::vector<std::array<double, 2>> profile;  // (r, z)
  for (int i = 1; i <= 8; ++i) profile.push_back({0.25 * i, floor});
  for (int i = 1; i <= 8; ++i) profile.push_back({kCavityRadius, floor + 0.25 * i});
  for (int i = 1; i <= 20; ++i) {
    const double r = kCavityRadius + 0.25 * i;
    profile.push_back({r, DomeHeight(r)});
  }
  for (int i = 1; i <= 8; ++i) profile.push_back({7.0, DomeHeight(7.0) + (-5.0 - DomeHeight(7.0)) * i / 8.0});
  for (int i = 1; i <= 27; ++i) profile.push_back({7.0 - 0.25 * i, -5.0});
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const vtkIdType top = points->InsertNextPoint(0, 0, floor);
  for (const auto& rz : profile)
    for (int k = 0; k < kSegments; ++k) {
      const double a = 2 * vtkMath::Pi() * k / kSegments;
      points->InsertNextPoint(rz[0] * std::cos(a), rz[0] * std::sin(a), rz[1]);
    }
  const vtkIdType bottom = points->InsertNextPoint(0, 0, -5.0);
  const auto at = [](size_t ring, int k) { return vtkIdType(1 + ring * kSegments + (k % kSegments)); };
  vtkNew<vtkCellArray> triangles;
  const auto add = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
    const vtkIdType ids[3] = {a, b, c};
    triangles->InsertNextCell(3, ids);
  };
  for (int k = 0; k < kSegments; ++k) {
    add(top, at(0, k), at(0, k + 1));
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
      add(at(i, k), at(i + 1, k), at(i + 1, k + 1));
      add(at(i, k), at(i + 1, k + 1), at(i, k + 1));
    }
    add(at(profile.size() - 1, k), bottom, at(profile.size() - 1, k + 1));
  }
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  return mesh;
}

}  // namespace

// Twelve clicks round the rim of a cavity, as a user clicks them looking down on it, give the ring
// along the rim whichever way round they go: no stretch leaves the rim, and the ring finalizes.
TEST_F(MarginEditorTest, ARingClickedEitherWayRoundACavityFollowsItsRim) {
  auto dome = std::make_shared<xMeshLabel>("cavity_dome", 0, 1, CavityDome(), false);
  xMarginPathTracer domeTracer(*dome);
  std::vector<std::array<double, 3>> clicks;
  for (int k = 0; k < 12; ++k) {
    // Not quite on the rim, as a hand clicks looking down: by turns just inside it on the cavity's
    // floor and just outside it on the dome.
    const double a = 2 * vtkMath::Pi() * (k + 0.3) / 12, r = kCavityRadius + (k % 2 ? 0.2 : -0.1);
    clicks.push_back({r * std::cos(a), r * std::sin(a), k % 2 ? DomeHeight(r) : DomeHeight(kCavityRadius) - 2.0});
  }
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    std::vector<std::array<double, 3>> order = clicks;
    if (clockwise) std::reverse(order.begin() + 1, order.end());
    xMarginLine record;
    xObject bag;
    bag.setProperty("MarginLine", vl::cad::AddressParam(&record));
    bag.setProperty("MarginLineDetection", vl::cad::AddressParam(&domeTracer));
    xMarginLineWidget editor(&bag);
    int done = 0;
    editor.onComplete = [&] { ++done; };
    for (const auto& click : order) ASSERT_TRUE(editor.GetDetectionTool()->AddSeed(click.data()));
    EXPECT_EQ(editor.GetDetectionTool()->GetSeeds()->GetNumberOfPoints(), 12);
    // Seen from above the ring keeps to the rim's band: no chord across the floor, no loop outside.
    double inner = 1e9, outer = 0;
    vtkPoints* traced = editor.GetDetectionTool()->GetCurvePoints();
    for (vtkIdType i = 0; i < traced->GetNumberOfPoints(); ++i) {
      const double* p = traced->GetPoint(i);
      inner = std::min(inner, std::hypot(p[0], p[1]));
      outer = std::max(outer, std::hypot(p[0], p[1]));
    }
    EXPECT_GT(inner, kCavityRadius - 0.3);
    EXPECT_LT(outer, kCavityRadius + 0.4);
    // The seeds keep the order they were clicked in.
    for (vtkIdType i = 0; i < 12; ++i) {
      const double* seed = editor.GetDetectionTool()->GetSeeds()->GetPoint(i);
      EXPECT_NEAR(seed[0], order[size_t(i)][0], 1e-5) << "seed " << i;
      EXPECT_NEAR(seed[1], order[size_t(i)][1], 1e-5) << "seed " << i;
    }
    editor.Next(false);
    ASSERT_EQ(editor.GetPhase(), 1);
    editor.Next(false);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    messages.clear();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(record.HasMarginMesh());
  }
}
