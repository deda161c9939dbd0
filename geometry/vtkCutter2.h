#pragma once
// vtkCutter2: the program's plane and implicit-function cutter, with vtkCutter's interface
// (SetCutFunction, input, Update).  Its output holds the section lines of a mesh; callers join
// them into polylines (vtkStripper).  It adds nothing to VTK's cutter yet and stands in for the
// specialised cutter the section code expects, so the callers already name it.

#include <vtkCutter.h>

class vtkCutter2 : public vtkCutter {
 public:
  static vtkCutter2* New();
  vtkTypeMacro(vtkCutter2, vtkCutter)

 protected:
  vtkCutter2() = default;
  ~vtkCutter2() override = default;

 private:
  vtkCutter2(const vtkCutter2&) = delete;
  void operator=(const vtkCutter2&) = delete;
};
