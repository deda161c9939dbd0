#pragma once
// xPicker: the tools' picker of their own props.  A tool registers the props it wants to hit,
// each optionally standing for a scene object; Pick answers which of them lies under a display
// position of the 3D view (its index in the pickable list) and keeps the world point under the
// pointer, in every view and also where nothing was hit.
//
// A prop that stands for a scene object is pickable only while the object's opacity is at least
// 0.8: the picker listens to the document state's object events and takes the prop out of (or
// back to the end of) the pickable list when the object's opacity crosses that line.
//
// Picking is the renderer's hardware prop pick among the pickable props (PickPropFrom), and the
// world point comes from a vtkWorldPointPicker (depth buffer) in the same renderer (the main
// renderer, or the overlay one with SetUseOverlay); on a hit prop, whose depth the views' overlay
// layer has cleared by then, from a cell pick of that prop through a cell locator of its mesh.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xPickLocators.h"

#include <vtkSmartPointer.h>

#include <unordered_map>
#include <vector>

class vtkActor;
class vtkCellPicker;
class vtkProp;
class vtkPropCollection;
class vtkWorldPointPicker;
class xViewWidget;
class xVisualObject;

class xPicker : public IxObjectsChangeEvent {
 public:
  // Below this opacity a scene object's prop cannot be picked.
  static constexpr double kOpacityThreshold = 0.8;

  xPicker();
  ~xPicker() override;
  xPicker(const xPicker&) = delete;
  xPicker& operator=(const xPicker&) = delete;

  // With an object the prop is pickable only while the object is opaque enough; the map entry is
  // set (or replaced) either way.  Without one the prop is always pickable.
  void AddActor(vtkProp* prop, xVisualObject* object = nullptr);
  void RemoveActor(vtkProp* prop);
  void Clear();
  // The index of the hit prop among the pickable ones, or -1 (always -1 outside the 3D view).
  int Pick(int x, int y, xViewWidget* view);
  vtkActor* GetPickedActor() const;
  xVisualObject* GetPickedObject() const;
  const double* GetPickPositionPtr() const { return position; }
  void GetPickPosition(double out[3]) const;
  void GetPickPositionF(float out[3]) const;
  void SetUseOverlay(bool on) { useOverlay = on; }
  // The object the pickable prop at `index` stands for, or null.
  xVisualObject* GetObject(int index) const;
  int GetPickableCount() const { return int(actors.size()); }

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override {}
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent* sender, xVisualObject* object, int property) override;

 private:
  void Append(vtkProp* prop);
  void Drop(vtkProp* prop);

  vtkSmartPointer<vtkWorldPointPicker> worldPicker;
  vtkSmartPointer<vtkCellPicker> surfacePicker;
  vtkSmartPointer<vtkPropCollection> pickList;
  vtkProp* picked = nullptr;
  std::vector<vtkSmartPointer<vtkProp>> actors;
  std::unordered_map<vtkProp*, xVisualObject*> objects;
  // The cell locator of a hit prop's mesh.
  xPickLocators locators;
  bool useOverlay = false;
  double position[3] = {0, 0, 0};
};
