#pragma once
// xObject: the root of the CAD scene objects and the parameter bag of the tools: a Qt property
// bag (name -> QVariant).  The tool factory reads its parameters from it, and the CAD door keeps
// pointers to planner objects in it.
//
// @warning GUI thread only.

#include <QObject>
#include <QVariant>

class xObject : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // True when the bag holds a valid value under the name.
  bool HasProperty(const char* name) const { return property(name).isValid(); }
  QVariant GetProperty(const char* name) const { return property(name); }
  // Qt's result: false for a dynamic property, which is stored all the same.
  bool SetProperty(const char* name, const QVariant& value) { return setProperty(name, value); }
};
