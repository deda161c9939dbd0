// The region painting tools (40 offset, 41 stop) on a slab volume in a CAD 3D view, driven by
// pointer strokes through the pick tool: the painted points are exactly those VTK's static point
// locator finds within the brush radius of each dab, Shift erases, a stroke is one undo step,
// the fading patch follows the pointer, Shift with the wheel sizes the brush, and the pointer
// off the surface, an empty selection, a locked or empty label and a surface without regions
// change nothing.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"

#include "TestSupport.h"
#include "xPickWidget.h"
#include "xPropertyTable.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"
#include "xVolumeOffsetRegionsParams.h"
#include "xVolumeOffsetRegionsWidget.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// A slab 20 x 20 x 2 (top face at z = 1) as a voxel volume of spacing 0.25.
std::shared_ptr<xVolumeLabel> Slab(int id) {
  auto label = std::make_shared<xVolumeLabel>(QStringLiteral("undercut"), 25, id);
  const double spacing = 0.25;
  const int dims[3] = {97, 97, 25};
  const double step[3] = {spacing, spacing, spacing};
  const double origin[3] = {-12, -12, -3};
  label->SetGrid(dims, step, origin);
  double* values = label->GetVolumeValues();
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = -12 + i * spacing, y = -12 + j * spacing, z = -3 + k * spacing;
        values[i + dims[0] * (j + dims[1] * k)] = std::min(1 - std::abs(z), 10 - std::max(std::abs(x), std::abs(y)));
      }
  label->UpdatePipeline();
  label->ShowOffsetRegions();
  return label;
}

vtkUnsignedCharArray* Regions(xVolumeLabel* label) {
  return vtkUnsignedCharArray::SafeDownCast(label->GetMesh()->GetPointData()->GetArray("OffsetRegions"));
}

std::vector<int> Codes(xVolumeLabel* label) {
  vtkUnsignedCharArray* regions = Regions(label);
  std::vector<int> out(size_t(regions->GetNumberOfValues()));
  for (vtkIdType i = 0; i < regions->GetNumberOfValues(); ++i) out[size_t(i)] = regions->GetValue(i);
  return out;
}

struct RegionScene {
  explicit RegionScene(int toolId = 40) {
    InstallToolFactory(runtime.mode.get());
    runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    pick = static_cast<xPickWidget*>(runtime.mode->GetPickWidget());
    slab = Slab(runtime.document->NextObjectId());
    runtime.document->GetObjects().push_back(slab);
    runtime.document->GetSelection() = {slab.get()};
    pick->AddToPickList(slab->GetActor());
    viewHost.LookDown();
    Start(toolId);
  }
  ~RegionScene() { runtime.mode->SetTool(0); }
  void Start(int toolId) {
    runtime.mode->SetTool(0);
    ASSERT_TRUE(runtime.mode->SetTool(toolId));
    tool = dynamic_cast<xVolumeOffsetRegionsWidget*>(runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    viewHost.view->UpdateView(false);
    viewHost.Render();
  }
  // Each pointer event is first the event pick, as the views do it; the dab centres are kept.
  bool Move(double x, double y, int modifiers = 0) {
    const auto p = viewHost.Pixel(x, y, 1);
    pick->PickAt(p[0], p[1], viewHost.view);
    const bool handled = tool->OnMouseMove(p[0], p[1], p[0], p[1], modifiers, viewHost.view, nullptr);
    if (handled && tool->IsStrokeActive()) Dab();
    viewHost.Render();
    return handled;
  }
  bool Press(double x, double y, int modifiers = 0) {
    const auto p = viewHost.Pixel(x, y, 1);
    pick->PickAt(p[0], p[1], viewHost.view);
    const bool handled = tool->OnLeftButtonDown(p[0], p[1], modifiers, viewHost.view);
    if (handled) Dab();
    viewHost.Render();
    return handled;
  }
  void Release() { tool->OnLeftButtonUp(0, 0, 0, viewHost.view); }
  // Hover at the first point, press there, move through the others, release.
  void Stroke(const std::vector<std::array<double, 2>>& path, int modifiers = 0) {
    Move(path[0][0], path[0][1]);
    Press(path[0][0], path[0][1], modifiers);
    for (size_t i = 1; i < path.size(); ++i) Move(path[i][0], path[i][1], modifiers);
    Release();
  }
  void Dab() {
    Point p;
    pick->GetEventPickPosition(p.data());
    dabs.push_back(p);
  }
  // What the locator finds within the brush radius of every dab, painted over `codes` with `value`.
  void ExpectLocatorPaint(std::vector<int> codes, int value) {
    vtkNew<vtkStaticPointLocator> locator;
    locator->SetDataSet(slab->GetMesh());
    locator->BuildLocator();
    const double r = tool->GetParams()->GetToolSizeValue() / 2.0;
    for (const Point& dab : dabs) {
      vtkNew<vtkIdList> ids;
      locator->FindPointsWithinRadius(r, dab.data(), ids);
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) codes[size_t(ids->GetId(k))] = value;
    }
    EXPECT_EQ(Codes(slab.get()), codes);
    dabs.clear();
  }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  // The brush size is bound to entry 23 of the tool property table.
  struct TableFirst {
    TableFirst() { xPropertyTable::Build(); }
    ~TableFirst() { xPropertyTable::Release(); }
  } table;
  CADRuntimeFixture runtime;
  CADViewHost viewHost;
  xPickWidget* pick = nullptr;
  std::shared_ptr<xVolumeLabel> slab;
  xVolumeOffsetRegionsWidget* tool = nullptr;
  std::vector<Point> dabs;
};

