// xKelmoCAD: the CAD project stored beside the planning project.  SaveProject remembers the
// folder and name, the stored operations use what was remembered; the file pair itself is read
// and written by WriteProjectFiles and ReadProjectFiles alone.

#include "xKelmoCAD.h"

#include "xDocument.h"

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

bool xKelmoCAD::HasUnsavedChanges() const { return IsCreated() && document && document->HasUnsavedChanges(); }

// The pair of the document's current CAD mode; a project without a folder is not written.
bool xKelmoCAD::WriteProjectFiles(const QString& folder, const QString& name) {
  if (folder.isEmpty() || name.isEmpty()) {
    Log(QStringLiteral("xKelmoCAD::SaveProject: no project folder"));
    return false;
  }
  return document->SaveProject(folder, name);
}

bool xKelmoCAD::ReadProjectFiles(const QString& folder, const QString& name) {
  if (folder.isEmpty() || name.isEmpty()) return false;
  return document->LoadProject(folder, name);
}
