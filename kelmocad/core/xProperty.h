#pragma once
// xProperty<T>: a property-table entry with a default and a current value.  Setting the default
// sets the current value too.  SetValue stores a value only when it differs from the one held (a
// NaN on either side counts as different) and answers the previous value; its flag is not used.
//
// @warning GUI thread only.

#include "xPropertyBase.h"

template <typename T>
class xProperty : public xPropertyBase {
 public:
  xProperty(int entryId, QString entryName, T initial)
      : xPropertyBase(entryId, std::move(entryName)), defaultValue(initial), value(initial) {}

  T GetDefault() const { return defaultValue; }
  T GetValue() const { return value; }
  void SetDefault(T v) {
    defaultValue = v;
    value = v;
  }
  T SetValue(T v, bool flag = false) {
    (void)flag;
    const T previous = value;
    if (v != previous) value = v;  // NaN != NaN: a NaN is always stored
    return previous;
  }

 private:
  T defaultValue;
  T value;
};

// The switches of the table (entries 7 and 8).
using xBoolProperty = xProperty<bool>;
