// TfrmMainForm: the 3D view's panels at run time.  Prepare3DViewPanels gives the 3D button bar
// its icons, texts and connections and the view titles their tool tips; the slots behind the bar
// live here too: the volume presets (at most one checked), the scout pair (stored as
// "Volume"/"ScoutMode"), the six camera directions, show/hide of the 3D view, the sculpting tools
// and the full screen of a view on a double click of its title.
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "TClickLabel.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TProjectFileSet.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QFileInfo>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {

// The four presets, in the order of the window's volume template names.
std::array<TVLButton*, 4> Presets(const Ui_TfrmMainFormClass& ui) {
  return {ui.xRayBtn, ui.bonesBtn, ui.softTissueBtn, ui.teethBtn};
}

// The camera preset of the 3D view for an orientation button, -1 for any other widget.
int CameraPreset(const Ui_TfrmMainFormClass& ui, const QObject* button) {
  const std::pair<const QObject*, int> presets[] = {{ui.headTopBtn, 0},   {ui.headBottomBtn, 1}, {ui.headLeftBtn, 2},
                                                    {ui.headRightBtn, 3}, {ui.headFrontBtn, 4},  {ui.headBackBtn, 5}};
  for (const auto& [widget, preset] : presets)
    if (widget && widget == button) return preset;
  return -1;
}

}  // namespace

void TfrmMainForm::Prepare3DViewPanels() {
  if (!ui || !ui->vl3DPnlButtons) return;

  // The titles (their 9-point font comes with the other view titles'): the tool tip and the
  // double click for full screen.
  connectlbl3DTop();

  // Show or hide the 3D view.
  ui->showHideVolume3D->SetIcon(QStringLiteral("3D"), false);
  ui->showHideVolume3D->ApplyStyle();
  connect(ui->showHideVolume3D, &QAbstractButton::clicked, this, [this] { ShowHide3D(); });

  // The four presets: their icons and the kit style; caption, size and connections come with the
  // check of their template files (CheckWizardTemplates).
  const char* const presetIcons[] = {"x-ray.png", "/18px/bone18px.png", "/18px/face18px.png", "teeth.png"};
  const std::array<TVLButton*, 4> presets = Presets(*ui);
  for (size_t i = 0; i < presets.size(); ++i) {
    TVLButton* preset = presets[i];
    preset->SetIcon(QString::fromLatin1(presetIcons[i]), false);
    preset->ApplyStyle();
    // The icon alone on the button, after the kit style (which would show the text too).
    preset->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }

  // Sculpting: the "CUT SCAN" panel with the sculpting toolbar (TfrmMainFormSculptingPanel.cpp).
  ui->sculptingBtn->SetIcons(QStringLiteral("cut.png"), QStringLiteral("cut.png"), QString(), QString(), QString());
  ui->sculptingBtn->setCheckable(true);
  ui->sculptingBtn->ApplyStyle();
  connect(ui->sculptingBtn, &QAbstractButton::clicked, this, &TfrmMainForm::showSculptingToolbox);

  // The scout pair, checked from the stored mode.
  const int scoutMode = ReadSettingInt(QStringLiteral("Volume"), QStringLiteral("ScoutMode"), 0);
  ui->scout3DBtn->SetIcon(QStringLiteral("ScoutLine.png"), false);
  ui->scout3DBtnPlane->SetIcon(QStringLiteral("ScoutLayer.png"), false);
  for (TVLButton* scout : {ui->scout3DBtn, ui->scout3DBtnPlane}) {
    scout->ApplyStyle();
    connect(scout, &QAbstractButton::clicked, this, &TfrmMainForm::scout3DBtnClicked);
  }
  ui->scout3DBtn->setChecked(scoutMode == 1);
  ui->scout3DBtnPlane->setChecked(scoutMode == 2);

  // The six camera directions.
  const std::pair<TVLButton*, const char*> directions[] = {
      {ui->headTopBtn, "view-top"},           {ui->headBottomBtn, "view-bottom.png"},
      {ui->headLeftBtn, "view-left.png"},     {ui->headRightBtn, "view-right.png"},
      {ui->headFrontBtn, "view-front.png"},   {ui->headBackBtn, "view-back.png"}};
  for (const auto& [button, icon] : directions) {
    button->SetIcon(QString::fromLatin1(icon), false);
    button->setStyleSheet(QStringLiteral("TVLButton { background-color: black; }"));
    connect(button, &QAbstractButton::clicked, this, &TfrmMainForm::headClicked);
  }
  Retranslate3DViewPanels();
}

