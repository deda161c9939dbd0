#pragma once
// xEggShellReconstruction: a kind of xScanAbutmentWaxupReconstruction over implants, which keeps
// per tooth the implant parts it sits on (xImplantReconstruction) and writes them with its
// element "EggShellReconstruction"; it keeps the abutment map it inherits.
//
// A new egg shell's implant sites start their marker registrations at the tooth's scan body:
// InitMarkerRegistrations puts the top centre of that body, on its surface, as the point to
// register from.
//
// Its shell child (kind 13, xCrownBridgeShellReconstruction) is made by the waxup bridge's
// CreateShellReconstruction, which it inherits, from copies of the teeth and of the merged crowns, with one shell bottom per tooth whose
// abutment has its document mesh; the abutments' merged tops move into the shell bottoms until
// RestoreAbutmentsFromShell gives them back.

#include "xImplantReconstruction.h"
#include "xScanAbutmentWaxupReconstruction.h"

#include <map>
#include <memory>
#include <utility>

class xEggShellReconstruction : public xScanAbutmentWaxupReconstruction, public virtual xImplantReconstruction {
 public:
  xEggShellReconstruction() : xScanAbutmentWaxupReconstruction(QStringLiteral("EggShellReconstruction")) {}

  // For every tooth that is not a pontic, in teeth order: its scan part is the object of its
  // secondary scan abutment, else of its scan abutment (a tooth with neither, or whose id names
  // no mesh object, is skipped).  The centre of the top face of that mesh's local bounding box,
  // moved onto the mesh's surface, becomes (in world coordinates) a registration point of the
  // tooth's marker registration, and the object its scan label.
  void InitMarkerRegistrations();

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xEggShellReconstruction(QString elementName) : xScanAbutmentWaxupReconstruction(std::move(elementName)) {}
};
