#pragma once
// xMirrorSelectionWidget: makes mirror-image copies of the selected meshes (tool id 21, "Mirror"),
// for example a tooth copied to the other side of the arch.  A movable yellow disc, the mirror
// plane, starts through the centre of the selection (of all meshes when nothing is selected)
// facing +x; its transform handle moves and turns it, and half-transparent previews of the
// reflected copies follow it and the selection.  "Mirror" adds the copies, reflected into world
// coordinates with their triangles turned back outward, named after their source plus "- Mirror",
// selects them in one undo step "Mirror" and ends the tool.  Locked meshes are not mirrored.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xMirrorSelectionParams.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QString>

#include <memory>
#include <vector>

class vtkCallbackCommand;
class vtkTransform;
class xAuxiliaryMeshLabel;
class xMeshLabel;
class xMeshLabelTransformWidget;

class xMirrorSelectionWidget : public xWidget, public IxObjectsChangeEvent {
 public:
  xMirrorSelectionWidget();
  ~xMirrorSelectionWidget() override;

  QString GetTitle() const override;
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), mirrorSelectionParams.get()}}; }

  xMeshLabel* GetPlane() const { return plane.get(); }
  xMeshLabelTransformWidget* GetPlaneHandle() const;
  const std::vector<std::shared_ptr<xAuxiliaryMeshLabel>>& GetPreviews() const { return previews; }
  // The reflection across the plane as it stands now.
  void GetMirrorTransform(vtkTransform* out) const;
  // The "Mirror" action.
  void Mirror();

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { RebuildPreviews(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override { RebuildPreviews(); }
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override { RebuildPreviews(); }

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void RebuildPreviews();
  void FollowPlane();

  std::shared_ptr<xMeshLabelTransformWidget> planeHandle;
  std::shared_ptr<xMeshLabel> plane;
  std::vector<std::shared_ptr<xAuxiliaryMeshLabel>> previews;
  std::vector<xMeshLabel*> sources;
  vtkSmartPointer<vtkCallbackCommand> planeObserver;
  unsigned long planeObserverTag = 0;
  bool previewsEnabled = true;
  std::unique_ptr<xMirrorSelectionParams> mirrorSelectionParams = std::make_unique<xMirrorSelectionParams>();
};
