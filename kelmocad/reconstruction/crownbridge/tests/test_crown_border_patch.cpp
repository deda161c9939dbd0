// The overpress crown closed from a crown shrink's open surface (a real one, from a walked bridge
// of 36-34): one closed solid facing outward, without the flat splinter the repair of the
// patch's crossings left beside it; a closed mesh stays as it is.

#include "xCrownBorderPatch.h"

#include "MeshChecks.h"
#include "MeshFixtures.h"
#include "xMeshCleaning.h"
#include "xMeshRegions.h"
#include "xPolyData.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCleanPolyData.h>

#include <string>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> ReadData(const std::string& name) {
  const std::string here = __FILE__;
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((here.substr(0, here.find_last_of('/')) + "/data/" + name).c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  vtkSmartPointer<vtkPolyData> mesh = clean->GetOutput();
  return mesh;
}

}  // namespace

TEST(CrownBorderPatch, AShrinkOfAMolarClosesIntoOneSolid) {
  vtkSmartPointer<vtkPolyData> shrink = ReadData("crown_shrink_36.stl");
  ASSERT_GT(shrink->GetNumberOfPolys(), 1000);
  ASSERT_TRUE(HasBoundaryEdges(shrink));
  vtkNew<vtkPolyData> crown;
  crown->DeepCopy(shrink);
  CloseBorderWithPatch(crown);
  EXPECT_FALSE(HasBoundaryEdges(crown));
  std::vector<vtkSmartPointer<xPolyData>> pieces;
  SplitRegionsShared(crown, pieces);
  EXPECT_EQ(pieces.size(), 1u);
  EXPECT_GT(SignedVolume(crown), 50.0);
}

TEST(CrownBorderPatch, AClosedMeshStaysAsItIs) {
  vtkSmartPointer<vtkPolyData> ball = vltest::SphereMesh(16, 16, 3.0);
  vtkNew<vtkPolyData> copy;
  copy->DeepCopy(ball);
  CloseBorderWithPatch(copy);
  EXPECT_EQ(copy->GetNumberOfPolys(), ball->GetNumberOfPolys());
  EXPECT_EQ(copy->GetNumberOfPoints(), ball->GetNumberOfPoints());
}
