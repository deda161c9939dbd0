/*
 * Drives the external 7za program to list, unpack and write archives. Run starts the process,
 * polls it for output and progress, and turns the outcome into a RunResult whose failure text the
 * callers wrap in their own message. Extract goes through ListSafeEntries first, which has
 * ParseListing split a listing into entries and refuses at the first one it objects to; the
 * unpacked folder is then searched by FirstLinkBelow. CreateZip checks its inputs before it
 * removes an old file and starts the archiver.
 */
#include "SevenZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QString FindArchiver(const QString& programFolder) {
  const QString beside = QDir(programFolder).filePath("7za");
  const QFileInfo info(beside);
  // A folder can carry the execute bit too, so isFile() is tested as well.
  if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
  // Empty when nothing is found; Run turns an empty path into a failure text.
  return QStandardPaths::findExecutable("7za");
}

namespace vl::sevenzip {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SevenZip", text); }

// What the archiver said last; enough to name the failure without flooding a message box.
constexpr int kOutputTail = 2000;

struct RunResult {
  bool ok = false;  // started, ended normally with exit code 0 and was not cancelled
  QString output;   // stdout and stderr merged
  QString failure;  // empty when ok
};

// The last "NN%" in a chunk of the archiver's progress line ("-bsp1" writes " 45% 3 + name").
int LastPercent(const QString& chunk) {
  static const QRegularExpression percent(QStringLiteral("(\\d{1,3})%"));
  int value = -1;
  auto it = percent.globalMatch(chunk);
  while (it.hasNext()) value = it.next().captured(1).toInt();
  // Three digits can reach 999, so a number above 100 counts as no reading, like a chunk without a
  // percentage (-1). "12% 47%" gives 47.
  return value > 100 ? -1 : value;
}

// Runs the archiver with `arguments` and waits for it.  Standard input is closed at once, so a
// question (a password, an overwrite) ends the run instead of hanging it.
RunResult Run(const QString& archiver, const QStringList& arguments, const Progress& progress) {
  RunResult result;
  if (archiver.isEmpty()) {
    result.failure = Tr("The archiver 7za was not found. Install it (package p7zip-full) or place it "
                        "in the program folder.");
    return result;
  }
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(archiver, arguments);
  if (!process.waitForStarted()) {
    result.failure = Tr("The archiver could not be started: %1").arg(process.errorString());
    return result;
  }
  process.closeWriteChannel();
  bool cancelled = false;
  double fraction = 0.0;
  while (process.state() != QProcess::NotRunning) {
    // Waits at most 100 ms, so that `progress` is asked regularly and can cancel even while the
    // archiver prints nothing.
    process.waitForReadyRead(100);
    const QString chunk = QString::fromLocal8Bit(process.readAll());
    result.output += chunk;
    if (progress) {
      const int percent = LastPercent(chunk);
      // A chunk without a percentage keeps the last fraction: after "45%" the callback goes on
      // getting 0.45 instead of falling back to 0.
      if (percent >= 0) fraction = percent / 100.0;
      if (progress(fraction)) {
        cancelled = true;
        process.kill();
        // kill() only requests the end; waiting for it means the process no longer holds or writes
        // files when the caller cleans up.
        process.waitForFinished();
        break;
      }
    }
  }
  process.waitForFinished();
  // Picks up what arrived between the last read in the loop and the end of the process, often the
  // error message itself.
  result.output += QString::fromLocal8Bit(process.readAll());
  // Tested before the exit status, because a killed process would otherwise be reported as having
  // stopped unexpectedly.
  if (cancelled) {
    result.failure = Tr("The archiver was cancelled.");
  } else if (process.exitStatus() != QProcess::NormalExit) {
    result.failure = Tr("The archiver stopped unexpectedly:\n%1").arg(result.output.trimmed().right(kOutputTail));
  } else if (process.exitCode() != 0) {
    result.failure = Tr("The archiver failed (exit code %1):\n%2")
                         .arg(process.exitCode())
                         .arg(result.output.trimmed().right(kOutputTail));
  }
  // `ok` is derived from the text, so every failing branch above must leave a non-empty `failure`.
  result.ok = result.failure.isEmpty();
  return result;
}

bool IsAbsoluteName(const QString& name) {
  if (name.startsWith('/') || name.startsWith('\\')) return true;
  // A drive letter ("C:..."), which an archive made elsewhere may carry.
  return name.size() >= 2 && name[1] == ':' && name[0].isLetter();
}

// Compares whole parts, split at either slash: "a/../b" and "a\..\b" are refused, although they
// stay inside the folder, while "a..b" passes.
bool ClimbsOut(const QString& name) {
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  const QStringList parts = name.split(separators);
  return parts.contains(QStringLiteral(".."));
}

// "Attributes = V 01800000 0rw-------", " lrwxrwxrwx", "D": a Unix mode text beginning with "l"
// marks a symbolic link.
bool IsLinkAttribute(const QString& attributes) {
  const QStringList words = attributes.split(' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return false;
  // A Unix mode is one type letter and nine permission letters, hence the length 10 below:
  // "lrwxrwxrwx" is a link, "0rw-------" and "D" are not.
  const QString& mode = words.last();
  return mode.size() == 10 && mode.startsWith('l');
}

struct Entry {
  QString path;
  QString attributes;
  bool link = false;
  bool encrypted = false;
  // A line without " = " inside the entry: a name (or comment) with a line break, which could
  // hide a "..".
  bool unclear = false;
};

// The entry blocks that follow the "----------" line of "7za l -slt".
QList<Entry> ParseListing(const QString& output) {
  QList<Entry> entries;
  const QStringList lines = output.split('\n');
  bool inEntries = false;
  Entry current;
  bool open = false;
  // Stores the entry only if a "Path" line opened it, and resets the state either way, so calling
  // it twice in a row adds nothing.
  auto close = [&] {
    if (open) entries << current;
    current = Entry{};
    open = false;
  };
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (!inEntries) {
      // The lines before the dashes describe the archive itself, including a "Path" of its own
      // that must not be taken for an entry.
      if (line == QLatin1String("----------")) inEntries = true;
      continue;
    }
    if (line.isEmpty()) {
      close();
      continue;
    }
    // The first " = " divides the line, so "Path = a = b" gives the key "Path" and the value "a =
    // b".
    const int eq = line.indexOf(QLatin1String(" = "));
    static const QRegularExpression keyLine(QStringLiteral("^[A-Za-z][A-Za-z ]* =( |$)"));
    // The name "a", line break, "b" is listed as "Path = a" and then "b"; the second line is no
    // key line and marks the entry.
    if (!keyLine.match(line).hasMatch()) current.unclear = true;
    const QString key = eq < 0 ? line.trimmed() : line.left(eq);
    const QString value = eq < 0 ? QString() : line.mid(eq + 3);
    if (key == QLatin1String("Path")) {
      close();
      current.path = value;
      open = true;
    } else if (key == QLatin1String("Attributes")) {
      current.attributes = value;
      // Combined with the earlier value, so the order of the attribute and link lines does not
      // matter.
      current.link = current.link || IsLinkAttribute(value);
    } else if (key == QLatin1String("Encrypted")) {
      current.encrypted = value.trimmed() == QLatin1String("+");
    } else if ((key == QLatin1String("Symbolic Link") || key == QLatin1String("Hard Link") ||
                key == QLatin1String("Link")) &&
               !value.trimmed().isEmpty()) {
      current.link = true;
    }
  }
  // The last block may end without a blank line.
  close();
  return entries;
}

}  // namespace

