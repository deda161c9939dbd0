// The planner's library dialog's 3D preview on Xvfb, over a library whose files are real meshes
// (libcgal-demo's pig.stl packed by zlib-flate as a downloaded implant, sphere.stl stored plain
// as the components): what the preview draws is what VTK's own STL reader reads from the
// restored copies, abutment and scan abutment turn to wireframes only together, files from
// outside the library are shown unchanged and plain copies as they stand, and an empty library
// file leaves its part out.  A frame is kept as a PNG for a look
// (test-output/stl_widget_preview/ below the working folder, or $VL_TEST_OUTPUT_DIR).

#include "../StlWidgetTest.h"
#include "../ToolRun.h"

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TSTLWidget.h"
#include "TVLButton.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace {

using vltest::RunTool;

class StlWidgetPreview : public vltest::StlWidgetTest {
 protected:
  void SetUp() override {
    vltest::StlWidgetTest::SetUp();
    if (HasFatalFailure()) return;
    RunTool("tar", {"-xzf", "/usr/share/doc/libcgal-dev/data.tar.gz", "-C", dir.path(), "data/meshes/pig.stl",
                    "data/meshes/sphere.stl"});
    pig = dir.filePath("data/meshes/pig.stl");
    sphere = dir.filePath("data/meshes/sphere.stl");
    const QByteArray packed = RunTool("zlib-flate", {"-compress"}, vltest::ReadFileBytes(pig));
    ASSERT_FALSE(packed.isEmpty());
    for (const char* name : {"3.5 x 8 mm", "3.5 x 10 mm", "4.1 x 10 mm"})
      ASSERT_TRUE(library.Store("Alpha Implants", "implant", library.Guid(name), packed));
    const QByteArray ball = vltest::ReadFileBytes(sphere);
    for (const auto& [kind, entry] : {std::pair<const char*, const char*>{"primary_abutment", "GH 1"},
                                      {"primary_scanabutment", "Scan A"},
                                      {"secondary_abutment", "Sec A"},
                                      {"secondary_scanabutment", "Heal A"},
                                      {"implant_analog", "Ana A"}})
      ASSERT_TRUE(library.Store("Alpha Implants", kind, library.Guid(entry), ball));
  }

  // Runs the dialog; `act` runs inside the modal run, then Cancel ends it.
  void Run(const std::function<void()>& act) {
    TImplantParameters record;
    vltest::StlWidgetTest::Run(record, [&] {
      act();
      emit Widget().AbutmentForm()->cancelBtn->clicked();
    });
  }
  vtkRenderer* Renderer() {
    TPresenterWindow3D* window = Widget().PreviewWindow();
    return window && window->GetPresenter3D() ? window->GetPresenter3D()->GetRenderer() : nullptr;
  }

  QString pig, sphere;
};

bool SameBytes(const QString& a, const QString& b) {
  QProcess cmp;
  cmp.start("cmp", {a, b});
  return cmp.waitForFinished(30000) && cmp.exitStatus() == QProcess::NormalExit && cmp.exitCode() == 0;
}

// The bounds of what VTK's own reader reads from a file.
std::array<double, 6> ReaderBounds(const QString& file) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  std::array<double, 6> b{};
  reader->GetOutput()->GetBounds(b.data());
  return b;
}
vtkIdType ReaderCells(const QString& file) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  return reader->GetOutput()->GetNumberOfCells();
}

// The record of an implant placed from the library's "3.5 x 10 mm": the dialog presets itself
// from its names.
TImplantParameters PresetOfTheMiddleSize() {
  TImplantParameters record;
  record.implantManufacturer = "Alpha Implants";
  record.implantModel = "RP__Straight";
  record.implantName = "3.5 x 10 mm";
  return record;
}

vtkPolyData* DataOf(vtkActor* actor) { return vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput()); }

