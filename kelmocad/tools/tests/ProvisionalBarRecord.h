#pragma once
// The provisional the bar tests build on: teeth 14, 15 and 16, a full-height pillar each, pillar k
// moved to x = firstX + 10 k, and (unless withBar is false) the bar over them.
#include "xILProvisionalReconstruction.h"
#include "xToothInfo.h"

#include <vtkTransform.h>

#include <memory>

inline void AddPillarsAndBar(xILProvisionalReconstruction& record, double firstX = -10.0, bool withBar = true) {
  xReconstructionRecord::Teeth teeth;
  for (int n : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(1, n, "", 0));
  record.AddTeeth(std::move(teeth));
  record.CreatePillars(true);
  double k = 0;
  for (xPillar* pillar : record.GetPillars()) pillar->GetTransform()->Translate(firstX + 10.0 * k++, 0, 0);
  if (withBar) record.EnsureBar(true);
}
