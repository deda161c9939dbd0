#include "ITToolSlider.h"

#include <QMetaMethod>

ITToolSlider::ITToolSlider(bool decimalMode, QWidget* parent) : TVLSettingsSlider(decimalMode, parent) {
  setStored(false);
  setDecimals(3);
  // The highest index of each name wins, so a derived class that declares the slots again is
  // the one the parameter's signals reach.
  const QMetaObject* meta = metaObject();
  for (int i = meta->methodCount() - 1; i >= 0; --i) {
    const QByteArray name = meta->method(i).name();
    if (changeSlotIndex < 0 && name == "OnParameterChanged") changeSlotIndex = i;
    if (visibleSlotIndex < 0 && name == "OnParameterVisibleChanged") visibleSlotIndex = i;
    if (enableSlotIndex < 0 && name == "OnParameterEnableChanged") enableSlotIndex = i;
  }
}
