/*
 * Scans the data folder once, from the constructor, and turns each usable library folder into an
 * xTeethLibrary owned by a map keyed by GUID. Later lookups only search that map, so a folder
 * added afterwards is not noticed.
 */
#include "xTeethLibraries.h"

#include "xCADLog.h"
#include "xCADRuntime.h"

#include <QDir>
#include <QFile>

#include <utility>

xTeethLibraries::xTeethLibraries(QString folder_) : folder(std::move(folder_)) { Load(); }

xTeethLibrary* xTeethLibraries::GetLibrary(const QString& guid) const {
  const auto found = libraries.find(guid);
  return found == libraries.end() ? nullptr : found->second.get();
}

void xTeethLibraries::Load() {
  const QDir data(folder);
  QString librariesFolder;
  // If several names differ only in case, the first in name order is used.
  for (const QString& entry : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    if (entry.compare(QLatin1String("teeth_libraries"), Qt::CaseInsensitive) == 0) {
      librariesFolder = data.filePath(entry);
      break;
    }
  if (librariesFolder.isEmpty()) {
    // No library is listed and no tooth placed; the Add New Reconstruction dialog says why.
    if (xCADLog* log = GetCADLog())
      log->Write(("Teeth libraries: no teeth_libraries folder in " + folder).toStdString());
    return;
  }
  const QDir root(librariesFolder);
  for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString path = root.filePath(entry);
    QFile description(path + QStringLiteral("/meta_data.xml"));
    if (!description.open(QIODevice::ReadOnly | QIODevice::Text)) {
      if (xCADLog* log = GetCADLog())
        log->Write(("Teeth library skipped (no readable meta_data.xml): " + path).toStdString());
      continue;
    }
    auto library = std::make_unique<xTeethLibrary>();
    // Set before the two load calls: LoadDescription names the folder in its parse message, and
    // LoadMeshes passes it to every tooth.
    library->SetFolder(path + "/");
    if (!library->LoadDescription(QString::fromUtf8(description.readAll()))) {
      if (xCADLog* log = GetCADLog()) log->Write(("Teeth library skipped: " + path).toStdString());
      continue;
    }
    library->LoadMeshes(false);
    const QString guid = library->GetGuid();
    // The GUID was copied out beforehand because `library` is null after the move. Assigning to an
    // existing key destroys the library stored there.
    libraries[guid] = std::move(library);
  }
}
