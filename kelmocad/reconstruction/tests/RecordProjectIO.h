#pragma once
// A reconstruction record written as a project writes it (its element under "Reconstructions"
// and the data file's bytes) and read back from that pair.

#include "xLoadProject.h"
#include "xSaveProject.h"
#include "xSerialize.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

struct SavedRecord {
  QByteArray xml;
  QByteArray data;
};

inline SavedRecord SaveRecord(xSerialize& record, const QString& folder) {
  xSaveProject project(folder, "p", 3);
  QDomDocument doc;
  QDomElement root = doc.createElement("Reconstructions");
  doc.appendChild(root);
  record.WriteData(doc, root, &project);
  return {doc.toByteArray(), project.GetData()};
}

inline bool LoadRecord(const SavedRecord& saved, const QString& folder, xSerialize& into) {
  QDomDocument doc;
  if (!doc.setContent(saved.xml)) return false;
  xLoadProject project(folder, "p", 3);
  project.SetDataBytes(saved.data);
  return into.ReadChildren(doc.documentElement().firstChildElement(), &project);
}
