/*
 * Lets the user try out a background as a bottom and a top colour, held as a pending pair of
 * colour names, before it is kept. A preset or a colour of one's own fills the pair and goes
 * through ShowBackground, which touches the views only. Confirming hands the pair to the main
 * window, while cancelling reads the settings again and hands those colours over instead. Both
 * then close the panel, and closing runs through closeEvent and closeWidget to ForgetPanel, so the
 * main window lets go of its pointer.
 */
#include "TBackColorPickerToolbox.h"

#include "ColourChooser.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TRenderWindow.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"
#include "xKelmoCAD.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kGroup = QStringLiteral("Volume");
const QString kBottomKey = QStringLiteral("Background_Color");
const QString kTopKey = QStringLiteral("Background_Color_2");

// Cells of the six presets in the form's grid.
constexpr int kPresetRow[6] = {3, 3, 4, 4, 5, 5};
// Read together with kPresetRow: preset 3 lands in row 4, column 1, so the buttons run left to
// right, two to a row.
constexpr int kPresetColumn[6] = {0, 1, 0, 1, 0, 1};

// Paints a button as a small picture of its preset. The gradient runs from y 0 to y 1, so stop 0
// is the top colour: the first preset fades from #f0f0f0 above to #323232 below. Equal colours,
// such as #808080 twice, give a plain fill.
QString PresetStyle(const TBackColorPickerToolbox::Preset& preset) {
  const QString top = QString::fromLatin1(preset.top);
  const QString bottom = QString::fromLatin1(preset.bottom);
  const QString background =
      top == bottom ? top
                    : QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)").arg(top, bottom);
  return QStringLiteral("TVLButton { background-color: %1; border: 1px solid white;}").arg(background);
}

}  // namespace

// Each entry is top first, then bottom, whereas ShowBackground and setBackgroundColor take the
// bottom first. The order must match kPresetRow, kPresetColumn and colorButtons, which share the
// index.
const TBackColorPickerToolbox::Preset TBackColorPickerToolbox::kPresets[6] = {
    {"#f0f0f0", "#323232"}, {"#808080", "#808080"}, {"#323232", "#f0f0f0"},
    {"#464646", "#464646"}, {"#ffffff", "#ffffff"}, {"#000000", "#000000"}};

TBackColorPickerToolbox::TBackColorPickerToolbox(TfrmMainForm* window)
    : TVLToolBoxWidget(window), window_(window) {
  setObjectName(QStringLiteral("backColorPicker"));
  BuildForm();
  SetTitle(tr("BACKGROUND COLOR"));
  SetFrameResizable(false);
  // Apply keeps what is stored until a preset or a colour of one's own is chosen.
  pendingBottom = ReadSettingColor(kGroup, kBottomKey, QColor(Qt::black)).name();
  // name() keeps the colour as #rrggbb, so the fallback becomes "#a0a0a4". The fallbacks here and
  // in cancel() must stay equal, or an unset background would differ between the two.
  pendingTop = ReadSettingColor(kGroup, kTopKey, QColor(160, 160, 164)).name();
}

TBackColorPickerToolbox::~TBackColorPickerToolbox() { ForgetPanel(); }

