#pragma once
// xCrownBridgeReconstruction: so far a record that writes and reads its element
// "CrownBridgeReconstruction" and keeps the ids of the objects its steps create per tooth
// (AddToothObject registers them).

#include "xReconstructionRecord.h"

#include <map>

class xCrownBridgeReconstruction : public xReconstructionRecord {
 public:
  xCrownBridgeReconstruction() : xReconstructionRecord(QStringLiteral("CrownBridgeReconstruction")) {}
  xCrownBridgeReconstruction(QString name, QString teethLibraryGuid, int type)
      : xReconstructionRecord(QStringLiteral("CrownBridgeReconstruction"), std::move(name), std::move(teethLibraryGuid), type) {}

  // The document id of the object created for each tooth, by tooth Id.
  std::map<int, int> ToothObjectIds;
};