int Count(const std::vector<int>& codes, int value) { return int(std::count(codes.begin(), codes.end(), value)); }

// Tool 40 paints 1 and tool 41 paints 2, exactly on the locator's points; Shift erases in both;
// each stroke is one "Use Region Tool" step that undo and redo swap whole.
TEST(VolumeOffsetRegionsTool, StrokesPaintTheLocatorsPointsAndShiftErases) {
  const struct {
    int toolId;
    const char* title;
    int value;
  } cases[] = {{40, "Offset", 1}, {41, "Stop", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toolId);
    RegionScene s(c.toolId);
    EXPECT_EQ(s.tool->GetTitle(), c.title);
    ASSERT_EQ(s.tool->GetParameterObjects().size(), 1u);
    EXPECT_EQ(s.tool->GetParameterObjects()[0].second, s.tool->GetParams());
    const std::vector<int> blank = Codes(s.slab.get());
    ASSERT_EQ(Count(blank, 0), int(blank.size()));

    const int groups = s.runtime.undo->GetGroupCount();
    s.Stroke({{-4, 0}, {-3, 0.5}, {-2, 1}, {-1, 1}, {0, 0.5}});
    EXPECT_GE(s.dabs.size(), 5u);
    s.ExpectLocatorPaint(blank, c.value);
    const std::vector<int> painted = Codes(s.slab.get());
    EXPECT_GT(Count(painted, c.value), 20);
    EXPECT_EQ(s.runtime.undo->GetGroupCount(), groups + 1) << "one step for five dabs";
    EXPECT_EQ(s.runtime.undo->GetUndoText(), "Use Region Tool");

    // Shift erases the part of the mark it crosses, in one more step.
    s.Stroke({{-1, 1}, {0, 0.5}}, 1);
    s.ExpectLocatorPaint(painted, 0);
    const std::vector<int> erased = Codes(s.slab.get());
    EXPECT_LT(Count(erased, c.value), Count(painted, c.value));
    EXPECT_GT(Count(erased, c.value), 0);
    EXPECT_EQ(s.runtime.undo->GetGroupCount(), groups + 2);

    ASSERT_TRUE(s.runtime.undo->Undo());
    EXPECT_EQ(Codes(s.slab.get()), painted);
    ASSERT_TRUE(s.runtime.undo->Undo());
    EXPECT_EQ(Codes(s.slab.get()), blank);
    ASSERT_TRUE(s.runtime.undo->Redo());
    EXPECT_EQ(Codes(s.slab.get()), painted);
  }
}

