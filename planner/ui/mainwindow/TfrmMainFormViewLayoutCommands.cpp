// TfrmMainForm: the commands that choose a layout or change how the views look: the layout
// entries, the maximising double click on a view title, the cross-section switches, showing or
// hiding the 3D view, the thin slab, background colours, the surface threshold preview, the
// threshold overlay of the slices and the window values shared between the slice panes.
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "T2DProvider.h"
#include "TBackColorPickerToolbox.h"
#include "TControl3DCollection.h"
#include "TDentalCoordinate.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TMainToolbar.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TVLStyleDialog.h"
#include "TVLViewerToolbar.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "Ui_TLabelBorderPanel.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include <algorithm>
#include <cstring>

namespace {

// The image type a title stands for: the pane titles, then the seven view-title strips (strip 1
// the coronal view, 2 the sagittal, 3 and 4 the axial, 5 to 7 the panorama); -1 for another
// sender.
int TitleImageType(const Ui_TfrmMainFormClass& ui, const QObject* title,
                   const std::array<QLabel*, TfrmMainForm::kViewTitlePanelCount>& strips) {
  if (!title) return -1;
  if (title == ui.lbl3DTop) return IMAGE_3D;
  if (title == ui.lblSuperpositionTop) return AXIAL;
  if (title == ui.lblCPRTop) return CPR;
  if (title == ui.lblCrossTop) return CORONAL;
  static constexpr int kStripTypes[TfrmMainForm::kViewTitlePanelCount] = {CORONAL, SAGITTAL, AXIAL, AXIAL,
                                                                          CPR,     CPR,      CPR};
  for (int i = 0; i < TfrmMainForm::kViewTitlePanelCount; ++i)
    if (strips[static_cast<size_t>(i)] && title == strips[static_cast<size_t>(i)]) return kStripTypes[i];
  return -1;
}

// The children of the 3D panel's button strip that show and hide with it: only those whose
// exact class is the kit button or a plain widget (spacers and labels keep their state).
std::vector<QWidget*> StripButtons(QWidget* strip) {
  std::vector<QWidget*> out;
  if (!strip) return out;
  for (QObject* child : strip->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget) continue;
    const char* name = widget->metaObject()->className();
    if (std::strcmp(name, TVLButton::staticMetaObject.className()) == 0 ||
        std::strcmp(name, QWidget::staticMetaObject.className()) == 0)
      out.push_back(widget);
  }
  return out;
}

}  // namespace

// ---- layout entries ------------------------------------------------------------------------------

void TfrmMainForm::set3DLayout() {
  if (tLayoutManager) tLayoutManager->Set3DLayout();
}

void TfrmMainForm::setMPRLayout() {
  if (tLayoutManager) tLayoutManager->SetMPRLayout();
}

void TfrmMainForm::setTMJLayout() {
  if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_TMJ);
}

void TfrmMainForm::setCephalometryLayout() {
  if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_CEPHALOMETRY);
}

// With an airway curve the airway layout, else its wizard; the current one stays as it is.
void TfrmMainForm::setAirwaysLayout() {
  if (!tLayoutManager) return;
  const bool curve = tItem3DCollection && tItem3DCollection->FindItemOfKind(_CPR_CURVE, _SAGITTAL_CPR_CURVE);
  const int type = curve ? _LAYOUT_AIRWAYS : _WIZARD_AIRWAYS;
  if (tLayoutManager->GetLayoutType() == type) return;
  tLayoutManager->SetLayoutType(type);
}

// The implant layout lies along the dental panoramic curve: without one the layout stays.
void TfrmMainForm::setImplantLayout() {
  if (!tItem3DCollection || !tItem3DCollection->FindItemOfKind(_CPR_CURVE, _DENTAL_CPR_CURVE)) {
    vl::MessageRequest warning;
    warning.kind = vl::MessageKind::Warning;
    warning.parent = this;
    warning.title = tr("Warning");
    warning.text = tr("Implant Layout requires Panoramic curve.");
    vl::ShowMessage(warning);
    return;
  }
  if (tLayoutManager) tLayoutManager->SetLayoutType(tLayoutManager->implantLayoutType);
}

