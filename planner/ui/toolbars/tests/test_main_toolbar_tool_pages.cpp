// The settings dialog's guide-tool library pages editing the library files: the values shown
// and saved (an untouched value stays as stored, however the spin box shows it), the names Save
// As builds from its prompts, New, refused names and a library file that cannot be written.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "GuideToolRecords.h"
#include "SettingsTextPrompt.h"
#include "TMainToolbar.h"
#include "TestSupport.h"
#include "Ui_settingsDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace {

class ToolPages : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dir.path());
    // options.ini of this test's own folder, also after a test that chose another one.
    CloseGlobalSettings();
    savedApplicationFolder = ApplicationFolder();
    SetApplicationFolder(dir.path() + "/");
    GlobalSettingsOpen();
    previous = settingsvalues::SetTextAsker([this](QWidget*, const QString& title, const QString&, QString* text) {
      titles << title;
      if (answers.empty()) return false;  // a prompt nobody planned for is cancelled
      const QString next = answers.front();
      answers.pop_front();
      if (next == kCancel) return false;
      *text = next;
      return true;
    });
  }
  void TearDown() override {
    settingsvalues::SetTextAsker(previous);
    toolbar.reset();
    for (const char* key : {"LastSleeveSetting", "LastPinSleeveSetting", "LastModelSetting", "LastPinModelSetting"})
      WriteSettingString("MainSettings", key, QString());
    CloseGlobalSettings();
    SetApplicationFolder(savedApplicationFolder);
  }
  Ui_settingsDialog& Make() {
    toolbar = std::make_unique<TMainToolbar>("Main Toolbar", 0, nullptr);
    return *toolbar->SettingsForm();
  }
  QString File(const char* name) const { return dir.path() + "/" + name; }
  QVariant Stored(const char* file, const QString& key) const {
    return QSettings(File(file), QSettings::IniFormat).value(key);
  }

  static constexpr const char* kCancel = "<cancel>";
  QTemporaryDir dir;
  QString savedApplicationFolder;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  std::unique_ptr<TMainToolbar> toolbar;
  std::deque<QString> answers;
  QStringList titles;
  settingsvalues::TextAsker previous;
  vltest::MessageRecorder messages;
};

