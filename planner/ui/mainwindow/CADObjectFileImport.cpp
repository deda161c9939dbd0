/*
 * Turns a file into a triangle-only mesh, choosing the reader by file ending. Each branch passes
 * its result through Triangles, and a failed read leaves the mesh null or empty, so one check at
 * the end covers all formats.
 */
#include "CADObjectFileImport.h"

#include "ShapeFileToMesh.h"
#include "TOffMeshReader.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

namespace {

vtkSmartPointer<vtkPolyData> Triangles(vtkPolyData* mesh) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  // Loose vertices and lines are dropped, so a file holding only those ends with zero polygons and
  // is refused by ReadCADObjectFile.
  triangles->PassVertsOff();
  triangles->PassLinesOff();
  triangles->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  // Shares the filter's arrays instead of duplicating them; reference counting keeps them alive
  // after the filter goes.
  out->ShallowCopy(triangles->GetOutput());
  return out;
}

bool IsShapeFileSuffix(const QString& suffix) {
  for (const char* ending : {"stp", "step", "igs", "iges", "brep"})
    if (suffix == QLatin1String(ending)) return true;
  return false;
}

}  // namespace

QString ObjectFileFilter() { return QObject::tr("3D Files (*.stl *.obj *.off *.stp *.step *.igs *.iges *.brep)"); }

vtkSmartPointer<vtkPolyData> ReadCADObjectFile(const QString& path, QString& error) {
  // Only the part after the last dot counts, in lower case: "jaw.v2.STL" gives "stl".
  const QString suffix = QFileInfo(path).suffix().toLower();
  vtkSmartPointer<vtkPolyData> mesh;
  if (suffix == QLatin1String("off")) {
    TOffMeshReader reader(path);
    if (reader.GetPolyData()) mesh = Triangles(reader.GetPolyData());
  } else if (suffix == QLatin1String("stl")) {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName(path.toLocal8Bit().constData());
    reader->Update();
    mesh = Triangles(reader->GetOutput());
  } else if (suffix == QLatin1String("obj")) {
    vtkNew<vtkOBJReader> reader;
    reader->SetFileName(path.toLocal8Bit().constData());
    reader->Update();
    mesh = Triangles(reader->GetOutput());
  } else if (IsShapeFileSuffix(suffix)) {
    // Exact CAD geometry: its faces triangulated.
    vtkNew<vtkPolyData> faces;
    if (ShapeFileToMesh(QFile::encodeName(path).toStdString(), faces, false)) mesh = Triangles(faces);
  } else {
    error = QObject::tr("Only STL, OBJ, OFF, STEP, IGES and BREP files can be imported.");
    return nullptr;
  }
  // The STL and OBJ readers yield an empty mesh rather than null on failure, hence the polygon
  // count.
  if (!mesh || mesh->GetNumberOfPolys() == 0) {
    error = QObject::tr("The file %1 holds no triangles that could be read.").arg(QFileInfo(path).fileName());
    return nullptr;
  }
  return mesh;
}
