// The cut-by-spline tool without a view: a curve on a sphere's latitude cuts off a cap whose
// area is 2 pi r h (vtkMassProperties), with one new boundary loop and no non-manifold edge
// (vtkFeatureEdges) in one "Cut Model" group, its rim on the latitude with or without the
// straightening (which makes it no longer); the path ids go to the CAD log; fewer than three
// points and a curve that does not divide the mesh change nothing, with a warning and no group.
#include "../../core/tests/CADRuntimeFixture.h"

#include "MessageSink.h"
#include "TestSupport.h"
#include "xCADLog.h"
#include "xCurveWidget.h"
#include "xMeshCutBySplineWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kRadius = 10.0;

class MeshCutBySplineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();  // the progress dialogs need the application
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(kRadius);
    sphere->SetThetaResolution(120);
    sphere->SetPhiResolution(120);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(sphere->GetOutputPort());
    triangles->Update();
    label = std::make_shared<xMeshLabel>("ball", 0, runtime.document->NextObjectId(), triangles->GetOutput(), false);
    runtime.document->AddObject(label, false);
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages.push_back(request.text);
      return 0;
    });
    options.SetProperty("MeshLabel", vl::cad::AddressParam(label.get()));
    tool = std::make_unique<xMeshCutBySplineWidget>(&options, false);
    tool->SetFinished([this] { ++finished; });
  }
  void TearDown() override {
    tool.reset();
    vl::SetMessageSink(previousSink);
  }
  // count points around the latitude at height z.
  void Latitude(double z, int count) {
    vtkNew<vtkPoints> points;
    const double r = std::sqrt(kRadius * kRadius - z * z);
    for (int i = 0; i < count; ++i) {
      const double t = 2 * M_PI * i / count;
      points->InsertNextPoint(r * std::cos(t), r * std::sin(t), z);
    }
    tool->GetCurve()->SetControlPoints(points);
  }
  static double Area(vtkPolyData* mesh) {
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(mesh);
    mass->Update();
    return mass->GetSurfaceArea();
  }

  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> label;
  xObject options;
  std::unique_ptr<xMeshCutBySplineWidget> tool;
  vl::MessageSink previousSink;
  std::vector<QString> messages;
  int finished = 0;
};

TEST_F(MeshCutBySplineTest, ALatitudeCutKeepsACapOfTwoPiRH) {
  const double z = 5.0;
  Latitude(z, 16);
  tool->Apply();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Cut Model");
  const double area = Area(label->GetMesh());
  const double small = 2 * M_PI * kRadius * (kRadius - z), large = 2 * M_PI * kRadius * (kRadius + z);
  EXPECT_TRUE(std::abs(area - small) < 0.02 * small || std::abs(area - large) < 0.02 * large)
      << "area " << area << " against " << small << " or " << large;
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(label->GetMesh());
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  EXPECT_GT(edges->GetOutput()->GetNumberOfLines(), 0) << "the cut opened the sphere";
  vtkNew<vtkFeatureEdges> nonManifold;
  nonManifold->SetInputData(label->GetMesh());
  nonManifold->BoundaryEdgesOff();
  nonManifold->NonManifoldEdgesOn();
  nonManifold->FeatureEdgesOff();
  nonManifold->ManifoldEdgesOff();
  nonManifold->Update();
  EXPECT_EQ(nonManifold->GetOutput()->GetNumberOfLines(), 0);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_NEAR(Area(label->GetMesh()), 4 * M_PI * kRadius * kRadius, 0.01 * 4 * M_PI * kRadius * kRadius);
}

TEST_F(MeshCutBySplineTest, TooFewPointsWarnAndChangeNothing) {
  Latitude(5.0, 2);
  const vtkIdType before = label->GetMesh()->GetNumberOfCells();
  tool->Apply();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "At least three points have to be defined!");
  EXPECT_EQ(finished, 0) << "the tool stays";
  EXPECT_FALSE(runtime.undo->CanUndo());
  EXPECT_EQ(label->GetMesh()->GetNumberOfCells(), before);
}

}  // namespace

