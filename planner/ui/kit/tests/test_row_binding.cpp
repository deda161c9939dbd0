// Row widgets bound to objects that other code destroys: the binding answers null for a gone
// object without touching it (the sanitizer tree runs this too), hands the owner's lookup only
// live addresses, and a widget tagged with the bare address property goes through the lookup.

#include "TRowBinding.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include <memory>
#include <set>
#include <vector>

namespace {

// An owner that holds some objects and answers only for those.
struct Owner {
  std::vector<std::unique_ptr<QObject>> held;
  std::vector<const void*> asked;
  vl::kit::RowObjectLookup Lookup() {
    return [this](const void* address) -> QObject* {
      asked.push_back(address);
      for (const auto& object : held)
        if (object.get() == address) return object.get();
      return nullptr;
    };
  }
};

TEST(RowBinding, AnObjectDestroyedSinceBindingIsNull) {
  Owner owner;
  owner.held.push_back(std::make_unique<QObject>());
  owner.held.push_back(std::make_unique<QObject>());
  QObject first, second;
  vl::kit::BindRowObject(&first, owner.held[0].get(), 3);
  vl::kit::BindRowObject(&second, owner.held[1].get(), 4);
  EXPECT_EQ(first.property("rowNum").toInt(), 3);
  EXPECT_EQ(vl::kit::BoundRowObject(&first, owner.Lookup()), owner.held[0].get());

  owner.held.erase(owner.held.begin());  // destroyed elsewhere
  owner.asked.clear();
  EXPECT_EQ(vl::kit::BoundRowObject(&first, owner.Lookup()), nullptr);
  EXPECT_TRUE(owner.asked.empty());  // a gone object is not even offered to the owner
  EXPECT_EQ(vl::kit::BoundRowObject(&second, owner.Lookup()), owner.held[0].get());
}

TEST(RowBinding, TheOwnerDecidesWhatIsLive) {
  Owner owner;
  QObject released;  // alive, but the owner no longer lists it
  QObject widget;
  vl::kit::BindRowObject(&widget, &released, 0);
  EXPECT_EQ(vl::kit::BoundRowObject(&widget, owner.Lookup()), nullptr);

  // Rebinding replaces the guard: the widget follows its new object only.
  owner.held.push_back(std::make_unique<QObject>());
  vl::kit::BindRowObject(&widget, owner.held[0].get(), 1);
  EXPECT_EQ(widget.findChildren<QObject*>().size(), 1);
  EXPECT_EQ(vl::kit::BoundRowObject(&widget, owner.Lookup()), owner.held[0].get());
}

TEST(RowBinding, ABareAddressIsOnlyComparedByTheOwner) {
  Owner owner;
  owner.held.push_back(std::make_unique<QObject>());
  QObject tagged, stale, untagged;
  tagged.setProperty("objectPointer", QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(owner.held[0].get())));
  {
    auto gone = std::make_unique<QObject>();
    stale.setProperty("objectPointer", QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(gone.get())));
  }
  EXPECT_EQ(vl::kit::BoundRowObject(&tagged, owner.Lookup()), owner.held[0].get());
  EXPECT_EQ(vl::kit::BoundRowObject(&stale, owner.Lookup()), nullptr);
  EXPECT_EQ(vl::kit::BoundRowObject(&untagged, owner.Lookup()), nullptr);
  EXPECT_EQ(vl::kit::BoundRowObject(nullptr, owner.Lookup()), nullptr);
  EXPECT_EQ(vl::kit::BoundRowObject(&tagged, {}), nullptr);
}

}  // namespace
