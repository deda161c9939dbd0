#include "xKelmoCAD.h"

#include "TSimpleLogger.h"

#include <algorithm>

namespace {

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void RemoveAll(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

xKelmoCAD& xKelmoCAD::Instance() {
  static xKelmoCAD instance;
  return instance;
}

int xKelmoCAD::GetToolCategory(int layoutType) {
  switch (layoutType) {
    case 27:
    case 28:
    case 33:
    case 34:
      return 1;
    default:
      return layoutType >= 35 && layoutType <= 52 ? 3 : 0;
  }
}

void xKelmoCAD::StartModule(QWidget* parent, QWidget* /*mainWindow*/) {
  parentWidget = parent;
  Log("xKelmoCAD::StartModule: the CAD module is not available");
}

void xKelmoCAD::StopModule() { created = false; }

void xKelmoCAD::Log(const QString& text) const { GlobalLog(text); }

QWidget* xKelmoCAD::SetTool(int /*toolId*/) { return nullptr; }

void xKelmoCAD::AddToolChangeListener(IxKelmoCADToolChangeEvent* listener) { AddOnce(toolListeners, listener); }
void xKelmoCAD::RemoveToolChangeListener(IxKelmoCADToolChangeEvent* listener) { RemoveAll(toolListeners, listener); }
void xKelmoCAD::AddUndoChangeListener(IxKelmoCADUndoChangeEvent* listener) { AddOnce(undoListeners, listener); }
void xKelmoCAD::RemoveUndoChangeListener(IxKelmoCADUndoChangeEvent* listener) { RemoveAll(undoListeners, listener); }

void xKelmoCAD::NotifyToolChanged(int toolId) const {
  // A copy: a listener may remove itself while it is called.
  const auto listeners = toolListeners;
  for (auto* listener : listeners) listener->OnKelmoCADToolChanged(toolId);
}

void xKelmoCAD::NotifyUndoChanged() const {
  const auto listeners = undoListeners;
  for (auto* listener : listeners) listener->OnKelmoCADUndoChanged();
}

void xKelmoCAD::SaveProject(const QString& folder, const QString& name) { SetProjectPath(folder, name); }

void xKelmoCAD::SetProjectPath(const QString& folder, const QString& name) {
  projectFolder = folder;
  projectName = name;
}
