#pragma once
// xDentureWidget: the denture tool (tool id 78) of the denture workflow's steps "Blockout" (0),
// "Denture Base" (3), "Teeth Insert Direction" (4), "Gingival Attachment" (5) and "Finalize" (7).
// It edits nothing itself: it holds the jaw selector ("Maxilla", "Mandible", a radio pair, each
// shown only when its jaw has teeth) and, for the selected jaw, one sub-tool chosen by the
// reconstruction's step: the blockout tool (68) on the jaw's blockout, the base outline curve or
// the "Delete Base" panel, the insertion directions tool, the teeth's gingival curves, or the
// finishing values.  The lower jaw is the starting jaw whenever it has teeth.
//
// Every input event goes to the sub-tool (false without one); its parameter list is the jaw
// selector followed by the sub-tool's.  The stage is built at construction, by the jaw switch and
// after "Generate Base" and "Delete Base"; those two rebuild it once their own action has returned,
// as the new stage deletes the parameter object that runs them.
//
// @warning GUI thread only.

#include "xDentureBlockoutParams.h"
#include "xStageHostWidget.h"

#include <memory>

class xDentureReconstruction;
class xObject;

class xDentureWidget : public xStageHostWidget {
 public:
  // The bag's "Reconstruction" (an xDentureReconstruction as xReconstruction).
  explicit xDentureWidget(xObject* params);
  ~xDentureWidget() override;

  // Selects the jaw (1 maxilla, 0 mandible) and builds the stage of the reconstruction's step for
  // it; with notify the panel rebuilds and the views update.
  void SetJaw(int jaw, bool notify);
  int GetJaw() const { return jaw; }
  xDentureBlockoutParams* GetJawSelector() const { return jawSelector.get(); }
  xDentureReconstruction* GetReconstruction() const { return reconstruction; }

  QString GetTitle() const override { return QString(); }
  ParameterList GetParameterObjects() const override;

 private:
  std::shared_ptr<xWidget> BuildStage();

  std::unique_ptr<xDentureBlockoutParams> jawSelector;
  xDentureReconstruction* reconstruction = nullptr;
  int jaw = -1;
};
