// The three panels that frame the 3D view: the reference-and-matching frame, the titled 3D frame
// and the 3D button bar.  Each is built completely, then added to pnlParent's column; the layout
// manager floats them over the views later.  The placeholders stay empty: the layout manager
// covers their rectangles with view windows instead of inserting the windows.
#include "MainFormStyles.h"
#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A layout installed on a widget starts with the form's default margins; the own ones follow.
template <class Layout>
Layout* InstalledLayout(QWidget* widget, int spacing, const QMargins& margins) {
  // Passing the widget to the constructor installs the layout on it and gives the widget
  // ownership. Qt refuses a second layout on the same widget, so call this once per widget.
  auto* layout = new Layout(widget);
  layout->setSpacing(spacing);
  layout->setContentsMargins(11, 11, 11, 11);
  layout->setContentsMargins(margins);
  return layout;
}

// For a layout that sits inside another one. It is made without a parent, so the caller must hand
// it to addLayout or setLayout, which takes ownership; otherwise it is never shown nor deleted.
// The default QMargins() means 0 on all four sides.
template <class Layout>
Layout* NestedLayout(int spacing, const QMargins& margins = QMargins()) {
  auto* layout = new Layout();
  layout->setSpacing(spacing);
  layout->setContentsMargins(margins);
  return layout;
}

// Equal minimum and maximum heights pin the label at one pixel, while 16777215, Qt's own size
// limit, leaves the width free. What can be seen of the rule comes from the style passed in.
QLabel* Rule(QWidget* parent, const char* name, const char* style) {
  auto* rule = new QLabel(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setMinimumSize(QSize(0, 1));
  rule->setMaximumSize(QSize(16777215, 1));
  rule->setStyleSheet(QString::fromLatin1(style));
  return rule;
}

// A bar button of fixed design size.
TVLButton* BarButton(QWidget* parent, const char* name, int side) {
  // With minimum and maximum equal the bar cannot stretch or squeeze the button, so spare width
  // goes to the spacers and the settings hosts instead.
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumSize(QSize(side, side));
  button->setMaximumSize(QSize(side, side));
  return button;
}

// Makes a new item per call because the layout that receives it owns and deletes it; one spacer
// must not be added twice. Expanding lets it grow with the bar and also shrink below its 40-pixel
// hint when space is short.
QSpacerItem* HorizontalSpacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

}  // namespace