// Builds the widgets by hand on a child form. The heading takes grid row 2, the presets rows 3 to
// 5, the wide button row 6 and the two closing buttons row 7.
void TBackColorPickerToolbox::BuildForm() {
  auto* form = new QWidget(this);
  form->setObjectName(QStringLiteral("backColorPickerForm"));
  form->setWindowTitle(QStringLiteral("Form"));
  form->resize(273, 300);
  // The id selector keeps the transparent background to the form itself, while the white text
  // reaches the widgets inside it; the heading label overrides that with its own colour.
  form->setStyleSheet(QStringLiteral("#backColorPickerForm { background: transparent; } QWidget { color: white; }"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(form);
  auto* gridLayout_2 = new QGridLayout(form);
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  auto* gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout_2->addLayout(gridLayout, 0, 0);

  auto* heading = new QWidget(form);
  heading->setObjectName(QStringLiteral("widget"));
  auto* verticalLayout_2 = new QVBoxLayout(heading);
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  auto* verticalLayout = new QVBoxLayout();
  verticalLayout->setSpacing(2);
  label = new QLabel(tr("Select background color"), heading);
  label->setObjectName(QStringLiteral("label"));
  label->setStyleSheet(QStringLiteral("color: #ff8c3c;"));
  label_2 = new QLabel(heading);
  label_2->setObjectName(QStringLiteral("label_2"));
  // One pixel high with a top border, this empty label serves as the line under the heading.
  label_2->setFixedHeight(1);
  label_2->setStyleSheet(QStringLiteral("border-top: 1px solid #ff8c3c;"));
  verticalLayout->addWidget(label);
  verticalLayout->addWidget(label_2);
  verticalLayout_2->addLayout(verticalLayout);
  gridLayout->addWidget(heading, 2, 0, 1, 2);

  for (int i = 0; i < 6; ++i) {
    auto* button = new TVLButton(form);
    button->setObjectName(QStringLiteral("colorButton%1").arg(i + 1));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setStyleSheet(PresetStyle(kPresets[i]));
    gridLayout->addWidget(button, kPresetRow[i], kPresetColumn[i]);
    // All six buttons share one slot, which finds the preset by comparing the sender with
    // colorButtons.
    connect(button, &QAbstractButton::clicked, this, &TBackColorPickerToolbox::colorButtonClicked);
    colorButtons[i] = button;
  }

  createBackgroundBtn = new TVLButton(form);
  createBackgroundBtn->setObjectName(QStringLiteral("createBackgroundBtn"));
  createBackgroundBtn->setText(tr("Create your own background"));
  createBackgroundBtn->setFixedHeight(32);
  gridLayout->addWidget(createBackgroundBtn, 6, 0, 1, 2);

  const QString kit = ResourceVLFolder();
  cancelBtn = new TVLButton(form);
  cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
  cancelBtn->setFixedHeight(32);
  cancelBtn->SetIcon(kit + "/18px/cancel18px.png", true);
  cancelBtn->SetText(tr("Cancel"), Qt::ToolButtonTextBesideIcon);
  gridLayout->addWidget(cancelBtn, 7, 0);
  applyBtn = new TVLButton(form);
  applyBtn->setObjectName(QStringLiteral("applyBtn"));
  applyBtn->setFixedHeight(32);
  applyBtn->SetIcon(kit + "ok.png", true);
  applyBtn->SetText(tr("Apply"), Qt::ToolButtonTextBesideIcon);
  gridLayout->addWidget(applyBtn, 7, 1);
  for (TVLButton* button : {createBackgroundBtn, cancelBtn, applyBtn}) button->ApplyStyle();
  // The kit style gives its own size policy: the two text buttons share the last row.
  for (TVLButton* button : {cancelBtn, applyBtn}) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  connect(createBackgroundBtn, &QAbstractButton::clicked, this, &TBackColorPickerToolbox::setCustomBackgroundColor);
  connect(cancelBtn, &QAbstractButton::clicked, this, &TBackColorPickerToolbox::cancel);
  connect(applyBtn, &QAbstractButton::clicked, this, &TBackColorPickerToolbox::confirmColorChange);
}

TVLButton* TBackColorPickerToolbox::PresetButton(int index) const {
  // An index outside 0 to 5 gives null instead of reading past the array.
  return index >= 0 && index < 6 ? colorButtons[index] : nullptr;
}

// Previews a pair without touching the pending names or the settings. The view takes channels from
// 0 to 1, so #808080 goes in as about 0.502 three times.
void TBackColorPickerToolbox::ShowBackground(const QColor& bottom, const QColor& top) {
  if (TRenderWindow* view = window_ ? window_->GetRenderWindow() : nullptr) {
    view->SetBackgroundColors(bottom.redF(), bottom.greenF(), bottom.blueF(), top.redF(), top.greenF(), top.blueF());
    view->Render();
  }
  // Outside the check above, so the CAD side gets the colours even without a main window or 3D
  // view.
  xKelmoCAD::Instance().SetBackgroundColors(bottom, top);
}

// Works only as a slot: in a direct call sender() is null, matches no button, and nothing changes.
void TBackColorPickerToolbox::colorButtonClicked() {
  for (int i = 0; i < 6; ++i) {
    if (sender() != colorButtons[i]) continue;
    pendingTop = QString::fromLatin1(kPresets[i].top);
    pendingBottom = QString::fromLatin1(kPresets[i].bottom);
    ShowBackground(QColor(pendingBottom), QColor(pendingTop));
    return;
  }
}

void TBackColorPickerToolbox::setCustomBackgroundColor() {
  const QColor chosen = vl::kit::ChooseColour(QColor(Qt::white));
  // A cancelled dialog gives an invalid colour: the view and the pending pair stay.
  if (!chosen.isValid()) return;
  // One colour in both places makes a plain background.
  pendingTop = pendingBottom = chosen.name();
  ShowBackground(chosen, chosen);
}

// Takes over the pending pair and passes it on, bottom first. Without a main window only the
// applied names change.
void TBackColorPickerToolbox::confirmColorChange() {
  appliedTop = pendingTop;
  appliedBottom = pendingBottom;
  if (window_) {
    window_->setBackgroundColor(QColor(appliedBottom), QColor(appliedTop));
    if (TRenderWindow* view = window_->GetRenderWindow()) view->Render();
  }
  // Comes last because closing ends in ForgetPanel and may be the end of the panel.
  close();
}

// Undoes a preview by reading the settings afresh, which works because ShowBackground never writes
// them. The pending pair is left as it was.
void TBackColorPickerToolbox::cancel() {
  const QColor bottom = ReadSettingColor(kGroup, kBottomKey, QColor(Qt::black));
  const QColor top = ReadSettingColor(kGroup, kTopKey, QColor(160, 160, 164));
  if (window_) {
    window_->setBackgroundColor(bottom, top);
    if (TRenderWindow* view = window_->GetRenderWindow()) view->Render();
  }
  close();
}

// May run several times for one panel, from closeWidget and again from the destructor. The
// comparison with this keeps it from clearing a reference to another picker.
void TBackColorPickerToolbox::ForgetPanel() {
  // While the main window goes (it drops the global first) its members are no longer there.
  if (window_ && window_ == frmmainform && window_->GetBackColorPicker() == this) window_->ForgetBackColorPicker();
}

void TBackColorPickerToolbox::closeWidget() {
  ForgetPanel();
  TVLToolBoxWidget::closeWidget();
}

// Brings a plain close(), as used by Apply and Cancel, onto the same path as closeWidget, so the
// reference is dropped either way.
void TBackColorPickerToolbox::closeEvent(QCloseEvent* event) {
  closeWidget();
  TVLToolBoxWidget::closeEvent(event);
}
