// The planner's library dialog preset from stored file names, and the renames of its edit mode,
// over the small library of StlLibraryFiles.h.

#include "GlobalSettings.h"
#include "StlWidgetTest.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLWidget.h"
#include "TSTLWidgetItemDelegate.h"
#include "TTreeWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <memory>

namespace {

using vltest::Item;
using vltest::Texts;
using StlWidget = vltest::StlWidgetTest;

TEST_F(StlWidget, APresetByFileNamesSelectsTheEntriesTheFilesBelongTo) {
  const QString plain = TSTLWidget::DecryptedFolder();
  const QString ten = QString::fromStdString(library.Guid("3.5 x 10 mm"));
  const QString size = QString::fromStdString(library.Guid("GH 1"));
  struct Case {
    const char* what;
    QString implantFile, abutmentFile;
    QString implant, abutmentSize;  // chosen afterwards; empty: nothing chosen
  };
  const Case cases[] = {
      // "3.5 x 10 mm" is its diameter's second length: the file chooses it, not the first.
      {"a plain copy", plain + ten + ".stldec", "", "3.5 x 10 mm", ""},
      {"a stored path with backslashes", "C:\\library\\" + ten + ".stl", "", "3.5 x 10 mm", ""},
      {"with its abutment", plain + ten + ".stldec", plain + size + ".stldec", "3.5 x 10 mm", "GH 1"},
      {"an upper-case DEC is part of the name", plain + ten + ".stlDEC", "", "", ""},
      {"a file of no entry", plain + "unknown.stldec", plain + "unknown.stldec", "", ""},
  };
  for (const Case& k : cases) {
    widget.reset();
    Widget().selectByFileNames(k.implantFile, k.abutmentFile);
    TImplantParameters c = Widget().CurrentChoice();
    EXPECT_EQ(c.implantName, k.implant) << k.what;
    EXPECT_EQ(c.abutmentSize, k.abutmentSize) << k.what;
    EXPECT_FALSE(Widget().PreviewSuspended()) << k.what;
    if (k.implant.isEmpty()) continue;
    EXPECT_EQ(c.implantManufacturer, "Alpha Implants") << k.what;
    EXPECT_EQ(c.implantModel, "RP__Straight") << k.what;
    EXPECT_EQ(Tree("DIAMETER")->currentItem()->text(0), "3.5") << k.what;
    EXPECT_EQ(Tree("LENGTH")->currentItem()->text(0), k.implant) << k.what;
    EXPECT_TRUE(QFileInfo(c.implantFile).isFile()) << k.what;
    if (!k.abutmentSize.isEmpty()) {
      EXPECT_TRUE(QFileInfo(c.abutmentFile).isFile()) << k.what;
    }
    // Presetting again from the same files keeps the choice: no slot toggles it off.
    Widget().selectByFileNames(k.implantFile, k.abutmentFile);
    c = Widget().CurrentChoice();
    EXPECT_EQ(c.implantName, k.implant) << k.what;
    EXPECT_EQ(c.abutmentSize, k.abutmentSize) << k.what;
  }
}

class StlWidgetEditMode : public StlWidget {
 protected:
  void SetUp() override {
    StlWidget::SetUp();
    WriteSettingInt(QString(), "STL_Library_Edit", 1);
    widget = std::make_unique<TSTLWidget>(nullptr, 2);
  }
  // Types a new text into the item showing `shown`, as the editor does.
  void Edit(const char* tree, const QString& shown, const QString& text) {
    QTreeWidgetItem* item = Item(Tree(tree), shown);
    ASSERT_NE(item, nullptr) << tree << " has no " << shown.toStdString();
    item->setText(0, text);
  }
  QString Key(const char* tree, int row, int column, int role) {
    return Tree(tree)->topLevelItem(row)->data(column, role).toString();
  }
  TSTLLibraryDatabase::Texts Models(const std::string& maker) {
    TSTLLibraryDatabase::Texts out;
    Widget().Database().GetModels(maker, out);
    return out;
  }
};

TEST_F(StlWidgetEditMode, RenamesFollowTheEditedItemAndTheChoice) {
  Click("MANUFACTURER", "Alpha Implants");
  Edit("MANUFACTURER", "Alpha Implants", "Alpha Dental");
  EXPECT_EQ(Key("MANUFACTURER", 0, 1, Qt::EditRole), "Alpha Dental");
  EXPECT_EQ(Widget().CurrentChoice().implantManufacturer, "Alpha Dental");
  EXPECT_EQ(Texts(Tree("MODEL")), (QStringList{"Narrow", "Straight for RP"})) << "the refill finds the renamed maker";

  // Any change of an item that leaves the shown text renames nothing: the model keeps its key
  // even though it shows "Straight for RP".
  Tree("MODEL")->topLevelItem(1)->setData(0, Qt::ToolTipRole, "tip");
  EXPECT_EQ(Models("Alpha Dental"), (TSTLLibraryDatabase::Texts{"Narrow", "RP__Straight"}));
  Edit("MODEL", "Straight for RP", "Regular");
  EXPECT_EQ(Models("Alpha Dental"), (TSTLLibraryDatabase::Texts{"Narrow", "Regular"}));

  Click("MODEL", "Regular");
  EXPECT_EQ(Widget().CurrentChoice().implantName, "3.5 x 8 mm");
  // A diameter label renames every length that starts with it.
  Edit("DIAMETER", "3.5", "3.6");
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.6 x 8 mm", "3.6 x 10 mm"}));
  TImplantParameters c = Widget().CurrentChoice();
  EXPECT_EQ(c.implantName, "3.6 x 8 mm");
  TSTLLibraryDatabase::Texts file;
  Widget().Database().GetImplantFile("Alpha Dental", "Regular", "3.6 x 8 mm", file);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(file.at(0))).isFile()) << "the renamed entry keeps its stored file";

  Click("ABUTMENT_COMPANY", "Alpha Implants");
  Edit("ABUTMENT", "Straight", "Straight 15");
  EXPECT_EQ(Texts(Tree("ABUTMENT_SIZE")), (QStringList{"GH 1"}));
  Edit("ABUTMENT_SIZE", "GH 1", "GH 1.5");
  TSTLLibraryDatabase::Texts sizes;
  Widget().Database().GetAbutmentSizes("Alpha Dental", "Regular", "3.6 x 8 mm", "Alpha Implants", "Straight 15", sizes);
  EXPECT_EQ(sizes, (TSTLLibraryDatabase::Texts{"GH 1.5"}));
}

