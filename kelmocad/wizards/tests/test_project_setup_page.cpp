// The project set-up page: its controls in order, the two placement tools, and the project pair:
// smith.final.vnpr saves as smith.final.vnpr with smith.final.vnbd (well-formed XML) and opens
// back equal; a project that is broken, half readable or without its data file, and a save that
// cannot be written, are told and leave the document as it was.  Only a project that opened is
// named to the planner (whose top bar shows it).
#include "SetupDialogFixture.h"

#include "../../tests/PlannerSceneFakes.h"
#include "ProjectFileNames.h"
#include "TProjectSetupWizard.h"
#include "TVLButton.h"
#include "xInputMode.h"
#include "xMeshLabel.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <vtkPolyData.h>

namespace {

class ProjectSetupPage : public SetupDialogFixture {
 protected:
  void SetUp() override {
    SetupDialogFixture::SetUp();
    page = std::make_unique<TProjectSetupWizard>(window.get());
    page->SetProjectFileChooser([this](QWidget*, bool save, const QString&) {
      saves += save ? 1 : 0;
      return answer;
    });
  }
  void TearDown() override {
    page.reset();
    SetupDialogFixture::TearDown();
  }
  void AddCubes() {
    for (int i = 0; i < 2; ++i)
      document().AddObject(
          std::make_shared<xMeshLabel>(QString("Cube %1").arg(i), i == 0 ? 0 : 12, document().NextObjectId(), Cube(i * 3), false),
          false);
  }
  // Names, kinds and triangle counts of the document's objects.
  QStringList Contents() {
    QStringList out;
    for (const auto& object : document().GetObjects()) {
      auto* mesh = dynamic_cast<xMeshLabel*>(object.get());
      out << QString("%1/%2/%3").arg(object->GetName()).arg(object->GetKind()).arg(mesh ? mesh->GetMesh()->GetNumberOfPolys() : -1);
    }
    return out;
  }

  std::unique_ptr<TProjectSetupWizard> page;
  QString answer;
  int saves = 0;
};

TEST_F(ProjectSetupPage, ShowsItsControlsInOrder) {
  // Under the title, the body frame; in it the column of controls over the spacer.
  auto* top = qobject_cast<QVBoxLayout*>(page->layout());
  ASSERT_NE(top, nullptr);
  ASSERT_GE(top->count(), 2);
  EXPECT_EQ(top->itemAt(1)->widget()->objectName(), "frmBody");
  auto* items = page->findChild<QFrame*>("frmItems");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->parentWidget()->objectName(), "frmBody");
  EXPECT_EQ(items->frameShape(), QFrame::NoFrame);
  auto* box = qobject_cast<QVBoxLayout*>(items->layout());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->objectName(), "frmItemsLayout");
  EXPECT_EQ(box->spacing(), 10);
  EXPECT_EQ(box->contentsMargins(), QMargins(10, 10, 10, 10));
  QStringList names;
  for (int i = 0; i < box->count(); ++i)
    if (QWidget* widget = box->itemAt(i)->widget()) names << widget->objectName();
  EXPECT_EQ(names, (QStringList{"btnOpenProject", "btnSaveProject", "verticalFrame", "btnImportFromFile",
                                "btnImportFromPlanner", "btnImportTeethAsWaxup", "btnImportImplants", "verticalFrame1",
                                "btnManipulateObject", "btnManipulateObjects", "btnEditObject", "activeTool"}));
  EXPECT_EQ(page->maximumWidth(), 300);
  // Every button is the kit's, stretching across at a fixed height.
  const auto buttons = page->findChildren<QAbstractButton*>();
  EXPECT_EQ(buttons.size(), 9);
  for (QAbstractButton* button : buttons) {
    EXPECT_NE(qobject_cast<TVLButton*>(button), nullptr) << button->objectName().toStdString();
    EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  }
  EXPECT_EQ(page->findChild<QLabel*>("label_6")->text(), "Import");
  EXPECT_EQ(page->findChild<QLabel*>("label")->text(), "Modify Objects");
  EXPECT_TRUE(page->findChild<QFrame*>("verticalFrame")->property("bottomBorder").toBool());
  int checkable = 0;
  for (auto* button : buttons) checkable += button->isCheckable();
  EXPECT_EQ(checkable, 2);
  // Showing the page names it in the side panel's title, every time.
  auto* title = new QLabel(window.get());
  title->setObjectName("vlInfoTitle");
  window->show();
  for (int i = 0; i < 2; ++i) {
    title->setText("Other");
    page->show();
    EXPECT_EQ(title->text(), "Project Setup");
    page->hide();
  }
}

