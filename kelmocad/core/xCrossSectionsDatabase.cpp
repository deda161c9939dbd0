/*
 * Keeps a list of entries in memory in step with a folder of file pairs. Load fills the list from
 * the meta-data pair. Adding, removing and renaming each pass CanChange, touch the cross-section's
 * own pair and then call Save, which writes the whole list anew. The load state ties these
 * together: it decides whether the list in memory may replace the one on disk. Names are looked up
 * in the list alone, while file names are also checked against the folder.
 */
#include "xCrossSectionsDatabase.h"

#include "xCrossSection.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

QDomDocument NewDocument() {
  QDomDocument document;
  document.appendChild(
      document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
  return document;
}

// Local time as yyyy-MM-ddTHH:mm:ss, which is exactly 19 characters; anything after the seconds is
// cut.
QString Timestamp() { return QDateTime::currentDateTime().toString(Qt::ISODate).left(19); }

// Writes both files beside the pair, then puts them in its place; false leaves the old pair.
bool WritePair(xSaveProject& project, const QDomDocument& document) {
  return project.WriteProjectFile(document.toByteArray(1)) && project.WriteDataFile() && project.CommitFiles();
}

// True when no file is at the path afterwards, so a file that was missing from the start counts as
// gone. The second look covers a remove that failed because the file had vanished in the meantime.
bool Gone(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path) || !QFileInfo::exists(path); }

}  // namespace

// Only builds the path and touches no disk; the folder is made by CreateFolder when something is
// first written. cleanPath folds a doubled slash, so a root of "/data/" gives
// "/data/cross_sections".
xCrossSectionsDatabase::xCrossSectionsDatabase(const QString& root) : folder(QDir::cleanPath(root + "/cross_sections")) {}

xCrossSectionsDatabase::~xCrossSectionsDatabase() = default;

QString xCrossSectionsDatabase::SafeFileName(const QString& name) {
  QString safe = name;
  SanitizeFileName(safe);
  return safe;
}

// Load does not reject repeated names, so the list may hold a name twice; the first in list order
// wins. The pointer stays owned by the list and is valid until that entry is erased or the list is
// reloaded.
xCrossSectionEntry* xCrossSectionsDatabase::Find(const QString& name) const {
  for (const auto& entry : entries)
    if (entry->Name == name) return entry.get();
  return nullptr;
}

bool xCrossSectionsDatabase::Contains(const QString& name) const { return Find(name) != nullptr; }

bool xCrossSectionsDatabase::IsFileNameTaken(const QString& name, const QString& renaming) const {
  const QString fileName = SafeFileName(name);
  // Two names can share one safe file name: renaming "a:b" to "a?b" keeps "a_b", the entry's own
  // file, so it is not taken. Without this case the entry's own pair would make FileNameFree
  // refuse it.
  if (const xCrossSectionEntry* own = renaming.isEmpty() ? nullptr : Find(renaming); own && own->FileName == fileName)
    return false;
  return !FileNameFree(fileName);
}

bool xCrossSectionsDatabase::CanChange() const {
  if (state == LoadState::Failed) return false;
  if (state == LoadState::Loaded) return true;
  // Nothing has been loaded here. A new library without a meta-data file may be written, but an
  // existing file must be loaded first, or Save would replace its entries with the empty list.
  return !QFileInfo::exists(xLoadSaveProject(folder, metaDataName, kProjectKind).ProjectFilePath());
}

bool xCrossSectionsDatabase::FileNameFree(const QString& fileName) const {
  if (fileName.isEmpty() || fileName == metaDataName) return false;
  for (const auto& entry : entries)
    if (entry->FileName == fileName) return false;
  // A pair nobody lists (left by a failed delete, or copied in) is not overwritten either.
  const xLoadSaveProject pair(folder, fileName, kProjectKind);
  // One file of the pair is enough to refuse the name, since storing or moving a pair there would
  // meet it.
  return !QFileInfo::exists(pair.ProjectFilePath()) && !QFileInfo::exists(pair.DataFilePath());
}

bool xCrossSectionsDatabase::CreateFolder() const { return QDir().mkpath(folder) && QFileInfo(folder).isDir(); }

bool xCrossSectionsDatabase::Load() {
  entries.clear();
  xLoadProject project(folder, metaDataName, kProjectKind);
  if (!QFileInfo::exists(project.ProjectFilePath())) {
    // A missing file is not a failure: NotLoaded lets CanChange accept the first write.
    state = LoadState::NotLoaded;
    return false;
  }
  // Set before reading starts, so each early return below leaves the library locked. Entries read
  // up to that point stay in the list, but CanChange refuses to save them.
  state = LoadState::Failed;
  if (!project.ReadProjectFiles()) return false;
  QDomDocument document;
  if (!document.setContent(project.GetProjectBytes())) return false;
  for (QDomElement child = document.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!ReadData(child, &project)) return false;
  state = LoadState::Loaded;
  return true;
}

bool xCrossSectionsDatabase::ReadData(const QDomElement& element, xLoadProject* project) {
  // Load passes top-level elements here. The root has another tag, so its children are read with
  // this object as the reader, while a CrossSectionEntry element fills a new entry of its own.
  if (element.tagName() != QLatin1String("CrossSectionEntry")) return ReadChildren(this, element, project, false);
  auto entry = std::make_unique<xCrossSectionEntry>();
  if (!ReadChildren(entry.get(), element, project, true)) return false;
  // A file name is only ever made by SafeFileName: one that climbs out of the folder or names
  // nothing comes from a foreign or damaged file, and its entry is passed over.
  if (entry->FileName.isEmpty() || entry->FileName != SafeFileName(entry->FileName) || entry->FileName == "." ||
      entry->FileName == "..")
    return true;
  entries.push_back(std::move(entry));
  return true;
}

