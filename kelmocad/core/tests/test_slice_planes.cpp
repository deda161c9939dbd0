/*
 * Checks a set of three axis-aligned planes: the lookup by index, the reset to a common origin,
 * and what the set lets go of when it is destroyed. The reset test hangs a watch on the planes'
 * modified events; its counter and its verdict at the first event show when the events come
 * relative to the new values. The watch is reached through a raw pointer in the observers, so
 * these are taken off before the next watch is attached to the same set.
 */
#include <gtest/gtest.h>

#include "xSlicePlanes.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts the modified events of the set's planes and, at the first one, checks that all three
// already hold the reset values.
struct ModifiedWatch {
  xSlicePlanes& set;
  std::array<double, 3> origin;
  std::vector<vtkSmartPointer<vtkCallbackCommand>> commands;
  int events = 0;
  bool consistentAtFirst = false;

  ModifiedWatch(xSlicePlanes& planes, const double o[3]) : set(planes), origin{o[0], o[1], o[2]} {
    for (int i = 0; i < xSlicePlanes::NumberOfPlanes; ++i) {
      auto command = vtkSmartPointer<vtkCallbackCommand>::New();
      // The planes' observers keep a bare pointer to this watch, so it must not be copied or moved
      // and must live as long as a plane can still fire.
      command->SetClientData(this);
      command->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
        static_cast<ModifiedWatch*>(self)->OnModified();
      });
      set.GetPlane(i)->AddObserver(vtkCommand::ModifiedEvent, command);
      commands.push_back(command);
    }
  }
  void OnModified() {
    // The old count is tested, so only the first event is examined and later ones are merely
    // counted.
    if (events++ > 0) return;
    consistentAtFirst = true;
    for (int i = 0; i < 3; ++i) {
      const double* n = set.GetPlane(i)->GetNormal();
      const double* o = set.GetPlane(i)->GetOrigin();
      for (int a = 0; a < 3; ++a) {
        consistentAtFirst = consistentAtFirst && n[a] == (a == i ? 1.0 : 0.0) && o[a] == origin[a];
      }
    }
  }
};

}  // namespace

TEST(SlicePlanes, LookupHoldsThreePlanesAndRefusesOtherIndices) {
  xSlicePlanes set;
  EXPECT_EQ(set.GetPlane(-1), nullptr);
  EXPECT_EQ(set.GetPlane(3), nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(set.GetPlane(i), nullptr);
    EXPECT_EQ(set.GetPlane(i), set.Planes[static_cast<size_t>(i)].Get());
    EXPECT_EQ(set.GetPlane(i), set.GetPlane(i));
  }
  EXPECT_NE(set.GetPlane(0), set.GetPlane(1));
}

TEST(SlicePlanes, ResetNotifiesOncePerPlaneAfterAllHoldTheirValuesOrStaysSilent) {
  xSlicePlanes set;
  set.GetPlane(0)->SetNormal(0, 1, 0);
  set.GetPlane(2)->SetOrigin(5, 5, 5);
  const double origin[3] = {1.5, -2.0, 3.25};

  ModifiedWatch silent(set, origin);
  // A silent reset must leave the modification time alone as well, or pipelines that compare times
  // would still see a change.
  const vtkMTimeType before = set.GetPlane(0)->GetMTime();
  set.Reset(origin, false);
  EXPECT_EQ(silent.events, 0);
  EXPECT_EQ(set.GetPlane(0)->GetMTime(), before);
  for (int i = 0; i < 3; ++i) {
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(set.GetPlane(i)->GetNormal()[a], a == i ? 1.0 : 0.0);
      EXPECT_EQ(set.GetPlane(i)->GetOrigin()[a], origin[a]);
    }
  }
  for (int i = 0; i < 3; ++i) set.GetPlane(i)->RemoveAllObservers();

  // With notify: the same values again still give one event per plane, the first only after all
  // three planes hold them.
  set.GetPlane(1)->SetNormal(1, 0, 0);
  ModifiedWatch loud(set, origin);
  set.Reset(origin, true);
  EXPECT_EQ(loud.events, 3);
  EXPECT_TRUE(loud.consistentAtFirst);
  for (int i = 0; i < 3; ++i) set.GetPlane(i)->RemoveAllObservers();
  // The planes already hold these values, and VTK's setters raise nothing for an equal value, so
  // three events here mean the reset raises them itself.
  ModifiedWatch again(set, origin);
  set.Reset(origin, true);
  EXPECT_EQ(again.events, 3);
}

TEST(SlicePlanes, DestructionGivesUpOneReferenceOfEachPlaneAndObject) {
  auto set = std::make_unique<xSlicePlanes>();
  vtkSmartPointer<vtkPlane> heldByView = set->GetPlane(1);
  vtkNew<vtkPlane> extra;
  set->Objects.push_back(extra.Get());
  bool callbackReleased = false;
  // The deleter sets the flag when the last copy of the token goes. After the local copy is
  // dropped, the callback's capture is the last one.
  auto token = std::shared_ptr<int>(new int(0), [&](int* p) {
    callbackReleased = true;
    delete p;
  });
  set->Callback = [token] {};
  token.reset();
  const int viewCount = heldByView->GetReferenceCount();
  const int extraCount = extra->GetReferenceCount();
  set.reset();
  EXPECT_EQ(heldByView->GetReferenceCount(), viewCount - 1);
  EXPECT_EQ(extra->GetReferenceCount(), extraCount - 1);
  EXPECT_TRUE(callbackReleased);
  EXPECT_EQ(heldByView->GetNormal()[1], 1.0);  // still valid for the view
}
