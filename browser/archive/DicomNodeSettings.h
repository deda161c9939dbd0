#pragma once
// Dicom.set: the own DICOM node (AE title, receive port) and the archive servers (AE titles,
// addresses, ports, one per line and in the same order), as the DICOM settings dialog writes it:
// key lines ("[AETitle]", "[RecPort]", "[serAETitleText]", "[servIPText]", "[portText]",
// "[sendIPText]", "[sendportText]") each followed by any number of value lines.  Empty lines and
// lines before the first key are skipped.

#include <QString>
#include <QStringList>

struct DicomNodeSettings {
  QString aeTitle;         // the own (calling) AE title; a later value replaces an earlier one
  QString receivePort;     // the port the own storage receiver listens on
  QStringList serverAeTitles;
  QStringList serverAddresses;
  QStringList serverPorts;
  QStringList sendAddresses;
  QStringList sendPorts;

  // False when the file cannot be opened (everything then stays empty).
  bool Read(const QString& path);
};