TEST_F(StlWidgetPreview, DrawsTheRestoredFilesAsVtksReaderReadsThemAndNothingElse) {
  QString implantCopy, abutmentCopy, scanCopy;
  Run([&] {
    Click("MANUFACTURER", "Alpha Implants");
    Click("MODEL", "Straight for RP");
    Click("ABUTMENT_COMPANY", "Alpha Implants");
    TImplant* implant = Widget().PreviewImplant();
    ASSERT_NE(implant, nullptr);
    vtkRenderer* renderer = Renderer();
    ASSERT_NE(renderer, nullptr);
    // The plain copies: the downloaded stream inflated, the plain file copied.
    const QString copies = TSTLWidget::DecryptedFolder();
    // The cascade chose the shortest length, "3.5 x 8 mm".
    implantCopy = copies + QString::fromStdString(library.Guid("3.5 x 8 mm")) + ".stldec";
    abutmentCopy = copies + QString::fromStdString(library.Guid("GH 1")) + ".stldec";
    scanCopy = copies + QString::fromStdString(library.Guid("Scan A")) + ".stldec";
    EXPECT_TRUE(SameBytes(implantCopy, pig));
    EXPECT_TRUE(SameBytes(abutmentCopy, sphere));
    EXPECT_TRUE(SameBytes(scanCopy, sphere));

    // Each drawn part is its file as the reader reads it, moved into place (the implant mesh is
    // centred on its origin, the parts keep their file coordinates under the actor's matrix).
    struct Part {
      vtkActor* actor;
      QString file;
    };
    const Part parts[] = {{implant->GetImplantMesh()->GetActor(), implantCopy},
                          {implant->GetAbutmentObject()->GetActor(), abutmentCopy},
                          {implant->GetScanAbutmentObject()->GetActor(), scanCopy}};
    double drawn[6] = {1e30, -1e30, 1e30, -1e30, 1e30, -1e30};
    for (const Part& p : parts) {
      SCOPED_TRACE(p.file.toStdString());
      ASSERT_TRUE(p.actor->GetVisibility());
      EXPECT_EQ(DataOf(p.actor)->GetNumberOfCells(), ReaderCells(p.file));
      const std::array<double, 6> file = ReaderBounds(p.file);
      double data[6];
      DataOf(p.actor)->GetBounds(data);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(data[2 * k + 1] - data[2 * k], file[2 * k + 1] - file[2 * k], 1e-4) << "axis " << k;
      const double* b = p.actor->GetBounds();
      for (int k = 0; k < 3; ++k) {
        drawn[2 * k] = std::min(drawn[2 * k], b[2 * k]);
        drawn[2 * k + 1] = std::max(drawn[2 * k + 1], b[2 * k + 1]);
      }
    }
    // Nothing else is seen: no safety zone, no centerline.
    double visible[6];
    renderer->ComputeVisiblePropBounds(visible);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(visible[k], drawn[k], 1e-6) << k;
    EXPECT_EQ(implant->GetSafetyZoneObject(), nullptr);

    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(renderer->GetRenderWindow());
    grab->Update();
    vtkNew<vtkPNGWriter> png;
    png->SetFileName((vltest::TestOutputFolder("stl_widget_preview") + "/implant_abutment_scan.png").toUtf8().constData());
    png->SetInputConnection(grab->GetOutputPort());
    png->Write();
  });
  // The run's end drops the preview; the copies stay for whoever loads them.
  EXPECT_EQ(Widget().PreviewImplant(), nullptr);
  EXPECT_TRUE(QFile::exists(implantCopy));
}

