/*
 * Reads Dicom.set in one pass: a line equal to one of the seven keys selects the target, and the
 * non-empty lines after it go to that target until the next key.
 */
#include "DicomNodeSettings.h"

#include <QFile>
#include <QTextStream>

// The reset comes first because the lists are appended to: a second Read on the same object would
// otherwise add the servers again.
bool DicomNodeSettings::Read(const QString& path) {
  *this = DicomNodeSettings();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream in(&file);
  in.setCodec("UTF-8");
  QString key;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty()) continue;
    if (line == "[AETitle]" || line == "[RecPort]" || line == "[serAETitleText]" || line == "[servIPText]" ||
        line == "[portText]" || line == "[sendIPText]" || line == "[sendportText]") {
      key = line;
    } else if (key == "[AETitle]") {
      aeTitle = line;
    } else if (key == "[RecPort]") {
      receivePort = line;
    } else if (key == "[serAETitleText]") {
      serverAeTitles << line;
    } else if (key == "[servIPText]") {
      serverAddresses << line;
    } else if (key == "[portText]") {
      serverPorts << line;
    } else if (key == "[sendIPText]") {
      sendAddresses << line;
    } else if (key == "[sendportText]") {
      sendPorts << line;
    }
  }
  return true;
}
