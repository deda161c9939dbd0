// The VTK message sink: what each message turns into in each activity state, messages from real
// VTK objects, and messages from worker threads.

#include "PlannerGlobals.h"
#include "T3DEngine.h"
#include "TSimpleLogger.h"
#include "TestSupport.h"
#include "VtkActivityState.h"
#include "xvtkOutputWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkObjectFactory.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

// A VTK object that reports through VTK's own error and warning macros.
class Complainer : public vtkObject {
 public:
  // Defined by vtkStandardNewMacro below. The constructor is protected, so objects are made
  // through New or vtkNew, as VTK's reference counting needs.
  static Complainer* New();
  // Supplies the class name that VTK's macros put into the message; a test below looks for
  // "Complainer" in the box.
  vtkTypeMacro(Complainer, vtkObject)
  void Error(const char* text) { vtkErrorMacro(<< text); }
  void Warning(const char* text) { vtkWarningMacro(<< text); }

 protected:
  Complainer() = default;
};
vtkStandardNewMacro(Complainer);

// The slab renderer as far as the sink sees it.
class FakeEngine : public T3DEngine, public xvtkOutputWindow::TGpuMapperStatus {
 public:
  // The engine part is stubbed and plays no role here. The status is a plain field, so a test can
  // set it before a message and see afterwards whether the sink changed it.
  bool HasVolumeInput() const override { return false; }
  void SetVolumeInputData(vtkImageData*) override {}
  int GetGpuMapperStatus() const override { return status; }
  void SetGpuMapperStatus(int s) override { status = s; }
  int status = 0;
};

// Lies outside the statuses used in the table (-1, 0 and 1), so it can mean that x3DEngineGlobal
// stays null.
constexpr int kNoEngine = 99;
const char* const kVisError = "Visualization error - call support";