TEST_F(ToolPages, SaveWritesEditedValuesAndKeepsUntouchedOnesAsStored) {
  {
    QSettings sleeves(File("sleeves.imp"), QSettings::IniFormat);
    sleeves.setValue("Acme__S1/dExtSleeve", "120");
    sleeves.setValue("Acme__S1/dIntSleeve", "2.345");
    sleeves.setValue("Acme__S1/lSlSleeve", 4);
    sleeves.setValue("Acme__S1/drillLengthSleeve", "8;10;12");
    sleeves.setValue("Acme__S1/double_cutGuide", 1);
    sleeves.setValue("Acme__S1/FromProject", 1);
    QSettings models(File("models.imp"), QSettings::IniFormat);
    models.setValue("M1/d1Model", 3.5);
    models.setValue("M1/doubleCutModel", "true");
  }
  Ui_settingsDialog& form = Make();
  // Shown clamped and rounded; the text, the flags and the missing keys as the table says.
  EXPECT_DOUBLE_EQ(form.dExtSleeve->value(), 99.99);
  EXPECT_EQ(form.drillLengthSleeve->text(), "8;10;12");
  EXPECT_TRUE(form.double_cutGuide->isChecked());
  EXPECT_FALSE(form.cylinder_hexagonGuide->isChecked());
  EXPECT_TRUE(form.modeldoubleCutModel->isChecked());
  EXPECT_DOUBLE_EQ(form.modelbottomExtrusionRModel->value(), 2.2);
  EXPECT_DOUBLE_EQ(form.modelsupportRModel->value(), 6.2);

  QSignalSpy changed(toolbar.get(), &TMainToolbar::implantSleevesChangedSignal);
  form.lSlSleeve->setValue(5.5);
  form.cylinder_hexagonGuide->setChecked(true);
  form.implantSleeve.saveButton->click();
  EXPECT_EQ(Stored("sleeves.imp", "Acme__S1/dExtSleeve").toString(), "120") << "untouched: as stored";
  EXPECT_EQ(Stored("sleeves.imp", "Acme__S1/dIntSleeve").toString(), "2.345");
  EXPECT_DOUBLE_EQ(Stored("sleeves.imp", "Acme__S1/lSlSleeve").toDouble(), 5.5);
  EXPECT_EQ(Stored("sleeves.imp", "Acme__S1/cylinder_hexagonGuide").toInt(), 1);
  EXPECT_EQ(Stored("sleeves.imp", "Acme__S1/hexagon_diameterGuide").toDouble(), 0.0) << "a missing key written";
  EXPECT_EQ(Stored("sleeves.imp", "Acme__S1/FromProject").toInt(), 1) << "a key the page does not show stays";
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 0);
  // An edited value replaces the stored one, also one the box had clamped.
  form.dExtSleeve->setValue(12.5);
  form.implantSleeve.saveButton->click();
  EXPECT_DOUBLE_EQ(Stored("sleeves.imp", "Acme__S1/dExtSleeve").toDouble(), 12.5);

  QSignalSpy modelsChanged(toolbar.get(), &TMainToolbar::implantModelsChangedSignal);
  form.modeldoubleCutModel->setChecked(false);
  form.implantModel.saveButton->click();
  EXPECT_EQ(Stored("models.imp", "M1/doubleCutModel").toString(), "false");
  EXPECT_DOUBLE_EQ(Stored("models.imp", "M1/bottomExtrusionRModel").toDouble(), 2.2);
  EXPECT_EQ(modelsChanged.count(), 1);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ToolPages, SaveAsNamesTheToolFromItsPrompts) {
  {
    QSettings sleeves(File("sleeves.imp"), QSettings::IniFormat);
    sleeves.setValue("Acme__S1/dExtSleeve", 4.0);
  }
  Ui_settingsDialog& form = Make();
  struct Case {
    QStringList answers;
    const char* group;  // null: nothing written
  } const cases[] = {
      {{"Brand", "Wide"}, "Brand__Wide"},
      {{"Brand", ""}, "Brand__"},
      {{"", "Narrow"}, "__Narrow"},
      {{"Brand", kCancel}, nullptr},
      {{kCancel}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.join('|').toStdString());
    const QStringList before = QSettings(File("sleeves.imp"), QSettings::IniFormat).childGroups();
    answers.assign(c.answers.begin(), c.answers.end());
    titles.clear();
    form.implantSleeve.saveAsButton->click();
    const QStringList after = QSettings(File("sleeves.imp"), QSettings::IniFormat).childGroups();
    if (!c.group) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(titles, QStringList({"Sleeve Company", "Sleeve Name"}));
    EXPECT_TRUE(after.contains(c.group));
    EXPECT_EQ(form.implantSleeve.selector->currentText(), c.group);
    EXPECT_DOUBLE_EQ(Stored("sleeves.imp", QString(c.group) + "/dExtSleeve").toDouble(), 4.0) << "a copy";
  }
  // The name of an existing tool overwrites it and the list shows it once.
  form.dExtSleeve->setValue(7);
  answers = {"Acme", "S1"};
  form.implantSleeve.saveAsButton->click();
  EXPECT_DOUBLE_EQ(Stored("sleeves.imp", "Acme__S1/dExtSleeve").toDouble(), 7.0);
  EXPECT_EQ(form.implantSleeve.selector->findText("Acme__S1"), form.implantSleeve.selector->currentIndex());
  int listed = 0;
  for (int i = 0; i < form.implantSleeve.selector->count(); ++i)
    listed += form.implantSleeve.selector->itemText(i) == "Acme__S1";
  EXPECT_EQ(listed, 1);

  // Model tools have one prompt; an empty name is asked for again.
  answers = {"", "Model A"};
  titles.clear();
  form.implantModel.saveAsButton->click();
  EXPECT_EQ(titles, QStringList({"Enter new implant model name", "Enter new implant model name"}));
  EXPECT_TRUE(QSettings(File("models.imp"), QSettings::IniFormat).childGroups().contains("Model A"));
}

