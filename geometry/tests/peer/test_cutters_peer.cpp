// The program's cutters on a real scanned mesh (libcgal-demo's femur), judged by VTK's own
// vtkCutter and vtkPlaneCutter: the same set of section segments, end point for end point.

#include "../CutSegments.h"
#include "xArchivedMeshes.h"
#include "vlPlaneCutter.h"
#include "vtkCutter2.h"

#include <gtest/gtest.h>

#include <vtkCutter.h>
#include <vtkExecutive.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkPlaneCutter.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Planes through the femur's middle and near its ends, tilted.
std::vector<vtkSmartPointer<vtkPlane>> FemurPlanes(vtkPolyData* mesh) {
  double b[6];
  mesh->GetBounds(b);
  std::vector<vtkSmartPointer<vtkPlane>> planes;
  // The normals are not of unit length. That scales the plane's function but not where it is zero,
  // so the section stays the same.
  const double normals[3][3] = {{0, 0, 1}, {0.3, -0.2, 1}, {1, 0.5, 0.1}};
  for (int i = 0; i < 3; ++i) {
    auto plane = vtkSmartPointer<vtkPlane>::New();
    // t takes 0.3, 0.45 and 0.6, and the same fraction is used on all three axes. The origins
    // therefore lie on the diagonal of the bounding box, inside it.
    const double t = 0.3 + 0.15 * i;
    plane->SetOrigin(b[0] + t * (b[1] - b[0]), b[2] + t * (b[3] - b[2]), b[4] + t * (b[5] - b[4]));
    plane->SetNormal(normals[i][0], normals[i][1], normals[i][2]);
    planes.push_back(plane);
  }
  return planes;
}

}  // namespace

// Both filters get the same mesh and the same plane object, and new filters are made for each
// plane, so no result can carry over from the previous one. The outputs are compared as sets of
// segments because the order of points and cells may differ between the two.
TEST(CuttersPeer, FemurSectionsEqualVtksCutter) {
  QTemporaryDir dir;
  auto femur = vltest::ReadArchivedOff(dir, "femur.off");
  ASSERT_TRUE(femur) << "libcgal-demo's data archive is needed";
  for (const auto& plane : FemurPlanes(femur)) {
    vtkNew<vtkCutter2> ours;
    ours->SetInputData(femur);
    ours->SetCutFunction(plane);
    ours->Update();
    vtkNew<vtkCutter> theirs;
    theirs->SetInputData(femur);
    theirs->SetCutFunction(plane);
    theirs->Update();
    const auto segments = vltest::CutSegments(ours->GetOutput());
    // Two empty sections would compare equal, so a minimum count makes sure the plane really cuts
    // the bone.
    EXPECT_GT(segments.size(), 10u);
    vltest::ExpectSameSegments(segments, vltest::CutSegments(theirs->GetOutput()));
  }
}

TEST(CuttersPeer, FemurPlaneCutsEqualVtksPlaneCutterWithAndWithoutTrees) {
  QTemporaryDir dir;
  auto femur = vltest::ReadArchivedOff(dir, "femur.off");
  ASSERT_TRUE(femur) << "libcgal-demo's data archive is needed";
  // One cutter serves all the planes, unlike in the test above, because the reuse of its sphere
  // tree is part of what is checked. Creating it inside the loop would make the tree count at the
  // end meaningless.
  vtkNew<vl::vtkPlaneCutter> ours;
  ours->SetInputData(femur);
  // Both classes are called vtkPlaneCutter; the leading :: picks VTK's own.
  vtkNew<::vtkPlaneCutter> theirs;
  theirs->SetInputData(femur);
  for (const auto& plane : FemurPlanes(femur)) {
    theirs->SetPlane(plane);
    theirs->Update();
    const auto reference = vltest::CutSegments(theirs->GetOutputDataObject(0));
    EXPECT_GT(reference.size(), 10u);
    ours->SetPlane(plane);
    // The tree is switched off after the first pass and on again for the next plane. The final
    // count of one therefore also shows that switching it off does not cost a rebuild.
    for (const bool tree : {true, false}) {
      ours->SetUseSphereTree(tree);
      // The executive's Update returns whether the pipeline succeeded, which the algorithm's own
      // Update does not, so a failed run stops here instead of comparing stale output.
      ASSERT_TRUE(ours->GetExecutive()->Update()) << tree;
      vltest::ExpectSameSegments(vltest::CutSegments(ours->GetOutputDataObject(0)), reference);
    }
  }
  EXPECT_EQ(ours->GetNumberOfSphereTrees(), 1u) << "one tree, reused for every plane";
}
