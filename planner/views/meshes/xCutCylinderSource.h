#pragma once
// xCutCylinderSource: a prism along y from Center.y - Height/2 to Center.y + Height/2 whose
// cross-section is a circle, a hexagon or an annulus clipped by one or two flats.
//
// CutType 0: a regular polygon of 128 sides and circumradius Radius; 1: a hexagon of
// circumradius Radius with two corners on the x axis and its flats facing +-z; below 0: the
// hexagon not turned (corners on the z axis).  From 2 up: an annulus of 100 segments between
// Radius (inner ring) and CutRadius (outer ring) around Center in the x/z plane; types 2 and 5
// clip the outer ring at the flat z = CutOffset (relative to Center), 3 and 6 at z = +-CutOffset,
// 4 and above 6 leave it round.  Radius 0 makes the annulus a filled disc.  The section is
// extruded along +y with capping, so the prism is closed once its coincident points are merged.
//
// @warning The hexagon of type 1 is turned about the y axis through the origin, not through
// Center: keep Center on the y axis for that type.
// @sa xImplantSource, TGuideVTK, TModelToolVTK

#include <vtkPolyDataAlgorithm.h>

class xCutCylinderSource : public vtkPolyDataAlgorithm {
 public:
  static xCutCylinderSource* New();
  vtkTypeMacro(xCutCylinderSource, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Length of the prism along y; default 1.
  vtkSetClampMacro(Height, double, 0.0, 1e299);
  vtkGetMacro(Height, double);
  // Radius of the ring the flats clip (types 2 and up); default 3.
  vtkSetClampMacro(CutRadius, double, 0.0, 1e299);
  vtkGetMacro(CutRadius, double);
  // Circumradius of the polygon (types below 2) or the unclipped inner ring; default 5.
  vtkSetClampMacro(Radius, double, 0.0, 1e299);
  vtkGetMacro(Radius, double);
  // Distance of the flat(s) from the axis; default 2.
  vtkSetClampMacro(CutOffset, double, 0.0, 1e299);
  vtkGetMacro(CutOffset, double);
  vtkSetMacro(CutType, int);
  vtkGetMacro(CutType, int);
  // Centre of the prism; default the origin.
  vtkSetVector3Macro(Center, double);
  vtkGetVector3Macro(Center, double);

 protected:
  xCutCylinderSource();
  ~xCutCylinderSource() override = default;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  double Height = 1.0;
  double CutRadius = 3.0;
  double Radius = 5.0;
  double CutOffset = 2.0;
  int CutType = 0;
  double Center[3] = {0, 0, 0};

 public:
  xCutCylinderSource(const xCutCylinderSource&) = delete;
  void operator=(const xCutCylinderSource&) = delete;
};
