// The surgical-guide and undercut panels of a real planner window: their rows and buttons as
// prepared, the settings the rows open with and write (read and written by python3's
// configparser, as another program would), the button states per active tool, and the guide
// wizard's refusals.
#include "LayoutSwitchHost.h"

#include "../../../../kelmocad/core/tests/TrayShellSamples.h"

#include "GlobalSettings.h"
#include "TArrangePass.h"
#include "TItem3DCollection.h"
#include "ChooserDialog.h"
#include "TCreateTrayWidget.h"
#include "TLayoutType.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPolyObjectVTK.h"
#include "TProjectDialogs.h"
#include "TUndercutColouringRow.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_modelUndercutFrm.h"
#include "TFreeModellation.h"
#include "TLayoutManager.h"
#include "TRenderWindow.h"
#include "xDocument.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xPropertyTable.h"
#include "xToolParams.h"
#include "xVolumeLabel.h"

#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkSphereSource.h>

namespace {

// Runs the Python script with the settings file as its argument; its output, trimmed.
QString Python(const QString& script, const QString& file) {
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file});
  EXPECT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

class GuidePanels : public ::testing::Test {
 protected:
  // Opens the planner; `before` runs on the closed settings file first.
  void Open(const QString& before = QString()) {
    vltest::App();
    // The settings the planner opens: the test process's data folder.
    GlobalSettingsOpen();
    settingsFile = GlobalSettings() ? GlobalSettings()->fileName() : QString();
    ASSERT_FALSE(settingsFile.isEmpty());
    if (!before.isEmpty()) {
      CloseGlobalSettings();
      Python(before, settingsFile);
      GlobalSettingsOpen();
    }
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1400, 900));
    manager = vltest::EnsureLayoutManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(frmmainform->surgicalGuideForm, nullptr);
    ASSERT_NE(frmmainform->modelUndercutForm, nullptr);
    guide = frmmainform->surgicalGuideForm;
    undercut = frmmainform->modelUndercutForm;
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }
  TPolyObjectVTK* AddScan() {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(6);
    sphere->SetCenter(10, 10, 6);
    sphere->Update();
    TPolyObjectVTK* mesh =
        frmmainform->AddPolyDataObject(sphere->GetOutput(), "scan", QColor(200, 200, 200), nullptr, QString(), true);
    // An imported surface, as the scan import makes it.
    if (TObject3D* item = frmmainform->GetItem3DCollection()->FindItemByName("scan")) {
      item->SetType(_MESH_OBJECT);
      item->SetSubType(_MESH_OBJECT);
    }
    return mesh;
  }

  // The trays these tests make only have to be there, with the values and outline they were
  // made from: a coarser tray grid than the program's makes each of them quicker.
  const TrayShellSamples coarseTray{300};
  vltest::PlannerHost host = vltest::RampPlannerHost();
  TLayoutManager* manager = nullptr;
  Ui_createSurgicalGuideFrm* guide = nullptr;
  Ui_modelUndercutFrm* undercut = nullptr;
  QString settingsFile;
};

}  // namespace

TEST_F(GuidePanels, RowsAndButtonsAsPrepared) {
  Open();
  const struct {
    TVLSettingsSlider* TfrmMainForm::*row;
    QWidget* placeholder;
    const char* caption;
    const char* unit;
    int decimals;  // -1: integer mode
    double minimum, maximum, value, defaultValue;
  } rows[] = {
      {&TfrmMainForm::mainOffsetSlider, guide->biteSplintSmoothingPnl, "Main offset", "mm.", 2, 0, 1, 0.1, 0.1},
      {&TfrmMainForm::occlusionThicknessSlider, guide->biteSplintOcclThickPnl, "Occlusion Thickness", "mm.", 1, 2, 5, 3, 3},
      {&TfrmMainForm::perimeterThicknessSlider, guide->biteSplintPeriThickPnl, "Perimeter Thickness", "mm.", 1, 2, 5, 2, 2},
      {&TfrmMainForm::sleeveOffsetSlider, guide->sleeveOffsetPnl, "Sleeve offset", "mm.", 2, 0, 1, 0.2, 0},
      {&TfrmMainForm::implantSleeveSupportSlider, guide->implantSleeveSupportPnl, "Implant sleeve support", "mm.", 1, 0.1, 20, 10, 0},
      {&TfrmMainForm::pinSleeveSupportSlider, guide->pinSleeveSupportPnl, "Pin sleeve support", "mm.", 1, 0.1, 20, 5, 0},
      {&TfrmMainForm::blockOutOffsetSlider, undercut->bottomSideOffsetPnl, "Block out offset", "mm.", 2, 0, 0.4, 0.1, 0.1},
      {&TfrmMainForm::blockOutAngleSlider, undercut->bottomSideAnglePnl, "Block out angle", "\u00b0", 2, 0, 2, 0, 0},
      {&TfrmMainForm::undercutsUpToSlider, undercut->bottomSideUppercutsPnl, "Undercuts up to", "mm.", 2, 0, 0.4, 0.1, 0.1},
      {&TfrmMainForm::smoothDiameterSlider, undercut->biteSplintBottomSmoothingPnl, "Smooth diameter", "mm.", 2, 0, 2, 1.1, 1.1},
      {&TfrmMainForm::repairMeshFilterSlider, undercut->biteSplintMillingDiamPnl, "Repair Mesh Filter", "", -1, 0, 10, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.caption);
    TVLSettingsSlider* row = frmmainform->*r.row;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parentWidget(), r.placeholder);
    EXPECT_EQ(row->labelText(), QString::fromUtf8(r.caption));
    EXPECT_EQ(row->isIntegerMode(), r.decimals < 0);
    if (r.decimals >= 0) {
      EXPECT_EQ(row->decimals(), r.decimals);
    }
    // The limits in slider positions.
    EXPECT_DOUBLE_EQ(row->minimum(), row->valueToPosition(r.minimum));
    EXPECT_DOUBLE_EQ(row->maximum(), row->valueToPosition(r.maximum));
    EXPECT_DOUBLE_EQ(row->value(), r.value);
    EXPECT_DOUBLE_EQ(row->defaultValue(), r.defaultValue);
    QLabel* unit = row->findChild<QLabel*>(QStringLiteral("unitLabel"));
    if (*r.unit) {
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->text(), QString::fromUtf8(r.unit));
    }
  }
  const struct {
    TVLButton* button;
    const char* caption;
    bool checkable;
  } buttons[] = {
      {guide->modelBiteCancelBiteMargin, "Clear region", false}, {guide->modelBiteSelectBiteMargin, "Draw region", true},
      {guide->modelBitesplintCancelBtn, "Delete", false},        {guide->modelBitesplintApplyBtn, "Apply", false},
      {undercut->btnSelectGuideSource, "Choose Scan", true},
      {undercut->insertDirectionFromViewBtn, "Set insert Direction From View", false},
      {undercut->modelUndercutCancelBtn, "Delete", false},       {undercut->modelUndercutApplyBtn, "Apply", false},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.button->GetCaption(), QString::fromUtf8(b.caption));
    EXPECT_EQ(b.button->isCheckable(), b.checkable);
    EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  }
  // Both panels float over the views; the arrangement finds them by their form panels.
  EXPECT_EQ(frmmainform->surgicalGuideHost->parentWidget(), frmmainform->ui->pnlParent);
  EXPECT_EQ(frmmainform->modelUndercutHost->parentWidget(), frmmainform->ui->pnlParent);
  EXPECT_EQ(vl::layout::TArrangedWidgets::GuidePanel(frmmainform), frmmainform->surgicalGuideHost);
  EXPECT_EQ(vl::layout::TArrangedWidgets::UndercutPanel(frmmainform), frmmainform->modelUndercutHost);
}

