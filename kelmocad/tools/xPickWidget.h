#pragma once
// xPickWidget: the permanent pick tool of the CAD views ("Pick").  The input mode keeps the one
// instance beside the active tool and offers it every view event.
//
// Event pick: before a view passes a motion or a press to the tools it asks UpdateEventPick for
// the prop and the world position under the pointer, which every tool then reads.  In the 3D view
// the prop comes from the pick list (the actors of the mesh, volume and pin labels at opacity 0.8
// or more), found by a cell pick through cached cell locators, and the position is the surface
// point hit (the views' overlay layer clears the depth buffer, so a depth read would only find the
// focal plane there); with nothing hit it is the world point picker's.  In a slice view the
// position is the pointer's point on the image plane (on the dental curve in the panoramic view)
// and the prop the nearest volume label holding it.
//
// Middle button: Ctrl hides the object under the pointer, Shift toggles its transparency (0.5 and
// 1), Ctrl+Shift brings back the object hidden last; each is an undo group of the object.
//
// A right click over a document object in the 3D view opens the object menu (xObjectMenu.h): the
// object's list position becomes the document state's command target first.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xPickLocators.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

class QPoint;
class vtkActor;
class vtkCellPicker;
class vtkProp;
class vtkWorldPointPicker;
class xMeshLabel;
class xUndoData;

class xPickWidget : public xWidget, public IxObjectsChangeEvent, public IxViewEnterEvent, public IxModeChangeEvent {
 public:
  // Below this opacity an object's actor leaves the pick list.
  static constexpr double kPickOpacity = 0.8;

  xPickWidget();
  ~xPickWidget() override;

  QString GetTitle() const override;

  // --- the event pick ------------------------------------------------------------------------
  void UpdateEventPick(int x, int y, xViewWidget* view);
  // The world position under (x, y) into `out`; in the 3D view the event pick prop becomes the
  // prop there among all props of the main renderer.
  void PickWorldPoint(int x, int y, double out[3], xViewWidget* view);
  // The event pick prop when it is an actor, else null.
  vtkActor* GetEventPickActor() const;
  vtkProp* GetPickedProp() const { return pickedProp; }
  void GetEventPickPosition(double out[3]) const;
  // The mesh label whose actor was picked and its list position in `index` (left as it is when
  // none is found).
  xMeshLabel* GetEventPickMeshLabel(int* index = nullptr) const;
  // The actor under (x, y) among all props of the view's main renderer, or null.
  vtkActor* PickActorAt(int x, int y, xViewWidget* view) const;

  // --- the pick list -------------------------------------------------------------------------
  void AddToPickList(vtkProp* prop);
  void RemovePickableProp(vtkProp* prop);
  bool IsInPickList(vtkProp* prop) const;
  int GetPickListSize() const { return int(pickList.size()); }
  // Empties the list and adds the actors of the eligible document objects in list order.
  void RebuildPickList();

  // The input mode's generic picking calls.
  void PickAt(int x, int y, xViewWidget* view) override { UpdateEventPick(x, y, view); }
  void PickPoint(int x, int y, double out[3], xViewWidget* view) override { PickWorldPoint(x, y, out, view); }
  void GetPickPosition(double out[3]) const override { GetEventPickPosition(out); }
  void RemoveFromPickList(vtkProp* prop) override { RemovePickableProp(prop); }

  // --- input ---------------------------------------------------------------------------------
  bool OnMouseMove(int, int, int, int, int, xViewWidget*, xWidgetHit*) override { return false; }
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  // Makes the object at the list position the command target and shows the current mode's menu
  // at the screen position; false (no menu, target unchanged) when the mode has no entries.
  bool OpenObjectMenu(int position, const QPoint& screenPosition);
  // Whether Ctrl+Shift with the middle button has an object to bring back.
  bool HasHiddenObject() const;

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { RebuildPickList(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject* object, int property) override;
  void OnViewEnter(IxViewEnterEvent*) override {}
  // The object menu is built from the document's mode whenever it opens.
  void OnModeChanged(IxModeChangeEvent*) override {}

 private:
  void PickIn3DView(int x, int y, xViewWidget* view);
  void PickInSliceView(int x, int y, xViewWidget* view);
  // The surface point of (x, y) on the actor, through its cell locator; false when missed.
  bool SurfacePoint(int x, int y, vtkActor* actor, xViewWidget* view, double out[3]);
  // Hides the object (Ctrl) or toggles its transparency (Shift), as an undo group of its own.
  void QuickAction(xVisualObject* object, int modifiers);

  vtkSmartPointer<vtkCellPicker> eventPicker;
  vtkSmartPointer<vtkCellPicker> surfacePicker;
  vtkSmartPointer<vtkWorldPointPicker> pointPicker;
  xPickLocators locators;
  std::vector<vtkProp*> pickList;
  vtkProp* pickedProp = nullptr;
  double position[3] = {0, 0, 0};
  // The record of the object hidden last; the token expires when the history deletes the record,
  // so the address is never used once the record is gone.
  xUndoData* lastHide = nullptr;
  std::weak_ptr<int> lastHideAlive;
  int rightDownX = -1;
  int rightDownY = -1;
};

// The world position the widget's last pick found.
void GetEventPickPosition(const xPickWidget* widget, double out[3]);
