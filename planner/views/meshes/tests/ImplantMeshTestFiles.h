#pragma once
// Mesh files and a volume of a chosen spacing for the implant mesh object's tests.

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <QFile>
#include <QString>

#include <vtkAppendPolyData.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <memory>
#include <vector>

namespace implantmeshtest {

// A small volume whose smallest spacing is `spacing` (mm), installed as the global one.
class SpacingVolume {
 public:
  explicit SpacingVolume(double spacing) : voxels(4 * 4 * 4, 0), positions(12, 0.0) {
    const int dims[3] = {4, 4, 4};
    const double spacings[3] = {spacing, spacing, spacing * 2};
    for (int k = 0; k < 4; ++k) positions[8 + k] = k * spacings[2];
    volume = std::make_unique<TRawData>(voxels.data(), dims, spacings, orientation, positions.data(), 500, 2000);
    xRawDataGlobal = volume.get();
  }
  ~SpacingVolume() { xRawDataGlobal = nullptr; }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

// A triangulated box between the two corners.
inline vtkSmartPointer<vtkPolyData> Box(const double low[3], const double high[3]) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(low[0], high[0], low[1], high[1], low[2], high[2]);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// Boxes of edge 1 along x, one unit apart: `count` separate regions.
inline vtkSmartPointer<vtkPolyData> SeparateBoxes(int count) {
  vtkNew<vtkAppendPolyData> append;
  for (int i = 0; i < count; ++i) {
    const double low[3] = {2.0 * i, 0, 0}, high[3] = {2.0 * i + 1, 1, 1};
    append->AddInputData(Box(low, high));
  }
  append->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(append->GetOutput());
  return mesh;
}

// Writes the mesh as a binary STL file; the path.
inline QString WriteStl(vtkPolyData* mesh, const QString& path) {
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(mesh);
  writer->SetFileTypeToBinary();
  const QByteArray name = QFile::encodeName(path);
  writer->SetFileName(name.constData());
  writer->Write();
  return path;
}

inline QString WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

}  // namespace implantmeshtest
