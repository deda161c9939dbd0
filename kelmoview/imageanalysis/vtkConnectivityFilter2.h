#pragma once
// vtkConnectivityFilter2: VTK's connectivity filter with the sizes of the regions it extracted
// made readable; settings, defaults, extraction modes and the "RegionId" scalars are VTK's own.

#include <vtkConnectivityFilter.h>

class vtkIdTypeArray;

class vtkConnectivityFilter2 : public vtkConnectivityFilter {
 public:
  static vtkConnectivityFilter2* New();
  vtkTypeMacro(vtkConnectivityFilter2, vtkConnectivityFilter)

  // One tuple per region of the last run: its number of cells, in region-id order.
  virtual vtkIdTypeArray* GetRegionSizes();

  vtkConnectivityFilter2(const vtkConnectivityFilter2&) = delete;
  vtkConnectivityFilter2& operator=(const vtkConnectivityFilter2&) = delete;

 protected:
  vtkConnectivityFilter2() = default;
  ~vtkConnectivityFilter2() override = default;
};
