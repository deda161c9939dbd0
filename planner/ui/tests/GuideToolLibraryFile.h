#pragma once
// Writes a guide-tool library file the way an outside INI writer does: python3's configparser
// from a JSON object of sections ({"Group": {"key": "value"}}), keys kept in their case.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace vltest {

inline void WriteLibrary(const QString& file, const QJsonObject& sections) {
  QProcess python;
  python.start("python3", {"-c",
                           "import configparser, json, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read_dict(json.loads(sys.argv[2]))\n"
                           "with open(sys.argv[1], 'w') as f: c.write(f)\n",
                           file, QString::fromUtf8(QJsonDocument(sections).toJson())});
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

}  // namespace vltest
