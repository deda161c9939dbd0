// CAD shape files judged on real files: OpenCASCADE's own samples (Debian's occt-misc) load
// as shapes with faces and mesh into triangles, and a closed STL part read as a sewn solid has
// the volume admesh measures on the same file.

#include "ReadShapeFile.h"
#include "ReadStlAsSolid.h"
#include "ShapeFileToMesh.h"

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <string>

namespace {

const std::string kSamples = "/usr/share/opencascade/data/";

int Faces(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, TopAbs_FACE, map);
  return map.Extent();
}

// admesh's volume with every repair switched off (it only measures the facets as they are).
double AdmeshVolume(const std::string& path, bool& ran) {
  QProcess admesh;
  admesh.start("admesh", {"--exact", "--tolerance=0", QString::fromStdString(path)});
  ran = admesh.waitForFinished(120000) && admesh.exitCode() == 0;
  const QString text = QString::fromLocal8Bit(admesh.readAllStandardOutput() + admesh.readAllStandardError());
  const QRegularExpressionMatch v = QRegularExpression("Volume\\s*:\\s*(-?[0-9.eE+-]+)").match(text);
  ran = ran && v.hasMatch();
  return v.captured(1).toDouble();
}

}  // namespace

TEST(ShapeFilesPeer, OpenCascadeSamplesLoadAsShapesWithFaces) {
  for (const char* name : {"step/screw.step", "step/linkrods.step", "iges/bearing.iges", "iges/hammer.iges",
                           "occ/Ball.brep", "occ/bottle.brep"}) {
    SCOPED_TRACE(name);
    const std::string path = kSamples + name;
    if (!QFileInfo::exists(QString::fromStdString(path))) GTEST_SKIP() << "occt-misc is not installed";
    const TopoDS_Shape shape = ReadShapeFile(path);
    ASSERT_FALSE(shape.IsNull());
    EXPECT_GT(Faces(shape), 0);
    vtkNew<vtkPolyData> mesh;
    EXPECT_TRUE(ShapeFileToMesh(path, mesh, false));
    EXPECT_GT(mesh->GetNumberOfPolys(), 0);
  }
}

TEST(ShapeFilesPeer, StlPartAsSolidHasAdmeshsVolume) {
  for (const char* name : {"stl/shape.stl", "stl/sh1.stl"}) {
    SCOPED_TRACE(name);
    const std::string path = kSamples + name;
    if (!QFileInfo::exists(QString::fromStdString(path))) GTEST_SKIP() << "occt-misc is not installed";
    bool ran = false;
    const double reference = AdmeshVolume(path, ran);
    ASSERT_TRUE(ran) << "admesh did not run";
    const TopoDS_Shape solid = ReadShapeFile(path);
    ASSERT_FALSE(solid.IsNull());
    EXPECT_EQ(solid.ShapeType(), TopAbs_SOLID);
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    // admesh sums in single precision.
    EXPECT_NEAR(std::abs(props.Mass()), std::abs(reference), 1e-4 * std::abs(reference));
  }
}
