#pragma once
// TTubeActor: a straight segment between two 3D points shown as a shaded tube in a VTK renderer
// (the implant object's axis and the 3D view's guide lines use it).
//
// The pipeline is built once, at construction: two points and one line cell, a tube filter of
// 50 sides with capped ends, a poly-data mapper and the actor, which is added to the renderer.
// The object owns the pipeline; the renderer is not owned and must outlive the tube.  The
// destructor takes the actor out of the renderer again.
//
// Material values go to the actor's property unchanged; VTK keeps ambient, diffuse, specular and
// opacity within 0..1 and the specular power within 0..128.
//
// @sa TCurveVTK (a tube along a polyline, cut into the 2D views)

#include <vtkSmartPointer.h>

class vtkActor;
class vtkCellArray;
class vtkPoints;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkRenderer;
class vtkTubeFilter;

class TTubeActor {
 public:
  static constexpr int kSides = 50;

  // renderer may be null (the tube is then built but shown nowhere).  Colour components 0..1.
  TTubeActor(vtkRenderer* renderer, const double first[3], const double second[3], double red,
             double green, double blue, double radius, double ambient, double diffuse,
             double specular, double specularPower, double opacity);
  ~TTubeActor();
  TTubeActor(const TTubeActor&) = delete;
  TTubeActor& operator=(const TTubeActor&) = delete;

  vtkActor* GetActor() const;
  vtkRenderer* GetRenderer() const { return renderer; }
  // The tube filter (its output is the tube surface).
  vtkTubeFilter* GetTubeFilter() const;
  // The two-point line the tube is built around.
  vtkPolyData* GetLine() const;

 private:
  vtkSmartPointer<vtkActor> actor;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkRenderer* renderer = nullptr;
  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkPolyData> line;
  vtkSmartPointer<vtkCellArray> cells;
  vtkSmartPointer<vtkTubeFilter> tube;
};
