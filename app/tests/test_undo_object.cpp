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
  for (int i = 0; i < TUndoObject::kUndoRingSize; ++i) object.SaveUndoState(1);
  EXPECT_EQ(object.GetUndoIndex(), 0);  // a ring's worth of saves wraps around to slot 0

  for (int index : {-1, 0, 5, 19, 42}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(object.RestoreUndoState(index), -1);
    EXPECT_EQ(object.GetUndoIndex(), 0);
  }
}

TEST(UndoObject, SubclassRingOverwritesTheOldestSlot) {
  RingCounter counter;
  constexpr int ring = TUndoObject::kUndoRingSize;
  std::vector<int> usedSlots;
  for (int v = 1; v <= ring + 1; ++v) {
    counter.value = v;
    usedSlots.push_back(counter.SaveUndoState(0));
  }
  EXPECT_EQ(usedSlots.front(), 0);
  EXPECT_EQ(usedSlots[ring - 1], ring - 1);
  EXPECT_EQ(usedSlots.back(), 0);  // the save after a full ring reuses the first slot
  counter.value = 0;
  EXPECT_EQ(counter.RestoreUndoState(0), 1);
  EXPECT_EQ(counter.value, ring + 1);
  EXPECT_EQ(counter.RestoreUndoState(5), 1);
  EXPECT_EQ(counter.value, 6);
  counter.MarkDeleted();
  EXPECT_EQ(counter.IsDeleted(), 1);
}

// Twice the main window's ten steps of two snapshots each; every save stamps its slot anew, so
// a step can tell a slot reused since it was saved.
TEST(UndoObject, EverySaveStampsItsSlotAnew) {
  static_assert(TUndoObject::kUndoRingSize == 20, "two snapshots for each of ten undo steps");
  RingCounter a;
  RingCounter b;
  EXPECT_EQ(a.GetUndoStamp(0), 0u);
  const int slot = a.SaveUndoState(0);
  const quint64 first = a.GetUndoStamp(slot);
  EXPECT_NE(first, 0u);
  b.SaveUndoState(0);
  EXPECT_NE(b.GetUndoStamp(0), first);  // unique across objects too
  for (int i = 0; i < TUndoObject::kUndoRingSize; ++i) a.SaveUndoState(0);
  EXPECT_EQ(a.GetUndoIndex(), slot);
  EXPECT_NE(a.GetUndoStamp(slot), first);
  EXPECT_EQ(a.GetUndoStamp(-1), 0u);
  EXPECT_EQ(a.GetUndoStamp(TUndoObject::kUndoRingSize), 0u);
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
