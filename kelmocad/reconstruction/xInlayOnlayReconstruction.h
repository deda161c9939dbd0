#pragma once
// xInlayOnlayReconstruction: the inlay/onlay record (kind 20).  It holds one cavity bottom
// (xCavityBottom) per tooth that is not a pontic, keyed by the tooth's Id, and writes them after
// the shared keys as "CavityBottoms" ("Count", one "CavityBottom" with its "Key" each); a project
// without bottoms has no such element.
//
// @warning GUI thread only.

#include "xReconstructionRecord.h"

#include <map>
#include <memory>

class xCavityBottom;

class xInlayOnlayReconstruction : public xReconstructionRecord {
 public:
  using CavityBottomMap = std::map<int, std::unique_ptr<xCavityBottom>>;

  xInlayOnlayReconstruction();
  ~xInlayOnlayReconstruction() override;

  // Replaces the bottoms by a new one for every tooth that is not a pontic, on the model label
  // modelId; none when modelId is negative.
  void CreateCavityBottoms(int modelId);
  void DeleteCavityBottoms();
  const CavityBottomMap& GetCavityBottoms() const { return cavityBottoms; }
  // The tooth's bottom, null when it has none.
  xCavityBottom* FindCavityBottom(int toothId) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  CavityBottomMap cavityBottoms;
};
