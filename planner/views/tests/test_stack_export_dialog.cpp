// The stack-export dialog and the plane view toolbar entry that opens it, against a recording
// exporter: what the dialog hands over, what it shows and how the export runs.

#include "CXml.h"
#include "TImageType.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TStackExportDialog.h"
#include "TStackExporter.h"
#include "TViewServices.h"
#include "TMPRToolbar.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Plans a stack of a fixed depth (model units) and records what it was asked.
class RecordingExporter : public TStackExporter {
 public:
  double depth = 20;
  TWidget2D* source = nullptr;
  double spacing = -1, percent = -1;
  int whole = -1;
  bool shown = false;
  int showCalls = 0;
  QStringList overviews;
  QString images, objects;
  int progressMaximumAtExport = -1;

  void SetSourceView(TWidget2D* view) override { source = view; }
  TWidget2D* GetSourceView() const override { return source; }
  void SetStackParameters(double s, double p, int w) override {
    spacing = s;
    percent = p;
    whole = w;
  }
  int GetImageCount() override {
    const double length = whole ? depth : depth * percent / 100;
    return spacing > 0 && length > 0 ? static_cast<int>(std::ceil(length / spacing)) : 0;
  }
  int ExportStack(CXml*, const QString& imagePrefix, const QString& reportPrefix, QProgressBar* bar,
                  int step) override {
    images = imagePrefix;
    objects = reportPrefix;
    progressMaximumAtExport = bar ? bar->maximum() : -1;
    const int count = GetImageCount();
    for (int i = 0; i < count && bar; ++i) bar->setValue(bar->value() + step);
    return count;
  }
  bool SaveOverviewImage(CXml*, const QString& imagePrefix, const QString& reportPrefix) override {
    overviews << imagePrefix << reportPrefix;
    return true;
  }
  void ShowStack(bool on) override {
    shown = on;
    ++showCalls;
  }
};

class StackExportDialog : public ::testing::Test {
 protected:
  StackExportDialog() {
    pane.resize(200, 150);
    view = pane.AddWidget2D(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume.Get(), AXIAL)));
  }

  struct WithApp {
    WithApp() { vltest::App(); }
  } app;
  vltest::ViewVolume volume;
  TPresenterWindow pane;
  TWidget2D* view = nullptr;
  RecordingExporter exporter;
  CXml store;
  // Two model units per millimetre.
  std::function<double(double)> mmToModel = [](double mm) { return 2 * mm; };
};

TEST_F(StackExportDialog, OpensOnTheViewWithTheWholeVolumeAtOneMillimetre) {
  TStackExportDialog dialog(&exporter, view, &store, mmToModel);
  EXPECT_EQ(exporter.source, view);
  EXPECT_TRUE(exporter.shown);
  EXPECT_DOUBLE_EQ(dialog.SpacingBox()->minimum(), 1.0);
  EXPECT_DOUBLE_EQ(dialog.SpacingBox()->maximum(), 100.0);
  EXPECT_DOUBLE_EQ(exporter.spacing, 2.0);
  EXPECT_EQ(exporter.whole, 1);
  EXPECT_FALSE(dialog.RangeSlider()->isEnabled()) << "the share counts only without the whole volume";
  EXPECT_EQ(dialog.CountLabel()->text(), "10");
  EXPECT_TRUE(dialog.ExportButton()->isEnabled());
}

