#pragma once
// xOrientateSelectionWidget: the tool that gives the selected meshes new local frames without
// moving them (tool id 24, "Orientate").  Every selected, unlocked mesh label gets its own
// orientation handle (xMeshLabelOrientateWidget), in selection order; the handles follow the
// selection, the objects and their locks.  A press changes no selection.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xWidget.h"

#include <QString>

#include <memory>
#include <vector>

class xMeshLabelOrientateWidget;

class xOrientateSelectionWidget : public xWidget, public IxObjectsChangeEvent {
 public:
  xOrientateSelectionWidget();
  ~xOrientateSelectionWidget() override;

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {}; }
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;

  void OnObjectsChanged(IxObjectsChangeEvent* sender, TVisualObjectEvent kind, int objectId) override;
  void OnSelectionChanged(IxObjectsChangeEvent* sender) override;
  void OnObjectPropertyChanged(IxObjectsChangeEvent* sender, xVisualObject* object, int property) override;

  // One handle per selected, unlocked mesh label, then the views updated.
  void Rebuild();
  const std::vector<std::shared_ptr<xMeshLabelOrientateWidget>>& GetHandles() const { return handles; }

  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  // Runs call on every handle (the list held for the calls) and ORs what they answer.
  template <class Call>
  bool ForwardToHandles(Call&& call) const;

  std::vector<std::shared_ptr<xMeshLabelOrientateWidget>> handles;
};
