// The two 2D view panels of the main window's form: `vl2DPnl` frames the panoramic view with its
// button row and the host of the offset slider row, `pnlVL2DSlides` frames the cross-section
// slides with two interchangeable button rows (full-screen and normal) and the hosts of the
// implant-layout slider row.  The form only builds the trees; the main window gives the buttons
// their icons, menus and connections and fills the slider hosts, the layout manager covers the
// placeholders `vl2DPnlInner` and `pnlVL2DSlidesInner` with view windows and floats the panels.
#include "Ui_TfrmMainFormClass.h"

#include "MainFormStyles.h"
#include "MainFormWidgets.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

using vl::form::kNoLimit;
// ViewButton uses this as both minimum and maximum in each direction, which makes the buttons
// fixed squares. The button rows' heights of 49, 50 and 82 are written out separately and leave
// room for 32, so a larger side means revisiting them.
constexpr int kViewButtonSide = 32;
// The cross-section column's two button rows: the buttons (49) and the slider row (28 and its
// bottom margin).
constexpr int kSlidesButtonsHeight = 49 + 33;

using vl::form::kTransparent;
using vl::form::kWhiteLabelWithToolTip;
using vl::form::kWhiteText;
using vl::form::kWhiteUnderlinedLabel;

// The panoramic panel's own rules: white lines over a transparent ground.
const char* const kPanoramicRuleTop = "color: white;\n\tbackground-color: transparent;\nborder-top: 1px solid white; \n";
const char* const kPanoramicRuleBottom =
    "color: white;\n\tbackground-color: transparent;\nborder-bottom: 1px solid white; \n";

// Matches the panel by object name, so the dark ground is painted once, on the panel; a plain
// QWidget rule would darken each child again on top of it.
const char* const kPanoramicPanelStyle =
    "QWidget#vl2DPnl\n{\n\tcolor: white;\n\t\n\t/*border: 1px solid white;*/\n\n\tbackground-color: rgba(0, 0, 0, "
    "92%);\n}\n";
const char* const kPanoramicButtonsStyle = "QWidget#vl2DPnlButtons\n{\n\tbackground-color: transparent;\n}";
// Every descendant of the slides panel is transparent; only the panel itself is dark.
const char* const kSlidesPanelStyle =
    "QWidget\n{\n\tbackground: transparent;\n}\n\nQWidget#pnlVL2DSlides\n{\n\tbackground-color: rgba(0, 0, 0, "
    "92%);\n\t/*border: 0.5px solid #e6e6e6;*/\n}";
// More specific than the panel's bare QWidget rule, so it wins for this one widget and also takes
// away its border.
const char* const kSlidesButtonsStyle =
    "QWidget#pnlVL2DSlidesButtons\n{\n\tbackground-color: transparent;\n\tborder: none;\n}";

// Returns the pointer with its own type, so a widget can be created, named and stored in one
// expression without a cast. The names matter beyond lookup: the style sheets above select by
// `#name`, and renaming a widget without its sheet drops the rule with no error.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A one-pixel-high rule label.
QLabel* Rule(QWidget* parent, const char* name, const char* style) {
  auto* rule = Named(new QLabel(parent), name);
  // Minimum and maximum agree on one pixel, so the line keeps its height when the panel is
  // stretched, while its width follows the column.
  rule->setMinimumSize(0, 1);
  rule->setMaximumSize(kNoLimit, 1);
  rule->setStyleSheet(QString::fromLatin1(style));
  return rule;
}

// Sets neither checkable state, font nor style, so these stay as TVLButton has them unless the
// caller changes them, as switchViewBtn does.
TVLButton* ViewButton(QWidget* parent, const char* name) {
  auto* button = Named(new TVLButton(parent), name);
  button->setMinimumSize(kViewButtonSide, kViewButtonSide);
  button->setMaximumSize(kViewButtonSide, kViewButtonSide);
  return button;
}