TEST_F(StackExportDialog, EveryChangeReachesTheStackAndTheCount) {
  TStackExportDialog dialog(&exporter, view, &store, mmToModel);
  const struct {
    const char* name;
    double spacingMm;
    bool whole;
    int percent;
    const char* count;
    bool exportable;
  } cases[] = {
      {"10 mm of depth at 3 mm", 3, true, 100, "4", true},
      {"half the depth", 1, false, 50, "5", true},
      {"nothing of the depth", 1, false, 0, "0", false},
      // Typed spacings below the minimum are raised to it: a spacing of 0 never reaches the stack.
      {"spacing 0 typed", 0, true, 100, "10", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.WholeVolumeBox()->setChecked(c.whole);
    dialog.RangeSlider()->setValue(c.percent);
    dialog.SpacingBox()->setValue(c.spacingMm);
    EXPECT_GT(exporter.spacing, 0);
    EXPECT_EQ(exporter.whole, c.whole ? 1 : 0);
    EXPECT_EQ(dialog.CountLabel()->text(), c.count);
    EXPECT_EQ(dialog.ExportButton()->isEnabled(), c.exportable);
    EXPECT_EQ(dialog.RangeSlider()->isEnabled(), !c.whole);
  }
}

TEST_F(StackExportDialog, ExportStoresTheOverviewThenTheStackWithProgress) {
  TStackExportDialog dialog(&exporter, view, &store, mmToModel);
  dialog.SpacingBox()->setValue(3);
  dialog.ExportButton()->click();
  EXPECT_EQ(dialog.GetExportedCount(), 4);
  EXPECT_EQ(exporter.overviews, QStringList({"Axial_Cross_Section::IMAGES::", "Axial_Cross_Section::OBJECTS::"}));
  EXPECT_EQ(exporter.images, TStackExportDialog::kStackImages);
  EXPECT_EQ(exporter.objects, TStackExportDialog::kStackObjects);
  EXPECT_EQ(exporter.progressMaximumAtExport, 5 * 4 + 10);
  EXPECT_EQ(dialog.ProgressBar()->value(), dialog.ProgressBar()->maximum());

  // Closing takes the stack out of the views.
  dialog.reject();
  EXPECT_FALSE(exporter.shown);
}

TEST_F(StackExportDialog, WithoutAStoreNothingIsExported) {
  TStackExportDialog dialog(&exporter, view, nullptr, mmToModel);
  EXPECT_FALSE(dialog.ExportButton()->isEnabled());
  dialog.ExportStack();
  EXPECT_EQ(dialog.GetExportedCount(), 0);
  EXPECT_TRUE(exporter.overviews.isEmpty());
}

TEST_F(StackExportDialog, OverviewNamesByViewKind) {
  EXPECT_EQ(TStackExportDialog::OverviewName(AXIAL), "Axial_Cross_Section");
  EXPECT_EQ(TStackExportDialog::OverviewName(CORONAL), "Coronal_Cross_Section");
  EXPECT_EQ(TStackExportDialog::OverviewName(SAGITTAL), "Sagittal_Cross_Section");
  EXPECT_EQ(TStackExportDialog::OverviewName(CPR), "");
}

// The plane view toolbar's entry asks the main window to open the dialog on the pane's view.
class OpeningServices : public TViewServices {
 public:
  OpeningServices() { SetViewServices(this); }
  ~OpeningServices() override { SetViewServices(nullptr); }
  std::vector<TWidget2D*> opened;
  void OpenStackExport(TWidget2D* view) override { opened.push_back(view); }
};

TEST_F(StackExportDialog, ThePlaneViewToolbarsImageToolsOpenItOnThePanesView) {
  OpeningServices services;
  const struct {
    int type;
    bool hasEntry;
  } cases[] = {{AXIAL, true}, {CORONAL, true}, {CPR, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TPresenterWindow2D plane;
    plane.resize(200, 150);
    ASSERT_TRUE(plane.InitPane(c.type, volume.Get()));
    auto* bar = plane.findChild<TMPRToolbar*>(c.type == CPR ? "panoramicViewToolbar" : "planeViewToolbar");
    ASSERT_NE(bar, nullptr);
    QAction* entry = nullptr;
    for (QAction* action : bar->GetImageToolsMenu()->actions())
      if (action->property("isStack").toString() == "stack") entry = action;
    ASSERT_EQ(entry != nullptr, c.hasEntry);
    if (!c.hasEntry) continue;
    services.opened.clear();
    entry->trigger();
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0], plane.GetWidget2D());
  }
}

}  // namespace
