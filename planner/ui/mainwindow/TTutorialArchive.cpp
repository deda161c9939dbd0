/*
 * Installs a tutorial archive by driving the external 7z program. The entries are listed and
 * checked before anything is unpacked, then the archive goes into a temporary folder beside the
 * target, and the unpacked tree is checked again on disk. Only then is the existing tutorials
 * folder moved aside and the new one renamed into its place. Failures come back as false with a
 * translated text in the optional why argument.
 */
#include "TTutorialArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Both limits are in milliseconds, one minute for listing and 30 for unpacking. The calling thread
// is blocked while it waits.
constexpr int kListTimeoutMs = 60 * 1000;
constexpr int kUnpackTimeoutMs = 30 * 60 * 1000;

QString Tr(const char* text) { return QCoreApplication::translate("TTutorialArchive", text); }

void Fail(QString* why, const QString& text) {
  // Callers may pass null when they do not want the text.
  if (why) *why = text;
}

// Runs the archiver; false with `why` on a start failure, a timeout or a non-zero exit code.
bool Run(const QStringList& arguments, int timeoutMs, QByteArray* output, QString* why,
         const QString& workingFolder = QString()) {
  const QString archiver = TTutorialArchive::Archiver();
  if (archiver.isEmpty()) {
    Fail(why, Tr("The archive program 7z is not installed."));
    return false;
  }
  QProcess process;
  // Error text must not mix into the standard output, which ListSafeEntries parses line by line.
  process.setProcessChannelMode(QProcess::SeparateChannels);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(archiver, arguments);
  if (!process.waitForStarted()) {
    Fail(why, Tr("The archive program 7z could not be started."));
    return false;
  }
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    // kill() does not wait, so this gives the process time to end before the QProcess object is
    // destroyed.
    process.waitForFinished();
    Fail(why, Tr("The archive program 7z did not finish in time."));
    return false;
  }
  // Filled before the exit code is examined, so the output may hold a partial listing even when
  // the result is false.
  if (output) *output = process.readAllStandardOutput();
  // Every non-zero code counts as a failure, including the 1 that 7z uses for warnings.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    Fail(why, Tr("The archive program 7z failed (exit code %1). %2").arg(process.exitCode()).arg(detail));
    return false;
  }
  return true;
}

// Nothing below the folder is a link, and everything resolves inside it.
bool WrittenInside(const QString& folder, QString* why) {
  // The closing slash keeps a sibling with a longer name from matching: "/d/ab/x" does not start
  // with "/d/a/".
  const QString root = QFileInfo(folder).canonicalFilePath() + '/';
  // Hidden and System make the walk include dot files and broken links, which would otherwise be
  // passed over. Links to folders are reported but not entered.
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry(it.next());
    if (entry.isSymLink() || !entry.canonicalFilePath().startsWith(root)) {
      Fail(why, Tr("The archive holds an entry outside its folder: %1").arg(entry.fileName()));
      return false;
    }
  }
  return true;
}

TTutorialArchive::Chooser& InstalledChooser() {
  // An empty function means that no chooser is installed, so passing an empty one to SetChooser
  // brings the file dialog back.
  static TTutorialArchive::Chooser chooser;
  return chooser;
}

}  // namespace

void TTutorialArchive::SetChooser(Chooser chooser) { InstalledChooser() = std::move(chooser); }

QString TTutorialArchive::ChooseArchive(QWidget* parent) {
  if (InstalledChooser()) return InstalledChooser()(parent);
  const QStringList chosen = QFileDialog::getOpenFileNames(parent, Tr("Open ZIP archive"),
                                                           QDir::homePath() + QStringLiteral("/Desktop"),
                                                           Tr("ZIP files (*.zip)"));
  // The dialog lets the user pick several files, but only the first is used; cancelling gives an
  // empty string.
  return chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).absoluteFilePath();
}

bool TTutorialArchive::RunArchiver(const QStringList& arguments, const QString& workingFolder, int timeoutMs,
                                   QString* why) {
  return Run(arguments, timeoutMs, nullptr, why, workingFolder);
}

// Searched in the PATH on each call; an empty result is what Run reports as not installed.
QString TTutorialArchive::Archiver() { return QStandardPaths::findExecutable(QStringLiteral("7z")); }

bool TTutorialArchive::IsSafeEntry(const QString& path) {
  if (path.isEmpty() || path.startsWith('/') || path.startsWith('\\')) return false;
  if (path.size() >= 2 && path.at(1) == ':') return false;  // a drive letter
  // Backslashes count as separators too, so "a\..\b" is refused. Only a whole part equal to ".."
  // matters: "a..b/c" passes.
  const QStringList parts = QString(path).replace('\\', '/').split('/');
  return !parts.contains(QStringLiteral(".."));
}

