// "Cross Section Options" and the plane view toolbar entry that opens it, against a recording
// exporter and report: what the dialog shows and hands over, and how Create fills the report.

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
#include "TButton.h"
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
  // In model units. With the fixture's factor of two this is a stack 10 mm deep.
  double depth = 20;
  TWidget2D* source = nullptr;
  // Negative start values that no setting of the dialog can produce, so a check on them also shows
  // that the dialog really handed something over.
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
  // Part of a slice counts as a whole one: 50 percent of 20 units at a spacing of 4 is 10 / 4 =
  // 2.5, so 3 images. A spacing or length of zero or less gives 0 and avoids the division.
  int GetImageCount() override {
    const double length = whole ? depth : depth * percent / 100;
    return spacing > 0 && length > 0 ? static_cast<int>(std::ceil(length / spacing)) : 0;
  }
  int ExportStack(CXml*, const QString& imagePrefix, const QString& reportPrefix, QProgressBar* bar,
                  int step) override {
    images = imagePrefix;
    objects = reportPrefix;
    // Read before the bar is advanced, so it shows the maximum the dialog had set by the time the
    // export began; -1 means no bar was passed.
    progressMaximumAtExport = bar ? bar->maximum() : -1;
    const int count = GetImageCount();
    // Moves the bar on from where it stands, so progress made before the export is kept. Without a
    // bar the loop ends at once and the count is still returned.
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
  // Two of the three planes exist as panes; the sagittal one is left out to exercise a missing
  // reference. The view pointers are borrowed from the panes, which are members and outlive each
  // test body.
  StackExportDialog() {
    pane.resize(200, 150);
    view = pane.AddWidget2D(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume.Get(), AXIAL)));
    coronal.resize(200, 150);
    coronalView =
        coronal.AddWidget2D(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume.Get(), CORONAL)));
    // Fills in both prefixes even when it returns null, so the dialog has to go by the returned
    // store to know whether there is a report.
    target.addTab = [this](const QString& tab, QString* images, QString* objects) -> CXml* {
      tabs << tab;
      *images = "TAB::IMAGES::";
      *objects = "TAB::OBJECTS::";
      return withReport ? &store : nullptr;
    };
    // Records the request before answering, so a type that was asked for but has no view still
    // shows up in the list.
    target.referenceView = [this](int type) -> TWidget2D* {
      references << type;
      return type == CORONAL ? coronalView : nullptr;  // the sagittal pane is not shown
    };
    target.openReport = [this] { ++reportsOpened; };
  }

  // Declared first because members are built in order of declaration: the Qt application has to
  // exist before the panes, which are widgets.
  struct WithApp {
    WithApp() { vltest::App(); }
  } app;
  vltest::ViewVolume volume;
  TPresenterWindow pane, coronal;
  TWidget2D* view = nullptr;
  TWidget2D* coronalView = nullptr;
  RecordingExporter exporter;
  CXml store;
  bool withReport = true;
  QStringList tabs;
  QList<int> references;
  int reportsOpened = 0;
  TStackReportTarget target;
  // Two model units per millimetre.
  std::function<double(double)> mmToModel = [](double mm) { return 2 * mm; };
};