// While hovering the patch is the surface under the brush, lifted off it, its "Distances" the
// fall-off 1 - d^2 / r^2 (0 beyond r), drawn through 200 green entries transparent at the rim and
// 80 % opaque past 0.3; off the surface it is hidden.  Shift with the wheel steps the diameter by
// two steps, clamped, and the patch follows.
TEST(VolumeOffsetRegionsTool, PatchFadesUnderThePointerAndTheWheelSizesIt) {
  RegionScene s;
  vtkLookupTable* table = s.tool->GetLookupTable();
  ASSERT_EQ(table->GetNumberOfTableValues(), 200);
  double rgba[4];
  table->GetTableValue(0, rgba);
  EXPECT_DOUBLE_EQ(rgba[3], 0.0);
  EXPECT_DOUBLE_EQ(rgba[1], 1.0);
  EXPECT_DOUBLE_EQ(rgba[0], 0.0);
  table->GetTableValue(30, rgba);
  EXPECT_NEAR(rgba[3], 30.0 / 199 / 0.3 * 0.8, 1.0 / 255);  // the table keeps bytes
  table->GetTableValue(60, rgba);
  EXPECT_DOUBLE_EQ(rgba[3], 0.8);
  table->GetTableValue(199, rgba);
  EXPECT_DOUBLE_EQ(rgba[3], 0.8);

  EXPECT_FALSE(s.tool->GetPatchActor()->GetVisibility());
  EXPECT_FALSE(s.tool->GetPatchActor()->GetPickable());
  ASSERT_TRUE(s.Move(2, -3));
  EXPECT_EQ(s.tool->GetTarget(), s.slab.get());
  EXPECT_TRUE(s.tool->GetPatchActor()->GetVisibility());
  Point centre;
  s.pick->GetEventPickPosition(centre.data());
  const auto checkPatch = [&](double r) {
    vtkPolyData* patch = s.tool->GetPatchMesh();
    ASSERT_GT(patch->GetNumberOfPolys(), 0);
    vtkDataArray* distances = patch->GetPointData()->GetArray("Distances");
    ASSERT_NE(distances, nullptr);
    EXPECT_EQ(patch->GetPointData()->GetScalars(), distances);
    double highest = 0;
    int inside = 0;
    for (vtkIdType i = 0; i < patch->GetNumberOfPoints(); ++i) {
      double p[3];
      patch->GetPoint(i, p);
      // The lift along the normal moves top-face points straight up by 0.01.
      const double d2 = (p[0] - centre[0]) * (p[0] - centre[0]) + (p[1] - centre[1]) * (p[1] - centre[1]);
      const double value = distances->GetTuple1(i);
      if (std::abs(std::abs(p[2] - 1) - 0.01) < 1e-4) {
        EXPECT_NEAR(value, std::max(0.0, 1 - d2 / (r * r)), 2e-3) << i;
      }
      EXPECT_GE(value, 0.0);
      highest = std::max(highest, value);
      inside += value > 0;
    }
    EXPECT_GT(highest, 0.9);
    EXPECT_GT(inside, 4);
  };
  checkPatch(1.0);

  EXPECT_FALSE(s.tool->OnMouseWheel(1, 0, s.viewHost.view)) << "the plain wheel zooms";
  EXPECT_TRUE(s.tool->OnMouseWheel(1, 1, s.viewHost.view));
  EXPECT_FLOAT_EQ(s.tool->GetParams()->GetToolSizeValue(), 3.0f);
  checkPatch(1.5);
  for (int i = 0; i < 40; ++i) s.tool->OnMouseWheel(1, 1, s.viewHost.view);
  EXPECT_FLOAT_EQ(s.tool->GetParams()->GetToolSizeValue(), 30.0f);
  for (int i = 0; i < 40; ++i) s.tool->OnMouseWheel(-1, 1, s.viewHost.view);
  EXPECT_FLOAT_EQ(s.tool->GetParams()->GetToolSizeValue(), 0.5f);

  EXPECT_FALSE(s.Move(15, 0)) << "off the surface";
  EXPECT_FALSE(s.tool->GetPatchActor()->GetVisibility());
  EXPECT_EQ(Count(Codes(s.slab.get()), 0), int(Codes(s.slab.get()).size())) << "hovering paints nothing";
}

// Nothing selected, a locked label, a stroke started off the surface, a surface without the
// regions array and a label without a volume: the tool declines or paints nothing, keeps no undo
// step and does not fail.
TEST(VolumeOffsetRegionsTool, BadInputChangesNothing) {
  RegionScene s;
  const std::vector<int> blank = Codes(s.slab.get());
  const int groups = s.runtime.undo->GetGroupCount();

  s.runtime.document->GetSelection().clear();
  EXPECT_FALSE(s.Move(0, 0));
  EXPECT_FALSE(s.Press(0, 0));
  s.Release();
  s.runtime.document->GetSelection() = {s.slab.get()};

  s.slab->SetLocked(true);
  EXPECT_FALSE(s.Move(0, 0));
  EXPECT_FALSE(s.Press(0, 0));
  s.Release();
  s.slab->SetLocked(false);

  // Pressed off the surface, then dragged onto it: no target was hovered, so nothing is painted.
  EXPECT_FALSE(s.Move(15, 0));
  EXPECT_FALSE(s.Press(15, 0));
  EXPECT_FALSE(s.Move(0, 0));
  s.Release();
  EXPECT_EQ(Codes(s.slab.get()), blank);
  EXPECT_EQ(s.runtime.undo->GetGroupCount(), groups);

  // Without "OffsetRegions" the stroke runs but marks nothing and adds no step.
  s.slab->HideOffsetRegions();
  s.Stroke({{0, 0}, {1, 0}});
  EXPECT_EQ(Regions(s.slab.get()), nullptr);
  EXPECT_EQ(s.runtime.undo->GetGroupCount(), groups);

  // A label without a volume has no surface to hover: nothing to pick, nothing shown.
  auto empty = std::make_shared<xVolumeLabel>(QStringLiteral("empty"), 25, s.runtime.document->NextObjectId());
  empty->UpdatePipeline();
  s.runtime.document->GetObjects().push_back(empty);
  s.runtime.document->GetSelection() = {empty.get()};
  EXPECT_FALSE(s.Move(0, 0));
  EXPECT_FALSE(s.Press(0, 0));
  s.Release();
  EXPECT_EQ(s.tool->GetTarget(), nullptr);
  EXPECT_EQ(s.runtime.undo->GetGroupCount(), groups);
}

}  // namespace
