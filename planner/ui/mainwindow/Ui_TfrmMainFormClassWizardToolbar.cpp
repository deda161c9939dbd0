// The wizard bar (panel 11 of the main form): the title column ("WIZARD" over a white rule and the
// step text), the host of the current step's settings (`pnlSettings`, filled by the layout
// manager), undo and redo at the right edge, and Back and Next under a rule.  The form connects
// nothing and sets no icon; the main window does both when it prepares its wizard pages.
#include "Ui_TfrmMainFormClass.h"

#include "MainFormStyles.h"
#include "MainFormWidgets.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

using vl::form::kNoLimit;

// The white rule of this panel (title, above the step buttons, closing the panel).
constexpr char kWhiteRuleStyle[] = "color:white;\nbackground-color: transparent;\nborder-bottom: 1px solid white;";

QLabel* Rule(QWidget* parent, const char* name) {
  auto* rule = new QLabel(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setMinimumSize(0, 1);
  rule->setMaximumSize(kNoLimit, 1);
  rule->setStyleSheet(QString::fromLatin1(kWhiteRuleStyle));
  return rule;
}

TVLButton* StepButton(QWidget* parent, const char* name) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
  button->setSizePolicy(policy);
  button->setMinimumSize(0, 32);
  button->setMaximumSize(kNoLimit, 32);
  button->setFont(vl::form::WizardButtonFont());
  button->setStyleSheet(QString::fromLatin1(vl::form::kGreyGradient));
  return button;
}

TVLButton* UndoRedoButton(QWidget* parent, const char* name) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  // The minimum is above the maximum on purpose: the minimum wins, so the button is 51 x 25.
  button->setMinimumSize(51, 25);
  button->setMaximumSize(47, 25);
  button->setFont(vl::form::BaseFont());
  return button;
}

}  // namespace

