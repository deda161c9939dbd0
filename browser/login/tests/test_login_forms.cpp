// The login and user-info forms: places, texts, masked password, focus order, and OK/Cancel
// ending the dialog whatever the edits hold.

#include "TestSupport.h"
#include "Ui_loginDialog.h"
#include "Ui_userInfoDlg.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// The widgets Tab reaches after `first`, in order, up to `count`.
QStringList FocusChain(QWidget* first, int count) {
  QStringList names;
  for (QWidget* w = first; w && names.size() < count; w = w->nextInFocusChain()) {
    if (w->focusPolicy() & Qt::TabFocus) names << w->objectName();
  }
  return names;
}

TEST(LoginForms, OkAcceptsAndCancelRejectsWhateverTheEditsHold) {
  vltest::App();
  const std::function<QPushButton*(QDialog&, bool)> forms[] = {
      [](QDialog& d, bool ok) {
        auto* f = new Ui_loginDialog;
        f->setupUi(&d);
        QPushButton* b = ok ? f->okButton : f->cancelButton;
        delete f;  // the structure owns nothing
        return b;
      },
      [](QDialog& d, bool ok) {
        auto* f = new Ui_userInfoDlg;
        f->setupUi(&d);
        QPushButton* b = ok ? f->okButton : f->cancelButton;
        delete f;
        return b;
      }};
  for (const auto& form : forms) {
    for (const bool ok : {true, false}) {
      QDialog dialog;
      QPushButton* button = form(dialog, ok);
      dialog.open();
      button->click();
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    }
  }
}

TEST(LoginForms, TheLoginFormSitsAtFixedPlacesWithAMaskedPassword) {
  vltest::App();
  QDialog dialog;
  Ui_loginDialog form;
  form.setupUi(&dialog);
  EXPECT_EQ(dialog.objectName(), "loginDialog");
  EXPECT_EQ(dialog.size(), QSize(377, 300));
  EXPECT_EQ(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(dialog.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(dialog.windowTitle(), "KelmView 4");
  EXPECT_EQ(dialog.layout(), nullptr);
  const struct {
    QWidget* widget;
    QRect place;
    const char* text;
  } places[] = {{form.explainLabel, {40, 15, 251, 41}, "Please enter username and password"},
                {form.label, {40, 70, 81, 17}, "Username:"},
                {form.unameEdit, {126, 70, 225, 20}, ""},
                {form.label_3, {40, 100, 81, 17}, "Password:"},
                {form.passwdEdit, {126, 100, 225, 20}, ""},
                {form.layoutWidget, {20, 250, 331, 33}, nullptr}};
  dialog.show();
  dialog.resize(600, 500);  // resizing moves nothing
  vltest::Settle();
  for (const auto& p : places) {
    SCOPED_TRACE(p.widget->objectName().toStdString());
    EXPECT_EQ(p.widget->geometry(), p.place);
    if (auto* label = qobject_cast<QLabel*>(p.widget)) {
      EXPECT_EQ(label->text(), p.text);
    }
  }
  EXPECT_EQ(form.okButton->text(), "OK");
  EXPECT_EQ(form.cancelButton->text(), "Cancel");
  EXPECT_EQ(form.okButton->parentWidget(), form.layoutWidget);
  EXPECT_EQ(form.hboxLayout->spacing(), 6);
  EXPECT_EQ(form.hboxLayout->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(form.label->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
  // Typed text is masked.
  form.passwdEdit->setText("secret");
  EXPECT_EQ(form.passwdEdit->echoMode(), QLineEdit::Password);
  EXPECT_NE(form.passwdEdit->displayText(), "secret");
  EXPECT_EQ(FocusChain(form.okButton, 4), (QStringList{"okButton", "cancelButton", "unameEdit", "passwdEdit"}));
  // A caller's own title and explanation stay until the texts are set again.
  dialog.setWindowTitle("Enter user data");
  form.explainLabel->setText("Define the first user");
  EXPECT_EQ(dialog.windowTitle(), "Enter user data");
  form.retranslateUi(&dialog);
  EXPECT_EQ(dialog.windowTitle(), "KelmView 4");
  EXPECT_EQ(form.explainLabel->text(), "Please enter username and password");
}

TEST(LoginForms, TheUserInfoFormListsItsSevenFieldsWithTheEmailReachedLast) {
  vltest::App();
  QDialog dialog;
  Ui_userInfoDlg form;
  form.setupUi(&dialog);
  EXPECT_EQ(dialog.objectName(), "userInfoDlg");
  EXPECT_EQ(dialog.size(), QSize(400, 243));
  EXPECT_EQ(dialog.windowTitle(), "User info");
  EXPECT_EQ(dialog.layout(), form.verticalLayout_2);
  const struct {
    QLabel* label;
    const char* text;
    QLineEdit* edit;
  } rows[] = {{form.label, "Title:", form.titleEdit},
              {form.label_2, "First name:", form.firstNameEdit},
              {form.label_3, "Last name:", form.lastNameEdit},
              {form.label_8, "E-mail address:", form.emailEdit},
              {form.label_4, "Address:", form.addressEdit},
              {form.label_6, "Country:", form.countryEdit},
              {form.label_7, "Telephone number:", form.telephoneEdit}};
  for (int row = 0; row < 7; ++row) {
    SCOPED_TRACE(rows[row].text);
    EXPECT_EQ(rows[row].label->text(), rows[row].text);
    EXPECT_EQ(form.gridLayout->itemAtPosition(row, 0)->widget(), rows[row].label);
    EXPECT_EQ(form.gridLayout->itemAtPosition(row, 1), nullptr);
    EXPECT_EQ(form.gridLayout->itemAtPosition(row, 2)->widget(), rows[row].edit);
  }
  EXPECT_EQ(FocusChain(form.titleEdit, 9),
            (QStringList{"titleEdit", "firstNameEdit", "lastNameEdit", "addressEdit", "countryEdit", "telephoneEdit",
                         "emailEdit", "okButton", "cancelButton"}));
  EXPECT_EQ(form.okButton->text(), "OK");
  EXPECT_EQ(form.cancelButton->text(), "Cancel");
  EXPECT_EQ(form.hboxLayout->spacing(), 6);
}

}  // namespace
