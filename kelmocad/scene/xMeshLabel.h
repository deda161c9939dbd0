#pragma once
// xMeshLabel: the triangle-mesh scene object of the CAD document.  So far the least the core
// needs: a visual object of a kind that holds its own mesh, saved in and read from projects.
//
// @warning GUI thread only.

#include "xSerialize.h"
#include "xVisualObject.h"

#include <vtkSmartPointer.h>

class vtkPolyData;

class xMeshLabel : public xVisualObject, public xSerialize {
  Q_OBJECT

 public:
  // With `adopt` the label keeps the given mesh, otherwise it keeps a copy; a null mesh gives an
  // empty one.
  xMeshLabel(QString name, int kind, int id, vtkPolyData* mesh, bool adopt);
  xMeshLabel();
  ~xMeshLabel() override;

  vtkPolyData* GetMesh() const { return mesh; }

  // A copy with its own mesh and the source's name, kind and looks, under the new id.
  xMeshLabel(const xMeshLabel& source, int newId);
  bool CanComputeContacts() const override { return true; }
  std::shared_ptr<xVisualObject> Duplicate() const override;

  // The element "MeshLabel": "Id", "Kind", "Name", "Visible" and the mesh as a data-file record
  // ("Mesh").  Unknown children are skipped; a mesh record that can not be read fails the label.
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  vtkSmartPointer<vtkPolyData> mesh;
};
