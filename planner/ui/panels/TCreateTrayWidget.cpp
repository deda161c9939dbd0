#include "TCreateTrayWidget.h"

#include "GlobalSettings.h"
#include "xKelmoCAD.h"

#include <QToolButton>
#include <QVBoxLayout>

TCreateTrayWidget::TCreateTrayWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TCreateTrayWidget");
  auto* layout = new QVBoxLayout(this);
  const auto make = [this, layout](const char* name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
  };
  drawButton = make("drawTrayBtn");
  drawButton->setCheckable(true);
  drawHandleButton = make("drawTrayHandleBtn");
  drawHandleButton->setCheckable(true);
  resetButton = make("resetTrayBtn");
}

bool TCreateTrayWidget::IsDrawing() const { return drawButton->isChecked() || drawHandleButton->isChecked(); }

void TCreateTrayWidget::ApplyTraySettings() {
  // The stored value goes in with the table's own default; the ranges are fixed.  The tray
  // offset's stored default (2.5) differs on purpose from the one its slider shows.
  static constexpr struct {
    const char* key;
    int property;
    double initial, minimum, maximum, step;
  } kSettings[] = {
      {"Trey_StopRegion_Brush", 23, 5, 0.5, 30, 0.5},
      {"Trey_Main_Offset", 20, 2.5, 0, 5, 0.1},
      {"Trey_Thickness", 21, 3, 1, 8, 0.1},
      {"Trey_StopRegion_Offset", 22, 0, 1, 8, 0.1},
  };
  xKelmoCAD& cad = xKelmoCAD::Instance();
  for (const auto& s : kSettings) {
    const double value = ReadSettingDouble(QStringLiteral("MainSettings"), QString::fromLatin1(s.key), s.initial);
    cad.SetPropertyRange(s.property, float(value), float(s.minimum), float(s.maximum), float(s.step));
  }
}
