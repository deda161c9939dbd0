#pragma once
// What python3's configparser reads from an INI file the settings library wrote: a peer check of
// the settings dialog's keys.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vltest {

// The keys of `wanted` that python3's configparser finds in the INI file, each under its group
// (the top-level keys under "General", where the settings library writes them).
inline QStringList ConfigParserFinds(const QString& file, const QStringList& wanted) {
  const char* script =
      "import configparser, sys\n"
      "p = configparser.ConfigParser(interpolation=None)\n"
      "p.optionxform = str\n"
      "p.read(sys.argv[1])\n"
      "for k in sys.argv[2:]:\n"
      "    g, _, key = k.rpartition('/')\n"
      "    if p.has_option(g or 'General', key): print(k)\n";
  QProcess python;
  python.start("python3", QStringList{"-c", script, file} + wanted);
  if (!python.waitForFinished(30000) || python.exitCode() != 0) return {"python3 failed"};
  return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace vltest
