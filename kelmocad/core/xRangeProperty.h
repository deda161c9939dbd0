#pragma once
// xRangeProperty: one numeric tool property of the property table: a default, the current value,
// a range and a step.  Setting the default sets the current value too; the range and step
// setters store a value only when it differs from the one held.
//
// @warning GUI thread only.

class xRangeProperty {
 public:
  explicit xRangeProperty(int id) : id(id) {}

  int GetId() const { return id; }
  float GetDefault() const { return defaultValue; }
  float GetValue() const { return value; }
  float GetMin() const { return minimum; }
  float GetMax() const { return maximum; }
  float GetStep() const { return step; }

  void SetDefault(float v);
  void SetValue(float v) { value = v; }
  // Each answers whether the stored value changed.
  bool SetMin(float v);
  bool SetMax(float v);
  bool SetStep(float v);

 private:
  int id;
  float defaultValue = 0.0f;
  float value = 0.0f;
  float minimum = 0.0f;
  float maximum = 1.0f;
  float step = 0.1f;
};