// A library written with other letter cases (by a workstation whose INI reading ignores case): the
// page shows what an implant receives from it, Save keeps the file's spellings, and a name that
// differs from a tool's only in case is that tool.
TEST_F(ToolPages, MixedCaseLibraryIsReadAndWrittenAsTheImplantsReadIt) {
  {
    QFile file(File("sleeves.imp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Acme__S1]\ndextsleeve=5.5\nDINTSLEEVE=2.25\nlslSleeve=4\ndrilllengthsleeve=\"8;10\"\n"
               "Double_CutGuide=1\n");
    QFile models(File("models.imp"));
    ASSERT_TRUE(models.open(QIODevice::WriteOnly));
    models.write("[M1]\nD1MODEL=3.5\nDoubleCutModel=true\nSUPPORTRMODEL=7\n");
  }
  Ui_settingsDialog& form = Make();
  const QSettings* sleeves = toolbar->ImplantSleeveLibrary();
  const vl::guidetools::SleeveParameters handedOver = vl::guidetools::ReadSleeve(sleeves, "Acme__S1", false);
  EXPECT_DOUBLE_EQ(handedOver.outer, 5.5);
  EXPECT_DOUBLE_EQ(form.dExtSleeve->value(), 5.5);
  EXPECT_DOUBLE_EQ(form.dIntSleeve->value(), 2.25);
  EXPECT_DOUBLE_EQ(form.lSlSleeve->value(), 4);
  EXPECT_EQ(form.drillLengthSleeve->text(), "8;10");
  EXPECT_TRUE(form.double_cutGuide->isChecked());
  EXPECT_DOUBLE_EQ(form.d1Model->value(), 3.5);
  EXPECT_TRUE(form.modeldoubleCutModel->isChecked());
  EXPECT_DOUBLE_EQ(form.modelsupportRModel->value(), 7);

  // Save changes nothing an implant receives, and adds no second spelling of a key.
  form.implantSleeve.saveButton->click();
  EXPECT_EQ(vl::guidetools::ReadSleeve(sleeves, "Acme__S1", false), handedOver);
  EXPECT_EQ(Stored("sleeves.imp", "Acme__S1/dextsleeve").toDouble(), 5.5);
  EXPECT_FALSE(Stored("sleeves.imp", "Acme__S1/dExtSleeve").isValid());
  // Only the page's eleven keys, each once.
  EXPECT_EQ(QSettings(File("sleeves.imp"), QSettings::IniFormat).allKeys().size(), 11);

  // Save As under another case of the name overwrites that tool.
  form.dExtSleeve->setValue(6);
  answers = {"ACME", "s1"};
  form.implantSleeve.saveAsButton->click();
  EXPECT_EQ(QSettings(File("sleeves.imp"), QSettings::IniFormat).childGroups(), QStringList{"Acme__S1"});
  EXPECT_EQ(form.implantSleeve.selector->count(), 1);
  EXPECT_EQ(form.implantSleeve.selector->currentText(), "Acme__S1");
  EXPECT_DOUBLE_EQ(vl::guidetools::ReadSleeve(sleeves, "Acme__S1", false).outer, 6);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ToolPages, NamesWithSeparatorsAreRefusedAndLeaveTheLibraryAlone) {
  Ui_settingsDialog& form = Make();
  for (const char* name : {"a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    messages.Clear();
    answers = {name};
    form.pinModel.saveAsButton->click();
    EXPECT_TRUE(QSettings(File("models.pin"), QSettings::IniFormat).allKeys().isEmpty());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains("must not contain"));
    EXPECT_EQ(form.pinModel.selector->count(), 0);
  }
}

TEST_F(ToolPages, NewClearsThePageAndAsksForTheName) {
  {
    QSettings models(File("models.imp"), QSettings::IniFormat);
    models.setValue("M1/l1Model", 9.0);
    models.setValue("M1/bottomExtrusionRModel", 3.0);
  }
  Ui_settingsDialog& form = Make();
  ASSERT_EQ(form.implantModel.selector->currentText(), "M1");
  // Cancelled: no current entry, the missing-key values shown, nothing written.
  form.implantModel.newButton->click();
  EXPECT_EQ(form.implantModel.selector->currentIndex(), -1);
  EXPECT_DOUBLE_EQ(form.l1Model->value(), 0.0);
  EXPECT_DOUBLE_EQ(form.modelbottomExtrusionRModel->value(), 2.2);
  EXPECT_DOUBLE_EQ(form.modelsupportRModel->value(), 6.2);
  EXPECT_EQ(QSettings(File("models.imp"), QSettings::IniFormat).childGroups(), QStringList({"M1"}));
  // Save with no current entry asks for a name instead of writing.
  answers = {"M2"};
  form.l2Model->setValue(4);
  form.implantModel.saveButton->click();
  EXPECT_EQ(form.implantModel.selector->currentText(), "M2");
  EXPECT_DOUBLE_EQ(Stored("models.imp", "M2/l2Model").toDouble(), 4.0);
  EXPECT_DOUBLE_EQ(Stored("models.imp", "M2/supportRModel").toDouble(), 6.2);
  EXPECT_DOUBLE_EQ(Stored("models.imp", "M1/l1Model").toDouble(), 9.0);
}

TEST_F(ToolPages, ALibraryFileThatCannotBeWrittenIsReported) {
  Ui_settingsDialog& form = Make();
  // A folder where the file belongs: the settings library cannot replace it.
  ASSERT_TRUE(QDir(dir.path()).mkdir("sleeves.pin"));
  QSignalSpy changed(toolbar.get(), &TMainToolbar::pinSleevesChangedSignal);
  answers = {"Pins", "P1"};
  form.pinSleeve.saveAsButton->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("could not be written"));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(QFileInfo(File("sleeves.pin")).isDir());
}

}  // namespace
