#pragma once
// The real meshes of Debian's libcgal-demo data archive (data/meshes/<name>), unpacked one at a
// time into a test's temporary folder for the peer tests.

#include "xPolyData.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <fstream>
#include <string>

namespace vltest {

inline const char* CgalDataArchive() { return "/usr/share/doc/libcgal-dev/data.tar.gz"; }

// Unpacks the member and answers the path of the unpacked file; empty when the archive or the
// member is missing.
inline QString UnpackArchivedMesh(const QTemporaryDir& dir, const std::string& name) {
  const QString member = QString::fromStdString("data/meshes/" + name);
  QProcess tar;
  tar.start("tar", {"-xzf", CgalDataArchive(), "-C", dir.path(), member});
  if (!tar.waitForFinished(120000) || tar.exitCode() != 0) return {};
  return dir.path() + "/" + member;
}

// Reads one triangle OFF mesh of the archive with single-precision points, as the CAD meshes
// are; null when it is missing or not a triangle OFF.
template <class Mesh = xPolyData>
vtkSmartPointer<Mesh> ReadArchivedOff(const QTemporaryDir& dir, const std::string& name) {
  const QString path = UnpackArchivedMesh(dir, name);
  if (path.isEmpty()) return nullptr;
  std::ifstream in(path.toStdString());
  std::string magic;
  vtkIdType points = 0, faces = 0, edges = 0;
  if (!(in >> magic >> points >> faces >> edges) || magic != "OFF") return nullptr;
  auto mesh = vtkSmartPointer<Mesh>::New();
  vtkNew<vtkPoints> xyz;
  xyz->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < points; ++i) {
    double p[3];
    if (!(in >> p[0] >> p[1] >> p[2])) return nullptr;
    xyz->InsertNextPoint(p);
  }
  vtkNew<vtkCellArray> polys;
  for (vtkIdType f = 0; f < faces; ++f) {
    vtkIdType n = 0, a = 0, b = 0, c = 0;
    if (!(in >> n >> a >> b >> c) || n != 3) return nullptr;
    const vtkIdType ids[3] = {a, b, c};
    polys->InsertNextCell(3, ids);
  }
  mesh->SetPoints(xyz);
  mesh->SetPolys(polys);
  return mesh;
}

// The archived mesh scaled about the origin (the archive's meshes are a few units across, the
// CAD meshes are millimetres); null when it is missing.
inline vtkSmartPointer<vtkPolyData> ReadArchivedOffScaled(const QTemporaryDir& dir, const std::string& name,
                                                          double scale) {
  vtkSmartPointer<xPolyData> mesh = ReadArchivedOff(dir, name);
  if (!mesh) return nullptr;
  vtkNew<vtkTransform> scaling;
  scaling->Scale(scale, scale, scale);
  vtkNew<vtkTransformPolyDataFilter> scaled;
  scaled->SetInputData(mesh);
  scaled->SetTransform(scaling);
  scaled->Update();
  return scaled->GetOutput();
}

// The point of the mesh lowest along the axis (the sole of a foot for an upright model).
inline void LowestPoint(vtkPolyData* mesh, int axis, double point[3]) {
  vtkIdType lowest = 0;
  for (vtkIdType i = 1; i < mesh->GetNumberOfPoints(); ++i)
    if (mesh->GetPoint(i)[axis] < mesh->GetPoint(lowest)[axis]) lowest = i;
  mesh->GetPoint(lowest, point);
}

// VTK's volume and surface area of a closed triangle mesh, the measure the peers judge by.
struct MeshMeasures {
  double volume = 0;
  double area = 0;
};
inline MeshMeasures MeasureMesh(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return {mass->GetVolume(), mass->GetSurfaceArea()};
}

}  // namespace vltest