void TfrmMainForm::OpenPanoramicLayout(int subType, int layoutType) {
  if (!tLayoutManager || !tItem3DCollection || !tItem3DCollection->FindItemOfKind(_CPR_CURVE, subType)) return;
  if (tControl3DCollection) tControl3DCollection->EnableDentalControl();
  tLayoutManager->SetLayoutType(layoutType);
  if (TDentalCoordinate* frame = GetDentalFrame()) {
    const int index = frame->GetCurrentIndex();
    frame->UpdateCrossSections(index < 0 ? 0 : index, true);
  }
  if (TPresenterWindow* pano = tLayoutManager->GetPresenterWindow(CPR, false)) pano->RenderFullQuality();
  tLayoutManager->Draw();
}

void TfrmMainForm::openCPRLayout() { OpenPanoramicLayout(_DENTAL_CPR_CURVE, _LAYOUT_DENTAL_CPR); }

void TfrmMainForm::openCustomCPRLayout() { OpenPanoramicLayout(_FREE_CPR_CURVE, _LAYOUT_CUSTOM_CPR); }

// ---- maximising a view ---------------------------------------------------------------------------

void TfrmMainForm::FullScreenDoubleClick() {
  if (!ui || !tLayoutManager) return;
  std::array<QLabel*, kViewTitlePanelCount> strips{};
  for (int i = 0; i < kViewTitlePanelCount; ++i) strips[static_cast<size_t>(i)] = GetViewTitle(i);
  const QObject* title = sender();
  const int imageType = TitleImageType(*ui, title, strips);
  if (imageType < 0) return;
  // The cross-section strip's title decides whether the panoramic layouts keep the 3D view.
  if (title == ui->lblCrossTop) tLayoutManager->SetShow3DForCPR(tLayoutManager->HasFullScreenWindow() ? 1 : 0, true);
  // No visible window of the type clears the maximised state.
  tLayoutManager->ToggleFullScreen(tLayoutManager->GetPresenterWindow(imageType, false));
  // The next switch to this layout brings the maximised view back from here.
  WriteSettingInt(QStringLiteral("LayoutSettings"),
                  QStringLiteral("Layout_FullScreen_%1").arg(tLayoutManager->GetLayoutType()),
                  tLayoutManager->HasFullScreenWindow() ? imageType : -1);
}

// ---- cross sections ------------------------------------------------------------------------------

void TfrmMainForm::cs6x1Clicked() {
  if (tLayoutManager) tLayoutManager->ShowCrossSectionsForCurrentLayout();
}

// ---- the 3D view ---------------------------------------------------------------------------------

void TfrmMainForm::ShowHide3D() {
  if (!tLayoutManager) return;
  TLayoutManager& layouts = *tLayoutManager;
  const int type = layouts.GetLayoutType();
  TPresenterWindow* window3D = layouts.GetPresenterWindow(IMAGE_3D, false);
  const bool shown = window3D && window3D->isVisible();
  switch (type) {
    case _LAYOUT_IMPLANT_SLIDES:
      layouts.SetShow3DForCPR(layouts.GetPresenterWindow(AXIAL, false) ? 1 : 0, false);
      layouts.SetLayoutType(_LAYOUT_IMPLANT_SLIDES);
      if (ui && ui->showHideVolume3DWidget) ui->showHideVolume3DWidget->show();
      break;
    case _LAYOUT_DRAW_PANORAMIC:
    case _LAYOUT_DENTAL_CPR:
    case _LAYOUT_CUSTOM_CPR:
      layouts.SetShow3DForCPR(shown ? 0 : 1, false);
      layouts.SetLayoutType(type);
      if (ui) {
        for (QWidget* button : StripButtons(ui->vl3DPnlButtons)) button->setVisible(!shown);
        if (ui->showHideVolume3DWidget) ui->showHideVolume3DWidget->show();
      }
      break;
    case _WIZARD_STL_REGISTRATION:
      layouts.SetShow3DForCPR(shown ? 0 : 1, true);
      layouts.ArrangeWindows();
      AfterLayoutChange();
      layouts.Draw();
      break;
    case _LAYOUT_3D:
      layouts.SetMPRLayout();
      break;
    default:
      layouts.Set3DLayout();
      break;
  }
  if (ui && ui->showHideVolume3D) ui->showHideVolume3D->setChecked(layouts.show3DForCPRLayouts != 0);
}

void TfrmMainForm::showHideVolume3DClicked() { ShowHide3D(); }