// Needs pnlParent and pnlParentLayout to exist. The three addWidget calls on pnlParentLayout fix
// the order of panels 6, 7 and 8 in the column. Captions are left to retranslate3DViewPanels,
// which dereferences the pointers set here and so must run afterwards.
void Ui_TfrmMainFormClass::setup3DViewPanels(QMainWindow* window) {
  (void)window;
  using namespace vl::form;

  // Panel 6: the frame of the reference and the matching scan, two placeholders side by side.
  refAndMatchingScan3DPnl = new QWidget(pnlParent);
  refAndMatchingScan3DPnl->setObjectName(QStringLiteral("refAndMatchingScan3DPnl"));
  refAndMatchingScan3DPnl->setStyleSheet(QString::fromLatin1(kDarkPanel));
  auto* refGrid = InstalledLayout<QGridLayout>(refAndMatchingScan3DPnl, 0, QMargins(0, 0, 0, 0));
  auto* refColumn = NestedLayout<QVBoxLayout>(0, QMargins(0, 0, 0, 0));
  // The 10-pixel left margin belongs to the title row alone, so the title is indented while the
  // rules below it still reach the panel's edges.
  auto* refTitleRow = NestedLayout<QHBoxLayout>(0, QMargins(10, 0, 0, 0));
  refAndMatchLbl = new QLabel(refAndMatchingScan3DPnl);
  refAndMatchLbl->setObjectName(QStringLiteral("refAndMatchLbl"));
  refAndMatchLbl->setMinimumSize(QSize(0, 30));
  refAndMatchLbl->setMaximumSize(QSize(16777215, 30));
  refAndMatchLbl->setFont(PanelTitleFont());
  refAndMatchLbl->setStyleSheet(QString::fromLatin1(kTransparentBare));
  refTitleRow->addWidget(refAndMatchLbl);
  refColumn->addLayout(refTitleRow);
  // The rows of refColumn stack from top to bottom in the order they are added: title, upper rule,
  // placeholders, lower rule, buttons.
  label_32 = Rule(refAndMatchingScan3DPnl, "label_32", kWhiteRuleTop);
  refColumn->addWidget(label_32);
  refAndMatchingScan3DPnlInner = new QWidget(refAndMatchingScan3DPnl);
  refAndMatchingScan3DPnlInner->setObjectName(QStringLiteral("refAndMatchingScan3DPnlInner"));
  // Vertical Expanding makes this row take the height the fixed rows leave. Those need 30 + 1 + 1
  // + 50 = 82 pixels with no spacing, so a panel 482 high gives the placeholders 400.
  refAndMatchingScan3DPnlInner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* innerBox = InstalledLayout<QHBoxLayout>(refAndMatchingScan3DPnlInner, 0, QMargins(0, 0, 0, 0));
  auto* innerRow = NestedLayout<QHBoxLayout>(6);
  // Spacing 0 lets the two halves touch. The 6 of innerRow has no effect on them, since it acts
  // between items and that row holds this one layout.
  auto* placeholderRow = NestedLayout<QHBoxLayout>(0, QMargins(0, 0, 0, 0));
  refAndMatchingScanLeft = new QWidget(refAndMatchingScan3DPnlInner);
  refAndMatchingScanLeft->setObjectName(QStringLiteral("refAndMatchingScanLeft"));
  refAndMatchingScanLeft->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  refAndMatchingScanLeft->setStyleSheet(QString());
  auto* leftBox = InstalledLayout<QHBoxLayout>(refAndMatchingScanLeft, 6, QMargins(0, 0, 0, 0));
  refAndMatchingScanLeftLayout = NestedLayout<QHBoxLayout>(6);
  leftBox->addLayout(refAndMatchingScanLeftLayout);
  placeholderRow->addWidget(refAndMatchingScanLeft);
  // Same size policy as the left half and no stretch factor on either, so the row favours neither
  // of them.
  refAndMatchingScanRight = new QWidget(refAndMatchingScan3DPnlInner);
  refAndMatchingScanRight->setObjectName(QStringLiteral("refAndMatchingScanRight"));
  refAndMatchingScanRight->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  refAndMatchingScanRight->setStyleSheet(QString());
  auto* rightBox = InstalledLayout<QHBoxLayout>(refAndMatchingScanRight, 0, QMargins(0, 0, 0, 0));
  refAndMatchingScanRightLayout = NestedLayout<QHBoxLayout>(6);
  rightBox->addLayout(refAndMatchingScanRightLayout);
  placeholderRow->addWidget(refAndMatchingScanRight);
  innerRow->addLayout(placeholderRow);
  innerBox->addLayout(innerRow);
  refColumn->addWidget(refAndMatchingScan3DPnlInner);
  label_33 = Rule(refAndMatchingScan3DPnl, "label_33", kWhiteRuleBottom);
  refColumn->addWidget(label_33);
  refAndMatchingScan3DButtonsPnl = new QWidget(refAndMatchingScan3DPnl);
  refAndMatchingScan3DButtonsPnl->setObjectName(QStringLiteral("refAndMatchingScan3DButtonsPnl"));
  refAndMatchingScan3DButtonsPnl->setMinimumSize(QSize(0, 50));
  refAndMatchingScan3DButtonsPnl->setMaximumSize(QSize(16777215, 50));
  refAndMatchingScan3DButtonsPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  refAndMatchingScan3DButtonsPnl->setStyleSheet(QString::fromLatin1(kTransparentBare));
  // The result can be dropped: the constructor has already installed the layout on the panel,
  // which owns it.
  InstalledLayout<QVBoxLayout>(refAndMatchingScan3DButtonsPnl, 0, QMargins(0, 0, 0, 0));
  refColumn->addWidget(refAndMatchingScan3DButtonsPnl);
  refGrid->addLayout(refColumn, 0, 0, 1, 1);
  pnlParentLayout->addWidget(refAndMatchingScan3DPnl);

  // Panel 7: the titled frame of the 3D view.  Its bare type selector reaches every descendant;
  // the title, the invisible rule and the button host override the background themselves.
  vl3DPnl = new QWidget(pnlParent);
  vl3DPnl->setObjectName(QStringLiteral("vl3DPnl"));
  vl3DPnl->setStyleSheet(QStringLiteral(
      "QWidget\n{\n\tcolor: white;\n\t\n\t/*border: 1px solid white;*/\n\n\tbackground-color: rgba(0, 0, 0, 92%);\n}\n"));
  auto* frameColumn = InstalledLayout<QVBoxLayout>(vl3DPnl, 0, QMargins(0, 0, 0, 0));
  auto* titleRow = NestedLayout<QHBoxLayout>(0, QMargins(10, 0, 0, 0));
  lbl3DTop = new TClickLabel(vl3DPnl);
  lbl3DTop->setObjectName(QStringLiteral("lbl3DTop"));
  lbl3DTop->setMinimumSize(QSize(0, 30));
  lbl3DTop->setMaximumSize(QSize(16777215, 30));
  lbl3DTop->setFont(PanelTitleFont());
  lbl3DTop->setStyleSheet(QString::fromLatin1(kWhiteLabelWithToolTip));
  titleRow->addWidget(lbl3DTop);
  frameColumn->addLayout(titleRow);
  auto* viewColumn = NestedLayout<QVBoxLayout>(0, QMargins(0, 0, 0, 0));
  // The rule is invisible but still takes its pixel between title and view. Its own sheet is
  // needed because the panel's QWidget rule would otherwise paint it; a widget's own sheet wins
  // over that of an ancestor.
  label_18 = Rule(vl3DPnl, "label_18", "color: transparent;\nbackground-color: transparent;\nborder-bottom: none; \n");
  viewColumn->addWidget(label_18);
  vl3DPnlInner = new QWidget(vl3DPnl);
  vl3DPnlInner->setObjectName(QStringLiteral("vl3DPnlInner"));
  // Takes the remaining height as in panel 6, but the fixed rows here add up to 30 + 1 + 1 + 51 =
  // 83, so 483 pixels leave 400 for the view.
  vl3DPnlInner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* placeholderBox = InstalledLayout<QVBoxLayout>(vl3DPnlInner, 0, QMargins(0, 0, 0, 0));
  vl3DPnlInnerLayout = NestedLayout<QVBoxLayout>(6);
  placeholderBox->addLayout(vl3DPnlInnerLayout);
  viewColumn->addWidget(vl3DPnlInner);
  line_2 = new QFrame(vl3DPnl);
  line_2->setObjectName(QStringLiteral("line_2"));
  line_2->setMaximumSize(QSize(16777215, 1));
  line_2->setStyleSheet(QString::fromLatin1(kWhiteText));
  line_2->setFrameShape(QFrame::HLine);
  // A plain frame line is drawn in the foreground colour without a raised or sunken effect, so the
  // text colour set through the style sheet decides how the line looks.
  line_2->setFrameShadow(QFrame::Plain);
  viewColumn->addWidget(line_2);
  view3DButtonsPnl = new QWidget(vl3DPnl);
  view3DButtonsPnl->setObjectName(QStringLiteral("view3DButtonsPnl"));
  view3DButtonsPnl->setMinimumSize(QSize(0, 51));
  view3DButtonsPnl->setMaximumSize(QSize(16777215, 51));
  view3DButtonsPnl->setStyleSheet(QString::fromLatin1(kTransparent));
  auto* buttonsBox = InstalledLayout<QHBoxLayout>(view3DButtonsPnl, 0, QMargins(10, 0, 0, 0));
  view3DButtonsPnlLayout = NestedLayout<QHBoxLayout>(0, QMargins(0, 0, 0, 0));
  buttonsBox->addLayout(view3DButtonsPnlLayout);
  viewColumn->addWidget(view3DButtonsPnl);
  frameColumn->addLayout(viewColumn);
  pnlParentLayout->addWidget(vl3DPnl);

  // Panel 8: the 3D button bar.  Its selector names the bar alone, so the buttons keep their own
  // look.  Left: show/hide and the four presets; between two spacers the two settings hosts;
  // right: sculpting, the scout pair and the six camera directions.
  vl3DPnlButtons = new QWidget(pnlParent);
  // This name is what the #vl3DPnlButtons selector below matches. Changing one without the other
  // would silently drop the bar's background.
  vl3DPnlButtons->setObjectName(QStringLiteral("vl3DPnlButtons"));
  // The bar is fixed at 40 pixels. Buttons of 32 are centred in it with 4 pixels above and below,
  // the 24-pixel one with 8.
  vl3DPnlButtons->setMinimumSize(QSize(0, 40));
  vl3DPnlButtons->setMaximumSize(QSize(16777215, 40));
  vl3DPnlButtons->setStyleSheet(QStringLiteral(
      "QWidget#vl3DPnlButtons\n{\n\tcolor: white;\n\t\n\t/*border: 1px solid white;*/\n\n\tbackground-color:rgba(0, 0, 0, "
      "92%);\n}\n"));
  auto* barBox = InstalledLayout<QHBoxLayout>(vl3DPnlButtons, 0, QMargins(0, 0, 0, 0));
  auto* bar = NestedLayout<QHBoxLayout>(5, QMargins(0, 0, 10, 0));

  showHideVolume3DWidget = new QWidget(vl3DPnlButtons);
  showHideVolume3DWidget->setObjectName(QStringLiteral("showHideVolume3DWidget"));
  showHideVolume3DWidget->setMinimumSize(QSize(50, 32));
  showHideVolume3DWidget->setMaximumSize(QSize(16777215, 32));
  // Maximum stops the host from growing beyond what it needs. Button and gap ask for 32 + 15 = 47
  // pixels, which the minimum width raises to 50.
  showHideVolume3DWidget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  showHideVolume3DWidget->setStyleSheet(QString::fromLatin1(kTransparent));
  auto* showHideBox = InstalledLayout<QHBoxLayout>(showHideVolume3DWidget, 0, QMargins(0, 0, 0, 0));
  auto* showHideRow = NestedLayout<QHBoxLayout>(0);
  showHideVolume3D = new TVLButton(showHideVolume3DWidget);
  showHideVolume3D->setObjectName(QStringLiteral("showHideVolume3D"));
  showHideVolume3D->setMinimumSize(QSize(32, 32));
  showHideVolume3D->setMaximumSize(QSize(32, 16777215));
  // Must come before setChecked, which has no effect on a button that is not checkable.
  showHideVolume3D->setCheckable(true);
  showHideVolume3D->setChecked(true);
  showHideRow->addWidget(showHideVolume3D);
  showHideRow->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
  showHideBox->addLayout(showHideRow);
  bar->addWidget(showHideVolume3DWidget);

  // Each row carries the address of a member pointer, so the loop can create the button and store
  // it in the right field. Row order is the order on the bar. No button group ties the presets
  // together here; the one true merely sets the start state.
  const struct {
    TVLButton** field;
    const char* name;
    bool checked;
  } presets[] = {{&bonesBtn, "bonesBtn", false},
                 {&xRayBtn, "xRayBtn", true},
                 {&softTissueBtn, "softTissueBtn", false},
                 {&teethBtn, "teethBtn", false}};
  for (const auto& preset : presets) {
    TVLButton* button = BarButton(vl3DPnlButtons, preset.name, 32);
    button->setFont(ViewButtonFont());
    button->setCheckable(true);
    button->setChecked(preset.checked);
    bar->addWidget(button);
    *preset.field = button;
  }
  // This spacer and the one after the settings hosts share the spare width, which keeps the hosts
  // apart from the left and right button groups.
  bar->addItem(HorizontalSpacer());

  exampleSettingsPnl = new QWidget(vl3DPnlButtons);
  exampleSettingsPnl->setObjectName(QStringLiteral("exampleSettingsPnl"));
  exampleSettingsPnl->setMinimumSize(QSize(150, 0));
  exampleSettingsPnl->setMaximumSize(QSize(200, 16777215));
  exampleSettingsPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* exampleBox = InstalledLayout<QVBoxLayout>(exampleSettingsPnl, 0, QMargins(0, 0, 0, 0));
  exampleSettingsPnlLayout = NestedLayout<QVBoxLayout>(6, QMargins(0, 0, 2, 0));
  exampleBox->addLayout(exampleSettingsPnlLayout);
  bar->addWidget(exampleSettingsPnl);

  contrastSettingsPnl = new QWidget(vl3DPnlButtons);
  contrastSettingsPnl->setObjectName(QStringLiteral("contrastSettingsPnl"));
  contrastSettingsPnl->setMinimumSize(QSize(150, 0));
  contrastSettingsPnl->setMaximumSize(QSize(200, 16777215));
  contrastSettingsPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // A form layout places its items by row and role. setLayout creates row 0 on demand and takes
  // ownership of the nested row, which therefore has to be new and without a parent.
  auto* contrastForm = new QFormLayout(contrastSettingsPnl);
  contrastForm->setSpacing(6);
  contrastForm->setContentsMargins(0, 0, 0, 0);
  contrastSettingsPnlLayout = NestedLayout<QHBoxLayout>(6, QMargins(3, 0, 0, 0));
  contrastForm->setLayout(0, QFormLayout::LabelRole, contrastSettingsPnlLayout);
  bar->addWidget(contrastSettingsPnl);
  bar->addItem(HorizontalSpacer());

  // The form leaves sculpting uncheckable; the main window makes it checkable.
  sculptingBtn = BarButton(vl3DPnlButtons, "sculptingBtn", 24);
  sculptingBtn->setCheckable(false);
  bar->addWidget(sculptingBtn);
  // Loops over the addresses of the two fields, so comparing with &scout3DBtn picks the object
  // name: the first pass makes "scout3DBtn", the second "scout3DBtnPlane". A third field would
  // need more than this two-way choice.
  for (TVLButton** field : {&scout3DBtn, &scout3DBtnPlane}) {
    TVLButton* button = BarButton(vl3DPnlButtons, field == &scout3DBtn ? "scout3DBtn" : "scout3DBtnPlane", 32);
    button->setCheckable(true);
    button->setChecked(false);
    bar->addWidget(button);
    *field = button;
  }
  // Works like the preset table, but these buttons stay uncheckable, as they trigger and hold no
  // state. ownFont is false for headFrontBtn alone, which keeps the font it gets by default.
  const struct {
    TVLButton** field;
    const char* name;
    bool ownFont;
  } directions[] = {{&headTopBtn, "headTopBtn", true},     {&headBottomBtn, "headBottomBtn", true},
                    {&headLeftBtn, "headLeftBtn", true},   {&headRightBtn, "headRightBtn", true},
                    {&headFrontBtn, "headFrontBtn", false}, {&headBackBtn, "headBackBtn", true}};
  for (const auto& direction : directions) {
    TVLButton* button = BarButton(vl3DPnlButtons, direction.name, 32);
    if (direction.ownFont) button->setFont(ViewButtonFont());
    bar->addWidget(button);
    *direction.field = button;
  }
  barBox->addLayout(bar);
  pnlParentLayout->addWidget(vl3DPnlButtons);
}

