#pragma once
// xObject: the root of the CAD scene objects and the parameter bag of the tools: a Qt property
// bag (name -> QVariant).  The tool factory reads its parameters from it, and the CAD door keeps
// pointers to planner objects in it.  It may own one attachment of any polymorphic kind, which
// it deletes with itself.
//
// @warning GUI thread only.

#include <QObject>
#include <QVariant>

#include <memory>
#include <string>
#include <unordered_map>

class xObject : public QObject {
  Q_OBJECT

 public:
  // Whatever a caller hangs on the object; only its virtual destructor is used.
  class Attachment {
   public:
    virtual ~Attachment() = default;
  };

  using QObject::QObject;
  // A bag with the given named values set in the map's iteration order.
  explicit xObject(const std::unordered_map<std::string, QVariant>& properties) {
    for (const auto& entry : properties) setProperty(entry.first.c_str(), entry.second);
  }

  // True when the bag holds a valid value under the name.
  bool HasProperty(const char* name) const { return property(name).isValid(); }
  QVariant GetProperty(const char* name) const { return property(name); }
  // False, `out` untouched, when the name holds no valid value; else moves the value into it.
  bool TryGetProperty(const char* name, QVariant& out) const {
    QVariant value = property(name);
    if (!value.isValid()) return false;
    out = std::move(value);
    return true;
  }
  // Qt's result: false for a dynamic property, which is stored all the same.
  bool SetProperty(const char* name, const QVariant& value) { return setProperty(name, value); }

  Attachment* GetAttachment() const { return attachment.get(); }
  void SetAttachment(std::unique_ptr<Attachment> value) { attachment = std::move(value); }

 private:
  std::unique_ptr<Attachment> attachment;
};
