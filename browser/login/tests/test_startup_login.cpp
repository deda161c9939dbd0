// The start-up login on a private data folder: what the user file keeps (no text a reader could
// take back), which typed texts it accepts, what a damaged file does, the switch and both dialogs
// as a user meets them, and the built program's exit status when the login is cancelled.

#include "TKelmoViewImpl.h"
#include "TestSupport.h"
#include "UserFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#ifndef VL_VARNOLITH_EXE
#define VL_VARNOLITH_EXE ""
#endif

namespace {

using vl::login::UserCheck;

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the next modal dialog showed, after `answer` filled it in (null answer: Cancel).
struct SeenDialog {
  bool shown = false;
  QString title;
  QString explanation;
  bool passwordHidden = false;
};

struct Answer {
  QString name;
  QString password;
  bool accept = true;
};

void AnswerNextDialog(SeenDialog& seen, const Answer& answer) {
  QTimer::singleShot(0, [&seen, answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen.shown = true;
    seen.title = dialog->windowTitle();
    seen.explanation = dialog->findChild<QLabel*>("explainLabel")->text();
    auto* password = dialog->findChild<QLineEdit*>("passwdEdit");
    seen.passwordHidden = password->echoMode() == QLineEdit::Password;
    dialog->findChild<QLineEdit*>("unameEdit")->setText(answer.name);
    password->setText(answer.password);
    dialog->findChild<QPushButton*>(answer.accept ? "okButton" : "cancelButton")->click();
  });
}

class StartupLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir_.isValid());
    // The program keeps its database beside the data folder: both inside the temporary folder.
    data_ = dir_.path() + "/data/";
    ASSERT_TRUE(QDir().mkpath(data_));
    userFile_ = vl::login::UserFilePath(data_);
  }
  void SetSwitch(const QVariant& value) {
    QSettings(data_ + "KelmoOpen.ini", QSettings::IniFormat).setValue("ShowLoginDialog", value);
  }
  QTemporaryDir dir_;
  QString data_;
  QString userFile_;
};

TEST_F(StartupLoginTest, StoredUserIsCheckedExactlyAndKeepsNoText) {
  const QString name = QString::fromUtf8("Dr. Jürgen Weiß");
  const QString password = QString::fromUtf8("Zähne & Kiefer 42");
  QString error;
  ASSERT_TRUE(vl::login::StoreUser(userFile_, name, password, &error)) << error.toStdString();
  EXPECT_EQ(QFile::permissions(userFile_) & 0x0077, 0) << "owner-only";

  // Neither text, in any encoding, nor a reversible form of it is in the file.
  const QByteArray bytes = ReadAll(userFile_);
  for (const QString& text : {name, password, QString("Kiefer"), QString("Jürgen")}) {
    EXPECT_FALSE(bytes.contains(text.toUtf8())) << text.toStdString();
    EXPECT_FALSE(bytes.contains(text.toLatin1())) << text.toStdString();
    EXPECT_FALSE(bytes.contains(text.toUtf8().toHex())) << text.toStdString();
    EXPECT_FALSE(bytes.contains(text.toUtf8().toBase64())) << text.toStdString();
  }

  struct Case {
    const char* what;
    QString name;
    QString password;
    UserCheck expected;
  };
  const Case cases[] = {
      {"the same texts", name, password, UserCheck::Accepted},
      {"name differs in case", name.toLower(), password, UserCheck::Refused},
      {"password differs in case", name, password.toUpper(), UserCheck::Refused},
      {"name with a trailing blank", name + " ", password, UserCheck::Refused},
      {"texts split elsewhere", name + "Z", password.mid(1), UserCheck::Refused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vl::login::CheckUser(userFile_, c.name, c.password), c.expected) << c.what;
  }

  // A second user with the same password gets another salt and so other digests.
  const QString other = data_ + "other/.userFile.dat";
  ASSERT_TRUE(vl::login::StoreUser(other, name, password));
  EXPECT_NE(ReadAll(other), bytes);
}

TEST_F(StartupLoginTest, EmptyTextsAreAUser) {
  ASSERT_TRUE(vl::login::StoreUser(userFile_, QString(), QString()));
  EXPECT_EQ(vl::login::CheckUser(userFile_, QString(), QString()), UserCheck::Accepted);
  EXPECT_EQ(vl::login::CheckUser(userFile_, QString(), " "), UserCheck::Refused);
}

