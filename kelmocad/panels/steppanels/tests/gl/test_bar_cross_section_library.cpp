// The cross-section library as the bar construction panel reaches it through tool 66's menu:
// "Save To Library" stores a control point's section under a name the user gives (an empty name
// and a taken one, also one whose file name another entry's files use, are told and asked again);
// "Load From Library" lists the entries as cards and Apply puts the chosen one at that point as
// one undo step; the card's menu renames (refusing a taken name) and deletes entries.  An empty
// library says so without a dialog, and a library folder that cannot be changed is reported.  The
// dialog listing two entries is saved as "library_dialog.png" (looked at).
#include "BarPanelFixture.h"

#include "T3DObjectListWidget.h"
#include "T3DObjectPropertiesWidget.h"
#include "T3DObjectWidget.h"
#include "TButton.h"
#include "xCrossSectionEntry.h"
#include "xIBar.h"
#include "xParametricCrossSection.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include <unistd.h>

namespace {

using BarCrossSectionLibrary = BarPanelFixture;

xParametricCrossSection Ellipse(float minor, float major) {
  xParametricCrossSection s;
  s.SetShape(xParametricCrossSection::Ellipse);
  s.SetMinorDiameter(minor);
  s.SetMajorDiameter(major);
  s.Update();
  return s;
}

void Save(BarPanelFixture& f, int index) {
  f.tool->SetMenuPointIndex(index);
  f.tool->OnSaveToLibrary();
}

TEST_F(BarCrossSectionLibrary, SectionsAreSavedListedLoadedRenamedAndDeleted) {
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->saveCallback && tool->libraryCallback);
  Bar()->SetCrossSection(0, Ellipse(2, 4));

  // An empty library: said so, no dialog.
  tool->SetMenuPointIndex(2);
  tool->OnLoadFromLibrary();
  EXPECT_EQ(MessageTexts(), std::vector<QString>{"Cross-section library is empty!"});
  messages.clear();

  AnswerNames({"", "a/b"});
  Save(*this, 0);
  EXPECT_EQ(asked, (std::vector<QString>{"Section", "Section"})) << "an empty name asks again with the proposal";
  EXPECT_EQ(MessageTexts(), std::vector<QString>{"Invalid name!"});
  ASSERT_EQ(library->GetEntries().size(), 1u);
  EXPECT_EQ(library->GetEntries()[0]->Name, "a/b");
  messages.clear();
  asked.clear();

  // "a_b" is stored under the same file name as "a/b": taken, like "a/b" itself.
  AnswerNames({"a_b", "a/b"});
  Save(*this, 0);
  EXPECT_EQ(asked, (std::vector<QString>{"Section", "a_b", "a/b"}));
  EXPECT_EQ(MessageTexts(), (std::vector<QString>{"Cross-section with the given name already exists!",
                                                  "Cross-section with the given name already exists!"}));
  EXPECT_EQ(library->GetEntries().size(), 1u);
  messages.clear();
  asked.clear();
  AnswerNames({"Round"});
  Save(*this, 1);
  ASSERT_EQ(library->GetEntries().size(), 2u);

  // Load "a/b" at point 2 through the dialog's first card and Apply.
  const xParametricCrossSection before2 = Bar()->GetCrossSection(2);
  int rows = -1;
  WhenModal<TBarCrossSectionLibraryWidget>([&](TBarCrossSectionLibraryWidget* dialog) {
    QListWidget* list = dialog->GetLibraryList()->GetList();
    rows = list->count();
    const std::vector<T3DObjectWidget*> cards = dialog->GetLibraryList()->GetCards();
    if (cards.size() == 2u) {
      EXPECT_EQ(cards[0]->GetDescription().name, "a/b");
      EXPECT_EQ(cards[1]->GetDescription().name, "Round");
      EXPECT_FALSE(cards[0]->GetDescription().picture(247, 150).isNull()) << "the thumbnail";
    }
    if (rows > 0) {
      EXPECT_GE(list->visualItemRect(list->item(0)).height(), 200) << "a row holds its whole card";
    }
    list->setCurrentRow(0);
    vltest::Settle();
    dialog->grab().save(vltest::TestOutputFolder("bar_cross_section") + "/library_dialog.png");
    dialog->GetApplyButton()->click();
  });
  tool->SetMenuPointIndex(2);
  tool->OnLoadFromLibrary();
  EXPECT_EQ(rows, 2);
  EXPECT_TRUE(Bar()->GetCrossSection(2).IsEquivalentTo(Ellipse(2, 4))) << "the stored ellipse at point 2";
  ASSERT_TRUE(runtime.undo->CanUndo());
  runtime.undo->Undo();
  EXPECT_TRUE(Bar()->GetCrossSection(2).IsEquivalentTo(before2)) << "one undo step";

