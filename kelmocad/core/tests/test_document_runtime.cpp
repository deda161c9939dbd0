// The document's object ids, mode and jaw, the tool property table and the runtime's life: what
// Create builds, what Destroy leaves, and a second Create replacing the first's objects.
#include "CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xCADLog.h"
#include "xClippingPlanes.h"
#include "xCrossSectionsDatabase.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xGpuLogCallback.h"
#include "xGpuSupport.h"
#include "xInputMode.h"
#include "xObservable.h"
#include "xPropertyTable.h"
#include "xTeethLibraries.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "x3DViewWidget.h"
#include "xVisualObject.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct ModeListener : IxModeChangeEvent {
  void OnModeChanged(IxModeChangeEvent*) override { ++calls; }
  int calls = 0;
};

struct JawListener : IxActiveJawEvent {
  void OnActiveJawChanged(IxActiveJawEvent*) override { ++calls; }
  int calls = 0;
};

std::shared_ptr<xVisualObject> Object(int id) { return std::make_shared<xVisualObject>("object", 1, id); }

}  // namespace

// Ids run from 1, above both the largest id in the list and the last one issued; a deleted
// object's id is not issued again, Clear starts at 1 again.
TEST(DocumentIds, NextIdTable) {
  CADRuntimeFixture runtime;
  xDocument& document = *runtime.document;
  EXPECT_EQ(document.NextObjectId(), 1);
  for (int id = 2; id <= 5; ++id) EXPECT_EQ(document.NextObjectId(), id);

  struct Case {
    std::vector<int> ids;  // the list before the call
    int expected;
  };
  // Last issued 5 on entry.
  const Case cases[] = {{{3, 7}, 8}, {{3, 7, 8}, 9}, {{3}, 10}, {{20}, 21}, {{}, 22}};
  for (const Case& c : cases) {
    document.GetObjects().clear();
    for (int id : c.ids) document.GetObjects().push_back(Object(id));
    EXPECT_EQ(document.NextObjectId(), c.expected);
  }
  document.GetObjects().push_back(Object(30));
  document.Clear();
  EXPECT_TRUE(document.GetObjects().empty());
  EXPECT_EQ(document.NextObjectId(), 1);
}

// A job on pool threads draws ids while the GUI thread waits: no id is handed out twice.
TEST(DocumentIds, IdsDrawnOnSeveralThreadsAreAllDifferent) {
  CADRuntimeFixture runtime;
  xDocument& document = *runtime.document;
  document.GetObjects().push_back(Object(3));
  constexpr int kThreads = 8, kEach = 20000;
  std::vector<std::vector<int>> drawn(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int> waiting{kThreads};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&document, &drawn, &waiting, t] {
      // All start together, so that the calls overlap.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) drawn[size_t(t)].push_back(document.NextObjectId());
    });
  for (std::thread& thread : threads) thread.join();
  std::set<int> ids;
  for (const auto& list : drawn) ids.insert(list.begin(), list.end());
  EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
  EXPECT_EQ(*ids.begin(), 4);
  EXPECT_EQ(*ids.rbegin(), 3 + kThreads * kEach);
}

TEST(DocumentIds, LookupsByIdAndRenumbering) {
  CADRuntimeFixture runtime;
  xDocument& document = *runtime.document;
  for (int id : {4, 9, 4}) document.GetObjects().push_back(Object(id));
  EXPECT_EQ(document.FindObjectById(4), document.GetObjects()[0].get());
  EXPECT_EQ(document.FindObjectById(-1), nullptr);
  EXPECT_EQ(document.FindObjectById(5), nullptr);
  EXPECT_EQ(document.IndexOfObjectId(9), 1);
  EXPECT_EQ(document.IndexOfObject(document.GetObjects()[2].get()), 2);
  EXPECT_EQ(document.IndexOfObject(nullptr), -1);
  // The objects source tells the document, which writes every list position.
  runtime.state->xObjectsChangeEventSource::AddListener(&document);
  runtime.state->FireObjectsChanged(nullptr, kObjectAdded, 9);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(document.GetObjects()[size_t(i)]->GetListPosition(), i);
  runtime.state->xObjectsChangeEventSource::RemoveListener(&document);
}