TEST_F(ProjectSetupPage, ThePlacementButtonsSwitchTheirToolsAndMoveTheCheck) {
  AddCubes();  // tool 6 ends itself at once in an empty document
  TVLButton* one = page->GetObjectPlacementButton();
  TVLButton* all = page->GetAllObjectsPlacementButton();
  EXPECT_EQ(all->text(), "All Objects Placement");
  one->click();
  EXPECT_EQ(GetInputMode()->GetToolId(), 1);
  EXPECT_TRUE(one->isChecked());
  all->click();
  EXPECT_EQ(GetInputMode()->GetToolId(), 6);
  EXPECT_FALSE(one->isChecked());
  EXPECT_TRUE(all->isChecked());
  all->click();
  EXPECT_EQ(GetInputMode()->GetToolId(), 0);
  EXPECT_FALSE(all->isChecked());
}

TEST_F(ProjectSetupPage, SplitsTheChosenFileName) {
  struct Case {
    QString path, extension, name;
  };
  for (const Case& c : {Case{"/p/smith.vnpr", "", "smith"}, Case{"/p/smith.final.vnpr", "", "smith.final"},
                        Case{"/p/SMITH.VNPR", "", "SMITH"}, Case{"/p/smith.final", ".vnpr", "smith.final"},
                        Case{"/p/smith.final.VNPR", ".vnpr", "smith.final"}, Case{"/p/plain", "", "plain"}}) {
    SCOPED_TRACE(c.path.toStdString());
    const vl::cad::ProjectFileName split = vl::cad::SplitProjectFileName(c.path, c.extension);
    EXPECT_EQ(split.folder, "/p");
    EXPECT_EQ(split.name, c.name);
  }
}

TEST_F(ProjectSetupPage, SavesAndOpensTheProjectPairUnderTheWholeName) {
  AddCubes();
  const QStringList saved = Contents();
  answer = folder.filePath("smith.final.vnpr");
  page->GetSaveProjectButton()->click();
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("smith.final.vnpr")));
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("smith.final.vnbd")));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("smith.vnpr")));
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", folder.filePath("smith.final.vnpr")}), 0);

  document().Clear();
  ASSERT_TRUE(document().GetObjects().empty());
  page->GetOpenProjectButton()->click();
  EXPECT_EQ(Contents(), saved);
  EXPECT_TRUE(messages.Messages().empty());

  // A pair written where case does not count opens too.
  ASSERT_TRUE(QFile::rename(folder.filePath("smith.final.vnpr"), folder.filePath("SMITH.VNPR")));
  ASSERT_TRUE(QFile::rename(folder.filePath("smith.final.vnbd"), folder.filePath("SMITH.VNBD")));
  document().Clear();
  answer = folder.filePath("SMITH.VNPR");
  page->GetOpenProjectButton()->click();
  EXPECT_EQ(Contents(), saved);

  // Cancel changes nothing.
  answer.clear();
  page->GetOpenProjectButton()->click();
  page->GetSaveProjectButton()->click();
  EXPECT_EQ(Contents(), saved);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ProjectSetupPage, AProjectThatCanNotBeReadLeavesTheDocumentAndSaysSo) {
  AddCubes();
  answer = folder.filePath("good.vnpr");
  page->GetSaveProjectButton()->click();
  const QStringList kept = Contents();
  const xVisualObject* first = document().GetObjects().front().get();
  QFile good(answer);
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray xml = good.readAll();
  QFile data(folder.filePath("good.vnbd"));
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  const QByteArray bytes = data.readAll();

  struct Case {
    const char* name;
    QByteArray project;
    bool withData;
  };
  QByteArray halfRead = xml;
  // The second object's mesh points past the data: the first object was read, the second not.
  const int second = halfRead.lastIndexOf("<MeshLabel");
  ASSERT_GT(second, 0);
  halfRead.insert(second, "<MeshLabel><Mesh>broken</Mesh></MeshLabel>");
  for (const Case& c : {Case{"unparsed", xml.left(xml.size() / 2), true}, Case{"halfread", halfRead, true},
                        Case{"nodata", xml, false}}) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    answer = Write(QString(c.name) + ".vnpr", c.project);
    if (c.withData) Write(QString(c.name) + ".vnbd", bytes);
    page->GetOpenProjectButton()->click();
    EXPECT_EQ(Contents(), kept);
    EXPECT_EQ(document().GetObjects().front().get(), first);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains(QString(c.name) + (c.withData ? ".vnpr" : ".vnbd")))
        << messages.Messages()[0].text.toStdString();
  }
}

// Keeps the project names the module hands the planner, installed while it lives.
class NamingPlannerScene : public plannerfakes::QuietPlannerScene {
 public:
  NamingPlannerScene() { xKelmoCAD::Instance().SetPlannerScene(this); }
  ~NamingPlannerScene() override { xKelmoCAD::Instance().SetPlannerScene(nullptr); }
  void ShowOpenedProject(const QString& name) override { opened << name; }
  QStringList opened;
};