// The user's sleeve supports and sleeve offset survive a start (a missing diameter gets its
// default written); moved rows land under their keys, where another program reads them.
TEST_F(GuidePanels, StoredSettingsOpenTheRowsAndMovedRowsLandUnderTheirKeys) {
  Open(QStringLiteral("import configparser, sys\n"
                      "c = configparser.ConfigParser()\n"
                      "c.optionxform = str\n"
                      "c.read(sys.argv[1])\n"
                      "c['Guides'] = {'IMPLANT_SLEEVE_SUPPORT_DIAMETER': '7.5', 'Tolerance': '0.35'}\n"
                      "with open(sys.argv[1], 'w') as f: c.write(f)\n"));
  EXPECT_DOUBLE_EQ(frmmainform->implantSleeveSupportSlider->value(), 7.5);
  EXPECT_DOUBLE_EQ(frmmainform->pinSleeveSupportSlider->value(), 5.0);
  EXPECT_DOUBLE_EQ(frmmainform->sleeveOffsetSlider->value(), 0.35);

  frmmainform->mainOffsetSlider->setValue(0.25);
  frmmainform->occlusionThicknessSlider->setValue(4.2);
  frmmainform->smoothDiameterSlider->setValue(1.5);
  frmmainform->sleeveOffsetSlider->setValue(0.15);
  frmmainform->pinSleeveSupportSlider->setValue(4.5);
  GlobalSettings()->sync();
  EXPECT_EQ(Python(QStringLiteral("import configparser, sys\n"
                                  "c = configparser.ConfigParser()\n"
                                  "c.read(sys.argv[1])\n"
                                  "m, g = c['MainSettings'], c['Guides']\n"
                                  "print(float(m['Guide_Offset']), float(m['Guide_Occlusion']), float(m['Guide_Perimeter']),\n"
                                  "      float(m['Undercut_Smoothing']), float(m['Undercut_Offset']),\n"
                                  "      float(g['Tolerance']), float(g['IMPLANT_SLEEVE_SUPPORT_DIAMETER']),\n"
                                  "      float(g['PIN_SLEEVE_SUPPORT_DIAMETER']))\n"),
                   settingsFile),
            QStringLiteral("0.25 4.2 2.0 1.5 0.1 0.15 7.5 4.5"));
}

// Which buttons work for which tool, by the tool id alone: the undercut panel's with a block-out
// tool (31 or 32) or the scan pick (42), the guide panel's with a drawing tool (35 or 36), the
// colour distance with anything but the block-out; tool 0 leaves every action off.  Drawing a
// region needs a guide or tray step.
TEST_F(GuidePanels, ToolChangesSetTheButtonStates) {
  Open();
  ASSERT_NE(AddScan(), nullptr);
  TVLButton* colour = frmmainform->ui->btnShowColorDifference;
  ASSERT_NE(colour, nullptr);
  colour->setCheckable(true);
  const struct {
    int layout;
    bool tray;
    int tool;
    bool choose, chooseChecked, direction, undercutApply, draw, drawChecked, clear, apply, colour;
  } cases[] = {
      {_WIZARD_CREATE_UNDERCUT, false, 31, true, false, true, true, true, false, false, false, false},
      {_WIZARD_CREATE_UNDERCUT, false, 42, true, true, false, false, true, false, false, false, true},
      {_WIZARD_CREATE_UNDERCUT, true, 31, true, false, true, true, true, false, false, false, false},
      {_WIZARD_CREATE_UNDERCUT, true, 32, true, false, true, true, true, false, false, false, false},
      {_WIZARD_CREATE_GUIDE, false, 35, false, false, false, false, true, true, true, true, true},
      {_WIZARD_CREATE_GUIDE, false, 0, false, false, false, false, true, false, false, false, true},
      {_WIZARD_DESIGN_TRAY, true, 36, false, false, false, false, true, true, true, true, true},
      // No wizard: the same states by the tool id, only the region drawing is off.
      {_LAYOUT_3D, false, 35, false, false, false, false, false, true, true, true, true},
      {_LAYOUT_3D, false, 32, true, false, true, true, false, false, false, false, false},
      {_LAYOUT_3D, false, 0, false, false, false, false, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " tray " << c.tray << " tool " << c.tool);
    vltest::SetShownLayoutType(c.layout);
    manager->trayMode = c.tray;
    colour->setChecked(true);
    frmmainform->OnCADToolChanged(c.tool);
    EXPECT_EQ(undercut->btnSelectGuideSource->isEnabled(), c.choose);
    EXPECT_EQ(undercut->btnSelectGuideSource->isChecked(), c.chooseChecked);
    EXPECT_EQ(undercut->insertDirectionFromViewBtn->isEnabled(), c.direction);
    EXPECT_EQ(undercut->modelUndercutApplyBtn->isEnabled(), c.undercutApply);
    EXPECT_EQ(guide->modelBiteSelectBiteMargin->isEnabled(), c.draw);
    EXPECT_EQ(guide->modelBiteSelectBiteMargin->isChecked(), c.drawChecked);
    EXPECT_EQ(guide->modelBiteCancelBiteMargin->isEnabled(), c.clear);
    EXPECT_EQ(guide->modelBitesplintApplyBtn->isEnabled(), c.apply);
    EXPECT_EQ(colour->isEnabled(), c.colour);
    EXPECT_EQ(colour->isChecked(), c.colour) << "the block-out unchecks the colour distance";
    // Nothing was made: nothing to delete.
    EXPECT_FALSE(undercut->modelUndercutCancelBtn->isEnabled());
    EXPECT_FALSE(guide->modelBitesplintCancelBtn->isEnabled());
  }
  // Once a guide and a block-out exist, the Delete buttons work while their tools are not active.
  vltest::SetShownLayoutType(_WIZARD_CREATE_GUIDE);
  manager->trayMode = false;
  frmmainform->SetUndercutItem(frmmainform->FindObjectMesh("scan"));
  vtkNew<vtkSphereSource> shell;
  shell->Update();
  ASSERT_NE(frmmainform->AddPolyDataObject(shell->GetOutput(), "Surgical Guide", QColor(255, 192, 1), nullptr, QString(), true),
            nullptr);
  for (int tool : {0, 31, 35}) {
    SCOPED_TRACE(tool);
    frmmainform->OnCADToolChanged(tool);
    EXPECT_EQ(undercut->modelUndercutCancelBtn->isEnabled(), tool != 31);
    EXPECT_EQ(guide->modelBitesplintCancelBtn->isEnabled(), tool != 35);
  }
}

// Without a scan the guide and tray wizards say so and stay where they are; outside the wizard
// every button of the panels is off.
TEST_F(GuidePanels, RefusalsLeaveEverythingAsItWas) {
  Open();
  const int before = manager->GetLayoutType();
  for (const char* entry : {"guide", "tray"}) {
    SCOPED_TRACE(entry);
    vltest::MessageRecorder recorder;
    if (QByteArray(entry) == "guide") {
      frmmainform->showUndercutWizard();
    } else {
      frmmainform->showTrayCreationWizard();
    }
    ASSERT_FALSE(recorder.Messages().empty());
    EXPECT_EQ(recorder.Messages().back().text, "Please import some scan data.");
    EXPECT_EQ(manager->GetLayoutType(), before);
  }

  ASSERT_NE(AddScan(), nullptr);
  // The layout switching ends the tool with the panels' wizard gone: every button is off,
  // nothing else happens.
  vltest::SetShownLayoutType(_LAYOUT_3D);
  frmmainform->OnCADToolChanged(0);
  for (TVLButton* button : {undercut->btnSelectGuideSource, undercut->insertDirectionFromViewBtn,
                            undercut->modelUndercutApplyBtn, guide->modelBitesplintApplyBtn,
                            guide->modelBiteCancelBiteMargin, guide->modelBiteSelectBiteMargin}) {
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  }
  EXPECT_NE(frmmainform->FindObjectMesh("scan"), nullptr);
}

