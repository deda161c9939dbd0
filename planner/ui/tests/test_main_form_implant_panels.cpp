// The implant, selected-implant and finish panels in the planner window made by the real create
// entry: their buttons reach the window's commands, their captions survive a language change, and
// selecting an implant shows it in the selected-implant panel.

#include "DataFolder.h"
#include "ExportFileChooser.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "RampPlannerTest.h"
#include "TClickLabel.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TImplantParameters.h"
#include "TImplantPreview.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TModalRunner.h"
#include "TObjectType.h"
#include "TVLButton.h"
#include "TSleeveLibrary.h"
#include "Ui_sleeveLibraryForm.h"
#include "TVLMaxillaMandible.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_guideToolsForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <vector>

namespace {

QByteArray PlannerLog() {
  QFile f(AppDataFolder() + "log.txt");
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MainFormImplantPanels : public vltest::RampPlannerMessagesTest {
 protected:
  void SetUp() override {
    RampPlannerMessagesTest::SetUp();
    if (HasFatalFailure()) return;
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    QApplication::processEvents();
    ASSERT_NE(frmmainform->tLayoutManager, nullptr);
    ui = frmmainform->ui;
    items = frmmainform->GetItem3DCollection();
  }

  // An implant of the collection at the volume's centre with the catalogue texts given.
  TImplant* PlaceImplant(const QString& company, const QString& model, const QString& size) {
    return vltest::PlaceCatalogueImplant(items, company, model, size);
  }

  Ui_TfrmMainFormClass* ui = nullptr;
  TItem3DCollection* items = nullptr;
};

}  // namespace

TEST_F(MainFormImplantPanels, FinishButtonsCarryTheirCaptionsAndReachTheirTargets) {
  const struct {
    TVLButton* button;
    const char* caption;
    const char* logged;  // the stand-in's note, or null where the test checks the effect itself
  } cases[] = {
      {ui->btnVintrello, "Create Surgical Guide", nullptr},
      {ui->btnVintrelloTray, "Create Tray", nullptr},
      {ui->btnVintrelloModel, "Create Model", nullptr},
      {ui->sendProjectBtn, "Send project to dentist", nullptr},
      {ui->continueBtn, "Continue working", nullptr},
      {ui->createReportBtn, "Create implant report as PDF", nullptr},
      {ui->exportToSTLBtn, "Export to Vintrello", nullptr},
      {ui->exportEachObjBtn, "Export STL for all visible objects", nullptr},
      {ui->exportAsGroupBtn, "Export surgical guide for milling", nullptr},
      {ui->exportAsSeparateBtn, "Export producing tools", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.button->text(), c.caption);
    EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    if (!c.logged) continue;
    c.button->click();
    EXPECT_TRUE(PlannerLog().contains(c.logged));
  }
  EXPECT_FALSE(ui->btnVintrelloModel->isEnabled());
  EXPECT_TRUE(ui->exportAsSeparateBtn->isHidden());

  // The report button opens the implant report's settings dialog (a saved project: no question).
  frmmainform->projectFileName = "Plan 1";
  ui->createReportBtn->click();
  ASSERT_NE(frmmainform->mainToolbar, nullptr);
  EXPECT_TRUE(frmmainform->mainToolbar->ReportDialog()->isVisible());
  frmmainform->mainToolbar->implantReportSettingsDlgCancel();

  // The export buttons ask for their file (cancelled here); the guide export first asks how.
  {
    QStringList asked;
    const ExportFileChooserFn previousChooser = SetExportFileChooser(
        [&asked](QWidget*, const QString& title, const QString&, const QString&) {
          asked << title;
          return ExportFileChoice{};
        });
    const TModalRunner::DialogRunner previousRunner = TModalRunner::SetDialogRunner([](QDialog& dialog) {
      dialog.findChild<QAbstractButton*>("exportForMillingBtn")->click();
      return dialog.result();
    });
    for (TVLButton* button : {ui->exportToSTLBtn, ui->exportEachObjBtn, ui->exportAsGroupBtn, ui->exportAsSeparateBtn})
      button->click();
    TModalRunner::SetDialogRunner(previousRunner);
    SetExportFileChooser(previousChooser);
    EXPECT_EQ(asked, (QStringList{"Export 3D Object File", "Export 3D Object File", "Export Guide to OBJ File",
                                  "Export 3D Object File"}));
  }

  // Sending goes on without saving when told so; a window never saved has nothing to hand over.
  answer = 0x00010000;  // QMessageBox::No
  ui->sendProjectBtn->click();
  EXPECT_TRUE(PlannerLog().contains("sendProjectToDentist: nothing to hand over"));
  answer = 0x00000400;
  messages.clear();

  // Without a scan the guide and tray wizards say so and the layout stays.
  const int layout = frmmainform->tLayoutManager->currentLayoutType;
  ui->btnVintrello->click();
  ui->btnVintrelloTray->click();
  EXPECT_EQ(messages.filter("Please import some scan data.").size(), 2);
  EXPECT_EQ(frmmainform->tLayoutManager->currentLayoutType, layout);

  // Continue working opens the implant layout, which needs a panoramic curve.
  messages.clear();
  ui->continueBtn->click();
  EXPECT_EQ(messages, QStringList{"Warning: Implant Layout requires Panoramic curve."});
  EXPECT_EQ(frmmainform->tLayoutManager->currentLayoutType, layout);
}

TEST_F(MainFormImplantPanels, CaptionsAreTheSameAfterALanguageChange) {
  // Before, the two export buttons read "Export into STL file" and "Export producing tool groups"
  // after a language change but other captions at set-up.
  std::map<QObject*, QString> before;
  const QList<TVLButton*> buttons =
      ui->finishPnl->findChildren<TVLButton*>() + ui->addModifyImplantPnl->findChildren<TVLButton*>();
  for (TVLButton* button : buttons) before[button] = button->text();
  frmmainform->languageChanged();
  for (TVLButton* button : buttons) EXPECT_EQ(button->text(), before[button]) << button->objectName().toStdString();
  EXPECT_EQ(ui->exportToSTLBtn->text(), "Export to Vintrello");
  EXPECT_EQ(ui->exportAsGroupBtn->text(), "Export surgical guide for milling");
  EXPECT_EQ(ui->addImplantBtn->text(), "Add");
  EXPECT_EQ(ui->changeMeasurementBtn->text(), "Click here for change measurement");
}

TEST_F(MainFormImplantPanels, ImplantButtonsDriveThePlacementAndEditTools) {
  // States the window gives the panel.
  EXPECT_FALSE(ui->selectRefImplantBtn->isEnabled());
  for (TVLButton* hidden : {ui->btnAdditionalSculpting, ui->btnBoneAnalysis, ui->btnThinSlab})
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  EXPECT_TRUE(ui->btnAdditionalSculpting->isCheckable());
  // Cancelling sculpting lets its button up.
  ui->btnAdditionalSculpting->setChecked(true);
  frmmainform->CancelSculpting();
  EXPECT_FALSE(ui->btnAdditionalSculpting->isChecked());
  EXPECT_EQ(ui->addImplantBtn->text(), "Add");
  EXPECT_EQ(ui->modifyImplantBtn->text(), "Edit");

  QAction* implantTool = frmmainform->GetPlanAction("Implant");
  QAction* pinTool = frmmainform->GetPlanAction("Fixation Pin");
  ui->addImplantBtn->click();
  EXPECT_TRUE(ui->addImplantBtn->isChecked());
  EXPECT_TRUE(implantTool->isChecked());
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeImplant);

