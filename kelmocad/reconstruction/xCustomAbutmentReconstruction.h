#pragma once
// xCustomAbutmentReconstruction: so far an empty record that writes and reads its element "CustomAbutmentReconstruction".

#include "xReconstructionRecord.h"

class xCustomAbutmentReconstruction : public xReconstructionRecord {
 public:
  xCustomAbutmentReconstruction() : xReconstructionRecord(QStringLiteral("CustomAbutmentReconstruction")) {}
};
