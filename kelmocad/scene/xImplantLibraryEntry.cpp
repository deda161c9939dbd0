#include "xImplantLibraryEntry.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xImplantLibrary.h"
#include "xMeshCleaning.h"
#include "xProjectElements.h"
#include "xStlFiles.h"
#include "xVectorEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cstdint>

namespace {

bool Flag(const QString& text) {
  const QString t = text.trimmed().toLower();
  return t == QLatin1String("true") || t == QLatin1String("1");
}

int Geometry(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("parallel")) return 1;
  if (t == QLatin1String("conical")) return 2;
  return 0;
}

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text.toStdString());
}

bool HasDriveLetter(const QString& path) {
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  return drive.match(path).hasMatch();
}

// The entry of `folder` whose name equals `name`, exactly or else ignoring case; empty if none.
QString FindInFolder(const QString& folder, const QString& name) {
  const QDir directory(folder);
  if (QFileInfo::exists(directory.filePath(name))) return directory.filePath(name);
  const QStringList listing = directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& candidate : listing)
    if (candidate.compare(name, Qt::CaseInsensitive) == 0) return directory.filePath(candidate);
  return QString();
}

// The folder `dir` names on this system: itself when it exists, else (a folder written on
// another machine) its last part inside the library root.
QString ExistingFolder(const QString& dir, const QString& libraryRoot) {
  const QString posix = QString(dir).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!posix.isEmpty() && !HasDriveLetter(posix) && QFileInfo(posix).isDir()) return posix;
  const QStringList parts = posix.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (parts.isEmpty() || libraryRoot.isEmpty()) return QString();
  const QString last = parts.last();
  if (last == QLatin1String(".") || last == QLatin1String("..") || HasDriveLetter(last)) return QString();
  const QString found = FindInFolder(libraryRoot, last);
  return QFileInfo(found).isDir() ? found : QString();
}

bool Inside(const QString& path, const QString& folder) {
  return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

}  // namespace

xImplantLibraryEntry::xImplantLibraryEntry(const QString& folder) : projectMode(false), dir(folder) {}

xImplantLibraryEntry::xImplantLibraryEntry() = default;

xImplantLibraryEntry::xImplantLibraryEntry(const xImplantLibraryEntry& other)
    : xSerialize(),
      projectMode(other.projectMode),
      level(other.level + 1),
      dir(other.dir),
      keyword(other.keyword),
      displayInformation(other.displayInformation),
      supportFilename(other.supportFilename),
      screwFilename(other.screwFilename),
      markerFilename(other.markerFilename),
      implantFilename(other.implantFilename),
      withInterface(other.withInterface),
      withRotationLock(other.withRotationLock),
      geometryType(other.geometryType),
      libraryIdentifier(other.libraryIdentifier),
      screwLibraryIdentifier(other.screwLibraryIdentifier),
      supportOrientation(other.supportOrientation),
      producer(other.producer),
      systemName(other.systemName),
      axisOcclusal(other.axisOcclusal),
      registrationClickCenter(other.registrationClickCenter),
      axisAsymmetric(other.axisAsymmetric) {}

xImplantLibraryEntry::~xImplantLibraryEntry() = default;

bool xImplantLibraryEntry::ReadData(const QDomElement& element, xLoadProject* project) {
  return projectMode ? ReadProjectElement(element, project) : ReadLibraryElement(element, project);
}

bool xImplantLibraryEntry::ReadLibraryElement(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ImplantTypeConfig") || tag == QLatin1String("ImplantSubtypeConfig")) {
    auto child = std::make_unique<xImplantLibraryEntry>(*this);
    if (!ReadChildren(child.get(), element, project, false)) return false;
    children.push_back(std::move(child));
    return true;
  }
  const QString text = element.text().trimmed();
  struct TextKey {
    const char* name;
    QString* value;
  };
  const TextKey texts[] = {
      {"Keyword", &keyword},
      {"DisplayInformation", &displayInformation},
      {"SupportFilename", &supportFilename},
      {"ScrewFilename", &screwFilename},
      {"MarkerFilename", &markerFilename},
      {"ImplantFilename", &implantFilename},
      {"Producer", &producer},
      {"SystemName", &systemName},
  };
  for (const TextKey& key : texts) {
    if (tag == QLatin1String(key.name)) {
      *key.value = text;
      return true;
    }
  }
  struct FlagKey {
    const char* name;
    bool* value;
  };
  const FlagKey flags[] = {
      {"IsWithInterface", &withInterface},
      {"IsWithRotationLock", &withRotationLock},
      {"SupportOrientation", &supportOrientation},
  };
  for (const FlagKey& key : flags) {
    if (tag == QLatin1String(key.name)) {
      *key.value = Flag(text);
      return true;
    }
  }
  if (tag == QLatin1String("GeometryType")) {
    geometryType = Geometry(text);
    return true;
  }
  if (tag == QLatin1String("LibraryIdentifier")) {
    (text.startsWith(QLatin1String("VQ")) ? libraryIdentifier : screwLibraryIdentifier) = text;
    return true;
  }
  float* vector = tag == QLatin1String("AxisOcclusal")              ? axisOcclusal.data()
                  : tag == QLatin1String("RegistrationClickCenter") ? registrationClickCenter.data()
                  : tag == QLatin1String("AxisAsymmetric")          ? axisAsymmetric.data()
                                                                    : nullptr;
  if (vector) return xVectorEntry(vector).ReadData(element, project);
  return ReadChildren(this, element, project, false);
}

