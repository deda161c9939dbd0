#include "xScanAbutmentReconstruction.h"

#include "xToothInfo.h"

xScanAbutmentReconstruction::~xScanAbutmentReconstruction() = default;

xSupportBottom* xScanAbutmentReconstruction::GetSupportBottom(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = SupportBottoms.find(tooth->GetId());
  return found == SupportBottoms.end() ? nullptr : found->second.get();
}

std::vector<xSupportBottom*> xScanAbutmentReconstruction::GetSupportBottoms() const {
  std::vector<xSupportBottom*> bottoms;
  for (const auto& entry : SupportBottoms)
    if (entry.second) bottoms.push_back(entry.second.get());
  return bottoms;
}

void xScanAbutmentReconstruction::ApplySupportBottomParameters(const std::vector<xToothInfo*>& teeth,
                                                               const xSupportBottomParameters& record) {
  for (const xToothInfo* tooth : teeth)
    if (xSupportBottom* bottom = GetSupportBottom(tooth)) bottom->Apply(record);
}
