#include "xMeshLabel.h"

#include <vtkPolyData.h>

#include <utility>

xMeshLabel::xMeshLabel(QString name, int kind, int id, vtkPolyData* source, bool adopt)
    : xVisualObject(std::move(name), kind, id) {
  if (source && adopt) {
    mesh = source;
    return;
  }
  mesh = vtkSmartPointer<vtkPolyData>::New();
  if (source) mesh->DeepCopy(source);
}

xMeshLabel::xMeshLabel() : mesh(vtkSmartPointer<vtkPolyData>::New()) {}

xMeshLabel::~xMeshLabel() = default;