TEST_F(StackExportDialog, TheFormAsTheUserSeesIt) {
  TStackExportDialog dialog(&exporter, mmToModel, target);
  dialog.Open(view);
  EXPECT_EQ(dialog.objectName(), "exportMPRDialog");
  EXPECT_EQ(dialog.windowTitle(), "Cross Section Options");
  EXPECT_EQ(dialog.size(), QSize(433, 175));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.CreateButton()->text(), "Create");
  EXPECT_EQ(dialog.CloseButton()->text(), "Close");
  EXPECT_EQ(dialog.OpenReportButton()->text(), "Open Report");
  EXPECT_GE(dialog.OpenReportButton()->width(), 100);
  EXPECT_EQ(dialog.FullRangeBox()->text(), "Full Range");
  EXPECT_EQ(dialog.ThicknessBox()->geometry(), QRect(104, 20, 61, 22));
  EXPECT_EQ(dialog.RangeSlider()->geometry(), QRect(104, 56, 313, 19));
  EXPECT_EQ(dialog.ProgressBar()->geometry(), QRect(20, 88, 397, 23));
  EXPECT_EQ(dialog.ProgressBar()->value(), 0);
  // 2 mm, half the range, not the full range; handed over in model units.
  EXPECT_DOUBLE_EQ(dialog.ThicknessBox()->value(), 2.0);
  EXPECT_DOUBLE_EQ(dialog.ThicknessBox()->minimum(), 1.0);
  EXPECT_DOUBLE_EQ(dialog.ThicknessBox()->maximum(), 100.0);
  EXPECT_EQ(dialog.RangeSlider()->value(), 50);
  EXPECT_FALSE(dialog.FullRangeBox()->isChecked());
  EXPECT_EQ(exporter.source, view);
  EXPECT_TRUE(exporter.shown);
  // The default of 2 mm passes through mmToModel, which doubles it.
  EXPECT_DOUBLE_EQ(exporter.spacing, 4.0);
  EXPECT_DOUBLE_EQ(exporter.percent, 50.0);
  EXPECT_EQ(exporter.whole, 0);
}

TEST_F(StackExportDialog, EveryChangeReachesTheStack) {
  TStackExportDialog dialog(&exporter, mmToModel, target);
  dialog.Open(view);
  // Setting the value from code emits the same change signal as the user's input, so no further
  // call is needed for the stack to follow: 3 mm become 6 units.
  dialog.ThicknessBox()->setValue(3);
  EXPECT_DOUBLE_EQ(exporter.spacing, 6.0);
  dialog.RangeSlider()->setValue(30);
  EXPECT_DOUBLE_EQ(exporter.percent, 30.0);
  dialog.FullRangeBox()->setChecked(true);
  EXPECT_EQ(exporter.whole, 1);
  // With the full range the share is kept but not handed over.
  dialog.RangeSlider()->setValue(80);
  EXPECT_DOUBLE_EQ(exporter.percent, 30.0);
  // Unchecking hands over the slider's present 80, not the 30 that was last sent, so the move made
  // in between is not lost.
  dialog.FullRangeBox()->setChecked(false);
  EXPECT_DOUBLE_EQ(exporter.percent, 80.0);
  EXPECT_EQ(exporter.whole, 0);
  // Typed thicknesses below the minimum are raised to it: 0 never reaches the stack.
  dialog.ThicknessBox()->setValue(0);
  EXPECT_DOUBLE_EQ(exporter.spacing, 2.0);
}

TEST_F(StackExportDialog, CreateAddsTheTabTheReferencesAndTheStackWithProgress) {
  TStackExportDialog dialog(&exporter, mmToModel, target);
  dialog.Open(view);
  // Takes the slider's share out of the sum, so the count depends on the depth and the thickness
  // alone.
  dialog.FullRangeBox()->setChecked(true);
  dialog.ThicknessBox()->setValue(3);  // 20 units of depth at 6: 4 images
  dialog.CreateButton()->click();
  EXPECT_EQ(tabs, QStringList{"Axial_Cross_Section"});
  // The list keeps the order of the requests, so this checks the sequence as well as the two
  // types.
  EXPECT_EQ(references, (QList<int>{CORONAL, SAGITTAL}));
  int images = 0;
  // The count is read back from the store under the prefix that addTab gave out, which shows that
  // the reference image was written into the new tab.
  store.GetIntData("TAB::IMAGES::IMAGE_COUNT", images);
  EXPECT_EQ(images, 1) << "the coronal reference; the sagittal pane shows nothing";
  EXPECT_EQ(exporter.images, "TAB::IMAGES::");
  EXPECT_EQ(exporter.objects, "TAB::OBJECTS::");
  EXPECT_EQ(dialog.GetExportedCount(), 4);
  // Five units for each of the four images and ten more, 30 in all. The exporter read it on entry,
  // so the dialog must have sized the bar before starting the stack.
  EXPECT_EQ(exporter.progressMaximumAtExport, 5 * 4 + 10);
  // The bar ends full even though one of the two references could not be written.
  EXPECT_EQ(dialog.ProgressBar()->value(), dialog.ProgressBar()->maximum());

  // Without a report there is nothing to write into.
  withReport = false;
  // The count from the run before was 4, so a 0 here shows that it is reset when addTab returns no
  // store.
  dialog.CreateButton()->click();
  EXPECT_EQ(dialog.GetExportedCount(), 0);
}

