// The guide-marker search on a volume painted with copies of a known marker (a capped drum with a
// bevelled top): every copy is found with the transform that lays the reference onto it; a ball
// and a rod of other sizes are not markers; a volume without copies gives no transform.
#include "xSorbelixRegistration.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRotationalExtrusionFilter.h>
#include <vtkCellArray.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double kRadius = 2.5, kHeight = 4.0, kTop = 5.0, kBevel = 1.75;

// The marker in its own frame: the outline (radius, z) of a drum whose top narrows from kRadius
// at kHeight to kBevel at kTop, turned about z.
vtkSmartPointer<vtkPolyData> MarkerMesh() {
  vtkNew<vtkPoints> points;
  const double outline[][2] = {{0, 0}, {kRadius, 0}, {kRadius, kHeight}, {kBevel, kTop}, {0, kTop}};
  for (const auto& p : outline) points->InsertNextPoint(p[0], 0, p[1]);
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(5);
  for (vtkIdType i = 0; i < 5; ++i) line->InsertCellPoint(i);
  vtkNew<vtkPolyData> profile;
  profile->SetPoints(points);
  profile->SetLines(line);
  vtkNew<vtkRotationalExtrusionFilter> turn;
  turn->SetInputData(profile);
  turn->SetResolution(48);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(turn->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> mesh = triangles->GetOutput();
  return mesh;
}

// Inside the marker, given a point in its own frame.
bool InsideMarker(const double p[3]) {
  const double r = std::hypot(p[0], p[1]);
  if (p[2] < 0 || p[2] > kTop) return false;
  if (p[2] <= kHeight) return r <= kRadius;
  return r <= kRadius + (kBevel - kRadius) * (p[2] - kHeight) / (kTop - kHeight);
}

struct Copy {
  vtkSmartPointer<vtkTransform> pose;  // marker frame -> image
};

// 80^3 voxels of 0.4 mm; markers 2000, other things 2000 too, background 0.
vtkSmartPointer<vtkImageData> Paint(const std::vector<Copy>& copies, bool extras) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(80, 80, 80);
  image->SetSpacing(0.4, 0.4, 0.4);
  image->AllocateScalars(VTK_SHORT, 1);
  std::vector<vtkSmartPointer<vtkMatrix4x4>> inverses;
  for (const Copy& c : copies) {
    auto inverse = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Invert(c.pose->GetMatrix(), inverse);
    inverses.push_back(inverse);
  }
  for (int k = 0; k < 80; ++k)
    for (int j = 0; j < 80; ++j)
      for (int i = 0; i < 80; ++i) {
        const double world[4] = {0.4 * i, 0.4 * j, 0.4 * k, 1};
        bool inside = false;
        for (const auto& inverse : inverses) {
          double local[4];
          inverse->MultiplyPoint(world, local);
          inside = inside || InsideMarker(local);
        }
        if (extras) {
          // A 1 mm ball and a rod 20 mm long: neither has the marker's size.
          inside = inside || std::hypot(world[0] - 24, world[1] - 24, world[2] - 24) <= 1.0;
          inside = inside || (std::hypot(world[0] - 26, world[1] - 6) <= 1.0 && world[2] > 6 && world[2] < 26);
        }
        *static_cast<short*>(image->GetScalarPointer(i, j, k)) = inside ? 2000 : 0;
      }
  return image;
}

vtkSmartPointer<vtkTransform> Pose(double x, double y, double z, double turnX, double turnY) {
  auto pose = vtkSmartPointer<vtkTransform>::New();
  pose->PostMultiply();
  pose->RotateX(turnX);
  pose->RotateY(turnY);
  pose->Translate(x, y, z);
  return pose;
}

std::array<double, 3> Apply(vtkMatrix4x4* m, const double p[3], double w = 1) {
  const double in[4] = {p[0], p[1], p[2], w};
  double out[4];
  m->MultiplyPoint(in, out);
  return {out[0], out[1], out[2]};
}

TEST(GuideMarkerSearch, FindsEveryCopyWithTheTransformOntoIt) {
  // The reference as the planner shows it: standing somewhere else with a turn of its own.
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputData(MarkerMesh());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  actor->SetOrientation(0, 0, 30);
  actor->SetPosition(5, -3, 2);

  const std::vector<Copy> copies = {{Pose(8, 8, 8, 0, 0)}, {Pose(20, 12, 18, 35, 0)}, {Pose(10, 24, 14, 0, -60)}};
  vtkSmartPointer<vtkImageData> image = Paint(copies, true);
  vtkNew<xSorbelixRegistration> search;
  search->SetSource(actor);
  search->SetTarget(image);
  search->SetTargetResolution(0.4, 0.4, 0.4);
  search->SetIsoValue(1000);
  std::vector<double> progress;
  vtkNew<vtkCallbackCommand> observer;
  observer->SetClientData(&progress);
  observer->SetCallback([](vtkObject*, unsigned long, void* client, void* call) {
    static_cast<std::vector<double>*>(client)->push_back(*static_cast<double*>(call));
  });
  search->AddObserver(vtkCommand::ProgressEvent, observer);
  search->Update();

  ASSERT_EQ(search->GetTransforms()->GetNumberOfItems(), 3);
  ASSERT_FALSE(progress.empty());
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  // Each found transform takes the reference's base centre and axis (as the actor shows them)
  // to one copy's; the drum is round, so its turn about the axis is free.
  const double base[3] = {0, 0, 0}, top[3] = {0, 0, kTop};
  std::vector<bool> matched(copies.size(), false);
  for (int t = 0; t < 3; ++t) {
    auto* found = vtkTransform::SafeDownCast(search->GetTransforms()->GetItemAsObject(t));
    ASSERT_NE(found, nullptr);
    const std::array<double, 3> b0 = Apply(actor->GetMatrix(), base), t0 = Apply(actor->GetMatrix(), top);
    const std::array<double, 3> b = Apply(found->GetMatrix(), b0.data()), tp = Apply(found->GetMatrix(), t0.data());
    for (size_t c = 0; c < copies.size(); ++c) {
      const std::array<double, 3> wantB = Apply(copies[c].pose->GetMatrix(), base);
      const std::array<double, 3> wantT = Apply(copies[c].pose->GetMatrix(), top);
      if (std::hypot(b[0] - wantB[0], b[1] - wantB[1], b[2] - wantB[2]) < 0.4 &&
          std::hypot(tp[0] - wantT[0], tp[1] - wantT[1], tp[2] - wantT[2]) < 0.4)
        matched[c] = true;
    }
  }
  for (size_t c = 0; c < copies.size(); ++c) EXPECT_TRUE(matched[c]) << "copy " << c;
}

TEST(GuideMarkerSearch, NoCopyGivesNoTransform) {
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputData(MarkerMesh());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  vtkNew<xSorbelixRegistration> search;
  search->SetSource(actor);
  search->SetTarget(Paint({}, true));
  search->SetTargetResolution(0.4, 0.4, 0.4);
  search->Update();
  EXPECT_EQ(search->GetTransforms()->GetNumberOfItems(), 0);
  // Without a target nothing is searched.
  search->SetTarget(nullptr);
  search->Update();
  EXPECT_EQ(search->GetTransforms()->GetNumberOfItems(), 0);
}

}  // namespace