  // Rename "Round" through its card's menu: its own name and "a_b" are taken, then "Oval".
  messages.clear();
  asked.clear();
  AnswerNames({"Round", "a_b", "Oval"});
  std::vector<QString> names;
  bool released = false;
  WhenModal<TBarCrossSectionLibraryWidget>([&](TBarCrossSectionLibraryWidget* dialog) {
    T3DObjectWidget* card = dialog->GetLibraryList()->GetCards().at(1);
    auto* menuButton = card->GetProperties()->GetRightButton();
    menuButton->click();
    EXPECT_EQ(dialog->GetCurrentEntry()->Name, "Round");
    dialog->GetMenu()->hide();
    released = !menuButton->isChecked();
    dialog->RenameCurrentEntry();
    for (T3DObjectWidget* c : dialog->GetLibraryList()->GetCards()) names.push_back(c->GetDescription().name);
    // Delete "a/b": No keeps it, Yes drops it.
    dialog->SetCurrentEntry(library->GetEntries()[0].get());
    answer = QMessageBox::No;
    dialog->DeleteCurrentEntry();
    EXPECT_EQ(library->GetEntries().size(), 2u);
    answer = QMessageBox::Yes;
    dialog->DeleteCurrentEntry();
    EXPECT_EQ(dialog->GetLibraryList()->GetCards().size(), 1u);
    dialog->GetCloseButton()->click();
  });
  tool->SetMenuPointIndex(2);
  tool->OnLoadFromLibrary();
  EXPECT_TRUE(released) << "closing the menu releases the card's button";
  EXPECT_EQ(asked, (std::vector<QString>{"Round", "Round", "a_b"}));
  EXPECT_EQ(names, (std::vector<QString>{"a/b", "Oval"}));
  ASSERT_GE(messages.size(), 4u);
  EXPECT_EQ(messages[0].second, "Cross-section with the given name already exists!");
  EXPECT_EQ(messages[1].second, "Cross-section with the given name already exists!");
  EXPECT_EQ(messages[2].second, "Delete: a/b?");
  EXPECT_EQ(messages[2].first, "Delete cross-section");
  ASSERT_EQ(library->GetEntries().size(), 1u);
  EXPECT_EQ(library->GetEntries()[0]->Name, "Oval");
  EXPECT_FALSE(QFile::exists(library->GetFolder() + "/a_b.cspr")) << "its files went with it";
  EXPECT_TRUE(Bar()->GetCrossSection(2).IsEquivalentTo(before2)) << "closing the dialog loads nothing";

  // The library re-read from its folder holds the same.
  xCrossSectionsDatabase reread(folder.path());
  reread.Load();
  ASSERT_EQ(reread.GetEntries().size(), 1u);
  auto loaded = reread.LoadCrossSection<xParametricCrossSection>("Oval");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsEquivalentTo(Bar()->GetCrossSection(1)));
}

TEST_F(BarCrossSectionLibrary, ALibraryFolderThatCannotBeMadeIsReported) {
  ASSERT_NE(tool, nullptr);
  // A file where the library's folder belongs: nothing can be stored.
  ASSERT_TRUE(vltest::WriteFileBytes(library->GetFolder(), "not a folder"));
  AnswerNames({"Kept"});
  Save(*this, 0);
  const std::vector<QString> texts = MessageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].startsWith("The cross-section could not be saved")) << texts[0].toStdString();
  EXPECT_TRUE(library->GetEntries().empty());
}

TEST_F(BarCrossSectionLibrary, AFolderThatCannotBeChangedIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ASSERT_NE(tool, nullptr);
  AnswerNames({"Kept"});
  Save(*this, 0);
  ASSERT_EQ(library->GetEntries().size(), 1u);
  const QString dir = library->GetFolder();
  ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  messages.clear();
  AnswerNames({"Other"});
  Save(*this, 1);
  WhenModal<TBarCrossSectionLibraryWidget>([&](TBarCrossSectionLibraryWidget* dialog) {
    dialog->SetCurrentEntry(library->GetEntries()[0].get());
    dialog->DeleteCurrentEntry();
    AnswerNames({"Renamed"});
    dialog->SetCurrentEntry(library->GetEntries().at(0).get());
    dialog->RenameCurrentEntry();
    dialog->GetCloseButton()->click();
  });
  tool->SetMenuPointIndex(0);
  tool->OnLoadFromLibrary();
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const std::vector<QString> texts = MessageTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_TRUE(texts[0].startsWith("The cross-section could not be saved")) << texts[0].toStdString();
  EXPECT_EQ(texts[1], "Delete: Kept?");
  EXPECT_TRUE(texts[2].startsWith("The cross-section could not be deleted")) << texts[2].toStdString();
  EXPECT_TRUE(texts[3].startsWith("The cross-section could not be renamed")) << texts[3].toStdString();
  ASSERT_EQ(library->GetEntries().size(), 1u);
  EXPECT_EQ(library->GetEntries()[0]->Name, "Kept");
}

}  // namespace
