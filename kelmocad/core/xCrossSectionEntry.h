#pragma once
// xCrossSectionEntry: one listing of the bar cross-section library: the name the user gave, the
// picture shown beside it and the base name of the file pair that holds the cross-section.
// Written as "CrossSectionEntry" with "Name", "FileName" and, when there is a picture,
// "Thumbnail" (the 8-byte offset of a PNG byte record in the meta-data file pair's data file,
// attribute "ByteCount" the PNG's length).
//
// @warning GUI thread only.

#include "xSerialize.h"

#include <QImage>
#include <QString>

class xCrossSectionEntry : public xSerialize {
 public:
  QString Name;
  QImage Thumbnail;
  QString FileName;

  // "Name" and "FileName" take the element's text; "Thumbnail" decodes its PNG record and fails
  // when the data file holds none at the offset or the bytes are no picture; other elements are
  // skipped.  The element's own children are read the same way.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
};
