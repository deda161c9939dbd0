#pragma once
// The undo records of a visual object's own properties.  Constructing a record stores the new
// value in the object, asks for a render (not for the name and the representation, whose callers
// refresh themselves) and announces it (the document state's property event and the notifier's
// object-property signal); undo puts the old value back the same way, redo the new one, neither
// rendering: the undo manager refreshes the views after the whole group.  A record whose object
// is gone does nothing.  They are kept under the object's own xUndo part.
//
// @warning GUI thread only.

#include "xUndoData.h"
#include "xVisualObject.h"

#include <QPointer>
#include <QString>

#include <array>
#include <utility>

// Announces a property change of the object (property event, then the notifier's signal).
void NotifyVisualObjectPropertyChanged(xVisualObject* object, TVisualObjectProperty property);
// Only the property event: for properties whose setters put the notifier's signal out themselves.
void FireVisualObjectPropertyEvent(xVisualObject* object, TVisualObjectProperty property);

// Who announces a change: the record (both), the record the event and the object its signal, or
// the object alone (while it is in the document).
enum class TUndoAnnounce { kRecord, kEventOnly, kObject };

// One property of a visual object, read and written through the traits' Get and Set.
template <class Traits>
class xVisualObjectValueUndo : public xUndoData {
 public:
  using Value = typename Traits::Value;
  xVisualObjectValueUndo(xVisualObject* object, Value value)
      : object(object), before(Traits::Get(*object)), after(std::move(value)) {
    Apply(after, Traits::kRenderWhenMade);
  }
  void Undo() override { Apply(before, false); }
  void Redo() override { Apply(after, false); }

 private:
  void Apply(const Value& value, bool renderNow) {
    if (!object) return;
    Traits::Set(*object, value, renderNow);
    // An object outside the document keeps its contact change to itself: the record tells.
    const bool objectTold = Traits::kAnnounce == TUndoAnnounce::kObject && object->GetListPosition() != -1;
    if (Traits::kAnnounce == TUndoAnnounce::kRecord ||
        (Traits::kAnnounce == TUndoAnnounce::kObject && !objectTold)) {
      NotifyVisualObjectPropertyChanged(object, Traits::kProperty);
    } else if (Traits::kAnnounce == TUndoAnnounce::kEventOnly) {
      FireVisualObjectPropertyEvent(object, Traits::kProperty);
    }
  }
  QPointer<xVisualObject> object;
  Value before;
  Value after;
};

namespace vl_visual_object_traits {

struct Color {
  using Value = std::array<float, 4>;
  static constexpr TVisualObjectProperty kProperty = kPropertyColor;
  static constexpr bool kRenderWhenMade = true;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kRecord;
  static Value Get(const xVisualObject& o) { return o.GetColor(); }
  static void Set(xVisualObject& o, const Value& v, bool render) { o.SetColor(v, render); }
};
struct Name {
  using Value = QString;
  static constexpr TVisualObjectProperty kProperty = kPropertyName;
  static constexpr bool kRenderWhenMade = false;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kRecord;
  static Value Get(const xVisualObject& o) { return o.GetName(); }
  static void Set(xVisualObject& o, const Value& v, bool render) {
    (void)render;
    o.SetName(v);
  }
};
struct Opacity {
  using Value = double;
  static constexpr TVisualObjectProperty kProperty = kPropertyOpacity;
  static constexpr bool kRenderWhenMade = true;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kEventOnly;
  static Value Get(const xVisualObject& o) { return o.GetOpacity(); }
  static void Set(xVisualObject& o, const Value& v, bool render) { o.SetOpacity(v, render); }
};
struct Visible {
  using Value = bool;
  static constexpr TVisualObjectProperty kProperty = kPropertyVisible;
  static constexpr bool kRenderWhenMade = true;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kEventOnly;
  static Value Get(const xVisualObject& o) { return o.IsVisible(); }
  static void Set(xVisualObject& o, const Value& v, bool render) { o.SetVisible(v, render); }
};
struct Locked {
  using Value = bool;
  static constexpr TVisualObjectProperty kProperty = kPropertyLocked;
  static constexpr bool kRenderWhenMade = true;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kRecord;
  static Value Get(const xVisualObject& o) { return o.IsLocked(); }
  static void Set(xVisualObject& o, const Value& v, bool render) { o.SetLocked(v, render); }
};
struct ComputeContact {
  using Value = bool;
  static constexpr TVisualObjectProperty kProperty = kPropertyComputeContact;
  static constexpr bool kRenderWhenMade = true;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kObject;
  static Value Get(const xVisualObject& o) { return o.GetComputeContacts(); }
  static void Set(xVisualObject& o, const Value& v, bool render) { o.SetComputeContacts(v, render); }
};
// The object kind with the colour and jaw flag that go with it: a change of kind resets the
// colour to the kind's and may move the object to the other jaw.  Announced as a colour change,
// the one the views and the tree show.
struct KindValue {
  int kind = 0;
  std::array<float, 4> color{};
  bool maxilla = false;
};
struct Kind {
  using Value = KindValue;
  static constexpr TVisualObjectProperty kProperty = kPropertyColor;
  static constexpr bool kRenderWhenMade = true;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kRecord;
  static Value Get(const xVisualObject& o) { return {o.GetKind(), o.GetColor(), o.IsMaxilla()}; }
  static void Set(xVisualObject& o, const Value& v, bool render) {
    o.SetKind(v.kind);
    o.SetMaxilla(v.maxilla);
    o.SetColor(v.color, render);
  }
};
struct Representation {
  using Value = TRepresentation;
  static constexpr TVisualObjectProperty kProperty = kPropertyRepresentation;
  static constexpr bool kRenderWhenMade = false;
  static constexpr TUndoAnnounce kAnnounce = TUndoAnnounce::kRecord;
  static Value Get(const xVisualObject& o) { return o.GetRepresentation(); }
  static void Set(xVisualObject& o, const Value& v, bool render) { o.SetRepresentation(v, render); }
};

}  // namespace vl_visual_object_traits

class xVisualObjectColorUndo : public xVisualObjectValueUndo<vl_visual_object_traits::Color> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
};

class xVisualObjectNameUndo : public xVisualObjectValueUndo<vl_visual_object_traits::Name> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
};

class xVisualObjectOpacityUndo : public xVisualObjectValueUndo<vl_visual_object_traits::Opacity> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
};

class xVisualObjectVisibleUndo : public xVisualObjectValueUndo<vl_visual_object_traits::Visible> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
};

class xVisualObjectLockedUndo : public xVisualObjectValueUndo<vl_visual_object_traits::Locked> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
};

// Only for objects that CanComputeContacts (mesh labels).
class xVisualObjectComputeContactUndo : public xVisualObjectValueUndo<vl_visual_object_traits::ComputeContact> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
};

// Kind, colour and jaw flag together; KindWithDefaultColor gives the value of a kind change
// that takes the new kind's default colour.
class xVisualObjectKindUndo : public xVisualObjectValueUndo<vl_visual_object_traits::Kind> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
  static vl_visual_object_traits::KindValue KindWithDefaultColor(const xVisualObject& object, int kind, bool maxilla);
};

class xVisualObjectRepresentationUndo : public xVisualObjectValueUndo<vl_visual_object_traits::Representation> {
 public:
  using xVisualObjectValueUndo::xVisualObjectValueUndo;
};