// The guide wizard opens on its block-out step with the scan as source and the block-out tool
// active, and Back returns to where it was started.  With a guide and its block-out there, the
// chooser's "Create new Guide" keeps both under their "(finished)" names.
TEST_F(GuidePanels, TheGuideWizardStartsOnTheScanAndBackReturns) {
  Open();
  TPolyObjectVTK* scan = AddScan();
  ASSERT_NE(scan, nullptr);
  manager->SetLayoutType(_LAYOUT_3D);
  ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_3D);
  vltest::MessageRecorder recorder;
  frmmainform->showUndercutWizard();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  EXPECT_FALSE(manager->trayMode);
  // The module's block-out tool, on the scan.
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.RunsGuideTools());
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kUndercutTool);
  EXPECT_EQ(frmmainform->GetGuideSourceObject(), frmmainform->GetItem3DCollection()->FindItemByName("scan"));
  EXPECT_TRUE(undercut->modelUndercutApplyBtn->isEnabled());
  frmmainform->WizardBack();
  EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_3D);
  EXPECT_FALSE(cad.IsCreated() && cad.GetCurrentToolId() != 0) << "leaving the step ends its tool";

  // A finished guide on its block-out: "Create new Guide".
  frmmainform->SetUndercutItem(scan);
  vtkNew<vtkSphereSource> shell;
  shell->Update();
  ASSERT_NE(frmmainform->AddPolyDataObject(shell->GetOutput(), "Surgical Guide", QColor(255, 192, 1), nullptr,
                                           QString(), true),
            nullptr);
  QString title;
  vl::kit::SetChooserDialogHook([&title](QDialog* dialog) {
    title = dialog->windowTitle();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->text() == "Surgical Guide already exists") title = label->text();
    QTimer::singleShot(0, dialog, [dialog] {
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        auto* kit = qobject_cast<TVLButton*>(button);
        if (button->text() == "Create new Guide" || (kit && kit->GetCaption() == "Create new Guide")) {
          button->click();
          return;
        }
      }
      dialog->reject();
    });
  });
  frmmainform->showUndercutWizard();
  vl::kit::SetChooserDialogHook(nullptr);
  EXPECT_EQ(title, "Surgical Guide already exists");
  EXPECT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  EXPECT_EQ(frmmainform->FindObjectMesh("Surgical Guide"), nullptr);
  EXPECT_NE(frmmainform->FindObjectMesh("Surgical Guide (finished)"), nullptr);
  EXPECT_EQ(frmmainform->GetUndercutItemMesh(), nullptr) << "the new guide starts without a block-out";
  EXPECT_NE(frmmainform->FindObjectMesh("scan"), nullptr);
}

// "Edit existing Guide" opens the guide step straight from the project manager, with a module
// started afresh on the guide: no tool runs, the modelling tools and the guide's Delete work, and
// the brushes and the drawing start from the window's guide defaults and the stored brush
// settings, as they do when the step is reached from the block-out.
TEST_F(GuidePanels, AnEditedGuideStartsOnNoToolFromTheWindowsDefaults) {
  Open();
  TPolyObjectVTK* scan = AddScan();
  ASSERT_NE(scan, nullptr);
  WriteSettingDouble(QStringLiteral("Volume_Tools"), QStringLiteral("volumeToolStrengthSlider_Surgical"), 55);
  frmmainform->SetUndercutItem(scan);
  // The guide and its block-out as the module handed them back: meshes with their voxels.
  for (const auto& [name, radius] : {std::pair<const char*, double>{"Undercut", 7.0}, {"Surgical Guide", 8.0}}) {
    vtkNew<vtkSphereSource> ball;
    ball->SetCenter(10, 10, 6);
    ball->SetRadius(radius);
    ball->Update();
    TPolyObjectVTK* mesh =
        frmmainform->AddPolyDataObject(ball->GetOutput(), name, QColor(255, 192, 1), nullptr, QString(), true);
    ASSERT_NE(mesh, nullptr);
    vtkNew<vtkImageData> shell;
    shell->SetDimensions(21, 21, 21);
    shell->SetOrigin(0, 0, -4);
    shell->AllocateScalars(VTK_DOUBLE, 1);
    for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
      double p[3];
      shell->GetPoint(i, p);
      shell->GetPointData()->GetScalars()->SetTuple1(i, std::hypot(p[0] - 10, p[1] - 10, p[2] - 6) - radius);
    }
    mesh->outerOffset = 0;
    mesh->SetShellVolume(shell);
  }
  manager->SetLayoutType(_WIZARD_FINISH);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_FINISH);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_FALSE(cad.IsCreated()) << "the project manager runs no module";

  vltest::MessageRecorder recorder;
  vl::kit::SetChooserDialogHook([](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog] {
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        auto* kit = qobject_cast<TVLButton*>(button);
        if (button->text() == "Edit existing Guide" || (kit && kit->GetCaption() == "Edit existing Guide")) {
          button->click();
          return;
        }
      }
      dialog->reject();
    });
  });
  frmmainform->showUndercutWizard();
  vl::kit::SetChooserDialogHook(nullptr);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_GUIDE);
  ASSERT_TRUE(cad.RunsGuideTools());
  EXPECT_EQ(cad.GetCurrentToolId(), 0) << "no tool from before runs";
  ASSERT_NE(cad.FindVolumeLabelOfKind(27), nullptr) << "the guide came over to be edited";
  ASSERT_NE(manager->freeModellation, nullptr);
  EXPECT_TRUE(manager->freeModellation->isEnabled());
  for (QToolButton* tool : {manager->freeModellation->btnVolumeAdd, manager->freeModellation->btnVolumeSmooth})
    EXPECT_TRUE(tool->isEnabled()) << tool->objectName().toStdString();
  EXPECT_TRUE(guide->modelBitesplintCancelBtn->isEnabled()) << "the guide there can be deleted";
  EXPECT_TRUE(guide->modelBiteSelectBiteMargin->isEnabled());
  EXPECT_FALSE(guide->modelBiteSelectBiteMargin->isChecked());
  EXPECT_FALSE(guide->modelBitesplintApplyBtn->isEnabled()) << "no outline to apply";
  EXPECT_NEAR(frmmainform->mainOffsetSlider->value(), 0.1, 1e-6);
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(20)->GetValue(), 0.1f);
  EXPECT_NEAR(frmmainform->perimeterThicknessSlider->value(), 2.0, 1e-6);
  EXPECT_NEAR(frmmainform->occlusionThicknessSlider->value(), 3.0, 1e-6);
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(10)->GetValue(), 55.0f) << "the stored brush strength";
  // The user picks a tool: a brush on the guide.
  manager->freeModellation->btnVolumeAdd->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 26);
  EXPECT_TRUE(recorder.Messages().empty());
  frmmainform->WizardExit();
}

// Leaving the block-out step with Exit ends what it switched on: the free-modelling tools, which
// only a finished block-out enables, go off with the step and the scan keeps its own colour.
TEST_F(GuidePanels, ExitFromTheBlockOutTurnsItsModellingToolsOff) {
  Open();
  TPolyObjectVTK* scan = AddScan();
  ASSERT_NE(scan, nullptr);
  manager->SetLayoutType(_LAYOUT_3D);
  vltest::MessageRecorder recorder;
  frmmainform->showUndercutWizard();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  ASSERT_NE(manager->freeModellation, nullptr);
  manager->SetModellingToolsEnabled(true);  // as a finished block-out leaves them
  ASSERT_TRUE(manager->freeModellation->isEnabled());
  frmmainform->WizardExit();
  EXPECT_NE(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  EXPECT_FALSE(manager->freeModellation->isEnabled());
  EXPECT_TRUE(recorder.Messages().empty());
}

// With a tray and its block-out there the tray wizard asks first ("Tray already exists."):
// "Edit existing Tray" opens the tray step on them, "Create new Tray" keeps both under their
// "(finished)" names and starts the block-out step, and closing the question changes nothing.
TEST_F(GuidePanels, AnExistingTrayIsEditedOrKeptAsFinished) {
  Open();
  TPolyObjectVTK* scan = AddScan();
  ASSERT_NE(scan, nullptr);
  const struct {
    const char* choice;  // null: the question is closed
    int layout;
    const char* trayName;
    const char* undercutName;
  } cases[] = {
      {nullptr, _LAYOUT_3D, "Tray", "Tray Undercut"},
      {"Edit existing Tray", _WIZARD_CREATE_TRAY, "Tray", "Tray Undercut"},
      {"Create new Tray", _WIZARD_CREATE_UNDERCUT, "Tray (finished)", "Tray Undercut (finished)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice ? c.choice : "closed");
    manager->SetLayoutType(_LAYOUT_3D);
    ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_3D);
    vtkNew<vtkSphereSource> shell;
    shell->Update();
    for (const char* name : {"Tray", "Tray Undercut"}) {
      if (frmmainform->FindObjectMesh(name)) continue;
      ASSERT_NE(frmmainform->AddPolyDataObject(shell->GetOutput(), name, QColor(255, 192, 1), nullptr, QString(), true),
                nullptr);
    }
    vltest::MessageRecorder recorder;
    QString title;
    const QString choice = c.choice ? QString::fromLatin1(c.choice) : QString();
    vl::kit::SetChooserDialogHook([&title, choice](QDialog* dialog) {
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == "Tray already exists.") title = label->text();
      if (title.isEmpty()) title = dialog->windowTitle();
      QTimer::singleShot(0, dialog, [dialog, choice] {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
          auto* kit = qobject_cast<TVLButton*>(button);
          if (!choice.isEmpty() && (button->text() == choice || (kit && kit->GetCaption() == choice))) {
            button->click();
            return;
          }
        }
        dialog->reject();
      });
    });
    frmmainform->showTrayCreationWizard();
    vl::kit::SetChooserDialogHook(nullptr);
    EXPECT_EQ(title, "Tray already exists.");
    ASSERT_EQ(recorder.Messages().size(), 1u) << "the preliminary-module note comes first";
    EXPECT_EQ(recorder.Messages()[0].title, "Information");
    EXPECT_EQ(manager->GetLayoutType(), c.layout);
    if (c.choice) {
      EXPECT_TRUE(manager->trayMode);
    }
    EXPECT_NE(frmmainform->FindObjectMesh(c.trayName), nullptr);
    EXPECT_NE(frmmainform->FindObjectMesh(c.undercutName), nullptr);
    EXPECT_NE(frmmainform->FindObjectMesh("scan"), nullptr);
  }
}

