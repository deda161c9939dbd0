// TfrmMainForm: the 3D options panel and the window editors of the volume rendering.  The main
// window builds the "3D OPTIONS" panel once while it prepares its wizard layouts (hidden; its
// compact controls go to the 3D view panel at once), shows it on request, keeps it in step with
// the 3D view's transfer function, and answers what the editors ask through the host below.

#include "TfrmMainForm.h"

#include "ShadeWidget.h"
#include "TLayoutManager.h"
#include "TMainToolbar.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TThreeDWidget.h"
#include "TVolumeOptionsHost.h"
#include "TVolumeOptionsToolBox.h"
#include "TVolumeTemplate.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QList>
#include <QMenu>
#include <QPointer>

namespace {

// The main window's side of the volume editors.  A child of the window: it goes with it and
// takes the panel along.
class MainWindowVolumeOptionsHost : public QObject, public TVolumeOptionsHost {
 public:
  explicit MainWindowVolumeOptionsHost(TfrmMainForm* window) : QObject(window), window_(window) {
    SetVolumeOptionsHost(this);
  }
  // Destroyed among the window's children, when the window's own members are gone: the panels
  // it made are tracked here.
  ~MainWindowVolumeOptionsHost() override {
    if (&VolumeOptionsHost() == this) SetVolumeOptionsHost(nullptr);
    for (const QPointer<TVolumeOptionsToolBox>& panel : panels_) delete panel.data();
  }
  TVolumeOptionsToolBox* MakePanel() {
    panels_.append(new TVolumeOptionsToolBox(window_));
    return panels_.last();
  }

  TRenderWindow* GetMainRenderWindow() override {
    return window_->closingDown ? nullptr : window_->GetRenderWindow();
  }
  TRenderWindow* GetSecondRenderWindow() override {
    TLayoutManager* layout = window_->closingDown ? nullptr : window_->tLayoutManager;
    TPresenterWindow* presenter = layout ? layout->GetLayoutWindow(3) : nullptr;
    auto* view = presenter ? qobject_cast<TWidget3D*>(presenter->GetWidget3D()) : nullptr;
    TRenderWindow* second = view ? view->GetPresenter() : nullptr;
    return second == window_->GetRenderWindow() ? nullptr : second;
  }
  int GetLayoutType() override { return window_->tLayoutManager ? window_->tLayoutManager->GetLayoutType() : 0; }
  QString GetCurrentTemplateFile() override {
    return window_->Get3DPresenter() ? window_->Get3DPresenter()->GetTemplatePath() : QString();
  }
  QString GetTemplateFolder() override {
    QString current = GetCurrentTemplateFile();
    if (current.isEmpty()) current = TPresenter3D::DefaultTemplatePath();
    return current.isEmpty() ? window_->PlannerDataFolder() + "3D_Templates" : QFileInfo(current).absolutePath();
  }
  QString GetPanoramicTemplateFile() override {
    return FindDefaultVolumeTemplate(window_->PlannerDataFolder() + "3D_Templates/CPR");
  }
  int SaveVolumeTemplate(const QString& path) override {
    return window_->Get3DPresenter() ? window_->Get3DPresenter()->SaveVolumeTemplate(path) : 0;
  }
  void RefreshVolumeTemplates() override {
    if (window_->mainToolbar) window_->mainToolbar->RefreshVolumeTemplates();
  }
  void PlaceCompactControls(QWidget* windowEditor, QWidget* shadingButtons) override {
    if (TLayoutManager* layout = window_->tLayoutManager)
      if (layout->threeDWidget) layout->threeDWidget->PlaceCompactControls(windowEditor, shadingButtons);
  }
  void VolumeOptionsClosed(TVolumeOptionsToolBox* panel) override {
    if (window_->volumeOptionsToolBox == panel) window_->volumeOptionsToolBox = nullptr;
  }

 private:
  TfrmMainForm* window_;
  // Every panel made: a closed one is forgotten by the window but kept alive in its frame.
  QList<QPointer<TVolumeOptionsToolBox>> panels_;
};

MainWindowVolumeOptionsHost* HostOf(QObject* host) { return static_cast<MainWindowVolumeOptionsHost*>(host); }

}  // namespace

