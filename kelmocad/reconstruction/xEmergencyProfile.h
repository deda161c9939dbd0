#pragma once
// xEmergencyProfile: the surface that leads from a crown's margin up to the line where the
// restoration leaves the gingiva, kept by its crown bottom.  So far its record: the id of the
// profile's document object (-1 for none); element "EmergencyProfile" ("CreatedId").  The
// surface itself comes with the step machine's geometry.

#include "xSerialize.h"

#include <cstdint>

class xMeshLabel;

class xEmergencyProfile : public xSerialize {
 public:
  int GetCreatedId() const { return createdId; }
  void SetCreatedId(int id) { createdId = id; }
  // The document mesh object named by CreatedId; null without a document or such an object.
  xMeshLabel* GetMeshLabel() const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  std::int32_t createdId = -1;
};
