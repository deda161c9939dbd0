// SaveStlFile: binary STL (WriteBinaryStl) through one save file.

#include "SaveStlFile.h"

#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "xStlFiles.h"

#include <QSaveFile>

namespace {

// Keeps an empty mesh apart from a failed write, since only the failure is logged and warned
// about.
enum class Outcome { kWritten, kNothingToWrite, kFailed };

// Encodes before opening the file, so an empty mesh never touches the path.
Outcome Write(const QString& path, vtkPolyData* mesh) {
  QByteArray bytes;
  WriteBinaryStl(mesh, bytes);
  if (bytes.isEmpty()) return Outcome::kNothingToWrite;
  QSaveFile file(path);
  // The order matters: commit is reached only after a complete write, and without it QSaveFile
  // discards its temporary file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    GlobalLog("SaveStlFile: can not save " + path + ": " + file.errorString());
    return Outcome::kFailed;
  }
  return Outcome::kWritten;
}

}  // namespace

bool SaveStlFile(const QString& path, vtkPolyData* mesh) {
  const Outcome outcome = Write(path, mesh);
  // An empty mesh returns false without a warning box.
  if (outcome == Outcome::kFailed)
    vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"),
                      QStringLiteral("Can not save file:") + path);
  return outcome == Outcome::kWritten;
}

bool WriteStlFile(const QString& path, vtkPolyData* mesh) { return Write(path, mesh) == Outcome::kWritten; }