TEST_F(StlWidgetPreview, AbutmentAndScanAbutmentAreWireframesOnlyTogether) {
  const struct {
    const char* size;
    const char* scan;
  } cases[] = {{"GH 1", "Scan A"}, {"GH 1", ""}, {"", "Scan A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " / " + c.scan);
    widget.reset();
    TImplantParameters record = PresetOfTheMiddleSize();
    record.abutmentCompany = "Alpha Implants";
    record.abutmentName = "Straight";
    record.abutmentSize = c.size;
    record.scanAbutment = c.scan;
    QTimer::singleShot(0, [&] {
      TImplant* implant = Widget().PreviewImplant();
      ASSERT_NE(implant, nullptr);
      const bool both = *c.size && *c.scan;
      for (TPolyObjectVTK* part : {implant->GetAbutmentObject(), implant->GetScanAbutmentObject()}) {
        if (!part) continue;
        EXPECT_EQ(part->GetActor()->GetProperty()->GetRepresentation(), both ? VTK_WIREFRAME : VTK_SURFACE);
      }
      EXPECT_EQ(implant->GetAbutmentObject() != nullptr, *c.size != 0);
      EXPECT_EQ(implant->GetScanAbutmentObject() != nullptr, *c.scan != 0);
      EXPECT_EQ(implant->GetImplantMesh()->GetActor()->GetProperty()->GetRepresentation(), VTK_SURFACE);
      emit Widget().AbutmentForm()->cancelBtn->clicked();
    });
    Widget().ShowForImplant(record);
  }
}

TEST_F(StlWidgetPreview, FilesFromOutsideAreShownUnchangedAndPlainCopiesAsTheyStand) {
  const QString copies = TSTLWidget::DecryptedFolder();
  const QString outside = dir.filePath("scan/custom.stl");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("scan")));
  ASSERT_TRUE(QFile::copy(pig, outside));
  // A name that already is a plain copy is loaded as it stands, never copied again.
  const QString plain = dir.filePath("scan/kept.stldec");
  ASSERT_TRUE(QFile::copy(sphere, plain));
  const struct {
    QString stored;
    QString shown;
    QString content;
  } cases[] = {{outside, copies + "custom.stldec", pig}, {plain, plain, sphere}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    widget.reset();
    TImplantParameters record = PresetOfTheMiddleSize();
    record.implantFile = c.stored;
    QTimer::singleShot(0, [&] {
      TImplant* implant = Widget().PreviewImplant();
      ASSERT_NE(implant, nullptr);
      EXPECT_TRUE(SameBytes(c.shown, c.content));
      EXPECT_EQ(DataOf(implant->GetImplantMesh()->GetActor())->GetNumberOfCells(), ReaderCells(c.content));
      EXPECT_TRUE(SameBytes(c.stored, c.content)) << "the stored file itself is untouched";
      EXPECT_FALSE(QFile::exists(copies + "kept.stldecdec"));
      // No implant: the old preview goes and the camera stays where it was.
      vtkCamera* camera = Renderer()->GetActiveCamera();
      double before[3];
      camera->GetPosition(before);
      Click("MANUFACTURER", "Alpha Implants");
      EXPECT_TRUE(Widget().CurrentChoice().implantFile.isEmpty());
      EXPECT_EQ(Widget().PreviewImplant(), nullptr);
      const double* after = camera->GetPosition();
      for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(after[k], before[k]);
      emit Widget().AbutmentForm()->cancelBtn->clicked();
    });
    Widget().ShowForImplant(record);
  }
}

TEST_F(StlWidgetPreview, AnEmptyLibraryFileLeavesItsPartOut) {
  vltest::MessageRecorder boxes;  // whatever the restore reports must not block the run
  const struct {
    const char* kind;
    const char* entry;
  } cases[] = {{"primary_scanabutment", "Scan A"}, {"implant", "3.5 x 8 mm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    widget.reset();
    ASSERT_TRUE(library.Store("Alpha Implants", c.kind, library.Guid(c.entry), QByteArray()));
    Run([&] {
      Click("MANUFACTURER", "Alpha Implants");
      Click("MODEL", "Straight for RP");
      Click("ABUTMENT_COMPANY", "Alpha Implants");
      ASSERT_EQ(Widget().CurrentChoice().implantName, "3.5 x 8 mm");
      TImplant* implant = Widget().PreviewImplant();
      if (QByteArray(c.kind) == "implant") {
        // No parametric stand-in for a mesh that is not there.
        EXPECT_EQ(implant, nullptr);
        return;
      }
      ASSERT_NE(implant, nullptr);
      EXPECT_EQ(implant->GetScanAbutmentObject(), nullptr);
      ASSERT_NE(implant->GetAbutmentObject(), nullptr);
      EXPECT_EQ(implant->GetAbutmentObject()->GetActor()->GetProperty()->GetRepresentation(), VTK_SURFACE);
    });
  }
}

}  // namespace
