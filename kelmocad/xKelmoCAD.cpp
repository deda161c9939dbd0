#include "xKelmoCAD.h"

#include "TSimpleLogger.h"

#include <algorithm>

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

void xKelmoCAD::AddToolChangeListener(IxKelmoCADToolChangeEvent* listener) {
  xKelmoCADToolChangeEventSource::AddListener(listener);
}
void xKelmoCAD::RemoveToolChangeListener(IxKelmoCADToolChangeEvent* listener) {
  xKelmoCADToolChangeEventSource::RemoveListener(listener);
}
void xKelmoCAD::AddUndoChangeListener(IxKelmoCADUndoChangeEvent* listener) {
  xKelmoCADUndoChangeSource::AddListener(listener);
}
void xKelmoCAD::RemoveUndoChangeListener(IxKelmoCADUndoChangeEvent* listener) {
  xKelmoCADUndoChangeSource::RemoveListener(listener);
}

void xKelmoCAD::NotifyToolChanged(int toolId) const { FireCADToolChanged(nullptr, toolId); }

void xKelmoCAD::NotifyUndoChanged() const { FireCADUndoChanged(nullptr); }

void xKelmoCAD::SaveProject(const QString& folder, const QString& name) { SetProjectPath(folder, name); }

void xKelmoCAD::SetProjectPath(const QString& folder, const QString& name) {
  projectFolder = folder;
  projectName = name;
}
