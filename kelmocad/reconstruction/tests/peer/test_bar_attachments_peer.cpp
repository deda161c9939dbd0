// A bar's attachments merged by booleans, judged by CGAL's own corefinement on the same meshes:
// a united box and a cut-out ball leave one closed part (admesh, CGAL is_closed) whose volume is
// CGAL's union and difference of the bar and the parts as they are placed.  An attachment whose
// boolean cannot run (an open part) leaves the bar as it was before it, the merge goes on with
// the next one and answers false with the reason.
#include "AdmeshReport.h"
#include "TestSupport.h"
#include "xBar.h"
#include "xCgalJudges.h"
#include "xMeshLabel.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <vtkCell.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <memory>
#include <string>

namespace {

using vltest::CgalMesh;

vtkSmartPointer<vtkPolyData> Triangulated(vtkAlgorithm* source) {
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(clean->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// A part centred on the origin, placed at `at` by its label's transform.
std::shared_ptr<xBarAttachment> Placed(vtkPolyData* part, const double at[3], bool subtract) {
  auto attachment = std::make_shared<xBarAttachment>();
  attachment->SetMesh(part);
  attachment->SetSubtract(subtract);
  vtkNew<vtkMatrix4x4> move;
  for (int k = 0; k < 3; ++k) move->SetElement(k, 3, at[k]);
  attachment->GetMeshLabel()->SetTransform(move);
  return attachment;
}

vtkSmartPointer<vtkPolyData> Box(double x, double y, double z) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(x);
  cube->SetYLength(y);
  cube->SetZLength(z);
  return Triangulated(cube);
}

vtkSmartPointer<vtkPolyData> Ball(double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(36);
  sphere->SetPhiResolution(36);
  return Triangulated(sphere);
}

vtkSmartPointer<vtkPolyData> WithoutLastFaces(vtkPolyData* mesh, vtkIdType count) {
  vtkNew<vtkCellArray> kept;
  for (vtkIdType c = 0; c + count < mesh->GetNumberOfPolys(); ++c) kept->InsertNextCell(mesh->GetCell(c)->GetPointIds());
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->SetPoints(mesh->GetPoints());
  out->SetPolys(kept);
  return out;
}

CgalMesh ToCgal(vtkPolyData* mesh) {
  CgalMesh out = cgaljudge::ToMesh(mesh);
  cgaljudge::OrientToBoundAVolume(out);
  return out;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// A straight round bar of diameter 3 along x from 0 to 24.
void StraightBar(xBar<xPillar>& bar) {
  bar.ControlPoints = {{{0.f, 0.f, 0.f}}, {{12.f, 0.f, 0.f}}, {{24.f, 0.f, 0.f}}};
  bar.Axis = {{0.f, 0.f, 1.f}};
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(3.f));
}

}  // namespace

TEST(BarAttachmentsPeer, UnionAndCutHaveTheVolumesOfCgalsOwnBooleans) {
  vltest::App();
  xBar<xPillar> bar;
  StraightBar(bar);
  vtkNew<vtkPolyData> mesh;
  bar.GetMesh(mesh);
  const double boxAt[3] = {6.1, 0.2, 1.3}, ballAt[3] = {17.3, 0.4, 1.1};
  vtkSmartPointer<vtkPolyData> box = Box(2.5, 1.7, 2.2), ball = Ball(1.2);
  bar.AddAttachment(Placed(box, boxAt, false));
  bar.AddAttachment(Placed(ball, ballAt, true));

  // CGAL on the bar and the parts as the bar places them.
  vtkNew<vtkPolyData> boxWorld, ballWorld;
  bar.Attachments[0]->GetWorldMesh(boxWorld);
  bar.Attachments[1]->GetWorldMesh(ballWorld);
  CgalMesh a = ToCgal(mesh), b = ToCgal(boxWorld), c = ToCgal(ballWorld), united, cut;
  ASSERT_TRUE(cgaljudge::Union(a, b, united));
  ASSERT_TRUE(cgaljudge::Difference(united, c, cut));
  const double peerUnion = cgaljudge::Volume(united);
  const double peer = cgaljudge::Volume(cut);
  const double barVolume = Volume(mesh);
  ASSERT_GT(peerUnion, barVolume + 1.0) << "the box adds to the bar";
  ASSERT_LT(peer, peerUnion - 1.0) << "the ball cuts into it";

  std::string failure;
  ASSERT_TRUE(bar.MergeAttachments(mesh, false, &failure)) << failure;
  EXPECT_NEAR(Volume(mesh), peer, 1e-6 * peer);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  EXPECT_NEAR(admesh.volume, peer, 1e-3 * peer);
  EXPECT_TRUE(cgaljudge::IsClosed(mesh));
}

TEST(BarAttachmentsPeer, AFailedBooleanKeepsTheBarAsItWasAndSaysWhy) {
  vltest::App();
  xBar<xPillar> bar;
  StraightBar(bar);
  vtkNew<vtkPolyData> mesh;
  bar.GetMesh(mesh);
  const vtkIdType points = mesh->GetNumberOfPoints(), cells = mesh->GetNumberOfCells();
  const double volume = Volume(mesh);

  // An open box: the boolean cannot tell inside from outside.
  vtkSmartPointer<vtkPolyData> open = WithoutLastFaces(Box(2, 2, 2), 2);
  const double at[3] = {8, 0, 1.2};
  bar.AddAttachment(Placed(open, at, false));
  std::string failure;
  EXPECT_FALSE(bar.MergeAttachments(mesh, false, &failure));
  EXPECT_NE(failure.find("Attachment 1"), std::string::npos) << failure;
  EXPECT_NE(failure.find("not closed"), std::string::npos) << failure;
  EXPECT_EQ(mesh->GetNumberOfPoints(), points);
  EXPECT_EQ(mesh->GetNumberOfCells(), cells);
  EXPECT_NEAR(Volume(mesh), volume, 1e-9 * volume);

  // The next attachment is still merged; the answer stays false.
  const double boxAt[3] = {16, 0, 1.3};
  bar.AddAttachment(Placed(Box(2.5, 1.7, 2.2), boxAt, false));
  failure.clear();
  EXPECT_FALSE(bar.MergeAttachments(mesh, false, &failure));
  EXPECT_NE(failure.find("Attachment 1"), std::string::npos) << failure;
  EXPECT_EQ(failure.find("Attachment 2"), std::string::npos) << failure;
  EXPECT_GT(Volume(mesh), volume + 1.0);
}