// The property table the bound parameters read, made for a test that finds none and dropped
// with it.
class ScopedPropertyTable {
 public:
  ScopedPropertyTable() : own(GetPropertyTable() == nullptr) {
    if (own) xPropertyTable::Build();
  }
  ~ScopedPropertyTable() {
    if (own) xPropertyTable::Release();
  }
  ScopedPropertyTable(const ScopedPropertyTable&) = delete;
  ScopedPropertyTable& operator=(const ScopedPropertyTable&) = delete;

 private:
  bool own;
};

// The rows bound to a tool's parameters: each row takes its parameter's range and value, a change
// the tool makes and signals moves the row (whose own change then stores the same value again
// without running the tool's hook a second time), a row's move sets the parameter (the hook
// runs once) and writes the defaults; a float that does not change runs nothing.  The next tool
// change unbinds them.
TEST_F(GuidePanels, RowsAreBoundBothWaysToTheToolParameters) {
  Open();
  ScopedPropertyTable table;
  xVolumeUndercutParams undercutParams;
  xDrawSurgicalGuideParams guideParams;
  frmmainform->BindUndercutParams(&undercutParams);
  frmmainform->BindDrawGuideParams(&guideParams);
  using U = xVolumeUndercutParams;
  using G = xDrawSurgicalGuideParams;
  U& u = undercutParams;
  G& g = guideParams;
  int hooks = 0;
  const auto count = [&hooks](float, float) { ++hooks; };
  for (xBoundRangeParam* p : {&u.BlockoutOffset, &u.BlockoutAngle, &u.Retention, &u.SmoothDiameter,
                              &u.RepairMeshFilter, &g.MainOffset, &g.PerimeterThickness, &g.OcclusionThickness})
    p->OnChanged = count;
  struct Row {
    TVLSettingsSlider* TfrmMainForm::*row;
    const char* key;
    xBoundRangeParam* param;
    std::function<void()> notify;  // the tool's signal after its own change
    std::function<void(float)> set;  // the panel's setter
    double fromTool, fromRow;
  };
  const Row rows[] = {
      {&TfrmMainForm::blockOutOffsetSlider, "Undercut_Offset", &u.BlockoutOffset,
       [&] { emit u.NotifyBlockoutOffsetChanged(); }, [&](float v) { u.SetBlockoutOffset(v); }, 0.3, 0.2},
      {&TfrmMainForm::blockOutAngleSlider, "Undercut_BottomSideAngle", &u.BlockoutAngle,
       [&] { emit u.NotifyBlockoutAngleChanged(); }, [&](float v) { u.SetBlockoutAngle(v); }, 1.5, 0.5},
      {&TfrmMainForm::undercutsUpToSlider, "Undercuts_Upto", &u.Retention, [&] { emit u.NotifyRetentionChanged(); },
       [&](float v) { u.SetRetention(v); }, 0.25, 0.05},
      {&TfrmMainForm::smoothDiameterSlider, "Undercut_Smoothing", &u.SmoothDiameter,
       [&] { emit u.NotifySmoothDiameterChanged(); }, [&](float v) { u.SetSmoothDiameter(v); }, 1.8, 0.4},
      {&TfrmMainForm::repairMeshFilterSlider, "Undercut_SplintSurfaceSmoothing", &u.RepairMeshFilter,
       [&] { emit u.NotifyRepairMeshFilterChanged(); }, [&](float v) { u.SetRepairMeshFilter(v); }, 7, 3},
      {&TfrmMainForm::mainOffsetSlider, "Guide_Offset", &g.MainOffset, [&] { emit g.NotifyMainOffsetChanged(); },
       [&](float v) { g.SetMainOffset(v); }, 0.6, 0.3},
      {&TfrmMainForm::perimeterThicknessSlider, "Guide_Perimeter", &g.PerimeterThickness,
       [&] { emit g.NotifyPerimeterThicknessChanged(); }, [&](float v) { g.SetPerimeterThickness(v); }, 4.5, 2.5},
      {&TfrmMainForm::occlusionThicknessSlider, "Guide_Occlusion", &g.OcclusionThickness,
       [&] { emit g.NotifyOcclusionThicknessChanged(); }, [&](float v) { g.SetOcclusionThickness(v); }, 3.5, 4.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    TVLSettingsSlider* row = frmmainform->*r.row;
    EXPECT_NEAR(row->value(), r.param->GetValue(), 1e-6);
    EXPECT_EQ(row->maximum(), row->valueToPosition(r.param->GetMax()));

    hooks = 0;
    ASSERT_TRUE(r.param->Set(static_cast<float>(r.fromTool)));
    r.notify();
    EXPECT_EQ(hooks, 1) << "the row's echo stores the same float: the hook does not run again";
    EXPECT_NEAR(row->value(), r.fromTool, 1e-6);

    hooks = 0;
    row->setValue(r.fromRow);
    EXPECT_EQ(hooks, 1);
    EXPECT_FLOAT_EQ(r.param->GetValue(), static_cast<float>(r.fromRow));
    EXPECT_NEAR(ReadSettingDouble("MainSettings", r.key, -1), r.fromRow, 1e-6);
    r.set(static_cast<float>(r.fromRow));
    EXPECT_EQ(hooks, 1) << "an equal float runs nothing";
  }

  // Tool 0 unbinds: a row then only writes the defaults.
  frmmainform->OnCADToolChanged(0);
  frmmainform->blockOutOffsetSlider->setValue(0.35);
  EXPECT_FLOAT_EQ(undercutParams.GetBlockoutOffsetValue(), 0.2f) << "unbound";
  EXPECT_NEAR(ReadSettingDouble("MainSettings", "Undercut_Offset", -1), 0.35, 1e-6);
  // A NaN never equals the stored value: it is stored and the hook runs each time.
  hooks = 0;
  undercutParams.SetBlockoutOffset(std::numeric_limits<float>::quiet_NaN());
  undercutParams.SetBlockoutOffset(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(hooks, 2);
}

// The block-out angle row moved by the user writes the value into its property-table entry, so
// the next block-out tool's parameters start with it.
TEST_F(GuidePanels, BlockOutRowValueIsTheNextToolsStartValue) {
  Open();
  ScopedPropertyTable table;
  auto params = std::make_unique<xVolumeUndercutParams>();
  frmmainform->BindUndercutParams(params.get());
  ASSERT_FLOAT_EQ(GetPropertyTable()->FindRange(16)->GetValue(), params->GetBlockoutAngleValue());
  frmmainform->blockOutAngleSlider->setValue(12.5);
  EXPECT_FLOAT_EQ(params->GetBlockoutAngleValue(), 12.5f);
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(16)->GetValue(), 12.5f);
  frmmainform->OnCADToolChanged(0);
  params.reset();
  xVolumeUndercutParams next;
  EXPECT_FLOAT_EQ(next.GetBlockoutAngleValue(), 12.5f);
  EXPECT_EQ(next.GetBlockoutAngleLabel(), "Blockout angle");
}

// With the module's guide tools in charge the block-out rows drive the module's undercut tool:
// the tool change binds them to the tool's own parameter object, a row moved sets its value and
// property-table entry 16, and the next undercut tool starts with it, the row showing it.
TEST_F(GuidePanels, BlockOutRowsDriveTheModulesUndercutTool) {
  Open();
  TPolyObjectVTK* scan = AddScan();
  ASSERT_NE(scan, nullptr);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 27), nullptr);
  cad.LoadGuideObjects(scan, false);
  cad.SelectObjectsOfKind(0);
  const auto activeParams = [&cad]() -> xVolumeUndercutParams* {
    xToolParameterList parameters;
    cad.GetToolParameters(parameters);
    return parameters.empty() ? nullptr : qobject_cast<xVolumeUndercutParams*>(parameters.front().second);
  };
  ASSERT_TRUE(cad.SetTool(TfrmMainForm::kUndercutTool));
  xVolumeUndercutParams* params = activeParams();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->GetBlockoutAngleLabel(), "Blockout angle");
  EXPECT_NEAR(frmmainform->blockOutAngleSlider->value(), params->GetBlockoutAngleValue(), 1e-6);
  frmmainform->blockOutAngleSlider->setValue(12.5);
  EXPECT_FLOAT_EQ(params->GetBlockoutAngleValue(), 12.5f);
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(16)->GetValue(), 12.5f);

  ASSERT_TRUE(cad.SetTool(0));
  frmmainform->blockOutAngleSlider->setValue(3.0);  // unbound: the defaults only
  ASSERT_TRUE(cad.SetTool(TfrmMainForm::kUndercutTool));
  xVolumeUndercutParams* next = activeParams();
  ASSERT_NE(next, nullptr);
  EXPECT_FLOAT_EQ(next->GetBlockoutAngleValue(), 12.5f);
  EXPECT_NEAR(frmmainform->blockOutAngleSlider->value(), 12.5, 1e-6);
  cad.SetTool(0);
  cad.StopModule();
}

