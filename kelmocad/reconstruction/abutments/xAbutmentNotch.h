#pragma once
// xAbutmentNotch: the notch an abutment carries (one at most): a slab with rounded corners, Width
// across (x), Height along its own z axis from 0 up, Thickness through (y, centred), its corners
// rounded by Roundness (never more than half the smaller side).  Subtract says whether the slab
// is cut out of the abutment or added to it.  The mesh is in the notch's local frame; the
// transform places it on the abutment.
//
// The notch owns the undo records of its own moves (xTransformUndo); they leave the history with
// it.  A transform that is not finite is refused, so a notch never holds a NaN placement.
//
// @warning GUI thread only.

#include "xUndo.h"

#include <vtkSmartPointer.h>

class vtkMatrix4x4;
class vtkPolyData;
class vtkTransform;

struct xAbutmentNotchParameters {
  float Thickness = 1.0f;
  float Width = 3.0f;
  float Height = 4.0f;
  float Roundness = 0.5f;
  unsigned char Subtract = 1;
};

class xAbutmentNotch : public xUndo {
 public:
  static constexpr int kProfileResolution = 20;

  xAbutmentNotch();
  ~xAbutmentNotch() override;
  xAbutmentNotch(const xAbutmentNotch&) = delete;
  xAbutmentNotch& operator=(const xAbutmentNotch&) = delete;

  xAbutmentNotchParameters GetParameters() const { return parameters; }
  // Stores the values and rebuilds the mesh.
  void SetParameters(const xAbutmentNotchParameters& values);
  vtkPolyData* GetMesh() const { return mesh; }
  vtkTransform* GetTransform(int index = 0) const;
  // The matrix becomes the placement; false (and nothing changes) for a matrix that is not finite.
  bool SetTransformMatrix(vtkMatrix4x4* matrix);
  // The xTransformUndo protocol.
  void SetTransform(vtkTransform* source, int index = 0);

 private:
  void BuildMesh();

  xAbutmentNotchParameters parameters;
  vtkSmartPointer<vtkPolyData> mesh;
  vtkSmartPointer<vtkTransform> transform;
};
