#pragma once
// xImplantLibraryEntry: one node of an implant library description (a folder with one XML
// description and the STL files it names), or the entry chosen for an implant site as a CAD
// project stores it.  It holds the display texts, the four STL names, the geometry flags, the
// identifiers, producer and system names, three reference vectors in the library's coordinates
// (Z is the implant axis) and the child entries for implant types and subtypes.
//
// Two XML forms, chosen by the constructor:
//  - library form (library constructor): elements with plain text; "ImplantTypeConfig" and
//    "ImplantSubtypeConfig" each make a child one level deeper that starts as a copy of the values
//    its parent had read so far (Dir included, no children) and reads the element's children;
//    any other element is descended into.  Flags and the geometry type are lower-cased words; a
//    "LibraryIdentifier" beginning with "VQ" is the library identifier, any other the screw's.
//  - project form (reading constructor): element "ImplantLibraryEntry" with one Base64 element
//    per value (numbers as arrays with "Size", strings as their UTF-8 bytes); children are neither
//    written nor read.  A number element of the wrong width fails the read.
//
// The mesh loaders find the STL on this system even when the entry was written on Windows:
// backslashes are separators, each name part is matched case-insensitively in its folder, and a
// Dir that does not exist here is looked up by its last part in the configured library folder.
// A file name that leads outside its folder (".." or an absolute path elsewhere) is refused and
// logged.
//
// @warning GUI thread only.

#include "xSerialize.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class vtkPolyData;

class xImplantLibraryEntry : public xSerialize {
 public:
  // Library form: level 0, meshes in `folder`.
  explicit xImplantLibraryEntry(const QString& folder);
  // Project form, all values at their defaults.
  xImplantLibraryEntry();
  // Every value and the form of `other`, one level deeper, without children.
  xImplantLibraryEntry(const xImplantLibraryEntry& other);
  xImplantLibraryEntry& operator=(const xImplantLibraryEntry&) = delete;
  ~xImplantLibraryEntry() override;

  // One element of the entry in its form; false only when a child entry's or a vector's (library
  // form) or a number's (project form) reading fails.  Unknown elements are descended into.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The project form "ImplantLibraryEntry" under `parent`, in either mode; no children.
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

  // True when one of the descendants matches (depth first, in order), or when this entry's
  // Keyword, DisplayInformation, MarkerFilename, ScrewFilename, SupportFilename, ImplantFilename,
  // LibraryIdentifier and ScrewLibraryIdentifier all equal the other's; false for null.
  bool Matches(const xImplantLibraryEntry* entry) const;

  // Read the named STL (see above), then merge coincident points ("Mesh Clean").  A missing,
  // refused or unreadable file leaves `mesh` as it was and answers false.
  bool LoadImplantMesh(vtkPolyData* mesh) const;
  bool LoadMarkerMesh(vtkPolyData* mesh) const;
  bool LoadScrewMesh(vtkPolyData* mesh) const;
  bool LoadSupportMesh(vtkPolyData* mesh) const;
  bool HasImplantFile() const { return !implantFilename.isEmpty(); }
  bool HasScrewFile() const { return !screwFilename.isEmpty(); }
  bool HasSupportFile() const { return !supportFilename.isEmpty(); }

  // The existing file `name` names inside `dir` on this system, or empty (missing, or refused
  // because it leads outside the folder).  A `dir` that does not exist is looked up by its last
  // part in `libraryRoot`.
  static QString ResolveFile(const QString& dir, const QString& name, const QString& libraryRoot);

  bool IsProjectMode() const { return projectMode; }
  int GetLevel() const { return level; }
  const QString& GetDir() const { return dir; }
  const QString& GetKeyword() const { return keyword; }
  const QString& GetDisplayInformation() const { return displayInformation; }
  const QString& GetSupportFilename() const { return supportFilename; }
  const QString& GetScrewFilename() const { return screwFilename; }
  const QString& GetMarkerFilename() const { return markerFilename; }
  const QString& GetImplantFilename() const { return implantFilename; }
  bool IsWithInterface() const { return withInterface; }
  bool IsWithRotationLock() const { return withRotationLock; }
  int GetGeometryType() const { return geometryType; }
  const QString& GetLibraryIdentifier() const { return libraryIdentifier; }
  const QString& GetScrewLibraryIdentifier() const { return screwLibraryIdentifier; }
  bool GetSupportOrientation() const { return supportOrientation; }
  const QString& GetProducer() const { return producer; }
  const QString& GetSystemName() const { return systemName; }
  const std::array<float, 3>& GetAxisOcclusal() const { return axisOcclusal; }
  const std::array<float, 3>& GetRegistrationClickCenter() const { return registrationClickCenter; }
  const std::array<float, 3>& GetAxisAsymmetric() const { return axisAsymmetric; }
  const std::vector<std::unique_ptr<xImplantLibraryEntry>>& GetChildren() const { return children; }

 private:
  bool ReadLibraryElement(const QDomElement& element, xLoadProject* project);
  bool ReadProjectElement(const QDomElement& element, xLoadProject* project);
  bool LoadMesh(const QString& name, vtkPolyData* mesh) const;

  bool projectMode = true;
  int level = 0;
  QString dir;
  QString keyword;
  QString displayInformation;
  QString supportFilename;
  QString screwFilename;
  QString markerFilename;
  QString implantFilename;
  bool withInterface = false;
  bool withRotationLock = false;
  int geometryType = 0;
  QString libraryIdentifier;
  QString screwLibraryIdentifier;
  bool supportOrientation = false;
  QString producer;
  QString systemName;
  std::array<float, 3> axisOcclusal{{0, 0, 0}};
  std::array<float, 3> registrationClickCenter{{0, 0, 0}};
  std::array<float, 3> axisAsymmetric{{0, 0, 0}};
  std::vector<std::unique_ptr<xImplantLibraryEntry>> children;
};
