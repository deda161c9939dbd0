#include "xImpressionShape.h"

#include "xMeshAccess.h"
#include "xPrimitiveMeshes.h"
#include "xProjectElements.h"

#include <vtkTransform.h>

xImpressionShape::xImpressionShape()
    : transform(vtkSmartPointer<vtkTransform>::New()), mesh(vtkSmartPointer<xPolyData>::New()) {}

xImpressionShape::~xImpressionShape() = default;

vtkTransform* xImpressionShape::GetTransform() const { return transform; }

QDomElement xImpressionShape::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("ImpressionShape"));
  parent.appendChild(element);
  WriteTransformElement(doc, element, QStringLiteral("Transform"), transform);
  return element;
}

bool xImpressionShape::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("Transform") && !ReadTransformElement(element, transform)) return false;
  return ReadChildren(this, element, project, false);
}

void xImpressionShape::AfterRead(xLoadProject*) {
  const float centre[3] = {0.0f, 0.0f, 0.0f};
  MakeCylinderMesh(mesh, centre, 1.0f, 1.0f, 100, 0);
  TransformMesh(mesh, transform, false);
}
