// The browser's optional start-up login: the switch, the login and the first-user dialog.  It
// runs before the browser window exists, so it installs the chosen interface translation for
// its own dialogs.

#include "TKelmoViewImpl.h"

#include "MessageSink.h"
#include "PlannerModule.h"
#include "ResourcePaths.h"
#include "TSimpleLogger.h"
#include "Ui_loginDialog.h"
#include "UserFile.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// The translation "Languages/CurrentIndex" picks from "Languages/FilesOpener" of the folder's
// options.ini, installed for the life of the object (the browser window installs its own).
class LoginTranslation {
 public:
  explicit LoginTranslation(const QString& dataFolder) {
    const QSettings options(dataFolder + "options.ini", QSettings::IniFormat);
    const int index = options.value("Languages/CurrentIndex", 0).toInt();
    const QStringList files = options.value("Languages/FilesOpener", QStringList{"default.qm"}).toStringList();
    if (index < 0 || index >= files.size()) return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(LanguageFolder() + files.at(index)) && QCoreApplication::installTranslator(translator.get())) {
      translator_ = std::move(translator);
    }
  }
  ~LoginTranslation() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
  }
  LoginTranslation(const LoginTranslation&) = delete;
  LoginTranslation& operator=(const LoginTranslation&) = delete;

 private:
  std::unique_ptr<QTranslator> translator_;
};

// Runs the dialog modally.  Under the program's test seam (VARNOLITH_TEST_AUTOCLOSE_MS) nobody
// answers: the dialog is cancelled after that time.
bool RunModal(QDialog& dialog) {
  bool ok = false;
  const int ms = qEnvironmentVariable(kAutoCloseVariable).toInt(&ok);
  if (ok && ms >= 0) QTimer::singleShot(ms, &dialog, &QDialog::reject);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool TKelmoViewImpl::RunStartupLogin(const QString& dataFolder) {
  const QSettings browserSettings(dataFolder + "KelmoOpen.ini", QSettings::IniFormat);
  if (!browserSettings.value("ShowLoginDialog", false).toBool()) return true;
  const LoginTranslation translation(dataFolder);
  const QString userFile = vl::login::UserFilePath(dataFolder);
  const bool passed = QFileInfo::exists(userFile) ? RunLoginDialog(dataFolder) : CreateUserIfMissing(dataFolder);
  if (!passed) GlobalLog("TKelmoViewImpl: the start-up login failed");
  return passed;
}

bool TKelmoViewImpl::RunLoginDialog(const QString& dataFolder) {
  const QString userFile = vl::login::UserFilePath(dataFolder);
  if (!vl::login::IsReadableUserFile(userFile)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, QCoreApplication::translate("KelmoOpen", "Login"),
                      QCoreApplication::translate("KelmoOpen",
                                                  "The user file %1 is damaged or incomplete, so no login can "
                                                  "succeed.\n\nRemove the file to define a new user at the next "
                                                  "start.")
                          .arg(userFile));
    return false;
  }
  QDialog dialog;
  Ui_loginDialog form;
  form.setupUi(&dialog);
  if (!RunModal(dialog)) return false;
  return vl::login::CheckUser(userFile, form.unameEdit->text(), form.passwdEdit->text()) ==
         vl::login::UserCheck::Accepted;
}

bool TKelmoViewImpl::CreateUserIfMissing(const QString& dataFolder) {
  QDialog dialog;
  Ui_loginDialog form;
  form.setupUi(&dialog);
  dialog.setWindowTitle(QCoreApplication::translate("KelmoOpen", "Enter user data"));
  form.explainLabel->setText(
      QCoreApplication::translate("QObject", "No username has been defined yet.\n\nPlease enter new username and password."));
  if (!RunModal(dialog)) return false;
  QString error;
  if (!vl::login::StoreUser(vl::login::UserFilePath(dataFolder), form.unameEdit->text(), form.passwdEdit->text(),
                            &error)) {
    GlobalLog("TKelmoViewImpl::CreateUserIfMissing: " + error);
    vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("KelmoOpen", "Enter user data"),
                      error + "\n\n" +
                          QCoreApplication::translate("KelmoOpen",
                                                      "The program starts without a login; the next start asks "
                                                      "for a new user again."));
  }
  return true;
}
