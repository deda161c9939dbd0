/*
 * Loads the external report editor and keeps the function pointers it exports for the caller to
 * use.
 */
#include "TReportEditorLibrary.h"

#include "GlobalSettings.h"
#include "ResourcePaths.h"

#include <QLibrary>

TReportEditorLibrary::TReportEditorLibrary() = default;

TReportEditorLibrary::~TReportEditorLibrary() {
  // Left loaded: an editor may leave threads or callbacks behind; the process unloads it.
}

QString TReportEditorLibrary::LibraryPath() {
  return ReadSettingString(QStringLiteral("ReportEditor"), QStringLiteral("Library"),
                           ProgramFolder() + QStringLiteral("libReportEditor.so"));
}

bool TReportEditorLibrary::Load(const QString& path) {
  // Cleared first, so a failed load leaves no pointer from an earlier library.
  install = nullptr;
  show = nullptr;
  close = nullptr;
  library = std::make_unique<QLibrary>(path);
  if (path.isEmpty() || !library->load()) return false;
  // resolve gives null for a missing export and Load still returns true, so a pointer needs its
  // own test before a call.
  install = reinterpret_cast<InstallFunction>(library->resolve("addImageCallbackInstall"));
  show = reinterpret_cast<ShowFunction>(library->resolve("showReport"));
  close = reinterpret_cast<CloseFunction>(library->resolve("closeReport"));
  return true;
}