  ui->addPinBtn->click();
  EXPECT_FALSE(ui->addImplantBtn->isChecked()) << "the add buttons exclude each other";
  EXPECT_TRUE(pinTool->isChecked());
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModePin);

  // The edit slot tells pins from implants by its sender.
  ui->editPinBtn->click();
  EXPECT_TRUE(ui->editPinBtn->isChecked());
  EXPECT_FALSE(ui->modifyImplantBtn->isChecked());
  EXPECT_FALSE(ui->addPinBtn->isChecked());
  EXPECT_FALSE(pinTool->isChecked());
  EXPECT_EQ(items->GetMode(), 0);
  ui->modifyImplantBtn->click();
  EXPECT_TRUE(ui->modifyImplantBtn->isChecked());
  EXPECT_FALSE(ui->editPinBtn->isChecked());

  // Releasing the toolbar's tool releases the panel's button too.
  ui->addImplantBtn->click();
  implantTool->setChecked(false);
  EXPECT_FALSE(ui->addImplantBtn->isChecked());

  // The degree-difference row sets the allowed orientation difference.
  TVLSettingsSlider* row = frmmainform->GetDegreeDifferenceSlider();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->parentWidget(), ui->defineDegreeDifferencePnl);
  EXPECT_EQ(row->labelText(), "Define max. Degree Difference");
  EXPECT_EQ(row->minimum(), 0);
  EXPECT_EQ(row->maximum(), 90);
  EXPECT_EQ(row->value(), 10);
  row->setValue(25);
  EXPECT_DOUBLE_EQ(items->GetMaxOrientationDeviation(), 25.0);
}

