#pragma once
// TSectionalViewWidget: the main window's "Sectional View" panel over its 3D view (the planner's,
// or the CAD view while the CAD module runs).  It works in a one-plane manner: the add and remove
// buttons are hidden, and every showing attaches to the set that fits the mode (the CAD
// document's set while the module exists, else the planner set its owner gives) and adds one
// fresh plane, facing the view at the near side of the scene.  Hiding detaches and empties the
// set.  The close button, and the CAD module starting or stopping, ask the owner to switch the
// sectional view off (closeRequested); the owner deletes the panel later from the event loop,
// never inside the notification that asked for it.
//
// The owner keeps the planner set and its renderer alive while the panel exists.
//
// @warning GUI thread only.

#include "IxKelmoCADEvents.h"
#include "TISectionalViewWidget.h"

#include <QWidget>

class vtkRenderer;
class xClippingPlane;

class TSectionalViewWidget : public QWidget, public TISectionalViewWidget, public IxKelmoCADModulEvent {
  Q_OBJECT

 public:
  explicit TSectionalViewWidget(QWidget* parentView);
  ~TSectionalViewWidget() override;

  // The title icons, the one-plane manner, the close button.
  void FinishSetup();
  // The planner set a showing attaches to outside the CAD module, and the renderer given to it
  // when it has none.
  void SetPlanes(xClippingPlanes* planes, vtkRenderer* renderer);
  // The set attached now (null while hidden) and its first plane.
  xClippingPlanes* AttachedPlanes() const { return GetClippingPlanes(); }
  xClippingPlane* Plane() const;
  // Asks the owner to switch both toggles off and close the panel.
  void CloseSectionalView();

  void OnCADModulStart() override { CloseSectionalView(); }
  void OnCADModulEnd() override { CloseSectionalView(); }

 signals:
  void closeRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void SetPanelHeight(int height) override;

 private:
  xClippingPlanes* plannerPlanes = nullptr;
  vtkRenderer* plannerRenderer = nullptr;
};
