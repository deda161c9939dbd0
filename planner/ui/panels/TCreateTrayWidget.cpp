#include "TCreateTrayWidget.h"

#include "CadParameterRows.h"
#include "GlobalSettings.h"
#include "PanelForm.h"
#include "MessageSink.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "Ui_createTrayUI.h"
#include "xDrawSurgicalGuideParams.h"
#include "xKelmoCAD.h"
#include "xPropertyTable.h"
#include "xTrayMadeWith.h"
#include "xVolumeLabel.h"
#include "xVolumeOffsetRegionsParams.h"

#include <QBoxLayout>
#include <QPointer>

#include <algorithm>

#include <vtkPointData.h>
#include <vtkPolyData.h>

namespace {

constexpr int kContourTool = 36;
constexpr int kOffsetRegionTool = 40;
constexpr int kStopRegionTool = 41;
constexpr int kTrayUndercutKind = 26;
constexpr int kTrayKind = 28;

const QString kMainSettings = QStringLiteral("MainSettings");
const QString kBrushKey = QStringLiteral("Trey_StopRegion_Brush");
const QString kOffsetKey = QStringLiteral("Trey_Main_Offset");
const QString kThicknessKey = QStringLiteral("Trey_Thickness");
const QString kIndividualOffsetKey = QStringLiteral("Trey_StopRegion_Offset");

// One settings row of the panel in decimal mode, appended to its panel's layout.
TVLSettingsSlider* MakeRow(QWidget* panel, const QString& caption, const QString& unit, int decimals, double minimum,
                           double maximum, double stored) {
  auto* row = new TVLSettingsSlider(true, panel);
  // The panel keeps the value under its own key; the row keeps no second copy.
  row->setStored(false);
  row->SetLabelText(caption);
  row->setEnabled(true);
  row->setDecimals(decimals);
  row->setMinimum(minimum);
  row->setMaximum(maximum);
  row->setDoubleMode(true);
  row->setPageStep(0.5);
  row->setSingleStep(0.1);
  row->setLabel(unit);
  row->setValue(stored);
  panel->layout()->addWidget(row);
  return row;
}

}  // namespace

TCreateTrayWidget::TCreateTrayWidget(QWidget* parent) : QWidget(parent), form(std::make_unique<Ui::createTrayUI>()) {
  setObjectName(QStringLiteral("TCreateTrayWidget"));
  vl::panels::SetUpPanelForm(this, *form);

  Ui::createTrayUI& ui = *form;
  ui.label_8->setWordWrap(true);
  struct ButtonSpec {
    TVLButton* button;
    const char* icon;
    bool checkable;
    int tool;
  };
  const ButtonSpec buttons[] = {
      {ui.selectRegionBtn, "18px/drawregion18px.png", true, kContourTool},
      {ui.clearRegionBtn, "18px/clear18px.png", false, 0},
      {ui.generateGuideBtn, "ok.png", false, 0},
      {ui.cancelGuideBtn, "18px/clear18px.png", false, 0},
      {ui.btnAddStopRegion, "add.png", true, kStopRegionTool},
      {ui.btnAddOffsetRegion, "add.png", true, kOffsetRegionTool},
  };
  for (const ButtonSpec& b : buttons) {
    TVLButton::Dress(b.button, QString::fromLatin1(b.icon), b.button->text());
    // The kit's icon box is wider than these 18-pixel pictures; the half-width buttons need the
    // room for their texts.
    b.button->setIconSize(QSize(18, 18));
    b.button->setCheckable(b.checkable);
    if (b.tool == 0) continue;
    b.button->setProperty("Tool", b.tool);
    connect(b.button, &QToolButton::clicked, this, qOverload<bool>(&TCreateTrayWidget::SetTool));
  }
  connect(ui.clearRegionBtn, &QToolButton::clicked, this, &TCreateTrayWidget::ClearRegion);
  connect(ui.generateGuideBtn, &QToolButton::clicked, this, &TCreateTrayWidget::GenerateTray);
  connect(ui.cancelGuideBtn, &QToolButton::clicked, this, &TCreateTrayWidget::DeleteTray);

  const QString mm = tr("mm.");
  // The rows show the stored values; the tray offset's row starts from 1.0 where the tool's
  // property starts from 2.5.
  offsetSlider = MakeRow(ui.perimeterThicknessPnl, tr("Tray Offset"), mm, 1, 0, 5,
                         ReadSettingDouble(kMainSettings, kOffsetKey, 1.0));
  thicknessSlider = MakeRow(ui.perimeterThicknessPnl, tr("Tray Thickness"), mm, 1, 2, 5,
                            ReadSettingDouble(kMainSettings, kThicknessKey, 3.0));
  individualOffsetSlider = MakeRow(ui.offsetPnl, tr("Individual Offset"), mm, 2, 0, 5,
                                   ReadSettingDouble(kMainSettings, kIndividualOffsetKey, 0.0));
  brushSlider = MakeRow(ui.offsetPnl, tr("Brush diameter"), mm, 2, 0.1, 10, ReadSettingDouble(kMainSettings, kBrushKey, 5.0));

  OnCADToolChanged(nullptr, 0);
  xKelmoCAD::Instance().AddToolChangeListener(this);
}

