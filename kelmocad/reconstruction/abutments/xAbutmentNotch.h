#pragma once
// xAbutmentNotch: the notch an abutment carries (one at most): a slot standing on its base plane
// z = 0 up to Height, Thickness across (y, centred), with half-round ends of radius Thickness / 2
// and its bottom edge rounded by Roundness.  Width is the slot's length along x when Roundness is
// half the Thickness (the usual case); the straight part between the ends is Width - 2 Roundness
// long.  Subtract says whether the slot is cut out of the abutment or added to it.  The mesh is in
// the notch's own frame; the transform places it on the abutment, and GetWorldMesh hands the
// placed, refined surface the abutment's boolean takes.
//
// A rounding wider than half the Thickness, or a Width shorter than two roundings, would fold the
// surface through itself; the build takes the rounding as at most half the Thickness (and the
// Height) and the straight part as at least 0, while the stored values stay as they were given.
// A Thickness or Height of 0 gives no notch: an empty mesh.
//
// It writes itself as an "AbutmentNotch" element: Thickness, Width, Height, Roundness (one float
// each), Subtract (one byte), Transform (16 doubles).  The notch owns the undo records of its own
// moves (xTransformUndo); they leave the history with it.  A transform that is not finite is
// refused, so a notch never holds a NaN placement.
//
// @warning GUI thread only.

#include "xSerialize.h"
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

class xAbutmentNotch : public xSerialize, public xUndo {
 public:
  static constexpr int kProfileResolution = 20;
  // The longest edge of the world mesh the abutment's boolean gets.
  static constexpr float kWorldEdgeLength = 0.2f;

  xAbutmentNotch();
  ~xAbutmentNotch() override;
  xAbutmentNotch(const xAbutmentNotch&) = delete;
  xAbutmentNotch& operator=(const xAbutmentNotch&) = delete;

  xAbutmentNotchParameters GetParameters() const { return parameters; }
  // Stores the values and rebuilds the mesh.
  void SetParameters(const xAbutmentNotchParameters& values);
  // The surface in the notch's frame (empty for no notch).
  vtkPolyData* GetMesh() const { return mesh; }
  // target := the mesh placed by the transform, its triangles split until no edge is longer than
  // kWorldEdgeLength.  Empty for no notch.
  void GetWorldMesh(vtkPolyData* target) const;
  vtkTransform* GetTransform(int index = 0) const;
  // The matrix becomes the placement; false (and nothing changes) for a matrix that is not finite.
  bool SetTransformMatrix(vtkMatrix4x4* matrix);
  // The xTransformUndo protocol.
  void SetTransform(vtkTransform* source, int index = 0);

  // The half profile the surface is made from, for the values as the build takes them: an open
  // polyline in the plane x = 0 from the base's centre (0, 0, 0) over the rounded bottom edge
  // to (0, T / 2, H) and (0, 0, H).  resolution points on the rounding (one less when it starts at
  // the centre itself).  Nothing (no points) for no notch.
  static void BuildProfile(const xAbutmentNotchParameters& values, int resolution, vtkPolyData* profile);

  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
  // Reads the element and its children by tag; false at the first value that does not decode to
  // exactly its width.  The mesh is rebuilt in AfterRead.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject* project) override;

 private:
  void BuildMesh();

  int resolution = kProfileResolution;
  xAbutmentNotchParameters parameters;
  vtkSmartPointer<vtkPolyData> mesh;
  vtkSmartPointer<vtkTransform> transform;
};