TEST_F(MainFormImplantPanels, SelectingAnImplantShowsItInTheSelectedImplantPanel) {
  EXPECT_EQ(ui->companyLbl->text(), "none");
  TImplant* first = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 10mm");
  TImplant* second = PlaceImplant("Beta Implants", "Short", "");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  // Selecting it the way the 3D view does.
  frmmainform->SelectSceneObject(first, 0);
  EXPECT_EQ(ui->companyLbl->text(), "Alpha Dental");
  EXPECT_EQ(ui->implantLbl->text(), "Tapered Pro");
  EXPECT_EQ(ui->measurementLbl->text(), "4.1 x 10mm");
  EXPECT_EQ(ui->selectedImplantLbl->text(), "Selected implant");
  EXPECT_EQ(frmmainform->implantPreview->Implant(), first);
  EXPECT_TRUE(ui->selectRefImplantBtn->isEnabled());

  // Without a catalogue size the size comes from the implant's measures.
  frmmainform->SelectSceneObject(second, 0);
  EXPECT_EQ(ui->companyLbl->text(), "Beta Implants");
  const QStringList description = TImplantPreview::DescriptionOf(*second);
  EXPECT_EQ(ui->measurementLbl->text(), description.value(2));
  EXPECT_TRUE(ui->measurementLbl->text().endsWith("mm"));

  // The reference implant follows the selected implant.
  ui->selectRefImplantBtn->click();
  EXPECT_EQ(items->GetMainImplant(), second);
  frmmainform->SelectSceneObject(first, 0);
  EXPECT_FALSE(ui->selectRefImplantBtn->isChecked());
}

