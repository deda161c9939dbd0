#pragma once
// The records of the implant and abutment catalogues as TManufacturerCatalogue loads them.
// Numbers absent from a catalogue are 0, texts empty and GUIDs the nil value.

#include "TGuid.h"

#include <algorithm>
#include <string>
#include <vector>

// A component: secondary abutment, scan abutment, healing cap or implant analogue.
struct TCatalogueComponent {
  std::string name;
  TGuid guid = TGuid::Nil();
  float connectorHeight = 0;
  int color = 0;
};

struct TCatalogueImplant {
  std::string name;
  TGuid guid = TGuid::Nil();
  double diameter = 0;
  double length = 0;
  float connectorHeight = 0;
  int color = 0;
  std::string sleeveString;
  std::string guideString;
  std::string modelString;
  // Referenced GUIDs, sorted: abutment sizes, scan abutments, implant analogues.
  std::vector<TGuid> abRef;
  std::vector<TGuid> scRef;
  std::vector<TGuid> iaRef;
};

struct TCatalogueModel {
  std::string name;
  std::vector<TCatalogueImplant> implants;
};

struct TCatalogueManufacturer {
  std::string name;
  std::string collection;  // the library's sub-folder the catalogue came from
  std::string folder;      // the folder its stored files lie in: the name it was loaded with
  std::vector<TCatalogueModel> models;
};

struct TCatalogueAbutmentSize {
  std::string name;
  TGuid guid = TGuid::Nil();
  double angle = 0;
  double rotationZ = 0;
  float connectorHeight = 0;
  int color = 0;
  std::vector<TGuid> scabRef;  // secondary abutments, sorted
  std::vector<TGuid> scRef;    // secondary scan abutments or healing caps, sorted
};

struct TCatalogueAbutmentType {
  std::string name;
  std::vector<TCatalogueAbutmentSize> sizes;
};

struct TCatalogueCompany {
  std::string name;
  std::string collection;
  std::string folder;  // as a manufacturer's
  std::vector<TCatalogueAbutmentType> types;
  std::vector<TCatalogueComponent> scabObj;        // secondary abutments
  std::vector<TCatalogueComponent> prscObj;        // primary scan abutments
  std::vector<TCatalogueComponent> scscObj;        // secondary scan abutments, healing caps
  std::vector<TCatalogueComponent> implantAnalog;  // implant analogues
};

// Whether a sorted reference list holds the GUID.
inline bool Referenced(const std::vector<TGuid>& sortedRefs, const TGuid& guid) {
  return std::binary_search(sortedRefs.begin(), sortedRefs.end(), guid);
}

// Whether any size of the abutment type is in the sorted reference list.
inline bool AnySizeReferenced(const TCatalogueAbutmentType& type, const std::vector<TGuid>& refs) {
  return std::any_of(type.sizes.begin(), type.sizes.end(),
                     [&refs](const TCatalogueAbutmentSize& s) { return Referenced(refs, s.guid); });
}
