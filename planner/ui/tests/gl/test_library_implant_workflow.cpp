// The implant library's road through the planner window under a real X server: the implant tool,
// a click that opens the library dialog, a choice in its trees, the preview of it, Apply, a size
// step of the placed implant, the project saved and opened again.  The library's files are real
// meshes (libcgal-demo's pig.stl packed by zlib-flate as downloaded implants, sphere.stl stored
// plain as abutment and scan abutment, sphere.stl packed as the size the step leads to), and admesh, reading the files every placed part loads,
// counts their facets.  The preview is kept as a PNG for a look (test-output/library_workflow/
// below the working folder, or $VL_TEST_OUTPUT_DIR).

#include "../../../../stllibrary/tests/StlLibraryFiles.h"
#include "../../../../stllibrary/tests/ToolRun.h"
#include "../PlannerHost.h"
#include "GlobalSettings.h"
#include "ImplantLibraryRun.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TItemNaviButtons.h"
#include "TMainToolbar.h"
#include "TNaviButtons.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TProjectDialogs.h"
#include "TSTLWidget.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <memory>

namespace {

using vltest::RunTool;

// admesh's facet count of a file, as read (-1 when admesh could not read it).
int AdmeshFacets(const QString& file) {
  const QString report = QString::fromLocal8Bit(RunTool("admesh", {file}));
  const QRegularExpressionMatch m = QRegularExpression(R"(Number of facets\s*:\s*(\d+))").match(report);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

vtkIdType ShownCells(TPolyObjectVTK* part) {
  auto* data = part ? vtkPolyData::SafeDownCast(part->GetActor()->GetMapper()->GetInput()) : nullptr;
  return data ? data->GetNumberOfCells() : -1;
}

void Click(TTreeWidget* tree, const QString& text) {
  ASSERT_NE(tree, nullptr);
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == text) {
      emit tree->itemClicked(tree->topLevelItem(i), 0);
      return;
    }
  FAIL() << "no " << text.toStdString();
}

class LibraryImplantWorkflow : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    // A data folder of its own: the library and the settings this test writes stay with it.
    folder = std::make_unique<vltest::DataFolderOverride>(dir.filePath("data"));
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    // The real dialog answers, not the host's stand-in.
    SetImplantLibraryRunner(nullptr);
    for (const char* key : {"LastImplantSelected", "LastAbutmentSelected", "LastScanAbutmentSelected"})
      WriteSettingString("Implant", key, "");

    RunTool("tar", {"-xzf", "/usr/share/doc/libcgal-dev/data.tar.gz", "-C", dir.path(), "data/meshes/pig.stl",
                    "data/meshes/sphere.stl"});
    pig = dir.filePath("data/meshes/pig.stl");
    sphere = dir.filePath("data/meshes/sphere.stl");
    library.root = TSTLWidget::LibraryRootFolder() + "/stldb";
    ASSERT_TRUE(library.WriteFiles());
    const QByteArray packed = RunTool("zlib-flate", {"-compress"}, vltest::ReadFileBytes(pig));
    ASSERT_FALSE(packed.isEmpty());
    const QByteArray ball = vltest::ReadFileBytes(sphere);
    // The size the step leads to has a mesh of its own: its facets tell which file was loaded.
    for (const char* size : {"3.5 x 10 mm", "4.1 x 10 mm"})
      ASSERT_TRUE(library.Store("Alpha Implants", "implant", library.Guid(size), packed));
    ASSERT_TRUE(library.Store("Alpha Implants", "implant", library.Guid("3.5 x 8 mm"),
                              RunTool("zlib-flate", {"-compress"}, ball)));
    ASSERT_TRUE(library.Store("Alpha Implants", "primary_abutment", library.Guid("GH 1"), ball));
    ASSERT_TRUE(library.Store("Alpha Implants", "primary_scanabutment", library.Guid("Scan A"), ball));
    pigFacets = AdmeshFacets(pig);
    sphereFacets = AdmeshFacets(sphere);
    ASSERT_GT(pigFacets, 0) << "admesh is not installed";
    ASSERT_GT(sphereFacets, 0);
  }
  void TearDown() override {
    WriteSettingInt("Implant", "OpenSTLLibrary", 0);
    delete frmmainform;
    vltest::AcceptImplantLibrary();
  }

  // The implant tool put down on the window, armed again, and a click in the scene.
  TImplant* PlaceWithTheTool() {
    Ui_TfrmMainFormClass* ui = frmmainform->ui;
    ui->addImplantBtn->click();
    if (!ui->addImplantBtn->isChecked()) ui->addImplantBtn->click();
    const double centre[3] = {20, 20, 12};
    return frmmainform->GetItem3DCollection()->AddImplantAtPoint(centre, nullptr);
  }

  // What admesh reads from the files the implant, its abutment and its scan abutment load.
  void ExpectPartsAsAdmeshCounts(TImplant* implant, int implantFacets) {
    ASSERT_NE(implant, nullptr);
    EXPECT_EQ(AdmeshFacets(implant->GetSTLFileName()), implantFacets) << implant->GetSTLFileName().toStdString();
    EXPECT_EQ(ShownCells(implant->GetImplantMesh()), implantFacets);
    for (int slot : {TImplant::kAbutment, TImplant::kScanAbutment}) {
      SCOPED_TRACE(slot);
      EXPECT_EQ(AdmeshFacets(implant->GetPartSTLFile(slot)), sphereFacets) << implant->GetPartSTLFile(slot).toStdString();
      EXPECT_EQ(ShownCells(implant->GetPart(slot)), sphereFacets);
    }
  }

  QTemporaryDir dir;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  std::unique_ptr<vltest::PlannerHost> host;
  vltest::StlLibraryFiles library;
  QString pig, sphere;
  int pigFacets = 0, sphereFacets = 0;
};

