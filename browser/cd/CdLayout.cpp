/*
 * Derives folder names from patient data, adjusts the INI files copied onto a CD and prepares the
 * start of the CD writer. The functions share no state and work from their arguments, the files on
 * disk and the PATH. A folder name is made first, and the whole path then goes through
 * FirstFreeFolder. EditCdSettings works on copies already in the CD folder and ends by running
 * DropForeignSettings on both.
 */
#include "CdLayout.h"

#include "DatabaseFolderNames.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace vl::cd {

QString CdFolderName(const QString& patientId, const QString& patientName, const QString& seriesDescription) {
  const QString joined = patientId + "_" + patientName + "_" + seriesDescription;
  QString name;
  name.reserve(joined.size());
  for (const QChar c : joined) name += c.unicode() <= 0xFF ? c : QChar('?');
  name.replace('/', '-');
  name.replace('\\', '-');
  // Characters outside Latin-1 are "?" by now, so each of their UTF-16 units ends as two
  // underscores: ID "12/7", name "Ю B" and series "CT 1.5" give "12-7____B_CT_1_5".
  name.replace('?', "__");
  name.replace('*', "__");
  name.replace(' ', '_');
  name.replace('.', '_');
  return name;
}

QString FirstFreeFolder(const QString& path) {
  QString candidate = path;
  // A dangling link does not count as existing, hence the second test. With "A" and "A_2" taken,
  // the result is "A_3".
  for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
    candidate = path + "_" + QString::number(n);
  }
  return candidate;
}

QString FolderRunStudyName(const QString& modality, const QString& patientName, const QString& studyUid) {
  // A modality is at most 16 characters of a code string.
  QString name = SanitizeFileName(modality.trimmed(), 16) + "_" + BuildStudyFolderName(patientName, studyUid);
  name.replace('^', '-');
  return name;
}

QStringList CatalogueNames() {
  QStringList names;
  for (const char* language : {"it", "ru", "de", "fr", "es"}) {
    for (const char* prefix : {"reporteditor_", "kelmoopen_", "kelmoview4_", "qt_"}) {
      names << QString("%1%2.qm").arg(QLatin1String(prefix), QLatin1String(language));
    }
  }
  return names;
}

bool DropForeignSettings(const QString& iniFile) {
  QSettings settings(iniFile, QSettings::IniFormat);
  settings.remove("LiabilityForm");
  settings.remove("FTPUserName");
  settings.beginGroup("MainSettings");
  // childKeys returns a list of its own, with names relative to the open group, so removing keys
  // does not disturb the loop.
  for (const QString& key : settings.childKeys()) {
    if (key.startsWith("argv")) settings.remove(key);
  }
  settings.endGroup();
  settings.sync();
  return settings.status() == QSettings::NoError;
}

bool EditCdSettings(const QString& browserIni, const QString& optionsIni) {
  bool written = true;
  {
    QSettings browser(browserIni, QSettings::IniFormat);
    browser.setValue("ShowLoginDialog", 0);
    browser.sync();
    // The earlier result stands to the right of &&, so a failure is kept and the later steps still
    // run.
    written = browser.status() == QSettings::NoError && written;
  }
  {
    QSettings options(optionsIni, QSettings::IniFormat);
    options.setValue("MainSettings/TextIconShow", 0);
    options.setValue("Volume/USE_GPU", 0);
    options.sync();
    written = options.status() == QSettings::NoError && written;
  }
  written = DropForeignSettings(browserIni) && written;
  written = DropForeignSettings(optionsIni) && written;
  return written;
}

QStringList CdWriterArguments(const QString& target, const QString& folder) {
  return {"-outdev", target, "-volid", QString::fromLatin1(kVolumeLabel), "-map", folder, "/",
          // The folder's patient files are the owner's alone on this disk; on the disc every
          // reader (the patient's own account) may read them.
          "-chmod_r", "a+r", "/", "--", "-find", "/", "-type", "d", "-exec", "chmod", "a+x", "--", "-commit"};
}

QString ResolveCdWriter(const QString& setting) {
  QString path = setting.trimmed();
  if (path.isEmpty()) return QString();
  if (!path.contains('/')) path = QStandardPaths::findExecutable(path);
  const QFileInfo info(path);
  return !path.isEmpty() && info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

}  // namespace vl::cd
