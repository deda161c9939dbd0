#pragma once
// xTeethLibrary: a teeth library as loaded from its folder: display name, GUID (by which the
// reconstructions refer to it), folder, and its tooth entries in file order.  The folder's
// "meta_data.xml" holds "name", "guid" and "teeth" (one "tooth" element per entry, see
// xToothLibrary) under a root element whose name is not looked at.
//
// @warning GUI thread only.

#include "xToothLibrary.h"

#include <QString>

#include <memory>
#include <vector>

class xTeethLibrary : public xSerialize {
 public:
  xTeethLibrary() = default;

  void SetFolder(const QString& value) { folder = value; }
  const QString& GetFolder() const { return folder; }
  const QString& GetName() const { return name; }
  const QString& GetGuid() const { return guid; }
  const std::vector<std::unique_ptr<xToothLibrary>>& GetTeeth() const { return teeth; }

  // Parses the description and reads its top-level elements; false (logged) when the text is no
  // XML document, or an element fails: what was read before stays.
  bool LoadDescription(const QString& xml);
  // Every entry's meshes from the folder.
  void LoadMeshes(bool stl);
  // The first entry of the tooth; with `create` a new empty one is appended when there is none.
  xToothLibrary* GetTooth(int number, int quadrant, bool create);

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // "name", "guid" and "teeth" into `parent`, which is returned.
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;

 private:
  std::vector<std::unique_ptr<xToothLibrary>> teeth;
  QString name = QStringLiteral("teeth_library");
  QString guid = QStringLiteral("teeth_library");
  QString folder;
};