TEST_F(MainFormImplantPanels, AnImplantWithAnAbutmentGetsTheAbutmentRotationRow) {
  // A small closed mesh stands in for the abutment's file.
  QTemporaryDir folder;
  const QString stl = folder.filePath("abutment.stl");
  QFile file(stl);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("solid a\n"
             "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
             "facet normal 0 -1 0\nouter loop\nvertex 0 0 0\nvertex 0 0 1\nvertex 1 0 0\nendloop\nendfacet\n"
             "facet normal -1 0 0\nouter loop\nvertex 0 0 0\nvertex 0 1 0\nvertex 0 0 1\nendloop\nendfacet\n"
             "facet normal 1 1 1\nouter loop\nvertex 1 0 0\nvertex 0 0 1\nvertex 0 1 0\nendloop\nendfacet\n"
             "endsolid a\n");
  file.close();
  TImplant* withAbutment = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 10mm");
  TImplant* without = PlaceImplant("Beta Implants", "Short", "3.5 x 8mm");
  ASSERT_NE(withAbutment, nullptr);
  ASSERT_NE(without, nullptr);
  withAbutment->SetAbutmentSTLFile(stl);
  withAbutment->RotateAboutAxis(30);

  frmmainform->SelectSceneObject(withAbutment, 0);
  auto* row = ui->abutmentRotationWidget->findChild<TVLSettingsSlider*>();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->isVisibleTo(ui->abutmentRotationWidget));
  EXPECT_EQ(row->labelText(), "Abutment rotation");
  EXPECT_EQ(row->minimum(), -180);
  EXPECT_EQ(row->maximum(), 180);
  EXPECT_EQ(row->value(), 30);
  // The row is a control of the hidden abutment table: it turns the implant with its parts.
  row->setValue(45);
  EXPECT_DOUBLE_EQ(withAbutment->GetRotation(), 45.0);

  // Without an abutment the row goes, and moving it turns nothing.
  frmmainform->SelectSceneObject(without, 0);
  EXPECT_FALSE(row->isVisibleTo(ui->abutmentRotationWidget));
  row->setValue(-20);
  EXPECT_DOUBLE_EQ(withAbutment->GetRotation(), 45.0);
  EXPECT_DOUBLE_EQ(without->GetRotation(), 0.0);
  EXPECT_EQ(ui->abutmentRotationWidget->findChildren<TVLSettingsSlider*>().size(), 1) << "one row, made once";
}

TEST_F(MainFormImplantPanels, ContinueWorkingOpensTheImplantLayoutWithItsPanels) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  // Room for the side panel's column below the preview.
  ASSERT_TRUE(vltest::ShowPlanner(1600, 1000));
  ui->continueBtn->click();
  EXPECT_TRUE(messages.isEmpty());
  ASSERT_EQ(manager->currentLayoutType, _LAYOUT_IMPLANT_SLIDES);
  // The side panel holds the selected implant; the change-measurement line lies under it and the
  // implant panel stretches from under that line to above the undo row.
  EXPECT_TRUE(ui->pnlVLWizardToolbar->isVisible());
  for (QWidget* panel : {ui->addModifyImplantPnl, ui->implantPreviewOuterPnl, ui->changeMeasurementPnl}) {
    SCOPED_TRACE(panel->objectName().toStdString());
    EXPECT_TRUE(panel->isVisible());
  }
  EXPECT_EQ(ui->implantPreviewOuterPnl->parentWidget(), ui->pnlSettings);
  const auto inParent = [this](QWidget* w) { return QRect(w->mapTo(ui->pnlParent, QPoint(0, 0)), w->size()); };
  EXPECT_GT(inParent(ui->changeMeasurementPnl).top(), inParent(ui->pnlSettings).bottom());
  EXPECT_EQ(inParent(ui->addModifyImplantPnl).top(), inParent(ui->changeMeasurementPnl).bottom() + 6);
  EXPECT_EQ(inParent(ui->addModifyImplantPnl).bottom(), inParent(ui->undoRedoWidget).top() - 10);
  EXPECT_FALSE(ui->finishPnl->isVisible());
  EXPECT_EQ(ui->wizardExplanationLbl->text(), "Mode: Add/Remove Implants");
  // The panel's add button works from there: it arms the implant placement.
  ui->addImplantBtn->click();
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeImplant);
  ui->addImplantBtn->click();

  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_FALSE(ui->addModifyImplantPnl->isVisible());
  EXPECT_FALSE(ui->changeMeasurementPnl->isVisible());
}

