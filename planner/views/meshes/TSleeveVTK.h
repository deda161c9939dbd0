#pragma once
// TSleeveVTK: the drill sleeve of an implant as a plain tube: a disk of 64 segments between the
// inner and outer radius in the plane z = 0, extruded along +z by the length with both ends
// capped, so the tube is closed from z = 0 to z = length (model units).  Unlike the other part
// meshes it is built directly along its axis, object z.
//
// @sa TGuideVTK, TModelToolVTK, BuildSleeveSolid

#include "TPolyObjectVTK.h"

#include <vtkSmartPointer.h>

class vtkDiskSource;
class vtkLinearExtrusionFilter;

class TSleeveVTK : public TPolyObjectVTK {
  Q_OBJECT

 public:
  TSleeveVTK(vtkRenderer* renderer, double innerRadius, double outerRadius, double length);
  ~TSleeveVTK() override;

 private:
  vtkSmartPointer<vtkDiskSource> disk;
  vtkSmartPointer<vtkLinearExtrusionFilter> extrusion;
};
