#pragma once
// xReconstructionRecord: the persistent part every reconstruction class shares: one element
// named after the class without its leading x ("CrownBridgeReconstruction"), holding so far the
// reconstruction kind ("Kind").  Children it does not know are skipped, so that projects written
// with more content still open.
//
// @warning GUI thread only.

#include "xReconstruction.h"
#include "xSerialize.h"

#include <QString>

class xReconstructionRecord : public xReconstruction, public xSerialize {
 public:
  explicit xReconstructionRecord(QString elementName) : elementName(std::move(elementName)) {}

  const QString& GetElementName() const { return elementName; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  QString elementName;
};
