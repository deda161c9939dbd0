/*
 * Turns the panel's buttons and slider into a consistent cutting state and shows it through the
 * cursors of the presenter windows. Choosing a target or a marking mode follows one path: cancel
 * the current selection, set the buttons, adjust the slider, update the captions, then refresh the
 * cursors. The refresh reads the buttons and the slider back, so it has to come last. Closing and
 * destroying the panel meet in one routine that detaches it from the main window.
 */
#include "TSculptingWidget.h"

#include "TLayoutManager.h"
#include "TPresenterWindow.h"
#include "TVLSettingsSlider.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"
#include "Ui_sculptingWidgetUI.h"

#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QLayout>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// Slider settings for one cutting target: unit label, limits, and the value set each time that
// target is chosen.
struct BrushRange {
  const char* unit;
  int minimum;
  int maximum;
  int value;
};
// Volume: the brush's diameter in screen pixels; scans: its diameter in millimetres.
constexpr BrushRange kVolumeBrush{"%", 3, 200, 100};
constexpr BrushRange kScanBrush{"mm.", 1, 40, 10};
constexpr int kBrushPageStep = 10;
constexpr int kBrushSingleStep = 2;

void SetIconBeside(TVLButton* button, const char* icon) {
  button->SetIcon(QString::fromLatin1(icon), false);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->ApplyStyle();
}

// Every presenter window of the layout, 2D and 3D, in list order.
const std::vector<TPresenterWindow*>* PresenterWindows() {
  // Null until the main window and its layout manager exist; the callers then leave the cursors
  // alone.
  if (!frmmainform || !frmmainform->tLayoutManager) return nullptr;
  return &frmmainform->tLayoutManager->presenterWindows;
}

void ResetWindowCursors() {
  if (const auto* windows = PresenterWindows())
    for (TPresenterWindow* window : *windows)
      if (window) window->unsetCursor();
}

}  // namespace

TSculptingWidget::TSculptingWidget(QWidget* parent)
    : TVLToolBoxWidget(parent), form(std::make_unique<Ui_sculptingWidgetUI>()) {
  setObjectName(QStringLiteral("TSculptingWidget"));
  form->setupUi(this);
  setMouseTracking(true);

  Ui_sculptingWidgetUI& ui = *form;
  SetIcons();
  // setChecked does not emit clicked, so checking a button in code, here or in the slots below,
  // does not run the slots connected to it.
  ui.btnSculptBySettingPoints->setChecked(true);
  connect(ui.btnImportScans, &QAbstractButton::clicked, this, [] {
    if (frmmainform) frmmainform->LoadSTLObject();
  });
  connect(ui.btnDicomCutting, &QAbstractButton::clicked, this, &TSculptingWidget::setObjectCuttingMode);
  connect(ui.btnObjectCutting, &QAbstractButton::clicked, this, &TSculptingWidget::setObjectCuttingMode);
  connect(ui.btnSculptBySettingPoints, &QAbstractButton::clicked, this, &TSculptingWidget::setPointMode);
  connect(ui.btnBrushMode, &QAbstractButton::clicked, this, &TSculptingWidget::setBrushMode);
  // Deselecting resets every window's cursor; the brush cursor comes back after it.
  connect(ui.btnReset, &QAbstractButton::clicked, this, [] {
    if (frmmainform) frmmainform->cancelSculpting();
  });
  // Qt runs the slots of one signal in the order they were connected, so this line has to stay
  // below the connection to cancelSculpting.
  connect(ui.btnReset, &QAbstractButton::clicked, this, &TSculptingWidget::sldBrushSizeValueChanged);
  connect(ui.btnInvert, &QAbstractButton::clicked, this, [] {
    if (frmmainform) frmmainform->inverSculpting();
  });
  connect(ui.btnSculpt, &QAbstractButton::clicked, this, [] {
    if (frmmainform) frmmainform->finishSculpting();
  });

  ui.scanMouseButton->setIcon(QIcon(TButton::ImagePath(QStringLiteral("help.png"))));
  TVLButton::ApplyStyle(ui.scanMouseButton);
  ui.scanMouseButton->setText(QString());
  ui.scanMouseButton->hide();

  brushSlider = new TVLSettingsSlider;
  brushSlider->SetLabelText(tr("Brush Size"));
  brushSlider->setEnabled(false);
  connect(brushSlider, &TVLSettingsSlider::valueChanged, this, &TSculptingWidget::sldBrushSizeValueChanged);
  ui.sldBrushSizePnl->layout()->addWidget(brushSlider);

  for (QWidget* w : {static_cast<QWidget*>(ui.cuttingModeLbl), static_cast<QWidget*>(ui.cuttingModeLine),
                     static_cast<QWidget*>(ui.deselectLbl), static_cast<QWidget*>(ui.deselectLine),
                     static_cast<QWidget*>(ui.btnInvert), static_cast<QWidget*>(ui.btnSculpt),
                     static_cast<QWidget*>(ui.btnReset)})
    w->setEnabled(false);

  // Called directly, so sender() is null and the volume becomes the target. The slider must exist
  // by now, because the call sets its range.
  setObjectCuttingMode(true);

  SetTitle(tr("CUT SCAN"));
  SetFrameResizable(false);
  SetKeepContent(true);
}

