/*
 * Forwards undo and redo to the tool's backup copy and reports the voxel record's cost as its own.
 */
#include "xVLVolumeImpressionWidgetUndo.h"

#include "xVLVolumeImpressionWidget.h"
#include "xVolumeLabelModifyUndo.h"

void xVLVolumeImpressionWidgetUndo::Undo() { tool->CopyTargetToBackup(); }

void xVLVolumeImpressionWidgetUndo::Redo() { tool->CopyToBackup(voxels->GetValues()); }

int xVLVolumeImpressionWidgetUndo::GetCost() const { return voxels->GetCost(); }
