#pragma once
// xVisualObject: the base of the CAD document's scene objects: kind (an object kind of the name
// tables), id (unique in the document, -1 for none), name, visibility, lock, opacity (1 opaque),
// colour (RGBA in 0..1) and the position in the document's object list.  It is the owner under
// which undo records about it are kept, receives the views' events and is told of selection
// changes (OnSelect, which most objects ignore).
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xObject.h"
#include "xRenderProperty.h"
#include "xUndo.h"
#include "xVisualObjectProperty.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>

class vtkProp;

class xVisualObject : public xObject, public xUndo, public xRenderProperty, public IxSelectEvent {
  Q_OBJECT

 public:
  xVisualObject(QString name, int kind, int id) : name(std::move(name)), kind(kind), id(id) {}
  xVisualObject() = default;

  int GetKind() const { return kind; }
  // For records read back from a project (made empty, then filled).
  void SetKind(int value) { kind = value; }
  int GetId() const { return id; }
  void SetId(int value) { id = value; }
  const QString& GetName() const { return name; }
  void SetName(const QString& value) { name = value; }
  bool IsVisible() const { return visible; }
  void SetVisible(bool on) { visible = on; }
  bool IsLocked() const { return locked; }
  double GetOpacity() const { return opacity; }
  std::array<float, 4> GetColor() const { return color; }
  void SetLocked(bool on) { locked = on; }
  void SetOpacity(double value) { opacity = value; }
  void SetColor(const std::array<float, 4>& value) { color = value; }
  TRepresentation GetRepresentation() const { return representation; }
  void SetRepresentation(TRepresentation value) { representation = value; }
  // Whether contacts with this object are computed; only objects that CanComputeContacts use it.
  bool GetComputeContacts() const { return computeContacts; }
  void SetComputeContacts(bool on) { computeContacts = on; }
  virtual bool CanComputeContacts() const { return false; }
  // An independent copy of the object (id -1, to be given by the caller); null for the kinds of
  // object that cannot be duplicated.
  virtual std::shared_ptr<xVisualObject> Duplicate() const { return nullptr; }
  // Whether the prop is one of the object's own actors (what a pick in a view found).
  virtual bool HoldsProp(const vtkProp* prop) const {
    (void)prop;
    return false;
  }
  int GetListPosition() const { return listPosition; }
  void SetListPosition(int position) { listPosition = position; }

  // Takes the object's actors out of every CAD view; called when it leaves the document's list.
  virtual void LeaveViews() {}
  void OnSelect(bool) override {}

 private:
  QString name;
  int kind = 0;
  int id = -1;
  bool visible = true;
  bool locked = false;
  double opacity = 1.0;
  std::array<float, 4> color{{1.0f, 1.0f, 1.0f, 1.0f}};
  int listPosition = -1;
  TRepresentation representation = kRepresentationSmooth;
  bool computeContacts = false;
};
