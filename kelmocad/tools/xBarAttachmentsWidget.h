#pragma once
// xBarAttachmentsWidget: the tool that puts STL attachments on a provisional's bar (tool id 67).
// It reaches the bar through the reconstruction the bag names ("Reconstruction", an
// xIBarReconstruction address).  "Add Attachment" asks for an STL file (the folder last used is
// kept in the settings, "AttachmentLibrary"/"LastUsed") and enters placing: the attachment,
// turned onto the bar's axis, follows the pointer over the bar and a left click adds it (one undo
// group).  Outside placing every placed attachment has its transform manipulator, which takes
// the input.  The remove actions are enabled exactly while the bar has attachments.  Without a
// bar the tool shows nothing and its actions change nothing.
//
// @warning GUI thread only.

#include "xBarAttachmentsParams.h"
#include "xBar.h"
#include "xPillar.h"
#include "xWidget.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class xIBarReconstruction;
class xMeshLabelTransformWidget;
class xObject;
class xPicker;
class xViewWidget;

class xBarAttachmentsWidget : public xWidget {
 public:
  // Asks for the attachment's STL file, starting in `folder`; an empty answer cancels.  Tests
  // replace it; the default is the "Add Attachment" file dialog.
  using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
  static FileChooser& AttachmentFileChooser();

  explicit xBarAttachmentsWidget(xObject* params);
  ~xBarAttachmentsWidget() override;
  xBarAttachmentsWidget(const xBarAttachmentsWidget&) = delete;
  xBarAttachmentsWidget& operator=(const xBarAttachmentsWidget&) = delete;

  QString GetTitle() const override { return QString(); }
  ParameterList GetParameterObjects() const override { return {{QString(), barAttachmentsParams.get()}}; }
  void OnViewEvent(xViewWidget* view, int code) override;

  // With transform tools every input goes to them; otherwise a move places the pending attachment
  // at the picked point and a left press adds it to the bar.
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnMouseHold(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget* view) override;

  // The reconstruction's bar as it is now (the step machine may drop it while the tool runs).
  xIBar* GetBar() const;
  xBarAttachmentsParams* GetParams() const { return barAttachmentsParams.get(); }
  // 0 normal, 1 placing.
  int GetMode() const { return mode; }
  // Mode 1 asks for a file and starts placing (pressed again while placing, it cancels); 0 ends
  // placing and gives every placed attachment its manipulator.
  void SetMode(int next);
  xBarAttachment* GetPendingAttachment() const { return pending.get(); }
  const std::vector<std::unique_ptr<xMeshLabelTransformWidget>>& GetTransformTools() const { return transformTools; }

  // What the pointer does while placing: the pending attachment turned onto the bar's axis and
  // moved to the world point; then handed to the bar, which records the undo group "Add
  // Attachment" (the removals record "Clear Last Attachment" and "Clear All Attachments").  False
  // when nothing is pending.
  bool PlacePendingAt(const double point[3]);
  bool AddPendingAttachment();
  bool RemoveLastAttachment();
  bool RemoveAllAttachments();

 private:
  // The enable states, then (outside placing) the manipulators again.
  void Refresh();
  void RebuildTransformTools();
  void LoadPendingAttachment();
  template <class F>
  bool Forward(F call);

  std::unique_ptr<xBarAttachmentsParams> barAttachmentsParams = std::make_unique<xBarAttachmentsParams>();
  xIBarReconstruction* owner = nullptr;
  // The bar whose hooks the tool set, to take them back only from that bar.
  xIBar* hookedBar = nullptr;
  std::unique_ptr<xPicker> barPicker;
  std::vector<std::unique_ptr<xMeshLabelTransformWidget>> transformTools;
  std::shared_ptr<xBarAttachment> pending;
  // The attachments shown at the last refresh: those no longer on the bar leave the views.
  std::vector<std::shared_ptr<xBarAttachment>> shown;
  int mode = 0;
  bool leftPressed = false, rightPressed = false, middlePressed = false;
};
