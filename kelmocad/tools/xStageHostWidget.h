#pragma once
// xStageHostWidget: a tool that edits nothing itself and hands every input event to one sub-tool,
// its current stage, which the derived tool builds for the reconstruction's step (the denture
// tool 78, the digital waxup tool 79).  Without a stage every event is ignored (false).  With no
// button held, a move first lets the stage tell what lies under the pointer.
//
// A stage's own button may ask for the stage to be rebuilt: RebuildLater runs the rebuild once the
// running action has returned, as the new stage deletes the parameter object that runs it.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <QObject>

#include <functional>
#include <memory>

class xStageHostWidget : public xWidget {
 public:
  xStageHostWidget();
  ~xStageHostWidget() override;

  xWidget* GetSubTool() const { return subTool.get(); }

  ParameterList GetParameterObjects() const override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

  // Puts stage in place of the current one, which lives until the panel has let go of its
  // controls; with notify the panel rebuilds and the views update.
  void ReplaceStage(std::shared_ptr<xWidget> stage, bool notify);
  // Runs rebuild once the running action has returned (dropped with the tool).
  void RebuildLater(std::function<void()> rebuild);

 private:
  std::shared_ptr<xWidget> subTool;
  bool middlePressed = false;
  // The receiver of the deferred rebuilds: it goes with the tool, and its calls with it.
  std::unique_ptr<QObject> deferred = std::make_unique<QObject>();
};
