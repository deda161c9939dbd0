// Hide all, then Show all, from the object groups panel of a shown planner window whose plan holds
// 50 implants (each with an abutment and a sleeve) and 4 nerves, against one render of all views
// of that scene (the layout manager's Draw and the 3D frame it asks for) in the same run.  The two
// presses should cost no more than about two such renders.  Counter `ratio` is ours / reference
// of the median times.  The reference's 3D view shows its kept image (nothing in it changed);
// `ratio_rendered` compares with the same render whose 3D frame is drawn anew, which the presses
// cannot avoid.  `hide_ms`, `show_ms` and `events_ms` split ours: each press with its redraw of the
// 2D views, then the queued 3D frame; `frames_3d` counts the 3D frames the presses drew (one).
// Needs an X server (run under xvfb-run).

#include "DataFolder.h"
#include "PlannerModule.h"
#include "TGroupWidget.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TRenderWindow.h"
#include "TfrmMainForm.h"

#include "BenchQt.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QWindow>

#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkTriangleFilter.h>

#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kDims[3] = {400, 300, 120};
constexpr double kSpacing[3] = {0.3, 0.3, 0.3};
const int kImplants = benchtiming::Sized(50, 10);
constexpr int kNerves = 4;

void WriteCylinder(const QString& file) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(1.5);
  cylinder->SetHeight(4);
  cylinder->SetResolution(24);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  const QByteArray name = file.toLocal8Bit();
  writer->SetFileName(name.constData());
  writer->Write();
}

// The planner window on a jaw-like volume (a bone band in air), shown with every view.
bool OpenPlanner() {
  const size_t count = size_t(kDims[0]) * size_t(kDims[1]) * size_t(kDims[2]);
  std::vector<short> voxels(count);
  for (int k = 0; k < kDims[2]; ++k)
    for (int j = 0; j < kDims[1]; ++j)
      for (int i = 0; i < kDims[0]; ++i)
        voxels[(size_t(k) * kDims[1] + j) * kDims[0] + i] = short(j > 30 && j < 270 && k > 20 && k < 80 ? 1500 : -1000);
  std::vector<double> positions(size_t(3 * kDims[2]), 0.0);
  for (int k = 0; k < kDims[2]; ++k) positions[size_t(2 * kDims[2] + k)] = k * kSpacing[2];
  const double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (xCreate(voxels.data(), kDims, kSpacing, direction, positions.data(), 700, 2400,
              AppDataFolder().toLocal8Bit().constData(), nullptr, 0, nullptr) != 1 || !frmmainform)
    return false;
  frmmainform->setWindowState(Qt::WindowNoState);
  frmmainform->resize(1600, 1000);
  frmmainform->show();
  QElapsedTimer waited;
  waited.start();
  while (!(frmmainform->windowHandle() && frmmainform->windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  TLayoutManager* manager = frmmainform->tLayoutManager;
  if (!manager) return false;
  manager->currentLayoutType = _LAYOUT_CUSTOM_CPR;
  manager->show3DForCPRLayouts = 1;
  manager->ArrangeWindows();
  QApplication::processEvents();
  return true;
}

bool BuildPlan(const QString& abutment) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const double up[3] = {0, 0, 1};
  for (int n = 0; n < kImplants; ++n) {
    // A grid 10.8 mm apart along the rows: the sleeves, about 12 mm across, touch their neighbours,
    // so the collision recount of a press finds real warnings (a crowded plan, the worst case).
    const double at[3] = {40.0 + (n % 10) * 36, 40.0 + (n / 10) * 50, 60};
    TImplant* implant = items->AddImplantAtPoint(at, up);
    if (!implant) return false;
    implant->SetName(QString::number(n + 1));
    implant->SetAbutmentSTLFile(abutment);
    implant->SetAbutmentVisible(1);
    implant->SetSleeveName(QStringLiteral("S1"));
    implant->SetSleeveVisible(1);
  }
  for (int n = 0; n < kNerves; ++n) {
    auto* nerve = dynamic_cast<TNerve*>(items->AddObject(_NERVE, n % 2 ? _RIGHT_NERVE : _LEFT_NERVE));
    if (!nerve || !nerve->AllocatePoint() || !nerve->AllocatePoint()) return false;
    nerve->SetName(QStringLiteral("Nerve %1").arg(n + 1));
  }
  frmmainform->OnChangeItemCount(1);
  return true;
}

void BM_GroupHideAllShowAll(benchmark::State& state) {
  QTemporaryDir folder;
  const QString abutment = folder.filePath("abutment.stl");
  WriteCylinder(abutment);
  if (!OpenPlanner() || !BuildPlan(abutment)) {
    state.SkipWithError("no planner scene");
    delete frmmainform;
    return;
  }
  frmmainform->showGroupWidget();
  TGroupWidget* group = frmmainform->GetGroupWidget();
  if (!group) {
    state.SkipWithError("no groups panel");
    delete frmmainform;
    return;
  }
  TLayoutManager* manager = frmmainform->tLayoutManager;
  QApplication::processEvents();

  std::vector<double> frames, ours, reference, rendered, hideSeconds, showSeconds, eventSeconds;
  benchtiming::RunAlternating(
      state,
      [&] {
        TRenderWindow* window3D = manager->GetRenderWindow(false);
        const int framesBefore = window3D ? window3D->GetFrameCount() : 0;
        const auto start = Clock::now();
        group->HideAllButton()->click();
        const auto hidden = Clock::now();
        group->ShowAllButton()->click();
        const auto shown = Clock::now();
        QApplication::processEvents();
        const auto end = Clock::now();
        hideSeconds.push_back(Seconds(start, hidden));
        showSeconds.push_back(Seconds(hidden, shown));
        eventSeconds.push_back(Seconds(shown, end));
        frames.push_back(window3D ? window3D->GetFrameCount() - framesBefore : 0);
        return Seconds(start, end);
      },
      [&] {
        // The 3D view shows its kept image when nothing in it changed; the second run draws the
        // 3D frame anew, as ours must after the presses changed what it shows.
        const auto start = Clock::now();
        manager->Draw();
        QApplication::processEvents();
        const auto kept = Clock::now();
        if (TRenderWindow* window = manager->GetRenderWindow(false)) window->GetRenderer()->Modified();
        const auto renderStart = Clock::now();
        manager->Draw();
        QApplication::processEvents();
        rendered.push_back(Seconds(renderStart, Clock::now()));
        return Seconds(start, kept);
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["rendered_reference_ms"] = 1000.0 * benchtiming::Median(rendered);
  state.counters["ratio_rendered"] = benchtiming::Median(ours) / benchtiming::Median(rendered);
  // Of ours: each press (its redraw of the 2D views included) and the queued work after them (the
  // 3D frame).
  state.counters["hide_ms"] = 1000.0 * benchtiming::Median(hideSeconds);
  state.counters["show_ms"] = 1000.0 * benchtiming::Median(showSeconds);
  state.counters["events_ms"] = 1000.0 * benchtiming::Median(eventSeconds);
  state.counters["frames_3d"] = benchtiming::Median(frames);
  delete frmmainform;
}

BENCHMARK(BM_GroupHideAllShowAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(15));

}  // namespace

// The collision warnings of so many implants answer themselves.
int main(int argc, char** argv) { return benchqt::RunBenchmarksAnsweringBoxes(argc, argv); }
