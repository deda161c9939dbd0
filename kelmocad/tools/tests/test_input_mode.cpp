// The input mode with the tool factory: the tool switch's events and result, refused tools with
// and without a message, ids without a widget, tools that end at once, render objects handed to
// the next tool, and the per-tool data written and read under "InputMode".
#include "../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xMeshCutByBrushWidget.h"
#include "xReorientateTeethChainWidget.h"
#include "xTeethLandmarkWidget.h"
#include "xToolClassDefaults.h"
#include "xVolumeAddTextWidget.h"
#include "xMeshLabel.h"
#include "xMeshLocalReshapeWidget.h"
#include "xObject.h"
#include "xObservable.h"
#include "xRenderProperty.h"
#include "xBoneSegmentationWidget.h"
#include "xToothSegmentationWidget.h"
#include "xToothSegmentationWidgetData.h"
#include "xToolFactory.h"
#include "xUndoStack.h"
#include "xVolumeBrushWidget.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

struct ToolLog : IxToolChangeEvent {
  void OnToolChanging(IxToolChangeEvent*, int newTool, int oldTool) override { Add("changing", newTool, oldTool); }
  void OnToolChangeFinished(IxToolChangeEvent*, int tool, int oldTool) override { Add("finished", tool, oldTool); }
  void OnToolChanged(IxToolChangeEvent*, int tool, int oldTool) override { Add("changed", tool, oldTool); }
  void OnToolStateChanged(IxToolChangeEvent*) override {}
  void Add(const char* what, int a, int b) { events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b)); }
  std::vector<std::string> events;
};

struct InputModeTest : ::testing::Test {
  InputModeTest() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
    static_cast<xToolChangeEventSource&>(*runtime.mode).AddListener(&log);
  }
  ~InputModeTest() override { static_cast<xToolChangeEventSource&>(*runtime.mode).RemoveListener(&log); }
  CADRuntimeFixture runtime;
  ToolLog log;
  vltest::MessageRecorder messages;
};

TEST_F(InputModeTest, SwitchesRefusalsAndIdsWithoutWidget) {
  xInputMode& mode = *runtime.mode;
  QSignalSpy waits(runtime.document->GetObservable(), &xObservable::NotifySetOverrideCursor);
  QSignalSpy restores(runtime.document->GetObservable(), &xObservable::NotifyRestoreOverrideCursor);

  ASSERT_TRUE(mode.SetTool(1));
  EXPECT_NE(mode.GetActiveWidget(), nullptr);
  EXPECT_EQ(log.events, (std::vector<std::string>{"changing 1 0", "changed 1 0", "finished 1 0"}));
  log.events.clear();
  EXPECT_FALSE(mode.SetTool(1)) << "the current id again";
  EXPECT_TRUE(log.events.empty());

  // 31 without a selected model: the message, tool 0 and false.
  EXPECT_FALSE(mode.SetTool(31));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Model has to be selected!");
  EXPECT_EQ(mode.GetToolId(), 0);
  EXPECT_EQ(mode.GetActiveWidget(), nullptr);
  EXPECT_EQ(log.events, (std::vector<std::string>{"changing 31 1", "changed 0 1", "finished 0 1"}));
  EXPECT_EQ(waits.count(), restores.count()) << "every wait cursor is lifted again";

  // With a model selected the same tool starts.
  auto model = std::make_shared<xMeshLabel>(QStringLiteral("model"), 0, runtime.document->NextObjectId(), nullptr, false);
  runtime.document->GetObjects().push_back(model);
  runtime.document->GetSelection() = {model.get()};
  EXPECT_TRUE(mode.SetTool(31));
  EXPECT_NE(mode.GetActiveWidget(), nullptr);
  EXPECT_FALSE(mode.SetTool(36)) << "no tray undercut selected";
  EXPECT_EQ(messages.Messages().back().text, "Undercut has to be selected!");

  // Silent refusals (43 without a reconstruction and margin line, 18 without "MeshLabel"), ids
  // without widget, unknown ids (they end at tool 0, also from a running tool).
  const struct {
    int id;
    bool result;
    int activeId;
    bool widget;
  } cases[] = {{2, false, 0, false},  {57, true, 57, false}, {58, true, 58, false}, {60, false, 0, false},
               {43, false, 0, false}, {13, true, 13, true},  {81, false, 0, false}, {13, true, 13, true},
               {18, false, 0, false}, {-4, false, 0, false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.id);
    messages.Clear();
    EXPECT_EQ(mode.SetTool(row.id), row.result);
    EXPECT_EQ(mode.GetToolId(), row.activeId);
    EXPECT_EQ(mode.GetActiveWidget() != nullptr, row.widget);
    EXPECT_TRUE(messages.Messages().empty());
  }
}