// The section buttons of the normal row carry the default family at 11 points.
TVLButton* SectionButton(QWidget* parent, const char* name) {
  TVLButton* button = ViewButton(parent, name);
  button->setFont(vl::form::ViewButtonFont());
  return button;
}

// Serves two kinds of layout: one constructed with a widget is already installed on it, while one
// constructed without a parent still has to go through addLayout(). The four margins follow Qt's
// order of left, top, right, bottom.
template <typename L>
L* Box(L* layout, int spacing, int left, int top, int right, int bottom) {
  layout->setSpacing(spacing);
  layout->setContentsMargins(left, top, right, bottom);
  return layout;
}

// Grows sideways only. One on each side of a slider host centres it in the space left over; a
// single one at the end of a row keeps the buttons to the left.
QSpacerItem* ExpandingSpacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// A slider host: a fixed or minimum size and one empty nested row for the slider rows.
QWidget* SliderHost(QWidget* parent, const char* name, int nestedSpacing) {
  // The caller sets the size, since the three hosts differ: two are fixed at 200 x 28 and the
  // third stretches. The nested row is not returned; it is the first item of the host's layout.
  auto* host = Named(new QWidget(parent), name);
  auto* outer = Box(new QHBoxLayout(host), 0, 0, 0, 0, 0);
  auto* inner = new QHBoxLayout();
  inner->setSpacing(nestedSpacing);
  outer->addLayout(inner);
  return host;
}

}  // namespace

