/*
 * Builds the widgets of a tooth selection dialog in code: a heading, a thin line, an empty area
 * for the chart, and the Cancel and OK buttons. setupUi creates and nests everything, then sets
 * the texts through retranslateUi and connects slots by object name last. The dialog owns the
 * widgets through Qt's parent relation, so the pointers kept in the form are valid only as long as
 * the dialog lives.
 */
#include "TToothSelectionForm.h"

#include "TVLButton.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr const char* kContext = "vlToothSelectionDlg";
// Qt's own upper limit for widget sizes; as a maximum width it means no limit.
constexpr int kQWidgetSizeMax = 16777215;
constexpr int kButtonHeight = 32;
constexpr int kChartHeight = 400;

// Cancel and OK stretch across the row at a fixed height.
void SetUpButton(TVLButton* button, const char* name) {
  // The object name must be set before setupUi connects slots by name.
  button->setObjectName(QString::fromLatin1(name));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  policy.setHorizontalStretch(0);
  policy.setVerticalStretch(0);
  policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
  button->setSizePolicy(policy);
  // Equal minimum and maximum heights pin the button at 32 pixels, while the width stays free.
  button->setMinimumSize(0, kButtonHeight);
  button->setMaximumSize(kQWidgetSizeMax, kButtonHeight);
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  button->setFont(font);
}

}  // namespace

TToothSelectionForm::TToothSelectionForm() = default;

TToothSelectionForm::~TToothSelectionForm() = default;

void TToothSelectionForm::setupUi(QDialog* dialog) {
  // Meant to run once per dialog: Qt refuses a second top-level layout on a widget that already
  // has one.
  if (dialog == nullptr) return;
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QString::fromLatin1(kContext));
  dialog->resize(260, 487);
  // Set on the dialog, the rule also reaches its child widgets unless they have a style of their
  // own, as the line below the heading does for its border.
  dialog->setStyleSheet(
      QStringLiteral("QWidget\n{\n\tcolor: white;\n\tbackground-color: rgba(0, 0, 0, 92%);\n}"));

  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);

  // The heading row.
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setContentsMargins(10, 0, 10, -1);
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  QFont headingFont;
  headingFont.setFamily(QStringLiteral("Segoe UI Semibold"));
  headingFont.setPointSize(11);
  label->setFont(headingFont);
  horizontalLayout->addWidget(label);
  verticalLayout_2->addLayout(horizontalLayout);

  // A one-pixel white line under the heading.
  label_2 = new QLabel(dialog);
  label_2->setObjectName(QStringLiteral("label_2"));
  label_2->setMinimumSize(0, 1);
  label_2->setMaximumSize(kQWidgetSizeMax, 1);
  label_2->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  verticalLayout_2->addWidget(label_2);

  // The chart's place and the button row.
  verticalLayout = new QVBoxLayout();
  verticalLayout->setSpacing(10);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setContentsMargins(10, 10, 10, 10);
  // Only a placeholder of fixed height is made here; nothing in this function fills it.
  toothSelectionWidget = new QWidget(dialog);
  toothSelectionWidget->setObjectName(QStringLiteral("toothSelectionWidget"));
  toothSelectionWidget->setMinimumSize(0, kChartHeight);
  toothSelectionWidget->setMaximumSize(kQWidgetSizeMax, kChartHeight);
  verticalLayout->addWidget(toothSelectionWidget);

  buttonsPnlLayout = new QHBoxLayout();
  buttonsPnlLayout->setSpacing(6);
  buttonsPnlLayout->setObjectName(QStringLiteral("buttonsPnlLayout"));
  buttonsPnlLayout->setContentsMargins(0, 0, 0, 0);
  cancelButton = new TVLButton(dialog);
  SetUpButton(cancelButton, "cancelButton");
  buttonsPnlLayout->addWidget(cancelButton);
  okButton = new TVLButton(dialog);
  SetUpButton(okButton, "okButton");
  buttonsPnlLayout->addWidget(okButton);
  verticalLayout->addLayout(buttonsPnlLayout);
  verticalLayout_2->addLayout(verticalLayout);

  // Needs all labels and buttons to exist, so it follows the last of them.
  retranslateUi(dialog);
  // Links slots of the dialog named on_<object name>_<signal> to the children, so renaming an
  // object here silently cuts such a link.
  QMetaObject::connectSlotsByName(dialog);
}

// Sets texts only, so it can be called again after a language change. The OK button is the last
// widget setupUi creates, so checking it stands for the others.
void TToothSelectionForm::retranslateUi(QDialog* dialog) {
  // Nothing to translate before setupUi built the widgets.
  if (dialog == nullptr || okButton == nullptr) return;
  dialog->setWindowTitle(QCoreApplication::translate("vlToothSelectionDlg", "Tooth Library"));
  label->setText(QCoreApplication::translate("vlToothSelectionDlg", "IDENTIFY TOOTH"));
  label_2->setText(QString());
  cancelButton->setText(QCoreApplication::translate("vlToothSelectionDlg", "Cancel"));
  okButton->setText(QCoreApplication::translate("vlToothSelectionDlg", "OK"));
}
