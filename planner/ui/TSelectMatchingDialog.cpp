/*
 * Asks what to do with an imported object and returns the number of the button pressed, or
 * kClosed. ChooseAction sets up texts, icons and connections, runs the dialog modally and reads
 * choice_, which the button lambdas write before they end the dialog.
 */
#include "TSelectMatchingDialog.h"

#include "DialogLayers.h"
#include "ResourcePaths.h"
#include "TModalRunner.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

TSelectMatchingDialog::TSelectMatchingDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TSelectMatchingDialog");
  form_.setupUi(this);
}

QAbstractButton* TSelectMatchingDialog::Button(int choice) const { return form_.ButtonAt(choice); }

QAbstractButton* TSelectMatchingDialog::CloseButton() const { return form_.closeBtn; }

int TSelectMatchingDialog::ChooseAction(bool lastMatchingAvailable, bool selectObjectAvailable) {
  // Set before the dialog runs, so an ending without a button, such as Escape, also counts as
  // closed.
  choice_ = kClosed;
  QWidget* window = parentWidget();
  const int half = window ? qRound(window->width() / 2.0) : 0;
  const int middle = window ? qRound(window->height() / 2.0) : 0;
  const DialogLayers layers(window, middle - 150, 300, "QWidget { background-color: rgba(0, 0, 0, 50%); }",
                            "QWidget { background-color: rgba(0, 0, 0, 92%); }");
  const QString kit = ResourceVLFolder();
  form_.titleLabel->setText(tr("What do you want to do with the imported object?"));
  form_.closeBtn->setIcon(QIcon(kit + "close-window.png"));
  form_.closeBtn->setText(QString());
  // The row number is the returned choice and the index for ButtonAt, so reordering rows changes
  // the meaning of the result.
  const struct {
    const char* icon;
    const char* text;
    bool enabled;
  } choices[4] = {{"perform-registration.png", QT_TR_NOOP("Rematch object"), true},
                  {"18px/single-scan.png", QT_TR_NOOP("Use last matching"), lastMatchingAvailable},
                  {"18px/choose18px.png", QT_TR_NOOP("Select object for matching"), selectObjectAvailable},
                  {"18px/use-original-position_18px.png", QT_TR_NOOP("Use original position"), true}};
  for (int i = 0; i < 4; ++i) {
    TVLButton* button = form_.ButtonAt(i);
    // Without this, a second ChooseAction on the same dialog would add another lambda to each
    // button and one click would run them all.
    button->disconnect(this);
    button->SetIcon(kit + QLatin1String(choices[i].icon), true);
    button->SetText(tr(choices[i].text), Qt::ToolButtonTextBesideIcon);
    button->ApplyStyle();
    button->dialogButton = true;
    button->setStyleSheet("QToolButton { color: white; background-color: transparent;}");
    button->setEnabled(choices[i].enabled);
    // The row number is captured by value, as the loop variable is gone when the click comes.
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      choice_ = i;
      accept();
    });
  }
  form_.closeBtn->disconnect(this);
  connect(form_.closeBtn, &QAbstractButton::clicked, this, [this] {
    choice_ = kClosed;
    reject();
  });
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  const QPoint origin = window ? window->mapToGlobal(QPoint(0, 0)) : QPoint();
  // Centres the 620 by 300 dialog: a 1600 by 900 window at (100, 50) gives half 800 and middle
  // 450, so the corner is (590, 350).
  setGeometry(origin.x() + half - 310, origin.y() + middle - 150, 620, 300);
  TModalRunner::ExecDialog(*this);
  return choice_;
}

int TSelectMatchingDialog::Choose(bool lastMatchingPossible, bool selectPossible) {
  TSelectMatchingDialog dialog(frmmainform);
  return dialog.ChooseAction(lastMatchingPossible, selectPossible);
}
