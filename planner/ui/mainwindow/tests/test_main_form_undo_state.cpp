// Undo and Redo bring the planning back as it was: after every edit the saved state of the
// collections (their project store), the volume's voxels and the project files written then
// (".pr" without its screenshot, ".prinfo", ".stlinfo") are kept; undoing every step gives back
// each earlier state in turn, byte for byte, and redoing every step each later one.
#include "CXml.h"
#include "../../tests/PlannerHost.h"
#include "TImplant.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// What a project keeps of the planning: the collections' store and the voxels, and the bytes of
// the project files.
struct PlanState {
  QByteArray items;
  std::vector<short> voxels;
  QByteArray store, voxelFile, itemsFile;
  int undoIndex = -1;
  QString step;
};

// Whether an item is open for editing follows the tool in use, not the plan's edits.
QByteArray WithoutEditingMarks(const QByteArray& bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const QByteArray& line) { return line.contains("<ENABLED "); }),
              lines.end());
  return lines.join('\n');
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The project written into a folder of its own (no overwrite question), its ".pr" with the
// window's picture taken out: that follows the screen, not the plan.
void SaveProject(const QString& folder, PlanState& state) {
  frmmainform->projectsFolder = folder;
  ASSERT_EQ(frmmainform->WriteProjectFiles("plan"), 1);
  CXml store;
  ASSERT_EQ(store.LoadFromFile(folder + "plan.pr"), 0);
  ASSERT_TRUE(store.HasTag("PROJECT_SCREENSHOT"));
  store.SetStringData("PROJECT_SCREENSHOT", "");
  store.SaveToData(state.store);
  state.store = WithoutEditingMarks(state.store);
  state.voxelFile = ReadAll(folder + "plan.prinfo");
  state.itemsFile = WithoutEditingMarks(ReadAll(folder + "plan.stlinfo"));
}

PlanState Capture(const QString& folder) {
  PlanState state;
  CXml store;
  frmmainform->GetItem3DCollection()->SaveToXML(&store, "ITEMS3D::");
  frmmainform->GetItem2DCollection()->SaveToXML(&store, "ITEMS2D::");
  store.SaveToData(state.items);
  state.items = WithoutEditingMarks(state.items);
  const TRawData& volume = *frmmainform->RawData();
  state.voxels.assign(volume.GetVoxelBuffer(), volume.GetVoxelBuffer() + volume.GetVoxelCount());
  state.undoIndex = frmmainform->UndoIndex();
  SaveProject(folder, state);
  return state;
}

// The first lines where two stores differ, for the failure message.
QString FirstDifference(const QByteArray& a, const QByteArray& b) {
  const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
  for (int i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const QByteArray x = i < la.size() ? la[i] : QByteArray("<none>");
    const QByteArray y = i < lb.size() ? lb[i] : QByteArray("<none>");
    if (x != y) {
      QByteArray context;
      for (int j = std::max(0, i - 6); j < i; ++j) context += la[j].left(120) + "\n";
      return QString::fromUtf8(context + x.left(200) + "\n  vs\n" + y.left(200));
    }
  }
  return QString();
}

class MainFormUndoState : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
    items = frmmainform->GetItem3DCollection();
    ASSERT_NE(items, nullptr);
    axial = frmmainform->GetSliceView(0);
    ASSERT_NE(axial, nullptr);
    states.push_back(Capture(NextFolder()));
  }
  void TearDown() override { delete frmmainform; }

  QPoint At(const double world[3]) const {
    double s[2];
    axial->WorldToScreen(world, s);
    return QPoint(int(std::lround(s[0])), int(std::lround(s[1])));
  }
  QPoint Centre() const {
    double centre[3];
    axial->GetOrigin(centre);
    return At(centre);
  }
  void Click(const QPoint& p) const {
    QTest::mousePress(axial, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(axial, Qt::LeftButton, Qt::NoModifier, p);
    QApplication::processEvents();
  }
  // One edit: it must add exactly one closed step; the state after it is kept.
  void Edit(const QString& name, const std::function<void()>& edit) {
    const int before = frmmainform->UndoIndex();
    const int closed = frmmainform->ClosedUndoSteps();
    edit();
    QApplication::processEvents();
    ASSERT_EQ(frmmainform->UndoIndex(), before + 1) << name.toStdString();
    ASSERT_EQ(frmmainform->ClosedUndoSteps(), closed + 1) << name.toStdString();
    states.push_back(Capture(NextFolder()));
    states.back().step = name;
  }
  // In a bracket as every editing command opens one.
  static void Bracketed(TUndoObject* object, const QString& text, int created,
                        const std::function<void()>& change) {
    const int index = frmmainform->StartUndoOperation(object, text, 0);
    change();
    frmmainform->EndUndoOperation(index, created);
  }
  QString NextFolder() {
    const QString folder = projects.path() + "/" + QString::number(saves++) + "/";
    QDir().mkpath(folder);
    return folder;
  }
  static void ExpectSame(const PlanState& now, const PlanState& then) {
    EXPECT_EQ(now.undoIndex, then.undoIndex);
    EXPECT_TRUE(now.items == then.items) << FirstDifference(now.items, then.items).toStdString();
    EXPECT_TRUE(now.voxels == then.voxels);
    EXPECT_TRUE(now.store == then.store) << ".pr: " << FirstDifference(now.store, then.store).toStdString();
    EXPECT_TRUE(now.voxelFile == then.voxelFile) << ".prinfo differs";
    EXPECT_TRUE(now.itemsFile == then.itemsFile)
        << ".stlinfo: " << FirstDifference(now.itemsFile, then.itemsFile).toStdString();
  }
  // Undo every step, then redo every step: each state comes back in turn.
  void ExpectUndoThenRedoRestoreEveryState() {
    ASSERT_LE(frmmainform->UndoCount(), TfrmMainForm::kUndoListLimit);
    vltest::MessageRecorder boxes;
    for (size_t k = states.size() - 1; k > 0; --k) {
      frmmainform->Undo();
      QApplication::processEvents();
      SCOPED_TRACE("undo of " + states[k].step.toStdString());
      ExpectSame(Capture(NextFolder()), states[k - 1]);
    }
    for (size_t k = 1; k < states.size(); ++k) {
      frmmainform->Redo();
      QApplication::processEvents();
      SCOPED_TRACE("redo of " + states[k].step.toStdString());
      ExpectSame(Capture(NextFolder()), states[k]);
    }
    EXPECT_TRUE(boxes.Messages().empty());
  }

  std::unique_ptr<vltest::PlannerHost> host;
  TItem3DCollection* items = nullptr;
  TWidget2D* axial = nullptr;
  std::vector<PlanState> states;
  QTemporaryDir projects;
  int saves = 0;
};