void TfrmMainForm::Set3DButtonsVisibility(int visible, int showTools) {
  if (!ui) return;
  std::vector<QWidget*> buttons = StripButtons(ui->vl3DPnlButtons);
  // Hiding the strip but keeping the tools: only the first eight (the presets and the view
  // buttons) go; the tool buttons after them keep their state.
  constexpr size_t kStripHead = 8;
  if (visible == 0 && showTools != 0 && buttons.size() > kStripHead) buttons.resize(kStripHead);
  for (QWidget* button : buttons) button->setVisible(visible != 0);
}

void TfrmMainForm::Toggle3D() {
  TRenderWindow* window = GetRenderWindow();
  if (!window) return;
  window->SetVolumeVisible(window->IsVolumeVisible() ? 0 : 1);
  window->RenderInteractive();
  RefreshVisibleWindows();
}

// ---- thin slab -----------------------------------------------------------------------------------

void TfrmMainForm::toggleThinslab() {
  QObject* from = sender();
  QAction* thinSlabAction = viewerToolbar ? viewerToolbar->ThinSlabAction() : nullptr;
  QAbstractButton* thinSlabToggle = mainToolbar ? mainToolbar->ThinSlabToggle() : nullptr;
  const bool thinSlab = from && (from == thinSlabAction || from == thinSlabToggle);
  QAction* sectionalAction = viewerToolbar ? viewerToolbar->freeModeAction : nullptr;
  const bool sectional = from && ((ui && from == ui->btnThinSlab) || from == sectionalAction);
  if (!thinSlab && !sectional) return;
  if (tItem3DCollection) tItem3DCollection->ClearMode();
  TRenderWindow* window = GetRenderWindow();
  // While the CAD module runs the sectional view opens over the CAD view; the planner's 3D view
  // need not be there.
  if (sectional && xKelmoCAD::Instance().IsCreated()) {
    EndSectionalView();
    bool on = false;
    if (auto* action = qobject_cast<QAction*>(from)) on = action->isChecked();
    else if (auto* button = qobject_cast<QAbstractButton*>(from)) on = !button->isCheckable() || button->isChecked();
    if (on) StartSectionalView();
    return;
  }
  if (!tLayoutManager || !window || !tLayoutManager->Get3DPresenterWindow()) return;
  // Either switch ends a sectional view that is on; the sectional entry starts a new one.
  EndSectionalView();
  if (thinSlab) {
    // The slab lies along the panoramic curve: only the layouts with a panorama have one.
    const int type = tLayoutManager->GetLayoutType();
    const bool panoramic = type == _LAYOUT_DRAW_PANORAMIC || type == _LAYOUT_DENTAL_CPR || type == _LAYOUT_CUSTOM_CPR ||
                           type == _LAYOUT_IMPLANT_SLIDES || type == _LAYOUT_IMPLANT_ORTHO;
    if (!panoramic) return;
    bool on = false;
    if (auto* action = qobject_cast<QAction*>(from)) on = action->isChecked();
    else if (auto* button = qobject_cast<QAbstractButton*>(from)) on = button->isChecked();
    // The thin slab and the sectional view exclude each other.
    if (on && sectionalAction) sectionalAction->setChecked(false);
    if (tItem3DCollection) tItem3DCollection->SetCPRThinSlab(on ? 1 : 0);
  } else {
    bool on = false;
    if (auto* action = qobject_cast<QAction*>(from)) on = action->isChecked();
    else if (auto* button = qobject_cast<QAbstractButton*>(from)) on = !button->isCheckable() || button->isChecked();
    // The sectional view ends the thin slab.
    if (on && thinSlabAction) thinSlabAction->setChecked(false);
    if (tItem3DCollection) tItem3DCollection->SetCPRThinSlab(0);
    if (on) StartSectionalView();
  }
  OnChangeItemCount(0);
  window->ResetCameraClippingRange();
  tLayoutManager->Draw();
  Start3DViewHighQualityTimer();
}

// ---- background colours --------------------------------------------------------------------------

void TfrmMainForm::setBackgroundColor(QColor first, QColor second) {
  WriteSettingColor(QStringLiteral("Volume"), QStringLiteral("Background_Color"), first);
  WriteSettingColor(QStringLiteral("Volume"), QStringLiteral("Background_Color_2"), second);
  if (TRenderWindow* window = GetRenderWindow())
    window->SetBackgroundColors(first.redF(), first.greenF(), first.blueF(), second.redF(), second.greenF(),
                                second.blueF());
  xKelmoCAD::Instance().SetBackgroundColors(first, second);
  // The caller renders (the colour panel renders once after it stored the pair).
}