TEST_F(MainFormImplantPanels, TheRotationRowTurnsNothingOnceItsImplantIsGone) {
  QTemporaryDir folder;
  const QString stl = folder.filePath("abutment.stl");
  QFile file(stl);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("solid a\n"
             "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
             "endsolid a\n");
  file.close();
  TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 10mm");
  ASSERT_NE(implant, nullptr);
  implant->SetAbutmentSTLFile(stl);
  frmmainform->SelectSceneObject(implant, 0);
  auto* row = ui->abutmentRotationWidget->findChild<TVLSettingsSlider*>();
  ASSERT_NE(row, nullptr);
  const QPointer<TImplant> watch(implant);
  ASSERT_TRUE(items->DeleteItemIndex(items->IndexOf(implant), 1));
  QApplication::processEvents();
  ASSERT_TRUE(watch.isNull()) << "the collection destroyed the implant";
  // The row still shows; moving it must not write through the old address (the sanitizer builds
  // see a write there), and nothing else changes.
  row->setValue(90);
  row->setValue(-90);
  EXPECT_EQ(items->IndexOf(implant), -1);
}

// "Click here for change measurement" opens the implant library on the selected implant; the
// size chosen there becomes the implant's and the panel's, and a cancelled library changes nothing.
TEST_F(MainFormImplantPanels, ChangeMeasurementOpensTheLibraryOnTheSelectedImplant) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 10mm");
  ASSERT_NE(implant, nullptr);
  frmmainform->SelectSceneObject(implant, 0);
  ASSERT_TRUE(ui->changeMeasurementPnl->isVisible());
  const struct {
    const char* chosen;  // null: the library is cancelled
    const char* size;
  } cases[] = {{nullptr, "4.1 x 10mm"}, {"4.1 x 12mm", "4.1 x 12mm"}, {nullptr, "4.1 x 12mm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen ? c.chosen : "cancelled");
    QStringList presets;
    SetImplantLibraryRunner([&](const TImplantParameters& preset) {
      presets << preset.implantManufacturer + "|" + preset.implantName;
      TImplantParameters answer;
      if (!c.chosen) return answer;
      answer.implantManufacturer = "Alpha Dental";
      answer.implantModel = "Tapered Pro";
      answer.implantName = c.chosen;
      return answer;
    });
    const QString before = implant->GetOriginalName();
    QTest::mouseClick(ui->changeMeasurementBtn, Qt::LeftButton);
    SetImplantLibraryRunner(nullptr);
    ASSERT_EQ(presets.size(), 1) << "one library run per click";
    EXPECT_EQ(presets[0], "Alpha Dental|" + before) << "preset from the selected implant";
    EXPECT_EQ(implant->GetOriginalName(), c.size);
    EXPECT_EQ(ui->measurementLbl->text(), c.size);
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(MainFormImplantPanels, TheSleeveStageKeepsTheChangeMeasurementDead) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  const auto connected = [this] {
    int n = 0;
    for (TClickLabel* label : {ui->changeMeasurementBtn, frmmainform->implantPreview->InfoLabel(),
                               frmmainform->implantPreview->InfoArea()})
      n += QObject::disconnect(label, &TClickLabel::clicked, nullptr, nullptr) ? 1 : 0;
    return n;
  };
  // Counts the connected clickables (and drops their connections).
  // The implant stage: all three clickable.
  EXPECT_EQ(manager->measurementChangeEnabled, 1);
  EXPECT_EQ(connected(), 3);
  frmmainform->ConnectChangeMeasurement(false);
  EXPECT_EQ(connected(), 3) << "the implant layout's flag enables them whatever the caller asks";

  manager->sleeveStage = true;
  manager->ArrangeWindows();
  EXPECT_EQ(manager->measurementChangeEnabled, 0);
  EXPECT_EQ(ui->selectedImplantLbl->text(), "Selected sleeve");
  EXPECT_FALSE(ui->addModifyImplantPnl->isVisible());
  frmmainform->ConnectChangeMeasurement(true);
  EXPECT_EQ(connected(), 0);
  manager->sleeveStage = false;
  manager->ArrangeWindows();
  EXPECT_EQ(ui->wizardExplanationLbl->text(), "Mode: Add/Remove Implants");
  EXPECT_EQ(ui->selectedImplantLbl->text(), "Selected implant");
}

TEST_F(MainFormImplantPanels, TheSleevePanelDescribesTheSleeveInTheSleeveStage) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  TImplant* first = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 10mm");
  TImplant* second = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 12mm");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetSleeveName("S1__5.0");

  // Outside the sleeve stage the panel exists, wired, but stays hidden.
  frmmainform->SelectSceneObject(first, 0);
  ASSERT_NE(manager->sleevePanel, nullptr);
  ASSERT_NE(manager->guideToolsUi, nullptr);
  EXPECT_FALSE(manager->sleevePanel->isVisible());
  EXPECT_EQ(ui->selectedImplantLbl->text(), "Selected implant");

  manager->sleeveStage = true;
  frmmainform->SelectSceneObject(first, 0);
  EXPECT_TRUE(manager->sleevePanel->isVisible());
  const struct {
    QLabel* label;
    const char* text;
  } texts[] = {{ui->selectedImplantLbl, "Selected sleeve"}, {ui->companyTitle, "Sleeve:"}, {ui->implantTitle, "Size:"},
               {ui->sizeTitle, ""},  {ui->companyLbl, "S1 5.0"},  {ui->implantLbl, "5.0"}, {ui->measurementLbl, ""}};
  for (const auto& t : texts) EXPECT_EQ(t.label->text(), t.text) << t.label->objectName().toStdString();
  // A sleeve has no measurement and no implant information.
  EXPECT_FALSE(ui->measurementLbl->isVisibleTo(ui->implantPreviewOuterPnl));
  EXPECT_FALSE(ui->implantInfoLbl->isVisibleTo(ui->implantPreviewOuterPnl));
  const Ui_guideToolsForm& form = *manager->guideToolsUi;
  EXPECT_TRUE(form.chooseImplantSleeveBtn->isEnabled());
  EXPECT_FALSE(form.choosePinSleeveBtn->isEnabled());
  EXPECT_FALSE(form.abutmentLbl->isVisibleTo(manager->sleevePanel)) << "the abutment is edited elsewhere";
  EXPECT_EQ(manager->sleeveLibrary->Form()->titleLbl->text(), "Select implant sleeve");
  // "Apply to all" hands the sleeve on to every implant, once however often the panel was built.
  form.setSleeveToAllImplantsBtn->click();
  EXPECT_EQ(second->GetSleeveName(), "S1__5.0");

  // Without an implant in the preview the panel goes.
  frmmainform->implantPreview->ShowImplant(nullptr);
  manager->UpdateImplantPanel(nullptr);
  EXPECT_FALSE(manager->sleevePanel->isVisible());
  manager->sleeveStage = false;
}

