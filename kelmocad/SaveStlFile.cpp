// SaveStlFile: binary STL (WriteBinaryStl) through one save file.

#include "SaveStlFile.h"

#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "xStlFiles.h"

#include <QSaveFile>

bool SaveStlFile(const QString& path, vtkPolyData* mesh) {
  QByteArray bytes;
  WriteBinaryStl(mesh, bytes);
  if (bytes.isEmpty()) return false;

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    GlobalLog("SaveStlFile: can not save " + path + ": " + file.errorString());
    vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"),
                      QStringLiteral("Can not save file:") + path);
    return false;
  }
  return true;
}
