// The parametric abutments on their base: the insertion axis is the screw access's (else the
// bottom's minimal-thickness object's, else its created object's), and the object they make
// carries the body closed onto the bottom and united with the minimal-thickness body, which the
// Abutments step then shows closed.
#include "../../core/tests/TestLog.h"
#include "ParametricAbutmentFixture.h"
#include "xAbutmentTelescopic.h"
#include "xMeshCleaning.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>
#include <cmath>

namespace {

using abutmentfixture::Fixture;

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

std::shared_ptr<xMeshLabel> AddLabel(Fixture& f, int kind, vtkPolyData* mesh, const double* undercut) {
  auto label = std::make_shared<xMeshLabel>(QString("14"), kind, f.runtime.document->NextObjectId(), mesh, false);
  if (undercut) label->SetUndercutDir(undercut);
  f.runtime.document->AddObject(label, false);
  return label;
}

}  // namespace

TEST(ParametricAbutmentBase, TheInsertionAxisIsTheScrewAccesssFirst) {
  const double lean[3] = {0.6, 0.0, 0.8}, other[3] = {0.0, 0.6, 0.8};
  struct Case {
    const char* name;
    bool access;
    bool thickness;
    const double* expected;
  };
  const double up[3] = {0, 0, 1};
  const Case cases[] = {{"screw access", true, true, lean}, {"minimal thickness", false, true, other},
                        {"created object", false, false, up}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    int accessId = -1;
    if (c.access) accessId = AddLabel(f, 63, vltest::SphereMesh(8, 8, 1.0), lean)->GetId();
    if (c.thickness) f.bottom.MinimalThicknessId = AddLabel(f, 4, vltest::SphereMesh(8, 8, 1.0), other)->GetId();
    xAbutmentTelescopic abutment(&f.bottom, -1, -1);
    abutment.SetScrewAccessId(accessId);
    abutment.InitializeShape();
    ASSERT_TRUE(abutment.HasTempMesh());
    double axis[3];
    abutment.GetInsertionDirection(axis);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(axis[k], c.expected[k], 1e-6);
    double per[3];
    abutment.GetInsDirPer(per);
    EXPECT_NEAR(vtkMath::Dot(axis, per), 0.0, 1e-6) << "the reference direction is perpendicular";
  }
}

TEST(ParametricAbutmentBase, ItsObjectIsClosedOntoTheBottomAndKeepsTheMinimalThickness) {
  for (bool thickness : {false, true}) {
    SCOPED_TRACE(thickness);
    Fixture f;
    TestLog log;
    // A low stump (a cap of a sphere of radius 5, its rim of radius 3, 1 high) that the abutment
    // stands clear of.
    vtkNew<vtkSphereSource> cap;
    cap->SetRadius(5.0);
    cap->SetCenter(0, 0, -4.0);
    cap->SetThetaResolution(48);
    cap->SetPhiResolution(24);
    cap->SetEndPhi(std::asin(0.6) * 180.0 / M_PI);
    vtkNew<vtkTriangleFilter> low;
    low->SetInputConnection(cap->GetOutputPort());
    low->Update();
    f.created->SetMesh(low->GetOutput(), false);
    auto abutment = f.Make<xAbutmentTelescopic>();
    ASSERT_TRUE(abutment->HasTempMesh());
    // A body that stands out of the abutment's top: the union must keep it.
    const double height = abutment->GetTempMesh()->GetBounds()[5];
    const double top[3] = {0, 0, height}, up[3] = {0, 0, 1};
    if (thickness) f.bottom.MinimalThicknessId = AddLabel(f, 4, vltest::SphereMesh(24, 24, 1.5, top), up)->GetId();
    std::shared_ptr<xMeshLabel> object = abutment->CreateAbutmentLabel();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetKind(), abutment->GetObjectKind());
    vtkNew<vtkPolyData> shown;
    object->GetWorldMesh(shown);
    if (thickness) {
      EXPECT_FALSE(HasBoundaryEdges(shown)) << "closed onto the bottom for the union " << log.Text().toStdString();
      EXPECT_GT(shown->GetBounds()[5], height + 1.4) << "the minimal-thickness body's top is kept";
    } else {
      EXPECT_TRUE(HasBoundaryEdges(shown)) << "the grid as designed";
      EXPECT_EQ(shown->GetNumberOfPoints(), xAbutmentParametric::kGridPoints);
    }
    // The Abutments step shows it closed onto the bottom either way.
    f.runtime.document->AddObject(object, false);
    abutment->SetObjectId(object->GetId());
    abutment->FinishMesh();
    vtkNew<vtkPolyData> finished;
    object->GetWorldMesh(finished);
    EXPECT_FALSE(HasBoundaryEdges(finished));
    EXPECT_GT(Volume(finished), 0.0);
  }
}
