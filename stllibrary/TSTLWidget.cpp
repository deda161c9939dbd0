#include "TSTLWidget.h"

#include "DataFolder.h"
#include "ErrorReporting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

TSTLWidget::TSTLWidget(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TSTLWidget"));
  setWindowTitle(tr("Implant Library"));
  QDir().mkpath(GetPlainCopyFolder());
}

TSTLWidget::~TSTLWidget() = default;

QString TSTLWidget::GetDataFolder() {
  QString folder = AppDataFolder();
  while (folder.endsWith('/')) folder.chop(1);
  return folder;
}

QString TSTLWidget::GetPlainCopyFolder() {
  QString base;
  if (!qEnvironmentVariableIsEmpty("VARNOLITH_DATA_DIR")) {
    base = AppDataFolder() + QStringLiteral("cache");
  } else {
    base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/KelmoView40");
  }
  const QString folder = base + QStringLiteral("/decs/");
  QDir().mkpath(folder);
  return folder;
}

bool TSTLWidget::IsUsableFolderName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0));
}

bool TSTLWidget::DecryptFile(const QString& storedPath, const QString& plainPath) {
  if (storedPath.isEmpty() || plainPath.isEmpty()) {
    CatchException(QStringLiteral("Decrypt File failed! Filenames: ") + storedPath + QStringLiteral(", ") + plainPath);
    return false;
  }
  if (QFileInfo::exists(plainPath)) QFile::remove(plainPath);
  QFile stored(storedPath);
  if (!QFileInfo(storedPath).isFile() || !stored.open(QIODevice::ReadOnly)) {
    CatchException(QStringLiteral("Decrypt File failed! Input file does not exist: ") + storedPath);
    return false;
  }
  QDir().mkpath(QFileInfo(plainPath).absolutePath());
  // Written whole or not at all: a half copy would load as a broken mesh.
  QSaveFile plain(plainPath);
  bool ok = plain.open(QIODevice::WriteOnly);
  while (ok && !stored.atEnd()) {
    const QByteArray block = stored.read(1 << 20);
    ok = stored.error() == QFileDevice::NoError && plain.write(block) == block.size();
  }
  ok = ok && plain.commit();
  if (!ok) {
    plain.cancelWriting();
    CatchException(QStringLiteral("Decrypt File failed! Filenames: ") + storedPath + QStringLiteral(", ") + plainPath);
  }
  return ok;
}