TEST_F(StlWidgetEditMode, ARefusedRenamePutsTheOldTextBack) {
  vltest::MessageRecorder boxes;
  Click("MANUFACTURER", "Alpha Implants");
  Click("MODEL", "Straight for RP");
  struct Case {
    const char* tree;
    QString shown, typed;
  };
  const Case cases[] = {
      {"DIAMETER", "3.5", "4.1"},    // "4.1 x 10 mm" is taken
      {"DIAMETER", "3.5", "4.1 x"},  // a label is one word
      {"LENGTH", "3.5 x 8 mm", "3.5 x 10 mm"},  // another length has it
      // Last: a manufacturer's refill empties the trees below.
      {"MANUFACTURER", "Alpha Implants", "Beta Dental"},
      {"MANUFACTURER", "Alpha Implants", "   "},
  };
  for (const Case& k : cases) {
    const size_t before = boxes.Messages().size();
    Edit(k.tree, k.shown, k.typed);
    EXPECT_NE(Item(Tree(k.tree), k.shown), nullptr) << k.tree << " " << k.typed.toStdString();
    ASSERT_EQ(boxes.Messages().size(), before + 1) << k.typed.toStdString();
    EXPECT_EQ(boxes.Messages().back().title, "Rename");
  }
  EXPECT_EQ(Models("Alpha Implants"), (TSTLLibraryDatabase::Texts{"Narrow", "RP__Straight"}));
}

TEST_F(StlWidget, OutsideEditModeAnEditedTextRenamesNothing) {
  widget = std::make_unique<TSTLWidget>(nullptr, 2);
  Click("MANUFACTURER", "Alpha Implants");
  Item(Tree("MANUFACTURER"), "Alpha Implants")->setText(0, "Other");
  TSTLLibraryDatabase::Texts makers;
  Widget().Database().GetManufacturers(makers);
  EXPECT_EQ(makers, (TSTLLibraryDatabase::Texts{"Alpha Implants", "Beta Dental"}));
}

TEST_F(StlWidget, ASearchMarksModelHitsWithoutHidingModels) {
  Click("MANUFACTURER", "Alpha Implants");
  widget->searchChanged("rP");
  TTreeWidget* models = Tree("MODEL");
  EXPECT_EQ(Item(models, "Straight for RP")->data(0, TSTLWidgetItemDelegate::kSearchMatchRole).toInt(), 2);
  EXPECT_EQ(Item(models, "Straight for RP")->data(0, TSTLWidgetItemDelegate::kSearchTextRole).toString(), "rP");
  EXPECT_EQ(models->currentItem(), Item(models, "Straight for RP"));
  EXPECT_EQ(Item(models, "Narrow")->data(0, TSTLWidgetItemDelegate::kSearchMatchRole).toInt(), 1);
  EXPECT_FALSE(Item(models, "Narrow")->isHidden()) << "models are marked, never hidden";
  EXPECT_FALSE(Widget().PreviewSuspended());
  EXPECT_EQ(Widget().CurrentChoice().implantModel, "Narrow") << "a search runs no cascade";
}

}  // namespace
