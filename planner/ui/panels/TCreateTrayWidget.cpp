#include "TCreateTrayWidget.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "xKelmoCAD.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kContourTool = 36;
constexpr int kOffsetRegionTool = 40;
constexpr int kStopRegionTool = 41;
constexpr int kTrayUndercutKind = 26;
constexpr int kTrayKind = 28;

}  // namespace

TCreateTrayWidget::TCreateTrayWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TCreateTrayWidget");
  auto* layout = new QVBoxLayout(this);
  const auto make = [this, layout](const char* name, const QString& text) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(button);
    return button;
  };
  drawButton = make("drawTrayBtn", tr("Draw region"));
  drawButton->setCheckable(true);
  drawButton->setProperty("Tool", kContourTool);
  drawHandleButton = make("drawTrayHandleBtn", QString());
  drawHandleButton->setCheckable(true);
  resetButton = make("resetTrayBtn", QString());
  clearRegionButton = make("clearRegionBtn", tr("Clear Region"));
  generateButton = make("generateGuideBtn", tr("Apply"));
  deleteButton = make("cancelGuideBtn", tr("Delete"));
  offsetRegionButton = make("btnAddOffsetRegion", tr("Offset Region"));
  offsetRegionButton->setProperty("Tool", kOffsetRegionTool);
  stopRegionButton = make("btnAddStopRegion", tr("Stop Region"));
  stopRegionButton->setProperty("Tool", kStopRegionTool);
  for (QToolButton* button : {drawButton, offsetRegionButton, stopRegionButton}) {
    button->setCheckable(true);
    connect(button, &QToolButton::clicked, this, [this, button](bool checked) { SetTool(button, checked); });
  }
  connect(clearRegionButton, &QToolButton::clicked, this, &TCreateTrayWidget::ClearRegion);
  connect(generateButton, &QToolButton::clicked, this, &TCreateTrayWidget::GenerateTray);
  connect(deleteButton, &QToolButton::clicked, this, &TCreateTrayWidget::DeleteTray);
  OnCADToolChanged(nullptr, 0);
  xKelmoCAD::Instance().AddToolChangeListener(this);
}

TCreateTrayWidget::~TCreateTrayWidget() { xKelmoCAD::Instance().RemoveToolChangeListener(this); }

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

void TCreateTrayWidget::SetTool(QToolButton* button, bool checked) {
  for (QToolButton* other : {drawButton, offsetRegionButton, stopRegionButton})
    if (other != button) other->setChecked(false);
  button->setChecked(checked);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // Until the module's guide tools are in charge the planner draws the outline itself and only
  // reads the button.
  if (!cad.RunsGuideTools()) return;
  ApplyTraySettings();
  const int tool = button->property("Tool").toInt();
  if (cad.GetCurrentToolId() == tool) {
    cad.SetTool(0);
    return;
  }
  if (tool == kContourTool) {
    // A new outline replaces the tray drawn before.
    cad.DeleteObjectsOfKind(kTrayKind);
    cad.SelectObjectsOfKind(kTrayUndercutKind);
    cad.ShowObjectsOfKind(kTrayUndercutKind);
  }
  cad.SetTool(tool);
}

void TCreateTrayWidget::GenerateTray() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const int points = cad.GetContourPointCount();
  if (points < 0) return;
  if (points < 3) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"), tr("At least 3 contour points have to be defined!"));
    return;
  }
  if (!cad.GenerateContourGuide(true)) return;
  cad.SetTool(0);
  drawButton->setChecked(false);
}

void TCreateTrayWidget::ClearRegion() { xKelmoCAD::Instance().ResetContour(); }

void TCreateTrayWidget::DeleteTray() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.RunsGuideTools()) return;
  cad.DeleteObjectsOfKind(kTrayKind);
  cad.SelectObjectsOfKind(kTrayUndercutKind);
  cad.ShowObjectsOfKind(kTrayUndercutKind);
  cad.SetTool(kContourTool);
}

void TCreateTrayWidget::OnCADToolChanged(IxKelmoCADToolChangeEvent*, int tool) {
  const bool contour = tool == kContourTool;
  clearRegionButton->setEnabled(contour);
  generateButton->setEnabled(contour);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const bool tray = cad.HasObjectOfKind(kTrayKind);
  deleteButton->setEnabled(!contour && cad.RunsGuideTools() && tray);
  offsetRegionButton->setEnabled(!tray);
  stopRegionButton->setEnabled(!tray);
  if (!cad.RunsGuideTools()) return;
  if (drawButton->isChecked() != contour) drawButton->setChecked(contour);
  offsetRegionButton->setChecked(tool == kOffsetRegionTool);
  stopRegionButton->setChecked(tool == kStopRegionTool);
  if (!contour) return;
  // Finishing the outline in the view applies it, as "Apply" does.  The panel may go before the
  // tool: the call checks that it is still there.
  QPointer<TCreateTrayWidget> self(this);
  cad.SetContourFinishedCallback([self] {
    if (self) self->GenerateTray();
  });
}