void TfrmMainForm::PrepareVolumeOptions() {
  if (!volumeOptionsHost_) volumeOptionsHost_ = new MainWindowVolumeOptionsHost(this);
  if (!volumeOptionsToolBox) {
    volumeOptionsToolBox = HostOf(volumeOptionsHost_)->MakePanel();
    if (QWidget* frame = volumeOptionsToolBox->GetFrame()) frame->hide();
  }
  // The anatomy step's window editor in the volume options bar, after its "W/L: " caption.
  if (ui && ui->widgetVolumeOptions && !anatomyEditor_) {
    auto* row = ui->widgetVolumeOptions->layout() && ui->widgetVolumeOptions->layout()->count() > 0
                    ? qobject_cast<QHBoxLayout*>(ui->widgetVolumeOptions->layout()->itemAt(0)->layout())
                    : nullptr;
    anatomyEditor_ = new ShadeWidget(0, ui->widgetVolumeOptions);
    anatomyEditor_->setObjectName(QStringLiteral("anatomyVolumeEditor"));
    anatomyEditor_->setWindowMode();
    anatomyEditor_->setValueRange(-1024, 3071);
    if (TRenderWindow* view = GetRenderWindow()) anatomyEditor_->setTransferFunction(view->GetTransferPoints());
    if (row)
      row->addWidget(anatomyEditor_);
    else
      ui->widgetVolumeOptions->layout()->addWidget(anatomyEditor_);
    connect(anatomyEditor_.data(), &ShadeWidget::colorsChanged, this,
            &TfrmMainForm::WizardVolumeOptionsWidgetForAnatomyChange);
  }
  // The wizard's curve editor is a hidden child: no panel places it, the slot reads it.
  if (!wizardShadeWidget_) {
    wizardShadeWidget_ = new ShadeWidget(0, this);
    wizardShadeWidget_->setObjectName(QStringLiteral("wizardVolumeEditor"));
    wizardShadeWidget_->hide();
    wizardShadeWidget_->setValueRange(-1024, 3071);
    if (TRenderWindow* view = GetRenderWindow()) wizardShadeWidget_->setTransferFunction(view->GetTransferPoints());
    connect(wizardShadeWidget_.data(), &ShadeWidget::colorsChanged, this,
            &TfrmMainForm::WizardVolumeOptionsWidgetChange);
  }
  if (mainToolbar) mainToolbar->RefreshVolumeTemplates();
}

void TfrmMainForm::ShowVolumeOptions(bool /*checked*/) {
  if (!volumeOptionsHost_) volumeOptionsHost_ = new MainWindowVolumeOptionsHost(this);
  if (volumeOptionsToolBox) {
    QWidget* frame = volumeOptionsToolBox->GetFrame();
    if (frame && frame->isVisible()) return;
  } else {
    volumeOptionsToolBox = HostOf(volumeOptionsHost_)->MakePanel();
  }
  volumeOptionsToolBox->ShowToolBox(300, 280, -1, -1);
  volumeOptionsToolBox->show();
}

void TfrmMainForm::RefreshVolumeOptions() {
  if (closingDown) return;
  if (volumeOptionsToolBox) volumeOptionsToolBox->UpdateFromRenderWindow();
  TRenderWindow* view = GetRenderWindow();
  if (anatomyEditor_ && view) {
    anatomyEditor_->setTransferFunction(view->GetTransferPoints());
    anatomyEditor_->invalidateShade();
  }
}

void TfrmMainForm::WizardVolumeOptionsWidgetForAnatomyChange() {
  if (anatomyEditor_) anatomyEditor_->applyWindow(nullptr);
}

ShadeWidget* TfrmMainForm::GetAnatomyEditor() const { return anatomyEditor_.data(); }

ShadeWidget* TfrmMainForm::GetWizardVolumeEditor() const { return wizardShadeWidget_.data(); }

// The wizard editor's transfer function goes to the 3D view (and the layout's second 3D view);
// the surface step only previews, every other step keeps the change in the wizard's current
// template, so that its preset button brings it back.
void TfrmMainForm::WizardVolumeOptionsWidgetChange() {
  ShadeWidget* editor = wizardShadeWidget_.data();
  TRenderWindow* view = closingDown ? nullptr : GetRenderWindow();
  if (!editor || !view) return;
  const std::vector<TransferFunctionPoint> function = editor->transferFunction();
  if (function.size() < 2) return;
  const bool released = editor->isReleased();
  TVolumeOptionsToolBox::ApplyEditedFunction(view, function, released);
  MainWindowVolumeOptionsHost* host = volumeOptionsHost_ ? HostOf(volumeOptionsHost_) : nullptr;
  if (TRenderWindow* second = host ? host->GetSecondRenderWindow() : nullptr)
    TVolumeOptionsToolBox::ApplyEditedFunction(second, function, released);
  const int layout = tLayoutManager ? tLayoutManager->GetLayoutType() : 0;
  if (layout != _WIZARD_GENERATE_SURFACE && !wizardTemplatePath.isEmpty() && presenter3D_)
    presenter3D_->SaveVolumeTemplate(wizardTemplatePath);
}

void TfrmMainForm::AddVolumeOptionsEntries(QMenu* menu) {
  if (!menu) return;
  QAction* options = menu->addAction(tr("3D Options..."));
  options->setObjectName(QStringLiteral("volumeOptionsAction"));
  connect(options, &QAction::triggered, this, [this] { ShowVolumeOptions(true); });
  QAction* background = menu->addAction(tr("Background Color..."));
  background->setObjectName(QStringLiteral("backgroundColorAction"));
  connect(background, &QAction::triggered, this, &TfrmMainForm::showBackColorPickingWidget);
}
