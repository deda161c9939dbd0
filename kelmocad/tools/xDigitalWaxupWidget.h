#pragma once
// xDigitalWaxupWidget: the digital waxup tool (tool id 79) of the digital waxup workflow's steps
// "Gingiva Base" (3) and "Gingival Attachment" (5).  It edits nothing itself and has no jaw
// selector: it holds one sub-tool chosen by the reconstruction's step, for its one denture base
// under all teeth: the base outline curve or, once the base exists, the "Delete Base" panel; or the
// teeth's gingival curves.  Other steps have no sub-tool, no parameters, and every event is ignored.
//
// Every input event goes to the sub-tool (false without one); the parameter list is the
// sub-tool's.  "Generate Base" and "Delete Base" rebuild the stage once their own action has
// returned, as the new stage deletes the parameter object that runs them.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <QObject>

#include <memory>

class xDigitalWaxupReconstruction;
class xObject;

class xDigitalWaxupWidget : public xWidget {
 public:
  // The bag's "Reconstruction" (an xDigitalWaxupReconstruction as xReconstruction).
  explicit xDigitalWaxupWidget(xObject* params);
  ~xDigitalWaxupWidget() override;

  // Builds the stage of the reconstruction's step; with notify the panel rebuilds and the views
  // update.
  void UpdateStage(bool notify);
  xWidget* GetSubTool() const { return subTool.get(); }
  xDigitalWaxupReconstruction* GetReconstruction() const { return reconstruction; }

  QString GetTitle() const override { return QString(); }
  ParameterList GetParameterObjects() const override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  std::shared_ptr<xWidget> BuildStage();
  // UpdateStage(true) once the running action has returned (dropped with the tool).
  void RebuildLater();

  std::shared_ptr<xWidget> subTool;
  xDigitalWaxupReconstruction* reconstruction = nullptr;
  bool middlePressed = false;
  // The receiver of the deferred rebuilds: it goes with the tool, and its calls with it.
  std::unique_ptr<QObject> deferred = std::make_unique<QObject>();
};
