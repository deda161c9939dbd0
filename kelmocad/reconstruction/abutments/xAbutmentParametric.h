#pragma once
// xAbutmentParametric: the parametric abutment placed at a tooth of a reconstruction; the
// reconstructions keep one per tooth in their abutment maps.  So far its record: the id of its
// document object (-1 for none) and, after loading, the crown bottom of its tooth; its kinds
// derive from it and write their own element ("AbutmentTelescopic", "AbutmentWaxup").

#include "xSerialize.h"

#include <QString>

#include <cstdint>

class xCrownBottom;

class xAbutmentParametric : public xSerialize {
 public:
  xAbutmentParametric() = default;
  ~xAbutmentParametric() override = default;
  xAbutmentParametric(const xAbutmentParametric&) = delete;
  xAbutmentParametric& operator=(const xAbutmentParametric&) = delete;

  int GetObjectId() const { return objectId; }
  void SetObjectId(int id) { objectId = id; }
  xCrownBottom* GetCrownBottom() const { return crownBottom; }
  // Links the abutment to its tooth's bottom (null for none); not owned.
  void SetCrownBottom(xCrownBottom* bottom) { crownBottom = bottom; }
  virtual QString GetElementName() const { return QStringLiteral("AbutmentParametric"); }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  std::int32_t objectId = -1;
  xCrownBottom* crownBottom = nullptr;
};
