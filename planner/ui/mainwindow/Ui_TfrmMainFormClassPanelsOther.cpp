// The panels of the form outside the views' frames and the wizard: distance colouring, surface
// generation, special mode and superposition control (panels 2 to 5), and the volume options bar,
// the STL registration captions and the threshold surface panel (panels 22 to 26).  Each panel is
// a direct child of pnlParent, built completely and then added to its column.
#include "MainFormStyles.h"
#include "TColorButton.h"
#include "Ui_TfrmMainFormClass.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Works for widget classes that can be constructed from a parent alone. The parent owns the
// result, so callers keep plain pointers and delete nothing. The object name is also what "#name"
// selectors in style sheets match.
template <class Widget>
Widget* Named(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A box layout of the widget with no margins and the given spacing.
template <class Layout>
Layout* BoxLayout(QWidget* widget, int spacing) {
  // Giving the widget to the constructor installs the layout, so this may be called once per
  // widget. Layouts nested inside it are created separately without a parent and passed to
  // addLayout.
  auto* layout = new Layout(widget);
  layout->setSpacing(spacing);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// Margins of a nested layout; -1 keeps the side's default (0 for a nested layout).
void KeepMargins(QLayout* layout, int left, int top, int right, int bottom) {
  // Reads the current margins first, then replaces the sides that are not negative.
  // KeepMargins(body, 10, -1, 10, 10) on a fresh nested layout yields left 10, top 0, right 10,
  // bottom 10. Zero counts as a real value, so pass -1 and not 0 to leave a side alone.
  const QMargins now = layout->contentsMargins();
  layout->setContentsMargins(left < 0 ? now.left() : left, top < 0 ? now.top() : top,
                             right < 0 ? now.right() : right, bottom < 0 ? now.bottom() : bottom);
}

// A one-pixel rule: an empty label that only draws its border.
QLabel* Rule(QWidget* parent, const char* name, const char* style) {
  // The height is pinned to one pixel and the width left free. Lines of another thickness have to
  // be built by hand, as spBottomLine is with two.
  auto* rule = Named<QLabel>(parent, name);
  rule->setMinimumSize(QSize(0, 1));
  rule->setMaximumSize(QSize(16777215, 1));
  rule->setStyleSheet(QString::fromLatin1(style));
  return rule;
}

// A bare view placeholder: a view window is laid over it, never into it.
QWidget* Placeholder(QWidget* parent, const char* name) {
  auto* placeholder = Named<QWidget>(parent, name);
  // Vertical Expanding lets the placeholder claim the height that its fixed neighbours leave.
  // SliderHost starts from this widget and overrides exactly this policy.
  placeholder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* box = BoxLayout<QHBoxLayout>(placeholder, 0);
  // Stays without items. It is made without a parent and becomes the property of box through
  // addLayout.
  auto* empty = new QHBoxLayout();
  empty->setSpacing(6);
  box->addLayout(empty);
  return placeholder;
}

// A host of a settings slider row, at least 200 pixels wide.
QWidget* SliderHost(QWidget* parent, const char* name, const char* style) {
  QWidget* host = Placeholder(parent, name);
  // Replaces the vertical Expanding set by Placeholder, so that a host inside a button row does
  // not ask for extra height.
  host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  host->setMinimumSize(QSize(200, 0));
  // Passing null leaves the host without a sheet of its own, and what its ancestors define
  // applies. specialModeSettingsPnl is built that way.
  if (style) host->setStyleSheet(QString::fromLatin1(style));
  return host;
}

// A kit button of the surface page: 32 pixels high, bounded at 32 unless `bounded` is false.
TVLButton* PageButton(QWidget* parent, const char* name, bool bounded) {
  // Vertical Fixed holds the button at its hint, raised to at least 32. Bounded buttons are
  // therefore exactly 32 high; an unbounded one becomes taller if its font or style asks for more.
  auto* button = Named<TVLButton>(parent, name);
  button->setMinimumSize(QSize(0, 32));
  if (bounded) button->setMaximumSize(QSize(16777215, 32));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setFont(vl::form::BaseFont());
  return button;
}

// The captions of the STL registration layout: bold, centred at the top.
QLabel* RegistrationCaption(QWidget* parent, const char* name) {
  auto* label = Named<QLabel>(parent, name);
  label->setFont(vl::form::CaptionBoldFont());
  // Top alignment matters when the column makes the label taller than its text: the caption then
  // stays at the upper edge instead of moving to the middle.
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

}  // namespace

// Each call appends its panel to pnlParentLayout, so the call order is the column order of panels
// 2 to 5. Panels 22 to 26 have their own method, setupSurfacePanels, which lets the panels
// numbered in between be added first. pnlParent and its layout must exist already.
void Ui_TfrmMainFormClass::setupOtherPanels(QMainWindow* window) {
  (void)window;
  setupColouringPanel();
  setupSurfacePage();
  setupSpecialModePanel();
  setupSuperpositionPanel();
}

// Panel 2: the distance colouring switch, its legend and the two grey labels under it.
void Ui_TfrmMainFormClass::setupColouringPanel() {
  using namespace vl::form;
  // The widgets are direct children of the panel or of the legend bar; the nested layouts only
  // arrange them. Ten pixels separate the sections of content, while the title and its rule touch
  // because their own layout has spacing 0.
  freeModellationPnl = Named<QWidget>(pnlParent, "freeModellationPnl");
  auto* outer = BoxLayout<QVBoxLayout>(freeModellationPnl, 0);
  auto* content = new QVBoxLayout();
  content->setSpacing(10);
  KeepMargins(content, -1, 0, -1, 0);
  auto* title = new QVBoxLayout();
  title->setSpacing(0);
  KeepMargins(title, -1, 0, -1, -1);
  label_31 = Named<QLabel>(freeModellationPnl, "label_31");
  label_31->setFont(BaseFont());
  label_31->setStyleSheet(QString::fromLatin1(kOrangeTitleDisabled));
  title->addWidget(label_31);
  label_34 = Rule(freeModellationPnl, "label_34", kOrangeRuleDisabled);
  title->addWidget(label_34);
  content->addLayout(title);
  btnShowColorDifference = Named<TVLButton>(freeModellationPnl, "btnShowColorDifference");
  btnShowColorDifference->setMinimumSize(QSize(0, 32));
  // Horizontal Expanding fills the panel's width. Vertical Fixed keeps the button at its hint, at
  // least 32 pixels, so the spare height goes to the spacer at the end of the panel.
  btnShowColorDifference->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  btnShowColorDifference->setFont(BaseFont());
  content->addWidget(btnShowColorDifference);
  auto* empty = new QVBoxLayout();
  empty->setSpacing(6);
  content->addLayout(empty);
  // The object name has to stay equal to the one in the selector below. The gradient's coordinates
  // run from 0 to 1 across the bar and scale with it: on a bar 200 pixels wide, red is at the left
  // edge, green at 100 and blue at the right edge.
  showOffsetDistanceLegend = Named<QWidget>(freeModellationPnl, "showOffsetDistanceLegend");
  showOffsetDistanceLegend->setMinimumSize(QSize(0, 20));
  showOffsetDistanceLegend->setMaximumSize(QSize(16777215, 20));
  // The selector names the bar, so the labels inside keep their own transparent background.
  showOffsetDistanceLegend->setStyleSheet(QStringLiteral(
      "QWidget#showOffsetDistanceLegend\n{\n\tbackground-color: qlineargradient(x1: 0.0, y1: 0, x2: 1, y2: 0, stop: 0 "
      "red, stop: 0.5 green, stop: 1 blue);\n}"));
  auto* legendBox = BoxLayout<QHBoxLayout>(showOffsetDistanceLegend, 0);
  auto* legendRow = new QHBoxLayout();
  legendRow->setSpacing(6);
  // Neither of the two legend labels is touched by retranslateOtherPanels, so a repeated
  // translation does not overwrite a text placed in them.
  showOffsetDistanceLegendLeft = Named<QLabel>(showOffsetDistanceLegend, "showOffsetDistanceLegendLeft");
  showOffsetDistanceLegendLeft->setStyleSheet(QString::fromLatin1(kWhiteTextTransparent));
  showOffsetDistanceLegendLeft->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
  legendRow->addWidget(showOffsetDistanceLegendLeft);
  // Takes the spare width, which pushes the two labels to the red and the blue end.
  legendRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  showOffsetDistanceLegendRight = Named<QLabel>(showOffsetDistanceLegend, "showOffsetDistanceLegendRight");
  showOffsetDistanceLegendRight->setStyleSheet(QString::fromLatin1(kWhiteTextTransparent));
  showOffsetDistanceLegendRight->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
  legendRow->addWidget(showOffsetDistanceLegendRight);
  legendBox->addLayout(legendRow);
  content->addWidget(showOffsetDistanceLegend);
  auto* bottomRow = new QHBoxLayout();
  bottomRow->setSpacing(6);
  KeepMargins(bottomRow, -1, -1, -1, 0);
  visualizationLeftBtn = Named<TClickLabel>(freeModellationPnl, "visualizationLeftBtn");
  visualizationLeftBtn->setEnabled(true);
  visualizationLeftBtn->setStyleSheet(QString::fromLatin1(kGreyClickLabel));
  bottomRow->addWidget(visualizationLeftBtn);
  visualizationRightBtn = Named<TClickLabel>(freeModellationPnl, "visualizationRightBtn");
  visualizationRightBtn->setStyleSheet(QString::fromLatin1(kGreyClickLabel));
  // Right alignment puts the text at the outer edge although the label may be wider than its text.
  // Without a spacer in this row the two labels divide the whole width between them.
  visualizationRightBtn->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
  bottomRow->addWidget(visualizationRightBtn);
  content->addLayout(bottomRow);
  outer->addLayout(content);
  // Collects the spare height below the content, so the sections stay together at the top when the
  // panel grows.
  outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  pnlParentLayout->addWidget(freeModellationPnl);
}

// Panel 3: the "Generate STL" page.
void Ui_TfrmMainFormClass::setupSurfacePage() {
  using namespace vl::form;
  generateSrfcPnl = Named<QWidget>(pnlParent, "generateSrfcPnl");
  generateSrfcPnl->setStyleSheet(QString::fromLatin1(kWhiteText));
  // Used as the parent of the widgets on this page. The layouts below nest several levels deep,
  // but they create no widgets of their own, so the widget tree stays flat.
  QWidget* const page = generateSrfcPnl;
  auto* outer = BoxLayout<QVBoxLayout>(page, 0);
  auto* body = new QVBoxLayout();
  // Sections are 10 pixels apart, and a section's own margins come on top. The filter section adds
  // 15 above, so its caption starts 10 + 15 = 25 pixels below the heading's rule.
  body->setSpacing(10);
  KeepMargins(body, 10, -1, 10, 10);

  auto* heading = new QVBoxLayout();
  heading->setSpacing(0);
  auto* headingRow = new QHBoxLayout();
  headingRow->setSpacing(0);
  label_45 = Named<QLabel>(page, "label_45");
  label_45->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  label_45->setFont(BaseFont());
  label_45->setStyleSheet(QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\n"));
  headingRow->addWidget(label_45);
  // Pushes toolButton_6 to the right edge while the title stays at the left.
  headingRow->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  toolButton_6 = Named<QToolButton>(page, "toolButton_6");
  toolButton_6->setMinimumSize(QSize(0, 15));
  toolButton_6->setMaximumSize(QSize(16777215, 15));
  toolButton_6->setStyleSheet(QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\nborder: none;\n"));
  headingRow->addWidget(toolButton_6);
  heading->addLayout(headingRow);
  label_44 = Rule(page, "label_44", "border-top: 1px solid #ff8c3c; ;\n\n");
  heading->addWidget(label_44);
  body->addLayout(heading);

  auto* filter = new QVBoxLayout();
  filter->setSpacing(0);
  KeepMargins(filter, -1, 15, -1, 15);
  label_52 = Named<QLabel>(page, "label_52");
  label_52->setFont(BaseFont());
  filter->addWidget(label_52);
  // Made with Named and not with Rule, so its height is not limited to one pixel. The border is
  // drawn at the top of a label that may be taller, which leaves some room above the button.
  // label_46, label_48 and label_50 are built the same way.
  label_53 = Named<QLabel>(page, "label_53");
  label_53->setStyleSheet(QString::fromLatin1(kWhiteRuleTop));
  filter->addWidget(label_53);
  useImageFilterBtn = PageButton(page, "useImageFilterBtn", true);
  filter->addWidget(useImageFilterBtn);
  body->addLayout(filter);

  // An empty strip of fixed height. Its layout is kept in a field, so a control can be inserted
  // later without searching for it; until then the strip still occupies its 32 pixels.
  selectTresholdPnl = Named<QWidget>(page, "selectTresholdPnl");
  selectTresholdPnl->setMinimumSize(QSize(0, 32));
  selectTresholdPnl->setMaximumSize(QSize(16777215, 32));
  selectTresholdPnlLayout = BoxLayout<QHBoxLayout>(selectTresholdPnl, 0);
  auto* thresholdEmpty = new QVBoxLayout();
  thresholdEmpty->setSpacing(6);
  selectTresholdPnlLayout->addLayout(thresholdEmpty);
  body->addWidget(selectTresholdPnl);

  auto* output = new QVBoxLayout();
  output->setSpacing(0);
  KeepMargins(output, -1, -1, -1, 0);
  auto* qualityHeading = new QHBoxLayout();
  qualityHeading->setSpacing(0);
  KeepMargins(qualityHeading, -1, 10, -1, 0);
  label_47 = Named<QLabel>(page, "label_47");
  label_47->setFont(BaseFont());
  qualityHeading->addWidget(label_47);
  qualityHeading->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  output->addLayout(qualityHeading);
  label_46 = Named<QLabel>(page, "label_46");
  label_46->setStyleSheet(QStringLiteral("border-top: 1px solid white;\n\n"));
  output->addWidget(label_46);
  auto* qualityRow = new QHBoxLayout();
  qualityRow->setSpacing(5);
  KeepMargins(qualityRow, -1, -1, -1, 25);
  // The group is not a widget and shows nothing; it only links the buttons. The page owns it, and
  // the buttons stay children of the page, since addButton takes no ownership.
  surfaceQualityGroup = new QButtonGroup(page);
  surfaceQualityGroup->setObjectName(QStringLiteral("surfaceQualityGroup"));
  surfaceQualityGroup->setExclusive(true);
  lowBtn = PageButton(page, "lowBtn", true);
  middleBtn = PageButton(page, "middleBtn", true);
  // The one page button without an upper bound, so it can become taller than its two neighbours if
  // its hint exceeds 32 pixels.
  highBtn = PageButton(page, "highBtn", false);
  for (TVLButton* button : {lowBtn, middleBtn, highBtn}) {
    button->setCheckable(true);
    // Added without an id, so Qt assigns negative ones counting down from -2: lowBtn -2, middleBtn
    // -3, highBtn -4. They are no list index; identify a button by its pointer.
    surfaceQualityGroup->addButton(button);
    qualityRow->addWidget(button);
  }
  // Has to follow the loop, because setChecked does nothing before the button is checkable. From
  // here on the exclusive group keeps exactly one quality checked: a click on the checked button
  // does not release it.
  lowBtn->setChecked(true);
  output->addLayout(qualityRow);

  auto* outputColumn = new QVBoxLayout();
  outputColumn->setSpacing(0);
  auto* saveHeading = new QVBoxLayout();
  saveHeading->setSpacing(0);
  KeepMargins(saveHeading, -1, 10, -1, -1);
  label_49 = Named<QLabel>(page, "label_49");
  label_49->setFont(BaseFont());
  saveHeading->addWidget(label_49);
  label_48 = Named<QLabel>(page, "label_48");
  label_48->setStyleSheet(QString::fromLatin1(kWhiteRuleTop));
  saveHeading->addWidget(label_48);
  outputColumn->addLayout(saveHeading);
  auto* saveColumn = new QVBoxLayout();
  saveColumn->setSpacing(5);
  saveAsBoneBtn = PageButton(page, "saveAsBoneBtn", true);
  saveAsFaceBtn = PageButton(page, "saveAsFaceBtn", true);
  saveAsGingivaBtn = PageButton(page, "saveAsGingivaBtn", true);
  // The list gives the order from top to bottom.
  for (TVLButton* button : {saveAsBoneBtn, saveAsFaceBtn, saveAsGingivaBtn}) saveColumn->addWidget(button);
  outputColumn->addLayout(saveColumn);
  auto* colourHeading = new QVBoxLayout();
  colourHeading->setSpacing(0);
  KeepMargins(colourHeading, -1, 10, -1, 0);
  label_51 = Named<QLabel>(page, "label_51");
  label_51->setFont(BaseFont());
  colourHeading->addWidget(label_51);
  label_50 = Named<QLabel>(page, "label_50");
  label_50->setStyleSheet(QString::fromLatin1(kWhiteRuleTop));
  colourHeading->addWidget(label_50);
  outputColumn->addLayout(colourHeading);
  auto* swatchRow = new QHBoxLayout();
  swatchRow->setSpacing(5);
  KeepMargins(swatchRow, -1, -1, -1, 10);
  // A group of its own, so choosing a colour does not clear the chosen quality even though both
  // sets of buttons share the page as parent.
  surfaceColourGroup = new QButtonGroup(page);
  surfaceColourGroup->setObjectName(QStringLiteral("surfaceColourGroup"));
  surfaceColourGroup->setExclusive(true);
  btnColorWhite = Named<TVLButton>(page, "btnColorWhite");
  btnColorLIghtGreen = Named<TVLButton>(page, "btnColorLIghtGreen");
  btnColorLightPink = Named<TVLButton>(page, "btnColorLightPink");
  btnColorYellow = Named<TVLButton>(page, "btnColorYellow");
  btnColorRed = Named<TVLButton>(page, "btnColorRed");
  btnColorDarkGreen = Named<TVLButton>(page, "btnColorDarkGreen");
  btnColorLightBlue = Named<TVLButton>(page, "btnColorLightBlue");
  btnColorBlue = Named<TVLButton>(page, "btnColorBlue");
  // This swatch is a QToolButton while the other nine are TVLButton, which is why the list and the
  // loop below work with the common base QAbstractButton.
  btnColorPurple = Named<QToolButton>(page, "btnColorPurple");
  btnColorGray = Named<TVLButton>(page, "btnColorGray");
  // Copies the current pointers, so it must come after the ten buttons have been created.
  const QList<QAbstractButton*> swatches = SurfaceSwatches();
  const QStringList colours = SurfaceSwatchColourNames();
  // Pairs the two lists by index: i = 1 gives btnColorLIghtGreen "lightgreen", i = 9 gives
  // btnColorGray "gray". The loop runs over the buttons, so the colour list must be at least as
  // long; otherwise colours[i] reads past its end.
  for (int i = 0; i < swatches.size(); ++i) {
    QAbstractButton* swatch = swatches[i];
    // The size is fixed, so the row sets a lower limit for the page's width: ten swatches and nine
    // gaps make 230 + 45 = 275 pixels, with the body's side margins 295.
    swatch->setMinimumSize(QSize(23, 23));
    swatch->setMaximumSize(QSize(23, 23));
    swatch->setCheckable(true);
    swatch->setStyleSheet(ColourSwatch(colours[i]));
    // No swatch is checked here, so the group starts without a selection. After the first choice
    // one of them stays checked.
    surfaceColourGroup->addButton(swatch);
    swatchRow->addWidget(swatch);
  }
  outputColumn->addLayout(swatchRow);
  btnExportSurface = Named<TVLButton>(page, "btnExportSurface");
  // Export starts disabled, and nothing in this method enables it.
  btnExportSurface->setEnabled(false);
  btnExportSurface->setMinimumSize(QSize(0, 32));
  btnExportSurface->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  btnExportSurface->setFont(BaseFont());
  outputColumn->addWidget(btnExportSurface);
  output->addLayout(outputColumn);
  body->addLayout(output);
  body->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  body->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  outer->addLayout(body);
  pnlParentLayout->addWidget(generateSrfcPnl);
}

// Gives the swatches in display order and is valid only after setupSurfacePage has created them.
// The order is shared with SurfaceSwatchColourNames: insert, remove or move an entry in both lists
// together.
QList<QAbstractButton*> Ui_TfrmMainFormClass::SurfaceSwatches() const {
  return {btnColorWhite, btnColorLIghtGreen, btnColorLightPink, btnColorYellow, btnColorRed,
          btnColorDarkGreen, btnColorLightBlue, btnColorBlue, btnColorPurple, btnColorGray};
}

// Entry i belongs to button i of SurfaceSwatches. The position counts and not the button's name:
// index 2 pairs btnColorLightPink with "pink" and index 5 pairs btnColorDarkGreen with "green".
QStringList Ui_TfrmMainFormClass::SurfaceSwatchColourNames() {
  return {"white", "lightgreen", "pink", "yellow", "red", "green", "lightblue", "blue", "purple", "gray"};
}

// Panel 4: special mode, two view placeholders side by side and the arrow row below them.
void Ui_TfrmMainFormClass::setupSpecialModePanel() {
  using namespace vl::form;
  // An outer grid with a single cell holds the grid that does the arranging. That one uses rows 1,
  // 3, 5, 6 and 7; the rows left out contain nothing and take no height.
  specialModePnl = Named<QWidget>(pnlParent, "specialModePnl");
  specialModePnl->setStyleSheet(QString::fromLatin1(kDarkPanel));
  auto* outer = new QGridLayout(specialModePnl);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout();
  grid->setSpacing(6);
  // setSpacing has just set both directions to 6, so these two calls must follow it. The result is
  // a 5-pixel gap between the placeholders and no gap between the rows.
  grid->setHorizontalSpacing(5);
  grid->setVerticalSpacing(0);
  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(0);
  KeepMargins(titleRow, 10, -1, -1, -1);
  specialModeLbl = Named<QLabel>(specialModePnl, "specialModeLbl");
  specialModeLbl->setMinimumSize(QSize(0, 30));
  specialModeLbl->setMaximumSize(QSize(16777215, 30));
  specialModeLbl->setFont(PanelTitleFont());
  specialModeLbl->setStyleSheet(QString::fromLatin1(kTransparentBare));
  titleRow->addWidget(specialModeLbl);
  // Spans both columns, like the rules and the button row. Only the two placeholders in row 5 use
  // the columns separately.
  grid->addLayout(titleRow, 1, 0, 1, 2);
  label_35 = Rule(specialModePnl, "label_35", kWhiteRuleTop);
  grid->addWidget(label_35, 3, 0, 1, 2);
  specialModeLeft = Placeholder(specialModePnl, "specialModeLeft");
  grid->addWidget(specialModeLeft, 5, 0, 1, 1);
  specialModeRight = Placeholder(specialModePnl, "specialModeRight");
  grid->addWidget(specialModeRight, 5, 1, 1, 1);

  specialModeButtonsPnl = Named<QWidget>(specialModePnl, "specialModeButtonsPnl");
  specialModeButtonsPnl->setStyleSheet(QString::fromLatin1(kTransparentBare));
  auto* buttonsBox = BoxLayout<QHBoxLayout>(specialModeButtonsPnl, 0);
  auto* buttonRow = new QHBoxLayout();
  buttonRow->setSpacing(6);
  // One spacer stands on each side of the settings host, so it floats in the free width while the
  // arrows stay at the right edge.
  buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  specialModeSettingsPnl = SliderHost(specialModeButtonsPnl, "specialModeSettingsPnl", nullptr);
  buttonRow->addWidget(specialModeSettingsPnl);
  buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  toolButton_19 = Named<QToolButton>(specialModeButtonsPnl, "toolButton_19");
  toolButton_17 = Named<QToolButton>(specialModeButtonsPnl, "toolButton_17");
  toolButton_18 = Named<QToolButton>(specialModeButtonsPnl, "toolButton_18");
  toolButton_16 = Named<QToolButton>(specialModeButtonsPnl, "toolButton_16");
  // The sequence 19, 17, 18, 16 is the order from left to right and also the order of creation,
  // which Qt uses as the default tab order. Sorting the names would change both.
  for (QToolButton* arrow : {toolButton_19, toolButton_17, toolButton_18, toolButton_16}) buttonRow->addWidget(arrow);
  buttonsBox->addLayout(buttonRow);
  grid->addWidget(specialModeButtonsPnl, 7, 0, 1, 2);
  // The rule is made after the arrow row but stands above it.
  label_36 = Rule(specialModePnl, "label_36", kWhiteRuleBottom);
  grid->addWidget(label_36, 6, 0, 1, 2);
  outer->addLayout(grid, 0, 0, 1, 1);
  pnlParentLayout->addWidget(specialModePnl);
}

// Panel 5: the superposition control view with its handles, placeholder and settings row.
void Ui_TfrmMainFormClass::setupSuperpositionPanel() {
  using namespace vl::form;
  superpositionControlViewPnl = Named<QWidget>(pnlParent, "superpositionControlViewPnl");
  QWidget* const panel = superpositionControlViewPnl;
  // If the handles fit into the title's 30 pixels, the fixed rows take 1 + 30 + 1 + 2 + 51 = 85.
  // The minimum of 200 thus guarantees the view placeholder about 115.
  panel->setMinimumSize(QSize(0, 200));
  panel->setStyleSheet(QString::fromLatin1(kDarkPanel));
  auto* column = BoxLayout<QVBoxLayout>(panel, 0);
  auto* header = new QVBoxLayout();
  header->setSpacing(0);
  KeepMargins(header, 0, 0, -1, -1);
  superpositionControlViewLineUpper = Rule(panel, "superpositionControlViewLineUpper", kWhiteRuleTop);
  header->addWidget(superpositionControlViewLineUpper);
  auto* headerRow = new QHBoxLayout();
  headerRow->setSpacing(0);
  KeepMargins(headerRow, 10, -1, 10, -1);
  lblSuperpositionTop = Named<TClickLabel>(panel, "lblSuperpositionTop");
  lblSuperpositionTop->setMinimumSize(QSize(0, 30));
  lblSuperpositionTop->setMaximumSize(QSize(16777215, 30));
  // The title claims the free width of its row, which moves the handles to the right edge.
  lblSuperpositionTop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  lblSuperpositionTop->setFont(PanelTitleFont());
  lblSuperpositionTop->setStyleSheet(QString::fromLatin1(kTransparentBare));
  headerRow->addWidget(lblSuperpositionTop);
  auto* handles = new QVBoxLayout();
  handles->setSpacing(0);
  KeepMargins(handles, -1, -1, 0, -1);
  hideMatchingUpBtn = Named<TClickLabel>(panel, "hideMatchingUpBtn");
  hideMatchingUpBtn->setMaximumSize(QSize(16777215, 13));
  hideMatchingUpBtn->setStyleSheet(QString::fromLatin1(kTransparent));
  // A pixmap set on this label is scaled to the label's size and so follows the 13-pixel height
  // limit. The second handle has neither the limit nor the scaling and shows a pixmap at its own
  // size.
  hideMatchingUpBtn->setScaledContents(true);
  handles->addWidget(hideMatchingUpBtn);
  hideMatchingDownBtn = Named<TClickLabel>(panel, "hideMatchingDownBtn");
  handles->addWidget(hideMatchingDownBtn);
  headerRow->addLayout(handles);
  header->addLayout(headerRow);
  superpositionControlViewLineLower = Rule(panel, "superpositionControlViewLineLower", kWhiteRuleTop);
  header->addWidget(superpositionControlViewLineLower);
  column->addLayout(header);
  superpositionControlViewPnlInner = Placeholder(panel, "superpositionControlViewPnlInner");
  // Set after Placeholder returns, as that helper takes no style.
  superpositionControlViewPnlInner->setStyleSheet(QString::fromLatin1(kTransparentBare));
  column->addWidget(superpositionControlViewPnlInner);
  // Two pixels high, so Rule with its fixed single pixel does not fit here.
  spBottomLine = Named<QLabel>(panel, "spBottomLine");
  spBottomLine->setMinimumSize(QSize(0, 2));
  spBottomLine->setMaximumSize(QSize(16777215, 2));
  spBottomLine->setStyleSheet(QString::fromLatin1(kWhiteRuleBottom));
  column->addWidget(spBottomLine);
  superPosButtons = Named<QWidget>(panel, "superPosButtons");
  superPosButtons->setMinimumSize(QSize(0, 51));
  superPosButtons->setMaximumSize(QSize(16777215, 51));
  superPosButtons->setStyleSheet(QString::fromLatin1(kTransparentBare));
  auto* buttonsBox = BoxLayout<QVBoxLayout>(superPosButtons, 0);
  // An extra widget between the strip and its controls. The three slider hosts and superposBtn are
  // children of this inner one, so hiding or restyling it affects them together while the strip
  // keeps its 51 pixels.
  superPosButtonsInner = Named<QWidget>(superPosButtons, "superPosButtonsInner");
  superPosButtonsInner->setStyleSheet(QString::fromLatin1(kTransparent));
  buttonsBox->addWidget(superPosButtonsInner);
  auto* innerBox = BoxLayout<QHBoxLayout>(superPosButtonsInner, 0);
  auto* settingsRow = new QHBoxLayout();
  settingsRow->setSpacing(5);
  KeepMargins(settingsRow, 10, 0, -1, -1);
  // Three such hosts stand in this row and ask for at least 200 pixels each, so the panel cannot
  // become narrower than 600 plus the button and the margins. The spacers between them give way
  // first.
  superpositionSettingsLeftPnl = SliderHost(superPosButtonsInner, "superpositionSettingsLeftPnl", kTransparent);
  settingsRow->addWidget(superpositionSettingsLeftPnl);
  settingsRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  superposBtn = Named<TVLButton>(superPosButtonsInner, "superposBtn");
  // Sets an upper bound only, so unlike the fixed bar buttons this one may be smaller than 32 by
  // 32.
  superposBtn->setMaximumSize(QSize(32, 32));
  settingsRow->addWidget(superposBtn);
  settingsRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  superpositionSettingsMiddlePnl = SliderHost(superPosButtonsInner, "superpositionSettingsMiddlePnl", kTransparent);
  settingsRow->addWidget(superpositionSettingsMiddlePnl);
  settingsRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  superpositionSettingsRightPnl = SliderHost(superPosButtonsInner, "superpositionSettingsRightPnl", kTransparent);
  settingsRow->addWidget(superpositionSettingsRightPnl);
  settingsRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  innerBox->addLayout(settingsRow);
  column->addWidget(superPosButtons);
  pnlParentLayout->addWidget(superpositionControlViewPnl);
}

// Appends panels 22 to 26 in this order to the column and needs pnlParent and pnlParentLayout.
// retranslateOtherPanels also sets the captions made here, so it has to wait for this method as
// well as for setupOtherPanels.
void Ui_TfrmMainFormClass::setupSurfacePanels(QMainWindow* window) {
  (void)window;
  using namespace vl::form;

  // Panel 22: the volume options bar.
  widgetVolumeOptions = Named<QWidget>(pnlParent, "widgetVolumeOptions");
  // The bar is not fixed but limited: 20 to 999 pixels wide and 20 to 50 high, whatever the column
  // offers.
  widgetVolumeOptions->setMinimumSize(QSize(20, 20));
  widgetVolumeOptions->setMaximumSize(QSize(999, 50));
  auto* optionsBox = new QHBoxLayout(widgetVolumeOptions);
  optionsBox->setSpacing(0);
  optionsBox->setContentsMargins(0, 0, 0, 0);
  auto* optionsRow = new QHBoxLayout();
  optionsRow->setSpacing(6);
  label_13 = Named<QLabel>(widgetVolumeOptions, "label_13");
  label_13->setFont(SectionBoldFont());
  label_13->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
  optionsRow->addWidget(label_13);
  optionsBox->addLayout(optionsRow);
  pnlParentLayout->addWidget(widgetVolumeOptions);

  // Panels 23 to 25: the captions of the STL registration layout, laid in the column like panels.
  label1STLRegistration = RegistrationCaption(pnlParent, "label1STLRegistration");
  // The captions have no panel around them. Being direct children of pnlParent, each one counts as
  // an entry of the column and has to be shown or hidden by itself.
  pnlParentLayout->addWidget(label1STLRegistration);
  label2STLRegistration = RegistrationCaption(pnlParent, "label2STLRegistration");
  pnlParentLayout->addWidget(label2STLRegistration);
  label3STLRegistration = RegistrationCaption(pnlParent, "label3STLRegistration");
  pnlParentLayout->addWidget(label3STLRegistration);

  // Panel 26: threshold, quality and colour in a framed box, then the generate button.
  pnlGenerateSurface = Named<QWidget>(pnlParent, "pnlGenerateSurface");
  pnlGenerateSurface->setMinimumSize(QSize(0, 10));
  // QLabel derives from QFrame, so the first rule also matches labels and the second takes the
  // border away again. Both selectors have the same weight and the later one wins, so the order of
  // the rules matters. The panel itself is a plain QWidget and gets no border from it.
  pnlGenerateSurface->setStyleSheet(QStringLiteral(
      "QFrame \n{\n  border: 2px solid;\n  border-color: beige; \n  border-radius: 10px;\n}\n\nQLabel\n{\n  border: "
      "0px;\n  margin-left: 2px;\n  margin-top: 2px;\n  color: white;\n}"));
  auto* panelGrid = new QGridLayout(pnlGenerateSurface);
  panelGrid->setSpacing(0);
  panelGrid->setContentsMargins(0, 15, 0, 0);
  // Rows 4, 5, 6 and 8 are used: the frame, a gap, the button row and the final spacer. The unused
  // rows hold nothing.
  auto* surfaceGrid = new QGridLayout();
  surfaceGrid->setSpacing(6);
  frame_3 = Named<QFrame>(pnlGenerateSurface, "frame_3");
  frame_3->setFrameShape(QFrame::StyledPanel);
  frame_3->setFrameShadow(QFrame::Raised);
  // For the frame and its labels these rules win over the panel's where both set a property. The
  // text colour is missing here, so the labels still take white from the panel's sheet.
  frame_3->setStyleSheet(QStringLiteral(
      "QFrame \n{\n  border: 2px solid;\n  border-color: beige; \n  border-radius: 10px;\n}\n\nQLabel\n{\n  border: "
      "0px;\n  margin-left: 2px;\n  margin-top: 2px;\n}"));
  auto* frameGrid = new QGridLayout(frame_3);
  frameGrid->setSpacing(0);
  frameGrid->setContentsMargins(0, 0, 0, 0);
  // Column 0 holds the captions, column 1 the fields and column 2 the slider. Items go to the cell
  // they name, so the order of the calls does not move them; btnColor is added before its caption
  // label_9.
  auto* cells = new QGridLayout();
  cells->setSpacing(6);
  label_8 = Named<QLabel>(frame_3, "label_8");
  label_8->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  label_8->setFont(LargeFont());
  cells->addWidget(label_8, 0, 0);
  // Neither a range nor a connection to sldThreshold is set here. Both controls start with Qt's
  // default range of 0 to 99, and moving one does not move the other until they are connected.
  edtThreshold = Named<QSpinBox>(frame_3, "edtThreshold");
  edtThreshold->setFont(FieldFont());
  // The number is shown by a line edit inside the spin box, which is a widget of its own; the
  // second rule colours it, the first one the box around it.
  edtThreshold->setStyleSheet(QStringLiteral(
      "QSpinBox\n{ \n  background-color: black; \n  color: white; \n}\n\nQSpinBox QLineEdit \n{ \n  background-color: "
      "black; \n  color: white; \n}"));
  cells->addWidget(edtThreshold, 0, 1);
  sldThreshold = Named<QSlider>(frame_3, "sldThreshold");
  sldThreshold->setMinimumSize(QSize(180, 0));
  sldThreshold->setMaximumSize(QSize(180, 16777215));
  sldThreshold->setOrientation(Qt::Horizontal);
  cells->addWidget(sldThreshold, 0, 2);
  label_10 = Named<QLabel>(frame_3, "label_10");
  label_10->setFont(LargeFont());
  cells->addWidget(label_10, 1, 0);
  cmbQuality = Named<QComboBox>(frame_3, "cmbQuality");
  // Only reserves four entries. retranslateOtherPanels fills them by index 0 to 3, and setItemText
  // ignores an index that does not exist, so a new quality level needs both places changed.
  for (int i = 0; i < 4; ++i) cmbQuality->addItem(QString());
  cmbQuality->setMinimumSize(QSize(140, 0));
  cmbQuality->setMaximumSize(QSize(140, 16777215));
  cmbQuality->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  cmbQuality->setFont(FieldFont());
  cells->addWidget(cmbQuality, 1, 1);
  btnColor = Named<TColorButton>(frame_3, "btnColor");
  QSizePolicy colourPolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The button itself cannot grow beyond its 30 by 30 pixels. The grid also reads the stretch
  // factors of its widgets for their row and column, so these act on row 2 and column 1.
  colourPolicy.setHorizontalStretch(50);
  colourPolicy.setVerticalStretch(50);
  // setSizePolicy takes a copy, so the stretch factors have to be in the policy before this call.
  btnColor->setSizePolicy(colourPolicy);
  btnColor->setMinimumSize(QSize(30, 30));
  btnColor->setMaximumSize(QSize(30, 30));
  cells->addWidget(btnColor, 2, 1);
  label_9 = Named<QLabel>(frame_3, "label_9");
  label_9->setFont(LargeFont());
  cells->addWidget(label_9, 2, 0);
  cells->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
  frameGrid->addLayout(cells, 0, 0);
  surfaceGrid->addWidget(frame_3, 4, 0);
  // A fixed vertical gap of 20 pixels between the frame and the generate button, in addition to
  // the grid's spacing.
  surfaceGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 0);
  auto* generateRow = new QHBoxLayout();
  generateRow->setSpacing(6);
  generateRow->setContentsMargins(0, 0, 0, 0);
  btnGenerateSurface = Named<TButton>(pnlGenerateSurface, "btnGenerateSurface");
  btnGenerateSurface->setMinimumSize(QSize(0, 0));
  btnGenerateSurface->setStyleSheet(QString());
  btnGenerateSurface->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  generateRow->addWidget(btnGenerateSurface);
  surfaceGrid->addLayout(generateRow, 6, 0);
  // Takes the spare height below the button, so frame and button stay at the top of the panel.
  surfaceGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0);
  panelGrid->addLayout(surfaceGrid, 2, 0);
  pnlParentLayout->addWidget(pnlGenerateSurface);
}

// Needs both setupOtherPanels and setupSurfacePanels to have run, because it dereferences widgets
// of both. It sets texts and creates nothing, so it can be called again after the language
// changes.
void Ui_TfrmMainFormClass::retranslateOtherPanels() {
  lblSuperpositionTop->setText(QCoreApplication::translate("TfrmMainFormClass", "SUPERPOSITION CONTROL VIEW"));
  specialModeLbl->setText(QCoreApplication::translate("TfrmMainFormClass", "SPECIAL MODE"));
  btnShowColorDifference->setText(QCoreApplication::translate("TfrmMainFormClass", "Show Offset Color"));
  label_31->setText(QCoreApplication::translate("TfrmMainFormClass", "Show Distance in Colour"));
  label_45->setText(QCoreApplication::translate("TfrmMainFormClass", "Generate STL"));
  toolButton_6->setText(QCoreApplication::translate("TfrmMainFormClass", "i"));
  label_52->setText(QCoreApplication::translate("TfrmMainFormClass", "Special filter option"));
  useImageFilterBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Use Special Image Filter"));
  label_47->setText(QCoreApplication::translate("TfrmMainFormClass", "Choose surface quality"));
  lowBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Medium"));
  middleBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Middle"));
  highBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "High"));
  label_49->setText(QCoreApplication::translate("TfrmMainFormClass", "Save as..."));
  saveAsBoneBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Save surface As Bone"));
  saveAsFaceBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Save surface As Face"));
  saveAsGingivaBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Save surface As Gingiva"));
  label_51->setText(QCoreApplication::translate("TfrmMainFormClass", "Choose color"));
  btnExportSurface->setText(QCoreApplication::translate("TfrmMainFormClass", "Export STL to..."));
  for (QToolButton* arrow : {toolButton_19, toolButton_17, toolButton_18, toolButton_16})
    arrow->setText(QCoreApplication::translate("TfrmMainFormClass", "<"));
  // Setting a text makes a QLabel drop its pixmap, so the dots are written only to a handle that
  // has no picture. Without this check a language change after the icons are set would replace
  // them by "...".
  for (QLabel* handle : {static_cast<QLabel*>(hideMatchingUpBtn), static_cast<QLabel*>(hideMatchingDownBtn)})
    if (handle->pixmap(Qt::ReturnByValue).isNull())
      handle->setText(QCoreApplication::translate("TfrmMainFormClass", "..."));
  superposBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "..."));
  label_13->setText(QCoreApplication::translate("TfrmMainFormClass", "W/L: "));
  label1STLRegistration->setText(QCoreApplication::translate("TfrmMainFormClass", "PATIENT ANATOMY"));
  label2STLRegistration->setText(QCoreApplication::translate("TfrmMainFormClass", "LOADED FILE"));
  label3STLRegistration->setText(QCoreApplication::translate("TfrmMainFormClass", "SUPERPOSITION"));
  label_8->setText(QCoreApplication::translate("TfrmMainFormClass", "Threshold"));
  label_10->setText(QCoreApplication::translate("TfrmMainFormClass", "Quality"));
  label_9->setText(QCoreApplication::translate("TfrmMainFormClass", "Color"));
  // The indices refer to the four entries added in setupSurfacePanels. Since only the texts
  // change, the current selection survives a new translation; code that reads the quality should
  // use the index, as the text depends on the language.
  cmbQuality->setItemText(0, QCoreApplication::translate("TfrmMainFormClass", "Highest Quality"));
  cmbQuality->setItemText(1, QCoreApplication::translate("TfrmMainFormClass", "High Quality"));
  cmbQuality->setItemText(2, QCoreApplication::translate("TfrmMainFormClass", "Normal Quality"));
  cmbQuality->setItemText(3, QCoreApplication::translate("TfrmMainFormClass", "Performance Quality"));
  btnColor->setText(QString());
  btnGenerateSurface->setText(QCoreApplication::translate("TfrmMainFormClass", "Generate surface"));
}
