#pragma once
// xWaxupBridgeILWithoutBarReconstruction: the crown-and-bridge follow-up (Type 10, "IL Without
// Bar - Manual Implant Waxup") of an implant-borne provisional without a bar: its crowns sit on
// the provisional's spacers (its crown bottoms), and it knows the provisional's spacer and
// screw-access objects by tooth Id.  It reaches the provisional's pillars only through the
// pillar provider, so it must not outlive the provisional that made it.
//
// Record: element "WaxupBridgeILWithoutBarReconstruction": the crown-and-bridge keys, then
// "ScrewAccessIds" / "SpacerIds" (entries "ScrewAccessId" / "SpacerId" with "Key").

#include "xCrownBridgeReconstruction.h"

#include <functional>
#include <map>

class xPillar;

class xWaxupBridgeILWithoutBarReconstruction : public xCrownBridgeReconstruction {
 public:
  using PillarProvider = std::function<std::map<int, xPillar*>()>;

  xWaxupBridgeILWithoutBarReconstruction();
  xWaxupBridgeILWithoutBarReconstruction(QString name, QString teethLibraryGuid, int type);

  void SetPillarProvider(PillarProvider provider) { pillars = std::move(provider); }
  std::map<int, xPillar*> GetPillarsByTooth() const { return pillars ? pillars() : std::map<int, xPillar*>(); }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  std::map<int, int> ScrewAccessIds;
  std::map<int, int> SpacerIds;

 private:
  PillarProvider pillars;
};
