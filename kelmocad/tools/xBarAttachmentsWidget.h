#pragma once
// xBarAttachmentsWidget: the tool that places the attachments of a provisional's bar (tool id
// 67).  It reaches the bar through the reconstruction the bag names ("Reconstruction", an
// xIBarReconstruction address) and shows the attachments in the 3D view.  "Add Attachment" puts
// a post on top of the bar where it is farthest from the pillars and the attachments already
// there; the remove actions are enabled exactly while an attachment exists.  Every change is one
// undo group.  Without a bar the tool shows nothing and its actions change nothing.
//
// @warning GUI thread only.

#include "xBarAttachmentsParams.h"
#include "xBar.h"
#include "xPillar.h"
#include "xWidget.h"

#include <QObject>

#include <array>
#include <memory>

#include <vtkNew.h>

class vtkPolyData;
class x3DMeshRepresentation;
class xIBarReconstruction;
class xObject;
class xViewWidget;

class xBarAttachmentsWidget : public xWidget {
 public:
  explicit xBarAttachmentsWidget(xObject* params);
  ~xBarAttachmentsWidget() override;
  xBarAttachmentsWidget(const xBarAttachmentsWidget&) = delete;
  xBarAttachmentsWidget& operator=(const xBarAttachmentsWidget&) = delete;

  QString GetTitle() const override { return QObject::tr("Bar Attachments"); }
  // The parameter objects it owns, with their titles, in the order it makes them.
  void OnViewEvent(xViewWidget* view, int code) override;
  // A press on a post picks it (along the cursor's view line); dragging slides it along the bar,
  // staying on top; the whole drag is one undo group.  Presses with modifiers are left to others.
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  int GetDraggedAttachment() const { return dragged; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), barAttachmentsParams.get()}}; }

  // The reconstruction's bar as it is now (the step machine may drop it while the tool runs).
  xBar<xPillar>* GetBar() const;
  xBarAttachmentsParams* GetParams() const { return barAttachmentsParams.get(); }
  // The attachments' meshes as the view shows them (world coordinates).
  vtkPolyData* GetAttachmentsMesh() const { return attachmentsMesh; }
  x3DMeshRepresentation* GetRepresentation() const { return representation.get(); }

  // The user's actions; false when nothing changed.
  bool AddAttachment();
  bool AddAttachmentAt(const std::array<float, 3>& position);
  bool MoveAttachment(size_t index, const std::array<float, 3>& position);
  bool RemoveLastAttachment();
  bool RemoveAllAttachments();

 private:
  // The cursor's world point and the view direction; false without a pick tool or direction.
  bool CursorLine(xViewWidget* view, double point[3], double direction[3]) const;
  // Records the bar as it is under the undo group `name`.
  void RecordUndo(const char* name);
  // Shows the attachments again and sets the remove actions' enabled flags.
  void Refresh();

  std::unique_ptr<xBarAttachmentsParams> barAttachmentsParams = std::make_unique<xBarAttachmentsParams>();
  xIBarReconstruction* owner = nullptr;
  vtkNew<vtkPolyData> attachmentsMesh;
  std::unique_ptr<x3DMeshRepresentation> representation;
  int dragged = -1;
  bool dragMoved = false;
};
