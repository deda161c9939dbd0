#pragma once
// xWidget: the base of every CAD tool widget.  A tool handles mouse and key input of the CAD
// views: the input operations return true when the tool consumed the event (the defaults consume
// nothing).  Positions are VTK display coordinates (origin bottom left); the modifier code sums 1
// for Shift, 3 for Control and 5 for Alt.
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

#include <QString>

#include <utility>
#include <vector>

class QObject;
class vtkProp;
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
  virtual bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, bool flag);
  virtual bool OnButtonHeld(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view);
  virtual bool OnMouseWheel(int step, int modifiers, xViewWidget* view);
  virtual bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view);
  virtual bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view);
  // A camera interaction starts in a view (after the interaction flag was set).
  virtual void OnCameraInteraction(xViewWidget* view);
  virtual QString GetTitle() const { return QString(); }
  virtual ParameterList GetParameters() const { return {}; }
  // The tool's current persistent data, handed to the caller; none by default.
  virtual xWidgetData* GetToolData() { return nullptr; }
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
  void SetEnabled(bool on) { enabled = on; }
  bool IsCameraInteracting() const { return cameraInteraction; }

 protected:
  bool leftPressed = false;
  bool rightPressed = false;

 private:
  bool cameraInteraction = false;
  bool enabled = true;
};
