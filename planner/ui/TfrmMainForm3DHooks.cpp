// The 3D view's hooks: what the view's handlers do with the planner's tools and objects.  The tool
// modes come first (a sculpting stroke or a measurement point must not also grab an object), then
// the planning objects; whatever neither takes goes on to the camera.

#include "TfrmMainForm.h"

#include "TWidget3D.h"

#include <QMouseEvent>

void TfrmMainForm::Install3DViewHooks() {
  if (!view3D_) return;
  TWidget3D::Hooks& hooks = view3D_->hooks;
  hooks.press = [this](const TWidget3DPress& press) { return Tool3DPress(press) || Object3DPress(press); };
  hooks.middleCommand = [this](const TWidget3DPress& press) { return Object3DMiddleCommand(press); };
  hooks.drag = [this](QMouseEvent* event) { return Tool3DDrag(event) || Object3DDrag(event); };
  hooks.hover = [this](QMouseEvent* event) {
    Tool3DHover(event);
    Object3DHover(event);
  };
  hooks.release = [this](QMouseEvent* event) { return Tool3DRelease(event) || Object3DRelease(event); };
  hooks.rightClick = [this](const TWidget3DPress& press) { Show3DContextMenu(press); };
  hooks.doubleClick = [this](const TWidget3DPress& press) { Object3DDoubleClick(press); };
}
