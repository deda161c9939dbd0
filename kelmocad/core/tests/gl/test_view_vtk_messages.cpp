// What a CAD view does to VTK's messages: the warnings it provokes while it is set up and renders
// are dropped, while errors, and warnings from anywhere else, still reach the output window and
// the error observers of other objects.
#include "../CADRuntimeFixture.h"

#include "TSimpleLogger.h"
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xQuietWarningsOutputWindow.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vtkCallbackCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps what reaches it, by kind.
class RecordingWindow : public vtkOutputWindow {
 public:
  static RecordingWindow* New();
  vtkTypeMacro(RecordingWindow, vtkOutputWindow)
  void DisplayText(const char* text) override { texts.emplace_back(text); }
  void DisplayErrorText(const char* text) override { errors.emplace_back(text); }
  void DisplayWarningText(const char* text) override { warnings.emplace_back(text); }
  void DisplayGenericWarningText(const char* text) override { warnings.emplace_back(text); }
  std::vector<std::string> texts, errors, warnings;
};

vtkStandardNewMacro(RecordingWindow);

int Containing(const std::vector<std::string>& lines, const char* word) {
  return int(std::count_if(lines.begin(), lines.end(), [word](const std::string& l) { return l.find(word) != l.npos; }));
}

void CountEvent(vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); }

// Puts a recording window in place for one test and the previous one back afterwards.
struct VTKMessagesTest : ::testing::Test {
  VTKMessagesTest() {
    vltest::App();
    xViewWidget::SetDefaultDepthPeeling(false);
    previous = vtkOutputWindow::GetInstance();
    vtkOutputWindow::SetInstance(recorder);
  }
  ~VTKMessagesTest() override { vtkOutputWindow::SetInstance(previous); }

  CADRuntimeFixture runtime;
  vtkSmartPointer<vtkOutputWindow> previous;
  vtkNew<RecordingWindow> recorder;
};

TEST_F(VTKMessagesTest, AfterAViewErrorsStillReachObserversAndTheOutputWindow) {
  {
    x3DViewWidget view(0);
    view.resize(200, 150);
    view.show();
    vltest::Settle();
    view.GetRenderWindow()->Render();
    EXPECT_TRUE(vtkObject::GetGlobalWarningDisplay()) << "the view leaves VTK's message display on";

    // Another object's error reaches its observer while the view lives...
    vtkNew<vtkPolyData> other;
    int heard = 0;
    vtkNew<vtkCallbackCommand> onError;
    onError->SetCallback(CountEvent);
    onError->SetClientData(&heard);
    other->AddObserver(vtkCommand::ErrorEvent, onError);
    vtkErrorWithObjectMacro(other, "first");
    EXPECT_EQ(heard, 1);

    // ... and, without an observer, the output window; so do warnings outside the view's work.
    vtkNew<vtkPolyData> unobserved;
    vtkErrorWithObjectMacro(unobserved, "second");
    vtkWarningWithObjectMacro(unobserved, "third");
    EXPECT_EQ(Containing(recorder->errors, "second"), 1);
    EXPECT_EQ(Containing(recorder->warnings, "third"), 1);
  }
  EXPECT_FALSE(xQuietWarningsOutputWindow::IsQuiet()) << "no quiet scope outlives the view";
}

TEST_F(VTKMessagesTest, OnlyWarningsInsideAQuietScopeAreDropped) {
  vtkNew<vtkPolyData> source;
  int warningEvents = 0;
  {
    const xQuietWarningsOutputWindow::Scope quiet;
    auto* window = xQuietWarningsOutputWindow::SafeDownCast(vtkOutputWindow::GetInstance());
    ASSERT_NE(window, nullptr) << "the scope puts the quiet window in front";
    EXPECT_EQ(window->GetNext(), recorder.GetPointer());
    {
      const xQuietWarningsOutputWindow::Scope nested;
      vtkWarningWithObjectMacro(source, "dropped");
      vtkGenericWarningMacro("dropped too");
    }
    vtkWarningWithObjectMacro(source, "still dropped: the outer scope is open");
    vtkErrorWithObjectMacro(source, "an error passes");
    vtkOutputWindowDisplayText("text passes");

    // An observer of the object's own warnings hears them whatever the window does.
    vtkNew<vtkCallbackCommand> onWarning;
    onWarning->SetCallback(CountEvent);
    onWarning->SetClientData(&warningEvents);
    source->AddObserver(vtkCommand::WarningEvent, onWarning);
    vtkWarningWithObjectMacro(source, "observed");
    source->RemoveObserver(onWarning);
  }
  vtkWarningWithObjectMacro(source, "after the scope");

  EXPECT_EQ(warningEvents, 1);
  ASSERT_EQ(recorder->warnings.size(), 1u);
  EXPECT_NE(recorder->warnings[0].find("after the scope"), std::string::npos);
  ASSERT_EQ(recorder->errors.size(), 1u);
  EXPECT_NE(recorder->errors[0].find("an error passes"), std::string::npos);
  EXPECT_EQ(Containing(recorder->texts, "text passes"), 1);
}

// Inside a log scope no VTK message reaches the window before it, from the GUI thread or a worker:
// each goes to the program log; after the scope errors pass again.
TEST_F(VTKMessagesTest, InsideALogScopeEveryMessageGoesToTheLog) {
  CreateGlobalLogger("vtk_log_scope_test.txt");
  vtkNew<vtkPolyData> source;
  {
    const xQuietWarningsOutputWindow::LogScope toLog;
    EXPECT_TRUE(xQuietWarningsOutputWindow::IsLogOnly());
    vtkErrorWithObjectMacro(source, "error in the scope");
    vtkWarningWithObjectMacro(source, "warning in the scope");
    vtkOutputWindowDisplayText("text in the scope");
    std::thread worker([&source] { vtkErrorWithObjectMacro(source, "error from a worker"); });
    worker.join();
    vltest::Settle();
  }
  EXPECT_FALSE(xQuietWarningsOutputWindow::IsLogOnly());
  EXPECT_TRUE(recorder->errors.empty() && recorder->warnings.empty() && recorder->texts.empty());
  vtkErrorWithObjectMacro(source, "after the scope");
  ASSERT_EQ(recorder->errors.size(), 1u);
  EXPECT_NE(recorder->errors[0].find("after the scope"), std::string::npos);

  QFile log(GlobalLogger()->Path());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  for (const char* line : {"error in the scope", "warning in the scope", "text in the scope", "error from a worker"})
    EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
  EXPECT_FALSE(text.contains(QLatin1String("after the scope")));
}

}  // namespace
