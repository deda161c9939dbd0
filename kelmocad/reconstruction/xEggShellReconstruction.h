#pragma once
// xEggShellReconstruction: so far an empty record that writes and reads its element "EggShellReconstruction".

#include "xReconstructionRecord.h"

class xEggShellReconstruction : public xReconstructionRecord {
 public:
  xEggShellReconstruction() : xReconstructionRecord(QStringLiteral("EggShellReconstruction")) {}
};