// SetMode stores the name of the value (8 and values outside the table are unknown) and tells the
// input mode's listeners once per change; the active jaw the same through the document state.
TEST(DocumentModeAndJaw, ChangesAreToldOnce) {
  CADRuntimeFixture runtime;
  xDocument& document = *runtime.document;
  EXPECT_EQ(document.GetMode(), 0);
  EXPECT_EQ(document.GetModeName(), "CAD_UNKNOWN");
  EXPECT_EQ(document.GetActiveJaw(), 1);
  ModeListener modes;
  JawListener jaws;
  runtime.mode->xModeChangeSource::AddListener(&modes);
  runtime.state->xActiveJawEventSource::AddListener(&jaws);
  document.SetMode(3);
  EXPECT_EQ(document.GetModeName(), "CAD_RECONSTRUCTION");
  document.SetMode(3);
  EXPECT_EQ(modes.calls, 1);
  document.SetMode(8);
  EXPECT_EQ(document.GetMode(), 8);
  EXPECT_EQ(document.GetModeName(), "CAD_UNKNOWN");
  EXPECT_EQ(modes.calls, 2);
  EXPECT_FALSE(document.SetActiveJaw(1));
  EXPECT_TRUE(document.SetActiveJaw(-1));
  EXPECT_EQ(jaws.calls, 1);
  runtime.mode->xModeChangeSource::RemoveListener(&modes);
  runtime.state->xActiveJawEventSource::RemoveListener(&jaws);
}

TEST(DocumentPropertyTable, RangesOfIdsZeroToTwentyFive) {
  EXPECT_EQ(GetPropertyTable(), nullptr);
  EXPECT_FALSE(xDocument::SetToolPropertyRange(0, 1, 0, 2, 0.5));
  xPropertyTable::Build();
  ASSERT_NE(GetPropertyTable(), nullptr);
  // Outside the table, or a switch entry (6, 7, 8), which has no range.
  for (int id : {-1, 26, 6, 7, 8}) EXPECT_FALSE(xDocument::SetToolPropertyRange(id, 1, 0, 2, 0.5));
  ASSERT_TRUE(xDocument::SetToolPropertyRange(0, 1.5f, 0.5f, 4.0f, 0.25f));
  ASSERT_TRUE(xDocument::SetToolPropertyRange(25, 2.0f, 1.0f, 3.0f, 0.5f));
  const xRangeProperty<float>* p = GetPropertyTable()->FindRange(0);
  EXPECT_FLOAT_EQ(p->GetDefault(), 1.5f);
  EXPECT_FLOAT_EQ(p->GetValue(), 1.5f);
  EXPECT_FLOAT_EQ(p->GetMin(), 0.5f);
  EXPECT_FLOAT_EQ(p->GetMax(), 4.0f);
  EXPECT_FLOAT_EQ(p->GetStep(), 0.25f);
  xRangeProperty<float>* q = GetPropertyTable()->FindRange(25);
  EXPECT_FLOAT_EQ(q->SetMax(3.5f), 3.0f);
  EXPECT_FLOAT_EQ(q->GetMax(), 3.5f);
  xPropertyTable::Release();
  EXPECT_EQ(GetPropertyTable(), nullptr);
}

