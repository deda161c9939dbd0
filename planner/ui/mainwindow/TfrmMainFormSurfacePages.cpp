// TfrmMainForm: the surface pages at run time.  PrepareSurfacePages turns the threshold surface
// panel (pnlGenerateSurface, served by TGenerateSurfaceToolBox), the "Generate STL" page
// (generateSrfcPnl with its "Surface Threshold" row) and the distance colouring switch into
// working panels, and fills the view panels' settings hosts; CheckWizardTemplates, the last step
// of the wizard preparation, connects the four volume-template buttons whose template file loads.
#include "TfrmMainForm.h"

#include "TMainFormSurfaceHost.h"
#include "Ui_TfrmMainFormClass.h"

#include "CXml.h"
#include "DataFolder.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "ScaleToScreen.h"
#include "TButton.h"
#include "TGenerateSurfaceToolBox.h"
#include "TMainToolbar.h"
#include "TProjectFileSet.h"
#include "TRawData.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>

#include <array>

TGenerateSurfaceToolBox* TfrmMainForm::GetGenerateSurfaceToolBox() const { return generateSurfaceToolBox_; }

void TfrmMainForm::PrepareSurfacePages() {
  if (!ui || !ui->generateSrfcPnl || !ui->pnlGenerateSurface) return;
  const int low = rawData_ ? rawData_->GetScalarLow() : 0;
  const int high = rawData_ ? rawData_->GetScalarHigh() : 0;

  // The threshold surface panel: its controller seeds and connects the threshold, quality and
  // colour controls; the generate button runs the generation at the panel's values.
  if (!generateSurfaceToolBox_)
    generateSurfaceToolBox_ = new TGenerateSurfaceToolBox(new TMainFormSurfaceHost(this), this);
  generateSurfaceToolBox_->Prepare({ui->edtThreshold, ui->sldThreshold, ui->cmbQuality, ui->btnColor});
  TButton* generate = ui->btnGenerateSurface;
  const QString resources = ProgramFolder() + QStringLiteral("/../Resources/42x42/");
  generate->SetIcons(resources + QStringLiteral("gr01.png"), resources + QStringLiteral("gr01b.png"), QString(),
                     QString(), QString());
  generate->setIconSize(QSize(42, 42));
  generate->ApplyFrameStyle(QStringLiteral("rgba(0, 150, 0, 100%)"));
  generate->setFixedSize(300, 100);
  generate->SetText(QObject::tr("Generate Surface"), Qt::ToolButtonTextBesideIcon);
  connect(generate, &QAbstractButton::clicked, generateSurfaceToolBox_.data(),
          &TGenerateSurfaceToolBox::GenerateSurface);

  // The "Generate STL" page.
  ui->useImageFilterBtn->ApplyStyle();
  connect(ui->useImageFilterBtn, &QAbstractButton::clicked, this, [this] {
    if (mainToolbar) mainToolbar->ShowFilterImageDialog(false);
  });
  const std::pair<TVLButton*, const char*> saves[] = {{ui->saveAsBoneBtn, "/18px/bone18px.png"},
                                                      {ui->saveAsFaceBtn, "/18px/face18px.png"},
                                                      {ui->saveAsGingivaBtn, "/18px/bone18px.png"}};
  const QString saveTexts[] = {tr("Save surface as bone"), tr("Save surface as face"), tr("Save surface as gingiva")};
  for (size_t i = 0; i < std::size(saves); ++i) {
    TVLButton* button = saves[i].first;
    button->SetIcon(QString::fromLatin1(saves[i].second), false);
    button->ApplyStyle();
    button->SetText(saveTexts[i], Qt::ToolButtonTextBesideIcon);
    connect(button, &QAbstractButton::clicked, this, [this, button] { GenerateSurfaceFrom(button); });
  }
  ui->btnExportSurface->SetIcon(QStringLiteral("save.png"), false);
  ui->btnExportSurface->ApplyStyle();
  ui->btnExportSurface->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(ui->btnExportSurface, &QAbstractButton::clicked, this, [this] { ExportSurface(); });
  const std::pair<TVLButton*, const char*> qualities[] = {
      {ui->lowBtn, "quality-low.png"}, {ui->middleBtn, "quality-middle.png"}, {ui->highBtn, "quality-high.png"}};
  for (const auto& [button, icon] : qualities) {
    button->SetIcon(QString::fromLatin1(icon), false);
    button->ApplyStyle();
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFixedHeight(ScaleToScreen(32, QStringLiteral("H")));
  }
  ui->middleBtn->hide();
  ui->lowBtn->setChecked(true);
  for (QAbstractButton* swatch : ui->SurfaceSwatches())
    connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { SetSurfaceColorFrom(swatch); });
  ui->btnColorWhite->setChecked(true);
  surfaceColour_ = QColor(Ui_TfrmMainFormClass::SurfaceSwatchColourNames().front());

  // The page's threshold row; it starts at the last generation's threshold, within the volume.
  if (!surfaceThresholdSlider_) {
    surfaceThresholdSlider_ = new TVLSettingsSlider();
    surfaceThresholdSlider_->SetLabelText(tr("Surface Threshold"));
    surfaceThresholdSlider_->setMinimum(low);
    surfaceThresholdSlider_->setMaximum(high);
    surfaceThresholdSlider_->setPageStep(50);
    surfaceThresholdSlider_->setSingleStep(10);
    surfaceThresholdSlider_->setValue(ReadSettingInt(QStringLiteral("Generate_Surface"), QStringLiteral("Intensity"), 1000));
    ui->selectTresholdPnlLayout->addWidget(surfaceThresholdSlider_);
    connect(surfaceThresholdSlider_, &TVLSettingsSlider::valueChanged, this, &TfrmMainForm::SurfaceThresholdChange);
  }

  // The distance colouring switch.
  TVLButton* colouring = ui->btnShowColorDifference;
  colouring->setCheckable(true);
  colouring->SetIcon(QStringLiteral("/18px/eye18px.png"), false);
  colouring->ApplyStyle();
  colouring->SetText(tr("Show distance in colour"), Qt::ToolButtonTextBesideIcon);
  connect(colouring, &QAbstractButton::toggled, this, [this](bool on) { ShowColorDifference(on); });
  // Distances are coloured from the start.
  colouring->setChecked(true);

  // The view panels' settings rows (not bound to anything yet).
  for (QWidget* host : {ui->superpositionSettingsLeftPnl, ui->superpositionSettingsMiddlePnl,
                        ui->superpositionSettingsRightPnl, ui->specialModeSettingsPnl}) {
    if (!host->layout() || !host->findChildren<TVLSettingsSlider*>().isEmpty()) continue;
    auto* row = new TVLSettingsSlider();
    row->SetLabelText(tr("Example"));
    row->setMinimum(-90);
    row->setMaximum(90);
    row->setValue(0);
    host->layout()->addWidget(row);
  }

  // The superposition view's button.
  ui->superposBtn->SetIcon(ProgramFolder() + QStringLiteral("/../Resources/30x30/") + QStringLiteral("/../3dgreyup.png"),
                           false);
  ui->superposBtn->ApplyStyle();
}

