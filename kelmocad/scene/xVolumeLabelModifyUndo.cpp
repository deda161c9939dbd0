// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xVolumeLabelModifyUndo.h"

#include "xVolumeLabel.h"

#include <utility>

xVolumeLabelModifyUndo::xVolumeLabelModifyUndo(xVolumeLabel* label) : label(label) {
  const double* current = label->GetVolumeValues();
  values.resize(size_t(label->GetVoxelCount()));
  tbb::parallel_for(size_t(0), values.size(), [&](size_t i) { values[i] = current[i]; });
}

void xVolumeLabelModifyUndo::Undo() {
  double* current = label->GetVolumeValues();
  // A volume whose size changed since the record was made is not the one it belongs to.
  if (!current || size_t(label->GetVoxelCount()) != values.size()) return;
  tbb::parallel_for(size_t(0), values.size(), [&](size_t i) { std::swap(values[i], current[i]); });
  label->UpdatePipeline();
}

int xVolumeLabelModifyUndo::GetCost() const { return int(values.size() * sizeof(double) / 1000); }