// Expects `pnlParent` to exist and creates the widgets that retranslate2DViewPanels() writes to,
// so it has to run first. Both panels follow one scheme from top to bottom: line, title row, line,
// view placeholder, buttons. Each ends up hidden.
void Ui_TfrmMainFormClass::setup2DViewPanels(QMainWindow* window) {
  (void)window;
  // Panel 9: the panoramic view.
  vl2DPnl = Named(new QWidget(pnlParent), "vl2DPnl");
  vl2DPnl->setStyleSheet(QString::fromLatin1(kPanoramicPanelStyle));
  auto* panoramicOuter = Box(new QVBoxLayout(vl2DPnl), 0, 0, 0, 0, 0);
  auto* panoramicColumn = Box(new QVBoxLayout(), 0, 0, 0, 0, 0);
  // Nested layouts are attached before they are filled, so from here on whatever is added to the
  // column is at once laid out in the panel.
  panoramicOuter->addLayout(panoramicColumn);

  upper2DViewLine = Rule(vl2DPnl, "upper2DViewLine", kPanoramicRuleTop);
  panoramicColumn->addWidget(upper2DViewLine);

  auto* panoramicTitleRow = Box(new QHBoxLayout(), 0, 10, 0, 10, 1);
  panoramicColumn->addLayout(panoramicTitleRow);
  lblCPRTop = Named(new TClickLabel(vl2DPnl), "lblCPRTop");
  // The Expanding width lets the title take the whole row, which pushes the small handle label to
  // the right edge.
  lblCPRTop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  lblCPRTop->setMinimumSize(0, 30);
  lblCPRTop->setMaximumSize(kNoLimit, 30);
  lblCPRTop->setFont(vl::form::PanelTitleFont());
  lblCPRTop->setStyleSheet(QString::fromLatin1(kWhiteLabelWithToolTip));
  panoramicTitleRow->addWidget(lblCPRTop);
  auto* panoramicHandleColumn = Box(new QVBoxLayout(), 0, 0, 0, 0, 0);
  panoramicTitleRow->addLayout(panoramicHandleColumn);
  hideCPRBtn = Named(new TClickLabel(vl2DPnl), "hideCPRBtn");
  // Lower than the 30 pixels of the title beside it, so the title alone decides the height of the
  // row.
  hideCPRBtn->setMinimumSize(0, 13);
  hideCPRBtn->setMaximumSize(kNoLimit, 13);
  hideCPRBtn->setStyleSheet(QString::fromLatin1(kWhiteText));
  panoramicHandleColumn->addWidget(hideCPRBtn);

  lower2DViewLine = Rule(vl2DPnl, "lower2DViewLine", kPanoramicRuleBottom);
  panoramicColumn->addWidget(lower2DViewLine);

  auto* panoramicViewColumn = Box(new QVBoxLayout(), 0, 0, 0, 0, 0);
  panoramicColumn->addLayout(panoramicViewColumn);
  vl2DPnlInner = Named(new QWidget(vl2DPnl), "vl2DPnlInner");
  // The one part of the panel that expands vertically: it receives the height that the lines, the
  // title and the 50 pixel button row leave. The minimum of 20 keeps it from collapsing to nothing
  // in a low panel.
  vl2DPnlInner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  vl2DPnlInner->setMinimumSize(0, 20);
  // The returned pointer is not needed, as the layout is owned by the widget it was constructed
  // with. It stays empty here.
  Box(new QVBoxLayout(vl2DPnlInner), 0, 0, 0, 0, 0);
  panoramicViewColumn->addWidget(vl2DPnlInner);
  auto* panoramicButtonsColumn = Box(new QVBoxLayout(), 0, 0, 0, 0, 0);
  panoramicViewColumn->addLayout(panoramicButtonsColumn);

  vl2DPnlButtons = Named(new QWidget(vl2DPnl), "vl2DPnlButtons");
  vl2DPnlButtons->setStyleSheet(QString::fromLatin1(kPanoramicButtonsStyle));
  auto* panoramicButtonsLayout = Box(new QVBoxLayout(vl2DPnlButtons), 0, 0, 0, 0, 0);
  label_19 = Rule(vl2DPnlButtons, "label_19", kPanoramicRuleTop);
  panoramicButtonsLayout->addWidget(label_19);
  widget_2 = Named(new QWidget(vl2DPnlButtons), "widget_2");
  widget_2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // With the row fixed at 50 and no vertical margins, the 32 pixel buttons are centred with (50 -
  // 32) / 2 = 9 pixels above and below.
  widget_2->setMinimumSize(0, 50);
  widget_2->setMaximumSize(kNoLimit, 50);
  auto* panoramicRowOuter = Box(new QHBoxLayout(widget_2), 0, 0, 0, 0, 0);
  auto* panoramicRow = Box(new QHBoxLayout(), 5, 10, 0, 10, 0);
  panoramicRowOuter->addLayout(panoramicRow);
  cprMPRBtn = ViewButton(widget_2, "cprMPRBtn");
  panoramicRow->addWidget(cprMPRBtn);
  cprThickBtn = ViewButton(widget_2, "cprThickBtn");
  panoramicRow->addWidget(cprThickBtn);
  cprPlusBtn = ViewButton(widget_2, "cprPlusBtn");
  panoramicRow->addWidget(cprPlusBtn);
  cprMinusBtn = ViewButton(widget_2, "cprMinusBtn");
  panoramicRow->addWidget(cprMinusBtn);
  // This spacer and the one after the slider host grow equally, so the host floats in the middle
  // of the space right of the buttons, not in the middle of the panel.
  panoramicRow->addItem(ExpandingSpacer());
  offsetSettingsPnl = SliderHost(widget_2, "offsetSettingsPnl", 6);
  offsetSettingsPnl->setFixedSize(200, 28);
  offsetSettingsPnl->setStyleSheet(QString::fromLatin1(kTransparent));
  panoramicRow->addWidget(offsetSettingsPnl);
  panoramicRow->addItem(ExpandingSpacer());
  panoramicButtonsLayout->addWidget(widget_2);
  panoramicButtonsColumn->addWidget(vl2DPnlButtons);
  // The arrangement places the panel; it stays out of the host's layout until shown there.
  vl2DPnl->hide();

  // Panel 10: the cross-section slides.
  pnlVL2DSlides = Named(new QWidget(pnlParent), "pnlVL2DSlides");
  // The slides panel expands vertically, so it takes spare height wherever it is laid out; the
  // panoramic panel sets no such policy.
  pnlVL2DSlides->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  pnlVL2DSlides->setStyleSheet(QString::fromLatin1(kSlidesPanelStyle));
  auto* slidesOuter = Box(new QVBoxLayout(pnlVL2DSlides), 0, 0, 0, 0, 1);
  auto* slidesColumn = Box(new QVBoxLayout(), 0, 0, 0, 0, 0);
  slidesOuter->addLayout(slidesColumn);

  upperLine2DViewSlides = Rule(pnlVL2DSlides, "upperLine2DViewSlides", kWhiteUnderlinedLabel);
  slidesColumn->addWidget(upperLine2DViewSlides);

  auto* slidesTitleRow = Box(new QHBoxLayout(), 5, 10, 0, 10, 0);
  slidesColumn->addLayout(slidesTitleRow);
  lblCrossTop = Named(new TClickLabel(pnlVL2DSlides), "lblCrossTop");
  lblCrossTop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  lblCrossTop->setMinimumSize(0, 30);
  lblCrossTop->setMaximumSize(kNoLimit, 30);
  lblCrossTop->setFont(vl::form::PanelTitleFont());
  lblCrossTop->setStyleSheet(QString::fromLatin1(kWhiteLabelWithToolTip));
  slidesTitleRow->addWidget(lblCrossTop);
  // Two clickable labels are stacked in this column, and the form hides neither of them; which one
  // is seen is decided elsewhere.
  auto* slidesHandleColumn = Box(new QVBoxLayout(), 0, 0, 2, 0, 2);
  slidesTitleRow->addLayout(slidesHandleColumn);
  showCSBtn = Named(new TClickLabel(pnlVL2DSlides), "showCSBtn");
  showCSBtn->setStyleSheet(QString::fromLatin1(kWhiteText));
  slidesHandleColumn->addWidget(showCSBtn);
  hideCSBtn = Named(new TClickLabel(pnlVL2DSlides), "hideCSBtn");
  hideCSBtn->setStyleSheet(QString::fromLatin1(kWhiteText));
  slidesHandleColumn->addWidget(hideCSBtn);

  lowerLine2DViewSlides = Rule(pnlVL2DSlides, "lowerLine2DViewSlides", kWhiteUnderlinedLabel);
  slidesColumn->addWidget(lowerLine2DViewSlides);

  pnlVL2DSlidesInner = Named(new QWidget(pnlVL2DSlides), "pnlVL2DSlidesInner");
  // Takes the height left by the title and the button area. Unlike the panoramic placeholder it
  // has no minimum, so in a low panel it can shrink away completely.
  pnlVL2DSlidesInner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* slidesInnerLayout = Box(new QHBoxLayout(pnlVL2DSlidesInner), 0, 0, 0, 0, 0);
  auto* slidesInnerRow = new QHBoxLayout();
  slidesInnerRow->setSpacing(0);
  slidesInnerLayout->addLayout(slidesInnerRow);
  slidesColumn->addWidget(pnlVL2DSlidesInner);

  widget_6 = Named(new QWidget(pnlVL2DSlides), "widget_6");
  // Maximum keeps the button area from growing past its size hint, so spare height goes to the
  // slides above. A hidden row leaves the layout, and the area then shrinks to the row still
  // shown.
  widget_6->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* buttonArea = Box(new QVBoxLayout(widget_6), 0, 0, 0, 0, 0);
  label_26 = Rule(widget_6, "label_26", kWhiteUnderlinedLabel);
  buttonArea->addWidget(label_26);
  auto* buttonRows = Box(new QVBoxLayout(), 0, 10, 0, 10, 0);
  buttonArea->addLayout(buttonRows);

  // The full-screen row: the slider host floats centred right of the buttons.
  fullScreen2DSlidesPnl = Named(new QWidget(widget_6), "fullScreen2DSlidesPnl");
  fullScreen2DSlidesPnl->setMinimumSize(0, 49);
  fullScreen2DSlidesPnl->setMaximumSize(kNoLimit, 49);
  auto* fullRowOuter = Box(new QHBoxLayout(fullScreen2DSlidesPnl), 0, 0, 0, 0, 0);
  // The right margin of 30 belongs to this row alone and comes on top of the 10 that `buttonRows`
  // leaves on each side.
  auto* fullRow = Box(new QHBoxLayout(), 5, 0, 0, 30, 0);
  fullRowOuter->addLayout(fullRow);
  switchView3Btn = ViewButton(fullScreen2DSlidesPnl, "switchView3Btn");
  fullRow->addWidget(switchView3Btn);
  switchViewBtn = ViewButton(fullScreen2DSlidesPnl, "switchViewBtn");
  switchViewBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  switchViewBtn->setFont(vl::form::BaseFont());
  switchViewBtn->setStyleSheet(QString::fromLatin1(kWhiteText));
  fullRow->addWidget(switchViewBtn);
  switchView2Btn = ViewButton(fullScreen2DSlidesPnl, "switchView2Btn");
  fullRow->addWidget(switchView2Btn);
  // The two rows hold separate widgets for the same settings, here and in csMPRBtn below. An icon,
  // a menu, a connection or a checked state given to one does not reach its twin and must be set
  // on both.
  csMPRBtnFullScreen = ViewButton(fullScreen2DSlidesPnl, "csMPRBtnFullScreen");
  fullRow->addWidget(csMPRBtnFullScreen);
  csThickBtnFullScreen = ViewButton(fullScreen2DSlidesPnl, "csThickBtnFullScreen");
  fullRow->addWidget(csThickBtnFullScreen);
  csSpacingBtnFullScreen = ViewButton(fullScreen2DSlidesPnl, "csSpacingBtnFullScreen");
  fullRow->addWidget(csSpacingBtnFullScreen);
  fullRow->addItem(ExpandingSpacer());
  sectionSettingsFullPnl = SliderHost(fullScreen2DSlidesPnl, "sectionSettingsFullPnl", 5);
  // A fixed width is possible here because the full-screen row is wide; the normal row's host sets
  // only a minimum.
  sectionSettingsFullPnl->setFixedSize(200, 28);
  fullRow->addWidget(sectionSettingsFullPnl);
  fullRow->addItem(ExpandingSpacer());
  buttonRows->addWidget(fullScreen2DSlidesPnl);

  // The normal rows: the six buttons, and under them the slider host across the column (the
  // column is as narrow as the side panel, too narrow for both in one row).
  pnlVL2DSlidesButtons = Named(new QWidget(widget_6), "pnlVL2DSlidesButtons");
  // The height has to cover both rows: the buttons need 5 + 32 + 5 = 42 of their 49 pixels, and
  // the slider row needs 28 + 5 = 33. As the maximum is the same, a taller slider would be
  // squeezed unless the constant grows too.
  pnlVL2DSlidesButtons->setMinimumSize(0, kSlidesButtonsHeight);
  pnlVL2DSlidesButtons->setMaximumSize(kNoLimit, kSlidesButtonsHeight);
  pnlVL2DSlidesButtons->setStyleSheet(QString::fromLatin1(kSlidesButtonsStyle));
  auto* normalRowOuter = Box(new QVBoxLayout(pnlVL2DSlidesButtons), 0, 0, 0, 0, 0);
  auto* normalRow = Box(new QHBoxLayout(), 5, 0, 5, 0, 5);
  normalRowOuter->addLayout(normalRow);
  // No top margin: the 5 pixels under the button row already separate the two. The side margins
  // keep the slider off the edges of the column.
  auto* sliderRow = Box(new QHBoxLayout(), 0, 5, 0, 5, 5);
  normalRowOuter->addLayout(sliderRow);
  switchView3LowerBtn = ViewButton(pnlVL2DSlidesButtons, "switchView3LowerBtn");
  normalRow->addWidget(switchView3LowerBtn);
  switchViewLowerBtn = ViewButton(pnlVL2DSlidesButtons, "switchViewLowerBtn");
  switchViewLowerBtn->setStyleSheet(QString::fromLatin1(kWhiteText));
  normalRow->addWidget(switchViewLowerBtn);
  switchView2LowerBtn = ViewButton(pnlVL2DSlidesButtons, "switchView2LowerBtn");
  normalRow->addWidget(switchView2LowerBtn);
  // These three go through SectionButton for their font, while their full-screen counterparts keep
  // the font they inherit.
  csMPRBtn = SectionButton(pnlVL2DSlidesButtons, "csMPRBtn");
  normalRow->addWidget(csMPRBtn);
  csThickBtn = SectionButton(pnlVL2DSlidesButtons, "csThickBtn");
  normalRow->addWidget(csThickBtn);
  csSpacingBtn = SectionButton(pnlVL2DSlidesButtons, "csSpacingBtn");
  normalRow->addWidget(csSpacingBtn);
  // Keeps the buttons to the left. Six of them with five gaps take 6 * 32 + 5 * 5 = 217 pixels, so
  // a 200 pixel slider host beside them would need a column of more than 400.
  normalRow->addItem(ExpandingSpacer());
  sectionSettingsNormalPnl = SliderHost(pnlVL2DSlidesButtons, "sectionSettingsNormalPnl", 6);
  sectionSettingsNormalPnl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Just a lower limit of 100 pixels: together with the Expanding policy the slider uses the full
  // width of the column, whatever that is.
  sectionSettingsNormalPnl->setMinimumSize(100, 28);
  sliderRow->addWidget(sectionSettingsNormalPnl);
  buttonRows->addWidget(pnlVL2DSlidesButtons);
  slidesColumn->addWidget(widget_6);
  pnlVL2DSlides->hide();
}

