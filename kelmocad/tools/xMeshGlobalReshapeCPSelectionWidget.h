#pragma once
// xMeshGlobalReshapeCPSelectionWidget: the control-point deformation tool ("Global Geometry
// Transform", tool id 14; no panel starts it, it is reached by id).  It gives every selected,
// unlocked crown or abutment (kinds 2, 23, 24) a cage of its own (xMeshGlobalReshapeCPWidget) and
// hands mouse and key input to all of them.  A change of the objects or of the selection, or a
// label locked or unlocked, rebuilds every cage from the labels' current shapes; the cage undo
// records go with the old cages, the labels' point records stay.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xMeshGlobalReshapeCPWidget.h"
#include "xWidget.h"

#include <QObject>

#include <memory>
#include <vector>

class xMeshGlobalReshapeCPSelectionWidget : public xWidget, public IxObjectsChangeEvent {
 public:
  xMeshGlobalReshapeCPSelectionWidget();
  ~xMeshGlobalReshapeCPSelectionWidget() override;
  QString GetTitle() const override { return QObject::tr("Global Geometry Transform"); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnMouseHold(int, int, int, xViewWidget*) override { return false; }
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double, int, xViewWidget*) override { return false; }
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { Rebuild(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override { Rebuild(); }
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) override;

  const std::vector<std::shared_ptr<xMeshGlobalReshapeCPWidget>>& GetCages() const { return cages; }
  void Rebuild();

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override { return {cages.begin(), cages.end()}; }

 private:
  std::vector<std::shared_ptr<xMeshGlobalReshapeCPWidget>> cages;
  bool middlePressed = false;
};
