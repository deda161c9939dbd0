#include "xImplantSystem.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

xImplantSystem::xImplantSystem(const QString& configPath) {
  const QFileInfo info(configPath);
  fileName = info.fileName();
  folderPath = info.path();
  folderName = QFileInfo(folderPath).fileName();
}

bool xImplantSystem::Load() {
  QFile file(folderPath + "/" + fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QDomDocument document;
  // A file that does not parse is used as far as the parser got (nothing, usually).
  document.setContent(file.readAll());
  auto root = std::make_unique<xImplantLibraryEntry>(folderPath);
  for (QDomElement element = document.firstChildElement(); !element.isNull(); element = element.nextSiblingElement())
    if (!root->ReadData(element, nullptr)) return false;
  producer = root->GetProducer();
  systemName = root->GetSystemName();
  entries.push_back(std::move(root));
  return true;
}

bool xImplantSystem::Contains(const xImplantLibraryEntry* entry) const {
  if (!entry) return false;
  for (const auto& root : entries)
    if (root->Matches(entry)) return true;
  return false;
}
