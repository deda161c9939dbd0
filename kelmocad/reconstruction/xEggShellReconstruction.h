#pragma once
// xEggShellReconstruction: a kind of xScanAbutmentWaxupReconstruction over implants, which keeps
// per tooth the implant parts it sits on (xImplantReconstruction) and writes them with its
// element "EggShellReconstruction"; it keeps the abutment map it inherits.
//
// A new egg shell's implant sites start their marker registrations at the tooth's scan body:
// InitMarkerRegistrations puts the top centre of that body, on its surface, as the point to
// register from.
//
// Its shell child (kind 13, xCrownBridgeShellReconstruction) is made by CreateShellReconstruction
// from copies of the teeth and of the merged crowns, with one shell bottom per tooth whose
// abutment has its document mesh; the abutments' merged tops move into the shell bottoms until
// RestoreAbutmentsFromShell gives them back.

#include "xImplantReconstruction.h"
#include "xScanAbutmentWaxupReconstruction.h"

#include <map>
#include <memory>
#include <utility>

class xCrownBridgeShellReconstruction;

class xEggShellReconstruction : public xScanAbutmentWaxupReconstruction, public virtual xImplantReconstruction {
 public:
  xEggShellReconstruction() : xScanAbutmentWaxupReconstruction(QStringLiteral("EggShellReconstruction")) {}

  // For every tooth that is not a pontic, in teeth order: its scan part is the object of its
  // secondary scan abutment, else of its scan abutment (a tooth with neither, or whose id names
  // no mesh object, is skipped).  The centre of the top face of that mesh's local bounding box,
  // moved onto the mesh's surface, becomes (in world coordinates) a registration point of the
  // tooth's marker registration, and the object its scan label.
  void InitMarkerRegistrations();

  // The shell child of the merged crowns (tooth id -> document id) and the blockout model:
  // 1. copies of the teeth; 2. a copy under a new id of each merged crown that resolves, added to
  //    the document and selected; 3. for each tooth with an abutment whose document mesh exists:
  //    margin line 0 becomes the rim loops of the abutment's merged top, a shell bottom of that
  //    mesh's id and the merged top, on the copied crown (-1 for a tooth without one, which also
  //    gets no merged-crown entry), and the merged top is emptied; 4. the child (this name and
  //    library, kind 13) gets the teeth, the bottoms, the copies as its merged crowns, this
  //    reconstruction's object ids and the blockout model's id, and fresh area masks.
  std::unique_ptr<xCrownBridgeShellReconstruction> CreateShellReconstruction(const std::map<int, int>& crownMergedIds,
                                                                             int blockoutModelId);
  // Undoes step 3 for a child about to be deleted: every abutment with a shell bottom in the
  // child gets its merged top back from the bottom's mesh; the child's merged crowns leave the
  // document and its map empties.
  void RestoreAbutmentsFromShell(xCrownBridgeShellReconstruction& shell);

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xEggShellReconstruction(QString elementName) : xScanAbutmentWaxupReconstruction(std::move(elementName)) {}
};
