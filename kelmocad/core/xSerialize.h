#pragma once
// xSerialize: the read/write interface of every persistent CAD record.  WriteData appends the
// record's element under a parent and returns it; ReadData restores the record from one element;
// AfterRead runs once after all child elements of the record were read.

#include <QDomDocument>
#include <QDomElement>

class xLoadProject;
class xSaveProject;

class xSerialize {
 public:
  virtual ~xSerialize() = default;
  virtual bool ReadData(const QDomElement& element, xLoadProject* project) = 0;
  virtual QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) = 0;
  virtual void AfterRead() {}

  // Calls ReadData for every child element of `element`; false at the first child that fails.
  bool ReadChildren(const QDomElement& element, xLoadProject* project);
};
