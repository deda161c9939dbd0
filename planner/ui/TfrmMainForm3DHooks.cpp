// The 3D view's hooks: what the view's handlers do with the planner's tools and objects.  The tool
// modes come first (a sculpting stroke, a contour point or a measurement point must not also grab
// an object), then the planning objects, then the contrast control; whatever none takes goes on
// to the camera.  A press on the undercut arrow's tip goes past them all to the arrow.

#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TWidget3D.h"

#include <QMouseEvent>

void TfrmMainForm::Install3DViewHooks() {
  if (!view3D_) return;
  TWidget3D::Hooks& hooks = view3D_->hooks;
  hooks.press = [this](const TWidget3DPress& press) {
    // The undercut arrow's tip under the pointer: the press is the arrow's.
    if (press.buttons == Qt::LeftButton && tLayoutManager && tLayoutManager->IsUndercutTipArmed()) return false;
    return ToolMode3DPress(press) || Tool3DPress(press) || SculptingPanel3DPress(press) ||
           Object3DPress(press) || Contrast3DPress(press);
  };
  hooks.middleCommand = [this](const TWidget3DPress& press) {
    return ToolMode3DMiddle(press) || Object3DMiddleCommand(press);
  };
  hooks.drag = [this](QMouseEvent* event) {
    // A window drag under way keeps every move of its button.
    return Contrast3DDrag(event) || ToolMode3DDrag(event) || Tool3DDrag(event) ||
           Object3DDrag(event);
  };
  hooks.hover = [this](QMouseEvent* event) {
    // The objects' arrow first: a tool's own cursor replaces it.
    ObjectCursor3D(event);
    ToolMode3DHover(event);
    Tool3DHover(event);
    Object3DHover(event);
    Contrast3DHover(event);
  };
  hooks.release = [this](QMouseEvent* event) {
    // Every hook closes what its press opened, whoever takes the release.
    const bool tool = ToolMode3DRelease(event);
    const bool measurement = Tool3DRelease(event);
    const bool object = Object3DRelease(event);
    const bool contrast = Contrast3DRelease(event);
    return tool || measurement || object || contrast;
  };
  hooks.rightClick = [this](const TWidget3DPress& press) {
    if (!ToolMode3DRightClick(press)) Show3DContextMenu(press);
  };
  hooks.doubleClick = [this](const TWidget3DPress& press) { Object3DDoubleClick(press); };
}
