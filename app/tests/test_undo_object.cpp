#include "TUndoObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A subclass that keeps its own snapshot table, as the planning objects do.
class RingCounter : public TUndoObject {
 public:
  int value = 0;
  int SaveUndoState(int objectCreated) override {
    TUndoObject::SaveUndoState(objectCreated);
    snapshots[undoIndex] = value;
    return undoIndex;
  }
  int RestoreUndoState(int index) override {
    value = snapshots[index];
    return 1;
  }
  void MarkDeleted() { deleted = 1; }

 private:
  int snapshots[kUndoRingSize] = {};
};

TEST(UndoObject, BaseRingAdvancesButStoresNothing) {
  TUndoObject object;
  EXPECT_EQ(object.GetUndoIndex(), -1);
  EXPECT_EQ(object.IsDeleted(), 0);
  EXPECT_EQ(object.SaveUndoState(0), -1);
  EXPECT_EQ(object.GetUndoIndex(), 0);
  for (int i = 0; i < 10; ++i) object.SaveUndoState(1);
  EXPECT_EQ(object.GetUndoIndex(), 0);  // ten more saves wrap around to slot 0

  for (int index : {-1, 0, 5, 9, 42}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(object.RestoreUndoState(index), -1);
    EXPECT_EQ(object.GetUndoIndex(), 0);
  }
}

TEST(UndoObject, SubclassRingOverwritesTheOldestSlot) {
  RingCounter counter;
  std::vector<int> usedSlots;
  for (int v = 1; v <= 11; ++v) {
    counter.value = v;
    usedSlots.push_back(counter.SaveUndoState(0));
  }
  EXPECT_EQ(usedSlots.front(), 0);
  EXPECT_EQ(usedSlots[9], 9);
  EXPECT_EQ(usedSlots.back(), 0);  // the eleventh save reuses the first slot
  counter.value = 0;
  EXPECT_EQ(counter.RestoreUndoState(0), 1);
  EXPECT_EQ(counter.value, 11);
  EXPECT_EQ(counter.RestoreUndoState(5), 1);
  EXPECT_EQ(counter.value, 6);
  counter.MarkDeleted();
  EXPECT_EQ(counter.IsDeleted(), 1);
}

TEST(UndoObject, DestructionNotifiesOnceWithTheObject) {
  std::vector<TUndoObject*> seen;
  auto previous = TUndoObject::SetUndoInformationHandler([&](TUndoObject* o) { seen.push_back(o); });
  auto object = std::make_unique<RingCounter>();
  TUndoObject* address = object.get();
  object.reset();
  TUndoObject::SetUndoInformationHandler(std::move(previous));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.front(), address);
}

}  // namespace
