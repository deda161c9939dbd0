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

#include "xStageHostWidget.h"

class xDigitalWaxupReconstruction;
class xObject;

class xDigitalWaxupWidget : public xStageHostWidget {
 public:
  // The bag's "Reconstruction" (an xDigitalWaxupReconstruction as xReconstruction).
  explicit xDigitalWaxupWidget(xObject* params);
  ~xDigitalWaxupWidget() override;

  // Builds the stage of the reconstruction's step; with notify the panel rebuilds and the views
  // update.
  void UpdateStage(bool notify);
  xDigitalWaxupReconstruction* GetReconstruction() const { return reconstruction; }

  QString GetTitle() const override { return QString(); }

 private:
  std::shared_ptr<xWidget> BuildStage();

  xDigitalWaxupReconstruction* reconstruction = nullptr;
};