// Under bound block-out parameters Apply invokes the tool's block-out, and the direction button
// the insertion direction from the view.  The hook here makes no undercut: the modelling tools
// stay off (the module's own Apply enabling them is UndercutBridge's).
TEST_F(GuidePanels, BoundBlockOutButtonsInvokeTheTool) {
  Open();
  ScopedPropertyTable table;
  xVolumeUndercutParams params;
  int undercuts = 0, directions = 0;
  params.Undercut.OnInvoke = [&undercuts] { ++undercuts; };
  params.SetInsertDirectionFromView.OnInvoke = [&directions] { ++directions; };
  vltest::SetShownLayoutType(_WIZARD_CREATE_UNDERCUT);
  frmmainform->OnCADToolChanged(TfrmMainForm::kUndercutTool);
  frmmainform->BindUndercutParams(&params);
  vltest::MessageRecorder recorder;
  undercut->modelUndercutApplyBtn->click();
  undercut->insertDirectionFromViewBtn->click();
  EXPECT_EQ(undercuts, 1);
  EXPECT_EQ(directions, 1);
  EXPECT_TRUE(recorder.Messages().empty()) << "the tool's own work replaces the stand-in";
  if (manager->freeModellation) {
    EXPECT_FALSE(manager->freeModellation->btnVolumeAdd->isEnabled()) << "no undercut was made";
  }
}


namespace {

// A CAD volume label of the kind holding a ball of the radius (mm) around the centre.
std::shared_ptr<xVolumeLabel> BallLabel(int kind, const double centre[3], double radius) {
  const int id = xKelmoCAD::Instance().GetDocument()->NextObjectId();
  auto label = std::make_shared<xVolumeLabel>("Surgical Guide", kind, id);
  const double spacing = 1;
  const int n = int(2 * radius / spacing) + 6;
  const int dims[3] = {n, n, n};
  const double step[3] = {spacing, spacing, spacing};
  const double origin[3] = {centre[0] - n / 2 * spacing, centre[1] - n / 2 * spacing, centre[2] - n / 2 * spacing};
  EXPECT_TRUE(label->SetGrid(dims, step, origin));
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double d = std::hypot(origin[0] + x * spacing - centre[0], origin[1] + y * spacing - centre[1],
                                    origin[2] + z * spacing - centre[2]);
        label->GetVolumeValues()[size_t(x + n * (y + n * z))] = radius - d;
      }
  label->UpdatePipeline();
  return label;
}

}  // namespace

// The block-out panel's colouring toggles over the CAD undercut: with nothing to colour they go
// back off and say why; the thickness against the loaded scan shows its lowest and highest value
// and goes again with the toggle; the tray undercut's regions come and go with theirs.
TEST_F(GuidePanels, TheUndercutColouringTogglesShowWhatTheCADUndercutHas) {
  Open();
  auto* row = undercut->modelUndercutPnl->findChild<TUndercutColouringRow*>();
  ASSERT_NE(row, nullptr);
  TVLButton* thickness = row->GetThicknessButton();
  TVLButton* regions = row->GetTrayRegionsButton();
  EXPECT_EQ(thickness->GetCaption(), "Show Thickness");
  EXPECT_EQ(regions->GetCaption(), "Show Tray Regions");
  EXPECT_TRUE(thickness->isCheckable());

  ASSERT_NE(AddScan(), nullptr);
  manager->SetLayoutType(_LAYOUT_3D);
  frmmainform->showUndercutWizard();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.IsCreated());
  thickness->click();
  EXPECT_FALSE(thickness->isChecked());
  EXPECT_TRUE(row->GetRangeLabel()->text().startsWith("No thickness to show"))
      << row->GetRangeLabel()->text().toStdString();
  regions->click();
  EXPECT_FALSE(regions->isChecked());
  EXPECT_TRUE(row->GetRangeLabel()->text().startsWith("No tray regions to show"));

  // An undercut computed on the loaded scan, a little larger than it.
  xDocument& document = *cad.GetDocument();
  xMeshLabel* model = nullptr;
  for (const auto& object : document.GetObjects())
    if (object->GetKind() == 0) model = dynamic_cast<xMeshLabel*>(object.get());
  ASSERT_NE(model, nullptr);
  double centre[3], bounds[6];
  model->GetMesh()->GetCenter(centre);
  model->GetMesh()->GetBounds(bounds);
  auto blockOut = BallLabel(25, centre, (bounds[1] - bounds[0]) / 2 + 2);
  blockOut->SetProperty("ModelId", model->GetId());
  document.AddObject(blockOut, false);
  thickness->click();
  EXPECT_TRUE(thickness->isChecked());
  const auto range = blockOut->GetThicknessRange();
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(row->GetRangeLabel()->text(), QStringLiteral("Thickness: %1 to %2 mm")
                                              .arg(range->first, 0, 'f', 2)
                                              .arg(range->second, 0, 'f', 2));
  EXPECT_TRUE(blockOut->IsThicknessShown());
  thickness->click();
  EXPECT_FALSE(blockOut->IsThicknessShown());
  EXPECT_TRUE(row->GetRangeLabel()->text().isEmpty());

  auto trayUndercut = BallLabel(26, centre, 5);
  document.AddObject(trayUndercut, false);
  regions->click();
  EXPECT_TRUE(regions->isChecked());
  EXPECT_NE(trayUndercut->GetMesh()->GetPointData()->GetArray("OffsetRegions"), nullptr);
  regions->click();
  EXPECT_EQ(trayUndercut->GetMesh()->GetPointData()->GetArray("OffsetRegions"), nullptr);
  frmmainform->WizardBack();
}

// With the module's guide tools in charge the guide panel's Apply, the double click on the
// undercut and "Clear region" reach the module's drawing tool (35) on the selected CAD undercut:
// with fewer than 3 contour points Apply and the double click say so once each and the tool
// stays; Clear region empties the contour.
TEST_F(GuidePanels, ApplyDoubleClickAndClearReachTheModulesDrawingTool) {
  Open();
  ASSERT_NE(AddScan(), nullptr);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, _WIZARD_CREATE_GUIDE), nullptr);
  const double centre[3] = {10, 10, 6};
  cad.GetDocument()->AddObject(BallLabel(25, centre, 6), false);
  cad.SelectObjectsOfKind(25);
  ASSERT_TRUE(cad.SetTool(TfrmMainForm::kGuideDrawTool));
  auto* drawing = dynamic_cast<xDrawSurgicalGuideWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(drawing, nullptr);
  ASSERT_TRUE(drawing->onDoubleClick) << "the window installs its double click";
  vtkPoints* points = drawing->GetContourMesh()->GetPoints();
  points->InsertNextPoint(10, 5, 10);
  points->InsertNextPoint(15, 10, 10);

  vltest::MessageRecorder messages;
  ASSERT_TRUE(guide->modelBitesplintApplyBtn->isEnabled());
  guide->modelBitesplintApplyBtn->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Warning");
  EXPECT_EQ(messages.Messages()[0].text, "At least 3 contour points have to be defined!");
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kGuideDrawTool);

  drawing->onDoubleClick();
  EXPECT_TRUE(messages.Messages().size() == 1u) << "the double click's work waits for the click to end";
  ASSERT_TRUE(vltest::ProcessUntil([&] { return messages.Messages().size() == 2u; }));
  EXPECT_EQ(messages.Messages()[1].text, "At least 3 contour points have to be defined!");
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kGuideDrawTool);

  guide->modelBiteCancelBiteMargin->click();
  EXPECT_EQ(drawing->GetContourMesh()->GetNumberOfPoints(), 0);
  cad.SetTool(0);
  cad.StopModule();
}