QDomElement xCrossSectionsDatabase::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  for (const auto& entry : entries) entry->WriteData(document, parent, project);
  return parent;
}

bool xCrossSectionsDatabase::Save() {
  if (!CanChange() || !CreateFolder()) return false;
  QDomDocument document = NewDocument();
  QDomElement root = document.createElement(QStringLiteral("CrossSectionsDatabase"));
  root.setAttribute(QStringLiteral("Timestamp"), Timestamp());
  document.appendChild(root);
  xSaveProject project(folder, metaDataName, kProjectKind);
  WriteData(document, root, &project);
  if (!WritePair(project, document)) return false;
  // The file now matches the list, so later changes pass CanChange even though the library began
  // without a meta-data file and Load never succeeded.
  state = LoadState::Loaded;
  return true;
}

// Writes the cross-section's pair first and lists it only once that is on disk, so a failure
// before the listing leaves the entries untouched.
bool xCrossSectionsDatabase::AddCrossSection(const QString& name, xCrossSection& section) {
  if (!CanChange() || name.isEmpty() || Contains(name)) return false;
  const QString fileName = SafeFileName(name);
  if (!FileNameFree(fileName) || !CreateFolder()) return false;
  QDomDocument document = NewDocument();
  // A null parent: no wrapping root is made for this document, and ReadCrossSection accordingly
  // hands the document's top-level elements straight to the section.
  QDomElement none;
  xSaveProject project(folder, fileName, kProjectKind);
  section.WriteData(document, none, &project);
  if (!WritePair(project, document)) return false;

  auto entry = std::make_unique<xCrossSectionEntry>();
  entry->Name = name;
  entry->FileName = fileName;
  // A picture that could not be drawn leaves the entry without one; the section is stored all the same.
  section.RenderThumbnail(entry->Thumbnail, kThumbnailWidth, kThumbnailHeight, QColor(41, 110, 179, 255), 1.0);
  entries.push_back(std::move(entry));
  if (Save()) return true;
  // The listing could not be written: the new pair goes too, so folder and list still agree.
  entries.pop_back();
  project.RemoveFiles();
  return false;
}

// Works from the list in memory, so Load must have run for stored names to be found. On false the
// section may already be partly filled and should be dropped, as LoadCrossSection does.
bool xCrossSectionsDatabase::ReadCrossSection(const QString& name, xCrossSection& section) const {
  const xCrossSectionEntry* entry = Find(name);
  if (!entry) return false;
  xLoadProject project(folder, entry->FileName, kProjectKind);
  if (!project.ReadProjectFiles()) return false;
  QDomDocument document;
  if (!document.setContent(project.GetProjectBytes())) return false;
  bool read = false;
  for (QDomElement child = document.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (!section.ReadData(child, &project)) return false;
    read = true;
  }
  // A document without any element would otherwise pass as a cross-section that was read.
  if (!read) return false;
  // Runs once, after the last element, so linking sees the complete section.
  section.AfterRead(&project);
  return true;
}

bool xCrossSectionsDatabase::RemoveCrossSection(const QString& name) {
  if (!CanChange() || !Contains(name)) return false;
  bool allGone = true;
  for (auto it = entries.begin(); it != entries.end();) {
    if ((*it)->Name != name) {
      ++it;
      continue;
    }
    const xLoadSaveProject pair(folder, (*it)->FileName, kProjectKind);
    // The data file first: an entry left with its XML file still lists and loads as before.
    const bool gone = Gone(pair.DataFilePath()) && Gone(pair.ProjectFilePath());
    if (gone) {
      it = entries.erase(it);
    } else {
      allGone = false;
      ++it;
    }
  }
  // Saved even when some files stayed, because other entries of the same name may have been erased
  // and must leave the listing too.
  const bool saved = Save();
  return allGone && saved;
}

// Moves the files, then changes the entry, then saves; each failure undoes the steps before it in
// memory and on disk. When both names give the same safe file name no file moves and only the
// listing changes.
bool xCrossSectionsDatabase::RenameCrossSection(const QString& oldName, const QString& newName) {
  xCrossSectionEntry* entry = Find(oldName);
  if (!CanChange() || !entry || newName.isEmpty()) return false;
  if (newName == oldName) return true;
  if (Contains(newName)) return false;
  const QString oldFile = entry->FileName, newFile = SafeFileName(newName);
  const xLoadSaveProject oldPair(folder, oldFile, kProjectKind), newPair(folder, newFile, kProjectKind);
  const bool move = newFile != oldFile;
  if (move) {
    if (!FileNameFree(newFile)) return false;
    // The XML file first; when the data file does not follow, the XML file goes back.
    if (!QFile::rename(oldPair.ProjectFilePath(), newPair.ProjectFilePath())) return false;
    if (!QFile::rename(oldPair.DataFilePath(), newPair.DataFilePath())) {
      QFile::rename(newPair.ProjectFilePath(), oldPair.ProjectFilePath());
      return false;
    }
  }
  entry->Name = newName;
  entry->FileName = newFile;
  if (Save()) return true;
  entry->Name = oldName;
  entry->FileName = oldFile;
  if (move) {
    QFile::rename(newPair.ProjectFilePath(), oldPair.ProjectFilePath());
    QFile::rename(newPair.DataFilePath(), oldPair.DataFilePath());
  }
  return false;
}
