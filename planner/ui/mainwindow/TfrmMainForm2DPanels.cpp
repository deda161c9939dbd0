// TfrmMainForm: the wiring of the 2D view panels.  The panoramic panel's buttons open the
// panorama's render-mode and thickness menus and step its height; its offset row moves the
// panoramic curve.  The slides panel's buttons switch the slides' arrangement and open their
// render-mode, thickness and spacing menus; its implant-layout row tilts the cross sections.  The
// two rows are the same commands as the "Panoramic frame" sliders and show what the frame does.
#include "ResourcePaths.h"
#include "TfrmMainForm.h"

#include "TCPRToolbar.h"
#include "TControl3DCollection.h"
#include "TDentalCoordinate.h"
#include "TImageType.h"
#include "TMPRToolbar.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPanoramicFrameSliders.h"
#include "TPresenterWindow2D.h"
#include "TVLButton.h"
#include "TSimpleLogger.h"
#include "TVLSettingsSlider.h"
#include "Ui_TfrmMainFormClass.h"

#include "DataFolder.h"
#include "DisconnectSignals.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPixmap>

#include <cmath>
#include <vector>

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The slider rows sit in the first (empty) row of their host.
void AddToHost(QWidget* host, QWidget* row) {
  if (!host || !row) return;
  QLayout* outer = host->layout();
  auto* inner = outer && outer->count() > 0 ? qobject_cast<QBoxLayout*>(outer->itemAt(0)->layout()) : nullptr;
  if (inner) inner->addWidget(row);
  else if (outer) outer->addWidget(row);
}

// A row that shows and moves what the frame holds: it has a caption but no settings entry of its
// own, the frame keeps the value.
TVLSettingsSlider* MakeRow(QWidget* host, int range, const QString& caption) {
  auto* row = new TVLSettingsSlider(host);
  row->setStored(false);
  row->SetLabelText(caption);
  row->setMinimum(-range);
  row->setMaximum(range);
  row->setPageStep(5);
  row->setSingleStep(1);
  row->setValueSilently(0);
  AddToHost(host, row);
  return row;
}

QPixmap KitPixmap(const char* name) {
  return QPixmap(ResourceVLFolder() + QString::fromLatin1(name));
}