TSculptingWidget::~TSculptingWidget() {
  // The frame hands the panel back before it goes (kept content), so deleting it here is safe
  // whether the panel sits in it or was embedded elsewhere.
  delete GetFrame();
  setProperty("vlDestroying", true);
  // Returns at once when the panel was closed before; otherwise the main window is released here.
  LeaveMainWindow();
}

void TSculptingWidget::SetIcons() {
  Ui_sculptingWidgetUI& ui = *form;
  SetIconBeside(ui.btnImportScans, "18px/import18px.png");
  SetIconBeside(ui.btnDicomCutting, "18px/cut18px.png");
  SetIconBeside(ui.btnObjectCutting, "18px/cut18px.png");
  SetIconBeside(ui.btnSculptBySettingPoints, "18px/settingpoints18px.png");
  SetIconBeside(ui.btnBrushMode, "18px/brush18px.png");
  SetIconBeside(ui.btnReset, "18px/cancel18px.png");
  SetIconBeside(ui.btnInvert, "18px/invert18px.png");
  SetIconBeside(ui.btnSculptWithObject, "cut-object.png");
  SetIconBeside(ui.btnSculpt, "18px/clear18px.png");
}

int TSculptingWidget::GetBrushSize() const { return int(brushSlider->value()); }

void TSculptingWidget::SetBrushSize(int size) {
  const int low = int(brushSlider->minimum());
  const int high = int(brushSlider->maximum());
  // A size of 500 becomes 200 for the volume and 40 for scans. A changed value reaches the cursors
  // through the slider's valueChanged signal.
  brushSlider->setValue(std::clamp(size, low, high));
}

bool TSculptingWidget::IsObjectCutting() const { return form->btnObjectCutting->isChecked(); }
bool TSculptingWidget::IsBrushMode() const { return form->btnBrushMode->isChecked(); }
bool TSculptingWidget::IsPointMode() const { return form->btnSculptBySettingPoints->isChecked(); }
bool TSculptingWidget::IsSculptWithObject() const {
  // A button keeps its check mark while disabled, so a mark left over from brushing the volume
  // must not count after the target or mode has changed.
  return form->btnSculptWithObject->isEnabled() && form->btnSculptWithObject->isChecked();
}

void TSculptingWidget::UpdateSectionLabels() {
  Ui_sculptingWidgetUI& ui = *form;
  repaint();
  // Set before the deletion caption is worked out below, because that caption depends on this
  // button's state.
  ui.btnSculptWithObject->setEnabled(ui.btnDicomCutting->isChecked() && ui.btnBrushMode->isChecked());
  const bool options = ui.btnReset->isEnabled() || ui.btnInvert->isEnabled();
  ui.cuttingModeLbl->setEnabled(options);
  ui.cuttingModeLine->setEnabled(options);
  const bool deletion = ui.btnSculptWithObject->isEnabled() || ui.btnSculpt->isEnabled();
  ui.deselectLbl->setEnabled(deletion);
  ui.deselectLine->setEnabled(deletion);
  repaint();
}

void TSculptingWidget::setPointMode() {
  // Switching the marking mode drops whatever is selected so far; the same happens in
  // setBrushMode.
  if (frmmainform) frmmainform->cancelSculpting();
  form->btnBrushMode->setChecked(false);
  brushSlider->setEnabled(false);
  UpdateSectionLabels();
  // With brush mode now unchecked, this call only clears the circle cursor.
  sldBrushSizeValueChanged();
}

