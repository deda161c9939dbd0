#pragma once
// TToolSlider<T>: the slider row of one numeric tool parameter X (T = int, float or double),
// bound through the thirteen-entry parameter method list: caption, range, step and value are read
// once from the getters, every position the user sets is written back through "Set" X, letting go
// of the handle calls "Set" X "Released", and the change and visibility signals are followed.
// The row is enabled exactly while the parameter is, when the list's entries 11 and 12 are X's
// own enable getter and signal (a list without them leaves the row enabled): a value the tool
// cannot take now does not look as if it could be set.
// Float and double rows are in decimal mode with the decimals of ToolSliderDecimals; int rows
// show whole numbers.  A value the parameter's tool sets between two slider positions is replaced
// by the value of the position it is shown at.
//
// @warning GUI thread only.  The parameter object must outlive the slider.

#include "ITToolSlider.h"
#include "TToolSliderDecimals.h"
#include "xParameterMethodList.h"

#include <QMetaType>

#include <cmath>
#include <type_traits>

template <class T>
class TToolSlider : public ITToolSlider {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>);

 public:
  TToolSlider(QObject* params, const QString& name, int typeId, TParameterMethodList methodList, bool decimalMode,
              QWidget* parent)
      : ITToolSlider(decimalMode, parent), params(params), name(name), typeId(typeId), methods(std::move(methodList)) {
    using namespace vl::params;
    T value{};
    Read(params, methods, 0, value);
    Read(params, methods, 4, minimum);
    Read(params, methods, 5, maximum);
    Read(params, methods, 6, step);
    Read(params, methods, 3, label);
    setDecimals(std::is_same_v<T, int> ? 0 : ToolSliderDecimals(step));
    SetLabelText(label);
    setSingleStep(double(step));
    setMinimum(double(minimum));
    setMaximum(double(maximum));
    setValue(double(value));
    ConnectSignal(params, methods, 2, this, changeSlotIndex);
    ConnectSignal(params, methods, 10, this, visibleSlotIndex);
    // A short list moves later entries up: only X's own enable members are followed.
    followsEnable = MethodName(methods, 11) == "Get" + name.toLatin1() + "Enable" &&
                    MethodName(methods, 12) == "Notify" + name.toLatin1() + "EnableChanged";
    if (followsEnable) ConnectSignal(params, methods, 12, this, enableSlotIndex);
    OnParameterEnableChanged();
    if (decimalMode)
      connect(this, &TVLSettingsSlider::valueChangedF, this, [this](double v) { WriteValue(FromDouble(v)); });
    else
      connect(this, &TVLSettingsSlider::valueChanged, this, [this](int v) { WriteValue(T(v)); });
    connect(this, &TVLSettingsSlider::sliderReleased, this, [this] { vl::params::Call(this->params, methods, 8); });
  }

  void OnParameterChanged() override {
    T value{};
    vl::params::Read(params, methods, 0, value);
    setValue(double(value));
  }

  void OnParameterVisibleChanged() override {
    bool visible = true;
    vl::params::Read(params, methods, 9, visible);
    setVisible(visible);
  }

  void OnParameterEnableChanged() override {
    bool enabled = true;
    if (followsEnable) vl::params::Read(params, methods, 11, enabled);
    setEnabled(enabled);
  }

  T GetMinimum() const { return minimum; }
  T GetMaximum() const { return maximum; }
  T GetStep() const { return step; }
  int GetValueTypeId() const { return typeId; }
  const QString& GetParameterName() const { return name; }

 private:
  static T FromDouble(double v) {
    if constexpr (std::is_same_v<T, int>) return int(std::trunc(v));
    else return T(v);
  }
  void WriteValue(T v) { vl::params::Write(params, methods, 1, v); }

  QObject* params;
  QString name;
  int typeId;
  T minimum{};
  T maximum{};
  T step{};
  TParameterMethodList methods;
  // Whether entries 11 and 12 are X's own enable getter and signal.
  bool followsEnable = false;
};