// The view bar a pane made for itself (the panorama's TCPRToolbar, a plane pane's TMPRToolbar).
template <class Bar>
Bar* ViewBarOf(QWidget* pane) {
  return pane ? pane->findChild<Bar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void TfrmMainForm::Prepare2DViewPanels() {
  if (!ui || !ui->vl2DPnl || panel2DPrepared_) return;
  panel2DPrepared_ = true;
  // The panels' buttons are the view bars' commands: the panoramic bar's for the panoramic row,
  // the bar of the slides' pane for the slides' rows.  The panes and their bars live as long as
  // the layouts, so they are looked up once.
  panoramicViewBar_ = ViewBarOf<TCPRToolbar>(GetPanoramicPane());
  slidesViewBar_ = tLayoutManager ? ViewBarOf<TMPRToolbar>(tLayoutManager->GetPresenterWindow(CORONAL, true)) : nullptr;

  // The view titles: a double click changes the layout.
  for (TClickLabel* title : {ui->lblCPRTop, ui->lblCrossTop}) {
    title->setToolTip(tr("Double Click to Change Layout"));
    connect(title, &TClickLabel::doubleClicked, this, &TfrmMainForm::FullScreenDoubleClick);
  }

  // Icons and tool tips.
  const QString eye = QStringLiteral("18px/eye-18px.png");
  const QString thickness = QStringLiteral("18px/measurethickness-18px");
  const QString spacing = QStringLiteral("18px/measuredistance-18px");
  const struct {
    TVLButton* button;
    QString icon;
    const char* tip;
  } dressed[] = {
      {ui->cprPlusBtn, QStringLiteral("18px/plus18px.png"), QT_TR_NOOP("Increase Panorama Height")},
      {ui->cprMinusBtn, QStringLiteral("18px/minus18px.png"), QT_TR_NOOP("Decrease Panorama Height")},
      {ui->cprMPRBtn, eye, QT_TR_NOOP("MPR")},
      {ui->cprThickBtn, thickness, QT_TR_NOOP("Th.")},
      {ui->csMPRBtn, eye, QT_TR_NOOP("MPR")},
      {ui->csMPRBtnFullScreen, eye, QT_TR_NOOP("MPR")},
      {ui->csThickBtn, thickness, nullptr},
      {ui->csThickBtnFullScreen, thickness, nullptr},
      {ui->csSpacingBtn, spacing, nullptr},
      {ui->csSpacingBtnFullScreen, spacing, nullptr},
  };
  for (const auto& entry : dressed) {
    entry.button->SetIcon(entry.icon, false);
    if (entry.tip) entry.button->setToolTip(tr(entry.tip));
  }
  ui->cprPlusBtn->show();
  ui->cprMinusBtn->show();

  // The render-mode menus pop up at once on press; the slides' menu serves both of their rows.
  const struct {
    TVLButton* button;
    TMPRToolbar* bar;
  } modeButtons[] = {{ui->cprMPRBtn, panoramicViewBar_}, {ui->csMPRBtn, slidesViewBar_},
                     {ui->csMPRBtnFullScreen, slidesViewBar_}};
  for (const auto& entry : modeButtons) {
    if (!entry.bar) continue;
    entry.button->setMenu(entry.bar->GetModeMenu());
    entry.button->setPopupMode(QToolButton::InstantPopup);
  }
  // The bars tell the panel buttons from their own by the sender: the thickness and spacing menus
  // open below the panel button, and "cprPlusBtn" raises the panorama.
  if (panoramicViewBar_) {
    connect(ui->cprThickBtn, &QAbstractButton::clicked, panoramicViewBar_, &TMPRToolbar::thicknessClick);
    for (TVLButton* button : {ui->cprPlusBtn, ui->cprMinusBtn})
      connect(button, &QAbstractButton::clicked, panoramicViewBar_, &TCPRToolbar::cprHeightClicked);
  } else {
    GlobalLog("Prepare2DViewPanels: the panorama has no view bar; its panel buttons stay idle");
  }
  if (slidesViewBar_) {
    for (TVLButton* button : {ui->csThickBtn, ui->csThickBtnFullScreen})
      connect(button, &QAbstractButton::clicked, slidesViewBar_, &TMPRToolbar::thicknessClick);
    for (TVLButton* button : {ui->csSpacingBtn, ui->csSpacingBtnFullScreen})
      connect(button, &QAbstractButton::clicked, slidesViewBar_, &TMPRToolbar::spacingClick);
  } else {
    GlobalLog("Prepare2DViewPanels: the slides have no view bar; their panel buttons stay idle");
  }
  // A render-mode or thickness change shows or hides the slab marks of the slab views in the
  // other views (after the bar has applied it).
  const auto syncSlabMarks = [this] {
    OnSlabChanged();
    RedrawAllViews();
  };
  for (TMPRToolbar* bar : {static_cast<TMPRToolbar*>(panoramicViewBar_), slidesViewBar_})
    if (bar)
      for (QMenu* menu : {bar->GetModeMenu(), bar->GetThicknessMenu()})
        connect(menu, &QMenu::triggered, this, syncSlabMarks);

  // The switch-view buttons are connected by the window arrangement, which renews their one
  // connection on every pass; until the first pass they are connected here.
  for (TVLButton* button : {ui->switchViewBtn, ui->switchViewLowerBtn, ui->switchView2Btn, ui->switchView2LowerBtn,
                            ui->switchView3Btn, ui->switchView3LowerBtn}) {
    vl::kit::DisconnectOwnSignals(button);
    connect(button, &QAbstractButton::clicked, this, &TfrmMainForm::switchViewClicked);
  }

  // The slider rows: the panoramic curve's offset and the cross sections' tilt.
  // Their captions are those of the "Panoramic frame" sliders they mirror.
  offsetSettingsSlider_ = MakeRow(ui->offsetSettingsPnl, TPanoramicFrameSliders::kOffsetRange,
                                  TPanoramicFrameSliders::tr("Offset of panoramic curve"));
  implantLayoutSlider_ = MakeRow(ui->sectionSettingsNormalPnl, TPanoramicFrameSliders::kTiltRange,
                                 TPanoramicFrameSliders::tr("Rotate"));
  // A move the command refuses or stops short of shows where the frame really is.
  connect(offsetSettingsSlider_, &TVLSettingsSlider::valueChanged, this, [this](int value) {
    offsetSettingsSliderChanged(value);
    if (frameSliders_) offsetSettingsSlider_->setValueSilently(frameSliders_->GetOffset());
  });
  connect(implantLayoutSlider_, &TVLSettingsSlider::valueChanged, this, [this](int value) {
    implantLayoutSliderChanged(value);
    if (frameSliders_) implantLayoutSlider_->setValueSilently(frameSliders_->GetTilt());
  });
  // What moves the frame elsewhere (wheel, keys, the other sliders, a reset) shows in the rows.
  if (TDentalCoordinate* frame = GetDentalFrame()) {
    connect(frame, &TDentalCoordinate::offsetChanged, offsetSettingsSlider_,
            [this](double offset) { offsetSettingsSlider_->setValueSilently(static_cast<int>(std::lround(offset))); });
    connect(frame, &TDentalCoordinate::tiltChanged, implantLayoutSlider_, [this](double tilt) {
      implantLayoutSlider_->setValueSilently(static_cast<int>(std::lround(tilt / kRadiansPerDegree)));
    });
  }
  if (crossSectionPane_)
    connect(crossSectionPane_, &TPresenterWindow2D::implantLayoutSliderValue, implantLayoutSlider_,
            &TVLSettingsSlider::setValueSilently);
  Apply2DPanelHandles();
}

void TfrmMainForm::switchViewClicked(bool /*checked*/) {
  const QString name = sender() ? sender()->objectName() : QString();
  int arrangement = slidesArrangement_;
  if (name == QLatin1String("switchViewBtn") || name == QLatin1String("switchViewLowerBtn")) arrangement = 5;
  else if (name == QLatin1String("switchView2Btn") || name == QLatin1String("switchView2LowerBtn")) arrangement = 0;
  else if (name == QLatin1String("switchView3Btn") || name == QLatin1String("switchView3LowerBtn")) arrangement = 3;
  slidesArrangement_ = arrangement;
  if (!tLayoutManager) return;
  // 0 stands for the orthogonal views; the strip's title reads it.
  tLayoutManager->crossSectionCount = arrangement;
  tLayoutManager->implantLayoutType = arrangement == 0 ? _LAYOUT_IMPLANT_ORTHO : _LAYOUT_IMPLANT_SLIDES;
  // A maximised view stays maximised across the switch; the slides are laid out again for the
  // count (as a column when the slides pane is the maximised one).
  tLayoutManager->SetLayoutType(tLayoutManager->implantLayoutType, true);
  if (arrangement != 0) tLayoutManager->ShowCrossSectionsForCurrentLayout();
}

void TfrmMainForm::Apply2DPanelHandles() {
  if (!ui || !ui->hideCPRBtn || !tLayoutManager) return;
  ui->hideCPRBtn->setPixmap(KitPixmap(tLayoutManager->panoramicPanelShown ? "treeview-arrow-down.png"
                                                                          : "treeview-arrow.png"));
  // The slides grow with the up arrow and shrink with the down arrow, as far as they go.
  ui->showCSBtn->setVisible(!tLayoutManager->crossSectionPanelExpanded);
  ui->hideCSBtn->setVisible(tLayoutManager->crossSectionPanelShown);
}