// The runtime: Create builds every process-wide object, with the log's thread lines and the GPU
// flag's finding; a second Create replaces them; Destroy empties the document and leaves only
// what lives as long as the document.
TEST(DocumentRuntime, CreateTwiceThenDestroy) {
  vltest::App();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    xDocument document(folder.path());
    ASSERT_EQ(GetDocument(), &document);
    ASSERT_NE(GetCADLog(), nullptr);
    ASSERT_NE(GetGpuSupport(), nullptr);
    EXPECT_FALSE(GetGpuSupport()->IsAvailable());

    int installs = 0;
    xViewLayout* first = document.Create(nullptr, 0, [&](xInputMode&) { ++installs; });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetViewLayout(), first);
    xInputMode* firstMode = GetInputMode();
    for (const void* slot : std::vector<const void*>{GetDocumentState(), GetInputMode(), GetUndoManager(),
                                                     GetPropertyTable(), GetTeethDatabase(),
                                                     GetCrossSectionsDatabase(), GetClippingPlanes(),
                                                     document.GetObservable()})
      EXPECT_NE(slot, nullptr);
    EXPECT_EQ(document.GetActiveJaw(), 0);
    EXPECT_EQ(installs, 1);
    // The plane set, made before the views, cuts in the 3D view's main renderer.
    ASSERT_NE(first->Get3DView(), nullptr);
    EXPECT_EQ(GetClippingPlanes()->GetRenderer(), first->Get3DView()->GetRenderer());
    EXPECT_EQ(document.NextObjectId(), 1);
    // The document hears the input mode's tool and layout sources and the objects source.
    EXPECT_TRUE(GetInputMode()->xToolChangeEventSource::HasListener(&document));
    EXPECT_TRUE(GetInputMode()->xViewLayoutChangeSource::HasListener(&document));
    EXPECT_TRUE(GetDocumentState()->xObjectsChangeEventSource::HasListener(&document));

    xViewLayout* second = document.Create(nullptr, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetViewLayout(), second);
    EXPECT_NE(GetInputMode(), firstMode);  // replaced (the old one deleted)

    document.GetObjects().push_back(Object(document.NextObjectId()));
    document.GetSelection().push_back(document.GetObjects()[0].get());
    document.SetMode(1);
    document.Destroy();
    EXPECT_FALSE(document.IsRunning());
    for (const void* slot : std::vector<const void*>{GetDocumentState(), GetInputMode(), GetUndoManager(),
                                                     GetPropertyTable(), GetTeethDatabase(),
                                                     GetCrossSectionsDatabase(), GetClippingPlanes(),
                                                     GetViewLayout(), document.GetObservable(),
                                                     document.GetViewLayout()})
      EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_TRUE(document.GetSelection().empty());
    EXPECT_EQ(document.GetMode(), 1);
    EXPECT_NE(GetCADLog(), nullptr);
    EXPECT_NE(GetGpuSupport(), nullptr);
  }
  EXPECT_EQ(GetDocument(), nullptr);
  EXPECT_EQ(GetCADLog(), nullptr);
  EXPECT_EQ(GetGpuSupport(), nullptr);

  QFile log(folder.filePath("logCAD.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  for (const char* line : {"xDocument::xDocument", "no GPU", "NumberOfThreads::", "Create", "Destroy",
                           "xDocument::~xDocument"})
    EXPECT_TRUE(text.contains(line)) << line;
  EXPECT_EQ(text.count("NumberOfThreads::"), 4);
}

// The GPU flag: the installed check runs while the document is constructed, after the CAD log
// exists and with the GPU channel already pointing at it; its finding is the object's only byte;
// the channel is emptied with the object, before the log goes, and later lines are dropped.
TEST(DocumentRuntime, TheGpuCheckRunsWithTheDocumentAndWritesToItsLog) {
  vltest::App();
  for (const bool finding : {true, false}) {
    SCOPED_TRACE(finding);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    bool logExisted = false;
    xGpuSupport::SetCheck([&] {
      logExisted = GetCADLog() != nullptr;
      CUDA::LogCallback(QStringLiteral("CUDA::Validate::fake check"));
      return finding;
    });
    {
      xDocument document(folder.path());
      const xGpuSupport* gpu = GetGpuSupport();
      ASSERT_NE(gpu, nullptr);
      EXPECT_TRUE(logExisted);
      EXPECT_EQ(gpu->IsAvailable(), finding);
      EXPECT_EQ(*reinterpret_cast<const unsigned char*>(gpu), finding ? 1 : 0);
      EXPECT_TRUE(static_cast<bool>(CUDA::LogCallback));
    }
    xGpuSupport::SetCheck({});
    EXPECT_EQ(GetGpuSupport(), nullptr);
    EXPECT_FALSE(static_cast<bool>(CUDA::LogCallback));
    EXPECT_NO_THROW(CUDA::LogCallback(QStringLiteral("after the document")));

    QFile log(folder.filePath("logCAD.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[[^\]]+\] CUDA::Validate::fake check$)"),
                                   QRegularExpression::MultilineOption)
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(text.contains(finding ? "xGpuSupport::GPU kernels run" : "xGpuSupport::CPU paths run (no GPU)"));
    EXPECT_FALSE(text.contains("after the document"));
    EXPECT_LT(text.indexOf("CUDA::Validate::fake check"), text.indexOf("xDocument::~xDocument"));
  }
}