bool xImplantLibraryEntry::ReadProjectElement(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  struct TextKey {
    const char* name;
    QString* value;
  };
  const TextKey texts[] = {
      {"Dir", &dir},
      {"Keyword", &keyword},
      {"DisplayInformation", &displayInformation},
      {"SupportFilename", &supportFilename},
      {"ScrewFilename", &screwFilename},
      {"MarkerFilename", &markerFilename},
      {"ImplantFilename", &implantFilename},
      {"LibraryIdentifier", &libraryIdentifier},
      {"ScrewLibraryIdentifier", &screwLibraryIdentifier},
      {"Producer", &producer},
      {"SystemName", &systemName},
  };
  for (const TextKey& key : texts)
    if (tag == QLatin1String(key.name)) return ReadBase64String(element, *key.value);
  struct FlagKey {
    const char* name;
    bool* value;
  };
  const FlagKey flags[] = {
      {"IsWithInterface", &withInterface},
      {"IsWithRotationLock", &withRotationLock},
      {"SupportOrientation", &supportOrientation},
  };
  for (const FlagKey& key : flags) {
    if (tag == QLatin1String(key.name)) {
      std::uint8_t byte = 0;
      if (!ReadValues(element, &byte, 1, 1)) return false;
      *key.value = byte != 0;
      return true;
    }
  }
  if (tag == QLatin1String("Level") || tag == QLatin1String("GeometryType")) {
    std::int32_t value = 0;
    if (!ReadValues(element, &value, 1, 4)) return false;
    (tag == QLatin1String("Level") ? level : geometryType) = value;
    return true;
  }
  std::array<float, 3>* vector = tag == QLatin1String("AxisOcclusal")              ? &axisOcclusal
                                 : tag == QLatin1String("RegistrationClickCenter") ? &registrationClickCenter
                                 : tag == QLatin1String("AxisAsymmetric")          ? &axisAsymmetric
                                                                                   : nullptr;
  if (vector) {
    // Decoded into a scratch triple so that a damaged element leaves the value as it was.
    std::array<float, 3> read{{0, 0, 0}};
    if (!ReadValues(element, read.data(), 3, 4)) return false;
    *vector = read;
    return true;
  }
  return ReadChildren(this, element, project, false);
}

QDomElement xImplantLibraryEntry::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject*) {
  QDomElement element = document.createElement(QStringLiteral("ImplantLibraryEntry"));
  parent.appendChild(element);
  const auto text = [&](const char* name, const QString& value) {
    WriteBase64StringElement(document, element, QLatin1String(name), value);
  };
  const auto byte = [&](const char* name, bool value) {
    const std::uint8_t b = value ? 1 : 0;
    WriteBytes(document, element, QLatin1String(name), &b, 1);
  };
  const auto int32 = [&](const char* name, int value) {
    const std::int32_t v = value;
    WriteArray32(document, element, QLatin1String(name), &v, 1);
  };
  int32("Level", level);
  text("Dir", dir);
  text("Keyword", keyword);
  text("DisplayInformation", displayInformation);
  text("SupportFilename", supportFilename);
  text("ScrewFilename", screwFilename);
  text("MarkerFilename", markerFilename);
  text("ImplantFilename", implantFilename);
  byte("IsWithInterface", withInterface);
  byte("IsWithRotationLock", withRotationLock);
  int32("GeometryType", geometryType);
  text("LibraryIdentifier", libraryIdentifier);
  text("ScrewLibraryIdentifier", screwLibraryIdentifier);
  byte("SupportOrientation", supportOrientation);
  text("Producer", producer);
  text("SystemName", systemName);
  WriteArray32(document, element, QStringLiteral("AxisOcclusal"), axisOcclusal.data(), 3);
  WriteArray32(document, element, QStringLiteral("RegistrationClickCenter"), registrationClickCenter.data(), 3);
  WriteArray32(document, element, QStringLiteral("AxisAsymmetric"), axisAsymmetric.data(), 3);
  return element;
}

