#pragma once
// xSleeveAnnotation: a dimensioned cross-section of an implant's or fixation pin's guide sleeve in
// a 3D renderer, as a technical drawing shows it: the sleeve solid (BuildSleeveSolid, axis along
// z) cut open along its axis with the cut face filled, and dimension lines with arrowheads and
// camera-facing labels for its diameters, lengths and offsets in millimetres.
//
// The profile is the cut of the solid's x > 0 half with the plane y = 0, strung into one loop;
// its corners, counted from the lowest inner corner (the bore's end at z = 0) up the bore, are
// C(0) bore at z = 0, C(1) bore at z = length, C(2) body at z = length, C(3) body at z = 0 (with a
// head: the shoulder), C(4) and C(5) the head's outer edge at the lip height and at z = 0; C'(k)
// is C(k) mirrored in x.  A plain sleeve gets five dimensions (outer and inner diameter, sleeve
// length, offset, total length), a sleeve with a lip seven (also head diameter and lip height), a
// fixation pin (negative offset) three (sleeve length, its sleeve offset, outer diameter).
//
// Everything is built by the constructor and never changes; the placement actor's user transform
// (sleeve coordinates to world) is shared by the mesh actors, and the labels are followers in
// world coordinates.  Not copyable; GUI thread.
//
// @sa BuildSleeveSolid, vtkTesselateBoundaryLoops

#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <array>
#include <string>
#include <vector>

class vtkActor;
class vtkFollower;
class vtkLinearTransform;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkProp3D;

// One dimension to draw.
struct SleeveDimension {
  double p1[3] = {0, 0, 0};
  double p2[3] = {0, 0, 0};
  int kind = 0;  // 0 vertical (along z), 2 horizontal (along x)
  double value = 0;  // millimetres, the number shown
  bool diameter = false;
  bool flipLabel = false;
  bool farOffset = false;
};

class xSleeveAnnotation {
 public:
  // solid: the sleeve in sleeve coordinates; placement: its user transform maps them to the world.
  // lipHeight carries the pin's sleeve offset for a pin (offset < 0); lengths in model units.
  xSleeveAnnotation(vtkPolyData* solid, vtkProp3D* placement, double lipHeight, double headDiameter,
                    double outerDiameter, double sleeveLength, double offset, double innerDiameter,
                    double totalLength, double size);
  virtual ~xSleeveAnnotation();
  xSleeveAnnotation(const xSleeveAnnotation&) = delete;
  xSleeveAnnotation& operator=(const xSleeveAnnotation&) = delete;

  virtual std::wstring GetName() const { return L"sleeve_annotation"; }
  // Gives the labels the renderer's camera and adds every actor the renderer does not hold yet.
  virtual void AddToRenderer(vtkRenderer* renderer);

  // What was built, for the views and checks.
  vtkPolyData* GetHalfSleeve() const { return halfMesh; }
  vtkPolyData* GetCutFace() const { return cutMesh; }
  vtkPolyData* GetDimensionMesh() const { return dimensionMesh; }
  const std::vector<std::string>& GetLabelTexts() const { return labelTexts; }
  const std::vector<vtkSmartPointer<vtkFollower>>& GetLabelActors() const { return labelActors; }
  const std::vector<vtkSmartPointer<vtkPolyData>>& GetLabelMeshes() const { return labelMeshes; }
  // The profile corners from the lowest inner corner on (sleeve coordinates, x > 0).
  const std::vector<std::array<double, 3>>& GetCorners() const { return corners; }

  // Draws one dimension (sleeve coordinates) into `lines` (lines) and `arrows` (polygons) and
  // returns its label's mesh (centred on the origin, scaled) and position; size as for the
  // constructor.  The dimension's points are aligned first (see the source).
  static vtkSmartPointer<vtkPolyData> DrawDimension(const SleeveDimension& dimension, double size,
                                                     vtkPolyData* lines, vtkPolyData* arrows,
                                                     double labelPosition[3], std::string* text = nullptr);

 private:
  bool FindCorners(vtkPolyData* solid);

  vtkSmartPointer<vtkPolyData> halfMesh;
  vtkSmartPointer<vtkPolyDataMapper> halfMapper;
  vtkSmartPointer<vtkActor> halfActor;
  vtkSmartPointer<vtkPolyData> cutMesh;
  vtkSmartPointer<vtkPolyDataMapper> cutMapper;
  vtkSmartPointer<vtkActor> cutActor;
  vtkSmartPointer<vtkPolyData> dimensionMesh;
  vtkSmartPointer<vtkPolyDataMapper> dimensionMapper;
  vtkSmartPointer<vtkActor> dimensionActor;
  std::vector<vtkSmartPointer<vtkPolyDataMapper>> labelMappers;
  std::vector<vtkSmartPointer<vtkFollower>> labelActors;
  std::vector<vtkSmartPointer<vtkPolyData>> labelMeshes;
  std::vector<std::string> labelTexts;
  std::vector<std::array<double, 3>> corners;
  // Not owned; weak, so an annotation that outlives its renderer does not reach into it.
  vtkWeakPointer<vtkRenderer> renderer;
  double dimensionColour[4] = {0.6, 0.6, 0.6, 1};
  double labelColour[4] = {1, 1, 1, 1};
  double cutFaceColour[4] = {0.5, 0.3, 0.3, 1};
};
