/*
 * Walks the element tree depth first and stores each coordinate it meets in the float triple, so a
 * repeated tag overwrites the earlier value; a null target stores nothing.
 */
#include "xVectorEntry.h"

bool xVectorEntry::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  const int axis = tag == QLatin1String("x") ? 0 : tag == QLatin1String("y") ? 1 : tag == QLatin1String("z") ? 2 : -1;
  if (axis >= 0 && target) target[axis] = static_cast<float>(element.text().toDouble());
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!ReadData(child, project)) return false;
  return true;
}

std::unique_ptr<xVectorEntry> MakeVectorEntry(float* target) { return std::make_unique<xVectorEntry>(target); }
