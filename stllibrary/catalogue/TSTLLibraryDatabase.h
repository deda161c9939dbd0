#pragma once
// TSTLLibraryDatabase: the local STL library: its manufacturer catalogues and the stored STL
// files they name, queried by the library dialogs.
//
// Queries match names byte for byte (UTF-8, case-sensitive) and GUIDs as 16-byte values; an
// implant is found by manufacturer, model and implant name.  Every query appends to the caller's
// list and returns its new length.  Lists of names keep catalogue order (sorted by name ignoring
// case at load), except abutment companies, abutment types and implant analogue companies, which
// come once each in byte order.  Numbers are texts: integers in decimal, others as "%g" with 6
// significant digits, always with a "." whatever the locale.
//
// A stored file is "<library folder>/<manufacturer or company>/<kind folder>/<GUID text>.stl".
// A value asked for an entry the catalogues do not hold comes from an empty entry: empty name, a
// new GUID (so its path names no file) and zeros.  A manufacturer or company name that is empty,
// "." or ".." or holds "/" or "\" gives an empty path instead of one outside its folder.
//
// The look-ups by stored file name, the abutment records, the record values and the renames work
// on the loaded catalogues.  A stored file is found by its file name "<GUID text>.stl" (letters
// in either case).  Renames change the loaded catalogues only, never their files: a reload brings
// the old names back.  A renamed manufacturer or company keeps the folder its files lie in.
//
// The in-memory database document ("stllibrary") is only ever created empty, and CreateEmpty
// writes its empty structure to "<library folder>/stllibrary.xml".

#include "TManufacturerCatalogue.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

class TSTLLibraryDatabase {
 public:
  using Texts = std::vector<std::string>;

  TSTLLibraryDatabase();

  // Remembers the folder, reloads the catalogues from it and empties the document.
  void Open(const QString& folder);
  const QString& LibraryFolder() const { return folder_; }
  const TManufacturerCatalogue& Catalogue() const { return catalogue_; }
  const QDomDocument& Document() const { return document_; }

  // Writes the document's empty structure as "stllibrary.xml" in the library folder: the leaves
  // DATABASE::LEN (the byte count) and DATABASE (the document's text).  False when it could not
  // be written (no library folder, a folder that cannot be written).
  bool CreateEmpty();

  // Collection folders that hold a readable catalogue (UTF-8 names).
  int CollectionNames(QStringList& out) const;
  // Removes the collection's folder with all it holds.  False, and nothing removed, for a name
  // that is empty, "." or "..", holds a path separator, or names no folder (a link included).
  bool RemoveCollection(const QString& name);

  int GetManufacturers(Texts& out) const;
  int GetModels(const std::string& manufacturer, Texts& out) const;
  int GetImplants(const std::string& manufacturer, const std::string& model, Texts& out) const;
  // What GetImplants gives; the third text is not used.
  int GetLengths(const std::string& manufacturer, const std::string& model, const std::string& unused,
                 Texts& out) const;
  int GetImplantFile(const std::string& manufacturer, const std::string& model, const std::string& implant,
                     Texts& out) const;
  int GetImplantColor(const std::string& manufacturer, const std::string& model, const std::string& implant,
                      Texts& out) const;
  int GetImplantConnectorHeight(const std::string& manufacturer, const std::string& model,
                                const std::string& implant, Texts& out) const;
  int GetImplantSleeveString(const std::string& manufacturer, const std::string& model,
                             const std::string& implant, Texts& out) const;
  int GetImplantGuideString(const std::string& manufacturer, const std::string& model,
                            const std::string& implant, Texts& out) const;

  int GetAbutmentCompanies(const std::string& manufacturer, const std::string& model, const std::string& implant,
                           Texts& out) const;
  int GetAbutments(const std::string& manufacturer, const std::string& model, const std::string& implant,
                   const std::string& company, Texts& out) const;
  int GetAbutmentSizes(const std::string& manufacturer, const std::string& model, const std::string& implant,
                       const std::string& company, const std::string& type, Texts& out) const;
  int GetAbutmentFile(const std::string& manufacturer, const std::string& model, const std::string& implant,
                      const std::string& company, const std::string& type, const std::string& size,
                      Texts& out) const;
  int GetAbutmentAngle(const std::string& manufacturer, const std::string& model, const std::string& implant,
                       const std::string& company, const std::string& type, const std::string& size,
                       Texts& out) const;
  int GetAbutmentConnectorHeight(const std::string& manufacturer, const std::string& model,
                                 const std::string& implant, const std::string& company, const std::string& type,
                                 const std::string& size, Texts& out) const;
  int GetAbutmentRotationZ(const std::string& manufacturer, const std::string& model, const std::string& implant,
                           const std::string& company, const std::string& type, const std::string& size,
                           Texts& out) const;
  int GetAbutmentColor(const std::string& manufacturer, const std::string& model, const std::string& implant,
                       const std::string& company, const std::string& type, const std::string& size,
                       Texts& out) const;

  int GetScanAbutments(const std::string& manufacturer, const std::string& model, const std::string& implant,
                       const std::string& company, Texts& out) const;
  int GetScanAbutmentFile(const std::string& company, const std::string& name, Texts& out) const;
  int GetScanAbutmentConnectorHeight(const std::string& company, const std::string& name, Texts& out) const;
  int GetScanAbutmentColor(const std::string& company, const std::string& name, Texts& out) const;

