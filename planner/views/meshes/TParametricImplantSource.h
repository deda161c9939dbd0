#pragma once
// TParametricImplantSource: the body of the parametric implant, a capped frustum of `Resolution`
// segments around the y axis: the ring at +y has TopRadius, the ring at -y BottomRadius, both
// Height / 2 from Position.  Ring point i lies at angle i x 2 pi / N with x = r cos, z = -r sin.
//
// The same interface and body geometry as the planner's parametric implant source
// (xImplantSource, shape type 0); TImplantVTK switches to that source once it is in the tree,
// and this file goes.

#include <vtkPolyDataAlgorithm.h>

class TParametricImplantSource : public vtkPolyDataAlgorithm {
 public:
  static TParametricImplantSource* New();
  vtkTypeMacro(TParametricImplantSource, vtkPolyDataAlgorithm)

  vtkSetClampMacro(Height, double, 0.0, 1e299);
  vtkGetMacro(Height, double);
  vtkSetClampMacro(TopRadius, double, 0.0, 1e299);
  vtkGetMacro(TopRadius, double);
  vtkSetClampMacro(BottomRadius, double, 0.0, 1e299);
  vtkGetMacro(BottomRadius, double);
  vtkSetClampMacro(Resolution, int, 2, 512);
  vtkGetMacro(Resolution, int);
  vtkSetVector3Macro(Position, double);
  vtkGetVector3Macro(Position, double);

 protected:
  TParametricImplantSource();
  ~TParametricImplantSource() override = default;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  double Height = 1.0;
  double TopRadius = 0.5;
  double BottomRadius = 0.5;
  int Resolution = 6;
  double Position[3] = {0, 0, 0};
};
