#pragma once
// xPicker: a picker over a list of actors.  Pick answers which actor lies under a display
// position of a CAD view (its index in the order the actors were added) and keeps the world
// position of the hit.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

#include <vector>

class vtkActor;
class vtkCellPicker;
class xViewWidget;
class xVisualObject;

class xPicker {
 public:
  xPicker();
  ~xPicker();
  xPicker(const xPicker&) = delete;
  xPicker& operator=(const xPicker&) = delete;

  // The object (or null) the actor stands for.
  void AddActor(vtkActor* actor, xVisualObject* object);
  // The index of the hit actor at display position (x, y), or -1.
  int Pick(int x, int y, xViewWidget* view);
  // The world position of the last hit.
  void GetPickPosition(double out[3]) const;
  xVisualObject* GetObject(int index) const;

 private:
  struct Entry {
    vtkSmartPointer<vtkActor> actor;
    xVisualObject* object;
  };
  std::vector<Entry> entries;
  vtkSmartPointer<vtkCellPicker> picker;
  double position[3] = {0, 0, 0};
};
