#pragma once
// xWidget: the base of every CAD tool widget.  A tool handles mouse and key input of the CAD
// views: the input operations return true when the tool consumed the event (the defaults consume
// nothing).  Positions are VTK display coordinates (origin bottom left); the modifier code sums 1
// for Shift, 3 for Control and 5 for Alt.  The last argument of OnMouseMove is the caller's hit
// record (a composite's election, ElectUnderPointer) or null; the wheel delta is plus the view's
// wheel motion factor for a forward step and minus it for a backward one.
//
// Every widget registers with the input mode's interactor source while it lives.  With the undo
// flag the constructor opens the tool's first undo group, "Widget", holding one record of the
// widget; while the tool is active that group cannot be undone.  The destructor removes the
// widget's undo records from the history.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xRenderProperty.h"
#include "xUndo.h"
#include "xWidgetHit.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QObject;
class vtkProp;
class xVisualObject;
class xWidgetData;

class xWidget : public xUndo, public xRenderProperty, public IxInteractorEvent {
 public:
  using ParameterList = std::vector<std::pair<QString, QObject*>>;

  explicit xWidget(bool undo = false);
  ~xWidget() override;
  xWidget(const xWidget&) = delete;
  xWidget& operator=(const xWidget&) = delete;

  // The owner identity that scopes undo while the widget is the active tool.
  virtual xUndo* GetUndoOwner() { return this; }
  virtual bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit);
  virtual bool OnMouseHold(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnMouseWheel(double delta, int modifiers, xViewWidget* view);
  virtual bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view);
  virtual bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view);
  // The camera of a view is about to move on input no tool consumed (after the interaction flag
  // was set).  A tool in the middle of a drag cancels it, puts back what the drag changed and
  // answers true; a tool without drags answers false (a composite asks its sub-tools).
  virtual bool OnCameraInteraction(xViewWidget* view);
  // Hooks with one pointer-sized argument; composite tools forward them to their sub-tool.
  virtual void OnReserved1(void* argument);
  virtual void OnReserved2(void* argument);
  // The hit test of a composite tool's election (ElectUnderPointer): a tool with hit-testable
  // items answers only while enabled and in the 3D view, offering the camera distance of its hit
  // to `record` (xWidgetHit::Offer).  Tools without such items answer false.
  virtual bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) {
    (void)x, (void)y, (void)modifiers, (void)view, (void)record;
    return false;
  }
  // A composite's election (ElectUnderPointer) gave the pointer to another sub-tool or to none:
  // the tool puts out whatever its hover lit, since a press would not reach it.  Nothing by default.
  virtual void ClearHover() {}
  // Make the tool's props invisible or visible again (SetEnabled calls them on a change).
  virtual void Hide() {}
  virtual void Show() {}
  virtual QString GetTitle() const { return QString(); }
  virtual ParameterList GetParameterObjects() const { return {}; }
  // The tool's current persistent data, handed to the caller; none by default.  The input mode
  // files it under the tool id when the tool is left.
  virtual xWidgetData* CreateWidgetData() { return nullptr; }
  // Takes over (copies) a snapshot CreateWidgetData made earlier for this tool id; false when
  // the snapshot is not of this tool's kind, and false by default.  The caller keeps `data`.
  virtual bool RestoreWidgetData(xWidgetData* data) {
    (void)data;
    return false;
  }
  // A prop leaves the views: a widget that picks from a list of props drops it (the pick widget).
  virtual void RemoveFromPickList(vtkProp* prop) { (void)prop; }
  // Picking, answered by the pick widget (the others pick nothing): the world point under (x, y)
  // of the view is kept for GetPickPosition, and PickPoint also writes it to `out`.
  virtual void PickAt(int x, int y, xViewWidget* view) { (void)x, (void)y, (void)view; }
  virtual void PickPoint(int x, int y, double out[3], xViewWidget* view) { (void)x, (void)y, (void)out, (void)view; }
  virtual void GetPickPosition(double out[3]) const { out[0] = out[1] = out[2] = 0.0; }

  void OnInteractorStart(xViewWidget* view) override;
  void OnInteractorEnd(xViewWidget* view) override;

  bool IsEnabled() const { return enabled; }
  // Shows or hides the tool when the flag changes; nothing when it is unchanged.
  void SetEnabled(bool on);
  xWidgetHit& GetHitRecord() { return hitRecord; }
  // A composite tool's election of the sub-tool under the pointer: with no button of the
  // composite held, resets `record` and asks every sub-tool's HitTest in list order; the owner
  // (null when nothing was hit) is the one to get the motion, and every other sub-tool is told to
  // put out its hover (ClearHover).  While a button is held the owner
  // elected before the press keeps it (pointer capture) and nothing is asked.  The default
  // OnMouseMove of a composite with several sub-tools runs it on the tool's own hit record.
  xWidget* ElectUnderPointer(const std::vector<xWidget*>& subTools, int x, int y, int modifiers, xViewWidget* view,
                             xWidgetHit& record) const;

  // Shared edits of scene objects that tell the document's listeners (opacity code 3,
  // visibility code 2); pickability and the overlay layer tell nobody.
  static void SetObjectOpacity(xVisualObject* object, double opacity);
  static void SetObjectVisible(xVisualObject* object, bool visible);
  static void SetObjectPickable(xVisualObject* object, bool pickable);
  static void SetObjectRenderOverlay(xVisualObject* object, bool overlay);
  bool IsCameraInteracting() const { return cameraInteraction; }

 protected:
  // Files the group "Widget" that marks the history from here on as this tool's (the constructor
  // does it with `undo`); while the tool runs, undo goes back no further than that mark.  A tool
  // that clears the history files it again.
  void AddToolUndoMark();
  // A composite tool names its sub-tools, in list order; a plain tool has none (its default input
  // operations thus consume nothing).  The press defaults record the button flags first.  A
  // composite of one hands it every event, the caller's hit record included.  A composite of
  // several elects the one under the pointer at each motion (ElectUnderPointer on its own hit
  // record, which the owner gets with the motion); its other input goes to that current sub-tool
  // alone (none before an election or once the owner has left the list), camera interaction to
  // all of them.
  virtual std::vector<std::shared_ptr<xWidget>> GetSubTools() const { return {}; }
  // The sub-tools the input other than camera interaction goes to (see GetSubTools).
  std::vector<std::shared_ptr<xWidget>> GetCurrentSubTools() const;
  // Runs `call` on every sub-tool and tells whether any consumed the event.  The list is taken
  // before the first call and holds each sub-tool, so a sub-tool that is dropped or ends itself
  // inside its own handler lives until that handler has returned.
  template <class Call>
  bool ForwardToSubTools(Call&& call) const {
    return Forward(GetSubTools(), std::forward<Call>(call));
  }
  // The same for the current sub-tools only.
  template <class Call>
  bool ForwardToCurrentSubTools(Call&& call) const {
    return Forward(GetCurrentSubTools(), std::forward<Call>(call));
  }

  bool leftPressed = false;
  bool rightPressed = false;

 private:
  template <class Call>
  static bool Forward(const std::vector<std::shared_ptr<xWidget>>& tools, Call&& call) {
    bool consumed = false;
    for (const std::shared_ptr<xWidget>& tool : tools)
      if (tool) consumed = call(*tool) || consumed;
    return consumed;
  }

  // Set by the middle press default and cleared by its release: a held middle button keeps the
  // election's owner like the other two.
  bool middleHeld = false;
  bool cameraInteraction = false;
  bool enabled = true;
  xWidgetHit hitRecord;
};