TEST_F(MainFormImplantPanels, OccupiedTeethAreThoseOfNamedLiveImplants) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  const struct {
    const char* tooth;
    bool named, deleted, occupied;
  } implants[] = {{"13", true, false, true}, {"21", true, false, true}, {"11", true, true, false}, {"22", false, false, false}};
  for (const auto& i : implants) {
    TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 10mm");
    ASSERT_NE(implant, nullptr);
    implant->SetName(i.tooth);
    implant->SetNamed(i.named);
    if (i.deleted) implant->MarkDeleted();
  }
  manager->MarkOccupiedTeeth();
  for (const auto& i : implants) EXPECT_EQ(manager->maxillaMandible->IsOccupied(i.tooth), i.occupied) << i.tooth;

  // Naming an implant through the chart marks its tooth too.
  TImplant* unnamed = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1 x 10mm");
  // The implant just placed is the selected one and so the one being named; deselected, none is.
  items->DeselectAll();
  frmmainform->selectedToothNumber("35");
  EXPECT_FALSE(manager->maxillaMandible->IsOccupied("35")) << "no implant is being named";
  frmmainform->updateToothNaming(unnamed, 1);
  frmmainform->selectedToothNumber("35");
  EXPECT_EQ(unnamed->GetName(), "35");
  EXPECT_TRUE(unnamed->IsNamed());
  EXPECT_TRUE(manager->maxillaMandible->IsOccupied("35"));
}
