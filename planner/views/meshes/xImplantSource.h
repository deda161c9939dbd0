#pragma once
// xImplantSource: a solid of rings about the y axis, made of a frustum (the body) and an optional
// second frustum below it (the tip) whose far ring can be turned about the x axis.
//
// The body runs from Position.y - Height/2 (ring of BottomRadius) to Position.y + Height/2 (ring
// of TopRadius).  The tip hangs below it: its near ring lies at the body's lower ring, its far ring
// TipLength further down, turned by TipAngle degrees about the x axis through the near ring's
// centre.  ShapeType picks the parts: 0 body, 1 tip, 2 body and tip with a straight tip under the
// body (the tip's near ring takes BottomRadius), 3 body and tip with a straight body over the tip
// (the body's lower ring takes TopRadius).  Point i of a ring of radius r lies at angle
// t = i * 2pi / Resolution at x = r cos t, z = -r sin t around the ring's centre; sides are quads
// facing outwards, and with Capping each part gets two end polygons on points of their own (each
// of the radius of the ring it closes, also where tip and body meet in types 2 and 3), so a capped
// part is closed once coincident points are merged.  Points are double precision.
//
// The parts need no input; the mesh is made on Update.  Center (read-only) is the tip's centre,
// (Position.x, Position.y - Height/2 - TipLength/2, Position.z), refreshed by each update.
//
// @warning Resolution is clamped to 2 .. 512 by its setter (the end polygons are bounded so);
// New() starts at 6.
// @sa xCutCylinderSource, TImplantCollisionZoneVTK, TGuideVTK

#include <vtkPolyDataAlgorithm.h>

class xImplantSource : public vtkPolyDataAlgorithm {
 public:
  static xImplantSource* New();
  vtkTypeMacro(xImplantSource, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Length of the body along y; default 1.
  vtkSetClampMacro(Height, double, 0.0, 1e299);
  vtkGetMacro(Height, double);
  // Radius of the body's upper ring; default 0.5.
  vtkSetClampMacro(TopRadius, double, 0.0, 1e299);
  vtkGetMacro(TopRadius, double);
  // Radius of the body's lower ring and of the tip's far ring; default 0.5.
  vtkSetClampMacro(BottomRadius, double, 0.0, 1e299);
  vtkGetMacro(BottomRadius, double);
  // Degrees by which the tip's far ring turns about the x axis; default 0.
  vtkSetClampMacro(TipAngle, double, 0.0, 1e299);
  vtkGetMacro(TipAngle, double);
  vtkGetVector3Macro(Center, double);
  // Length of the tip along y; default 0 (no tip).
  vtkSetClampMacro(TipLength, double, 0.0, 1e299);
  vtkGetMacro(TipLength, double);
  // Centre of the body; default the origin.
  vtkSetVector3Macro(Position, double);
  vtkGetVector3Macro(Position, double);
  // Segments around the axis.
  vtkSetClampMacro(Resolution, int, 2, 512);
  vtkGetMacro(Resolution, int);
  // Non-zero closes the ends of each part; default 1.
  vtkSetMacro(Capping, int);
  vtkGetMacro(Capping, int);
  vtkBooleanMacro(Capping, int);
  // 0 body, 1 tip, 2 body over a straight tip, 3 straight body over a tapered tip; default 0.
  vtkSetMacro(ShapeType, int);
  vtkGetMacro(ShapeType, int);

 protected:
  explicit xImplantSource(int resolution = 6);
  ~xImplantSource() override = default;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  double Height = 1.0;
  double TopRadius = 0.5;
  double BottomRadius = 0.5;
  double TipAngle = 0.0;
  double TipLength = 0.0;
  double Center[3] = {0, 0, 0};
  double Position[3] = {0, 0, 0};
  int Resolution;
  int Capping = 1;
  int ShapeType = 0;

 public:
  xImplantSource(const xImplantSource&) = delete;
  void operator=(const xImplantSource&) = delete;
};