void TfrmMainForm::CheckWizardTemplates() {
  if (!ui || !ui->vl3DPnlButtons) return;
  const std::array<TVLButton*, 4> presets = {ui->xRayBtn, ui->bonesBtn, ui->softTissueBtn, ui->teethBtn};
  for (int i = 0; i < 4; ++i) {
    const QString name = QStringLiteral("Wizard_Template_") + QString::number(i) + QStringLiteral(".3dv");
    // The data folder's copy once it has one, else the shipped template it is made from.
    QString path = PlannerDataFolder() + QStringLiteral("3D_Templates/") + name;
    if (!QFileInfo::exists(path)) path = TProjectFileSet::ShippedTemplateFolder() + name;
    CXml scratch;
    if (scratch.LoadFromFile(path) != 0) {
      CatchException(QStringLiteral("Error loading wizard template:\n") + path + QStringLiteral("\n") +
                     tr("Please make a clean install of the software to fix this problem."));
      // The presets from this one on stay without caption and connections.
      return;
    }
    TVLButton* preset = presets[size_t(i)];
    preset->setText(volumeTemplateNames[i]);
    preset->setToolButtonStyle(Qt::ToolButtonIconOnly);
    preset->setIconSize(QSize(25, 25));
    preset->setFixedHeight(32);
    connect(preset, &QAbstractButton::clicked, this, [this](bool) { Wizard3DVolumeTemplateClick(); });
    connect(preset, &TButton::buttonEnterSignal, this, &TfrmMainForm::Wizard3DVolumeTemplateEnter);
    connect(preset, &TButton::buttonLeftSignal, this, &TfrmMainForm::Wizard3DVolumeTemplateLeave);
  }
}