// Safe to repeat for a change of language as far as the form goes, but it also overwrites the
// captions of icon buttons, so a text set at run time has to be set again afterwards.
void Ui_TfrmMainFormClass::retranslate2DViewPanels() {
  const QString dots = QCoreApplication::translate("TfrmMainFormClass", "...");
  lblCPRTop->setText(QCoreApplication::translate("TfrmMainFormClass", "2D VIEW"));
  hideCPRBtn->setText(dots);
  // The list must hold pointers of one type for the loop to compile. It mixes both rows:
  // switchViewLowerBtn gets the dots, while its full-screen twin switchViewBtn gets words below.
  for (TVLButton* button : {cprMPRBtn, cprThickBtn, cprPlusBtn, cprMinusBtn, csMPRBtnFullScreen,
                            csThickBtnFullScreen, csSpacingBtnFullScreen, switchViewLowerBtn})
    button->setText(dots);
  lblCrossTop->setText(QCoreApplication::translate("TfrmMainFormClass", "2D VIEW SLIDES"));
  showCSBtn->setText(dots);
  hideCSBtn->setText(dots);
  // The label is held to one pixel in height, so this text cannot be read on screen.
  upperLine2DViewSlides->setText(QCoreApplication::translate("TfrmMainFormClass", "TextLabel"));
  lowerLine2DViewSlides->setText(QCoreApplication::translate("TfrmMainFormClass", "TextLabel"));
  switchViewBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Switch view"));
  // The four outer switch buttons carry single letters: b and a in the full-screen row, d and c in
  // the normal one. The lettering runs against the order on screen, where the 3 button stands left
  // of the 2 button.
  switchView3Btn->setText(QCoreApplication::translate("TfrmMainFormClass", "b"));
  switchView2Btn->setText(QCoreApplication::translate("TfrmMainFormClass", "a"));
  switchView3LowerBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "d"));
  switchView2LowerBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "c"));
  // Empty texts are set as they are, without a translation.
  for (QLabel* rule : {upper2DViewLine, lower2DViewLine, label_19, label_26}) rule->setText(QString());
  // Only the normal row's section buttons are left without text; their full-screen counterparts
  // received the dots above.
  for (TVLButton* button : {csMPRBtn, csThickBtn, csSpacingBtn}) button->setText(QString());
}