TEST_F(StartupLoginTest, DamagedUserFileIsReportedAndRefusesWithoutAsking) {
  ASSERT_TRUE(vl::login::StoreUser(userFile_, "doc", "secret"));
  const QByteArray whole = ReadAll(userFile_);
  const QByteArray variants[] = {QByteArray(), whole.left(whole.size() / 2), whole.left(whole.size() - 40),
                                 QByteArray("not a store at all")};
  for (const QByteArray& content : variants) {
    QFile f(userFile_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    EXPECT_EQ(vl::login::CheckUser(userFile_, "doc", "secret"), UserCheck::Unreadable) << content.size();

    vltest::MessageRecorder messages;
    SeenDialog seen;
    AnswerNextDialog(seen, {"doc", "secret"});
    EXPECT_FALSE(TKelmoViewImpl::RunLoginDialog(data_));
    QCoreApplication::processEvents();  // the queued answer finds no dialog
    EXPECT_FALSE(seen.shown);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, vl::MessageKind::Critical);
    EXPECT_TRUE(messages.Messages()[0].text.contains(userFile_));
    EXPECT_TRUE(messages.Messages()[0].text.contains("Remove the file"));
  }
}

TEST_F(StartupLoginTest, SwitchOffAsksNothing) {
  for (const QVariant& value : {QVariant(), QVariant(0), QVariant("false"), QVariant("")}) {
    if (value.isValid()) SetSwitch(value);
    SeenDialog seen;
    AnswerNextDialog(seen, {"x", "y", false});
    EXPECT_TRUE(TKelmoViewImpl::RunStartupLogin(data_));
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen.shown);
  }
  EXPECT_FALSE(QFile::exists(userFile_));
}

TEST_F(StartupLoginTest, FirstUserThenLoginsAsAUserMeetsThem) {
  SetSwitch(1);
  // No user yet: Cancel ends the start and stores nothing.
  SeenDialog seen;
  AnswerNextDialog(seen, {"doc", "pw", false});
  EXPECT_FALSE(TKelmoViewImpl::RunStartupLogin(data_));
  EXPECT_TRUE(seen.shown);
  EXPECT_FALSE(QFile::exists(userFile_));

  // The first-user dialog defines the user.
  seen = {};
  AnswerNextDialog(seen, {"Doc", "Pa55 word"});
  EXPECT_TRUE(TKelmoViewImpl::RunStartupLogin(data_));
  EXPECT_EQ(seen.title, "Enter user data");
  EXPECT_EQ(seen.explanation, "No username has been defined yet.\n\nPlease enter new username and password.");
  EXPECT_TRUE(seen.passwordHidden);
  EXPECT_TRUE(QFile::exists(userFile_));

  struct Case {
    const char* what;
    Answer answer;
    bool passes;
  };
  const Case cases[] = {
      {"right texts", {"Doc", "Pa55 word"}, true},
      {"wrong password", {"Doc", "Pa55word"}, false},
      {"name in other case", {"doc", "Pa55 word"}, false},
      {"cancel", {"Doc", "Pa55 word", false}, false},
  };
  for (const Case& c : cases) {
    seen = {};
    AnswerNextDialog(seen, c.answer);
    EXPECT_EQ(TKelmoViewImpl::RunStartupLogin(data_), c.passes) << c.what;
    EXPECT_EQ(seen.explanation, "Please enter username and password") << c.what;
    EXPECT_EQ(seen.title, "KelmView 4") << c.what;
  }

  // Removing the file defines a new user at the next start.
  ASSERT_TRUE(QFile::remove(userFile_));
  seen = {};
  AnswerNextDialog(seen, {"New", "one"});
  EXPECT_TRUE(TKelmoViewImpl::RunStartupLogin(data_));
  EXPECT_EQ(seen.title, "Enter user data");
  EXPECT_EQ(vl::login::CheckUser(userFile_, "New", "one"), UserCheck::Accepted);
}

TEST_F(StartupLoginTest, ProgramEndsWithMinusOneWhenTheLoginIsCancelled) {
  if (QString(VL_VARNOLITH_EXE).isEmpty()) GTEST_SKIP() << "this build does not name the program";
  SetSwitch(1);
  ASSERT_TRUE(vl::login::StoreUser(userFile_, "doc", "secret"));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VARNOLITH_DATA_DIR", dir_.path() + "/data");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VARNOLITH_TEST_AUTOCLOSE_MS", "200");  // nobody answers: the dialog is cancelled
  program.setProcessEnvironment(env);
  program.start(VL_VARNOLITH_EXE, QStringList());
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 255);  // -1
  // The window was never built: it wrote no geometry.
  EXPECT_FALSE(QSettings(data_ + "KelmoOpen.ini", QSettings::IniFormat).contains("MainForm/Geometry"));
}

}  // namespace
