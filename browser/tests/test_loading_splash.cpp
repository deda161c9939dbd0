// The progress splash of a command-line load: it stays on top of every window, so a message box
// raised while it shows must not open underneath it, and it must go once the planner's window
// shows.  The boxes here are the program's real modal boxes, answered by a timer.

#include "GeneratedSeries.h"
#include "TestSupport.h"

#include "PlannerModule.h"
#include "TCommandLine.h"
#include "TDllLoader.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TProgressSplash.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

std::vector<TProgressSplash*> Splashes() {
  std::vector<TProgressSplash*> splashes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* splash = qobject_cast<TProgressSplash*>(w)) splashes.push_back(splash);
  }
  return splashes;
}

bool AnySplashVisible() {
  for (const TProgressSplash* splash : Splashes()) {
    if (splash->isVisible()) return true;
  }
  return false;
}

// While alive, message requests show the program's real modal box; a timer notes what was on
// screen when each box showed and answers it.
class RealBoxes {
 public:
  struct Seen {
    QString text;
    bool boxVisible = false;
    bool splashVisible = true;
  };

  RealBoxes() : previous_(vl::SetMessageSink({})) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        seen_.push_back({box->text(), box->isVisible(), AnySplashVisible()});
        box->accept();
      }
    });
    timer_.start(5);
  }
  ~RealBoxes() { vl::SetMessageSink(std::move(previous_)); }
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;

  const std::vector<Seen>& Boxes() const { return seen_; }

 private:
  vl::MessageSink previous_;
  QTimer timer_;
  std::vector<Seen> seen_;
};

TEST(LoadingSplash, StepsAsideForABoxAndComesBackAfterIt) {
  vltest::App();
  TProgressSplash splash;
  splash.show();
  splash.SetProgress(10);
  ASSERT_TRUE(splash.isVisible());
  {
    RealBoxes boxes;
    vl::ShowOkMessage(vl::MessageKind::Warning, "Warning", "Something to read");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].boxVisible);
    EXPECT_FALSE(boxes.Boxes()[0].splashVisible);  // not left on top of the box
  }
  EXPECT_TRUE(splash.IsSteppedAside());
  // The next progress after the box brings the splash back.
  splash.SetProgress(50);
  EXPECT_TRUE(splash.isVisible());
  EXPECT_FALSE(splash.IsSteppedAside());
  EXPECT_DOUBLE_EQ(splash.Progress(), 50.0);

  // Finished: gone, and later progress does not show it again.
  splash.Finish();
  EXPECT_FALSE(splash.isVisible());
  splash.setValueSlot("late", 80);
  EXPECT_FALSE(splash.isVisible());
}

// What the planner saw when its run began.
struct PlannerStart {
  bool ran = false;
  bool windowVisible = false;
  bool splashVisible = true;
};
PlannerStart* g_start = nullptr;

int ObservingExec() {
  g_start->ran = true;
  g_start->windowVisible = frmmainform && frmmainform->isVisible();
  g_start->splashVisible = AnySplashVisible();
  return xExec();  // closes at once (VARNOLITH_TEST_AUTOCLOSE_MS = 0)
}

TEST(LoadingSplash, SeriesFromTheCommandLineBoxesComeToTheFrontAndTheSplashGoesWithThePlanner) {
  vltest::App();
  qputenv(kAutoCloseVariable, "0");
  // A missing slice: the volume set-up warns that it rearranges the slices, while the splash is up.
  vl::dicomgen::CbctSeriesOptions options = vltest::browser::SmallSeries();
  options.missingSlice = 5;
  vltest::browser::GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  const QString list = series.WriteList("list.txt");

  auto browser = std::make_unique<TKelmoViewImpl>(nullptr, 0);
  PlannerStart start;
  g_start = &start;
  browser->Loader()->dllLoader->Table().fExec = &ObservingExec;
  {
    RealBoxes boxes;
    TCommandLine(QStringList{"varnolith", list, series.dir.path()}).RunOn(*browser);
    ASSERT_GE(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("Rearranging data")) << boxes.Boxes()[0].text.toStdString();
    for (const RealBoxes::Seen& box : boxes.Boxes()) {
      SCOPED_TRACE(box.text.toStdString());
      EXPECT_TRUE(box.boxVisible);
      EXPECT_FALSE(box.splashVisible);
    }
  }
  ASSERT_TRUE(start.ran);
  EXPECT_TRUE(start.windowVisible);
  EXPECT_FALSE(start.splashVisible);  // the planner does not share the screen with the splash
  EXPECT_TRUE(Splashes().empty());    // and the mode deleted it
  g_start = nullptr;
  qunsetenv(kAutoCloseVariable);
}

}  // namespace
