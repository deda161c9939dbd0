#pragma once
// xImplantLibraryEntry: one entry of the implant library, read from a system's "config.xml": what
// the lists show (DisplayInformation), the folder of its meshes (Dir) and their file names, the
// identifying strings, the flags and axes of the implant, and its children.  The elements
// "ImplantTypeConfig" and "ImplantSubtypeConfig" each make a child one level deeper that starts
// as a copy of its parent (without the parent's children) and reads the element's own children,
// so a child inherits every value it does not set itself, Dir included.  Any other element that
// is no key of the entry is descended into.
//
// @warning GUI thread only.

#include "xSerialize.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class xImplantLibraryEntry : public xSerialize {
 public:
  // A root entry (level 0) whose meshes lie in `folder`.
  explicit xImplantLibraryEntry(const QString& folder);
  // A copy with copies of the other's children.
  xImplantLibraryEntry(const xImplantLibraryEntry& other);
  xImplantLibraryEntry& operator=(const xImplantLibraryEntry&) = delete;
  ~xImplantLibraryEntry() override;

  // Reads one element of the entry (a key, a child entry or an element to descend into); false
  // when a child entry's or a descended element's read fails.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The library is read only: nothing is written.
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

  // True when this entry, or one of its descendants, has the given entry's Keyword,
  // DisplayInformation, MarkerFilename, ScrewFilename, SupportFilename, ImplantFilename,
  // LibraryIdentifier and ScrewLibraryIdentifier; false for null.
  bool Matches(const xImplantLibraryEntry* entry) const;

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
  const QString& GetSupportOrientation() const { return supportOrientation; }
  const QString& GetProducer() const { return producer; }
  const QString& GetSystemName() const { return systemName; }
  const std::array<float, 3>& GetAxisOcclusal() const { return axisOcclusal; }
  const std::array<float, 3>& GetRegistrationClickCenter() const { return registrationClickCenter; }
  const std::array<float, 3>& GetAxisAsymmetric() const { return axisAsymmetric; }
  const std::vector<std::unique_ptr<xImplantLibraryEntry>>& GetChildren() const { return children; }

 private:
  // A new child: a copy of this entry one level deeper, without children.
  std::unique_ptr<xImplantLibraryEntry> MakeChild() const;
  // True when the element was one of the entry's keys (read into it).
  bool ReadKey(const QDomElement& element, xLoadProject* project);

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
  QString supportOrientation;
  QString producer;
  QString systemName;
  std::array<float, 3> axisOcclusal{{0, 0, 0}};
  std::array<float, 3> registrationClickCenter{{0, 0, 0}};
  std::array<float, 3> axisAsymmetric{{0, 0, 0}};
  std::vector<std::unique_ptr<xImplantLibraryEntry>> children;
};
