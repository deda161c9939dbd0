#include "xMeshLabel.h"

#include "xLoadProject.h"
#include "xObjectFields.h"
#include "xProjectElements.h"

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

xMeshLabel::xMeshLabel(const xMeshLabel& source, int newId)
    : xVisualObject(source.GetName(), source.GetKind(), newId), mesh(vtkSmartPointer<vtkPolyData>::New()) {
  mesh->DeepCopy(source.mesh);
  SetVisible(source.IsVisible());
  SetLocked(source.IsLocked());
  SetOpacity(source.GetOpacity());
  SetColor(source.GetColor());
  SetRepresentation(source.GetRepresentation());
  SetComputeContacts(source.GetComputeContacts());
}

std::shared_ptr<xVisualObject> xMeshLabel::Duplicate() const { return std::make_shared<xMeshLabel>(*this, -1); }

QDomElement xMeshLabel::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("MeshLabel"));
  parent.appendChild(element);
  WriteObjectFields(doc, element, *this);
  WritePolyDataElement(doc, element, QStringLiteral("Mesh"), mesh, project);
  return element;
}

bool xMeshLabel::ReadData(const QDomElement& element, xLoadProject* project) {
  bool ok = true;
  if (ReadObjectField(element, *this, ok)) return ok;
  if (element.tagName() == QLatin1String("Mesh")) {
    auto read = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, read)) return false;
    mesh = read;
  }
  return true;
}
