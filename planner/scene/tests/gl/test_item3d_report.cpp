// The report data pass of the 3D collection: implants in the order of their numbers, pins by
// name, deleted and registration objects left out, counts without items, the file in the data
// folder; the zoom factor and the 900 : 850 pane of the 3D pictures; the overview pictures as
// still frames of the window marked capturing.

#include "../Item3DCollectionTestSupport.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TRenderCapture.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QRect>
#include <QTemporaryDir>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>

#include <vector>

namespace {

// The main window's 3D view for the report pictures, when a test gives it one.
class ReportServices : public item3dtest::Services {
 public:
  TPresenter3D* reportWindow = nullptr;
  TPresenter3D* GetReportRenderWindow(const QString&, const QColor&) override { return reportWindow; }
};

// An off-screen 3D view that notes, for every frame it draws, whether it was marked capturing and
// at which update rate the frame was asked for.
class RecordedView {
 public:
  struct Frame {
    bool capturing;
    double rate;
  };

  explicit RecordedView(TRawData* volume) : presenter(volume) {
    window->SetOffScreenRendering(1);
    window->SetSize(180, 170);
    presenter.SetVTKRenderWindow(window);
    observer->SetClientData(this);
    observer->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
      auto* view = static_cast<RecordedView*>(self);
      view->frames.push_back({view->presenter.IsCapturing(), view->window->GetDesiredUpdateRate()});
    });
    window->AddObserver(vtkCommand::StartEvent, observer);
  }
  ~RecordedView() { presenter.SetVTKRenderWindow(nullptr); }

  vtkNew<vtkRenderWindow> window;
  TPresenter3D presenter;
  vtkNew<vtkCallbackCommand> observer;
  std::vector<Frame> frames;
};

struct ReportPass : ::testing::Test {
  scenetest::WithApp app;
  scenetest::TestVolume volume;
  ReportServices services;
  vltest::MessageRecorder messages;
  item3dtest::Collection collection;
  QTemporaryDir folder;

  ReportPass() {
    GlobalSettingsOpen();
    services.collection = &collection;
    services.plannerDataFolder = folder.path() + "/";
  }
  ~ReportPass() override { CloseGlobalSettings(); }

  TImplant* Add(const QString& name, double x, int implantType = 0, int subType = 0) {
    const double p[3] = {x, 15, 5};
    const double up[3] = {0, 0, 1};
    TImplant* implant = item3dtest::MakeImplant(collection, p, up, implantType);
    implant->SetName(name);
    if (subType) implant->SetSubType(subType);
    return implant;
  }

  void Written(CXml& store) {
    const QString path = collection.ExportReportData();
    EXPECT_EQ(path, folder.filePath("implantReport.xml"));
    EXPECT_EQ(store.LoadFromFile(folder.filePath("implantReport.xml")), 0);
  }

  static QString Text(const CXml& store, const QString& key) {
    QString value;
    store.GetStringData(key, value);
    return value.isNull() ? QStringLiteral("<missing>") : value;
  }
  static int Int(const CXml& store, const QString& key) {
    int value = -1;
    store.GetIntData(key, value);
    return value;
  }
};

TEST_F(ReportPass, ImplantsByNumberPinsByNameOthersLeftOut) {
  Add("24", 8);
  Add("11", 14);
  Add("36", 20);
  Add("5", 26)->MarkDeleted();
  Add("7", 30, 1);  // a registration object
  Add("P2", 34, 0, 31);
  Add("P1", 36, 0, 31);
  CXml store;
  Written(store);
  EXPECT_EQ(Int(store, "IMPLANT_COUNT"), 3);
  EXPECT_EQ(Text(store, "IMPLANT_0::NUMBER"), "11");
  EXPECT_EQ(Text(store, "IMPLANT_1::NUMBER"), "24");
  EXPECT_EQ(Text(store, "IMPLANT_2::NUMBER"), "36");
  EXPECT_EQ(Text(store, "IMPLANT_3::NUMBER"), "<missing>");
  EXPECT_EQ(Int(store, "PIN_COUNT"), 2);
  EXPECT_EQ(Text(store, "PIN_0::NUMBER"), "P1");
  EXPECT_EQ(Text(store, "PIN_1::NUMBER"), "P2");
  // Without a shown panoramic curve: no panoramic picture, jaw 0.
  QPixmap panoramic;
  EXPECT_NE(store.GetPixmapData("CPR_IMAGE", panoramic), 0);
  EXPECT_EQ(Int(store, "TYPE"), 0);
  // Every written implant is enabled again after the pass.
  for (int i = 0; i < collection.GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(collection.GetItem(i));
    if (implant && !implant->IsDeleted() && implant->GetImplantType() == 0) {
      EXPECT_EQ(implant->IsEnabled(), 1) << implant->GetName().toStdString();
    }
  }
}

