#pragma once
// xDocumentState: the process-wide companion of the CAD document.  It owns the document's four
// event sources (objects, reconstructions, active jaw, scene), the view refresh operations that
// every CAD change calls afterwards, and the object commands of the 3D view's context menu.
//
// The pick tool stores the list position of the object under the cursor as the command target
// (SetTarget) before its menu opens; the command the menu runs acts on that object, through the
// object's undo records, and clears the target.  A command without target does nothing.  The
// rename and colour dialogs go through xObjectDialogs, the delete question through
// vl::ShowMessage.
//
// @warning GUI thread only.

#include "xDocumentStateSources.h"
#include "xVisualObjectProperty.h"

#include <QObject>

class xViewWidget;
class xVisualObject;

class xDocumentState : public QObject,
                       public xObjectsChangeEventSource,
                       public xReconstructionsChangeEventSource,
                       public xActiveJawEventSource,
                       public xSceneEventSource {
  Q_OBJECT

 public:
  xDocumentState();
  ~xDocumentState() override;
  xDocumentState(const xDocumentState&) = delete;
  xDocumentState& operator=(const xDocumentState&) = delete;

  // The object list position the next command acts on; -1 for none.
  void SetTarget(int position) { target = position; }
  int GetTarget() const { return target; }

  // Updates the view (every view when null), then tells the scene listeners.
  void UpdateViewsAndNotifyScene(bool resetCamera = false, xViewWidget* view = nullptr);
  // Renders the view (every view when null), then tells the scene listeners.
  void RenderAndNotifyScene(xViewWidget* view = nullptr);
  // Disables the view (every view when null) while locked, enables it otherwise.
  void SetViewsLocked(bool locked, xViewWidget* view = nullptr);

 public slots:
  void OnRemove();
  void OnToggleLocked();
  void OnToggleTransparency();
  void OnToggleVisibility();
  void OnToggleContact();
  void OnRename();
  void OnDuplicate();
  void OnChangeColor();
  void OnToggleSelected();
  void OnSetRepresentation(TRepresentation representation);

 private:
  // The target object; null (and the target cleared) without document or valid target.
  xVisualObject* TakeTarget();

  int target = -1;
};
