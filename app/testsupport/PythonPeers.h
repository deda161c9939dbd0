#pragma once
// Python's standard library as an independent reader of what the program writes: INI files
// through configparser.  Python runs as a child process with an argument list.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace vltest {

// The [General] section of an INI file as Python's configparser reads it (keys as written, no
// interpolation); empty when Python fails or the section is missing.
inline QJsonObject ReadIniWithConfigParser(const QString& path) {
  QProcess python;
  python.start("python3", {"-c",
                           "import configparser, json, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='utf-8')\n"
                           "print(json.dumps(dict(c['General'])))\n",
                           path});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) return {};
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}  // namespace vltest