TEST_F(MainFormUndoState, CurveNerveImplantDeletionAndFilterComeBackStepByStep) {
  const QPoint c = Centre();
  frmmainform->GetPlanAction("Lower Jaw")->trigger();
  frmmainform->GetPlanAction("Panoramic Curve")->trigger();
  Edit("Add CPR Point 1", [&] { Click(c + QPoint(-80, -60)); });
  Edit("Add CPR Point 2", [&] { Click(c + QPoint(0, -120)); });
  Edit("Add CPR Point 3", [&] { Click(c + QPoint(80, -60)); });
  frmmainform->GetPlanAction("Panoramic Curve")->trigger();

  frmmainform->GetPlanAction("Nerve")->trigger();
  // Far enough from the implant that its nerve warning never colours the nerve.
  Edit("Add Nerve Point 1", [&] { Click(c + QPoint(-60, 150)); });
  Edit("Add Nerve Point 2", [&] { Click(c + QPoint(60, 150)); });
  frmmainform->GetPlanAction("Nerve")->trigger();

  frmmainform->GetPlanAction("Implant")->trigger();
  Edit("Add Implant", [&] { Click(c); });
  auto* implant = dynamic_cast<TImplant*>(items->FindItemOfType(_IMPLANT));
  ASSERT_NE(implant, nullptr);
  Edit("Move Object", [&] {
    Bracketed(implant, "Move Object", 0, [&] {
      double origin[3];
      implant->GetOrigin(origin);
      origin[0] += 3.5;
      origin[2] -= 1.25;
      implant->SetPosition(origin);
    });
  });
  Edit("Rotate Object", [&] { Bracketed(implant, "Rotate", 0, [&] { implant->RotateAboutAxis(30); }); });
  Edit("Delete Object", [&] {
    Bracketed(implant, "Delete Object", 1, [&] { items->DeleteItemByPointer(implant); });
  });
  ASSERT_EQ(items->FindItemOfType(_IMPLANT), nullptr);
  Edit("Median Filter", [&] { frmmainform->GetVolumeMenuAction("Median Filter")->trigger(); });
  ExpectUndoThenRedoRestoreEveryState();
}

// Six steps of one implant: twelve snapshots, more than a ring of ten held.
TEST_F(MainFormUndoState, SixEditsOfOneImplantComeBackStepByStep) {
  frmmainform->GetPlanAction("Implant")->trigger();
  Edit("Add Implant", [&] { Click(Centre()); });
  auto* implant = dynamic_cast<TImplant*>(items->FindItemOfType(_IMPLANT));
  ASSERT_NE(implant, nullptr);
  for (int i = 1; i <= 6; ++i) {
    Edit("Edit " + QString::number(i), [&] {
      Bracketed(implant, "Move Object", 0, [&] {
        double origin[3];
        implant->GetOrigin(origin);
        origin[i % 3] += 1.5 * i;
        implant->SetPosition(origin);
        implant->RotateAboutAxis(10.0 * i);
        if (i == 4) {
          const double direction[3] = {0.2, 0.1, 1.0};
          implant->PlaceAlong(origin, direction);
        }
      });
    });
  }
  ExpectUndoThenRedoRestoreEveryState();
}

}  // namespace