// Installs the sink for one test and gives VTK its previous output window back afterwards, so the
// other tests of the binary never meet a box.
class VtkOutputWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    // Has to be read before Install replaces the instance. The smart pointer holds a reference,
    // which keeps the old window alive until TearDown puts it back.
    previous_ = vtkOutputWindow::GetInstance();
    xvtkOutputWindow::Install();
    log_ = CreateGlobalLogger("vtk_messages.txt");
    SetVtkActivityState(kVtkIdle);
  }
  void TearDown() override {
    // Delivers messages still queued from worker threads while the recorder can catch them; the
    // state is reset after that, as a late message may depend on it.
    QCoreApplication::processEvents();
    SetVtkActivityState(kVtkIdle);
    x3DEngineGlobal = nullptr;
    vtkOutputWindow::SetInstance(previous_);
  }

  QString LogText() const {
    // Reads the file afresh on each call. A log that cannot be opened gives an empty string, so a
    // search for a message in it fails.
    QFile f(log_->Path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  vltest::MessageRecorder boxes_;
  TSimpleLogger* log_ = nullptr;
  vtkSmartPointer<vtkOutputWindow> previous_;
};

// Runs f and returns the text of the std::runtime_error it threw, or "" when it threw nothing.
template <class F>
std::string Thrown(F&& f) {
  // Other exception types pass through and fail the test. An exception with an empty text would
  // look the same as none.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

TEST_F(VtkOutputWindowTest, InstallsOnceAndPassesForThePlainOutputWindow) {
  vtkOutputWindow* sink = vtkOutputWindow::GetInstance();
  // The cast is what identifies the sink, since its class name is deliberately that of the plain
  // window, as checked below.
  ASSERT_NE(dynamic_cast<xvtkOutputWindow*>(sink), nullptr);
  xvtkOutputWindow::Install();
  EXPECT_EQ(vtkOutputWindow::GetInstance(), sink);
  EXPECT_STREQ(sink->GetClassName(), "vtkOutputWindow");
}

TEST_F(VtkOutputWindowTest, EachStateAndTextGivesItsBoxExceptionAndState) {
  // The box shows this longer text in place of the short message VTK sent; the log and the last
  // message keep the original.
  const QString shading = "Not enough memory for shading! Application will become unstable!\n"
                          "Please call support to optimize your system!";
  struct Case {
    const char* name;
    int state;
    int gpu;  // the slab renderer's GPU mapper status, kNoEngine without a slab renderer
    QString text;
    QString title;  // empty: no box
    QString boxText;
    std::string thrown;
    int stateAfter;
    int gpuAfter;
  };
  const QString plain = "vtkThing (0x1): something broke\n\n";
  const QString alloc = "vtkDataArray (0x2): Unable to allocate 99999999 elements\n\n";
  // While idle or rendering, a GPU status of -1 or 1 suppresses the box and ends as 1; "gpu
  // setting up" goes from -1 to 1. Processing ignores the status, shows the box and throws "Memory
  // error". Loading a mesh throws "Custom error" and shows a box just for the allocation failure.
  // After a failed load nothing is shown or thrown and the state stays; the other states end idle.
  const Case cases[] = {
      {"idle", kVtkIdle, kNoEngine, plain, kVisError, plain, "", kVtkIdle, kNoEngine},
      {"rendering", kVtkRendering, kNoEngine, plain, kVisError, plain, "", kVtkIdle, kNoEngine},
      {"idle alloc", kVtkIdle, kNoEngine, alloc, "Not enough memory error - call support", alloc, "",
       kVtkIdle, kNoEngine},
      {"idle shading", kVtkIdle, kNoEngine, "x: Not enough memory for shading!", kVisError, shading, "",
       kVtkIdle, kNoEngine},
      {"texture", kVtkIdle, kNoEngine, "vtkTextureObject (0x3): no context", "", "", "", kVtkIdle,
       kNoEngine},
      {"stl eof", kVtkRendering, kNoEngine, "Premature EOF while reading solid", "", "", "", kVtkIdle,
       kNoEngine},
      {"eigen", kVtkIdle, kNoEngine, "Error extracting eigenfunctions", "", "", "", kVtkIdle, kNoEngine},
      {"actor", kVtkIdle, kNoEngine, "vtkOpenGLActor (0x4): x", "", "", "", kVtkIdle, kNoEngine},
      {"clipping", kVtkIdle, kNoEngine, "Cannot remove clipping plane", "", "", "", kVtkIdle, kNoEngine},
      {"gl texture", kVtkIdle, kNoEngine, "vtkOpenGLTexture (0x5): x", "", "", "", kVtkIdle, kNoEngine},
      {"gpu setting up", kVtkRendering, -1, plain, "", "", "", kVtkIdle, 1},
      {"gpu failed", kVtkIdle, 1, alloc, "", "", "", kVtkIdle, 1},
      {"gpu fine", kVtkRendering, 0, plain, kVisError, plain, "", kVtkIdle, 0},
      {"processing", kVtkProcessing, kNoEngine, plain, kVisError, plain, "Memory error", kVtkIdle,
       kNoEngine},
      {"processing gpu", kVtkProcessing, -1, alloc, kVisError, alloc, "Memory error", kVtkIdle, -1},
      {"loading alloc", kVtkLoadingMesh, kNoEngine, alloc, "Not enough memory!", alloc, "Custom error",
       kVtkIdle, kNoEngine},
      {"loading other", kVtkLoadingMesh, kNoEngine, plain, "", "", "Custom error", kVtkIdle, kNoEngine},
      {"load failed", kVtkMeshLoadFailed, kNoEngine, alloc, "", "", "", kVtkMeshLoadFailed, kNoEngine},
      {"load failed gpu", kVtkMeshLoadFailed, -1, plain, "", "", "", kVtkMeshLoadFailed, -1},
  };
  vtkOutputWindow* sink = vtkOutputWindow::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.Clear();
    FakeEngine engine;
    engine.status = c.gpu;
    // Points at an object local to this pass, so it is cleared at the end of the pass; TearDown
    // does it if an assertion leaves early.
    x3DEngineGlobal = c.gpu == kNoEngine ? nullptr : &engine;
    SetVtkActivityState(c.state);
    // Kept in a variable because the sink gets a raw pointer into these bytes.
    const QByteArray text = c.text.toUtf8();

    EXPECT_EQ(Thrown([&] { sink->DisplayErrorText(text.constData()); }), c.thrown);

    // Holds for the silent cases too: a message without a box is still remembered and logged.
    EXPECT_EQ(GetLastVtkMessage(), c.text);
    EXPECT_TRUE(LogText().contains(c.text));
    EXPECT_EQ(GetVtkActivityState(), c.stateAfter);
    if (c.gpu != kNoEngine) {
      EXPECT_EQ(engine.status, c.gpuAfter);
    }
    if (c.title.isEmpty()) {
      EXPECT_TRUE(boxes_.Messages().empty());
    } else {
      ASSERT_EQ(boxes_.Messages().size(), 1u);
      const vl::MessageRequest& box = boxes_.Messages()[0];
      EXPECT_EQ(box.kind, vl::MessageKind::Warning);
      EXPECT_EQ(box.title, c.title);
      EXPECT_EQ(box.text, c.boxText);
    }
    x3DEngineGlobal = nullptr;
  }
}

TEST_F(VtkOutputWindowTest, ErrorMacroWhileProcessingAbortsTheCallWithMemoryError) {
  vtkNew<Complainer> object;
  TVtkActivityScope processing(kVtkProcessing);
  bool after = false;
  const std::string thrown = Thrown([&] {
    // The exception comes out of VTK's error macro inside this call, so the next statement must
    // not run.
    object->Error("cannot build the surface");
    after = true;
  });
  EXPECT_EQ(thrown, "Memory error");
  EXPECT_FALSE(after);
  // Idle although the activity scope is still open: the sink itself resets the state before it
  // throws.
  EXPECT_EQ(GetVtkActivityState(), kVtkIdle);
  ASSERT_EQ(boxes_.Messages().size(), 1u);
  EXPECT_EQ(boxes_.Messages()[0].title, kVisError);
  EXPECT_TRUE(boxes_.Messages()[0].text.contains("Complainer"));
  EXPECT_TRUE(boxes_.Messages()[0].text.contains("cannot build the surface"));
  EXPECT_TRUE(LogText().contains("cannot build the surface"));

  // The sink still works after an exception went through VTK's reporting.
  SetVtkActivityState(kVtkProcessing);
  // The state had to be set to processing again, because the first exception left it idle, where
  // the same error gives a box and no exception.
  EXPECT_EQ(Thrown([&] { object->Error("again"); }), "Memory error");
  EXPECT_EQ(boxes_.Messages().size(), 2u);
}

TEST_F(VtkOutputWindowTest, TextureWarningWhileIdleIsOnlyLogged) {
  vtkNew<Complainer> object;
  // The text decides, not the sender: the object is a Complainer, but a message that mentions
  // vtkTextureObject gets no box.
  object->Warning("vtkTextureObject: texture could not be bound");
  EXPECT_TRUE(boxes_.Messages().empty());
  EXPECT_TRUE(LogText().contains("vtkTextureObject: texture could not be bound"));
  EXPECT_TRUE(GetLastVtkMessage().contains("Warning"));

  object->Warning("a warning anyone should see");
  ASSERT_EQ(boxes_.Messages().size(), 1u);
  EXPECT_TRUE(boxes_.Messages()[0].text.contains("a warning anyone should see"));
}

TEST_F(VtkOutputWindowTest, FailingReaderWhileLoadingAbortsWithCustomError) {
  QTemporaryDir dir;
  const QByteArray missing = QFile::encodeName(dir.path() + "/missing.stl");
  {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName(missing.constData());
    TVtkActivityScope loading(kVtkLoadingMesh);
    // The sink's exception leaves through the reader's Update, which is how a failed load is
    // stopped.
    EXPECT_EQ(Thrown([&] { reader->Update(); }), "Custom error");
    EXPECT_TRUE(boxes_.Messages().empty());  // not a memory problem
    EXPECT_TRUE(GetLastVtkMessage().contains("vtkSTLReader"));
  }
  EXPECT_EQ(GetVtkActivityState(), kVtkIdle);

  // The same failure while idle is shown and the call returns.
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(missing.constData());
  EXPECT_EQ(Thrown([&] { reader->Update(); }), "");
  // Asks for at least one box and leaves open how many messages the reader sends.
  ASSERT_FALSE(boxes_.Messages().empty());
  EXPECT_EQ(boxes_.Messages()[0].title, kVisError);
  EXPECT_TRUE(boxes_.Messages()[0].text.contains("vtkSTLReader"));
}

TEST_F(VtkOutputWindowTest, MessageFromWorkerThreadIsShownLaterOnTheGuiThread) {
  struct Case {
    const char* name;
    int state;
    QString title;
  };
  const Case cases[] = {
      {"idle", kVtkIdle, kVisError},
      // The GUI operation owns the state: no exception on the worker (it would end the process)
      // and the state stays until that operation ends.
      {"processing", kVtkProcessing, kVisError},
      {"loading", kVtkLoadingMesh, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.Clear();
    SetVtkActivityState(c.state);
    const std::string text = std::string("worker failure ") + c.name;
    // Tells a worker that never reached the call from one where nothing was thrown, which gives
    // "".
    std::string thrownOnWorker = "not run";
    std::thread worker([&] {
      vtkNew<Complainer> object;
      thrownOnWorker = Thrown([&] { object->Error(text.c_str()); });
    });
    // The worker is finished, but this thread has not handled its events yet. The checks up to
    // processEvents therefore see the time between report and display: the text is remembered, no
    // box is up, and the state is untouched.
    worker.join();
    EXPECT_EQ(thrownOnWorker, "");
    EXPECT_TRUE(boxes_.Messages().empty()) << "no box on the worker thread";
    EXPECT_TRUE(GetLastVtkMessage().contains(QString::fromStdString(text)));
    EXPECT_EQ(GetVtkActivityState(), c.state);

    // Runs the queued display on the GUI thread. For "loading" the message is logged without a
    // box, since it is not about memory.
    QCoreApplication::processEvents();
    EXPECT_TRUE(LogText().contains(QString::fromStdString(text)));
    if (c.title.isEmpty()) {
      EXPECT_TRUE(boxes_.Messages().empty());
    } else {
      ASSERT_EQ(boxes_.Messages().size(), 1u);
      EXPECT_EQ(boxes_.Messages()[0].title, c.title);
      EXPECT_TRUE(boxes_.Messages()[0].text.contains(QString::fromStdString(text)));
    }
    SetVtkActivityState(kVtkIdle);
  }
}

}  // namespace
