#pragma once
// xScanAbutmentWaxupReconstruction: so far an empty record that writes and reads its element "ScanAbutmentWaxupReconstruction".

#include "xReconstructionRecord.h"

class xScanAbutmentWaxupReconstruction : public xReconstructionRecord {
 public:
  xScanAbutmentWaxupReconstruction() : xReconstructionRecord(QStringLiteral("ScanAbutmentWaxupReconstruction")) {}
};
