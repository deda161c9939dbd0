// CAD shape files to meshes: unit cubes written by occt-draw and gmsh (tests/data, with the
// scripts that wrote them) give closed triangle surfaces of area 6 and 12 straight edges; bad
// paths give an empty mesh.  The reader's choice by ending, STL files as sewn solids, and
// empty, truncated or foreign files in every format (a null shape and a log line).

#include "MeshChecks.h"
#include "ReadShapeFile.h"
#include "ReadStlAsSolid.h"
#include "ShapeFileToMesh.h"
#include "xGeometryLog.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <QString>

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The data directory is found next to this source file, through the path it was compiled under, so
// the source tree has to be there when the tests run.
std::string DataFile(const std::string& name) {
  const std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/data/" + name;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a reader opens it.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// With the default density of 1 the mass is the volume. Its sign follows the orientation of the
// faces, which is why callers compare the absolute value.
double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

// The map counts a shared part once: a sewn tetrahedron has 4 faces with 3 corners each, 12 uses
// in all, yet 4 vertices.
int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

// Collects the geometry log while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The logger holds this object's address, so the destructor has to replace it before lines is
    // gone. It installs an empty logger and does not restore an earlier one, so captures should
    // not be nested.
    SetGeometryLogger([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { SetGeometryLogger({}); }
};

// The normal is left at zero because ReadStlAsSolid takes only the corners; their order carries
// the orientation.
std::string Facet(const char* a, const char* b, const char* c) {
  return std::string("facet normal 0 0 0\nouter loop\nvertex ") + a + "\nvertex " + b + "\nvertex " + c +
         "\nendloop\nendfacet\n";
}

}  // namespace

TEST(ShapeFileToMesh, UnitCubesFromEveryFormatAndWriter) {
  for (const char* name : {"cube-occt.step", "cube-occt.igs", "cube-occt.brep", "cube-gmsh.step",
                           "cube-gmsh.brep", "cube-gmsh.stl"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ReadShapeFile(DataFile(name)).IsNull());
    vtkNew<vtkPolyData> faces;
    ASSERT_TRUE(ShapeFileToMesh(DataFile(name), faces, false));
    // These are lower bounds because faces do not share points: six squares meshed at their
    // corners alone already give 24 points, and the mesher is free to add more.
    EXPECT_GE(faces->GetNumberOfPoints(), 8);
    EXPECT_GE(faces->GetNumberOfPolys(), 12);
    EXPECT_EQ(faces->GetNumberOfLines(), 0);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(faces);
    mass->Update();
    // Flat faces are triangulated without any deflection error, so the area can be held to
    // rounding precision.
    EXPECT_NEAR(mass->GetSurfaceArea(), 6.0, 1e-9);
    // Closed once the faces' shared corners are merged, and consistently oriented (the volume
    // integral is positive only when every face points outwards).
    vtkNew<vtkCleanPolyData> merged;
    merged->SetInputData(faces);
    merged->Update();
    EXPECT_EQ(vltest::OpenEdgeCount(merged->GetOutput(), vltest::kWithNonManifold), 0);
    EXPECT_NEAR(mass->GetVolume(), 1.0, 1e-9);

    // A cube made of 12 triangles has 12 * 3 / 2 = 18 edges with the diagonals, so the count of 12
    // below would not fit.
    if (std::string(name).find(".stl") != std::string::npos) continue;  // triangles, no edges
    vtkNew<vtkPolyData> edges;
    ASSERT_TRUE(ShapeFileToMesh(DataFile(name), edges, true));
    // This depends on the sewing: six faces that each kept their own four edges would give 24
    // lines.
    EXPECT_EQ(edges->GetNumberOfLines(), 12);
    EXPECT_EQ(edges->GetNumberOfPolys(), 0);
    vtkNew<vtkIdList> ids;
    double total = 0;
    for (edges->GetLines()->InitTraversal(); edges->GetLines()->GetNextCell(ids);) {
      ASSERT_GE(ids->GetNumberOfIds(), 2);
      double p[3], q[3];
      edges->GetPoint(ids->GetId(0), p);
      // Only the two ends are measured, so the number of samples along an edge does not matter.
      // The chords add up to 12 when each of the 12 edges spans the full unit length.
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
  // The paths fail at different stages: the missing file when it is opened, the .xyz file and the
  // empty path at the ending check, and the garbage in the STEP reader.
  for (const std::string& path : {DataFile("missing.step"), unknown, garbage, std::string("")}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(ReadShapeFile(path).IsNull());
    vtkNew<vtkPolyData> target;
    // The target is filled first so that the checks below prove it was emptied, not merely left
    // empty.
    ShapeFileToMesh(DataFile("cube-occt.brep"), target, false);
    ASSERT_GT(target->GetNumberOfPolys(), 0);
    EXPECT_FALSE(ShapeFileToMesh(path, target, false));
    EXPECT_EQ(target->GetNumberOfPoints(), 0);
    EXPECT_EQ(target->GetNumberOfCells(), 0);
  }
  std::remove(garbage.c_str());
  std::remove(unknown.c_str());
}

TEST(ReadShapeFile, EndingChosenAfterLowerCasingAndOnlyTheLastOneCounts) {
  struct Case {
    const char* source;
    const char* copy;
    bool read;
  };
  // Every copy holds the bytes of a valid file, so a refusal can only come from its name. In
  // "backup.stp.bak" and "cube.step.txt" a known ending is present but not last.
  const Case cases[] = {
      {"cube-occt.step", "upper.STEP", true},     {"cube-occt.step", "mixed.Stp", true},
      {"cube-occt.igs", "upper.IGES", true},      {"cube-occt.igs", "upper.IGS", true},
      {"cube-occt.brep", "upper.BREP", true},     {"cube-gmsh.stl", "upper.STL", true},
      {"cube-occt.step", "backup.stp.bak", false}, {"cube-occt.step", "no-ending", false},
      {"cube-occt.step", "cube.step.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    const std::string path = testing::TempDir() + c.copy;
    WriteAll(path, ReadAll(DataFile(c.source)));
    LogCapture log;
    const TopoDS_Shape shape = ReadShapeFile(path);
    EXPECT_EQ(!shape.IsNull(), c.read);
    if (c.read) {
      EXPECT_NEAR(std::abs(Volume(shape)), 1.0, 1e-6);
    }
    // The log has to be empty exactly when the read succeeds, so a stray message on success fails
    // the test as well.
    EXPECT_EQ(log.lines.empty(), c.read);
    std::remove(path.c_str());
  }
}

TEST(ReadShapeFile, EmptyTruncatedAndForeignFilesGiveANullShapeAndALogLine) {
  const std::string stl = ReadAll(DataFile("cube-gmsh.stl"));
  const std::string step = ReadAll(DataFile("cube-occt.step"));
  const std::string iges = ReadAll(DataFile("cube-occt.igs"));
  const std::string brep = ReadAll(DataFile("cube-occt.brep"));
  // An unreadable data file would turn the truncated cases into further empty ones and the test
  // would still pass, so their contents are checked first.
  ASSERT_FALSE(stl.empty() || step.empty() || iges.empty() || brep.empty());
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The name alone selects the reader, so a valid STEP file named .brep must fail in the BREP
  // reader, and the reverse. The first 40 bytes of the STL file are shorter than a binary STL's
  // 80-byte header. The last case has a full header and the little-endian count 0x0FFFFFFF, which
  // promises 268435455 triangles of 50 bytes each with none following; the explicit length 4 fixes
  // how many count bytes are written.
  const std::vector<Case> cases = {
      {"empty.stl", ""},
      {"empty.step", ""},
      {"empty.iges", ""},
      {"empty.brep", ""},
      {"truncated.stl", stl.substr(0, 40)},
      {"truncated.step", step.substr(0, step.size() / 3)},
      {"truncated.igs", iges.substr(0, iges.size() / 3)},
      {"truncated.brep", brep.substr(0, brep.size() / 3)},
      {"text.stl", "this is no STL file at all\n"},
      {"step-in.brep", step},
      {"brep-in.step", brep},
      {"binary-count-lies.stl", std::string(80, ' ') + std::string("\xff\xff\xff\x0f", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testing::TempDir() + c.name;
    WriteAll(path, c.bytes);
    // A new capture for each case keeps an earlier case's message from satisfying the check.
    LogCapture log;
    EXPECT_TRUE(ReadShapeFile(path).IsNull());
    EXPECT_FALSE(log.lines.empty());
    vtkNew<vtkPolyData> target;
    EXPECT_FALSE(ShapeFileToMesh(path, target, false));
    std::remove(path.c_str());
  }
}

TEST(ReadStlAsSolid, SewsTheTrianglesIntoOneSolidAndDropsCornerRepeats) {
  // A unit tetrahedron, outward oriented, plus triangles whose first corner repeats the second or
  // the third (dropped) and one whose last two corners coincide (no face can be made on it).
  const std::string path = testing::TempDir() + "tetra.stl";
  // Outward means counter-clockwise seen from outside: the first facet's edges (0,1,0) and (1,0,0)
  // have the cross product (0,0,-1), pointing down and away from the apex at z = 1.
  WriteAll(path, "solid t\n" + Facet("0 0 0", "0 1 0", "1 0 0") + Facet("0 0 0", "1 0 0", "0 0 1") +
                     Facet("0 0 0", "0 0 1", "0 1 0") + Facet("1 0 0", "0 1 0", "0 0 1") +
                     Facet("0 0 0", "0 0 0", "1 0 0") + Facet("0 1 0", "1 0 0", "0 1 0") +
                     Facet("0 0 1", "1 0 0", "1 0 0") + "endsolid t\n");
  const TopoDS_Shape solid = ReadStlAsSolid(QString::fromStdString(path));
  ASSERT_FALSE(solid.IsNull());
  EXPECT_EQ(solid.ShapeType(), TopAbs_SOLID);
  // Seven facets are written; two fall to the corner comparison and one to the face builder, which
  // leaves four.
  EXPECT_EQ(Count(solid, TopAbs_FACE), 4);
  EXPECT_EQ(Count(solid, TopAbs_SHELL), 1);
  EXPECT_EQ(Count(solid, TopAbs_VERTEX), 4);  // the corners were merged by the sewing
  // The base area is 1/2 and the height 1, so the volume is 1/2 * 1 / 3 = 1/6.
  EXPECT_NEAR(std::abs(Volume(solid)), 1.0 / 6.0, 1e-9);
  std::remove(path.c_str());

  const TopoDS_Shape cube = ReadStlAsSolid(QString::fromStdString(DataFile("cube-gmsh.stl")));
  ASSERT_FALSE(cube.IsNull());
  EXPECT_EQ(cube.ShapeType(), TopAbs_SOLID);
  EXPECT_NEAR(std::abs(Volume(cube)), 1.0, 1e-9);
}

TEST(ReadStlAsSolid, OnlyDegenerateTrianglesOrAMissingFileGiveNull) {
  const std::string path = testing::TempDir() + "degenerate.stl";
  // The first facet repeats its first corner as the second, the other as the third, so both are
  // skipped and no face reaches the sewing.
  WriteAll(path, "solid d\n" + Facet("0 0 0", "0 0 0", "1 0 0") + Facet("0 1 0", "1 0 0", "0 1 0") + "endsolid d\n");
  LogCapture log;
  EXPECT_TRUE(ReadStlAsSolid(QString::fromStdString(path)).IsNull());
  EXPECT_TRUE(ReadStlAsSolid(QString::fromStdString(testing::TempDir() + "missing.stl")).IsNull());
  // A null QString encodes to an empty name, which is refused before the file system is asked.
  EXPECT_TRUE(ReadStlAsSolid(QString()).IsNull());
  // One line per call: no usable triangle, a missing file and an empty path. The exact count also
  // shows that a failure is logged once.
  EXPECT_EQ(log.lines.size(), 3u);
  std::remove(path.c_str());
}
