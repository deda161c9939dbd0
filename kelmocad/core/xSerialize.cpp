#include "xSerialize.h"

bool xSerialize::ReadChildren(const QDomElement& element, xLoadProject* project) {
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!ReadData(child, project)) return false;
  AfterRead();
  return true;
}
