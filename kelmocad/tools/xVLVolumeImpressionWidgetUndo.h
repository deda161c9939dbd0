#pragma once
// xVLVolumeImpressionWidgetUndo: keeps the impression tool's backup in step with its target when
// an extrusion is undone or redone while the tool is open, so the next preview starts from the
// volume as it now stands.  It sits in the group before the target's voxel record: undo (run
// after that record) copies the restored target into the backup, redo (run before it) copies the
// record's stored values, the state after the extrusion.  The tool owns it; both the tool and
// the voxel record must outlive it.

#include "xUndoData.h"

class xVLVolumeImpressionWidget;
class xVolumeLabelModifyUndo;

class xVLVolumeImpressionWidgetUndo : public xUndoData {
 public:
  xVLVolumeImpressionWidgetUndo(xVLVolumeImpressionWidget* tool, xVolumeLabelModifyUndo* voxels)
      : tool(tool), voxels(voxels) {}
  void Undo() override;
  void Redo() override;
  int GetCost() const override;

 private:
  xVLVolumeImpressionWidget* tool;
  xVolumeLabelModifyUndo* voxels;
};
