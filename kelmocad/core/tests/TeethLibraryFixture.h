#pragma once
// An installed teeth library for the dialogs that need one: a small library written by
// scripts/make_teeth_library.py into a temporary folder, registered in the teeth-library slot for
// the life of the fixture (the slot holds again what it held before).

#include "xCADRuntime.h"
#include "xTeethLibraries.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct TeethLibraryFixture {
  // With arch, the library's teeth lie along an arch (the script's --arch) instead of at one place
  // per quadrant.
  explicit TeethLibraryFixture(const QString& guid = QStringLiteral("{teeth}"), bool arch = false) {
    QStringList arguments = {QStringLiteral(VL_SOURCE_SCRIPTS "/make_teeth_library.py"),
                             folder.path() + "/teeth_libraries/a", QStringLiteral("--name"), QStringLiteral("Test Teeth"),
                             QStringLiteral("--guid"), guid};
    if (arch) arguments << QStringLiteral("--arch");
    made = QProcess::execute(QStringLiteral("python3"), arguments) == 0;
    registry = std::make_unique<xTeethLibraries>(folder.path() + "/");
    *GetTeethDatabaseSlot() = registry.get();
  }
  ~TeethLibraryFixture() { *GetTeethDatabaseSlot() = previous; }
  TeethLibraryFixture(const TeethLibraryFixture&) = delete;
  TeethLibraryFixture& operator=(const TeethLibraryFixture&) = delete;

  xTeethLibraries* previous = GetTeethDatabase();
  QTemporaryDir folder;
  bool made = false;
  std::unique_ptr<xTeethLibraries> registry;
};