void Ui_TfrmMainFormClass::setupWizardToolbar(QMainWindow* /*window*/) {
  pnlVLWizardToolbar = new QWidget(pnlParent);
  pnlVLWizardToolbar->setObjectName(QStringLiteral("pnlVLWizardToolbar"));
  pnlVLWizardToolbar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // Selected by name, so the dark backdrop stays with the panel and does not reach its children.
  pnlVLWizardToolbar->setStyleSheet(
      QStringLiteral("QWidget#pnlVLWizardToolbar\n{\n\tbackground-color: rgba(0, 0, 0, 92%);\n}\n"));
  pnlVLWizardToolbarLayout = new QVBoxLayout(pnlVLWizardToolbar);
  pnlVLWizardToolbarLayout->setSpacing(0);
  pnlVLWizardToolbarLayout->setContentsMargins(0, 0, 0, 0);

  // Title column: "WIZARD", a white rule, the step text.
  vlTitleStatus = new QWidget(pnlVLWizardToolbar);
  vlTitleStatus->setObjectName(QStringLiteral("vlTitleStatus"));
  auto* titleStatusLayout = new QVBoxLayout(vlTitleStatus);
  titleStatusLayout->setSpacing(0);
  titleStatusLayout->setContentsMargins(0, 0, 0, 0);
  auto* titleColumn = new QVBoxLayout();
  titleColumn->setSpacing(0);
  titleColumn->setContentsMargins(0, 0, 0, 0);
  auto* titleRow = new QVBoxLayout();
  titleRow->setSpacing(0);
  titleRow->setContentsMargins(10, 0, 0, 0);
  vlInfoTitle = new QLabel(vlTitleStatus);
  vlInfoTitle->setObjectName(QStringLiteral("vlInfoTitle"));
  vlInfoTitle->setMinimumSize(0, 30);
  vlInfoTitle->setMaximumSize(kNoLimit, 30);
  vlInfoTitle->setFont(vl::form::PanelTitleFont());
  vlInfoTitle->setStyleSheet(QStringLiteral("color:white;\nbackground-color: transparent;\n"));
  titleRow->addWidget(vlInfoTitle);
  titleColumn->addLayout(titleRow);
  auto* ruleRow = new QHBoxLayout();
  ruleRow->setSpacing(0);
  ruleRow->setContentsMargins(0, 0, 0, 0);
  label_20 = Rule(vlTitleStatus, "label_20");
  ruleRow->addWidget(label_20);
  titleColumn->addLayout(ruleRow);
  auto* stepRow = new QHBoxLayout();
  stepRow->setSpacing(6);
  stepRow->setContentsMargins(10, 5, 0, 0);
  wizardExplanationLbl = new QLabel(vlTitleStatus);
  wizardExplanationLbl->setObjectName(QStringLiteral("wizardExplanationLbl"));
  wizardExplanationLbl->setMinimumSize(0, 15);
  wizardExplanationLbl->setMaximumSize(kNoLimit, 15);
  wizardExplanationLbl->setFont(vl::form::BaseFont());
  wizardExplanationLbl->setStyleSheet(
      QStringLiteral("QLabel\n{\n\tcolor: #a0a0a0; \n\tbackground-color: transparent;\n}"));
  stepRow->addWidget(wizardExplanationLbl);
  titleColumn->addLayout(stepRow);
  titleStatusLayout->addLayout(titleColumn);
  pnlVLWizardToolbarLayout->addWidget(vlTitleStatus);

  // The host of the current step's settings widget; empty in the form.
  auto* settingsBox = new QVBoxLayout();
  settingsBox->setSpacing(0);
  settingsBox->setContentsMargins(10, 0, 10, 0);
  pnlSettings = new QWidget(pnlVLWizardToolbar);
  pnlSettings->setObjectName(QStringLiteral("pnlSettings"));
  pnlSettings->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  pnlSettings->setMinimumSize(0, 20);
  pnlSettingsLayout = new QVBoxLayout(pnlSettings);
  pnlSettingsLayout->setSpacing(0);
  pnlSettingsLayout->setContentsMargins(0, 0, 0, 0);
  settingsBox->addWidget(pnlSettings);
  pnlVLWizardToolbarLayout->addLayout(settingsBox);
  // Shares the free height with the host, so the buttons below keep theirs at the bottom.
  pnlVLWizardToolbarLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  // Undo and redo at the right edge.
  undoRedoWidget = new QWidget(pnlVLWizardToolbar);
  undoRedoWidget->setObjectName(QStringLiteral("undoRedoWidget"));
  undoRedoWidget->setMinimumSize(0, 25);
  auto* undoRedoLayout = new QHBoxLayout(undoRedoWidget);
  undoRedoLayout->setSpacing(0);
  undoRedoLayout->setContentsMargins(0, 0, 0, 0);
  auto* undoRow = new QHBoxLayout();
  undoRow->setSpacing(5);
  undoRow->setContentsMargins(0, 0, 10, 10);
  undoRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  undoBtn = UndoRedoButton(undoRedoWidget, "undoBtn");
  undoRow->addWidget(undoBtn);
  redoBtn = UndoRedoButton(undoRedoWidget, "redoBtn");
  undoRow->addWidget(redoBtn);
  undoRedoLayout->addLayout(undoRow);
  pnlVLWizardToolbarLayout->addWidget(undoRedoWidget);

  // Back and Next under a rule.
  backNextWidget = new QWidget(pnlVLWizardToolbar);
  backNextWidget->setObjectName(QStringLiteral("backNextWidget"));
  backNextWidget->setMinimumSize(0, 51);
  backNextWidget->setMaximumSize(kNoLimit, 51);
  auto* backNextLayout = new QVBoxLayout(backNextWidget);
  backNextLayout->setSpacing(0);
  backNextLayout->setContentsMargins(0, 0, 0, 0);
  lineAboveNextBack = Rule(backNextWidget, "lineAboveNextBack");
  backNextLayout->addWidget(lineAboveNextBack);
  spacerWidget_3 = new QWidget(backNextWidget);
  spacerWidget_3->setObjectName(QStringLiteral("spacerWidget_3"));
  backNextLayout->addWidget(spacerWidget_3);
  auto* stepButtonRow = new QHBoxLayout();
  stepButtonRow->setSpacing(5);
  stepButtonRow->setContentsMargins(10, 9, 10, 10);
  backVLBtn = StepButton(backNextWidget, "backVLBtn");
  stepButtonRow->addWidget(backVLBtn);
  nextVLBtn = StepButton(backNextWidget, "nextVLBtn");
  stepButtonRow->addWidget(nextVLBtn);
  backNextLayout->addLayout(stepButtonRow);
  pnlVLWizardToolbarLayout->addWidget(backNextWidget);

  label_22 = Rule(pnlVLWizardToolbar, "label_22");
  pnlVLWizardToolbarLayout->addWidget(label_22);
}

void Ui_TfrmMainFormClass::finishWizardToolbar(QMainWindow* /*window*/) {
  // The window arrangement shows the bar where a layout uses it.
  pnlVLWizardToolbar->hide();
}

void Ui_TfrmMainFormClass::retranslateWizardToolbar() {
  vlInfoTitle->setText(Tr("WIZARD"));
  label_20->setText(QString());
  wizardExplanationLbl->setText(Tr("3D Settings"));
  undoBtn->setText(Tr("..."));
  redoBtn->setText(Tr("..."));
  lineAboveNextBack->setText(QString());
#if QT_CONFIG(tooltip)
  backVLBtn->setToolTip(Tr("Back"));
  nextVLBtn->setToolTip(Tr("Next"));
#endif
  backVLBtn->setText(QString());
  nextVLBtn->setText(QString());
  label_22->setText(QString());
}
