#pragma once
// vtkSelectPolyData2: selects the part of a surface mesh that a closed loop of points encloses.
//
// The loop is snapped to mesh vertices and joined along mesh edges into a closed edge path; the
// surface is split along it and the selection mode decides which side is inside
// (InsideSmallestRegion, InsideLargestRegion, InsideClosestPointRegion with ClosestPoint).  With
// GenerateSelectionScalars on, output 0 is the whole mesh with point scalars that are negative
// inside and positive outside (magnitude: the distance to the loop), ready for vtkClipPolyData at
// 0; otherwise output 0 holds the inside cells and, with GenerateUnselectedOutput, output 1 the
// others.  Output 2 holds the edge path.
//
// @warning Current form: the program's copy keeps VTK's vtkSelectPolyData behaviour unchanged
// (its greedy edge walk; a loop whose consecutive points cannot be joined along edges fails with
// VTK's "Can't follow edge" error and empty outputs).  Loops laid with vtkFastMarchingGeodesicPath
// pass through neighbouring vertices and always join.
//
// @sa vtkFastMarchingGeodesicPath

#include <vtkSelectPolyData.h>

class vtkSelectPolyData2 : public vtkSelectPolyData {
 public:
  static vtkSelectPolyData2* New();
  vtkTypeMacro(vtkSelectPolyData2, vtkSelectPolyData)
  void PrintSelf(ostream& os, vtkIndent indent) override;

 protected:
  vtkSelectPolyData2() = default;
  ~vtkSelectPolyData2() override = default;

 private:
  vtkSelectPolyData2(const vtkSelectPolyData2&) = delete;
  void operator=(const vtkSelectPolyData2&) = delete;
};
