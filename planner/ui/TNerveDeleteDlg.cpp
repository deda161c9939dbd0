/*
 * Asks a yes-or-no question about the left or right nerve and returns the answer as a bool. The
 * form class builds the widgets with default texts; ShowNerveDeleteDialog then adds icons,
 * replaces the question with the one for the requested side, connects the buttons to accept or
 * reject, and runs the dialog modally. Nothing is deleted here: acting on a "Yes" is left to the
 * caller.
 */
#include "TNerveDeleteDlg.h"

#include "DataFolder.h"
#include "DialogLayers.h"
#include "ResourcePaths.h"
#include "TModalRunner.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace {

// Gives both answers the same size and font, so neither stands out; the caption and icon come
// later.
TVLButton* AnswerButton(QWidget* parent, const char* name) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(300, 64);
  button->setFont(QFont("Segoe UI", 11));
  return button;
}

}  // namespace

void TNerveDeleteForm::setupUi(QDialog* dialog) {
  // The dark background in the sheet below is selected by the name nerveDeleteFrm, so a dialog
  // that arrives with another name does not get it.
  if (dialog->objectName().isEmpty()) dialog->setObjectName("nerveDeleteFrm");
  dialog->setFixedSize(650, 225);
  dialog->setStyleSheet(
      "QWidget { color: white; }\n"
      "QWidget#nerveDeleteFrm { background-color: rgba(0, 0, 0, 92%); color: white; }\n"
      "QToolButton { background-color: transparent; color: white; }");
  auto* outer = new QGridLayout(dialog);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  // The dialog's fixed size rules, whatever the fonts make of the contents.
  outer->setSizeConstraint(QLayout::SetNoConstraint);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(0);
  int left = 0;
  int top = 0;
  int right = 0;
  // Only the bottom margin is to change, so the style's other margins are read and written back.
  // With defaults of 9 all round the result is 9, 9, 9 and 44. A null pointer skips the value that
  // is not wanted.
  grid->getContentsMargins(&left, &top, &right, nullptr);
  grid->setContentsMargins(left, top, right, 44);
  outer->addLayout(grid, 0, 0);

  auto* head = new QWidget(dialog);
  head->setObjectName("widget");
  head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  head->setMinimumHeight(103);
  auto* headOuter = new QHBoxLayout(head);
  headOuter->setSpacing(0);
  headOuter->setContentsMargins(0, 0, 0, 0);
  auto* headRow = new QHBoxLayout();
  // Reuses the variable for this row's own default right margin; the grid's value has already been
  // applied.
  headRow->getContentsMargins(nullptr, nullptr, &right, nullptr);
  headRow->setContentsMargins(0, 44, right, 43);
  headOuter->addLayout(headRow);
  label = new QLabel(head);
  label->setObjectName("label");
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  label->setMinimumHeight(30);
  label->setFont(QFont("Segoe UI", 16));
  headRow->addWidget(label);
  auto* closeHolder = new QWidget(head);
  closeHolder->setObjectName("widget_2");
  closeHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  closeHolder->setMinimumHeight(30);
  auto* closeRow = new QHBoxLayout(closeHolder);
  closeRow->setSpacing(0);
  closeRow->setContentsMargins(0, 0, 0, 0);
  // The expanding spacer takes the free width and pushes the "X" to the right edge.
  closeRow->addItem(new QSpacerItem(40, 26, QSizePolicy::Expanding, QSizePolicy::Minimum));
  closeBtn = new QToolButton(closeHolder);
  closeBtn->setObjectName("closeBtn");
  closeBtn->setFixedSize(15, 15);
  closeBtn->setFont(QFont("Segoe UI Semibold", 10));
  closeBtn->setStyleSheet("background-color: transparent;\ncolor: white;");
  closeRow->addWidget(closeBtn);
  headRow->addWidget(closeHolder);
  grid->addWidget(head, 0, 0, 1, 2);

  cancelButton = AnswerButton(dialog, "cancelButton");
  okButton = AnswerButton(dialog, "okButton");
  grid->addWidget(cancelButton, 1, 0);
  grid->addWidget(okButton, 1, 1);
  retranslateUi(dialog);
}

// Needs the widgets from setupUi. It always writes the default question, which names the right
// nerve, so a call after the side's question has been set would overwrite it.
void TNerveDeleteForm::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("nerveDeleteFrm", text); };
  dialog->setWindowTitle(tr("Form"));
  label->setText(tr("Do you want to cancel right nerve?"));
  closeBtn->setText(tr("X"));
  cancelButton->setText(tr("No"));
  okButton->setText(tr("Yes"));
}

bool TNerveDeleteDlg::ShowNerveDeleteDialog(bool right) {
  QWidget* window = frmmainform;
  const int width = window ? window->width() : 0;
  const int height = window ? window->height() : 0;
  // Top of a 400-pixel band centred on the window's height: 1080 gives 540 - 200 = 340. It is
  // relative to the window, and negative when the window is lower than 400 pixels.
  const int top = qRound(height / 2.0) - 200;
  QDialog dialog(window);
  // Has to be a named object to last while the dialog runs; it is destroyed on return, before the
  // dialog declared above it.
  const DialogLayers layers(window, top, 400, "QWidget { background-color: rgba(0,0,0,50%); }",
                            "QWidget { background-color: rgba(0,0,0); }");
  TNerveDeleteForm form;
  form.setupUi(&dialog);
  dialog.setWindowIcon(QIcon(AppDataFolder() + "icon.png"));
  // Captions are passed in from outside the lambda, where tr uses this class's translation
  // context; they replace the ones setupUi took from nerveDeleteFrm.
  const auto answer = [](TVLButton* button, const char* icon, const QString& caption) {
    button->SetIcon(ResourceVLFolder() + QLatin1String(icon), true);
    button->ApplyStyle();
    button->dialogButton = true;
    button->SetText(caption, Qt::ToolButtonTextBesideIcon);
  };
  answer(form.okButton, "ok.png", tr("Yes"));
  answer(form.cancelButton, "cancel18px.png", tr("No"));
  // Two whole sentences instead of one with the side inserted, so each can be translated with its
  // own word order. This must follow setupUi, which writes the default text.
  form.label->setText(right ? tr("Do you want to cancel the right nerve?") : tr("Do you want to cancel the left nerve?"));
  QObject::connect(form.closeBtn, &QAbstractButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(form.cancelButton, &QAbstractButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(form.okButton, &QAbstractButton::clicked, &dialog, &QDialog::accept);
  dialog.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // The dialog is a window of its own and is placed in screen coordinates, so the main window's
  // corner is mapped first; without a main window the screen origin serves.
  const QPoint origin = window ? window->mapToGlobal(QPoint(0, 0)) : QPoint();
  dialog.setGeometry(origin.x() + qRound(width / 2.0) - 300, origin.y() + top, 600, 400);
  // Any result other than Accepted counts as a refusal, so dismissing the dialog keeps the nerve.
  return TModalRunner::ExecDialog(dialog) == QDialog::Accepted;
}