bool TTutorialArchive::ListSafeEntries(const QString& archive, QStringList* entries, QString* why) {
  QByteArray listing;
  // With -slt each property stands on its own "Name = value" line, and "--" ends the switches, so
  // an archive name starting with a dash is still read as a file name.
  if (!Run({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"), archive}, kListTimeoutMs, &listing, why))
    return false;
  // The entries follow the line of dashes; before it the archive itself is described.
  const QStringList lines = QString::fromUtf8(listing).split('\n');
  bool inEntries = false;
  QStringList found;
  for (QString line : lines) {
    line = line.trimmed();
    if (line.startsWith(QStringLiteral("----------"))) {
      inEntries = true;
      continue;
    }
    if (!inEntries) continue;
    if (line.startsWith(QStringLiteral("Path = "))) {
      // "Path = " is 7 characters long, as "Attributes = " below is 13. One refused path rejects
      // the whole archive.
      const QString path = line.mid(7);
      if (!IsSafeEntry(path)) {
        Fail(why, Tr("The archive holds an entry outside its folder: %1").arg(path));
        return false;
      }
      found << path;
    } else if (line.startsWith(QStringLiteral("Attributes = "))) {
      // The Unix mode closes the attribute text; a link's starts with "l".
      const QStringList attributes = line.mid(13).split(' ', Qt::SkipEmptyParts);
      if (!attributes.isEmpty() && attributes.last().startsWith('l')) {
        // An entry's Path line comes before its other properties, so the last path found names the
        // link.
        Fail(why, Tr("The archive holds a link: %1").arg(found.value(found.size() - 1)));
        return false;
      }
    } else if ((line.startsWith(QStringLiteral("Symbolic Link = ")) || line.startsWith(QStringLiteral("Hard Link = "))) &&
               !line.section(" = ", 1).isEmpty()) {
      Fail(why, Tr("The archive holds a link: %1").arg(found.value(found.size() - 1)));
      return false;
    }
  }
  if (found.isEmpty()) {
    Fail(why, Tr("The archive is empty."));
    return false;
  }
  // Handed over only after all lines passed; a refused archive leaves the caller's list unchanged.
  if (entries) *entries = found;
  return true;
}

// dataFolder must end in "/", because names are appended to it directly: "/data/" gives
// "/data/tutorials".
bool TTutorialArchive::Install(const QString& archive, const QString& dataFolder, QString* why) {
  if (!QFileInfo(archive).isFile()) {
    Fail(why, Tr("The archive does not exist: %1").arg(archive));
    return false;
  }
  if (!ListSafeEntries(archive, nullptr, why)) return false;
  if (!QDir().mkpath(dataFolder)) {
    Fail(why, Tr("The folder %1 cannot be written.").arg(dataFolder));
    return false;
  }
  // Beside the target, so that the finished folder is renamed into place, not copied.
  QTemporaryDir unpacked(dataFolder + QStringLiteral("tutorials-import-XXXXXX"));
  if (!unpacked.isValid()) {
    Fail(why, Tr("The folder %1 cannot be written.").arg(dataFolder));
    return false;
  }
  if (!Run({QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o") + unpacked.path(), QStringLiteral("--"),
            archive},
           kUnpackTimeoutMs, nullptr, why))
    return false;
  // The listing is only what the archive says of itself; this looks at what was really written,
  // while the target is still untouched. On failure the temporary folder is removed with its
  // object.
  if (!WrittenInside(unpacked.path(), why)) return false;

  QString content = unpacked.path();
  const QStringList top = QDir(content).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  // An archive may wrap its content in a single "tutorials" folder, in any letter case. That inner
  // folder is then the one moved, so "Tutorials/a.xml" ends up as "tutorials/a.xml" and not one
  // level deeper.
  if (top.size() == 1 && top.first().compare(QStringLiteral("tutorials"), Qt::CaseInsensitive) == 0 &&
      QFileInfo(content + '/' + top.first()).isDir())
    content += '/' + top.first();

  const QString target = dataFolder + QStringLiteral("tutorials");
  // Lies beside the temporary folder, not in it, so the automatic removal of that folder does not
  // take the old tutorials along.
  const QString previous = unpacked.path() + QStringLiteral("-previous");
  const bool hadPrevious = QFileInfo::exists(target);
  // The old folder has to leave first, so that the target name is free for the rename below.
  if (hadPrevious && !QDir().rename(target, previous)) {
    Fail(why, Tr("The folder %1 cannot be replaced.").arg(target));
    return false;
  }
  if (!QDir().rename(content, target)) {
    // Moves the old folder back, so that a failed swap does not cost the user the earlier
    // tutorials.
    if (hadPrevious) QDir().rename(previous, target);
    Fail(why, Tr("The folder %1 cannot be replaced.").arg(target));
    return false;
  }
  // Deleted last, once the new folder is in place; until then it is the only copy of the old
  // content.
  if (hadPrevious) QDir(previous).removeRecursively();
  return true;
}
