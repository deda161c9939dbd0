#include "TFreeModellation.h"

#include "GlobalSettings.h"
#include "xKelmoCAD.h"
#include "xVolumeAddHandleWidget.h"

#include <QPointer>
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
  const auto handleButton = [&](const char* name, const QString& text, int tool) {
    QToolButton* button = make(name);
    button->setText(text);
    button->setProperty("Tool", tool);
    connect(button, &QToolButton::clicked, this, &TFreeModellation::SetTool);
    return button;
  };
  btnTrayHandle = handleButton("btnTrayHandle", tr("Add holder"), 37);
  btnTrayHandleOther = handleButton("btnTrayHandleOther", tr("Add STL"), 38);
  btnMergeTrayHandle = make("btnMergeTrayHandle");
  btnMergeTrayHandle->setCheckable(false);
  btnMergeTrayHandle->setText(tr("Merge holder/STL"));
  connect(btnMergeTrayHandle, &QToolButton::clicked, this, &TFreeModellation::MergeHandle);
  OnCADToolChanged(nullptr, 0);
  xKelmoCAD::Instance().AddToolChangeListener(this);
}

TFreeModellation::~TFreeModellation() { xKelmoCAD::Instance().RemoveToolChangeListener(this); }

void TFreeModellation::OnCADToolChanged(IxKelmoCADToolChangeEvent*, int tool) {
  btnMergeTrayHandle->setEnabled(false);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.IsCreated() || (tool != 37 && tool != 38)) return;
  if (auto* handle = dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget())) {
    QPointer<QToolButton> merge = btnMergeTrayHandle;
    handle->onPlaced = [merge] {
      if (merge) merge->setEnabled(true);
    };
    handle->onSecond = [merge] {
      if (merge) merge->setEnabled(false);
    };
  }
}

void TFreeModellation::SetTool(bool checked) {
  auto* clicked = qobject_cast<QToolButton*>(sender());
  if (!clicked) return;
  for (QToolButton* button : {btnExtrusions, btnExtrusionsSlot, btnVolumeSmooth, btnVolumeFill, btnVolumeAdd,
                              btnTrayHandle, btnTrayHandleOther})
    button->setChecked(false);
  clicked->setChecked(checked);
  ApplyToolSettings();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const int tool = clicked->property("Tool").toInt();
  if (cad.IsCreated()) cad.SetTool(tool == cad.GetCurrentToolId() ? 0 : tool);
  clicked->setChecked(cad.IsCreated() && tool == cad.GetCurrentToolId());
}

void TFreeModellation::MergeHandle() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  auto* handle = cad.IsCreated() ? dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget()) : nullptr;
  if (!handle) return;
  handle->MergeHandle();
  cad.SetTool(0);
  btnTrayHandle->setChecked(false);
  btnTrayHandleOther->setChecked(false);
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