TCreateTrayWidget::~TCreateTrayWidget() { xKelmoCAD::Instance().RemoveToolChangeListener(this); }

QToolButton* TCreateTrayWidget::GetDrawButton(int index) const { return index == 0 ? form->selectRegionBtn : nullptr; }
QToolButton* TCreateTrayWidget::GetClearRegionButton() const { return form->clearRegionBtn; }
QToolButton* TCreateTrayWidget::GetGenerateButton() const { return form->generateGuideBtn; }
QToolButton* TCreateTrayWidget::GetDeleteButton() const { return form->cancelGuideBtn; }
QToolButton* TCreateTrayWidget::GetOffsetRegionButton() const { return form->btnAddOffsetRegion; }
QToolButton* TCreateTrayWidget::GetStopRegionButton() const { return form->btnAddStopRegion; }

void TCreateTrayWidget::ApplyTraySettings() {
  // The stored value goes in with the table's own default; the ranges are fixed.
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
    const double value = ReadSettingDouble(kMainSettings, QString::fromLatin1(s.key), s.initial);
    cad.SetPropertyRange(s.property, float(value), float(s.minimum), float(s.maximum), float(s.step));
  }
}

void TCreateTrayWidget::SaveTraySettings() {
  WriteSettingDouble(kMainSettings, kBrushKey, vl::panels::ShownValue(brushSlider));
  WriteSettingDouble(kMainSettings, kOffsetKey, vl::panels::ShownValue(offsetSlider));
  WriteSettingDouble(kMainSettings, kThicknessKey, vl::panels::ShownValue(thicknessSlider));
  WriteSettingDouble(kMainSettings, kIndividualOffsetKey, vl::panels::ShownValue(individualOffsetSlider));
}

void TCreateTrayWidget::ShowTrayValues() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.RunsGuideTools()) return;
  TVLSettingsSlider* const rows[] = {offsetSlider, thicknessSlider, individualOffsetSlider};
  // A tray keeps what it was made with on its label, also when it came back from the plan.
  if (const xVolumeLabel* tray = cad.FindVolumeLabelOfKind(kTrayKind)) {
    if (const std::optional<xPlannerTrayValues> made = TrayMadeWith(*tray)) {
      const double values[] = {made->mainOffset, made->thickness, made->individualOffset};
      for (size_t i = 0; i < 3; ++i) rows[i]->setValueSilently(values[i]);
      return;
    }
  }
  // A tray made before its values were kept: the tool properties hold whatever the last step loaded (the guide's defaults after the
  // block-out step): the tray settings go in first, as before every tray tool.
  ApplyTraySettings();
  const xPropertyTable* table = GetPropertyTable();
  if (!table) return;
  const int properties[] = {20, 21, 22};
  // The tool takes a stored value inside its range only (an individual offset of 0 starts at 1).
  for (size_t i = 0; i < 3; ++i)
    if (const xRangeProperty<float>* entry = table->FindRange(properties[i]))
      rows[i]->setValueSilently(std::clamp(double(entry->GetValue()), double(entry->GetMin()), double(entry->GetMax())));
}

void TCreateTrayWidget::SetTool(bool checked) {
  if (auto* button = qobject_cast<QToolButton*>(sender())) SetTool(button, checked);
}