// The scan choice toggles the module's tools between the pick and the block-out; the region
// toggle acts on the tool of the last change: after the drawing tool it ends it, after any other
// it drops the guide and starts a new outline on the block-out.
TEST_F(GuidePanels, ChooseScanAndDrawRegionTogglesFollowTheLastTool) {
  Open();
  TPolyObjectVTK* scan = AddScan();
  ASSERT_NE(scan, nullptr);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  for (bool tray : {false, true}) {
    SCOPED_TRACE(tray);
    vltest::SetShownLayoutType(_WIZARD_CREATE_UNDERCUT);
    manager->trayMode = tray;
    ASSERT_NE(cad.StartModule(nullptr, frmmainform, _WIZARD_CREATE_UNDERCUT), nullptr);
    cad.LoadGuideObjects(scan, tray);
    cad.SelectObjectsOfKind(0);
    const int undercutTool = tray ? TfrmMainForm::kTrayUndercutTool : TfrmMainForm::kUndercutTool;
    ASSERT_TRUE(cad.SetTool(undercutTool));
    undercut->btnSelectGuideSource->click();
    EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kSourcePickTool);
    EXPECT_TRUE(undercut->btnSelectGuideSource->isChecked());
    undercut->btnSelectGuideSource->click();
    EXPECT_EQ(cad.GetCurrentToolId(), undercutTool);
    EXPECT_FALSE(undercut->btnSelectGuideSource->isChecked());
    cad.SetTool(0);
    cad.StopModule();
  }

  vltest::SetShownLayoutType(_WIZARD_CREATE_GUIDE);
  manager->trayMode = false;
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, _WIZARD_CREATE_GUIDE), nullptr);
  const double centre[3] = {10, 10, 6};
  cad.GetDocument()->AddObject(BallLabel(25, centre, 6), false);
  cad.GetDocument()->AddObject(BallLabel(27, centre, 7), false);
  frmmainform->OnCADToolChanged(0);
  ASSERT_TRUE(guide->modelBitesplintCancelBtn->isEnabled());
  guide->modelBiteSelectBiteMargin->click();
  EXPECT_FALSE(cad.HasObjectOfKind(27)) << "a new outline drops the old guide";
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kGuideDrawTool);
  EXPECT_TRUE(guide->modelBiteSelectBiteMargin->isChecked());
  guide->modelBiteSelectBiteMargin->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(guide->modelBiteSelectBiteMargin->isChecked());
  cad.StopModule();
}

namespace {

// Answers the next chooser with the entry of that caption.
void ChooseNext(const QString& choice) {
  vl::kit::SetChooserDialogHook([choice](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog, choice] {
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        auto* kit = qobject_cast<TVLButton*>(button);
        if (button->text() == choice || (kit && kit->GetCaption() == choice)) {
          button->click();
          return;
        }
      }
      dialog->reject();
    });
  });
}

// A result as the module hands it back to the planner: a ball mesh with its distance voxels.
TPolyObjectVTK* AddHandedBackResult(const char* name, double radius) {
  vtkNew<vtkSphereSource> ball;
  ball->SetCenter(10, 10, 6);
  ball->SetRadius(radius);
  ball->Update();
  TPolyObjectVTK* mesh =
      frmmainform->AddPolyDataObject(ball->GetOutput(), name, QColor(255, 192, 1), nullptr, QString(), true);
  if (!mesh) return nullptr;
  vtkNew<vtkImageData> shell;
  shell->SetDimensions(21, 21, 21);
  shell->SetOrigin(0, 0, -4);
  shell->AllocateScalars(VTK_DOUBLE, 1);
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    shell->GetPointData()->GetScalars()->SetTuple1(i, std::hypot(p[0] - 10, p[1] - 10, p[2] - 6) - radius);
  }
  mesh->outerOffset = 0;
  mesh->SetShellVolume(shell);
  return mesh;
}

}  // namespace

// Every "Create new Tray" keeps the tray before it under a name of its own: the first pair as
// "(finished)", the next as "(finished) 2", so the object list tells them apart.
TEST_F(GuidePanels, EveryKeptTrayHasItsOwnFinishedName) {
  Open();
  ASSERT_NE(AddScan(), nullptr);
  vltest::MessageRecorder recorder;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    manager->SetLayoutType(_LAYOUT_3D);
    ASSERT_NE(AddHandedBackResult("Tray Undercut", 7.0), nullptr);
    ASSERT_NE(AddHandedBackResult("Tray", 8.0), nullptr);
    ChooseNext(QStringLiteral("Create new Tray"));
    frmmainform->showTrayCreationWizard();
    vl::kit::SetChooserDialogHook(nullptr);
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  }
  frmmainform->WizardExit();
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  for (const char* name : {"Tray (finished)", "Tray Undercut (finished)", "Tray (finished) 2",
                           "Tray Undercut (finished) 2", "Tray (finished) 3", "Tray Undercut (finished) 3"}) {
    int count = 0;
    for (int i = 0; i < items->GetCount(); ++i)
      if (!items->GetItem(i)->IsDeleted() && items->GetItem(i)->GetName() == name) ++count;
    EXPECT_EQ(count, 1) << name;
  }
  EXPECT_EQ(frmmainform->FindObjectMesh("Tray"), nullptr);
}

// A tray opened again (a fresh window, as after reopening the project) and walked back to its
// block-out step: the block-out rows show the values the block-out tool starts from, not the
// rows' construction values, and the block-out that is there can be deleted.
TEST_F(GuidePanels, TheBlockOutStepOfAReopenedTrayShowsItsValuesAndOffersDelete) {
  Open();
  ASSERT_NE(AddScan(), nullptr);
  ASSERT_NEAR(frmmainform->smoothDiameterSlider->value(), 1.1, 1e-6) << "the row's own start value";
  ASSERT_NE(AddHandedBackResult("Tray Undercut", 7.0), nullptr);
  ASSERT_NE(AddHandedBackResult("Tray", 8.0), nullptr);
  manager->SetLayoutType(_WIZARD_FINISH);
  vltest::MessageRecorder recorder;
  ChooseNext(QStringLiteral("Edit existing Tray"));
  frmmainform->showTrayCreationWizard();
  vl::kit::SetChooserDialogHook(nullptr);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_TRAY);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.RunsGuideTools());
  frmmainform->WizardBack();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_DESIGN_TRAY);
  frmmainform->WizardBack();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  EXPECT_TRUE(cad.HasObjectOfKind(26)) << "the tray's block-out came over";
  EXPECT_EQ(frmmainform->smoothDiameterSlider->textValue(), "0.60");
  EXPECT_NEAR(frmmainform->smoothDiameterSlider->value(), 0.6, 1e-6);
  EXPECT_NEAR(frmmainform->blockOutOffsetSlider->value(), 0.1, 1e-6);
  EXPECT_NEAR(frmmainform->undercutsUpToSlider->value(), 0.1, 1e-6);
  EXPECT_TRUE(undercut->modelUndercutCancelBtn->isEnabled()) << "the block-out can be deleted";
  EXPECT_FALSE(undercut->modelUndercutApplyBtn->isEnabled()) << "no block-out tool runs";
  undercut->modelUndercutCancelBtn->click();
  EXPECT_FALSE(cad.HasObjectOfKind(26));
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kTrayUndercutTool);
  EXPECT_NEAR(frmmainform->smoothDiameterSlider->value(), 0.6, 1e-6) << "the tool starts from the same";
  frmmainform->WizardExit();
}

