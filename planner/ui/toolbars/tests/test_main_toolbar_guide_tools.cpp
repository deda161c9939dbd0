// The main toolbar's guide-tool commands in the planner window made by the real create entry, on
// library files python3's configparser wrote: the pass that hands every implant and fixation pin
// the current values of its tools (missing groups, empty names, pins), the archive exchange
// through the Tools menu with the real archiver (cancel, round trip, a failing archive leaving the
// library as it was), an empty library not exported, and project tool groups not named as copies
// left out of the library.

#include "../../tests/CylinderStlFile.h"
#include "../../tests/GuideToolLibraryFile.h"
#include "../../tests/PlannerHost.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TVLViewerToolbar.h"
#include "TObjectType.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>


#include <memory>

namespace {

using implantmath::MmToModel;

using vltest::WriteLibrary;

void WriteCylinder(const QString& file, double radius, double height) { vltest::WriteCylinderStl(file, radius, height, 16); }

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MainToolbarGuideTools : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(folder.isValid());
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    toolbar = frmmainform->mainToolbar;
    ASSERT_NE(toolbar, nullptr);
    items = frmmainform->GetItem3DCollection();
  }
  void TearDown() override {
    TMainToolbar::GuideToolArchiveChooser() = {};
    for (QSettings* library : Libraries()) {
      WriteLibrary(library->fileName(), {});
      library->sync();
    }
    delete frmmainform;
  }
  QList<QSettings*> Libraries() const {
    return {toolbar->ImplantSleeveLibrary(), toolbar->PinSleeveLibrary(), toolbar->ImplantModelLibrary(),
            toolbar->PinModelLibrary()};
  }
  void Library(QSettings* library, const QJsonObject& sections) {
    WriteLibrary(library->fileName(), sections);
    library->sync();
  }
  void WriteLibraries() {
    Library(toolbar->ImplantSleeveLibrary(),
            {{"Acme__5.0", QJsonObject{{"dExtSleeve", "5"}, {"dIntSleeve", "2.5"}, {"lSlSleeve", "4"},
                                       {"hexagon_diameterGuide", "8"}, {"cylinder_hexagonGuide", "1"},
                                       {"cut_sizeGuide", "1.5"}, {"double_cutGuide", "1"}}}});
    Library(toolbar->PinSleeveLibrary(), {{"Pin__2", QJsonObject{{"dExtSleevePin", "2.5"}, {"dIntSleevePin", "1.5"},
                                                                 {"lSlSleevePin", "4"}, {"lPinSleeve", "12"}}}});
    Library(toolbar->ImplantModelLibrary(),
            {{"Seat", QJsonObject{{"d1Model", "4"}, {"cutSizeModel", "2"}, {"doubleCutModel", "true"}}},
             {"Plain", QJsonObject{{"d1Model", "4"}, {"cutSizeModel", "2"}}}});
    Library(toolbar->PinModelLibrary(), {{"Channel", QJsonObject{{"dModelPin", "2.2"}}}});
  }
  TImplant* AddImplant(double x, double y) {
    const double centre[3] = {x, y, 12};
    return items->AddImplantAtPoint(centre, nullptr);
  }
  TImplant* AddPin(double x, double y) {
    const QString file = folder.filePath("fixation_pin_test.stl");
    if (!QFileInfo::exists(file)) WriteCylinder(file, 1.0, 10.0);
    auto* pin = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, _FIXATION_PIN));
    if (!pin || pin->SetSTLFileName(file) != 1) return nullptr;
    const double origin[3] = {x, y, 12}, axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
    pin->SetImplantOrientation(origin, axis, up);
    return pin;
  }
  QAction* ToolsEntry(const QString& text) const {
    for (QAction* action : toolbar->ToolsMenu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto& m : messages.Messages()) texts << m.text;
    return texts;
  }

  QTemporaryDir folder;
  vltest::MessageRecorder messages;
  std::unique_ptr<vltest::PlannerHost> host;
  TMainToolbar* toolbar = nullptr;
  TItem3DCollection* items = nullptr;
};