  int GetSecondaryAbutments(const std::string& company, const std::string& type, const std::string& size,
                            Texts& out) const;
  int GetSecondaryAbutmentFile(const std::string& company, const std::string& name, Texts& out) const;
  int GetSecondaryAbutmentConnectorHeight(const std::string& company, const std::string& name, Texts& out) const;
  int GetSecondaryAbutmentColor(const std::string& company, const std::string& name, Texts& out) const;

  int GetSecondaryScanAbutments(const std::string& company, const std::string& type, const std::string& size,
                                Texts& out) const;
  int GetSecondaryScanAbutmentFile(const std::string& company, const std::string& name, Texts& out) const;
  int GetSecondaryScanAbutmentConnectorHeight(const std::string& company, const std::string& name,
                                              Texts& out) const;
  int GetSecondaryScanAbutmentColor(const std::string& company, const std::string& name, Texts& out) const;

  int GetImplantAnalogueCompanies(const std::string& manufacturer, const std::string& model,
                                  const std::string& implant, Texts& out) const;
  int GetImplantAnalogues(const std::string& manufacturer, const std::string& model, const std::string& implant,
                          const std::string& company, Texts& out) const;
  int GetImplantAnalogueFile(const std::string& company, const std::string& name, Texts& out) const;
  int GetImplantAnalogueConnectorHeight(const std::string& company, const std::string& name, Texts& out) const;
  int GetImplantAnalogueColor(const std::string& company, const std::string& name, Texts& out) const;

  // What a stored implant file leads to: the entry's manufacturer, model, diameter label and name.
  struct ImplantFileRecord {
    std::string manufacturer, model, diameter, implant;
  };
  // What a stored abutment file leads to: the size's company, abutment type and name.
  struct AbutmentFileRecord {
    std::string company, abutment, size;
  };
  // One abutment size: company, abutment type, size, GUID text and stored path.
  using AbutmentRecord = std::array<std::string, 5>;

  // The implant entries whose stored file has the file name `fileName` (no folder); a later match
  // overwrites an earlier one.  The record is emptied first; answers the number of matches.
  int FindImplantByFileName(const std::string& fileName, ImplantFileRecord& record) const;
  // Likewise for abutment sizes.
  int FindAbutmentByFileName(const std::string& fileName, AbutmentFileRecord& record) const;
  // Appends every size of the abutment types named `abutment`, in catalogue order.
  int FindAbutmentRecords(const std::string& abutment, std::vector<AbutmentRecord>& out) const;
  // Appends the names of the entries of a kind whose fields hold the given values.  Kinds (tag)
  // and their fields: "MANUFACTURER"; "MODEL" (MANUFACTURER); "IMPLANT" (MANUFACTURER, MODEL);
  // "COMPANY"; "ABUTMENT" (COMPANY); "ABUTMENT_SIZE" (COMPANY, ABUTMENT).  Empty keys select
  // every entry of the kind; an unknown field, or keys and values of different lengths, select
  // none.
  int GetRecordValues(const std::string& tag, const Texts& keys, const Texts& values, Texts& out) const;

  // Renames entries of the loaded catalogues.  The entry is named by its path of names; the
  // repeated texts name the same parents (a rename moves nothing).  Nothing changes, and the
  // answer is false, when the entry is missing, the new name is empty or the same, or another
  // entry of the same parent already has it.
  bool RenameManufacturer(const std::string& oldName, const std::string& newName);
  bool RenameModel(const std::string& manufacturer, const std::string& oldModel, const std::string& sameManufacturer,
                   const std::string& newModel);
  bool RenameImplant(const std::string& manufacturer, const std::string& model, const std::string& oldImplant,
                     const std::string& sameManufacturer, const std::string& sameModel, const std::string& newImplant);
  // The abutment types and sizes an implant references (through its abutment sizes), in every
  // company that holds them.
  bool RenameAbutment(const std::string& manufacturer, const std::string& model, const std::string& implant,
                      const std::string& oldAbutment, const std::string& sameManufacturer,
                      const std::string& sameModel, const std::string& sameImplant, const std::string& newAbutment);
  bool RenameAbutmentSize(const std::string& manufacturer, const std::string& model, const std::string& implant,
                          const std::string& abutment, const std::string& oldSize,
                          const std::string& sameManufacturer, const std::string& sameModel,
                          const std::string& sameImplant, const std::string& sameAbutment,
                          const std::string& newSize);

  // The diameter label the dialogs show for an implant entry: its name up to the first blank.
  static std::string DiameterLabel(const std::string& implantName);
  // "%g" with 6 significant digits in the C locale.
  static std::string NumberText(double value);
  // Whether a manufacturer or company name may name a folder of the library.
  static bool IsSafeFolderName(const std::string& name);

 private:
  using ComponentList = std::vector<TCatalogueComponent> TCatalogueCompany::*;

  const TCatalogueModel* FindModel(const std::string& manufacturer, const std::string& model) const;
  const TCatalogueImplant* FindImplant(const std::string& manufacturer, const std::string& model,
                                       const std::string& implant) const;
  const TCatalogueAbutmentSize* FindSize(const std::string& company, const std::string& type,
                                         const std::string& size, const std::vector<TGuid>* referencedBy) const;
  TCatalogueComponent FindComponent(const std::string& company, const std::string& name, ComponentList list) const;
  int ReferencedComponents(const std::string& company, ComponentList list, const std::vector<TGuid>& refs,
                           Texts& out) const;
  std::string OwnerFolder(const std::string& owner, bool implantKind) const;
  std::string StoredPath(const std::string& owner, const char* kind, const TGuid& guid) const;

  QString folder_;
  std::string folderUtf8_;
  TManufacturerCatalogue catalogue_;
  QDomDocument document_;
};
