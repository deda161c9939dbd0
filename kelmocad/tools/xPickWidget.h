#pragma once
// xPickWidget: the permanent pick tool of the input mode.  It picks at a display position of a
// CAD view and keeps the result: the prop under the position (from its pick list, or from the
// whole scene while the list is empty) and the world position under it.  It listens to object,
// view-enter and mode events; so far it reacts to none of them.
//
// A right click that did not move the camera over a document object opens the object menu
// (xObjectMenu.h): the object's list position becomes the document state's command target first.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <vector>

class QPoint;
class vtkCellPicker;
class vtkProp;

class xPickWidget : public xWidget, public IxObjectsChangeEvent, public IxViewEnterEvent, public IxModeChangeEvent {
 public:
  xPickWidget();
  ~xPickWidget() override;

  void AddToPickList(vtkProp* prop);
  void RemoveFromPickList(vtkProp* prop) override;
  bool IsInPickList(vtkProp* prop) const;
  // Picks at (x, y) of the view and keeps the prop and the world position.
  void PickAt(int x, int y, xViewWidget* view) override;
  // The world position under (x, y) into `out` (also kept, with the prop under it).
  void PickPoint(int x, int y, double out[3], xViewWidget* view) override;
  vtkProp* GetPickedProp() const { return pickedProp; }
  void GetPickPosition(double out[3]) const override;

  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  // Makes the object at the list position the command target and shows the current mode's menu
  // at the screen position; false (no menu, target unchanged) when the mode has no entries.
  bool OpenObjectMenu(int position, const QPoint& screenPosition);

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override {}
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override {}
  void OnViewEnter(IxViewEnterEvent*) override {}
  void OnModeChanged(IxModeChangeEvent*) override {}

 private:
  vtkSmartPointer<vtkCellPicker> picker;
  std::vector<vtkProp*> pickList;
  vtkProp* pickedProp = nullptr;
  double position[3] = {0, 0, 0};
  int rightDownX = -1;
  int rightDownY = -1;
};

// The world position the widget's last pick found.
void GetEventPickPosition(const xPickWidget* widget, double out[3]);
