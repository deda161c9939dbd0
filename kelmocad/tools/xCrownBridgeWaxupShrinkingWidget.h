#pragma once
// xCrownBridgeWaxupShrinkingWidget: the tool that shrinks the waxup of a waxup reconstruction
// (tool id 76, "Shrinking") through the reconstruction's waxup shrink: the one the bag's
// "Reconstruction" holds at its "Shrink" step (or the bag's own "WaxupShrink").
// It opens on the shrink's stored "Shrink Value", "Custom Shrink Value" and "Tube Thickness"
// (shown only when the shrink has screw-access pillars); "Shrink" rebuilds the shrunk waxup with
// them, closing any sculpt sub-tool first.  Once the shrunk waxup exists the panel offers the
// "Modelation" group, whose five actions open a sculpt sub-tool on it (pressing the open one
// closes it).  "Define No Shrink Area" and "Define Custom Shrink Area" open the shrink area brush
// on the waxup (marks 1 and 2 into the shrink's "ShrinkAreas"); at most one of the seven actions
// is on, exactly while its sub-tool is open.  Rebuilding drops the sculpt steps from the undo history; the shrink itself keeps
// no undo step.
//
// @warning GUI thread only.

#include "xCrownBridgeWaxupShrinkingParams.h"
#include "xModelationParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class x3DMeshRepresentation;
class xObject;
class xPicker;
class xWaxupShrink;

class xCrownBridgeWaxupShrinkingWidget : public xWidget {
 public:
  explicit xCrownBridgeWaxupShrinkingWidget(xObject* params);
  ~xCrownBridgeWaxupShrinkingWidget() override;

  QString GetTitle() const override { return QObject::tr("Shrinking"); }
  ParameterList GetParameterObjects() const override;
  xCrownBridgeWaxupShrinkingParams* GetParams() const { return crownBridgeWaxupShrinkingParams.get(); }
  xModelationParams* GetModelationParams() const { return modelationParams.get(); }
  xWaxupShrink* GetWaxupShrink() const { return waxupShrink; }
  xWidget* GetSubTool() const { return subTool.get(); }
  int GetSubToolId() const { return subToolId; }

  // The shrunk waxup rebuilt with the panel's values (see the file comment).
  void Shrink();
  // Opens the sculpt sub-tool of a modelation id (8, 10-13) or the area brush (57 no shrink, 58
  // custom shrink), or closes it for any other.
  void SetSubTool(int id);
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void RemoveSculptUndo() const;

  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
  std::unique_ptr<xCrownBridgeWaxupShrinkingParams> crownBridgeWaxupShrinkingParams =
      std::make_unique<xCrownBridgeWaxupShrinkingParams>();
  xWaxupShrink* waxupShrink = nullptr;
  std::shared_ptr<x3DMeshRepresentation> representation;
  std::shared_ptr<xPicker> picker;
  std::shared_ptr<xWidget> subTool;
  int subToolId = 0;
};
