// The side pages of two dental wizard steps (panels 20 and 21 of the main form): the nerve page
// (which nerve to trace, delete or reset it, its diameter, automatic advance to the other nerve
// or to the next slide with the slide distance) and the panoramic-curve page (jaw, manual or
// automatic drawing, delete, panorama size).  Both are children of pnlParent; the layout manager
// moves the page of the current step into the wizard bar's pnlSettings.  Apart from the button
// group of the drawing mode nothing is connected here, and no icon is set: the main window does
// that when it prepares its wizard pages.
#include "Ui_TfrmMainFormClass.h"

#include "MainFormStyles.h"
#include "MainFormWidgets.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks the text up in the "TfrmMainFormClass" context, the one shared by the form's texts; a text
// without a translation comes back as written. The current language is read at the moment of the
// call, which is why captions are set in the retranslate method and not while the widgets are
// built.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

using vl::form::kNoLimit;

// A null `style` leaves the label without a sheet of its own, so only the rules of the widgets
// above it apply; label_11 is made this way. A style given here has no selector, so it belongs to
// the label itself and wins over the page's rules.
QLabel* Label(QWidget* parent, const char* name, const char* style) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  if (style) label->setStyleSheet(QString::fromLatin1(style));
  return label;
}

// A one-pixel label whose style sheet draws the line.
QLabel* Rule(QWidget* parent, const char* name, const char* style) {
  QLabel* rule = Label(parent, name, style);
  // Equal minimum and maximum heights pin the line to one pixel whatever room the layout has,
  // while the width stays free to follow the page.
  rule->setMinimumSize(0, 1);
  rule->setMaximumSize(kNoLimit, 1);
  return rule;
}

// The page's buttons: a fixed height of 32, stretching, the base font, checkable and unchecked
// unless the caller changes it.
TVLButton* PageButton(QWidget* parent, const char* name, bool checkable = true) {
  // Pass `checkable` as false for buttons that act once and keep no state, such as the resets and
  // the size buttons. A button that starts pressed must stay checkable, because Qt ignores
  // setChecked(true) on a button that is not.
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumSize(0, 32);
  button->setMaximumSize(kNoLimit, 32);
  button->setFont(vl::form::BaseFont());
  button->setCheckable(checkable);
  return button;
}

QToolButton* InfoButton(QWidget* parent, const char* name, const char* style) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  // Eleven pixels is the height the jaw page also gives its titles, so the button does not make
  // the header row taller than its text.
  button->setMinimumSize(0, 11);
  button->setMaximumSize(kNoLimit, 11);
  button->setStyleSheet(QString::fromLatin1(style));
  return button;
}

// Returned without a parent: nothing owns or lays out the column until the caller passes it to
// addLayout(). The margins come in Qt's order of left, top, right, bottom.
QVBoxLayout* Column(int spacing, int left, int top, int right, int bottom) {
  auto* layout = new QVBoxLayout();
  layout->setSpacing(spacing);
  layout->setContentsMargins(left, top, right, bottom);
  return layout;
}

QHBoxLayout* Row(int spacing, int left, int top, int right, int bottom) {
  auto* layout = new QHBoxLayout();
  layout->setSpacing(spacing);
  layout->setContentsMargins(left, top, right, bottom);
  return layout;
}

// The fixed vertical policy keeps the gap at exactly `height` even when the page has room to
// spare. The layout that receives the item through addItem() takes ownership of it.
QSpacerItem* FixedGap(int height) { return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed); }

// Takes up the height left over at the end of a page, so the sections above stay packed at the top
// instead of being spread apart.
QSpacerItem* Filler() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

// A host row for a slider row: the panel's own layout and one empty nested row the main window
// may use.
QHBoxLayout* SliderHost(QWidget* host, int left, int top, int right, int bottom) {
  // Building the layout with `host` as its parent installs it on the host, so a host can go
  // through here once and must not have a layout yet. The outer layout is returned for the caller
  // to keep in a member; the empty inner row is its first item.
  auto* layout = new QHBoxLayout(host);
  layout->setSpacing(0);
  layout->setContentsMargins(left, top, right, bottom);
  auto* inner = new QHBoxLayout();
  inner->setSpacing(6);
  layout->addLayout(inner);
  return layout;
}

}  // namespace

