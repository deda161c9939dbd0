#pragma once
// xVisualLabel: a plain mesh shown in the CAD views, without the editing machinery of a mesh
// label: its actor in the main 3D view and, where the render flags ask for it, its outline in the
// slice views.  It is what a pin label's parts are made of.
//
// Render flags: 1 the actor in the main 3D view (view kind 0), 2 an outline in every slice view,
// 4 an outline in the slice view of kind 3 only.  The outline of a slice view is made on the
// first event of that view other than its end, and released when the view ends.
//
// It ignores selection, and its contact flag is only stored: it colours nothing.  It adds
// nothing to the project (a visual label is never saved).
//
// @warning GUI thread only.

#include "xVisualObject.h"

#include <memory>

class vtkPolyData;
class x2DRepresentation;
class x2DViewWidget;
class xViewProps;

class xVisualLabel : public xVisualObject {
  Q_OBJECT

 public:
  enum RenderFlag { kFlag3D = 1, kFlag2D = 2, kFlagView3 = 4 };

  // mesh is copied; null leaves the label's mesh empty.
  xVisualLabel(QString name, int kind, int id, vtkPolyData* mesh, int renderFlags);
  ~xVisualLabel() override;
  xVisualLabel(const xVisualLabel&) = delete;
  xVisualLabel& operator=(const xVisualLabel&) = delete;

  // A copy of the mesh (null empties it); the outlines cut the new mesh on their next event.
  void SetMesh(vtkPolyData* source);

  void OnViewEvent(xViewWidget* view, int code) override;
  // Only stored: a visual label has no contact colouring.
  void SetComputeContacts(bool on, bool renderNow = false) override;
  void LeaveViews() override;

  // The outline in the slice view, null when there is none.
  x2DRepresentation* Get2DRepresentation(const xViewWidget* view) const;

 protected:
  // Whether the render flags ask for an outline in a slice view of this kind.
  virtual bool WantsOutlineIn(const x2DViewWidget& view) const;

 private:
  std::unique_ptr<xViewProps> viewProps;
};
