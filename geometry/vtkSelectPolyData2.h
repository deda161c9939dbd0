#pragma once
// vtkSelectPolyData2: selects the part of a surface mesh that a closed loop of points encloses.
//
// The loop (at least three points, taken as closed) is snapped to the nearest mesh vertices and
// joined along mesh edges into a closed edge path: a greedy walk that keeps closest to the
// straight segment, with a Dijkstra edge path (xDijkstraGraphGeodesicPath) where the walk cannot
// go on ("Can't follow edge" as a debug message).  The surface is split along the path into
// the regions on either side; the selection mode decides which is inside: InsideSmallestRegion
// (the default), InsideLargestRegion (the side whose cell farthest from the loop is reached
// last), or InsideClosestPointRegion (the side that holds the mesh point nearest ClosestPoint).
// Mesh components the loop does not touch keep the unvisited mark (2147483647): outside in the
// largest and closest-point modes, inside in the smallest (their scalars that mark times their
// distance to the loop).
//
// With GenerateSelectionScalars on, output 0 is the triangulated mesh with point scalars that
// are negative inside and positive outside, their magnitude the distance to the loop polyline,
// ready for vtkClipPolyData at 0.  Otherwise output 0 holds the inside cells and, with
// GenerateUnselectedOutput, output 1 the others (InsideOut swaps the two).  Output 2 always
// holds the edge path as one polyline.
//
// Errors leave the outputs empty: "Input contains no points", "Please define a loop with at
// least three points", "This filter operates on surface primitives".
//
// A loop that does not cut the surface in two (one round a hole of an open scan's thin shell, or
// round a handle) lets the region fill reach every cell connected to its seed: the largest region
// is then all of them and the smallest none ("The loop does not divide the surface" as a debug
// message).  The cells along such a loop can still clip into slivers, so callers that must not
// cut there ask GetDividesSurface after the update rather than look for an empty side.
//
// @sa vtkFastMarchingGeodesicPath (lays such loops over a mesh)

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

class vtkPoints;

// The mode values as VTK's own loop selection names them (callers pass either spelling).
#ifndef VTK_INSIDE_SMALLEST_REGION
#define VTK_INSIDE_SMALLEST_REGION 0
#define VTK_INSIDE_LARGEST_REGION 1
#define VTK_INSIDE_CLOSEST_POINT_REGION 2
#endif

class vtkSelectPolyData2 : public vtkPolyDataAlgorithm {
 public:
  enum { InsideSmallestRegion = 0, InsideLargestRegion = 1, InsideClosestPointRegion = 2 };

  static vtkSelectPolyData2* New();
  vtkTypeMacro(vtkSelectPolyData2, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // The scalar field on the whole mesh instead of the cell outputs (default off).
  vtkSetMacro(GenerateSelectionScalars, int);
  vtkGetMacro(GenerateSelectionScalars, int);
  vtkBooleanMacro(GenerateSelectionScalars, int);

  // Swaps inside and outside in the cell outputs (default off).
  vtkSetMacro(InsideOut, int);
  vtkGetMacro(InsideOut, int);
  vtkBooleanMacro(InsideOut, int);

  // The loop (single-precision points), reference counted.
  virtual void SetLoop(vtkPoints* loop);
  vtkGetObjectMacro(Loop, vtkPoints);

  // The point of interest of InsideClosestPointRegion (default (0, 0, 0)).
  vtkSetVector3Macro(ClosestPoint, double);
  vtkGetVector3Macro(ClosestPoint, double);

  vtkSetClampMacro(SelectionMode, int, InsideSmallestRegion, InsideClosestPointRegion);
  vtkGetMacro(SelectionMode, int);
  void SetSelectionModeToSmallestRegion() { SetSelectionMode(InsideSmallestRegion); }
  void SetSelectionModeToLargestRegion() { SetSelectionMode(InsideLargestRegion); }
  void SetSelectionModeToClosestPointRegion() { SetSelectionMode(InsideClosestPointRegion); }

  // Fill output 1 with the cells outside (default off).
  vtkSetMacro(GenerateUnselectedOutput, int);
  vtkGetMacro(GenerateUnselectedOutput, int);
  vtkBooleanMacro(GenerateUnselectedOutput, int);

  vtkPolyData* GetUnselectedOutput() { return GetOutput(1); }
  vtkPolyData* GetSelectionEdges() { return GetOutput(2); }

  // After an update: 1 when the edge path cut the surface into two regions, 0 when it did not
  // (a loop round a hole or a handle) and after an error.
  int GetDividesSurface() const { return DividesSurface; }

  vtkMTimeType GetMTime() override;

  vtkSelectPolyData2(const vtkSelectPolyData2&) = delete;
  void operator=(const vtkSelectPolyData2&) = delete;

 protected:
  vtkSelectPolyData2();
  ~vtkSelectPolyData2() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

 private:
  int GenerateSelectionScalars = 0;
  int InsideOut = 0;
  vtkPoints* Loop = nullptr;
  int SelectionMode = InsideSmallestRegion;
  double ClosestPoint[3] = {0, 0, 0};
  int GenerateUnselectedOutput = 0;
  int DividesSurface = 0;  // the last run's finding, not a setting
};
