#pragma once
// ITToolSlider: the type-independent part of the sliders the active tool panel makes for numeric
// tool parameters (TToolSlider<int|float|double>): a settings row of the widget kit that never
// keeps its value in the settings, with three slots the parameter object's signals are connected
// to by index.
//
// @warning GUI thread only.

#include "TVLSettingsSlider.h"

#include <QString>

class ITToolSlider : public TVLSettingsSlider {
  Q_OBJECT

 public:
  ITToolSlider(bool decimalMode, QWidget* parent);

  const QString& GetLabel() const { return label; }

 public slots:
  // The parameter's value changed: read it again and show it.
  virtual void OnParameterChanged() = 0;
  // The parameter's visibility changed: read it again and show or hide the row.
  virtual void OnParameterVisibleChanged() = 0;
  // The parameter's enable flag changed: read it again and enable or grey the row.
  virtual void OnParameterEnableChanged() = 0;

 protected:
  QString label;
  int changeSlotIndex = -1;
  int visibleSlotIndex = -1;
  int enableSlotIndex = -1;
};