void TfrmMainForm::Retranslate3DViewPanels() {
  if (!ui || !ui->vl3DPnlButtons) return;
  ui->refAndMatchLbl->setText(tr("MATCHING SCAN"));
  ui->lbl3DTop->setToolTip(tr("Double Click to Change Layout"));
  ui->sculptingBtn->setToolTip(tr("Sculpting"));
  // The presets' names are the volume templates' file names: never translated.
  const std::array<TVLButton*, 4> presets = Presets(*ui);
  for (size_t i = 0; i < presets.size(); ++i) presets[i]->setText(volumeTemplateNames[i]);
}

void TfrmMainForm::Wizard3DVolumeTemplateClick() {
  if (!ui) return;
  const std::array<TVLButton*, 4> presets = Presets(*ui);
  auto used = std::find(presets.begin(), presets.end(), sender());
  const bool fromCode = used == presets.end();
  const int layout = tLayoutManager ? tLayoutManager->currentLayoutType : 0;
  if (fromCode) {
    // A call from code (a layout switch) applies the bone template; the guide, tray and model
    // steps show the scans without any volume.
    used = presets.begin() + 1;
    (*used)->setChecked(true);
    if (layout == _WIZARD_CREATE_UNDERCUT || layout == _WIZARD_CREATE_GUIDE || layout == _WIZARD_CREATE_MODEL ||
        layout == _WIZARD_DESIGN_TRAY || layout == _WIZARD_CREATE_TRAY)
      for (TVLButton* preset : presets) preset->setChecked(false);
  }
  const int index = int(used - presets.begin());
  if ((*used)->isChecked()) {
    for (TVLButton* preset : presets)
      if (preset != *used) preset->setChecked(false);
    if (layout == _LAYOUT_IMPLANT_SLIDES)
      WriteSettingInt(QStringLiteral("MainSettings"), QStringLiteral("ImplantLayoutTemplate"), index);
  }
  const bool volumeShown = std::any_of(presets.begin(), presets.end(), [](TVLButton* b) { return b->isChecked(); });
  const QString name = volumeTemplateNames[index];
  wizardTemplatePath = TProjectFileSet::DentalTemplatePath(PlannerDataFolder(), name);
  GlobalLog(QStringLiteral("Volume template ") + name);
  if (presenter3D_) {
    // A layout switch is not the user's request: a data folder without its dental templates (a
    // patient CD, a surface-export run) keeps the volume's look instead of raising an error box.
    if (!fromCode || QFileInfo::exists(wizardTemplatePath))
      presenter3D_->LoadVolumeTemplate(wizardTemplatePath);
    else
      GlobalLog("Wizard3DVolumeTemplateClick: no template " + wizardTemplatePath);
    if (TRenderWindow* view = GetRenderWindow()) view->SetVolumeVisible(volumeShown ? 1 : 0);
    presenter3D_->Render();
  }
}

void TfrmMainForm::Wizard3DVolumeTemplateEnter() {
  // Hovering only names the preset; the template changes on the click.
  if (auto* preset = qobject_cast<TVLButton*>(sender())) preset->setToolTip(preset->text());
}

void TfrmMainForm::Wizard3DVolumeTemplateLeave() {}

void TfrmMainForm::scout3DBtnClicked(bool checked) {
  if (!ui) return;
  auto* clicked = qobject_cast<TVLButton*>(sender());
  if (clicked != ui->scout3DBtn && clicked != ui->scout3DBtnPlane) return;
  clicked->setChecked(checked);
  TVLButton* other = clicked == ui->scout3DBtn ? ui->scout3DBtnPlane : ui->scout3DBtn;
  if (checked) other->setChecked(false);
  const int mode = ui->scout3DBtn->isChecked() ? 1 : ui->scout3DBtnPlane->isChecked() ? 2 : 0;
  WriteSettingInt(QStringLiteral("Volume"), QStringLiteral("ScoutMode"), mode);
  // The view reports its new mode back through SetScoutButtons, which leaves the pair as it is.
  if (view3D_) view3D_->SetScoutMode(mode);
}

void TfrmMainForm::SetScoutButtons(int mode) {
  if (!ui || !ui->scout3DBtn) return;
  ui->scout3DBtn->setChecked(mode == 1);
  ui->scout3DBtnPlane->setChecked(mode == 2);
}

void TfrmMainForm::headClicked() {
  if (!ui) return;
  const int preset = CameraPreset(*ui, sender());
  if (preset < 0) return;
  if (tLayoutManager && xKelmoCAD::GetModeForLayout(tLayoutManager->GetLayoutType()) != 0) {
    // In the CAD layouts the buttons turn the CAD view, whose presets count front, back, left,
    // right, top and bottom (nothing happens while the module has no view yet).
    constexpr int kCADPreset[] = {4, 5, 2, 3, 0, 1};
    xKelmoCAD::Instance().SetViewOrientation(kCADPreset[preset]);
    return;
  }
  if (view3D_) view3D_->ApplyCameraPreset(preset);
}

