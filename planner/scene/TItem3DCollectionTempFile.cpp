// TItem3DCollection: one mesh through a numbered file of the data folder's "tmp/" (adding a mesh
// as a planning object, sculpting, the single-object export).
//
// The caller needs the file it is given: an earlier "No" to the overwrite question of a part-set
// run must not leave it with a path to a file that was never written, so this writer sets the
// overwrite mode to "write" for its own file and puts the caller's mode back afterwards.

#include "TItem3DCollection.h"

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <cstdio>

namespace {

// The data folder's "tmp/" with a slash at the end; the system's temporary folder without a
// data folder.
QString TempFolder() {
  QString folder = PlannerServices().GetPlannerDataFolder();
  if (folder.isEmpty()) folder = QDir::tempPath();
  if (!folder.endsWith('/')) folder += '/';
  return folder + QStringLiteral("tmp/");
}

// Restores the overwrite mode when the writer returns.
class OverwriteModeScope {
 public:
  OverwriteModeScope(int& mode, int value) : mode(mode), saved(mode) { mode = value; }
  ~OverwriteModeScope() { mode = saved; }
  OverwriteModeScope(const OverwriteModeScope&) = delete;
  OverwriteModeScope& operator=(const OverwriteModeScope&) = delete;

 private:
  int& mode;
  int saved;
};

}  // namespace

QString TItem3DCollection::ExportToTempFile(const QString& nameSuffix, vtkPolyData* mesh, vtkActor* actor,
                                            const QString& textureFile, TImplant* object,
                                            const QString& forcedPath) {
  if (!mesh) return QString();
  const QString extension = textureFile.isEmpty() ? QStringLiteral(".stl") : QStringLiteral(".obj");
  QString path = forcedPath;
  if (path.isEmpty()) {
    const QString folder = TempFolder();
    if (!QDir().mkpath(folder)) {
      GlobalLog("ExportToTempFile: can not make " + folder);
      return QString();
    }
    for (int i = 0;; ++i) {
      path = folder + QString::number(i) + nameSuffix + extension;
      if (!QFileInfo::exists(path)) break;
    }
  }

  vtkNew<vtkActor> identity;  // stands in for a missing actor
  if (!actor) actor = identity;

  if (!textureFile.isEmpty()) {
    TImplantVTK* own = object ? object->GetImplantMesh() : nullptr;
    if (own && own->GetPolyData() == mesh) {
      if (!WriteGuideOBJ(path, 1, object)) return QString();
    } else {
      FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
      if (!file) {
        GlobalLog("ExportToTempFile: can not open " + path);
        return QString();
      }
      std::fputs("# wavefront obj file written by the Korvandelstrom\n\n", file);
      int idStart = 1;
      WriteOBJ(actor, mesh, file, idStart);
      const bool failed = std::ferror(file) != 0;
      if (std::fclose(file) != 0 || failed) {
        QFile::remove(path);
        return QString();
      }
    }
    const QString picture = path + QStringLiteral(".jpg");
    if (!QFileInfo::exists(picture) && !QFile::copy(textureFile, picture)) {
      GlobalLog("ExportToTempFile: the texture " + textureFile + " could not be copied to " + picture);
    }
    return path;
  }

  vtkMatrix4x4* reference = nullptr;
  if (exportCoordinateMode != 0 && object) {
    TImplant* frame = exportCoordinateMode == 1 ? object : exportReferenceObject.data();
    if (frame) reference = frame->GetRegistrationMatrix();
  }
  OverwriteModeScope write(overwriteMode, 0);
  if (!ExportObjectsToSTL(path, {actor}, {mesh}, 0, 0, reference)) return QString();
  return path;
}
