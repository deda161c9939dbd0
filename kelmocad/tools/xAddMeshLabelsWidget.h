#pragma once
// xAddMeshLabelsWidget: the tool that places new mesh labels into the document (tool id 23,
// "Import Objects").  The objects handed to it follow the pointer over the 3D view, half
// transparent; a left press with Shift alone puts them down on the picked point, shows a yellow
// disk under them and a transform manipulator on the disk with which they move, turn and scale
// together.  "Apply" adds them, opaque and selected, as one undo step "Add Objects"; "Cancel" or
// any other tool switch drops them.  The transform steps made while placing leave the history
// with the tool.
//
// @warning GUI thread only.

#include "xAddMeshLabelsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>
#include <vector>

class vtkTransform;
class xMeshLabel;
class xMeshLabelTransformWidget;

class xAddMeshLabelsWidget : public xWidget {
 public:
  xAddMeshLabelsWidget();
  ~xAddMeshLabelsWidget() override;

  // The objects to place (shared with the caller), at least one; they are not in the document
  // until Apply.
  void SetObjects(std::vector<std::shared_ptr<xMeshLabel>> list);
  const std::vector<std::shared_ptr<xMeshLabel>>& GetObjects() const { return objects; }

  // The placing disk and its manipulator, null until placement.
  xMeshLabel* GetDisk() const { return disk.get(); }
  xMeshLabelTransformWidget* GetTransformTool() const { return gizmo.get(); }
  void GetPivot(float out[3]) const;
  xAddMeshLabelsParams* GetParams() const { return params.get(); }

  // The manipulator's steps as the objects follow them: T applied after each object's transform
  // (a move or turn), or the scale W about the disk's centre (with one object: W applied first).
  // Each reopens the last undo group and adds every object's transform record to it.
  void FollowDiskStep(vtkTransform* step);
  void FollowDiskScale(vtkTransform* scale);

  QString GetTitle() const override { return QObject::tr("Import Objects"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), params.get()}}; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  // While the placed object is being moved, the view input goes to its transform tool.
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 public:
  // The steps the pointer and the panel run, open for the tool's callers.
  // The objects' common centre onto the world point (no undo record).
  void FollowTo(const float point[3]);
  // Puts the objects down: opaque, the disk and the manipulator made.
  void Place();
  // Adds the objects to the document in one undo step and ends the tool once control is back in
  // the event loop; the committed objects are no longer the tool's, and a second call does nothing.
  void Commit();

 private:
  void RemovePlacementUndo();

  std::unique_ptr<xAddMeshLabelsParams> params;
  std::vector<std::shared_ptr<xMeshLabel>> objects;
  bool committed = false;
  std::shared_ptr<xMeshLabel> disk;
  std::shared_ptr<xMeshLabelTransformWidget> gizmo;
  float pivot[3] = {0, 0, 0};
  bool placementRequested = false;
};
