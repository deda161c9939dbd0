#pragma once
// xInputMode: the process-wide holder of the active CAD tool.  A tool is an id (0 = none) and
// usually a tool widget; SetTool puts a camera animation still running on its end, then destroys
// the current widget and builds the new one through the installed tool factory.  It also keeps
// the permanent pick and cursor widgets, render objects that live exactly as long as one tool,
// per-tool data that survives switches and is saved with the project, and the eleven event
// sources of the CAD core.
//
// @warning GUI thread only.  SetTool may be re-entered from a widget constructor only through
// RequestToolEnd (a flag), never by a nested SetTool; a tool that ends itself or switches to
// another tool from one of its own hooks goes through EndToolLater or SwitchToolLater.

#include "xInputModeSources.h"
#include "xSerialize.h"

#include <map>
#include <memory>
#include <vector>

class IxToolFactory;
class QObject;
class xObject;
class xRenderProperty;
class xWidget;
class xWidgetData;

class xInputMode : public xSerialize,
                   public xToolChangeEventSource,
                   public xRenderEndEventSource,
                   public xUndoManagerEventSource,
                   public xMeshLabelEventSource,
                   public xActiveCameraEventSource,
                   public xViewEnterSource,
                   public xResliceChangeEventSource,
                   public xComputeContactSource,
                   public xModeChangeSource,
                   public xInteractorSource,
                   public xViewLayoutChangeSource {
 public:
  using RenderObjects = std::vector<std::unique_ptr<xRenderProperty>>;

  xInputMode();
  ~xInputMode() override;
  xInputMode(const xInputMode&) = delete;
  xInputMode& operator=(const xInputMode&) = delete;

  // Switches the tool; true when the requested id is active afterwards and differs from the old
  // one.  The caller keeps (and deletes) the parameter object.  The leaving tool's
  // CreateWidgetData snapshot is filed under its id, replacing an older one; the new tool gets
  // the snapshot kept under its id through RestoreWidgetData.
  bool SetTool(int toolId, IxToolChangeEvent* sender = nullptr, xObject* params = nullptr);
  int GetToolId() const { return toolId; }
  xWidget* GetActiveWidget() const { return activeWidget.get(); }
  void SetToolFactory(std::unique_ptr<IxToolFactory> factory);

  xWidget* GetPickWidget() const { return pickWidget.get(); }
  xWidget* GetCursorWidget() const { return cursorWidget.get(); }
  void SetPickWidget(std::unique_ptr<xWidget> widget);
  void SetCursorWidget(std::unique_ptr<xWidget> widget);

  // Takes over the objects (the given vector is left empty); they belong to the next tool.
  void SetPendingToolObjects(RenderObjects& objects);
  const RenderObjects& GetToolObjects() const { return toolObjects; }

  // The navigation style of the CAD views.  Style 1, the CAD module's, is set at construction,
  // so every module start (which builds a new input mode) runs in it: the pick tool then answers
  // the middle button with its quick actions and never claims pointer motion.  In any other
  // style the middle button is left to the active tool and the camera.
  static constexpr int kModuleNavigationStyle = 1;
  int GetNavigationStyle() const { return navigationStyle; }
  void SetNavigationStyle(int style) { navigationStyle = style; }

  // The one way a running tool ends itself or hands over to another tool from inside one of its
  // own hooks (its Apply or Cancel action, a mouse or key event, a callback it runs): switching
  // there would free the tool while its code still runs.  The switch runs once control is back
  // in the event loop, unless another switch (or ReleaseTools) came first; a switch that was
  // asked for but not yet run is dropped with the input mode.  Ask last in the hook: an event
  // loop the hook runs afterwards (a progress dialog, a message box) would switch inside it.
  void SwitchToolLater(int toolId);
  void EndToolLater() { SwitchToolLater(0); }
  // For a tool's constructor: the switch that builds it ends at tool 0 again at once.
  void RequestToolEnd() { endRequested = true; }
  bool IsToolEndRequested() const { return endRequested; }
  void EndToolIfRequested();

  bool HasToolData(int id) const { return toolData.count(id) != 0; }
  bool HasDataForCurrentTool() const { return HasToolData(toolId); }
  xWidgetData* GetDataForCurrentTool() const;
  void SetToolData(int id, std::unique_ptr<xWidgetData> data);
  void StoreToolData();
  using ToolDataMap = std::map<int, std::unique_ptr<xWidgetData>>;
  // Hands all stored tool data over and keeps none (a project load puts it aside so that a
  // failed load can give it back).
  ToolDataMap TakeToolData();
  // Puts `data` back in place of whatever is stored now.
  void RestoreToolData(ToolDataMap data);
  // Keeps what is stored now and adds the entries of `older` for tools that have none.
  void MergeOlderToolData(ToolDataMap older);
  // Deletes the tool objects, the pick widget, the active widget and the cursor widget, clears
  // the tool data and returns to tool 0, telling nobody.
  void ReleaseTools();

  // Under `parent` an element "InputMode" with one child per stored tool data (attribute "Tool").
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
  // One child element of "InputMode": "BoneSegmentation" or "ToothSegmentation"; any other tag
  // is refused.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  ToolDataMap toolData;
  int toolId = 0;
  std::unique_ptr<xWidget> activeWidget;
  std::unique_ptr<xWidget> pickWidget;
  std::unique_ptr<xWidget> cursorWidget;
  RenderObjects pendingObjects;
  RenderObjects toolObjects;
  bool endRequested = false;
  int navigationStyle = kModuleNavigationStyle;
  std::unique_ptr<IxToolFactory> factory;
  // Counts the switches, so that a deferred one knows whether another came before it.
  unsigned long long switches = 0;
  // The receiver of the deferred switches: deleting it drops those still pending.
  std::unique_ptr<QObject> deferredSwitches;
};

// The tool data classes ReadData makes, by element name; the tool library registers them.
using xWidgetDataMaker = std::unique_ptr<xWidgetData> (*)();
void RegisterWidgetDataMaker(const QString& tagName, xWidgetDataMaker maker);
