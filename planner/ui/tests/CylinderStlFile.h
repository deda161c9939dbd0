#pragma once
// A cylinder mesh written as an STL file, the stand-in library file of the panel and table tests
// (an implant, sleeve or tooth of the given size).

#include <QByteArray>
#include <QString>

#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkTriangleFilter.h>

namespace vltest {

// VTK's cylinder (axis along y, centred on the origin) of `resolution` sides (0: VTK's default),
// triangulated; false when the file could not be written.
inline bool WriteCylinderStl(const QString& file, double radius, double height, int resolution = 0) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(radius);
  cylinder->SetHeight(height);
  if (resolution > 0) cylinder->SetResolution(resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  const QByteArray name = file.toLocal8Bit();
  writer->SetFileName(name.constData());
  return writer->Write() == 1;
}

}  // namespace vltest
