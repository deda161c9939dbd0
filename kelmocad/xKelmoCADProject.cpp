// xKelmoCAD: the CAD project stored beside the planning project.  SaveProject remembers the
// folder and name, the stored operations use what was remembered; the file pair itself is read
// and written by WriteProjectFiles and ReadProjectFiles alone.

#include "xKelmoCAD.h"

#include "TSimpleLogger.h"

void xKelmoCAD::SetProjectPath(const QString& folder, const QString& name) {
  projectFolder = folder;
  projectName = name;
}

bool xKelmoCAD::SaveProject(const QString& folder, const QString& name) {
  SetProjectPath(folder, name);
  return WriteProjectFiles(folder, name);
}

bool xKelmoCAD::SaveStoredProject() { return WriteProjectFiles(projectFolder, projectName); }

bool xKelmoCAD::LoadStoredProject() { return ReadProjectFiles(projectFolder, projectName); }

// The CAD project files are not written yet: nothing is, and the caller learns so.
bool xKelmoCAD::WriteProjectFiles(const QString& /*folder*/, const QString& /*name*/) {
  LogNotAvailable("xKelmoCAD::SaveProject");
  return false;
}

bool xKelmoCAD::ReadProjectFiles(const QString& /*folder*/, const QString& /*name*/) {
  LogNotAvailable("xKelmoCAD::LoadProject");
  return false;
}
