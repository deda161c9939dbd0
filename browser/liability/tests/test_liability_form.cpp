// The liability release form as the export meets it: the settings dialog's names and info sets,
// the thirteen items of the page with the caller's and the centre's texts printed as plain text,
// the PDF at the output path, Cancel, and targets that cannot be replaced.

#include "LiabilityFixture.h"
#include "TLiabilityForm.h"
#include "TLiabilityFormItem.h"
#include "TLiabilityFormPage.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vltest::liability::LiabilityFolder;

QByteArray Head(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
}

// Runs `act` on the form's dialog once it is shown.
void OnDialog(TLiabilityForm& form, std::function<void(Ui_liabilitySettings&)> act) {
  QTimer::singleShot(0, [&form, act] {
    ASSERT_EQ(QApplication::activeModalWidget(), form.SettingsDialog());
    act(form.SettingsUi());
  });
}

class LiabilityFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    output_ = folder_.Path() + "liability.pdf";
    form_.SetDataFolder(folder_.Path());
    form_.SetPrinterPaper(180, 210, 297);
  }
  QApplication* app_ = vltest::App();  // before the form's printer
  LiabilityFolder folder_;
  QString output_;
  TLiabilityForm form_;
  vltest::MessageRecorder messages_{QMessageBox::Cancel};
};

TEST_F(LiabilityFormTest, DialogNamesSetAndPageAsTheExportUsesThem) {
  folder_.SetBrowserValue("LastLiabilitySetting", "Beta");
  form_.SetFormData(output_, QString(), QString(), "Upper <jaw>", "12/01/2026 10:15");
  bool seen = false;
  OnDialog(form_, [&](Ui_liabilitySettings& ui) {
    seen = true;
    EXPECT_EQ(ui.defaultDoctor->text(), "Not Set");
    EXPECT_EQ(ui.defaultPatient->text(), "Not Set");
    ASSERT_EQ(ui.liabilityCombo->count(), 2);
    EXPECT_EQ(ui.liabilityCombo->currentText(), "Beta");
    EXPECT_EQ(form_.CenterName(), "Beta Lab");
    ui.liabilityCombo->setCurrentIndex(ui.liabilityCombo->findText("Alpha Center"));
    EXPECT_EQ(folder_.BrowserValue("LastLiabilitySetting").toString(), "Alpha Center");
    ui.defaultDoctor->setText("Dr. Alice & <i>Smith</i>");
    ui.okButton->click();
  });
  ASSERT_TRUE(form_.ShowSettingsDialog());
  EXPECT_TRUE(seen);
  EXPECT_EQ(Head(output_), QByteArray("%PDF-"));
  EXPECT_EQ(QFile::permissions(output_) & 0x0077, 0) << "owner-only";
  EXPECT_EQ(form_.SettingsUi().progressBar->value(), 100);
  EXPECT_EQ(folder_.BrowserValue("LiabilityForm/DefaultDoctorName").toString(), "Dr. Alice & <i>Smith</i>");
  EXPECT_EQ(folder_.BrowserValue("LiabilityForm/DefaultPatientName").toString(), "Not Set");
  EXPECT_EQ(form_.LogoPath(), folder_.LogoPath());

  // The page: thirteen items in drawing order, placed in percent, the logo first.
  ASSERT_EQ(form_.Pages().size(), 1u);
  const auto& items = form_.Pages()[0]->Items();
  ASSERT_EQ(items.size(), 13u);
  struct Expected {
    QRectF percent;
    double points;
    const char* contains;
  };
  const Expected expected[] = {
      {{10, 15, 80, 30}, 0, ""},
      {{25, 5, 50, 2}, 21, "<b>CT Surgical Guide Liability Release Form</b>"},
      {{10, 11, 80, 2}, 16, "<p align=\"right\">Date, "},
      {{10, 46, 80, 4}, 16, "I, <b>Dr. Alice &amp; &lt;i&gt;Smith&lt;/i&gt;</b> INSPECTED"},
      {{10, 50, 80, 6}, 16, "CT SURGICAL GUIDE"},
      {{10, 56, 80, 8}, 16, "I HOLD HARMLESS Doe &amp; &lt;b&gt;Co and any/all"},
      {{10, 64, 80, 2}, 16, "Project: <b>Upper &lt;jaw&gt;</b>"},
      {{10, 66, 80, 2}, 16, "Last Modified: <b>12/01/2026 10:15</b>"},
      {{10, 78, 80, 4}, 16, "<b>Doe &amp; &lt;b&gt;Co</b><br>12 Harbour Road, Springfield"},
      {{10, 83, 80, 4}, 16, "Tel 555 0100<br>Fax 555 0101<br>www.doe.example<br>lab@doe.example"},
      {{10, 88, 80, 4}, 11, "<p align=\"center\"><b>First line<br>Second line</b></p>"},
      {{10, 69, 80, 2}, 16, "may incur additional charges"},
      {{10, 71, 80, 2}, 16, "By clicking on <b>ACCEPT</b>"},
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->PercentRect(), expected[i].percent) << i;
    EXPECT_EQ(items[i]->BackgroundColor(), QColor(Qt::white)) << i;
    EXPECT_TRUE(items[i]->Text().contains(expected[i].contains)) << i << ": " << items[i]->Text().toStdString();
    if (i > 0) {
      EXPECT_EQ(items[i]->FontSize(), expected[i].points) << i;
    }
  }
  EXPECT_TRUE(items[0]->Text().isEmpty());
  EXPECT_EQ(items[0]->Image().size(), QSize(300, 100));
  EXPECT_EQ(items[0]->FrameColor(), QColor(Qt::white));
  EXPECT_TRUE(messages_.Messages().empty());

  // The next form proposes the names typed this time.
  TLiabilityForm next;
  next.SetDataFolder(folder_.Path());
  next.SetFormData(output_, QString(), "Bob Jones", "p", "m");
  OnDialog(next, [](Ui_liabilitySettings& ui) {
    EXPECT_EQ(ui.defaultDoctor->text(), "Dr. Alice & <i>Smith</i>");
    EXPECT_EQ(ui.defaultPatient->text(), "Bob Jones");
    ui.cancelButton->click();
  });
  EXPECT_FALSE(next.ShowSettingsDialog());
}