TEST_F(InputModeTest, VariantsParametersAndSelfEndingTools) {
  xInputMode& mode = *runtime.mode;
  xObject params;
  // 20 sets "Offset" before its check, even when the tool is then refused.
  EXPECT_FALSE(mode.SetTool(20, nullptr, &params));
  EXPECT_TRUE(params.GetProperty("Offset").toBool());
  auto model = std::make_shared<xMeshLabel>(QStringLiteral("m"), 0, 1, nullptr, false);
  params.SetProperty("MeshLabel", QVariant::fromValue<QObject*>(model.get()));
  ASSERT_TRUE(mode.SetTool(20, nullptr, &params));
  auto* brush = dynamic_cast<xMeshCutByBrushWidget*>(mode.GetActiveWidget());
  ASSERT_NE(brush, nullptr);
  EXPECT_TRUE(brush->IsOffset());
  EXPECT_TRUE(runtime.undo->GetGroupCount() > 0) << "built with its undo flag: the tool's first group";
  EXPECT_EQ(runtime.undo->GetGroup(runtime.undo->GetGroupCount() - 1)->GetName(), "Widget");

  ASSERT_TRUE(mode.SetTool(11));
  EXPECT_EQ(dynamic_cast<xMeshLocalReshapeWidget*>(mode.GetActiveWidget())->GetMode(), 3);
  EXPECT_EQ(runtime.undo->GetGroupCount(), 1) << "the brush tool's group left with it";
  ASSERT_TRUE(mode.SetTool(29));
  EXPECT_EQ(dynamic_cast<xVolumeBrushWidget*>(mode.GetActiveWidget())->GetMode(), 5);

  // A tool that ends while it is built: deleted at once, listeners told 0, false.
  log.events.clear();
  EXPECT_FALSE(mode.SetTool(6));
  EXPECT_EQ(mode.GetToolId(), 0);
  EXPECT_EQ(log.events.back(), "finished 0 29");
  EXPECT_FALSE(mode.IsToolEndRequested());
  // A running tool that asks to end goes when the interactor style asks.
  ASSERT_TRUE(mode.SetTool(22));
  mode.RequestToolEnd();
  mode.EndToolIfRequested();
  EXPECT_EQ(mode.GetToolId(), 0);

  // Render objects handed over appear with the next tool and go at the switch after that.
  struct Counted : xRenderProperty {
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() override { --*alive; }
    int* alive;
  };
  int alive = 0;
  xInputMode::RenderObjects objects;
  objects.push_back(std::make_unique<Counted>(&alive));
  mode.SetPendingToolObjects(objects);
  EXPECT_TRUE(objects.empty());
  EXPECT_TRUE(mode.GetToolObjects().empty());
  ASSERT_TRUE(mode.SetTool(1));
  EXPECT_EQ(mode.GetToolObjects().size(), 1u);
  EXPECT_EQ(alive, 1);
  ASSERT_TRUE(mode.SetTool(14));
  EXPECT_EQ(alive, 0);
}

// The class-wide defaults come from the palette rows as 8-bit colours and from fixed values.
TEST_F(InputModeTest, ClassWideToolDefaults) {
  using Rgb = xToolClassDefaults::Rgb;
  EXPECT_EQ(xDrawSurgicalGuideWidget::classDefaults.colors, (std::vector<Rgb>{{229, 158, 47}, {0, 255, 0}}));
  EXPECT_EQ(xReorientateTeethChainWidget::classDefaults.colors, (std::vector<Rgb>{{0, 255, 0}, {255, 255, 102}}));
  EXPECT_EQ(xMeshCutByBrushWidget::classDefaults.numbers, (std::vector<double>{100, 2.0, 1.0}));
  EXPECT_EQ(xTeethLandmarkWidget::classDefaults.textSize, 24);
  EXPECT_EQ(xVolumeAddTextWidget::classDefaults.text, "PATIENT_123456789");
}

