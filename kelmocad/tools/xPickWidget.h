#pragma once
// xPickWidget: the permanent pick tool of the input mode.  It picks at a display position of a
// CAD view and keeps the result: the prop under the position (from its pick list, or from the
// whole scene while the list is empty) and the world position under it.  It listens to object,
// view-enter and mode events; so far it reacts to none of them (its context menu is not built).
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <vector>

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
};

// The world position the widget's last pick found.
void GetEventPickPosition(const xPickWidget* widget, double out[3]);
