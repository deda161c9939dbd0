// The denture record's base and its two owners: an outline on the top of a jaw model (a box whose
// top is z = 0) gives a closed, outward slab from Offset to Offset + Thickness above the model,
// walked either way round; the record keeps the values and the outline also when no base results
// (fewer than 3 points, no model); the denture and digital waxup reconstructions add the base to
// the document under its id and delete it again.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xDenture.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <vtkCubeSource.h>
#include <vtkFeatureEdges.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <memory>

namespace {

struct DentureFixture : ::testing::Test {
  DentureFixture() {
    vltest::App();
    vtkNew<vtkCubeSource> cube;
    cube->SetBounds(-10, 10, -10, 10, -3, 0);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(cube->GetOutputPort());
    triangles->Update();
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                         triangles->GetOutput(), false);
    runtime.document->AddObject(model, false);
    denture.ModelProvider = [this] { return model.get(); };
  }
  // A 4 x 2 rectangle on the model's top, counter-clockwise seen from above unless reversed.
  static vtkSmartPointer<vtkPoints> Outline(bool reversed) {
    auto points = vtkSmartPointer<vtkPoints>::New();
    const double corners[4][3] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    for (int i = 0; i < 4; ++i) points->InsertNextPoint(corners[reversed ? 3 - i : i]);
    return points;
  }

  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> model;
  xDenture denture;
};

// The signed volume by the divergence theorem: positive for an outward closed surface.
double SignedVolume(vtkPolyData* mesh) {
  double volume = 0;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    double a[3], b[3], c[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], c);
    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
  }
  return volume;
}

vtkIdType OpenOrSharedEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

}  // namespace

TEST_F(DentureFixture, TheBaseIsAClosedOutwardSlabAboveTheModelEitherWayRound) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    xDentureParameters values;
    values.Offset = 0.5f;
    values.Thickness = 2.0f;
    values.TeethOffset = 0.7f;
    const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, Outline(reversed));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetKind(), xDenture::kBaseKind);
    vtkPolyData* mesh = base->GetMesh();
    EXPECT_EQ(OpenOrSharedEdges(mesh), 0) << "closed";
    EXPECT_NEAR(SignedVolume(mesh), 4 * 2 * 2.0, 1e-4) << "outward, the outline's area times the thickness";
    double bounds[6];
    mesh->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], 0.5, 1e-5);
    EXPECT_NEAR(bounds[5], 2.5, 1e-5);
    EXPECT_FLOAT_EQ(denture.GetParameters().TeethOffset, 0.7f) << "the whole record is kept";
    EXPECT_FLOAT_EQ(denture.GetMaxOffset(), 2.5f);
    EXPECT_EQ(denture.GetBaseContour()->GetNumberOfPoints(), 4);
  }
}

TEST_F(DentureFixture, NoBaseWithoutThreePointsOrAModelButTheRecordIsKept) {
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(0, 0, 0);
  two->InsertNextPoint(1, 0, 0);
  xDentureParameters values;
  values.Thickness = 4.0f;
  EXPECT_EQ(denture.CreateDentureBase(values, two), nullptr);
  EXPECT_FLOAT_EQ(denture.GetParameters().Thickness, 4.0f);
  EXPECT_EQ(denture.GetBaseContour()->GetNumberOfPoints(), 2);
  EXPECT_EQ(denture.CreateDentureBase(values, nullptr), nullptr);
  vtkNew<vtkPoints> line;  // three points in a row: no area
  for (int i = 0; i < 3; ++i) line->InsertNextPoint(i, 0, 0);
  EXPECT_EQ(denture.CreateDentureBase(values, line), nullptr);
  denture.ModelProvider = [] { return static_cast<xMeshLabel*>(nullptr); };
  EXPECT_EQ(denture.CreateDentureBase(values, Outline(false)), nullptr);
}

TEST_F(DentureFixture, TheReconstructionsAddAndDeleteTheBaseByItsId) {
  model->SetMaxilla(false);
  xDentureReconstruction record;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
  record.AddTeeth(std::move(teeth));
  record.AddObjectId(model->GetId());
  EXPECT_EQ(record.GetDenture(1), nullptr) << "no upper teeth";
  xDenture* lower = record.GetDenture(0);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->GetModel(), model.get());
  const size_t before = runtime.document->GetObjects().size();
  ASSERT_TRUE(record.CreateDentureBase(0, xDentureParameters{}, Outline(false)));
  EXPECT_EQ(runtime.document->GetObjects().size(), before + 1);
  ASSERT_NE(lower->GetDentureBase(), nullptr);
  EXPECT_EQ(lower->GetDentureBase()->GetId(), lower->GetDentureBaseId());
  record.DeleteDentureBase(0);
  EXPECT_EQ(lower->GetDentureBaseId(), -1);
  EXPECT_EQ(runtime.document->GetObjects().size(), before);
  EXPECT_FALSE(record.CreateDentureBase(1, xDentureParameters{}, Outline(false))) << "no denture for the jaw";

  xDigitalWaxupReconstruction waxup;
  EXPECT_EQ(waxup.GetDenture(), nullptr) << "no teeth";
  xReconstructionRecord::Teeth more;
  more.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
  waxup.AddTeeth(std::move(more));
  waxup.AddObjectId(model->GetId());
  EXPECT_FALSE(waxup.HasDentureBase());
  ASSERT_TRUE(waxup.CreateDentureBase(xDentureParameters{}, Outline(true)));
  EXPECT_TRUE(waxup.HasDentureBase());
  waxup.DeleteDentureBase();
  EXPECT_FALSE(waxup.HasDentureBase());
  EXPECT_EQ(runtime.document->GetObjects().size(), before);
}
