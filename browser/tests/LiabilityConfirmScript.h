#pragma once
// Plays the user's part in a project pack: presses OK in the liability form's dialog and answers
// the box "Confirmation needed" with the given buttons in turn ("View", then "Accept", ...).

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace vltest::browser {

class LiabilityConfirmScript {
 public:
  explicit LiabilityConfirmScript(QStringList answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start(10);
  }

  int BoxesSeen() const { return boxesSeen_; }
  // Whether "View" was still offered the last time the box was answered.
  bool ViewOffered() const { return viewOffered_; }

 private:
  void Step() {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (dialog->windowTitle() == "Liability Form Settings") {
        if (auto* ok = dialog->findChild<QPushButton*>("okButton")) ok->click();
        return;
      }
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible() || box->objectName() != "liabilityConfirmation" || answers_.isEmpty()) continue;
      const QString answer = answers_.takeFirst();
      ++boxesSeen_;
      viewOffered_ = false;
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == "View") viewOffered_ = button->isVisible();
      }
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == answer) {
          button->click();
          return;
        }
      }
      box->close();
      return;
    }
  }

  QStringList answers_;
  QTimer timer_;
  int boxesSeen_ = 0;
  bool viewOffered_ = false;
};

}  // namespace vltest::browser