TEST_F(LiabilityFormTest, CancelWritesNothingAndAFailedWriteKeepsTheDialogOpen) {
  form_.SetFormData(output_, "Dr. A", "Pat", "p", "m");
  OnDialog(form_, [](Ui_liabilitySettings& ui) { ui.cancelButton->click(); });
  EXPECT_FALSE(form_.ShowSettingsDialog());
  EXPECT_FALSE(QFile::exists(output_));
  EXPECT_FALSE(folder_.BrowserValue("LiabilityForm/DefaultDoctorName").isValid());

  // A target in a "folder" that is a file: the write fails, the user cancels the retry, the
  // dialog stays with what was typed, and Cancel then ends it without a PDF.
  const QString blocked = folder_.Path() + "logo.png/liability.pdf";
  TLiabilityForm form;
  form.SetDataFolder(folder_.Path());
  form.SetFormData(blocked, "Dr. A", "Pat", "p", "m");
  bool stayed = false;
  OnDialog(form, [&](Ui_liabilitySettings& ui) {
    ui.okButton->click();
    stayed = form.SettingsDialog()->isVisible() && ui.defaultDoctor->text() == "Dr. A";
    ui.cancelButton->click();
  });
  EXPECT_FALSE(form.ShowSettingsDialog());
  EXPECT_TRUE(stayed);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].title, "Implant Report Error");
  EXPECT_TRUE(messages_.Messages()[0].text.startsWith("File liability.pdf can not be overwritten!"));
  EXPECT_EQ(messages_.Messages()[0].buttons, int(QMessageBox::Retry | QMessageBox::Cancel));
}

TEST_F(LiabilityFormTest, ReplacingTheTarget) {
  struct Case {
    const char* what;
    QString target;
    int answer;
    bool written;
    std::size_t messages;
  };
  const QString readOnly = folder_.Path() + "old.pdf";
  {
    QFile old(readOnly);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  const QString blocked = folder_.Path() + "logo.png/liability.pdf";
  const Case cases[] = {
      {"a read-only earlier form is replaced", readOnly, QMessageBox::Cancel, true, 0},
      {"cancel at the first failure", blocked, QMessageBox::Cancel, false, 1},
      {"retries are bounded", blocked, QMessageBox::Retry, false, TLiabilityForm::kMaxReplaceAttempts},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    messages_.SetAnswer(c.answer);
    TLiabilityForm form;
    form.SetDataFolder(folder_.Path());
    form.SetFormData(c.target, "d", "p", "n", "m");
    form.BuildPage();
    EXPECT_EQ(form.PrintToFile(), c.written) << c.what;
    EXPECT_EQ(messages_.Messages().size(), c.messages) << c.what;
    if (c.written) {
      EXPECT_EQ(Head(c.target), QByteArray("%PDF-")) << c.what;
    }
  }
}

TEST_F(LiabilityFormTest, WithoutInfoSetsTheFormPrintsAnEmptyContactBlock) {
  QFile::remove(folder_.Path() + "liability.ini");
  form_.SetFormData(output_, "d", "p", "n", "m");
  OnDialog(form_, [](Ui_liabilitySettings& ui) {
    EXPECT_EQ(ui.liabilityCombo->count(), 0);
    ui.okButton->click();
  });
  EXPECT_TRUE(form_.ShowSettingsDialog());
  EXPECT_TRUE(form_.CenterName().isEmpty());
  EXPECT_TRUE(form_.Logo().isNull());
  ASSERT_EQ(form_.Pages()[0]->Items().size(), 13u);
  EXPECT_TRUE(form_.Pages()[0]->Items()[8]->Text().startsWith("<p align=\"center\"><b></b><br></p>"));
  EXPECT_EQ(Head(output_), QByteArray("%PDF-"));
}

TEST(LiabilityProjectName, TakesOffOnlyAPresentProjectExtension) {
  struct Case {
    const char* file;
    const char* name;
  };
  const Case cases[] = {{"Upper jaw.pr", "Upper jaw"}, {"tray", "tray"}, {"case.prinfo", "case.prinfo"},
                        {"a.pr.pr", "a.pr"},           {".pr", ""},     {"plan.PR", "plan.PR"}};
  for (const Case& c : cases) EXPECT_EQ(LiabilityProjectName(c.file), QString(c.name)) << c.file;
}

TEST(LiabilityFormPdf, TheExportsCallWritesThePdfOnOk) {
  vltest::App();
  LiabilityFolder folder;
  vltest::DataFolderOverride data(folder.Path());
  const QString pdf = folder.Path() + "export.pdf";
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Liability Form Settings");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("defaultPatient")->text(), "Bob Jones");
    dialog->findChild<QPushButton*>("okButton")->click();
  });
  EXPECT_TRUE(CreateLiabilityFormPdf(pdf, "Bob Jones", "Upper jaw.pr", "12/01/2026"));
  EXPECT_EQ(Head(pdf), QByteArray("%PDF-"));
  EXPECT_EQ(folder.BrowserValue("LiabilityForm/DefaultPatientName").toString(), "Bob Jones");
}

}  // namespace
