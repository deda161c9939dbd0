#include "TFreeModellation.h"

#include <QToolButton>
#include <QVBoxLayout>

TFreeModellation::TFreeModellation(QWidget* parent) : QWidget(parent) {
  setObjectName("TFreeModellation");
  auto* layout = new QVBoxLayout(this);
  const auto make = [this, layout](const char* name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setCheckable(true);
    layout->addWidget(button);
    return button;
  };
  btnVolumeAdd = make("btnVolumeAdd");
  btnVolumeSmooth = make("btnVolumeSmooth");
  btnVolumeFill = make("btnVolumeFill");
  btnExtrusions = make("btnExtrusions");
  btnExtrusionsSlot = make("btnExtrusionsSlot");
}