// Run after setup3DViewPanels. It changes texts only, so it can be repeated after a translator is
// installed or removed, since translate looks the text up at call time. The context
// "TfrmMainFormClass" must match the one in the translation files, or the source text is shown.
void Ui_TfrmMainFormClass::retranslate3DViewPanels() {
  refAndMatchLbl->setText(QCoreApplication::translate("TfrmMainFormClass", "3D VIEW OF REFERENCE AND MATCHING SCAN"));
  label_32->setText(QString());
  label_33->setText(QString());
  lbl3DTop->setText(QCoreApplication::translate("TfrmMainFormClass", "3D VIEW"));
  label_18->setText(QString());
  for (TVLButton* button : {showHideVolume3D, bonesBtn, xRayBtn, softTissueBtn, teethBtn}) button->setText(QString());
  sculptingBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "..."));
  scout3DBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "..."));
  scout3DBtnPlane->setText(QCoreApplication::translate("TfrmMainFormClass", "..."));
  // Five directions share ">" and headBackBtn gets "<", so it is set apart from the loop.
  for (TVLButton* button : {headTopBtn, headBottomBtn, headLeftBtn, headRightBtn, headFrontBtn})
    button->setText(QCoreApplication::translate("TfrmMainFormClass", ">"));
  headBackBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "<"));
}
