// CAD shape files to meshes: unit cubes written by occt-draw and gmsh (tests/data, with the
// scripts that wrote them) give closed triangle surfaces of area 6 and 12 straight edges; bad
// paths give an empty mesh.

#include "ReadShapeFile.h"
#include "ShapeFileToMesh.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string DataFile(const std::string& name) {
  const std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/data/" + name;
}

}  // namespace

TEST(ShapeFileToMesh, UnitCubesFromEveryFormatAndWriter) {
  for (const char* name : {"cube-occt.step", "cube-occt.igs", "cube-occt.brep", "cube-gmsh.step",
                           "cube-gmsh.brep", "cube-gmsh.stl"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ReadShapeFile(DataFile(name)).IsNull());
    vtkNew<vtkPolyData> faces;
    ASSERT_TRUE(ShapeFileToMesh(DataFile(name), faces, false));
    EXPECT_GE(faces->GetNumberOfPoints(), 8);
    EXPECT_GE(faces->GetNumberOfPolys(), 12);
    EXPECT_EQ(faces->GetNumberOfLines(), 0);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(faces);
    mass->Update();
    EXPECT_NEAR(mass->GetSurfaceArea(), 6.0, 1e-9);
    // Closed once the faces' shared corners are merged, and consistently oriented (the volume
    // integral is positive only when every face points outwards).
    vtkNew<vtkCleanPolyData> merged;
    merged->SetInputData(faces);
    vtkNew<vtkFeatureEdges> borders;
    borders->SetInputConnection(merged->GetOutputPort());
    borders->BoundaryEdgesOn();
    borders->NonManifoldEdgesOn();
    borders->FeatureEdgesOff();
    borders->ManifoldEdgesOff();
    borders->Update();
    EXPECT_EQ(borders->GetOutput()->GetNumberOfLines(), 0);
    EXPECT_NEAR(mass->GetVolume(), 1.0, 1e-9);

    if (std::string(name).find(".stl") != std::string::npos) continue;  // triangles, no edges
    vtkNew<vtkPolyData> edges;
    ASSERT_TRUE(ShapeFileToMesh(DataFile(name), edges, true));
    EXPECT_EQ(edges->GetNumberOfLines(), 12);
    EXPECT_EQ(edges->GetNumberOfPolys(), 0);
    vtkNew<vtkIdList> ids;
    double total = 0;
    for (edges->GetLines()->InitTraversal(); edges->GetLines()->GetNextCell(ids);) {
      ASSERT_GE(ids->GetNumberOfIds(), 2);
      double p[3], q[3];
      edges->GetPoint(ids->GetId(0), p);
      edges->GetPoint(ids->GetId(ids->GetNumberOfIds() - 1), q);
      total += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
    }
    EXPECT_NEAR(total, 12.0, 1e-9);
  }
}

TEST(ShapeFileToMesh, MissingUnknownAndUnreadableFilesEmptyTheTarget) {
  const std::string garbage = testing::TempDir() + "not-a-shape.step";
  std::ofstream(garbage) << "this is not a STEP file\n";
  const std::string unknown = testing::TempDir() + "cube.xyz";
  std::ofstream(unknown) << "0 0 0\n";
  for (const std::string& path : {DataFile("missing.step"), unknown, garbage, std::string("")}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(ReadShapeFile(path).IsNull());
    vtkNew<vtkPolyData> target;
    ShapeFileToMesh(DataFile("cube-occt.brep"), target, false);
    ASSERT_GT(target->GetNumberOfPolys(), 0);
    EXPECT_FALSE(ShapeFileToMesh(path, target, false));
    EXPECT_EQ(target->GetNumberOfPoints(), 0);
    EXPECT_EQ(target->GetNumberOfCells(), 0);
  }
  std::remove(garbage.c_str());
  std::remove(unknown.c_str());
}