bool xImplantLibraryEntry::Matches(const xImplantLibraryEntry* entry) const {
  if (!entry) return false;
  for (const auto& child : children)
    if (child->Matches(entry)) return true;
  return keyword == entry->keyword && displayInformation == entry->displayInformation &&
         markerFilename == entry->markerFilename && screwFilename == entry->screwFilename &&
         supportFilename == entry->supportFilename && implantFilename == entry->implantFilename &&
         libraryIdentifier == entry->libraryIdentifier && screwLibraryIdentifier == entry->screwLibraryIdentifier;
}

QString xImplantLibraryEntry::ResolveFile(const QString& folder, const QString& name, const QString& libraryRoot) {
  if (name.trimmed().isEmpty()) return QString();
  const QString base = ExistingFolder(folder, libraryRoot);
  if (base.isEmpty()) return QString();
  const QString canonicalBase = QFileInfo(base).canonicalFilePath();
  const auto refuse = [&]() {
    Log(QStringLiteral("Implant library: refused file \"%1\", it leads outside \"%2\"").arg(name, canonicalBase));
    return QString();
  };
  QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (HasDriveLetter(relative)) return refuse();
  if (QDir::isAbsolutePath(relative)) {
    // An absolute name is accepted only inside the entry's own folder.
    const QString clean = QDir::cleanPath(relative);
    const QString inBase = Inside(clean, canonicalBase) ? canonicalBase : Inside(clean, QDir::cleanPath(base)) ? QDir::cleanPath(base) : QString();
    if (inBase.isEmpty()) return refuse();
    relative = clean.mid(inBase.size() + 1);
  }
  const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString current = canonicalBase;
  for (const QString& part : parts) {
    if (part == QLatin1String("..")) return refuse();
    if (part == QLatin1String(".")) continue;
    current = FindInFolder(current, part);
    if (current.isEmpty()) return QString();
  }
  const QFileInfo found(current);
  if (!found.isFile()) return QString();
  // A link inside the folder may still point elsewhere.
  if (!Inside(found.canonicalFilePath(), canonicalBase)) return refuse();
  return found.canonicalFilePath();
}

bool xImplantLibraryEntry::LoadMesh(const QString& name, vtkPolyData* mesh) const {
  if (!mesh || name.isEmpty()) return false;
  // The configured library is only asked when Dir does not exist here (a project from elsewhere).
  const bool local = QFileInfo(QString(dir).replace(QLatin1Char('\\'), QLatin1Char('/'))).isDir();
  const QString root = local || dir.isEmpty() ? QString() : xImplantLibrary::ConfiguredPath();
  const QString path = ResolveFile(dir, name, root);
  if (path.isEmpty()) {
    Log(QStringLiteral("Implant library: no file \"%1\" in \"%2\"").arg(name, dir));
    return false;
  }
  vtkNew<vtkPolyData> read;
  ReadStlFile(path, read);
  if (read->GetNumberOfPoints() == 0 || read->GetNumberOfCells() == 0) {
    Log(QStringLiteral("Implant library: \"%1\" holds no STL triangles").arg(path));
    return false;
  }
  if (!CleanMesh(read, mesh, false, false, false, "Mesh Clean")) mesh->DeepCopy(read);
  return true;
}

bool xImplantLibraryEntry::LoadImplantMesh(vtkPolyData* mesh) const { return LoadMesh(implantFilename, mesh); }
bool xImplantLibraryEntry::LoadMarkerMesh(vtkPolyData* mesh) const { return LoadMesh(markerFilename, mesh); }
bool xImplantLibraryEntry::LoadScrewMesh(vtkPolyData* mesh) const { return LoadMesh(screwFilename, mesh); }
bool xImplantLibraryEntry::LoadSupportMesh(vtkPolyData* mesh) const { return LoadMesh(supportFilename, mesh); }