TEST_F(ReportPass, NoItemsGiveZeroCounts) {
  // The 3D pane is squeezed to 900 : 850 for the pass and comes back as it was.
  TPresenterWindow pane;
  pane.setGeometry(0, 0, 1000, 1000);
  services.window3D = &pane;
  CXml store;
  Written(store);
  EXPECT_EQ(pane.geometry(), QRect(0, 0, 1000, 1000));
  EXPECT_EQ(Int(store, "IMPLANT_COUNT"), 0);
  EXPECT_EQ(Int(store, "PIN_COUNT"), 0);
  EXPECT_EQ(Text(store, "IMPLANT_0::NUMBER"), "<missing>");
  EXPECT_EQ(Text(store, "PIN_0::NUMBER"), "<missing>");
}

TEST_F(ReportPass, ProgressRunsUpToTheEnd) {
  QProgressBar bar;
  bar.setRange(0, 100);
  std::vector<int> values;
  QObject::connect(&bar, &QProgressBar::valueChanged, [&values](int v) { values.push_back(v); });
  collection.ExportReportData(&bar);
  // No 3D view here: no overview steps between 15 and the end.
  EXPECT_EQ(values, (std::vector<int>{5, 10, 15, 100}));
}

TEST_F(ReportPass, UnwritableFolderIsReported) {
  services.plannerDataFolder = folder.filePath("missing/deeper/");
  EXPECT_TRUE(collection.ExportReportData().isEmpty());
  EXPECT_FALSE(messages.Messages().empty());
}

TEST_F(ReportPass, OverviewPicturesAreStillFramesOfTheMarkedView) {
  RecordedView view(volume.Get());
  services.renderWindow = &view.presenter;
  services.reportWindow = &view.presenter;
  const double still = view.presenter.GetHighRenderQuality();
  ASSERT_NE(still, view.presenter.GetLowRenderQuality());
  // The view as the user left it: last drawn at the interactive rate.
  view.presenter.RenderInteractive();
  view.frames.clear();

  CXml store;
  Written(store);
  for (const char* key : {"FRONTAL", "OCCUSAL", "RIGHT", "LEFT", "PLANNING_SCHEME::IMAGE"}) {
    QPixmap picture;
    EXPECT_EQ(store.GetPixmapData(key, picture), 0) << key;
    EXPECT_EQ(picture.size(), QSize(180, 170)) << key;
  }
  int captured = 0;
  for (const RecordedView::Frame& frame : view.frames) {
    if (!frame.capturing) continue;
    ++captured;
    EXPECT_DOUBLE_EQ(frame.rate, still);
  }
  // One frame per picture, and the one frame that gives the user's view back: nothing on the
  // way (camera turns, hidden parts, the pane's size) draws a frame no picture uses.
  EXPECT_EQ(captured, 5);
  EXPECT_EQ(view.frames.size(), 6u);
  // The mark ends with the pictures: the view's own frame after the pass is no capture.
  EXPECT_FALSE(view.presenter.IsCapturing());
  ASSERT_FALSE(view.frames.empty());
  EXPECT_FALSE(view.frames.back().capturing);
}

TEST_F(ReportPass, MarkedViewDrawsEveryRoadAsOneStillFrame) {
  RecordedView view(volume.Get());
  const double still = view.presenter.GetHighRenderQuality();
  const double interactive = view.presenter.GetLowRenderQuality();
  {
    const TRenderCapture capture(&view.presenter);
    {
      // A nested mark gives back the outer one.
      const TRenderCapture inner(&view.presenter);
    }
    EXPECT_TRUE(view.presenter.IsCapturing());
    view.presenter.RenderInteractive();
    view.presenter.Render();
    view.presenter.RenderProgressive();
  }
  EXPECT_FALSE(view.presenter.IsCapturing());
  view.presenter.RenderInteractive();
  ASSERT_EQ(view.frames.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(view.frames[i].capturing) << i;
    EXPECT_DOUBLE_EQ(view.frames[i].rate, still) << i;
  }
  EXPECT_FALSE(view.frames[3].capturing);
  EXPECT_DOUBLE_EQ(view.frames[3].rate, interactive);
}

TEST(ReportGeometry, ZoomFactorAndPaneAspect) {
  EXPECT_DOUBLE_EQ(TItem3DCollection::ReportZoomFactor(800, 800, 50), 1.0);
  EXPECT_DOUBLE_EQ(TItem3DCollection::ReportZoomFactor(800, 800, 100), 0.5);
  EXPECT_DOUBLE_EQ(TItem3DCollection::ReportZoomFactor(800, 800, 0), 1.5);
  EXPECT_DOUBLE_EQ(TItem3DCollection::ReportZoomFactor(400, 800, 50), 0.5);
  EXPECT_EQ(TItem3DCollection::ReportWindowGeometry(QRect(10, 20, 1000, 1000)), QRect(10, 20, 1000, 944));
  EXPECT_EQ(TItem3DCollection::ReportWindowGeometry(QRect(0, 0, 1000, 500)), QRect(0, 0, 529, 500));
  EXPECT_EQ(TItem3DCollection::ReportWindowGeometry(QRect(0, 0, 900, 850)), QRect(0, 0, 900, 850));
}

}  // namespace