TBackColorPickerToolbox* TfrmMainForm::GetBackColorPicker() const { return backColorPicker_.data(); }

void TfrmMainForm::ForgetBackColorPicker() { backColorPicker_ = nullptr; }

void TfrmMainForm::showBackColorPickingWidget() {
  if (backColorPicker_) {
    // Closing deletes the frame and the panel with it; the panel forgets itself here.
    TBackColorPickerToolbox* open = backColorPicker_.data();
    backColorPicker_ = nullptr;
    open->close();
    return;
  }
  backColorPicker_ = new TBackColorPickerToolbox(this);
  backColorPicker_->ShowToolBox(240, 450, -1, -1);
}

// ---- threshold overlays and the surface threshold preview ----------------------------------------

std::vector<TWidget2D*> TfrmMainForm::SliceViewsOf(bool includeHidden) const {
  std::vector<TWidget2D*> views;
  if (!tLayoutManager) return views;
  for (int type : {AXIAL, CORONAL, SAGITTAL}) {
    TPresenterWindow* window = tLayoutManager->GetPresenterWindow(type, includeHidden);
    if (!window) continue;
    const int count = window->GetWidget2DCount();
    for (int i = 0; i < count; ++i)
      if (TWidget2D* view = window->GetWidget2DAt(i)) views.push_back(view);
  }
  return views;
}

void TfrmMainForm::ShowThresholdOverlay(int low, int high) {
  for (TWidget2D* view : SliceViewsOf(false))
    if (T2DProvider* provider = view->GetProvider()) provider->SetThresholdOverlay(1, low, high);
  if (!tLayoutManager) return;
  tLayoutManager->ReloadSlices();
  tLayoutManager->QuickDraw();
}

void TfrmMainForm::ClearThresholdOverlay() {
  for (TWidget2D* view : SliceViewsOf(true))
    if (T2DProvider* provider = view->GetProvider()) provider->SetThresholdOverlay(0, 0, 0);
  // The surface step's preview in the 3D view ends with the tint.
  if (TRenderWindow* window = GetRenderWindow()) window->SetSurfacePreview(0, 0);
  if (!tLayoutManager) return;
  tLayoutManager->ReloadSlices();
  tLayoutManager->Draw();
}

void TfrmMainForm::SurfaceThresholdChange(int value) {
  // The slider's own value (a decimal row reports its position, not the threshold).
  const int threshold = surfaceThresholdSlider_ ? static_cast<int>(surfaceThresholdSlider_->value()) : value;
  const int upper = rawData_ ? rawData_->GetScalarHigh() : threshold;
  ShowThresholdOverlay(threshold, upper);
  // The 3D view previews the surface the threshold would give.
  if (TRenderWindow* window = GetRenderWindow()) {
    window->SetSurfacePreview(TRenderWindow::kSurfacePreviewIso, threshold);
    window->RenderInteractive();
  }
}

// ---- window values shared by the slice panes -----------------------------------------------------

void TfrmMainForm::SyncWindowValues(TWidget2D* view) {
  if (!view || !tLayoutManager) return;
  TWidget2D* axial = GetSliceView(AXIAL);
  double width = 0;
  double level = 0;
  std::vector<int> targets;
  if (view == axial) {
    axial->GetWindowLevel(width, level);
    targets = {CORONAL, SAGITTAL};
  } else {
    TWidget2D* coronal = GetSliceView(CORONAL);
    if (!coronal) return;
    coronal->GetWindowLevel(width, level);
    targets = {AXIAL};
  }
  for (int type : targets) {
    TPresenterWindow* window = tLayoutManager->GetPresenterWindow(type, true);
    if (!window) continue;
    for (int i = 0; i < window->GetWidget2DCount(); ++i)
      if (TWidget2D* target = window->GetWidget2DAt(i)) target->SetWindowLevel(width, level);
    window->RenderFullQuality();
  }
  tLayoutManager->Draw();
  if (panoContrastSlider) panoContrastSlider->setValueSilently(static_cast<int>(width));
  if (panoBrightnessSlider) panoBrightnessSlider->setValueSilently(static_cast<int>(level));
}
