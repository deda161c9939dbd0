#include "xImplantLibraryEntry.h"

#include "xVectorEntry.h"

namespace {

bool Flag(const QString& text) {
  const QString t = text.trimmed();
  return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

xImplantLibraryEntry::xImplantLibraryEntry(const QString& folder) : dir(folder) {}

xImplantLibraryEntry::xImplantLibraryEntry(const xImplantLibraryEntry& other)
    : xSerialize(),
      level(other.level),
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
      axisAsymmetric(other.axisAsymmetric) {
  for (const auto& child : other.children) children.push_back(std::make_unique<xImplantLibraryEntry>(*child));
}

xImplantLibraryEntry::~xImplantLibraryEntry() = default;

std::unique_ptr<xImplantLibraryEntry> xImplantLibraryEntry::MakeChild() const {
  // The copy constructor copies the children too; a child starts without them.
  auto child = std::make_unique<xImplantLibraryEntry>(*this);
  child->children.clear();
  child->level = level + 1;
  return child;
}

bool xImplantLibraryEntry::ReadKey(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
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
      {"LibraryIdentifier", &libraryIdentifier},
      {"ScrewLibraryIdentifier", &screwLibraryIdentifier},
      {"SupportOrientation", &supportOrientation},
      {"Producer", &producer},
      {"SystemName", &systemName},
  };
  for (const TextKey& key : texts) {
    if (tag == QLatin1String(key.name)) {
      *key.value = text;
      return true;
    }
  }
  if (tag == QLatin1String("Level")) {
    level = text.toInt();
  } else if (tag == QLatin1String("IsWithInterface")) {
    withInterface = Flag(text);
  } else if (tag == QLatin1String("IsWithRotationLock")) {
    withRotationLock = Flag(text);
  } else if (tag == QLatin1String("GeometryType")) {
    geometryType = text.toInt();
  } else if (tag == QLatin1String("AxisOcclusal")) {
    xVectorEntry(axisOcclusal.data()).ReadData(element, project);
  } else if (tag == QLatin1String("RegistrationClickCenter")) {
    xVectorEntry(registrationClickCenter.data()).ReadData(element, project);
  } else if (tag == QLatin1String("AxisAsymmetric")) {
    xVectorEntry(axisAsymmetric.data()).ReadData(element, project);
  } else {
    return false;
  }
  return true;
}

bool xImplantLibraryEntry::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ImplantTypeConfig") || tag == QLatin1String("ImplantSubtypeConfig")) {
    std::unique_ptr<xImplantLibraryEntry> child = MakeChild();
    if (!ReadChildren(child.get(), element, project, false)) return false;
    children.push_back(std::move(child));
    return true;
  }
  if (ReadKey(element, project)) return true;
  return ReadChildren(this, element, project, false);
}

QDomElement xImplantLibraryEntry::WriteData(QDomDocument&, QDomElement& parent, xSaveProject*) { return parent; }

bool xImplantLibraryEntry::Matches(const xImplantLibraryEntry* entry) const {
  if (!entry) return false;
  for (const auto& child : children)
    if (child->Matches(entry)) return true;
  return keyword == entry->keyword && displayInformation == entry->displayInformation &&
         markerFilename == entry->markerFilename && screwFilename == entry->screwFilename &&
         supportFilename == entry->supportFilename && implantFilename == entry->implantFilename &&
         libraryIdentifier == entry->libraryIdentifier && screwLibraryIdentifier == entry->screwLibraryIdentifier;
}
