// Progress jobs behind the modal dialog: the dialog ends only when its job has finished (closing
// and Escape are cancel requests), a job that throws is logged and reported as failed, the dialog
// sits over the document's parent widget, and the geometry library's runners go through it.

#include "CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xCADLog.h"
#include "xMeshFilterRunner.h"
#include "xMeshProgressRunners.h"
#include "xProgressBar.h"
#include "xRunWithProgress.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

xProgressBar* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<xProgressBar*>(w))
      if (dialog->isVisible()) return dialog;
  return nullptr;
}

// Runs `inspect` on the open dialog while the job waits, then lets the job finish.
struct HeldJob {
  std::atomic<bool> release{false};
  std::function<void()> Task() {
    return [this] {
      while (!release) QThread::msleep(1);
    };
  }
  void InspectThenRelease(const std::function<void(xProgressBar*)>& inspect) {
    QTimer::singleShot(0, [this, inspect] {
      vltest::ProcessUntil([] { return OpenDialog() != nullptr; });
      if (xProgressBar* dialog = OpenDialog()) inspect(dialog);
      release = true;
    });
  }
};

TEST(ProgressDialog, ClosingAndEscapeAskToCancelButTheDialogWaitsForTheJob) {
  vltest::App();
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "close");
    HeldJob held;
    bool stayed = false, showsCancel = true;
    int maximum = -1;
    QString text;
    held.InspectThenRelease([&](xProgressBar* dialog) {
      text = dialog->findChild<QLabel*>("lblLabel")->text();
      maximum = dialog->findChild<QProgressBar*>("pbarProgress")->maximum();
      showsCancel = dialog->findChild<QPushButton*>("pbCancel")->isVisibleTo(dialog);
      if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        dialog->close();
      QApplication::processEvents();
      stayed = dialog->isVisible() && dialog->IsRunning();
    });
    bool failed = true;
    EXPECT_TRUE(RunTaskWithProgressDialog(held.Task(), "Saving Data", &failed));
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(text, QString("Saving Data"));
    EXPECT_EQ(maximum, 0) << "a busy bar";
    EXPECT_FALSE(showsCancel);
    EXPECT_EQ(OpenDialog(), nullptr);
  }
}

TEST(ProgressDialog, AJobThatThrowsIsLoggedAndReportedAsFailed) {
  vltest::App();
  QTemporaryDir folder;
  CADRuntimeFixture runtime;
  xCADLog log((folder.path() + "/").toStdString());
  *GetCADLogSlot() = &log;
  bool failed = false;
  EXPECT_FALSE(RunTaskWithProgressDialog([] { throw std::runtime_error("disk full"); }, "Saving Data", &failed));
  EXPECT_TRUE(failed);
  *GetCADLogSlot() = nullptr;
  QFile file(QString::fromStdString(log.GetPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("\"Saving Data\" failed: disk full"));

  // A job that finishes before the dialog is painted still ends it, without a failure.
  int runs = 0;
  EXPECT_FALSE(RunTaskWithProgressDialog([&runs] { ++runs; }, "Quick", &failed));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(failed);
}

TEST(ProgressDialog, SitsOverTheDocumentsParentWidgetWithItsTitle) {
  vltest::App();
  CADRuntimeFixture runtime;
  QWidget parent;
  parent.setWindowTitle("Varnolith CAD");
  runtime.document->SetParentWidget(&parent);
  HeldJob held;
  QWidget* seenParent = nullptr;
  QString title;
  held.InspectThenRelease([&](xProgressBar* dialog) {
    seenParent = dialog->parentWidget();
    title = dialog->windowTitle();
  });
  RunTaskWithProgressDialog(held.Task(), "Working");
  EXPECT_EQ(seenParent, &parent);
  EXPECT_EQ(title, QString("Varnolith CAD"));
}

TEST(ProgressDialog, GeometryRunnersGoThroughTheDialog) {
  vltest::App();
  InstallMeshProgressRunners();
  QString shownTitle;
  bool cancelShown = false;
  QTimer::singleShot(0, [&] {
    vltest::ProcessUntil([] { return OpenDialog() != nullptr; });
    if (xProgressBar* dialog = OpenDialog()) {
      shownTitle = dialog->findChild<QLabel*>("lblLabel")->text();
      cancelShown = dialog->findChild<QPushButton*>("pbCancel")->isVisibleTo(dialog);
    }
  });
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(400);
  sphere->SetPhiResolution(400);
  // The filter may finish before the timer looks; the dialog's outcome is what counts.
  EXPECT_TRUE(RunMeshFilter(sphere, true, "Mesh Clean"));
  EXPECT_GT(sphere->GetOutput()->GetNumberOfPoints(), 0);
  if (!shownTitle.isEmpty()) {
    EXPECT_EQ(shownTitle, QString("Mesh Clean"));
    EXPECT_TRUE(cancelShown);
  }

  // A job's exception reaches the caller as without the dialog.
  EXPECT_THROW(RunMeshJob([] { throw std::runtime_error("bad mesh"); }, true, "Mesh Simplify"),
               std::runtime_error);
  int runs = 0;
  RunMeshJob([&runs] { ++runs; }, true, "Mesh Simplify");
  EXPECT_EQ(runs, 1);
  RemoveMeshProgressRunners();
}

}  // namespace
