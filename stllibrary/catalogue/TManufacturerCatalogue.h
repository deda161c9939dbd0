#pragma once
// TManufacturerCatalogue: the implant and abutment catalogues of every collection of a library
// folder.
//
// A collection is a sub-folder of the library folder holding "implant_manufacturers.cxml" and/or
// "abutment_manufacturers.cxml", both CXml store files.  Lists are counted lists: a list tag L
// holds L_COUNT and the entries L_0 .. L_<count-1>; a reference is a GUID text.
//
//   implant_manufacturers.cxml            abutment_manufacturers.cxml
//     NAME             manufacturer         NAME                 catalogue (not used)
//     MODELS                                COMPANIES
//       MODELS_<i>                            COMPANIES_<i>
//         NAME                                  NAME
//         IMPLANTS                              ABUTMENTS          abutment types
//           IMPLANTS_<i>                          ABUTMENTS_<i>
//             NAME, GUID                            NAME
//             DIAMETER, LENGTH  (double)            SIZES
//             CONNECTOR_HEIGHT  (float)               SIZES_<i>
//             COLOR             (int)                   NAME, GUID, COLOR
//             SLEEVE_STRING, GUIDE_STRING,              ANGLE, ROTATION_Z (double)
//             MODEL_STRING                              CONNECTOR_HEIGHT (float)
//             ABREF  abutment sizes                     SCABREF  secondary abutments
//             SCREF  scan abutments                     SCREF    secondary scan abutments
//             IAREF  implant analogues          SCABOBJ, PRSCOBJ, SCSCOBJ, IMPLANT_ANALOG
//                                                 <LIST>_<i>: NAME, GUID, CONNECTOR_HEIGHT, COLOR
//
// Unknown tags are ignored; a missing or negative count is an empty list, an entry missing from
// its list is skipped, and a count beyond the tags the list holds reads no further.  A catalogue
// whose file cannot be read or parsed (damaged framing, a negative length, nesting too deep)
// adds nothing.  After loading, manufacturers, models, implants, companies, abutment types,
// sizes and components are sorted by name ignoring case (stably: equal names keep file order).

#include "CatalogueRecords.h"

#include <string>
#include <vector>

class TManufacturerCatalogue {
 public:
  // Replaces the catalogues by those of the library folder (UTF-8); an empty or absent folder
  // loads nothing.
  void Load(const std::string& libraryFolder);

  const std::vector<TCatalogueManufacturer>& Manufacturers() const { return manufacturers_; }
  const std::vector<TCatalogueCompany>& Companies() const { return companies_; }
  // For renaming entries in place (the order stays).
  std::vector<TCatalogueManufacturer>& Manufacturers() { return manufacturers_; }
  std::vector<TCatalogueCompany>& Companies() { return companies_; }
  // Sub-folders that held at least one readable catalogue, in listing order.
  const std::vector<std::string>& Collections() const { return collections_; }

 private:
  std::vector<TCatalogueManufacturer> manufacturers_;
  std::vector<TCatalogueCompany> companies_;
  std::vector<std::string> collections_;
};