// What the pass hands implants and pins, in model units of the 0.5 mm volume.
TEST_F(MainToolbarGuideTools, UpdatePassHandsEveryObjectTheValuesOfItsTools) {
  WriteLibraries();
  TImplant* implant = AddImplant(8, 8);
  TImplant* missing = AddImplant(32, 8);
  TImplant* unnamed = AddImplant(20, 32);
  TImplant* pin = AddPin(8, 32);
  TImplant* lostPin = AddPin(32, 32);
  for (TImplant* object : {implant, missing, unnamed, pin, lostPin}) ASSERT_NE(object, nullptr);
  ASSERT_TRUE(pin->IsFixationPin());
  implant->SetSleeveName("Acme__5.0");
  implant->SetModelToolName("Seat");
  missing->SetSleeveName("Gone__1");
  missing->SetModelToolName("Plain");
  unnamed->SetSleeveName(QString());
  unnamed->SetModelToolName(QString());
  pin->SetSleeveName("Pin__2");
  pin->SetModelToolName("Channel");
  lostPin->SetSleeveName("Gone");
  lostPin->SetModelToolName("Gone");
  const double unnamedRadius = unnamed->GetSleeveOuterRadius();
  const double unnamedCut = unnamed->GetModelCutSize();
  const double lostPinRadius = lostPin->GetSleeveOuterRadius();
  const double lostPinBottom = lostPin->GetModelBottomRadius();
  items->SetSleeveWarningShown(false);
  messages.Clear();

  toolbar->updateSleevesGuidesModels();

  struct Case {
    const char* what;
    TImplant* object;
    double outer, inner, hexagon, cut, modelCut, modelBottom, modelTop;
  } const cases[] = {
      {"implant with both tools", implant, MmToModel(2.5), MmToModel(1.25), -MmToModel(4), -MmToModel(1.5),
       -MmToModel(2), MmToModel(1.1), MmToModel(30)},
      // No group: zeros reach the implant, which takes its standard sleeve; one cut only.
      {"implant with a missing sleeve", missing, MmToModel(3), MmToModel(2.5), 0, 0, MmToModel(2), MmToModel(1.1),
       MmToModel(30)},
      {"implant without names", unnamed, unnamedRadius, unnamed->GetSleeveInnerRadius(),
       unnamed->GetGuideHexagonRadius(), unnamed->GetGuideCutSize(), unnamedCut, unnamed->GetModelBottomRadius(),
       unnamed->GetModelTopLength()},
      {"pin", pin, MmToModel(1.25), MmToModel(0.75), 0, 0, 0, MmToModel(1.1), 0},
      {"pin whose groups are missing", lostPin, lostPinRadius, lostPin->GetSleeveInnerRadius(),
       lostPin->GetGuideHexagonRadius(), lostPin->GetGuideCutSize(), lostPin->GetModelCutSize(), lostPinBottom,
       lostPin->GetModelTopLength()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(c.object->GetSleeveOuterRadius(), c.outer);
    EXPECT_DOUBLE_EQ(c.object->GetSleeveInnerRadius(), c.inner);
    EXPECT_DOUBLE_EQ(c.object->GetGuideHexagonRadius(), c.hexagon);
    EXPECT_DOUBLE_EQ(c.object->GetGuideCutSize(), c.cut);
    EXPECT_DOUBLE_EQ(c.object->GetModelCutSize(), c.modelCut);
    EXPECT_DOUBLE_EQ(c.object->GetModelBottomRadius(), c.modelBottom);
    EXPECT_DOUBLE_EQ(c.object->GetModelTopLength(), c.modelTop);
  }
  EXPECT_DOUBLE_EQ(pin->GetSleeveOffset(), MmToModel(12)) << "the pin length takes the offset's place";
  EXPECT_DOUBLE_EQ(pin->GetModelBottomLength(), MmToModel(40));
  EXPECT_EQ(Texts().filter("Sleeve Parameters are not set!").size(), 1) << Texts().join(" | ").toStdString();
}

TEST_F(MainToolbarGuideTools, ArchiveExchangeThroughTheToolsMenu) {
  if (QStandardPaths::findExecutable("7z").isEmpty()) GTEST_SKIP() << "p7zip is not installed";
  WriteLibraries();
  QAction* exportEntry = ToolsEntry("Export Guide Tools...");
  QAction* importEntry = ToolsEntry("Import Guide Tools...");
  ASSERT_NE(exportEntry, nullptr);
  ASSERT_NE(importEntry, nullptr);
  const QString archive = folder.filePath("tools");  // ".zip" is added
  QString askedFrom;
  TMainToolbar::GuideToolArchiveChooser() = [&](bool, const QString& start) {
    askedFrom = start;
    return archive;
  };
  WriteSettingString(QString(), "ExportModelToolsDir", "/somewhere/");

  exportEntry->trigger();
  EXPECT_EQ(askedFrom, "/somewhere/");
  EXPECT_EQ(ReadSettingString(QString(), "ExportModelToolsDir", QString()), folder.path());
  EXPECT_EQ(Texts(), QStringList{"Export Finished!"});
  QProcess unzip;
  unzip.start("unzip", {"-Z1", archive + ".zip"});
  ASSERT_TRUE(unzip.waitForFinished(20000));
  QStringList listed = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"models.imp", "models.pin", "sleeves.imp", "sleeves.pin"}));

  // The library changes; Cancel in the warning keeps it, OK brings the archive's back.
  const QByteArray exported = Read(toolbar->ImplantSleeveLibrary()->fileName());
  Library(toolbar->ImplantSleeveLibrary(), {{"Other__1", QJsonObject{{"dExtSleeve", "3"}}}});
  TMainToolbar::GuideToolArchiveChooser() = [&](bool, const QString&) { return archive + ".zip"; };
  WriteSettingString(QString(), "ExportModelToolsDir", "/somewhere/");
  messages.Clear();
  messages.SetAnswer(QMessageBox::Cancel);
  importEntry->trigger();
  EXPECT_EQ(Texts(), QStringList{"This will overwrite the current Guide Tools!"});
  EXPECT_EQ(toolbar->ImplantSleeveLibrary()->childGroups(), QStringList{"Other__1"});
  EXPECT_EQ(ReadSettingString(QString(), "ExportModelToolsDir", QString()), "/somewhere/");

  messages.Clear();
  messages.SetAnswer(QMessageBox::Ok);
  importEntry->trigger();
  EXPECT_EQ(Texts(), (QStringList{"This will overwrite the current Guide Tools!", "Import Finished!"}));
  EXPECT_EQ(Read(toolbar->ImplantSleeveLibrary()->fileName()), exported);
  EXPECT_EQ(toolbar->ImplantSleeveLibrary()->childGroups(), QStringList{"Acme__5.0"});
  EXPECT_EQ(toolbar->PinModelLibrary()->childGroups(), QStringList{"Channel"});

  // An archive without the library files is reported and changes nothing.
  const QString stranger = folder.filePath("stranger.zip");
  QProcess python;
  python.start("python3", {"-c",
                           "import sys, zipfile\n"
                           "z = zipfile.ZipFile(sys.argv[1], 'w'); z.writestr('options.ini', '[x]'); z.close()\n",
                           stranger});
  ASSERT_TRUE(python.waitForFinished(20000));
  TMainToolbar::GuideToolArchiveChooser() = [&](bool, const QString&) { return stranger; };
  messages.Clear();
  importEntry->trigger();
  ASSERT_EQ(Texts().size(), 2);
  EXPECT_TRUE(Texts()[1].startsWith("The guide tools could not be imported:")) << Texts()[1].toStdString();
  EXPECT_EQ(Read(toolbar->ImplantSleeveLibrary()->fileName()), exported);

  // Cancelling the export's file question writes nothing.
  TMainToolbar::GuideToolArchiveChooser() = [](bool, const QString&) { return QString(); };
  QFile::remove(archive + ".zip");
  messages.Clear();
  exportEntry->trigger();
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(archive + ".zip"));
}