void TSculptingWidget::setBrushMode() {
  if (frmmainform) frmmainform->cancelSculpting();
  form->btnSculptBySettingPoints->setChecked(false);
  // Reads the button instead of assuming it is on, so the slider stays disabled when the click
  // left brush mode unchecked.
  brushSlider->setEnabled(form->btnBrushMode->isChecked());
  UpdateSectionLabels();
  sldBrushSizeValueChanged();
}

void TSculptingWidget::setObjectCuttingMode(bool checked) {
  Ui_sculptingWidgetUI& ui = *form;
  if (frmmainform) {
    frmmainform->SetSculptTarget(nullptr);
    frmmainform->cancelSculpting();
  }
  // The flag belongs to the button that sent the signal, and the other button gets the opposite.
  // Any other caller is taken to speak for the volume button: a direct call with false selects the
  // scans.
  if (sender() == ui.btnObjectCutting) {
    ui.btnObjectCutting->setChecked(checked);
    ui.btnDicomCutting->setChecked(!checked);
  } else {
    ui.btnDicomCutting->setChecked(checked);
    ui.btnObjectCutting->setChecked(!checked);
  }
  ui.btnSculptBySettingPoints->setEnabled(true);
  ui.btnBrushMode->setEnabled(true);

  // Chosen from the buttons just set. A size is not carried over between targets: 150 pixels for
  // the volume would lie outside the scans' 1 to 40, so the slider restarts at 10, or at 100 when
  // going back.
  const BrushRange& range = ui.btnObjectCutting->isChecked() ? kScanBrush : kVolumeBrush;
  brushSlider->setLabel(QString::fromLatin1(range.unit));
  brushSlider->setMinimum(range.minimum);
  brushSlider->setMaximum(range.maximum);
  brushSlider->setDefaultValue(range.value);
  // The cursors are refreshed by the explicit call at the end of this method, once slider and
  // buttons agree.
  brushSlider->setValueSilently(range.value);
  brushSlider->setPageStep(kBrushPageStep);
  brushSlider->setSingleStep(kBrushSingleStep);

  brushSlider->setEnabled(ui.btnBrushMode->isChecked());
  UpdateSectionLabels();
  sldBrushSizeValueChanged();
}

QPixmap TSculptingWidget::BrushCursorPixmap(int d) {
  // For d = 10 the picture is 12 by 12 pixels, which leaves room for the one-pixel pens and the
  // half-pixel offset of the black circle.
  QPixmap pixmap(d + 2, d + 2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
  painter.setPen(QPen(Qt::black, 1));
  // drawArc counts angles in sixteenths of a degree, so 360 * 16 is a full turn. It is drawn first
  // so that the orange circle lies on top.
  painter.drawArc(QRectF(0.5, 0.5, d - 0.5, d - 0.5), 0, 360 * 16);
  painter.setPen(QPen(QColor(QStringLiteral("#F6AA37")), 1));
  painter.drawEllipse(QRectF(0, 0, d - 1, d - 1));
  return pixmap;
}

void TSculptingWidget::sldBrushSizeValueChanged() {
  // The cursors are cleared on every call, so leaving brush mode or the volume target needs no
  // further step: the early return below keeps the default cursors.
  ResetWindowCursors();
  if (!form->btnDicomCutting->isChecked() || !form->btnBrushMode->isChecked()) return;
  const QCursor cursor(BrushCursorPixmap(GetBrushSize()));  // hot spot: the centre
  if (const auto* windows = PresenterWindows()) {
    for (TPresenterWindow* window : *windows) {
      if (!window) continue;
      // A child widget's own cursor wins over its parent's, so the 2D views must drop theirs
      // before the window's circle can show above them.
      for (int i = 0; i < window->GetWidget2DCount(); ++i)
        if (TWidget2D* view = window->GetWidget2DAt(i)) view->unsetCursor();
      window->setCursor(cursor);
    }
  }
}

void TSculptingWidget::LeaveMainWindow() {
  if (leftMainWindow) return;
  // Set before the calls into the main window, so that a call coming back here from them ends at
  // once. Closing and later destroying the panel also does the work a single time.
  leftMainWindow = true;
  if (!frmmainform) return;
  frmmainform->ForgetSculptingWidget(this);
  frmmainform->cancelSculpting();
}

void TSculptingWidget::closeWidget() { LeaveMainWindow(); }

void TSculptingWidget::closeEvent(QCloseEvent* event) {
  // The main window lets go of the panel before the base class handles the event.
  closeWidget();
  TVLToolBoxWidget::closeEvent(event);
}
