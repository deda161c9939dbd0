// Panels 15 and 16: the 3D template step's explanation (`settings3DLabel`) and the pano layer
// step's panel (`selectPanoLbl`) with the two empty hosts of its brightness and contrast rows.
// Both are children of pnlParent and start hidden; the layout manager moves each into
// pnlSettings during its step and shows it.
#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A declaration without a selector applies to the widget it is set on and to its children.
// kOrangeTitle names QLabel instead and so leaves other widget types alone.
const QString kOrangeInfoButton = QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\nborder: none;");
const QString kOrangeTitle = QStringLiteral("QLabel\n{\n\tcolor: #ff8c3c; \n\tbackground-color: transparent;\n}");
const QString kWhiteTopRule = QStringLiteral("border-top: 1px solid white;");

// Sets the family and, on request, the weight; the size stays that of the application's default
// font. label_28 is the one caller that asks for bold. setWeight comes after setBold, so its value
// is the one that remains.
QFont PanelFont(bool bold = false) {
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  if (bold) {
    font.setBold(true);
    font.setWeight(75);
  }
  return font;
}

// A rule: an empty label one pixel high.
QLabel* Rule(QWidget* parent, const char* name, const QString& styleSheet) {
  // The visible line is a 1-pixel border from the caller's style sheet, which fills the label's
  // full height. The height is fixed while the width can grow with the layout. A style sheet
  // without a border would leave no line to see.
  auto* rule = new QLabel(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setMinimumSize(0, 1);
  rule->setMaximumSize(16777215, 1);
  rule->setStyleSheet(styleSheet);
  return rule;
}

// Fixes the height at 15 pixels and leaves the width to the layout. The text is set in
// retranslateStepPanels, and the caller chooses the style sheet because the two panels use
// different ones.
QToolButton* InfoButton(QWidget* parent, const char* name, const QString& styleSheet) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumSize(0, 15);
  button->setMaximumSize(16777215, 15);
  button->setFont(PanelFont());
  button->setStyleSheet(styleSheet);
  return button;
}

// The title grid of both panels: spacing 6, then 0 across and 1 down.
QGridLayout* TitleGrid(int bottomMargin) {
  auto* grid = new QGridLayout();
  // This call sets both directions, so it has to stay ahead of the two calls that replace its
  // value. The grid returned has no parent until the caller adds it to a column.
  grid->setSpacing(6);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(1);
  grid->setContentsMargins(0, 0, 0, bottomMargin);
  return grid;
}

// A slider host: a horizontal box holding one empty inner box, 32 pixels high.
QWidget* SliderHost(QWidget* parent, const char* name, QHBoxLayout*& inner) {
  // Gives back two things: the host as the result and its inner box through the reference, which
  // overwrites whatever pointer the caller passed. The callers pass class members, so row content
  // can be added to the inner box later. That box belongs to the host's layout and must not be
  // used once the host is deleted.
  auto* host = new QWidget(parent);
  host->setObjectName(QString::fromLatin1(name));
  host->setMinimumSize(0, 32);
  host->setMaximumSize(16777215, 32);
  auto* layout = new QHBoxLayout(host);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  inner = new QHBoxLayout();
  inner->setSpacing(0);
  layout->addLayout(inner);
  return host;
}

}  // namespace