// A library without a single guide tool has nothing to move: the export says so before asking
// for a file and writes none; one tool in any of the four families is enough to go on.
TEST_F(MainToolbarGuideTools, AnEmptyLibraryIsNotExported) {
  for (QSettings* library : Libraries()) Library(library, {});
  QAction* exportEntry = ToolsEntry("Export Guide Tools...");
  ASSERT_NE(exportEntry, nullptr);
  const QString archive = folder.filePath("nothing.zip");
  int asked = 0;
  TMainToolbar::GuideToolArchiveChooser() = [&](bool, const QString&) {
    ++asked;
    return QString();  // cancelled: the archiver is not needed to see that the export went on
  };
  WriteSettingString(QString(), "ExportModelToolsDir", "/somewhere/");

  exportEntry->trigger();
  EXPECT_EQ(Texts(), QStringList{"There are no guide tools to export."});
  EXPECT_EQ(asked, 0) << "no file is asked for";
  EXPECT_FALSE(QFileInfo::exists(archive));
  EXPECT_EQ(ReadSettingString(QString(), "ExportModelToolsDir", QString()), "/somewhere/");

  Library(toolbar->PinModelLibrary(), {{"Channel", QJsonObject{{"dModelPin", "2.2"}}}});
  messages.Clear();
  exportEntry->trigger();
  EXPECT_EQ(asked, 1) << "a pin model tool is something to export";
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join(" | ").toStdString();
}