TEST_F(ProjectSetupPage, AProjectOpenedOrWrittenIsNamedToThePlanner) {
  NamingPlannerScene planner;
  AddCubes();
  answer = folder.filePath("smith.final.vnpr");
  page->GetSaveProjectButton()->click();
  EXPECT_EQ(planner.opened, QStringList{"smith.final"}) << "the save under a new name";
  page->GetOpenProjectButton()->click();
  EXPECT_EQ(planner.opened, (QStringList{"smith.final", "smith.final"}));
  // Neither a project without its data file, a cancelled choice nor a save that could not be
  // written named anything.
  ASSERT_TRUE(QFile::remove(folder.filePath("smith.final.vnbd")));
  page->GetOpenProjectButton()->click();
  answer.clear();
  page->GetOpenProjectButton()->click();
  page->GetSaveProjectButton()->click();
  Write("taken", "x");
  answer = folder.filePath("taken/jones.vnpr");
  page->GetSaveProjectButton()->click();
  EXPECT_EQ(planner.opened, (QStringList{"smith.final", "smith.final"}));
  EXPECT_EQ(messages.Messages().size(), 2u);
}

TEST_F(ProjectSetupPage, ASaveThatCanNotBeWrittenIsTold) {
  AddCubes();
  const QStringList kept = Contents();
  // The folder can not be made: a file stands where it would be.
  Write("taken", "x");
  answer = folder.filePath("taken/smith.vnpr");
  page->GetSaveProjectButton()->click();
  EXPECT_EQ(Contents(), kept);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("smith.vnpr"));
  // Both usual causes are named, with the free space that tells a full disk from a locked folder.
  EXPECT_TRUE(messages.Messages()[0].text.contains("not writable or its disk is full (free: "))
      << messages.Messages()[0].text.toStdString();
  // A read-only folder (not for the superuser, who writes anyway).
  QDir(folder.path()).mkdir("locked");
  QFile::setPermissions(folder.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
  if (QFile probe(folder.filePath("locked/probe")); probe.open(QIODevice::WriteOnly)) {
    probe.remove();
    GTEST_SKIP() << "the folder is writable for this user";
  }
  messages.Clear();
  answer = folder.filePath("locked/smith.vnpr");
  page->GetSaveProjectButton()->click();
  EXPECT_EQ(Contents(), kept);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("locked/smith.vnpr")));
}

// The page's own file dialogs: they start in the planning project's folder, offer the project
// filter, the save dialog takes a typed name without the suffix whole, and the open dialog takes
// a pair written in upper case.
TEST_F(ProjectSetupPage, TheFileDialogsStartInTheProjectFolderAndTakeTheWholeName) {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  TProjectSetupWizard own(window.get());
  AddCubes();
  const QStringList saved = Contents();
  xKelmoCAD::Instance().SetProjectPath(folder.path(), "planning");
  struct Seen {
    QString title, directory;
    QStringList filters;
  };
  const auto answer = [](Seen& seen, const QString& typed) {
    WhenModal<QFileDialog>([&seen, typed](QFileDialog* dialog) {
      seen = {dialog->windowTitle(), QDir(dialog->directory()).absolutePath(), dialog->nameFilters()};
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
      static_cast<QDialog*>(dialog)->accept();
    });
  };
  Seen save, open;
  answer(save, "smith.final");
  own.GetSaveProjectButton()->click();
  EXPECT_EQ(save.title, "Save Varnolith Project");
  EXPECT_EQ(save.directory, QDir(folder.path()).absolutePath());
  EXPECT_EQ(save.filters, QStringList{"Varnolith Project (*.vnpr)"});
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("smith.final.vnpr")));
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("smith.final.vnbd")));

  ASSERT_TRUE(QFile::rename(folder.filePath("smith.final.vnpr"), folder.filePath("SMITH.VNPR")));
  ASSERT_TRUE(QFile::rename(folder.filePath("smith.final.vnbd"), folder.filePath("SMITH.VNBD")));
  document().Clear();
  answer(open, "SMITH.VNPR");
  own.GetOpenProjectButton()->click();
  EXPECT_EQ(open.title, "Open Varnolith Project");
  EXPECT_EQ(open.directory, QDir(folder.path()).absolutePath());
  EXPECT_EQ(open.filters, QStringList{"Varnolith Project (*.vnpr)"});
  EXPECT_EQ(Contents(), saved);
  EXPECT_TRUE(messages.Messages().empty());
  xKelmoCAD::Instance().ClearProjectPath();
}

}  // namespace
