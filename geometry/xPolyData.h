#pragma once
// xPolyData: the mesh of the mesh toolkit, a vtkPolyData the CAD operations pass around.  So far
// it adds nothing to its base: New() gives an empty mesh that the mesh boolean fills.
//
// @sa RunCarveBoolean

#include <vtkPolyData.h>

class xPolyData : public vtkPolyData {
 public:
  static xPolyData* New();
  vtkTypeMacro(xPolyData, vtkPolyData)

 protected:
  xPolyData() = default;
  ~xPolyData() override = default;

 public:
  xPolyData(const xPolyData&) = delete;
  void operator=(const xPolyData&) = delete;
};