TEST_F(InputModeTest, ToolDataRoundTrip) {
  xInputMode& mode = *runtime.mode;
  xObject params;
  params.SetProperty("Reconstruction", 1);
  ASSERT_TRUE(mode.SetTool(60, nullptr, &params));
  // Without a CT the bone tool has no images: its record is kept but not written.
  dynamic_cast<xBoneSegmentationWidget*>(mode.GetActiveWidget())->GetParams()->SegmentationQuality.Set(7);
  mode.StoreToolData();
  ASSERT_TRUE(mode.SetTool(61));
  EXPECT_FALSE(mode.HasDataForCurrentTool());
  dynamic_cast<xToothSegmentationWidget*>(mode.GetActiveWidget())->SetSeeds(ToothSeedList(3), {});
  mode.StoreToolData();
  mode.SetTool(0);

  QDomDocument doc;
  QDomElement root = doc.createElement(QStringLiteral("Project"));
  doc.appendChild(root);
  const QDomElement written = mode.WriteData(doc, root, nullptr);
  EXPECT_EQ(written.tagName(), "InputMode");
  EXPECT_FALSE(written.hasAttribute("Tool"));
  const QDomElement tooth = written.firstChildElement();
  EXPECT_EQ(tooth.attribute("Tool"), "61");
  EXPECT_TRUE(tooth.nextSiblingElement().isNull());

  xInputMode other;
  for (QDomElement child = written.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    EXPECT_TRUE(other.ReadData(child, nullptr));
  EXPECT_FALSE(other.HasToolData(60));
  EXPECT_TRUE(other.HasToolData(61));
  QDomElement stranger = doc.createElement(QStringLiteral("Stranger"));
  EXPECT_FALSE(other.ReadData(stranger, nullptr));

  // A tool starts from the data kept for it.
  ASSERT_TRUE(mode.SetTool(61));
  EXPECT_EQ(dynamic_cast<xToothSegmentationWidget*>(mode.GetActiveWidget())->GetForeSeeds().size(), 3u);
}

// Leaving a tool files its snapshot under its id, replacing an older one, and the next tool of
// that id takes it back; a snapshot of another kind is refused and changes nothing.
TEST_F(InputModeTest, ToolSnapshotsFiledByIdAndTakenBack) {
  xInputMode& mode = *runtime.mode;
  xObject params;
  params.SetProperty("Reconstruction", 1);
  const auto quality = [&]() -> int {
    if (auto* bone = dynamic_cast<xBoneSegmentationWidget*>(mode.GetActiveWidget()))
      return int(bone->GetParams()->SegmentationQuality.GetValue());
    if (auto* tooth = dynamic_cast<xToothSegmentationWidget*>(mode.GetActiveWidget())) return int(tooth->GetForeSeeds().size());
    return -1;
  };
  struct Step {
    int tool;
    int arrives;  // the quality (tooth tool: seed count) the new tool starts with
    int set;      // then set to this (-1: left alone)
  };
  const Step steps[] = {
      {60, 80, 7},  // nothing kept yet: the default quality
      {61, 0, 3},   // tool 60's snapshot is kept under 60 only
      {60, 7, 9},   // taken back, then changed
      {0, -1, -1},  // leaving files the newer snapshot
      {60, 9, -1},  // the older one was replaced
      {61, 3, -1},
  };
  for (const Step& step : steps) {
    mode.SetTool(step.tool, nullptr, &params);
    ASSERT_EQ(mode.GetToolId(), step.tool);
    EXPECT_EQ(quality(), step.arrives) << step.tool;
    if (step.set >= 0) {
      if (auto* bone = dynamic_cast<xBoneSegmentationWidget*>(mode.GetActiveWidget()))
        bone->GetParams()->SegmentationQuality.Set(float(step.set));
      if (auto* tooth = dynamic_cast<xToothSegmentationWidget*>(mode.GetActiveWidget())) tooth->SetSeeds(ToothSeedList(size_t(step.set)), {});
    }
  }

  // Refusals: the other segmentation kind, and a tool that keeps no state.
  xToothSegmentationWidgetData toothData;
  toothData.ForeSeeds.resize(5);
  xBoneSegmentationWidgetData boneData;
  boneData.segmentationQuality = 4;
  xBoneSegmentationWidget bone(&params);
  xToothSegmentationWidget tooth;
  struct Offer {
    xWidget* tool;
    xWidgetData* data;
    bool taken;
  };
  for (const Offer& offer : {Offer{&bone, &toothData, false}, Offer{&tooth, &boneData, false}, Offer{&bone, &boneData, true},
                             Offer{&tooth, &toothData, true}})
    EXPECT_EQ(offer.tool->RestoreWidgetData(offer.data), offer.taken);
  EXPECT_EQ(bone.GetParams()->SegmentationQuality.GetValue(), 4.f);
  EXPECT_EQ(tooth.GetForeSeeds().size(), 5u);
  mode.SetTool(0);
  ASSERT_TRUE(mode.SetTool(14));
  EXPECT_FALSE(mode.GetActiveWidget()->RestoreWidgetData(&boneData));

  // A snapshot of the wrong kind filed under an id leaves the new tool at its defaults.
  mode.SetTool(0);
  mode.SetToolData(61, std::make_unique<xBoneSegmentationWidgetData>(boneData));
  ASSERT_TRUE(mode.SetTool(61));
  EXPECT_EQ(quality(), 0);
}

}  // namespace
