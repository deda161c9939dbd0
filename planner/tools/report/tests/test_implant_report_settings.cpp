// The report settings form and the files it is written to and read from.

#include "CXml.h"
#include "GlobalSettings.h"
#include "ImplantReportSettings.h"
#include "TButton.h"
#include "TestSupport.h"
#include "Ui_implantReportAdvanced.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    // Clears the whole group, so a test sees the built-in fallbacks and not what an earlier test
    // stored.
    GlobalSettings()->remove(QStringLiteral("ImplantReport"));
    // The form's widgets become children of this dialog, so the form's pointers are good only
    // while the holder lives.
    holder = std::make_unique<QDialog>();
    form.setupUi(holder.get());
  }
  std::unique_ptr<QDialog> holder;
  Ui_implantReportAdvanced form;
};

TEST_F(ReportSettings, TheFormIsFixedWithItsFiveTabs) {
  EXPECT_EQ(holder->minimumSize(), QSize(970, 750));
  EXPECT_EQ(holder->maximumSize(), QSize(970, 750));
  EXPECT_EQ(holder->windowTitle(), QStringLiteral("Implant Report Settings"));
  QStringList tabs;
  for (int i = 0; i < form.tabWidget->count(); ++i) tabs << form.tabWidget->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"General", "Planning Information", "Planning Overview", "Implant Details", "Logo"}));
  EXPECT_FALSE(form.noOfImplantsTxt->isEnabled());
  QStringList labels;
  for (const QLabel* label : holder->findChildren<QLabel*>()) labels << label->text();
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break, the "ed" would be read as part of \x81.
  EXPECT_TRUE(labels.contains(QString::fromUtf8("Last modi\xef\xac\x81" "ed:"))) << "one ligature character";
  EXPECT_TRUE(labels.contains(QStringLiteral("Add Nasal Graft/Lift:")));
}

TEST_F(ReportSettings, DefaultsAndTheSettingsStoreCountYesTheOtherWayRound) {
  // A fresh installation.
  implantreport::LoadDefaults(form);
  EXPECT_TRUE(form.immediateLoadYesBtn->isChecked());
  EXPECT_TRUE(form.flaplessYesBtn->isChecked());
  EXPECT_TRUE(form.boneRegenerateNoBtn->isChecked());
  EXPECT_TRUE(form.rbtSinusGraftNo->isChecked());
  EXPECT_TRUE(form.rbtNasalGraftNo->isChecked());
  EXPECT_TRUE(form.typeOfGuideMucosaBtn->isChecked());
  EXPECT_TRUE(form.typeOfFixationVestibular->isChecked());

  form.boneRegenerateYesBtn->setChecked(true);
  form.typeOfGuideBoneBtn->setChecked(true);
  form.immediateLoadEvalBtn->setChecked(true);
  implantreport::SaveDefaults(form);
  // The fallback of -1 tells a missing key from a stored 0. Yes is stored as 0 here, while the XML
  // store below holds 1 for the same button.
  EXPECT_EQ(ReadSettingInt("ImplantReport", "IsBoneRegeneration", -1), 0);
  EXPECT_EQ(ReadSettingInt("ImplantReport", "TypeOfGuide", -1), 2);
  EXPECT_EQ(ReadSettingInt("ImplantReport", "ImmediateLoading", -1), 2);

  // Changed after SaveDefaults, so the text read below proves that the store is written from the
  // form and not from the saved settings, which still hold 2 for the bone guide.
  form.typeOfGuideMucosaBtn->setChecked(true);
  form.fontColorBtn->SetColor(QColor(16, 32, 255));
  form.nameTxt->setText(QStringLiteral("Jane Roe"));
  CXml store;
  implantreport::WriteSettingsStore(form, store);
  int value = -1;
  // GetIntData returns 0 when it succeeds and hands the number over through its second argument.
  EXPECT_EQ(store.GetIntData("IsBoneRegeneration", value), 0);
  EXPECT_EQ(value, 1);
  QString text;
  store.GetStringData(QStringLiteral("TypeOfGuide"), text);
  EXPECT_EQ(text, QStringLiteral("Mucosa soft tissue supported"));
  store.GetStringData(QStringLiteral("FontColor"), text);
  // Each channel becomes two lower-case hex digits: 16 is 10, 32 is 20 and 255 is ff.
  EXPECT_EQ(text, QStringLiteral("#1020ff"));
  store.GetStringData(QStringLiteral("PatientName"), text);
  EXPECT_EQ(text, QStringLiteral("Jane Roe"));
  EXPECT_EQ(store.GetIntData("ShowDensityBoneMapInside", value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(implantreport::NotesKey("36"), QStringLiteral("ImplantNotes::36"));

  // A stored value outside the choices leaves its group alone.
  WriteSettingInt("ImplantReport", "TypeOfFixation", 9);
  // Differs from the button a fresh installation checks, so a fall back to the default would be
  // noticed.
  form.typeOfFixationOther->setChecked(true);
  implantreport::LoadDefaults(form);
  EXPECT_TRUE(form.typeOfFixationOther->isChecked());
}

TEST_F(ReportSettings, PatientInformationReadsWithEmptyDefaults) {
  QTemporaryDir folder;
  const QString path = folder.filePath("patientinfo.xml");
  // The file does not exist yet; reading it gives empty fields.
  EXPECT_TRUE(implantreport::ReadPatientInfo(path).name.isEmpty());
  {
    // The inner scope matters: QSettings writes its pending values when it is destroyed, before
    // the file is read back.
    QSettings file(path, QSettings::IniFormat);
    // The comma is deliberate: an unquoted comma in an INI value splits it into a list, and the
    // name must come back as one string.
    file.setValue("NAME", "Roe, Jane");
    file.setValue("SLICE_THICKNESS", "0.3");
  }
  const implantreport::PatientInfo info = implantreport::ReadPatientInfo(path);
  EXPECT_EQ(info.name, QStringLiteral("Roe, Jane"));
  EXPECT_EQ(info.sliceThickness, QStringLiteral("0.3"));
  EXPECT_TRUE(info.projectName.isEmpty());
}

}  // namespace