// Builds both panels without text, so retranslateStepPanels has to follow, and it relies on the
// members assigned here. pnlParent must exist beforehand because it is the first owner of both
// panels.
void Ui_TfrmMainFormClass::setupStepPanels(QMainWindow* window) {
  (void)window;
  // Panel 15.
  settings3DLabel = new QWidget(pnlParent);
  settings3DLabel->setObjectName(QStringLiteral("settings3DLabel"));
  // With the vertical policy Maximum the size hint is the upper limit, so the panel stays as high
  // as its explanation needs. The pano panel below uses Expanding instead and takes the height it
  // is offered.
  settings3DLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // Children inherit this white. wizardExplanationWhite has no style sheet of its own and gets its
  // colour from here, while the info button overrides it with orange.
  settings3DLabel->setStyleSheet(QStringLiteral("QWidget\n{\n\tcolor: white;\n}"));
  auto* settings3DOuter = new QVBoxLayout(settings3DLabel);
  settings3DOuter->setSpacing(0);
  settings3DOuter->setContentsMargins(0, 0, 0, 0);
  auto* settings3DColumn = new QVBoxLayout();
  settings3DColumn->setSpacing(7);
  settings3DColumn->setContentsMargins(0, 15, 0, 0);
  QGridLayout* settings3DTitle = TitleGrid(0);
  wizardExplanationInfoBtn = InfoButton(settings3DLabel, "wizardExplanationInfoBtn", kOrangeInfoButton);
  // The button goes into column 1 and column 0 of this row stays empty, as this panel has no title
  // label. The rule in the next row spans both columns.
  settings3DTitle->addWidget(wizardExplanationInfoBtn, 0, 1, 1, 1);
  wizardExplanationLine =
      Rule(settings3DLabel, "wizardExplanationLine", QStringLiteral("border-top: 1px solid #ff8c3c; "));
  settings3DTitle->addWidget(wizardExplanationLine, 1, 0, 1, 2);
  settings3DColumn->addLayout(settings3DTitle);
  wizardExplanationWhite = new QLabel(settings3DLabel);
  wizardExplanationWhite->setObjectName(QStringLiteral("wizardExplanationWhite"));
  wizardExplanationWhite->setFont(PanelFont());
  // Wrapping makes the label's height depend on its width: a narrower panel or a longer
  // translation gives more lines and a higher panel.
  wizardExplanationWhite->setWordWrap(true);
  settings3DColumn->addWidget(wizardExplanationWhite);
  settings3DOuter->addLayout(settings3DColumn);

  // Panel 16.
  selectPanoLbl = new QWidget(pnlParent);
  selectPanoLbl->setObjectName(QStringLiteral("selectPanoLbl"));
  selectPanoLbl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  selectPanoLbl->setStyleSheet(QStringLiteral("QWidget\n{\n\tcolor: white;\n}"));
  auto* panoOuter = new QVBoxLayout(selectPanoLbl);
  panoOuter->setSpacing(0);
  panoOuter->setContentsMargins(0, 0, 0, 0);
  auto* panoColumn = new QVBoxLayout();
  panoColumn->setSpacing(5);
  panoColumn->setContentsMargins(0, 15, 0, 0);
  // The bottom margin of 5 adds to the column spacing of 5, so the explanation starts 10 pixels
  // below the title's rule.
  QGridLayout* panoTitle = TitleGrid(5);
  label_28 = new QLabel(selectPanoLbl);
  label_28->setObjectName(QStringLiteral("label_28"));
  label_28->setMinimumSize(0, 11);
  // Equal to the minimum, so the title is held at 11 pixels beside a button of 15; the button
  // therefore decides the height of this grid row.
  label_28->setMaximumSize(16777215, 11);
  label_28->setFont(PanelFont(true));
  label_28->setStyleSheet(kOrangeTitle);
  panoTitle->addWidget(label_28, 0, 0, 1, 1);
  toolButton = InfoButton(selectPanoLbl, "toolButton", QStringLiteral("color: #ff8c3c;\nborder: none;"));
  panoTitle->addWidget(toolButton, 0, 1, 1, 1);
  // The line is the bottom border here and not the top one. At a height of 1 pixel the border
  // covers the label, so it looks the same as a top border would.
  label_56 = Rule(selectPanoLbl, "label_56",
                  QStringLiteral("QLabel\n{\n\tcolor: #ff8c3c; \n\tbackground-color: rgb(19, 19, 19);\n\n\t"
                                 "border-bottom: 1px solid  #ff8c3c; \n}"));
  panoTitle->addWidget(label_56, 1, 0, 1, 2);
  panoColumn->addLayout(panoTitle);
  label_54 = new QLabel(selectPanoLbl);
  label_54->setObjectName(QStringLiteral("label_54"));
  label_54->setFont(PanelFont());
  label_54->setWordWrap(true);
  label_54->setStyleSheet(QString());
  panoColumn->addWidget(label_54);
  // The Fixed policy keeps this gap at 25 pixels however high the panel becomes; spare height goes
  // to the expanding spacer at the end of the panel.
  panoColumn->addItem(new QSpacerItem(20, 25, QSizePolicy::Minimum, QSizePolicy::Fixed));
  // A column of its own, so that the heading and its rule stay 1 pixel apart and not the 5 pixels
  // that panoColumn puts between its items.
  auto* viewOptions = new QVBoxLayout();
  viewOptions->setSpacing(1);
  viewOptions->setContentsMargins(0, 0, 0, 2);
  label_57 = new QLabel(selectPanoLbl);
  label_57->setObjectName(QStringLiteral("label_57"));
  label_57->setMaximumSize(16777215, 11);
  label_57->setFont(PanelFont());
  viewOptions->addWidget(label_57);
  label_29 = Rule(selectPanoLbl, "label_29", kWhiteTopRule);
  viewOptions->addWidget(label_29);
  panoColumn->addLayout(viewOptions);
  // The call also fills selectPanoBrightnessInner. Both hosts are empty at this point but already
  // take up their 32 pixels, so the panel keeps its height when the rows are added.
  selectPanoBrightnessPnl = SliderHost(selectPanoLbl, "selectPanoBrightnessPnl", selectPanoBrightnessInner);
  panoColumn->addWidget(selectPanoBrightnessPnl);
  selectPanoContrastPnl = SliderHost(selectPanoLbl, "selectPanoContrastPnl", selectPanoContrastInner);
  panoColumn->addWidget(selectPanoContrastPnl);
  panoOuter->addLayout(panoColumn);
  // Takes the spare height below the column, which keeps the title, text and slider hosts together
  // at the top of the panel.
  panoOuter->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  // Free of pnlParent's layout like the other panels: the arrangement places them.
  settings3DLabel->hide();
  // An explicit hide is needed because a child that was never hidden appears along with its
  // parent. After this call both panels stay invisible when pnlParent is shown, until show is
  // called on the panel itself.
  selectPanoLbl->hide();
}

// Writes fixed texts and no state, so it can run again after a language change. It needs the
// widgets from setupStepPanels. The three rules get an empty text because they are labels used for
// their border alone.
void Ui_TfrmMainFormClass::retranslateStepPanels() {
  wizardExplanationInfoBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "i"));
  wizardExplanationLine->setText(QString());
  wizardExplanationWhite->setText(QCoreApplication::translate(
      "TfrmMainFormClass",
      "Select the desired 3D template and adjust it using the volume options bar at the bottom."));
  label_28->setText(QCoreApplication::translate("TfrmMainFormClass", "Choose Pano layer"));
  toolButton->setText(QCoreApplication::translate("TfrmMainFormClass", "i"));
  label_56->setText(QString());
  label_54->setText(QCoreApplication::translate(
      "TfrmMainFormClass", "Choose Pano layer by dragging and rotating the orange line in the Front or Side View."));
  label_57->setText(QCoreApplication::translate("TfrmMainFormClass", "View Option"));
  label_29->setText(QString());
}