TEST_F(StackExportDialog, CloseAndOpenReportTakeTheStackOutOfTheViews) {
  TStackExportDialog dialog(&exporter, mmToModel, target);
  dialog.Open(view);
  dialog.CloseButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(exporter.shown);
  // Closing alone must not open the report; that is what tells the two buttons apart.
  EXPECT_EQ(reportsOpened, 0);
  dialog.Open(view);
  // The same dialog can be opened again after closing, and doing so brings the stack back into the
  // views.
  EXPECT_TRUE(exporter.shown);
  dialog.OpenReportButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(exporter.shown);
  EXPECT_EQ(reportsOpened, 1);
  // The window's own close does the same.
  dialog.Open(view);
  // This goes through the widget's close event and not through either button, so the stack must be
  // taken out there as well.
  dialog.close();
  EXPECT_FALSE(exporter.shown);
}

TEST_F(StackExportDialog, TabNamesAndReferencesByViewKind) {
  struct Case {
    int type;
    const char* tab;
    int first, second;
  } const cases[] = {{AXIAL, "Axial_Cross_Section", CORONAL, SAGITTAL},
                     {CORONAL, "Coronal_Cross_Section", AXIAL, SAGITTAL},
                     {SAGITTAL, "Sagittal_Cross_Section", AXIAL, CORONAL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    EXPECT_EQ(TStackExportDialog::TabName(c.type), c.tab);
    int first = -1, second = -1;
    // Asserted, since the two output values mean something only when the call returns true. Both
    // start at -1 to show that they were written.
    ASSERT_TRUE(TStackExportDialog::ReferenceTypes(c.type, first, second));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
  int first = -1, second = -1;
  // A panoramic view has no pair of reference planes, so it gets an empty tab name and a refusal.
  EXPECT_EQ(TStackExportDialog::TabName(CPR), "");
  EXPECT_FALSE(TStackExportDialog::ReferenceTypes(CPR, first, second));
}

// The plane view toolbar's entry asks the main window to open the dialog on the pane's view.
class OpeningServices : public TViewServices {
 public:
  // Registers itself for as long as it lives, so a test that stops at a failed assertion still
  // leaves no dangling global pointer behind.
  OpeningServices() { SetViewServices(this); }
  ~OpeningServices() override { SetViewServices(nullptr); }
  std::vector<TWidget2D*> opened;
  void OpenStackExport(TWidget2D* view) override { opened.push_back(view); }
};

TEST_F(StackExportDialog, ThePlaneViewToolbarsImageToolsOpenItOnThePanesView) {
  // Declared outside the loop so that it outlives each pane whose toolbar calls it.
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
    // The toolbar's object name depends on the kind of view. It must be found even for the
    // panoramic pane, so that a missing entry there means the menu lacks it and not that the
    // search went wrong.
    auto* bar = plane.findChild<TMPRToolbar*>(c.type == CPR ? "panoramicViewToolbar" : "planeViewToolbar");
    ASSERT_NE(bar, nullptr);
    QAction* entry = nullptr;
    // The entry is recognised by its property and not by its text or position, so a changed
    // caption or order does not break the test. The pointer stays null if no action carries it.
    for (QAction* action : bar->GetImageToolsMenu()->actions())
      if (action->property("isStack").toString() == "stack") entry = action;
    // An assertion and not an expectation, because the code below calls through the pointer.
    ASSERT_EQ(entry != nullptr, c.hasEntry);
    if (!c.hasEntry) continue;
    // Forgets the views of earlier cases, so the count of one below belongs to this trigger alone.
    services.opened.clear();
    entry->trigger();
    ASSERT_EQ(services.opened.size(), 1u);
    // The view handed over is the pane's own, which is what the dialog would take as the source of
    // its stack.
    EXPECT_EQ(services.opened[0], plane.GetWidget2D());
  }
}

}  // namespace
