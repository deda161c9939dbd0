#pragma once
// xBoneSegmentationReconstruction: so far an empty record that writes and reads its element "BoneSegmentationReconstruction".

#include "xReconstructionRecord.h"

class xBoneSegmentationReconstruction : public xReconstructionRecord {
 public:
  xBoneSegmentationReconstruction() : xReconstructionRecord(QStringLiteral("BoneSegmentationReconstruction")) {}
};
