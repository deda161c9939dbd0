#include "xImplantLibrary.h"

#include "GlobalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The description's file name as the folder spells it, or empty.
QString FindConfigFile(const QDir& folder) {
  const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : files)
    if (name.compare(QLatin1String("config.xml"), Qt::CaseInsensitive) == 0) return name;
  return QString();
}

}  // namespace

xImplantLibrary::xImplantLibrary(const QString& folder) : path(folder) { Scan(); }

void xImplantLibrary::Scan() {
  systems.clear();
  const QDir library(path);
  if (path.isEmpty() || !library.exists()) return;
  const QFileInfoList listing = library.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                      QDir::Name);
  for (const QFileInfo& info : listing) {
    if (!info.isDir() || info.absoluteFilePath().endsWith(QLatin1Char('.'))) continue;
    const QDir folder(info.absoluteFilePath());
    const QString config = FindConfigFile(folder);
    if (!config.isEmpty()) systems.push_back(std::make_unique<xImplantSystem>(folder.filePath(config)));
  }
  if (systems.empty()) return;
  for (auto& system : systems)
    if (!system->Load()) system.reset();
  systems.erase(std::remove(systems.begin(), systems.end(), nullptr), systems.end());
}

QString xImplantLibrary::DefaultPath() { return QCoreApplication::applicationDirPath() + "/implants_database/"; }

bool xImplantLibrary::IsWindowsPath(const QString& candidate) {
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
  return drive.match(candidate).hasMatch() || candidate.contains(QLatin1Char('\\'));
}

QString xImplantLibrary::ConfiguredPath() {
  const QString stored = ReadSettingString(QStringLiteral("ImplantLibrary"), QStringLiteral("Path"), QString());
  if (stored.trimmed().isEmpty() || IsWindowsPath(stored)) return DefaultPath();
  return stored;
}
