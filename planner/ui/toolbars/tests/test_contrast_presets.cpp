// The window/level presets of the main toolbar: the preset menu built from "contrasts.dat" with
// its shortcuts, adding and deleting presets through the editor, and the two faults of the file:
// a name holding ":::" is refused, a save that fails is reported and leaves the table as stored.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "RowTextFile.h"
#include "TMainToolbar.h"
#include "TModalRunner.h"
#include "TTreeWidget.h"
#include "TestSupport.h"
#include "Ui_contrastSettingsDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>

namespace {

using vl::kit::Rows;

// Answers every dialog the toolbar runs: the preset form gets the fields and is accepted (or
// rejected); other dialogs are rejected.
class DialogAnswers {
 public:
  DialogAnswers() {
    previous = TModalRunner::SetDialogRunner([this](QDialog& dialog) {
      if (dialog.objectName() != "contrastData") return int(QDialog::Rejected);
      ++presetForms;
      if (!accept) return int(QDialog::Rejected);
      dialog.findChild<QLineEdit*>("description")->setText(name);
      dialog.findChild<QSpinBox*>("width")->setValue(width);
      dialog.findChild<QSpinBox*>("level")->setValue(level);
      return int(QDialog::Accepted);
    });
  }
  ~DialogAnswers() { TModalRunner::SetDialogRunner(previous); }
  void Fill(const QString& n, int w, int l) {
    name = n;
    width = w;
    level = l;
  }

  bool accept = true;
  QString name;
  int width = 0, level = 0;
  int presetForms = 0;

 private:
  TModalRunner::DialogRunner previous;
};

class ContrastPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dir.path());
    GlobalSettingsOpen();
    toolbar = std::make_unique<TMainToolbar>("Main Toolbar", 0, nullptr);
  }
  void TearDown() override {
    toolbar.reset();
    CloseGlobalSettings();
  }
  QString File() const { return dir.path() + "/contrasts.dat"; }
  Rows Stored() const {
    Rows rows;
    vl::kit::ReadRowTextFile(File(), &rows);
    return rows;
  }
  QList<QAction*> Entries() const {
    QList<QAction*> entries;
    for (QAction* action : toolbar->ContrastMenu()->actions())
      if (!action->isSeparator()) entries << action;
    return entries;
  }
  TTreeWidget* Table() const { return toolbar->ContrastForm()->contrastsTree; }

  QTemporaryDir dir;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  std::unique_ptr<TMainToolbar> toolbar;
};

}  // namespace

TEST_F(ContrastPresets, MenuHoldsOneEntryAndShortcutAPresetByRow) {
  // Twelve presets with stored numbers that repeat and skip: the shortcuts follow the rows.
  Rows rows;
  for (int i = 0; i < 12; ++i)
    rows << QStringList{QString::number(i / 2), "P" + QString::number(i), QString::number(100 * i), i == 3 ? "x" : "50"};
  rows[0] = QStringList{"0", "Bone", "2000", "500"};
  ASSERT_TRUE(vl::kit::WriteRowTextFile(File(), rows));
  toolbar->contrastButtonPressed(false);
  EXPECT_FALSE(toolbar->ContrastMenu()->isVisible());
  const QList<QAction*> entries = Entries();
  ASSERT_EQ(entries.size(), 15);
  EXPECT_EQ(entries[0]->text(), "Bone(2000,500)");
  EXPECT_EQ(entries[0]->data().toString(), "Bone(2000,500)");
  EXPECT_EQ(entries[0]->property("width").toString(), "2000");
  EXPECT_EQ(entries[3]->property("level").toString(), "x");
  EXPECT_EQ(entries[0]->shortcut().toString(), "Ctrl+0");
  EXPECT_EQ(entries[9]->shortcut().toString(), "Ctrl+9");
  for (int row : {10, 11}) EXPECT_EQ(entries[row]->shortcut(), QKeySequence("Ctrl+" + QString::number(row)));
  EXPECT_EQ(entries[12]->text(), "Default W/L");
  EXPECT_EQ(entries[12]->data().toString(), "defaultContrast");
  EXPECT_EQ(entries[12]->shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_EQ(entries[13]->data().toString(), "autoContrast");
  EXPECT_EQ(entries[14]->data().toString(), "editContrast");

  // A rebuild replaces the menu; without a file only the fixed entries are left.
  QFile::remove(File());
  toolbar->contrastButtonPressed(false);
  EXPECT_EQ(Entries().size(), 3);
}

TEST_F(ContrastPresets, AddAndDeleteKeepTheStoredNumbers) {
  DialogAnswers answers;
  vltest::MessageRecorder messages(QMessageBox::Yes);
  for (const char* name : {"A", "B", "C"}) {
    answers.Fill(name, 400, 40);
    toolbar->addContrastSlot();
  }
  // Deleting without a selection only warns.
  Table()->clearSelection();
  toolbar->deleteContrastSlot();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "No item selected. Please select an item to delete.");
  EXPECT_EQ(Stored().size(), 3);
  // The first goes after the question; the next one added counts the rows left.
  Table()->topLevelItem(0)->setSelected(true);
  toolbar->deleteContrastSlot();
  EXPECT_EQ(messages.Messages().back().text, "Do you want to delete selected contrast setting?");
  answers.Fill("D", 1500, -300);
  toolbar->addContrastSlot();
  const Rows stored = Stored();
  ASSERT_EQ(stored.size(), 3);
  EXPECT_EQ(stored[0], (QStringList{"1", "B", "400", "40"}));
  EXPECT_EQ(stored[1], (QStringList{"2", "C", "400", "40"}));
  EXPECT_EQ(stored[2], (QStringList{"2", "D", "1500", "-300"}));
  toolbar->contrastButtonPressed(false);
  EXPECT_EQ(Entries()[2]->text(), "D(1500,-300)");
  EXPECT_EQ(Entries()[2]->shortcut(), QKeySequence("Ctrl+2"));

  // A cancelled form or a "No" to the question changes nothing.
  answers.accept = false;
  toolbar->addContrastSlot();
  messages.SetAnswer(QMessageBox::No);
  Table()->topLevelItem(0)->setSelected(true);
  toolbar->deleteContrastSlot();
  EXPECT_EQ(Stored(), stored);
}

TEST_F(ContrastPresets, UnstorableNamesAndFailedSavesAreReported) {
  DialogAnswers answers;
  vltest::MessageRecorder messages;
  answers.Fill("Soft", 350, 40);
  toolbar->addContrastSlot();
  ASSERT_EQ(Stored().size(), 1);
  EXPECT_TRUE(messages.Messages().empty());

  for (const char* name : {"Bone:::Hard", "two\nlines"}) {
    SCOPED_TRACE(name);
    messages.Clear();
    answers.Fill(name, 2000, 500);
    toolbar->addContrastSlot();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains("cannot be stored"));
    EXPECT_EQ(Stored().size(), 1);
    EXPECT_EQ(Table()->topLevelItemCount(), 1);
  }

  // The file cannot be replaced (a folder stands in its place): reported, the table as stored.
  ASSERT_TRUE(QFile::remove(File()));
  ASSERT_TRUE(QDir(dir.path()).mkdir("contrasts.dat"));
  messages.Clear();
  answers.Fill("Hard", 3000, 1000);
  toolbar->addContrastSlot();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("could not be saved"));
  EXPECT_EQ(Table()->topLevelItemCount(), 0);
}