TEST_F(LibraryImplantWorkflow, ToolChoicePreviewApplySizeStepSaveAndReopen) {
  vltest::MessageRecorder boxes;
  ASSERT_TRUE(vltest::ShowPlanner(1920, 1080));

  // The tool's click opens the dialog; the choice is made and seen in its preview, then applied.
  int previewParts = 0;
  bool wireframes = false;
  QTimer::singleShot(0, [&] {
    TSTLWidget* dialog = frmmainform->mainToolbar->STLWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    Click(dialog->Tree("MANUFACTURER"), "Alpha Implants");
    Click(dialog->Tree("MODEL"), "Straight for RP");
    // The shorter "3.5 x 8 mm" is listed first; the size step below goes on from the longer one.
    Click(dialog->Tree("LENGTH"), "3.5 x 10 mm");
    Click(dialog->Tree("ABUTMENT_COMPANY"), "Alpha Implants");
    EXPECT_EQ(dialog->CurrentChoice().implantName, "3.5 x 10 mm");
    if (TImplant* preview = dialog->PreviewImplant()) {
      previewParts = (ShownCells(preview->GetImplantMesh()) == pigFacets) +
                     (ShownCells(preview->GetAbutmentObject()) == sphereFacets) +
                     (ShownCells(preview->GetScanAbutmentObject()) == sphereFacets);
      wireframes = preview->GetAbutmentObject() &&
                   preview->GetAbutmentObject()->GetActor()->GetProperty()->GetRepresentation() == VTK_WIREFRAME;
      TPresenterWindow3D* window = dialog->PreviewWindow();
      vtkNew<vtkWindowToImageFilter> grab;
      grab->SetInput(window->GetPresenter3D()->GetRenderer()->GetRenderWindow());
      grab->Update();
      vtkNew<vtkPNGWriter> png;
      png->SetFileName((vltest::TestOutputFolder("library_workflow") + "/preview.png").toUtf8().constData());
      png->SetInputConnection(grab->GetOutputPort());
      png->Write();
    }
    emit dialog->AbutmentForm()->applyBtn->clicked();
  });
  TImplant* implant = PlaceWithTheTool();
  ASSERT_NE(implant, nullptr);
  EXPECT_EQ(previewParts, 3) << "the preview showed the implant, abutment and scan abutment";
  EXPECT_TRUE(wireframes);
  EXPECT_EQ(implant->GetOriginalName(), "3.5 x 10 mm");
  EXPECT_EQ(implant->GetManufacturerName(), "Alpha Implants");
  ExpectPartsAsAdmeshCounts(implant, pigFacets);
  EXPECT_TRUE(QFileInfo(implant->GetSTLFileName()).fileName().endsWith("stldec"));

  // The size steps of the navigation buttons walk the sizes by value: no bigger size of 3.5 than
  // 10 mm, the smaller one loaded from its own restored copy.
  implant->SetSelected(1);
  auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
  ASSERT_NE(control, nullptr);
  control->GetButtons()->Build();
  control->GetButtons()->GetButton(TNaviButtons::kBigger)->click();
  EXPECT_EQ(implant->GetOriginalName(), "3.5 x 10 mm") << "4.1 x 10 mm is another diameter";
  control->GetButtons()->GetButton(TNaviButtons::kSmaller)->click();
  const QString stepped = implant->GetOriginalName(), name = implant->GetName();
  EXPECT_EQ(stepped, "3.5 x 8 mm");
  EXPECT_EQ(QFileInfo(implant->GetSTLFileName()).fileName(),
            QString::fromStdString(library.Guid("3.5 x 8 mm")) + ".stldec");
  ExpectPartsAsAdmeshCounts(implant, sphereFacets);

  // Saved, the window closed, the project opened in a new one.
  QTemporaryDir projects;
  const TProjectDialogs previous = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                                        *ok = true;
                                                        return QString("library");
                                                      },
                                                      {}});
  frmmainform->projectsFolder = projects.path() + "/";
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  SetProjectDialogs(previous);
  delete frmmainform;
  ASSERT_EQ(host->Create(), 1);
  SetImplantLibraryRunner(nullptr);
  ASSERT_TRUE(vltest::ShowPlanner(1920, 1080));
  ASSERT_EQ(frmmainform->LoadProjectFile(projects.filePath("library.pr")), 1);
  auto* reopened = dynamic_cast<TImplant*>(frmmainform->GetItem3DCollection()->FindItemByName(name));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetOriginalName(), stepped);
  ExpectPartsAsAdmeshCounts(reopened, sphereFacets);
}

}  // namespace
