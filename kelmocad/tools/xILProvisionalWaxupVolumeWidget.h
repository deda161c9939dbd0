#pragma once
// xILProvisionalWaxupVolumeWidget: the tool that turns the provisional's waxup mesh into its waxup
// volume and sculpts it (tool id 69), on the bag's "Reconstruction" (an
// xILProvisionalReconstruction).
//
// Without a waxup volume it is in its trim phase: "Cut By Area", "Cut By Brush" and "Cut By
// Spline" open the cut tools 15-17 on the waxup (kind 12), a cut applied closing the cut tool
// while this tool stays, and "Generate Waxup Volume" asks the reconstruction for the closed
// volume (kind 59).  With a volume it is in its sculpt phase: "Tube Thickness" writes the
// reconstruction's at once, the "Modelation" group's five actions open the mesh sculpt tools
// (8, 10-12 the local reshape in its modes, 13 the global deform) on it, and "Delete Waxup
// Volume" brings the trim phase back.  Pressing the open sub-tool's action again closes it.
//
// The tool computes nothing itself; it owns at most one sub-tool, which gets its input and picks
// through the host's picker (the volume, else the waxup).
//
// @warning GUI thread only.

#include "xILProvisionalWaxupVolumeParams.h"
#include "xModelationParams.h"
#include "xWidget.h"

#include <QString>

#include <memory>
#include <vector>

class xILProvisionalReconstruction;
class xMeshLabel;
class xObject;
class xPicker;

class xILProvisionalWaxupVolumeWidget : public xWidget {
 public:
  explicit xILProvisionalWaxupVolumeWidget(xObject* params);
  ~xILProvisionalWaxupVolumeWidget() override;

  QString GetTitle() const override { return QString(); }
  // Its own group; with a volume "Modelation"; then the open sub-tool's groups.
  ParameterList GetParameterObjects() const override;
  xILProvisionalWaxupVolumeParams* GetParams() const { return params.get(); }
  xModelationParams* GetModelationParams() const { return modelationParams.get(); }
  xILProvisionalReconstruction* GetReconstruction() const { return reconstruction; }
  xWidget* GetSubTool() const { return subTool.get(); }
  int GetSubToolId() const { return subToolId; }
  xPicker* GetPicker() const { return picker.get(); }

  void GenerateWaxupVolume();
  void DeleteWaxupVolume();
  // Opens sub-tool id (15-17 the cuts, 8 and 10-13 the sculpt tools), or none for any other id.
  void SetSubTool(int id);
  void OnViewEvent(xViewWidget* view, int code) override;
  // With no button held the sub-tool's hit test runs on a reset record first; the move then goes
  // to the sub-tool with that record.
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  // Toggles: the action of id on closes its sub-tool, else opens it.
  void Toggle(const xActionParam& action, int id);
  void RefreshState();
  xMeshLabel* Waxup() const;

  std::unique_ptr<xILProvisionalWaxupVolumeParams> params = std::make_unique<xILProvisionalWaxupVolumeParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
  std::shared_ptr<xWidget> subTool;
  int subToolId = 0;
  std::unique_ptr<xPicker> picker;
  xILProvisionalReconstruction* reconstruction = nullptr;
  // Expires with the tool: a cut's deferred end checks it.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  bool middleDown = false;
};
