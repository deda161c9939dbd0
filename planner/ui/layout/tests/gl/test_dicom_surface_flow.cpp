// "Generate STL from DICOM" with another series: two runs of the program, each with an argument
// list; the first imports the series, the second writes the surface of the listed files, which is
// then registered as "Prosthesis".  A failed or empty run says so and registers nothing; an old
// prosthesis is replaced only on Yes.
#include "../LayoutSwitchHost.h"

#include "TItem3DCollection.h"
#include "TImplant.h"
#include "TLayoutType.h"
#include "ChooserDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QAbstractButton>
#include <QDialog>

#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>

namespace {

using vltest::LayoutSwitchTest;

struct ChildRun {
  QString program;
  QStringList arguments;
  QStringList listed;  // the list file's lines, read while it exists
};

// No second process is started here: the runner is swapped for a function that records each call
// in `runs` and leaves the files a real run would leave. Message boxes go to `messages`, which
// also holds the answer they get.
class DicomSurfaceFlow : public LayoutSwitchTest {
 protected:
  void SetUp() override {
    LayoutSwitchTest::SetUp();
    ASSERT_TRUE(temp.isValid());
    savedTemp = qgetenv("TMPDIR");
    // On Unix, Qt takes its temporary path from TMPDIR, so temporary files made through it land in
    // a folder that goes away with the fixture. The old value is read first because TearDown puts
    // it back.
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  }
  void TearDown() override {
    // The runner is static and outlives the test, while the installed function holds a pointer to
    // this fixture; it must go before the fixture does.
    TfrmMainForm::DicomSurfaceRunner() = nullptr;
    qputenv("TMPDIR", savedTemp);
    LayoutSwitchTest::TearDown();
  }
  // A runner whose first run leaves `imported` DICOM files and whose second run answers `code`
  // and writes the surface when `writeSurface`.
  void Install(int imported, int firstCode, int secondCode, bool writeSurface) {
    // The numbers are captured by value, but `runs` is reached through `this`, so the calls are
    // still recorded after Install has returned.
    TfrmMainForm::DicomSurfaceRunner() = [=](const QString& program, const QStringList& arguments, const QString&) {
      ChildRun run{program, arguments, {}};
      // An empty `runs` is what marks the first run, so a test that installs a runner again must
      // clear `runs` before the next call.
      if (runs.empty()) {
        const QString folder = TfrmMainForm::DicomSurfaceImportFolder() + "study/";
        QDir().mkpath(folder);
        // With `imported` 0 the study folder is made but stays empty, which stands for an import
        // that finds nothing.
        for (int i = 0; i < imported; ++i) {
          QFile file(folder + QString("IM%1.dcm").arg(i));
          file.open(QIODevice::WriteOnly);
          file.write("DICM");
        }
        runs.push_back(run);
        return firstCode;
      }
      // The list is read during the call because it is deleted once the flow ends; the first test
      // checks that it is gone.
      QFile list(arguments.value(0));
      if (list.open(QIODevice::ReadOnly))
        run.listed = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
      if (writeSurface) {
        vtkNew<vtkSphereSource> sphere;
        sphere->SetRadius(5.0);
        vtkNew<vtkSTLWriter> writer;
        writer->SetInputConnection(sphere->GetOutputPort());
        writer->SetFileName(arguments.value(1).toLocal8Bit().constData());
        writer->Write();
      }
      // Added only now, since push_back copies the record and `listed` had to be filled first.
      runs.push_back(run);
      return secondCode;
    };
  }
  QTemporaryDir temp;
  QByteArray savedTemp;
  std::vector<ChildRun> runs;
  vltest::MessageRecorder messages;
};

TEST_F(DicomSurfaceFlow, TwoRunsWithArgumentListsRegisterTheSurfaceAsProsthesis) {
  Install(3, 0, 0, true);
  frmmainform->LoadObjectFromDicom();
  // Stops the test here on a wrong count, as the lines below index both runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].arguments, (QStringList{"par1", "par2", "-createstl"}));
  EXPECT_EQ(runs[0].program, QCoreApplication::applicationFilePath());
  ASSERT_EQ(runs[1].arguments.size(), 3);
  EXPECT_EQ(runs[1].arguments[2], "-createstl");
  EXPECT_EQ(runs[1].listed.size(), 3);
  for (const QString& line : runs[1].listed) EXPECT_TRUE(line.startsWith(TfrmMainForm::DicomSurfaceImportFolder()));
  // The list and the imported files are gone; the surface stays for the registration.
  EXPECT_FALSE(QFile::exists(runs[1].arguments[0]));
  for (const QString& line : runs[1].listed) EXPECT_FALSE(QFile::exists(line));
  EXPECT_EQ(manager->currentScanFile, runs[1].arguments[1]);
  EXPECT_TRUE(QFile::exists(manager->currentScanFile));
  EXPECT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
  EXPECT_EQ(frmmainform->registrationObjectName, "Prosthesis");
}

TEST_F(DicomSurfaceFlow, AFailedOrEmptyRunSaysSoAndRegistersNothing) {
  struct Case {
    int imported, firstCode, secondCode;
    bool writeSurface;
    size_t runs;
    // In order: exit code 1 stops the flow after one run although three files are there; an import
    // of no files ends after one run without a box; a second run that answers 0 but writes nothing
    // fails; a second run that writes the surface but answers -1 fails as well.
    const char* title;  // the box shown, empty for none
  } const cases[] = {{3, 1, 0, true, 1, "Generate STL from DICOM"},
                     {0, 0, 0, true, 1, ""},
                     {2, 0, 0, false, 2, "No file was created"},
                     {2, 0, -1, true, 2, "No file was created"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    runs.clear();
    messages.Clear();
    // Files left by an earlier case would otherwise be found by the case that imports none.
    QDir(TfrmMainForm::DicomSurfaceImportFolder()).removeRecursively();
    Install(c.imported, c.firstCode, c.secondCode, c.writeSurface);
    frmmainform->LoadObjectFromDicom();
    EXPECT_EQ(runs.size(), c.runs);
    EXPECT_EQ(manager->GetLayoutType(), _LAYOUT_IMPLANT_SLIDES);
    if (*c.title) {
      ASSERT_EQ(messages.Messages().size(), 1u);
      EXPECT_EQ(messages.Messages()[0].title, c.title);
    } else {
      EXPECT_TRUE(messages.Messages().empty());
    }
  }
}

TEST_F(DicomSurfaceFlow, AnOldProsthesisIsReplacedOnlyOnYes) {
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  TPolyObjectVTK* old = frmmainform->AddPolyDataObject(sphere->GetOutput(), "Prosthesis", QColor(Qt::white), nullptr,
                                                       QString(), true);
  ASSERT_NE(old, nullptr);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TImplant* prosthesis = nullptr;
  for (int i = 0; i < items->GetCount(); ++i)
    if (auto* implant = dynamic_cast<TImplant*>(items->GetItem(i)); implant && implant->GetName() == "Prosthesis")
      prosthesis = implant;
  ASSERT_NE(prosthesis, nullptr);
  prosthesis->SetType(30);
  Install(1, 0, 0, true);
  messages.SetAnswer(QMessageBox::No);
  frmmainform->LoadObjectFromDicom();
  // After No not even the import has run, so the question comes before the first run. `runs` is
  // still empty, and the same runner can serve the Yes call below.
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(prosthesis->IsDeleted());
  messages.SetAnswer(QMessageBox::Yes);
  frmmainform->LoadObjectFromDicom();
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_EQ(manager->GetLayoutType(), _WIZARD_STL_REGISTRATION);
}

}  // namespace

namespace {

// The chooser offers the current series (the surface wizard) and another one (the two runs).
TEST_F(DicomSurfaceFlow, TheChooserStartsTheSurfaceWizardOrTheImport) {
  QStringList offered;
  vl::kit::SetChooserDialogHook([&](QDialog* dialog) {
    // The zero timer fires once the dialog's event loop turns, when its buttons can be clicked.
    // With the dialog as context, the timer is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [&offered, dialog] {
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && button->text() != "...") offered << button->text();
      // A second pass, so that every text is collected before the click; it returns at once
      // because the click may close the dialog that owns these buttons.
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == "Use current DICOM") return button->click();
    });
  });
  frmmainform->showDICOMImportForm();
  // The hook refers to the local `offered`, so it must not outlast this test.
  vl::kit::SetChooserDialogHook(nullptr);
  EXPECT_TRUE(offered.contains("Use current DICOM"));
  EXPECT_TRUE(offered.contains("Import DICOM"));
  EXPECT_EQ(manager->GetLayoutType(), _WIZARD_GENERATE_SURFACE);
  EXPECT_TRUE(runs.empty());
}

}  // namespace