QString FirstLinkBelow(const QString& folder) {
  // Links are listed but not followed, so a link to a parent folder cannot make the walk endless.
  // QDir::System is needed to see links whose target is missing.
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (it.fileInfo().isSymLink()) return it.filePath();
  }
  return {};
}

QStringList ExtractArguments(const QString& archive, const QString& targetFolder, bool percentOutput) {
  // "x" keeps the folder structure, and "-y" also means that existing files in the target are
  // overwritten.
  QStringList arguments{"x", "-y", "-spd"};
  if (percentOutput) arguments << "-bso0" << "-bsp1";
  // 7za wants the folder joined to "-o" without a blank; after "--" an archive name beginning with
  // "-" is not read as a switch.
  return arguments << "-o" + targetFolder << "--" << archive;
}

QString ZipPath(const QString& name) {
  return name.endsWith(".zip", Qt::CaseInsensitive) ? name : name + ".zip";
}

bool ListSafeEntries(const QString& archiver, const QString& archive, QStringList* entries, QString* why) {
  // Clears `entries` too, so a refused archive never leaves a partial list; both pointers may be
  // null.
  auto fail = [&](const QString& text) {
    if (why) *why = text;
    if (entries) entries->clear();
    return false;
  };
  const QFileInfo info(archive);
  if (!info.isFile()) return fail(Tr("The archive \"%1\" does not exist.").arg(archive));
  // "-spd": the archive's name is taken as it is, never as a wildcard.
  const RunResult run = Run(archiver, {"l", "-slt", "-spd", "--", info.absoluteFilePath()}, {});
  // Both values go into one arg() call, so a "%2" within the archive's name is not replaced by the
  // second.
  if (!run.ok) return fail(Tr("The archive \"%1\" cannot be read.\n%2").arg(archive, run.failure));
  QStringList names;
  for (const Entry& entry : ParseListing(run.output)) {
    if (entry.path.isEmpty()) return fail(Tr("The archive \"%1\" holds an entry without a name.").arg(archive));
    if (IsAbsoluteName(entry.path)) {
      return fail(Tr("The archive \"%1\" holds an entry with an absolute path: %2").arg(archive, entry.path));
    }
    if (ClimbsOut(entry.path)) {
      return fail(Tr("The archive \"%1\" holds an entry that leads outside its folder: %2").arg(archive, entry.path));
    }
    if (entry.unclear) {
      return fail(Tr("The archive \"%1\" holds an entry whose name cannot be read safely: %2").arg(archive, entry.path));
    }
    if (entry.link) return fail(Tr("The archive \"%1\" holds a link: %2").arg(archive, entry.path));
    if (entry.encrypted) {
      return fail(Tr("The archive \"%1\" is password-protected; it cannot be imported.").arg(archive));
    }
    names << entry.path;
  }
  // An archive without entries passes, with an empty list.
  if (entries) *entries = names;
  if (why) why->clear();
  return true;
}