// Back on the block-out step with no tool running, the rows show what the block-out there was
// made with when it was made in this window (the step's entry has loaded the defaults again in
// between), and the block-out tool's start values for any other block-out.
TEST_F(GuidePanels, BackOnTheBlockOutStepTheRowsShowWhatItWasMadeWith) {
  Open();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, _WIZARD_CREATE_UNDERCUT), nullptr);
  manager->trayMode = true;
  xDocument* document = cad.GetDocument();
  ASSERT_NE(document, nullptr);
  frmmainform->LoadDefaultValues();
  xVolumeUndercutParams params;
  params.Undercut.OnInvoke = [document] {
    document->AddObject(std::make_shared<xVolumeLabel>("Tray Undercut", 26, document->NextObjectId()), false);
  };
  vltest::SetShownLayoutType(_WIZARD_CREATE_UNDERCUT);
  frmmainform->OnCADToolChanged(TfrmMainForm::kTrayUndercutTool);
  frmmainform->BindUndercutParams(&params);
  frmmainform->smoothDiameterSlider->setValue(0.8);
  frmmainform->undercutsUpToSlider->setValue(0.2);
  ASSERT_FLOAT_EQ(GetPropertyTable()->FindRange(18)->GetValue(), 0.8f);
  undercut->modelUndercutApplyBtn->click();
  ASSERT_TRUE(cad.HasObjectOfKind(26));

  // Next and Back: the entry loads the defaults, the rows held something else meanwhile.
  frmmainform->OnCADToolChanged(0);
  frmmainform->LoadDefaultValues();
  frmmainform->smoothDiameterSlider->setValueSilently(1.1);
  frmmainform->ShowBlockOutStartValues();
  EXPECT_EQ(frmmainform->smoothDiameterSlider->textValue(), "0.80");
  EXPECT_NEAR(frmmainform->undercutsUpToSlider->value(), 0.2, 1e-6);

  // Another block-out (as a reopened project brings): the tool's start values.
  document->GetObjects().clear();
  document->AddObject(std::make_shared<xVolumeLabel>("Tray Undercut", 26, document->NextObjectId()), false);
  frmmainform->ShowBlockOutStartValues();
  EXPECT_EQ(frmmainform->smoothDiameterSlider->textValue(), "0.60");
  EXPECT_NEAR(frmmainform->undercutsUpToSlider->value(), 0.1, 1e-6);
  EXPECT_NEAR(frmmainform->blockOutAngleSlider->value(), 0.0, 1e-6);
  cad.StopModule();
}

namespace {

// Drops the stored tray settings: the panel's rows then open from their own start values, which
// differ from those the outline tool starts from.
const QString kNoTraySettings = QStringLiteral(
    "import configparser, sys\n"
    "c = configparser.ConfigParser()\n"
    "c.optionxform = str\n"
    "c.read(sys.argv[1])\n"
    "if c.has_section('MainSettings'):\n"
    "    for k in [k for k in c['MainSettings'] if k.startswith('Trey_')]: del c['MainSettings'][k]\n"
    "with open(sys.argv[1], 'w') as f: c.write(f)\n");

}  // namespace

// A tray opened again (a fresh window, as after reopening the project) and walked back from
// "Edit existing" to the tray step: Delete is offered for the tray there and the rows show the
// outline tool's start values, not the rows' own; Delete then draws again from those values, not
// from the guide's defaults the earlier steps left in the tool properties.
TEST_F(GuidePanels, TheTrayStepOfAReopenedTrayShowsItsValuesAndOffersDelete) {
  Open(kNoTraySettings);
  ASSERT_NE(AddScan(), nullptr);
  TCreateTrayWidget* panel = manager->createTrayWidget;
  ASSERT_NE(panel, nullptr);
  ASSERT_NEAR(panel->GetTrayOffsetRow()->value(), 1.0, 1e-6) << "the row's own start value";
  ASSERT_NE(AddHandedBackResult("Tray Undercut", 7.0), nullptr);
  ASSERT_NE(AddHandedBackResult("Tray", 8.0), nullptr);
  manager->SetLayoutType(_WIZARD_FINISH);
  vltest::MessageRecorder recorder;
  ChooseNext(QStringLiteral("Edit existing Tray"));
  frmmainform->showTrayCreationWizard();
  vl::kit::SetChooserDialogHook(nullptr);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_TRAY);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.RunsGuideTools());
  frmmainform->WizardBack();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_DESIGN_TRAY);
  ASSERT_TRUE(cad.HasObjectOfKind(28)) << "the tray came over";
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_EQ(panel->GetTrayOffsetRow()->textValue(), "2.5");
  EXPECT_NEAR(panel->GetThicknessRow()->value(), 3.0, 1e-6);
  EXPECT_EQ(panel->GetIndividualOffsetRow()->textValue(), "1.00") << "a stored 0 starts the tool at its least, 1";
  EXPECT_TRUE(panel->GetDeleteButton()->isEnabled()) << "the tray can be deleted";
  EXPECT_FALSE(panel->GetGenerateButton()->isEnabled()) << "no outline tool runs";
  EXPECT_FALSE(panel->GetClearRegionButton()->isEnabled());

  panel->GetDeleteButton()->click();
  EXPECT_FALSE(cad.HasObjectOfKind(28));
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  EXPECT_EQ(panel->GetTrayOffsetRow()->textValue(), "2.5") << "the tool starts from the tray settings";
  EXPECT_NEAR(panel->GetThicknessRow()->value(), 3.0, 1e-6);
  EXPECT_EQ(panel->GetIndividualOffsetRow()->textValue(), "1.00");
  EXPECT_TRUE(panel->GetGenerateButton()->isEnabled());
  EXPECT_FALSE(panel->GetDeleteButton()->isEnabled());
  frmmainform->WizardExit();
}

namespace {

// The active outline tool gets 6 points on the ring 35 degrees from the top of its block-out's
// ball (the handed-back results are balls).
void DrawRingOnTheBlockOut() {
  auto* tool = dynamic_cast<xDrawSurgicalGuideWidget*>(xKelmoCAD::Instance().GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetTarget(), nullptr);
  double b[6];
  tool->GetTarget()->GetActor()->GetBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  const double radius = (b[1] - b[0]) / 2;
  ASSERT_GT(radius, 0);
  vtkPoints* points = tool->GetContourMesh()->GetPoints();
  const double polar = 35.0 * M_PI / 180.0;
  for (int i = 0; i < 6; ++i) {
    const double a = 2 * M_PI * i / 6;
    points->InsertNextPoint(centre[0] + radius * std::sin(polar) * std::cos(a),
                            centre[1] + radius * std::sin(polar) * std::sin(a), centre[2] + radius * std::cos(polar));
  }
  tool->GetContourMesh()->Modified();
}

// The planner item a CAD object was loaded from, by its tag.
TObject3D* LoadedFrom(const xVisualObject& object) {
  return static_cast<TObject3D*>(object.GetProperty("KelmoObject").value<void*>());
}

}  // namespace

// The outline a tray was drawn from stays with its block-out across runs of the module.  On the
// edit road ("Edit existing", Back to the tray step, Delete) it comes back drawn, whether the
// run before handed the tray back or was left with the outline tool running, as Delete brings it
// back within one run; Apply then makes the tray from it.
TEST_F(GuidePanels, DeleteOnTheEditRoadBringsTheOutlineBack) {
  Open();
  ASSERT_NE(AddScan(), nullptr);
  ASSERT_NE(AddHandedBackResult("Tray Undercut", 7.0), nullptr);
  ASSERT_NE(AddHandedBackResult("Tray", 8.0), nullptr);
  TCreateTrayWidget* panel = manager->createTrayWidget;
  ASSERT_NE(panel, nullptr);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  vltest::MessageRecorder recorder;
  const auto editAndDelete = [&](int outlinePoints) {
    manager->SetLayoutType(_WIZARD_FINISH);
    ChooseNext(QStringLiteral("Edit existing Tray"));
    frmmainform->showTrayCreationWizard();
    vl::kit::SetChooserDialogHook(nullptr);
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_TRAY);
    frmmainform->WizardBack();
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_DESIGN_TRAY);
    ASSERT_TRUE(panel->GetDeleteButton()->isEnabled());
    panel->GetDeleteButton()->click();
    EXPECT_FALSE(cad.HasObjectOfKind(28));
    ASSERT_EQ(cad.GetCurrentToolId(), 36);
    EXPECT_EQ(cad.GetContourPointCount(), outlinePoints);
  };

  // The first edit has no outline of this session: one is drawn and the tray made and handed back.
  editAndDelete(0);
  DrawRingOnTheBlockOut();
  panel->GetGenerateButton()->click();
  ASSERT_TRUE(cad.HasObjectOfKind(28)) << "the ring makes a tray";
  frmmainform->WizardNext();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_TRAY);
  frmmainform->WizardNext();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_FINISH) << "handed back";

  // Handed back, edited again: the outline is there and makes the tray again.
  editAndDelete(6);
  EXPECT_TRUE(panel->GetGenerateButton()->isEnabled());
  EXPECT_TRUE(panel->GetDrawButton(0)->isChecked());
  panel->GetGenerateButton()->click();
  EXPECT_TRUE(cad.HasObjectOfKind(28)) << "the outline that came back makes the tray";

  // Deleted again and left with the outline tool running (nothing handed back): the next edit
  // brings it back too.
  panel->GetDeleteButton()->click();
  ASSERT_EQ(cad.GetContourPointCount(), 6);
  frmmainform->WizardExit();
  editAndDelete(6);
  frmmainform->WizardExit();
  for (const auto& message : recorder.Messages())
    if (message.title != QLatin1String("Information")) ADD_FAILURE() << message.text.toStdString();
}