// The main toolbar is hidden in the planner window: the viewer toolbar's Extras menu carries the
// same two commands.
TEST_F(MainToolbarGuideTools, TheExtrasMenuReachesTheExchange) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->guideToolsAction, nullptr);
  EXPECT_EQ(bar->guideToolsAction->menu(), bar->guideToolsMenu);
  EXPECT_TRUE(bar->extrasMenu->actions().contains(bar->guideToolsAction));
  WriteLibraries();  // something to export
  int asked = 0;
  std::vector<bool> saving;
  TMainToolbar::GuideToolArchiveChooser() = [&](bool save, const QString&) {
    ++asked;
    saving.push_back(save);
    return QString();  // cancelled: nothing is written or read
  };
  messages.Clear();
  messages.SetAnswer(QMessageBox::Ok);
  bar->exportGuideToolsAction->trigger();
  bar->importGuideToolsAction->trigger();
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(saving.size(), 2u);
  EXPECT_NE(saving[0], saving[1]);  // one save question, one open question
}

// A project group named like a user's tool would overwrite it and, marked as a copy, have it
// removed when the planner closes: such groups are left out.  Damaged counts read what is there.
TEST_F(MainToolbarGuideTools, ProjectGroupsNotNamedAsCopiesLeaveTheUsersToolsAlone) {
  Library(toolbar->ImplantSleeveLibrary(), {{"Acme__S1", QJsonObject{{"dExtSleeve", "4.5"}}}});
  CXml store;
  const QString key = "TOOLS::ImplantSleeves::";
  store.SetIntData(key + "Elements", 3);
  const char* names[] = {"Acme__S1", "", "0_Acme__S1 (from Project)"};
  for (int i = 0; i < 3; ++i) {
    const QString group = key + "Group_" + QString::number(i) + "::";
    store.SetStringData(group + "Name", names[i]);
    store.SetIntData(group + "Elements", 1);
    store.SetStringData(group + "Element_0::Name", "dExtSleeve");
    store.SetStringData(group + "Element_0::Value", "9");
  }
  // A damaged family claims far more groups and elements than it holds: what it holds is read.
  const QString pins = "TOOLS::PinSleeves::";
  store.SetIntData(pins + "Elements", 2000000000);
  store.SetStringData(pins + "Group_0::Name", "0_Pin__2 (from Project)");
  store.SetIntData(pins + "Group_0::Elements", 2000000000);
  store.SetStringData(pins + "Group_0::Element_0::Name", "dExtSleevePin");
  store.SetStringData(pins + "Group_0::Element_0::Value", "2.5");
  toolbar->loadSleevesGuidesModelsFromXML(&store, "TOOLS::");
  EXPECT_EQ(toolbar->PinSleeveLibrary()->value("0_Pin__2 (from Project)/dExtSleevePin").toString(), "2.5");
  QSettings* sleeves = toolbar->ImplantSleeveLibrary();
  EXPECT_EQ(sleeves->childGroups(), (QStringList{"0_Acme__S1 (from Project)", "Acme__S1"}));
  EXPECT_EQ(sleeves->value("Acme__S1/dExtSleeve").toString(), "4.5");
  EXPECT_FALSE(sleeves->contains("Acme__S1/FromProject"));
  EXPECT_TRUE(sleeves->childKeys().isEmpty()) << "no top-level keys";
  toolbar->removeAddedTools();
  EXPECT_EQ(sleeves->childGroups(), QStringList{"Acme__S1"});
}

}  // namespace
