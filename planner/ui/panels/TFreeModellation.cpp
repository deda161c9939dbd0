#include "TFreeModellation.h"

#include "GlobalSettings.h"
#include "xKelmoCAD.h"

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

QString TFreeModellation::GetBrushMode() const {
  if (btnVolumeFill->isChecked()) return QStringLiteral("Fill");
  if (btnVolumeAdd->isChecked()) return QStringLiteral("Add");
  if (btnVolumeSmooth->isChecked()) return QStringLiteral("Smooth");
  return QString();
}

void TFreeModellation::ApplyToolSettings() {
  struct Setting {
    const char* key;
    int property;
    double initial, minimum, maximum, step;
  };
  static constexpr Setting kHoles[] = {
      {"cylinderSizeSlider", 11, 5, 0.5, 30, 0.5},
      {"cylinderLengthSlider", 12, 20, 1, 50, 1},
      {"cylinderAngleSlider", 13, 0, 0, 180, 5},
  };
  static constexpr Setting kBrushes[] = {
      {"volumeToolSizeSlider", 9, 5, 0.5, 30, 0.5},
      {"volumeToolStrengthSlider", 10, 60, 10, 100, 1},
  };
  const bool holes = btnExtrusions->isChecked() || btnExtrusionsSlot->isChecked();
  const QString suffix = holes ? pageTag : pageTag + GetBrushMode();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const auto push = [&](const Setting& s) {
    const double value = ReadSettingDouble(QStringLiteral("Volume_Tools"), QString::fromLatin1(s.key) + suffix, s.initial);
    cad.SetPropertyRange(s.property, float(value), float(s.minimum), float(s.maximum), float(s.step));
  };
  if (holes) {
    for (const Setting& s : kHoles) push(s);
  } else {
    for (const Setting& s : kBrushes) push(s);
  }
}
