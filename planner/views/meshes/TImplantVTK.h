#pragma once
// TImplantVTK: the mesh of an implant or of any other placed object that comes from a surface
// file (abutments, pins, imported scans), or the generic cylinder shown when no file is given.
//
// Object-space convention (what the implant object relies on when it places the mesh with
// SetPosition, AlignAxis and GetAxis):
//  - units are model units (millimetres / the volume's smallest voxel spacing; millimetres when
//    no volume is loaded);
//  - the implant axis is the object-space z axis, pointing from the apex towards the top
//    (platform / connection); GetAxis gives it as the primary direction, and the object-space
//    x axis as the secondary direction (the base's defaults (0, 0, 1) and (1, 0, 0));
//  - the centre of the top (platform) lies at the object-space origin: the mesh spans
//    z from -GetLength() (the apex) to 0, centred on the z axis;
//  - so SetPosition(p) puts the platform centre at the world point p, and AlignAxis(d, s) turns
//    the mesh about that point until its axis runs along d (apex -> platform).
// LoadSTL brings a file mesh into this convention (the centre of its bounding box top moves to
// the origin) unless told to keep the file's coordinates; BuildGeneric builds it directly.

#include "TPolyObjectVTK.h"

#include <QString>

#include <vtkSmartPointer.h>

// The mesh of an implant object with its file name and how it is measured, as an undo snapshot
// keeps it (the mesh is null for a pipeline mesh).
struct TImplantShape {
  vtkSmartPointer<vtkPolyData> mesh;
  QString fileName;
  bool generic = false;
  double genericRadius = 0;
  double genericLength = 0;
  bool reshaped = false;
};

class TImplantVTK : public TPolyObjectVTK {
  Q_OBJECT

 public:
  explicit TImplantVTK(vtkRenderer* renderer);
  ~TImplantVTK() override;

  // Reads a binary or ASCII STL file in millimetres.  On success the mesh (in model units, in the
  // convention above unless keepFileCoordinates) replaces the current one and the result is true.
  // A missing, unreadable, corrupt or empty file gives false and the reason in *error (when given)
  // and leaves the current mesh and file name unchanged.
  bool LoadSTL(const QString& fileName, QString* error, bool keepFileCoordinates = false);
  // The generic implant: a closed cylinder of the diameter from z = -length to z = 0 (model
  // units), 128 segments.  Values that are not positive give an empty mesh.
  void BuildGeneric(double diameter, double length);
  // Shows a copy of the mesh (object space, model units, taken as it is).  Null empties it.
  void SetPolyData(vtkPolyData* mesh);
  // The file of the last successful LoadSTL; empty for a generic or given mesh.
  QString GetFileName() const { return fileName; }
  bool IsGeneric() const { return generic; }
  // Extent of the mesh along the object-space z axis (the generic implant's length).
  double GetLength();
  // The radius at the coronal (1) or apical (0) end: the generic implant's radius; for a mesh
  // half of its x extent, whatever the end.
  double GetRadius(int coronal);

  // ---- scaling along a direction (the tooth scaling drag) ------------------------------------
  // The axes the scale factors act along, given in world directions: x along `direction`, y
  // along the view-plane normal made perpendicular to it, z across both.  Taken into the
  // object's own space with its current placement.
  void SetScaleFrame(const double direction[3], const double viewNormal[3]);
  // Shows the mesh as loaded (or as last applied) scaled by the factors along the frame's axes,
  // about the object's origin.  Factors must be finite and positive; others are refused.
  void SetScale(const double scale[3]);
  void GetScale(double scale[3]) const;
  // The shown scaled mesh becomes the mesh; the factors return to 1.
  void ApplyScale();

  // ---- the shape for undo --------------------------------------------------------------------
  TImplantShape KeepImplantShape();
  // Shows the kept shape again; a scaling being shown is dropped.
  void ShowImplantShape(const TImplantShape& shape);

 private:
  // A new mesh: no scaling shown or applied.
  void ForgetScale();
  QString fileName;
  bool generic = false;
  double genericRadius = 0;
  double genericLength = 0;
  // The mesh before the scaling being shown (null while the factors are 1), the factors and the
  // frame's axes in object space (rows).
  vtkSmartPointer<vtkPolyData> unscaledMesh;
  double scaleFactors[3] = {1, 1, 1};
  double scaleFrame[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // A scaled mesh is measured by its bounds, also when it began as the generic implant.
  bool reshaped = false;
};