void TCreateTrayWidget::SetTool(QToolButton* button, bool checked) {
  if (!button) return;
  for (QToolButton* other : {GetOffsetRegionButton(), GetStopRegionButton(), GetDrawButton(0)})
    if (other != button) other->setChecked(false);
  button->setChecked(checked);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // Outside the tray steps the module is stopped: the button only toggles.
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
  if (tool == kOffsetRegionTool || tool == kStopRegionTool) {
    // The brushes paint the tray undercut's region marks: the surface gets them (all unmarked)
    // and their colouring first, unless it carries marks already.
    if (xVolumeLabel* undercut = cad.FindVolumeLabelOfKind(kTrayUndercutKind))
      if (!undercut->GetMesh()->GetPointData()->GetArray("OffsetRegions")) cad.SetTrayRegionsDisplay(true);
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
  if (xVolumeLabel* tray = cad.FindVolumeLabelOfKind(kTrayKind))
    NoteTrayMadeWith(*tray, {offsetSlider->value(), thicknessSlider->value(), individualOffsetSlider->value()});
  cad.SetTool(0);
  form->selectRegionBtn->setChecked(false);
}

void TCreateTrayWidget::ClearRegion() { xKelmoCAD::Instance().ResetContour(); }

void TCreateTrayWidget::DeleteTray() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.RunsGuideTools()) return;
  cad.DeleteObjectsOfKind(kTrayKind);
  cad.SelectObjectsOfKind(kTrayUndercutKind);
  cad.ShowObjectsOfKind(kTrayUndercutKind);
  // The outline tool starts from the tray settings, as from "Draw region": the properties may
  // still hold the guide's defaults the block-out step loaded.
  ApplyTraySettings();
  cad.SetTool(kContourTool);
}

void TCreateTrayWidget::ConnectSaves() {
  for (const QMetaObject::Connection& c : bindings) disconnect(c);
  bindings.clear();
  for (TVLSettingsSlider* row : {thicknessSlider, offsetSlider, individualOffsetSlider, brushSlider}) {
    disconnect(row, nullptr, this, nullptr);
    connect(row, &TVLSettingsSlider::valueChangedF, this, &TCreateTrayWidget::SaveTraySettings);
  }
}

void TCreateTrayWidget::OnCADToolChanged(IxKelmoCADToolChangeEvent*, int tool) {
  ConnectSaves();
  Ui::createTrayUI& ui = *form;
  const bool contour = tool == kContourTool;
  ui.clearRegionBtn->setEnabled(false);
  ui.generateGuideBtn->setEnabled(false);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const bool tray = cad.HasObjectOfKind(kTrayKind);
  ui.cancelGuideBtn->setEnabled(!contour && cad.RunsGuideTools() && tray);
  ui.btnAddOffsetRegion->setEnabled(!tray);
  ui.btnAddStopRegion->setEnabled(!tray);
  // A stopped module has no tool to follow: the buttons keep their states.
  if (!cad.RunsGuideTools()) return;
  ui.btnAddOffsetRegion->setChecked(tool == kOffsetRegionTool);
  ui.btnAddStopRegion->setChecked(tool == kStopRegionTool);
  if (ui.selectRegionBtn->isChecked() != contour) ui.selectRegionBtn->setChecked(contour);

  xToolParameterList parameters;
  cad.GetToolParameters(parameters);
  QObject* first = parameters.empty() ? nullptr : parameters.front().second;
  const auto save = [this] { SaveTraySettings(); };
  if (contour) {
    ui.clearRegionBtn->setEnabled(true);
    ui.generateGuideBtn->setEnabled(true);
    if (auto* p = qobject_cast<xDrawSurgicalGuideParams*>(first)) {
      using P = xDrawSurgicalGuideParams;
      vl::panels::BindRow(this, offsetSlider, p, VL_ROW_PARAMETER(P, MainOffset), save, &bindings);
      vl::panels::BindRow(this, thicknessSlider, p, VL_ROW_PARAMETER(P, PerimeterThickness), save, &bindings);
      vl::panels::BindRow(this, individualOffsetSlider, p, VL_ROW_PARAMETER(P, OcclusionThickness), save, &bindings);
    }
    // Finishing the outline in the view applies it, as "Apply" does.  The panel may go before
    // the tool: the call checks that it is still there.
    QPointer<TCreateTrayWidget> self(this);
    cad.SetContourFinishedCallback([self] {
      if (self) self->GenerateTray();
    });
  } else if (tool == kOffsetRegionTool || tool == kStopRegionTool) {
    if (auto* p = qobject_cast<xVolumeOffsetRegionsParams*>(first)) {
      using P = xVolumeOffsetRegionsParams;
      vl::panels::BindRow(this, brushSlider, p, VL_ROW_PARAMETER(P, ToolSize), save, &bindings);
    }
  }
}
