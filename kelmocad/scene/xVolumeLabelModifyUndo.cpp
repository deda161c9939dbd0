// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xVolumeLabelModifyUndo.h"

#include "xVolumeLabel.h"

#include <utility>

xVolumeLabelModifyUndo::xVolumeLabelModifyUndo(xVolumeLabel* label) : label(label) {
  // One pass over the values: a stroke's snapshot of a large volume costs what a copy does (no
  // zero fill before it).
  const double* current = label->GetVolumeValues();
  if (current) values.assign(current, current + label->GetVoxelCount());
}

void xVolumeLabelModifyUndo::Undo() {
  double* current = label->GetVolumeValues();
  // A volume whose size changed since the record was made is not the one it belongs to.
  if (!current || size_t(label->GetVoxelCount()) != values.size()) return;
  tbb::parallel_for(size_t(0), values.size(), [&](size_t i) { std::swap(values[i], current[i]); });
  label->UpdatePipeline();
}

int xVolumeLabelModifyUndo::GetCost() const { return int(values.size() * sizeof(double) / 1000); }
