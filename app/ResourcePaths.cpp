/*
 * Builds the folders from the executable's location, so they do not depend on the working
 * directory.
 */
#include "ResourcePaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString BesideProgram(const char* name) {
  // cleanPath resolves the ".." and leaves no trailing slash, so one is appended.
  return QDir::cleanPath(ProgramFolder() + "../" + name) + '/';
}

}  // namespace

QString ProgramFolder() { return QCoreApplication::applicationDirPath() + '/'; }

QString ResourceFolder() { return BesideProgram("Resources"); }

QString ResourceVLFolder() { return BesideProgram("Resources-VL"); }

QString LanguageFolder() { return BesideProgram("language"); }
