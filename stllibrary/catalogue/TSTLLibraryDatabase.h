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
// The in-memory database document ("stllibrary") is only ever created empty, and CreateEmpty
// writes its empty structure to "<library folder>/stllibrary.xml".

#include "TManufacturerCatalogue.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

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
  std::string StoredPath(const std::string& owner, const char* kind, const TGuid& guid) const;

  QString folder_;
  std::string folderUtf8_;
  TManufacturerCatalogue catalogue_;
  QDomDocument document_;
};
