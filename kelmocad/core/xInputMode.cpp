#include "xInputMode.h"

#include "IxToolFactory.h"
#include "xAnimator.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xRenderProperty.h"
#include "xWaitCursor.h"
#include "xWidget.h"
#include "xWidgetData.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>

namespace {

QHash<QString, xWidgetDataMaker>& DataMakers() {
  static QHash<QString, xWidgetDataMaker> makers;
  return makers;
}

}  // namespace

void RegisterWidgetDataMaker(const QString& tagName, xWidgetDataMaker maker) { DataMakers().insert(tagName, maker); }

xInputMode::xInputMode() = default;

xInputMode::~xInputMode() {
  deferredSwitches.reset();
  toolObjects.clear();
  pickWidget.reset();
  activeWidget.reset();
  cursorWidget.reset();
  toolData.clear();
  pendingObjects.clear();
}

void xInputMode::SetToolFactory(std::unique_ptr<IxToolFactory> value) { factory = std::move(value); }

bool xInputMode::SetTool(int newTool, IxToolChangeEvent* sender, xObject* params) {
  // The busy cursor for the length of a tool switch (lifted before any message box, which the
  // factory shows through the document's notifier as well).
  const xWaitCursor wait;
  const int old = toolId;
  if (newTool == old) return false;
  // A camera still turning (an orientation preset) reaches its end before the switch: the next
  // tool starts on the camera the user chose, which no longer moves under it, and with the views
  // unlocked, so its first stroke is not lost.  A slow render can stretch a turn over seconds.
  if (xAnimator* animator = GetAnimator()) animator->FinishAll();
  ++switches;
  toolId = newTool;
  FireToolChanging(sender, newTool, old);

  // The leaving tool's snapshot replaces the one kept under its id (a tool that makes none leaves
  // what is kept alone, for example data read with the project).
  if (activeWidget && old != 0)
    if (xWidgetData* data = activeWidget->CreateWidgetData()) toolData[old].reset(data);
  toolObjects.clear();
  activeWidget.reset();
  endRequested = false;
  toolObjects = std::move(pendingObjects);
  pendingObjects.clear();

  // An id outside the tool table names no tool: the switch ends at tool 0.
  if (newTool < 0 || newTool > 80) toolId = 0;
  if (newTool >= 1 && newTool <= 80 && factory) {
    std::unique_ptr<xWidget> built;
    if (!factory->BuildTool(newTool, params, built)) {
      built.reset();
      toolId = 0;
    }
    activeWidget = std::move(built);
    // A tool of this id met before gets its snapshot back (the input mode keeps its own).
    if (activeWidget)
      if (xWidgetData* data = GetDataForCurrentTool()) activeWidget->RestoreWidgetData(data);
  }
  if (endRequested) {
    // The tool finished while it was built.
    toolObjects.clear();
    activeWidget.reset();
    endRequested = false;
    toolId = 0;
  }
  FireToolChanged(sender, toolId, old);
  FireToolChangeFinished(sender, toolId, old);
  return toolId != old && toolId == newTool;
}

void xInputMode::SetPickWidget(std::unique_ptr<xWidget> widget) { pickWidget = std::move(widget); }
void xInputMode::SetCursorWidget(std::unique_ptr<xWidget> widget) { cursorWidget = std::move(widget); }

void xInputMode::SetPendingToolObjects(RenderObjects& objects) {
  pendingObjects = std::move(objects);
  objects.clear();
}

void xInputMode::SwitchToolLater(int newTool) {
  if (!deferredSwitches) deferredSwitches = std::make_unique<QObject>();
  const unsigned long long asked = switches;
  QMetaObject::invokeMethod(
      deferredSwitches.get(),
      [this, newTool, asked] {
        if (switches == asked) SetTool(newTool);
      },
      Qt::QueuedConnection);
}

void xInputMode::EndToolIfRequested() {
  if (endRequested) SetTool(0, nullptr, nullptr);
}

xWidgetData* xInputMode::GetDataForCurrentTool() const {
  const auto it = toolData.find(toolId);
  return it == toolData.end() ? nullptr : it->second.get();
}

void xInputMode::SetToolData(int id, std::unique_ptr<xWidgetData> data) { toolData[id] = std::move(data); }

xInputMode::ToolDataMap xInputMode::TakeToolData() {
  ToolDataMap taken;
  taken.swap(toolData);
  return taken;
}

void xInputMode::RestoreToolData(ToolDataMap data) { toolData = std::move(data); }

void xInputMode::MergeOlderToolData(ToolDataMap older) {
  // insert leaves an id that is stored already alone.
  for (auto& entry : older) toolData.insert(std::move(entry));
}

void xInputMode::StoreToolData() {
  if (toolId == 0) return;
  toolData.erase(toolId);
  if (!activeWidget) return;
  if (xWidgetData* data = activeWidget->CreateWidgetData()) toolData[toolId].reset(data);
}

void xInputMode::ReleaseTools() {
  ++switches;
  toolObjects.clear();
  pickWidget.reset();
  activeWidget.reset();
  cursorWidget.reset();
  toolData.clear();
  toolId = 0;
}

QDomElement xInputMode::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  QDomElement element = document.createElement(QStringLiteral("InputMode"));
  parent.appendChild(element);
  for (auto& entry : toolData) {
    if (!entry.second) continue;
    QDomElement written = entry.second->WriteData(document, element, project);
    if (!written.isNull() && written != element) written.setAttribute(QStringLiteral("Tool"), QString::number(entry.first));
  }
  return element;
}

bool xInputMode::ReadData(const QDomElement& element, xLoadProject* project) {
  const auto maker = DataMakers().value(element.tagName(), nullptr);
  if (!maker) return false;
  std::unique_ptr<xWidgetData> data = maker();
  if (!data) return false;
  const bool ok = data->ReadChildren(element, project);
  bool numeric = false;
  int id = element.attribute(QStringLiteral("Tool")).toInt(&numeric, 10);
  if (!numeric) id = 0;
  toolData[id] = std::move(data);
  return ok;
}