// Needs `pnlParent` to exist, and must run before retranslateNervePanoPanels(), which writes to
// the widgets created here. The order of the add calls is the order on screen. `window` serves
// just as the parent of the drawing mode's button group; the widgets hang below the two pages.
void Ui_TfrmMainFormClass::setupNervePanoPanels(QMainWindow* window) {
  // ---- panel 20: the nerve page ----
  pnlWizardDrawNervesOuter = new QWidget(pnlParent);
  pnlWizardDrawNervesOuter->setObjectName(QStringLiteral("pnlWizardDrawNervesOuter"));
  pnlWizardDrawNervesOuter->setMinimumSize(0, 300);
  pnlWizardDrawNervesOuter->setFont(vl::form::BaseFont());
  // The selector matches by object name, so the name set above and the one in this string must
  // change together, or the page silently loses the rule. Being tied to the name, it does not
  // reach the children, which bring their own colours.
  pnlWizardDrawNervesOuter->setStyleSheet(QStringLiteral("QWidget#pnlWizardDrawNervesOuter\n{\n\tcolor: white;\n}"));
  auto* nervesOuter = new QHBoxLayout(pnlWizardDrawNervesOuter);
  nervesOuter->setSpacing(0);
  nervesOuter->setContentsMargins(0, 0, 0, 0);
  // The page's main column: 20 pixels free above the header and 10 between neighbouring sections.
  QVBoxLayout* nerves = Column(10, 0, 20, 0, 0);
  QWidget* n = pnlWizardDrawNervesOuter;

  auto* nerveHeader = new QGridLayout();
  nerveHeader->setSpacing(0);
  nerveHeader->setContentsMargins(0, 0, 0, 0);
  label_65 = Label(n, "label_65", "QLabel\n{\n\tcolor: #ff8c3c; \n}");
  label_65->setFont(vl::form::BaseFont());
  nerveHeader->addWidget(label_65, 0, 0, 1, 1);
  toolButton_4 = InfoButton(n, "toolButton_4", "color: #ff8c3c; \nborder: none;");
  nerveHeader->addWidget(toolButton_4, 0, 1, 1, 1);
  label_66 = Rule(n, "label_66", vl::form::kOrangeRule);
  // Row 1 spans both grid columns, so the line runs under the title and the info button alike.
  nerveHeader->addWidget(label_66, 1, 0, 1, 2);
  nerves->addLayout(nerveHeader);

  label = Label(n, "label", "color: white;\nbackground-color: transparent;");
  label->setFont(vl::form::BaseFont());
  label->setWordWrap(true);
  nerves->addWidget(label);
  // A box layout puts its spacing between non-empty items, and a spacer counts as empty, so the
  // spacing of 10 is added once: the text and the next title end up 25 + 10 = 35 pixels apart.
  nerves->addItem(FixedGap(25));

  QVBoxLayout* sidesTitle = Column(1, 0, 0, 0, 0);
  label_14 = Label(n, "label_14", "color: white;\n");
  label_14->setFont(vl::form::BaseFont());
  sidesTitle->addWidget(label_14);
  label_21 = Rule(n, "label_21", vl::form::kWhiteRuleBottom);
  sidesTitle->addWidget(label_21);
  nerves->addLayout(sidesTitle);

  QHBoxLayout* sides = Row(5, 0, 0, 0, 0);
  btnRightNerve = PageButton(n, "btnRightNerve");
  QSizePolicy half(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Both side buttons get this same stretch, so they share the row equally however long their
  // translated captions are. With one of them left at the default of 0, the other would take the
  // spare width.
  half.setHorizontalStretch(50);
  btnRightNerve->setSizePolicy(half);
  btnRightNerve->setStyleSheet(QString());
  btnRightNerve->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  sides->addWidget(btnRightNerve);
  btnLeftNerve = PageButton(n, "btnLeftNerve");
  btnLeftNerve->setSizePolicy(half);
  // The page opens with the left nerve selected. These two buttons are put in no button group
  // here, unlike the drawing mode below, so the form itself does not release one when the other is
  // pressed.
  btnLeftNerve->setChecked(true);
  btnLeftNerve->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  sides->addWidget(btnLeftNerve);
  nerves->addLayout(sides);

  // The caption set later is "Cancel nerve", and that of btnRightReset is "Reset"; neither names a
  // side. Go by the captions when connecting them. The diameter row sits between the two.
  btnLeftReset = PageButton(n, "btnLeftReset", false);
  btnLeftReset->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  nerves->addWidget(btnLeftReset);

  nerveDiameterPnl = new QWidget(n);
  nerveDiameterPnl->setObjectName(QStringLiteral("nerveDiameterPnl"));
  nerveDiameterPnl->setMinimumSize(0, 25);
  nerveDiameterPnl->setMaximumSize(kNoLimit, 25);
  // Of the panel's fixed 25 pixels the top margin takes 5, which leaves 20 for the slider row. A
  // taller row needs the panel's two height limits raised as well.
  nerveDiameterLayout = SliderHost(nerveDiameterPnl, 0, 5, 0, 0);
  nerves->addWidget(nerveDiameterPnl);

  btnRightReset = PageButton(n, "btnRightReset", false);
  btnRightReset->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  nerves->addWidget(btnRightReset);
  nerves->addItem(FixedGap(25));

  // Keeps the panel's base font: no font of its own.
  btnAutoMoveToNextNerve = new TVLButton(n);
  btnAutoMoveToNextNerve->setObjectName(QStringLiteral("btnAutoMoveToNextNerve"));
  btnAutoMoveToNextNerve->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  btnAutoMoveToNextNerve->setMinimumSize(0, 32);
  btnAutoMoveToNextNerve->setMaximumSize(kNoLimit, 32);
  // Starts unchecked, whereas the slide-by-slide button further down starts checked.
  btnAutoMoveToNextNerve->setCheckable(true);
  nerves->addWidget(btnAutoMoveToNextNerve);

  QVBoxLayout* slideTitle = Column(1, 0, 0, 0, 0);
  label_16 = Label(n, "label_16", vl::form::kWhiteText);
  label_16->setFont(vl::form::BaseFont());
  slideTitle->addWidget(label_16);
  label_23 = Rule(n, "label_23", vl::form::kWhiteRuleBottom);
  slideTitle->addWidget(label_23);
  nerves->addLayout(slideTitle);

  btnNerveStep = PageButton(n, "btnNerveStep");
  btnNerveStep->setChecked(true);
  nerves->addWidget(btnNerveStep);

  nextStepDstPnl = new QWidget(n);
  nextStepDstPnl->setObjectName(QStringLiteral("nextStepDstPnl"));
  nextStepDstPnl->setMinimumSize(0, 20);
  // The margins alone ask for 10 + 20 = 30 pixels before the row has any content. Unlike the
  // diameter panel this one has no maximum height, so it can grow with what is put into it.
  nextStepDstLayout = SliderHost(nextStepDstPnl, 0, 10, 0, 20);
  nerves->addWidget(nextStepDstPnl);
  nerves->addItem(FixedGap(20));
  nerves->addItem(Filler());
  // Attaches the finished column. Until this call it has no parent, so the page neither lays it
  // out nor owns it; leaving the call out would pile the widgets up in the page's corner.
  nervesOuter->addLayout(nerves);
  // The layout manager shows the page in its step.
  pnlWizardDrawNervesOuter->hide();

  // ---- panel 21: the panoramic-curve page ----
  pnlWizardDrawCPR = new QWidget(pnlParent);
  pnlWizardDrawCPR->setObjectName(QStringLiteral("pnlWizardDrawCPR"));
  pnlWizardDrawCPR->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // The Maximum policy stops the page from growing past its size hint, and this minimum stops it
  // from being squeezed below 500 pixels.
  pnlWizardDrawCPR->setMinimumSize(0, 500);
  // The bare QWidget rule reaches every descendant without a rule of its own.
  pnlWizardDrawCPR->setStyleSheet(
      QStringLiteral("QWidget#pnlWizardDrawCPR\n{\n\tbackground-color: rgba(0, 0, 0, 2%);\n\tcolor: white;\n}\n\n"
                     "QWidget\n{\n\tbackground-color:  rgba(0, 0, 0, 2%);\n\tcolor: white;\n}"));
  QWidget* c = pnlWizardDrawCPR;
  auto* curveGrid = new QGridLayout(c);
  curveGrid->setSpacing(0);
  curveGrid->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* curveOuter = Column(0, 0, 17, 0, 0);
  curveOuter->setSizeConstraint(QLayout::SetMinimumSize);
  QVBoxLayout* sections = Column(10, 0, 0, 0, 0);

  // The jaw section.
  QVBoxLayout* jaw = Column(5, 0, 0, 0, 0);
  auto* curveHeader = new QGridLayout();
  // setSpacing() writes both directions, so it has to come before the two calls that set them
  // apart; placed after them it would put both back to 6.
  curveHeader->setSpacing(6);
  curveHeader->setHorizontalSpacing(0);
  curveHeader->setVerticalSpacing(1);
  curveHeader->setContentsMargins(0, 0, 0, 0);
  // The transparent ground is needed because the page's bare QWidget rule tints its descendants
  // too: without it the label would lay a second 2% of black over the page's own.
  label_62 = Label(c, "label_62", "color: #ff8c3c; \nbackground-color: transparent;\n");
  label_62->setMinimumSize(0, 11);
  label_62->setMaximumSize(kNoLimit, 11);
  label_62->setFont(vl::form::BaseFont());
  curveHeader->addWidget(label_62, 0, 0, 1, 1);
  toolButton_3 = InfoButton(c, "toolButton_3", "color: #ff8c3c;\nborder: none;");
  curveHeader->addWidget(toolButton_3, 0, 1, 1, 1);
  label_63 = Rule(c, "label_63", "color: #ff8c3c; \nbackground-color: transparent;\nborder-top: 1px solid #ff8c3c; ");
  curveHeader->addWidget(label_63, 1, 0, 1, 2);
  jaw->addLayout(curveHeader);
  label_2 = Label(c, "label_2", "color: white;\nbackground-color: transparent;");
  label_2->setFont(vl::form::BaseFont());
  label_2->setWordWrap(true);
  jaw->addWidget(label_2);
  jaw->addItem(FixedGap(45));
  QVBoxLayout* jawTitle = Column(1, 0, 0, 0, 5);
  label_64 = Label(c, "label_64", vl::form::kWhiteText);
  label_64->setMinimumSize(0, 11);
  label_64->setMaximumSize(kNoLimit, 11);
  label_64->setFont(vl::form::BaseFont());
  jawTitle->addWidget(label_64);
  label_73 = Rule(c, "label_73", vl::form::kWhiteRuleTop);
  jawTitle->addWidget(label_73);
  jaw->addLayout(jawTitle);
  QHBoxLayout* jawButtons = Row(5, 0, 0, 0, 0);
  btnMaxilla = PageButton(c, "btnMaxilla");
  // Replaces the Fixed vertical policy from PageButton, yet the height stays 32, since the minimum
  // and maximum set there still hold.
  btnMaxilla->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  jawButtons->addWidget(btnMaxilla);
  btnMandible = PageButton(c, "btnMandible");
  btnMandible->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  jawButtons->addWidget(btnMandible);
  jaw->addLayout(jawButtons);
  sections->addLayout(jaw);

  // The mode section: manual or automatic drawing, delete, panorama size.
  QVBoxLayout* mode = Column(5, 0, 40, 0, 0);
  QVBoxLayout* modeTitle = Column(1, 0, 0, 0, 5);
  label_61 = Label(c, "label_61", vl::form::kWhiteText);
  label_61->setMinimumSize(0, 11);
  label_61->setMaximumSize(kNoLimit, 11);
  label_61->setFont(vl::form::BaseFont());
  modeTitle->addWidget(label_61);
  label_72 = Rule(c, "label_72", vl::form::kWhiteRuleTop);
  modeTitle->addWidget(label_72);
  mode->addLayout(modeTitle);
  QVBoxLayout* modeColumn = Column(5, 0, 0, 0, 0);
  QHBoxLayout* modeButtons = Row(5, 0, 0, 0, 0);
  btnDrawManual = PageButton(c, "btnDrawManual");
  // A button group is exclusive by default: pressing Manual releases Auto and the other way round,
  // and a click cannot release the pressed one. Neither is checked at the start, so the initial
  // mode has to be set from outside. The group belongs to the window and does not own its buttons.
  buttonGroup_2 = new QButtonGroup(window);
  buttonGroup_2->setObjectName(QStringLiteral("buttonGroup_2"));
  buttonGroup_2->addButton(btnDrawManual);
  modeButtons->addWidget(btnDrawManual);
  btnDrawAuto = PageButton(c, "btnDrawAuto");
  buttonGroup_2->addButton(btnDrawAuto);
  modeButtons->addWidget(btnDrawAuto);
  modeColumn->addLayout(modeButtons);
  // Sets the delete section apart inside the mode column: 40 of margin plus the column's spacing
  // of 5 gives 45 pixels above its title.
  QVBoxLayout* deleteTitle = Column(1, 0, 40, 0, 5);
  label_11 = Label(c, "label_11", nullptr);
  label_11->setFont(vl::form::BaseFont());
  deleteTitle->addWidget(label_11);
  label_12 = Rule(c, "label_12", vl::form::kWhiteRuleTop);
  deleteTitle->addWidget(label_12);
  modeColumn->addLayout(deleteTitle);
  btnCPRReset = PageButton(c, "btnCPRReset", false);
  modeColumn->addWidget(btnCPRReset);
  mode->addLayout(modeColumn);
  // Holds the size section well below the delete button: 225 plus the spacing of 5 makes 230
  // pixels, which count towards the page's size hint.
  mode->addItem(FixedGap(225));
  QVBoxLayout* sizeTitleBlock = Column(1, 0, 0, 0, 5);
  label_60 = Label(c, "label_60", "color: white;\nbackground-color: transparent;");
  label_60->setFont(vl::form::BaseBoldFont());
  sizeTitleBlock->addWidget(label_60);
  label_15 = Rule(c, "label_15", vl::form::kWhiteRuleTop);
  sizeTitleBlock->addWidget(label_15);
  mode->addLayout(sizeTitleBlock);
  QHBoxLayout* sizeButtons = Row(5, 0, 0, 0, 30);
  // Neither size button gets a visible caption, here or in the retranslate method, so they depend
  // on an icon being set to be recognisable.
  btnPlus = PageButton(c, "btnPlus", false);
  sizeButtons->addWidget(btnPlus);
  btnMinus = PageButton(c, "btnMinus", false);
  sizeButtons->addWidget(btnMinus);
  mode->addLayout(sizeButtons);
  sections->addLayout(mode);

  curveOuter->addLayout(sections);
  curveOuter->addItem(Filler());
  // Row 0 of the grid stays empty and, with a spacing of 0, takes no height; the content sits in
  // row 1.
  curveGrid->addLayout(curveOuter, 1, 0, 1, 1);
  pnlWizardDrawCPR->hide();
}

// Can be called again after a change of language, as it replaces texts and touches no check state
// or layout. A new widget with a caption needs a line here too. What is put into the two slider
// hosts is not covered.
void Ui_TfrmMainFormClass::retranslateNervePanoPanels() {
  label_65->setText(Tr("Draw nerve"));
  toolButton_4->setText(Tr("i"));
  label_66->setText(QString());
  // Wraps to the page's width, so a longer translation makes the label taller and moves the
  // sections below it down.
  label->setText(
      Tr("Select right or left nerve and draw it by clicking on the images. Use mouse wheel to change the Pano Curve."));
  label_14->setText(Tr("Draw right and left nerve"));
  label_21->setText(QString());
  btnRightNerve->setText(Tr("Right Nerve"));
  btnLeftNerve->setText(Tr("Left Nerve"));
  btnLeftReset->setText(Tr("Cancel nerve"));
  btnRightReset->setText(Tr("Reset"));
  btnAutoMoveToNextNerve->setText(Tr("Move automatically to the next nerve"));
  label_16->setText(Tr("Draw nerve slide by slide"));
  label_23->setText(QString());
  btnNerveStep->setText(Tr("Move automatically to the next slide"));

  label_62->setText(Tr("Draw Pano Curve"));
  toolButton_3->setText(Tr("i"));
  label_63->setText(QString());
  label_2->setText(Tr("Draw the Pano Curve by using manual mode."));
  label_64->setText(Tr("Select jaw"));
  label_73->setText(QString());
  btnMaxilla->setText(Tr("Maxilla"));
  btnMandible->setText(Tr("Mandible"));
  label_61->setText(Tr("Draw Mode"));
  label_72->setText(QString());
  btnDrawManual->setText(Tr("Manual"));
  btnDrawAuto->setText(Tr("Auto"));
  label_11->setText(Tr("Delete Pano Curve"));
  // One pixel high: the text never shows.
  label_12->setText(Tr("TextLabel"));
  btnCPRReset->setText(Tr("Reset"));
  label_60->setText(Tr("Panorama View Size"));
  label_15->setText(QString());
  btnPlus->setText(QString());
  btnMinus->setText(QString());
}