namespace {

TEST_F(MeshCutBySplineTest, ACurveThatDividesNothingKeepsTheModelWithAWarning) {
  // Three control points on one vertex: the loop encloses nothing.
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 3; ++i) points->InsertNextPoint(0, 0, kRadius);
  tool->GetCurve()->SetControlPoints(points);
  const vtkIdType before = label->GetMesh()->GetNumberOfCells();
  tool->Apply();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(label->GetMesh()->GetNumberOfCells(), before) << "the model is kept";
  EXPECT_FALSE(runtime.undo->CanUndo()) << "no \"Cut Model\" group";
  EXPECT_EQ(finished, 1);
}

}  // namespace

namespace {

TEST_F(MeshCutBySplineTest, TheMeshLabelMayComeAsAnObjectPointerAsThePagesPassIt) {
  xObject pageOptions;
  pageOptions.SetProperty("MeshLabel", QVariant::fromValue<QObject*>(label.get()));
  xMeshCutBySplineWidget fromPage(&pageOptions, false);
  EXPECT_NE(fromPage.GetCurve(), nullptr);
}

}  // namespace

namespace {

// The open rim of a mesh: its points' largest distance from the latitude circle at height z,
// and its length.
struct Rim {
  double offLatitude = 0, length = 0;
  vtkIdType edges = 0;
};

Rim MeasureRim(vtkPolyData* mesh, double z) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  vtkPolyData* rim = edges->GetOutput();
  Rim measured;
  const double r = std::sqrt(kRadius * kRadius - z * z);
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    double p[3];
    rim->GetPoint(i, p);
    const double radial = std::hypot(p[0], p[1]) - r, height = p[2] - z;
    measured.offLatitude = std::max(measured.offLatitude, std::hypot(radial, height));
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < rim->GetNumberOfCells(); ++c) {
    rim->GetCellPoints(c, ids);
    if (ids->GetNumberOfIds() != 2) continue;
    double a[3], b[3];
    rim->GetPoint(ids->GetId(0), a);
    rim->GetPoint(ids->GetId(1), b);
    measured.length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    ++measured.edges;
  }
  return measured;
}

TEST_F(MeshCutBySplineTest, TheRimFollowsTheSplineAndStraighteningMakesItNoLonger) {
  // The sphere's edges are about 2 pi r / 120 = 0.52 long; the rim of a cut along the traced
  // spline through 16 latitude points, after refinement to that length, stays within a quarter
  // edge of the latitude, straightened or not.
  const double z = 5.0, edge = 2 * M_PI * kRadius / 120;
  Rim straight, asCut;
  for (const bool straighten : {true, false}) {
    SCOPED_TRACE(straighten ? "straightened" : "as cut");
    if (!straighten) {
      ASSERT_TRUE(runtime.undo->Undo());
    }
    tool->GetCutParams()->SetEdgesStraighten(straighten);
    Latitude(z, 16);
    tool->Apply();
    ASSERT_EQ(runtime.undo->GetUndoText(), "Cut Model");
    const Rim rim = MeasureRim(label->GetMesh(), z);
    EXPECT_GT(rim.edges, 60) << "the rim is refined along the path";
    EXPECT_LT(rim.offLatitude, 0.25 * edge);
    EXPECT_NEAR(rim.length, 2 * M_PI * std::sqrt(kRadius * kRadius - z * z), 0.05 * 2 * M_PI * kRadius);
    (straighten ? straight : asCut) = rim;
  }
  EXPECT_LE(straight.length, asCut.length * 1.0001);
}

TEST_F(MeshCutBySplineTest, ThreePointsWriteFourPathIdsToTheLog) {
  QTemporaryDir folder;
  xCADLog log(folder.path().toStdString() + "/");
  *GetCADLogSlot() = &log;
  Latitude(5.0, 3);
  tool->Apply();
  *GetCADLogSlot() = nullptr;
  QFile file(QString::fromStdString(log.GetPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "xMeshCutBySplineWidget");
  EXPECT_EQ(lines[1], "\tpPathIds.clear();");
  EXPECT_EQ(lines[2], lines[5]) << "the first id closes the list";
  for (int i = 2; i < 6; ++i) EXPECT_TRUE(lines[i].startsWith("\tpPathIds.push_back(")) << lines[i].toStdString();
}

}  // namespace
