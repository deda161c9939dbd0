#pragma once
// xCrownBridgeCutIntersectionsWidget: cuts the overlap of a crown-and-bridge reconstruction's
// crowns (tool ids 50-53): with the occlusal (50), approximal (51) or pontic (52) area, each
// crown losing what lies inside the area's offset body, or between neighbours (53), each pair
// parted by two planes the Offset apart.  While open the crowns are coloured by their distance
// to the area or to each other, and the document's own contact colouring rests.  "Cut" cuts every
// crown as one undo group "Cut Intersections" and then ends the tool (after its hook returned).
// It takes no pointer input; a missing area ends it at once.  A "Cut" that can change nothing
// (no crown of the mode, or an area away from the crowns) says so in a box.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xCrownBridgeCutIntersectionsParams.h"
#include "xWidget.h"

#include <QString>

#include <memory>
#include <vector>

class vtkPolyData;
class xCrownBridgeReconstruction;
class xMeshLabel;
class xObject;

class xCrownBridgeCutIntersectionsWidget : public xWidget, public IxComputeContactEvent {
 public:
  explicit xCrownBridgeCutIntersectionsWidget(xObject* params);
  ~xCrownBridgeCutIntersectionsWidget() override;

  // The area each mode cuts with: 0 "PonticArea", 1 "OcclusalArea", 2 "ApproximalArea", 3 none.
  static QString AreaOfMode(int mode);
  static int ModeOfTool(int toolId);

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeCutIntersectionsParams.get()}}; }
  xCrownBridgeCutIntersectionsParams* GetParams() const { return crownBridgeCutIntersectionsParams.get(); }
  int GetMode() const { return mode; }
  const std::vector<xMeshLabel*>& GetCrowns() const { return crowns; }
  xMeshLabel* GetCutLabel() const { return cutLabel.get(); }

  // Runs the cut of the mode (as "Cut" does, without ending the tool).
  void CutCrowns();
  void ComputeDistances();
  void OnComputeContactChanged(IxComputeContactEvent* sender, bool enabled, bool option, float distance) override;

 private:
  void CutByArea();
  void CutPairs();
  // The body the reconstruction builds from the mode's area, offset around the crowns and with
  // the crown bottoms' protection taken out of it.  When some protection could not be taken out,
  // the user is asked whether to cut without it; false when they decline (nothing is to be cut).
  bool BuildCutBody(vtkPolyData* body);
  void InsertDirection(double out[3]) const;
  // Whether the mode's cut takes this crown of the list.
  bool IsCut(const xMeshLabel* crown) const;

  std::unique_ptr<xCrownBridgeCutIntersectionsParams> crownBridgeCutIntersectionsParams =
      std::make_unique<xCrownBridgeCutIntersectionsParams>();
  QString title;
  xCrownBridgeReconstruction* reconstruction = nullptr;
  int mode = 3;
  std::vector<xMeshLabel*> crowns;
  std::unique_ptr<xMeshLabel> cutLabel;
  bool listening = false;
};
