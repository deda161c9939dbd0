#pragma once
// xEggShellWaxupReconstruction: so far an empty record that writes and reads its element "EggShellWaxupReconstruction".

#include "xReconstructionRecord.h"

class xEggShellWaxupReconstruction : public xReconstructionRecord {
 public:
  xEggShellWaxupReconstruction() : xReconstructionRecord(QStringLiteral("EggShellWaxupReconstruction")) {}
};