bool Extract(const QString& archiver, const QString& archive, const QString& targetFolder, QString* why,
             const Progress& progress) {
  if (!ListSafeEntries(archiver, archive, nullptr, why)) return false;
  auto fail = [&](const QString& text) {
    if (why) *why = text;
    return false;
  };
  // Comes after the listing check, so a refused archive creates no folder.
  if (!QDir().mkpath(targetFolder)) return fail(Tr("The folder \"%1\" cannot be created.").arg(targetFolder));
  const QString target = QFileInfo(targetFolder).absoluteFilePath();
  const RunResult run = Run(archiver, ExtractArguments(QFileInfo(archive).absoluteFilePath(), target, true), progress);
  // Files unpacked before the failure stay in the target folder; the caller has to deal with them.
  if (!run.ok) return fail(Tr("The archive \"%1\" could not be unpacked.\n%2").arg(archive, run.failure));
  // Searches the whole target, so a link that was there before the unpacking is reported as well.
  const QString link = FirstLinkBelow(target);
  if (!link.isEmpty()) return fail(Tr("Unpacking \"%1\" produced a link: %2").arg(archive, link));
  if (why) why->clear();
  return true;
}

bool CreateZip(const QString& archiver, const QString& archive, const QStringList& inputs, QString* why,
               const Progress& progress) {
  auto fail = [&](const QString& text) {
    if (why) *why = text;
    return false;
  };
  if (inputs.isEmpty()) return fail(Tr("There is nothing to put into \"%1\".").arg(archive));
  QStringList arguments{"a", "-tzip", "-y", "-spd", "-bso0", "-bsp1", "--", QFileInfo(archive).absoluteFilePath()};
  for (const QString& input : inputs) {
    const QFileInfo info(input);
    // Checked before the old archive is removed, so a missing input leaves that one untouched.
    if (!info.exists()) return fail(Tr("\"%1\" does not exist; the archive was not written.").arg(input));
    // Absolute names: each input lands at the archive's top level under its own name, and no
    // name can be taken for a switch.
    arguments << info.absoluteFilePath();
  }
  // exists() follows links and is false for a dangling one, hence the extra isSymLink() tests; a
  // link is removed itself, not its target.
  const QFileInfo target(archive);
  if (target.isDir() && !target.isSymLink()) return fail(Tr("\"%1\" is a folder.").arg(archive));
  // Always a fresh archive: the archiver would add to an existing one.
  if ((target.exists() || target.isSymLink()) && !QFile::remove(archive)) {
    return fail(Tr("The existing file \"%1\" cannot be replaced.").arg(archive));
  }
  const RunResult run = Run(archiver, arguments, progress);
  if (!run.ok) {
    // Also reached after a cancel; the result is ignored, since there may be no file yet.
    QFile::remove(archive);
    return fail(Tr("The archive \"%1\" could not be written.\n%2").arg(archive, run.failure));
  }
  if (why) why->clear();
  return true;
}

}  // namespace vl::sevenzip
