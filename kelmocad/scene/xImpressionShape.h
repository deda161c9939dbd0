#pragma once
// xImpressionShape: a cylinder pressed into a volume label (the label keeps a list of them, in
// file order): the unit cylinder (radius 1, height 1 along z, centred on the origin) placed,
// turned and scaled by a 4 x 4 transform.  Only the transform is saved; the mesh is derived and
// rebuilt from it after loading.
//
// Record, a child of the volume label's element: "ImpressionShape" with one child "Transform",
// whose child "Data" (attribute "Size" = "16") holds the 16 doubles of the matrix, row by row,
// little-endian, in Base64.
//
// @warning GUI thread only.

#include "xPolyData.h"
#include "xSerialize.h"

#include <vtkSmartPointer.h>

class vtkTransform;

class xImpressionShape : public xSerialize {
 public:
  // Identity transform, empty mesh.
  xImpressionShape();
  ~xImpressionShape() override;
  xImpressionShape(const xImpressionShape&) = delete;
  xImpressionShape& operator=(const xImpressionShape&) = delete;

  // Writes "ImpressionShape" (whatever the caller names it) with its "Transform" into parent.
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  // A "Transform" element sets the matrix from its "Data" (false when that cannot be read);
  // every child element is then read the same way, false at the first failure.  Other elements
  // are only walked.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // Rebuilds the mesh: the closed unit cylinder (100 segments, no intermediate rings) moved by
  // the transform.
  void AfterRead(xLoadProject* project) override;

  vtkTransform* GetTransform() const;
  xPolyData* GetMesh() const { return mesh; }

 private:
  vtkSmartPointer<vtkTransform> transform;
  vtkSmartPointer<xPolyData> mesh;
};
