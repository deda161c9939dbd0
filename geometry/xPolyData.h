#pragma once
// xPolyData: the triangle mesh the CAD module passes around.  A vtkPolyData whose bounds cover
// every point (also points no cell uses), computed over the raw point array in six parallel
// scans, and which can freeze them: while several tasks read one mesh (a mesh label rebuilding
// its locators and adjacency), no bounds query writes into it.
//
// @sa xMeshAccess.h for the raw getters and whole-mesh chores on any vtkPolyData.

#include <vtkPolyData.h>

class xPolyData : public vtkPolyData {
 public:
  static xPolyData* New();
  vtkTypeMacro(xPolyData, vtkPolyData)

  // While frozen, ComputeBounds leaves the stored bounds and their time stamp alone; the first
  // bounds query after thawing recomputes when the mesh changed meanwhile.
  void SetBoundsFrozen(bool frozen) { BoundsFrozen = frozen; }
  bool GetBoundsFrozen() const { return BoundsFrozen; }

  // Bounds of all points; NaN coordinates never widen a bound.  Without points the bounds are
  // (1, -1, 1, -1, 1, -1).
  void ComputeBounds() override;

  // Mean of all points (read as floats, summed in single precision); (0, 0, 0) without points.
  // Stores it in Centroid too.
  void GetCentroid(double centroid[3]);
  const double* GetStoredCentroid() const { return Centroid; }

 protected:
  xPolyData() = default;
  ~xPolyData() override = default;

 private:
  bool BoundsFrozen = false;
  double Centroid[3] = {0, 0, 0};

 public:
  xPolyData(const xPolyData&) = delete;
  void operator=(const xPolyData&) = delete;
};