// A tray made with values of its own keeps them and its outline: after it was handed back, the
// project saved and opened again in a fresh window, "Edit existing" and Back to the tray step show
// the offset, thickness and individual offset it was made with, not the stored settings (changed
// meanwhile) or the tool's start values; Delete brings back the outline it was drawn from, and
// Apply makes the tray from it again.
TEST_F(GuidePanels, AReopenedTrayComesBackWithItsValuesAndOutline) {
  Open(kNoTraySettings);
  ASSERT_NE(AddScan(), nullptr);
  // A block-out of 4.5 mm radius (the model unit is half a millimetre): one that holds a tray of
  // 1.5 mm offset and 2.5 mm thickness over the cap of the outline.
  ASSERT_NE(AddHandedBackResult("Tray Undercut", 9.0), nullptr);
  ASSERT_NE(AddHandedBackResult("Tray", 9.5), nullptr);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const TProjectDialogs previous = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                                        *ok = true;
                                                        return QString("tray");
                                                      },
                                                      {}});
  frmmainform->projectsFolder = folder.path() + "/";
  vltest::MessageRecorder recorder;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const auto editAndGoBack = [&] {
    manager->SetLayoutType(_WIZARD_FINISH);
    ChooseNext(QStringLiteral("Edit existing Tray"));
    frmmainform->showTrayCreationWizard();
    vl::kit::SetChooserDialogHook(nullptr);
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_TRAY);
    frmmainform->WizardBack();
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_DESIGN_TRAY);
    ASSERT_TRUE(cad.HasObjectOfKind(28));
  };

  // Drawn again with values of its own and handed back.
  editAndGoBack();
  TCreateTrayWidget* panel = manager->createTrayWidget;
  ASSERT_NE(panel, nullptr);
  panel->GetDeleteButton()->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  DrawRingOnTheBlockOut();
  panel->GetTrayOffsetRow()->setValue(1.5);
  panel->GetThicknessRow()->setValue(2.5);
  panel->GetIndividualOffsetRow()->setValue(2.0);
  panel->GetGenerateButton()->click();
  ASSERT_TRUE(cad.HasObjectOfKind(28));
  frmmainform->WizardNext();
  frmmainform->WizardNext();
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_FINISH) << "handed back";
  // The settings move on (another tray made since, another machine): the tray keeps its own.
  WriteSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset"), 4.0);
  WriteSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Thickness"), 4.5);
  WriteSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_StopRegion_Offset"), 3.0);
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);

  delete frmmainform;
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1400, 900));
  manager = vltest::EnsureLayoutManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(frmmainform->LoadProjectFile(folder.filePath("tray.pr")), 1);
  editAndGoBack();
  panel = manager->createTrayWidget;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_EQ(panel->GetTrayOffsetRow()->textValue(), "1.5");
  EXPECT_EQ(panel->GetThicknessRow()->textValue(), "2.5");
  EXPECT_EQ(panel->GetIndividualOffsetRow()->textValue(), "2.00");
  EXPECT_TRUE(panel->GetDeleteButton()->isEnabled());

  // Delete draws a new tray: the tool starts from the settings, as every new outline does, with
  // the outline drawn before.
  panel->GetDeleteButton()->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  EXPECT_EQ(panel->GetTrayOffsetRow()->textValue(), "4.0");
  EXPECT_EQ(panel->GetThicknessRow()->textValue(), "4.5");
  EXPECT_EQ(cad.GetContourPointCount(), 6);
  EXPECT_TRUE(panel->GetDrawButton(0)->isChecked());
  auto* tool = dynamic_cast<xDrawSurgicalGuideWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetTarget(), nullptr);
  // The points lie on the block-out's ball, where they were drawn (radius 7).
  double b[6];
  tool->GetTarget()->GetActor()->GetBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  vtkPoints* points = tool->GetContourMesh()->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    EXPECT_NEAR(std::hypot(p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]), (b[1] - b[0]) / 2, 0.05 * (b[1] - b[0]))
        << i;
    EXPECT_GT(p[2], centre[2]) << "on the cap it was drawn on";
  }
  EXPECT_GT(tool->GetTubePolyline()->GetNumberOfPoints(), 6) << "the tube is drawn along them";
  panel->GetGenerateButton()->click();
  EXPECT_TRUE(cad.HasObjectOfKind(28)) << "the outline that came back makes the tray";
  frmmainform->WizardExit();
  SetProjectDialogs(previous);
  for (const auto& message : recorder.Messages())
    if (message.title != QLatin1String("Information") && !message.text.startsWith(QLatin1String("The project \"tray\" was saved")))
      ADD_FAILURE() << message.text.toStdString();
}

// A new tray round with trays kept from earlier rounds: the kept trays and their block-outs,
// though they come first in the plan and cover the scan, are not the round's scan.  In the CAD
// view they are hidden and not pickable, Choose Scan shows the scan but not them, and the
// block-out tool works on the scan.
TEST_F(GuidePanels, ANewTrayRoundKeepsTheEarlierTraysOutOfChooseScansWay) {
  Open();
  ASSERT_NE(AddHandedBackResult("Tray Undercut", 7.0), nullptr);
  ASSERT_NE(AddHandedBackResult("Tray", 8.0), nullptr);
  ASSERT_NE(AddScan(), nullptr);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TObject3D* scan = items->FindItemByName("scan");
  ASSERT_NE(scan, nullptr);
  manager->SetLayoutType(_LAYOUT_3D);
  vltest::MessageRecorder recorder;
  ChooseNext(QStringLiteral("Create new Tray"));
  frmmainform->showTrayCreationWizard();
  vl::kit::SetChooserDialogHook(nullptr);
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_CREATE_UNDERCUT);
  EXPECT_EQ(frmmainform->GetGuideSourceObject(), scan) << "the first placed mesh is a kept tray, not the scan";

  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.RunsGuideTools());
  // The kept results are hidden and out of reach; the scan is pickable, and shown once Choose
  // Scan shows the models.
  const auto checkModels = [&](const char* when, bool scanShown) {
    SCOPED_TRACE(when);
    int models = 0;
    for (const auto& object : cad.GetDocument()->GetObjects()) {
      if (!object || object->GetKind() != 0) continue;
      ++models;
      TObject3D* item = LoadedFrom(*object);
      ASSERT_NE(item, nullptr);
      const bool isScan = item == scan;
      SCOPED_TRACE(item->GetName().toStdString());
      if (!isScan || scanShown) {
        EXPECT_EQ(object->IsVisible(), isScan);
      }
      EXPECT_EQ(object->IsPickable(), isScan);
    }
    EXPECT_EQ(models, 3) << "the scan and the two kept results";
    const auto& selection = cad.GetDocument()->GetSelection();
    ASSERT_FALSE(selection.empty());
    EXPECT_EQ(LoadedFrom(*selection.front()), scan);
  };
  checkModels("entered", false);
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kTrayUndercutTool);

  // Choose Scan shows the models of the scan kind: the kept results stay hidden.
  ASSERT_TRUE(undercut->btnSelectGuideSource->isEnabled());
  undercut->btnSelectGuideSource->click();
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kSourcePickTool);
  EXPECT_TRUE(undercut->btnSelectGuideSource->isChecked());
  checkModels("choosing", true);
  undercut->btnSelectGuideSource->click();
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kTrayUndercutTool);
  EXPECT_TRUE(undercut->modelUndercutApplyBtn->isEnabled());
  frmmainform->WizardExit();
  for (const auto& message : recorder.Messages())
    if (message.title != QLatin1String("Information")) ADD_FAILURE() << message.text.toStdString();
}
