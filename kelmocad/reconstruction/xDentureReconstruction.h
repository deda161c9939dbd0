#pragma once
// xDentureReconstruction: so far an empty record that writes and reads its element "DentureReconstruction".

#include "xReconstructionRecord.h"

class xDentureReconstruction : public xReconstructionRecord {
 public:
  xDentureReconstruction() : xReconstructionRecord(QStringLiteral("DentureReconstruction")) {}
};
