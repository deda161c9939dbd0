// The pair sets of the contact colouring and the computation that holds them: which labels are
// coloured again after an event (and in which order), removal, blocking, the settings' events,
// and the hand-over of a new set switching the old set's objects off.

#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshLabelFixtures.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <map>

namespace {

struct Listener : IxComputeContactEvent {
  int events = 0;
  bool enabled = false, option = false;
  float distance = 0;
  void OnComputeContactChanged(IxComputeContactEvent*, bool on, bool only, float d) override {
    ++events;
    enabled = on, option = only, distance = d;
  }
};

struct PairsTest : ::testing::Test {
  CADRuntimeFixture runtime;
  xComputeContact contact{true};
  Listener listener;
  // a, b and c in a row 8 apart (radius 5: neighbours overlap), d far off.
  std::map<char, std::shared_ptr<xMeshLabel>> labels;
  void SetUp() override {
    int id = 1;
    for (char name : {'a', 'b', 'c', 'd'}) {
      auto label = std::make_shared<xMeshLabel>(QString(name), 2, id, SphereMesh(5, 16), false);
      label->SetListPosition(id - 1);
      labels[name] = label;
      runtime.document->GetObjects().push_back(label);
      Move(name, name == 'd' ? 100 : 8 * (id - 1));
      ++id;
    }
    contact.SetEnabled(true);  // as a step showing contacts does, before anyone listens
    runtime.mode->xComputeContactSource::AddListener(&listener);
  }
  void TearDown() override {
    runtime.mode->xComputeContactSource::RemoveListener(&listener);
    contact.SetContactSource(nullptr, false);
  }
  void Move(char name, double x) {
    vtkNew<vtkTransform> t;
    t->Translate(x, 0, 0);
    labels[name]->SetTransform(t->GetMatrix());
  }
  xMeshLabel* L(char name) { return labels[name].get(); }
  vtkDoubleArray* Distances(char name) {
    return vtkDoubleArray::SafeDownCast(L(name)->GetMesh()->GetPointData()->GetArray("Distance"));
  }
  vtkMTimeType Stamp(char name) { return Distances(name) ? Distances(name)->GetMTime() : 0; }
  double Min(char name) {
    double lo = 1e9;
    for (vtkIdType i = 0; i < Distances(name)->GetNumberOfValues(); ++i) lo = std::min(lo, Distances(name)->GetValue(i));
    return lo;
  }
  // a against b, c against a and b.
  std::shared_ptr<xContactPairs> MakeSet() {
    auto set = std::make_shared<xContactPairs>();
    set->AddPair(L('a'), L('b'));
    set->AddPair(L('c'), L('a'));
    set->AddPair(L('c'), L('b'));
    return set;
  }
};

}  // namespace

TEST_F(PairsTest, KeysAndPartnersKeepOneEntryEach) {
  xContactPairs set;
  set.AddPair(nullptr, L('a'));
  set.AddPair(L('a'), nullptr);
  EXPECT_TRUE(set.IsEmpty());
  set.AddPair(L('c'), L('a'));
  set.AddPair(L('a'), L('b'));
  set.AddPair(L('a'), L('b'));
  ASSERT_EQ(set.GetKeys().size(), 2);
  EXPECT_EQ(set.GetKeys()[0].first, 1) << "ordered by id";
  EXPECT_EQ(set.GetPartners(set.GetKeys()[0]).size(), 1);

  set.AddPair(L('b'), L('a'));
  set.RemoveObject(1);
  ASSERT_EQ(set.GetKeys().size(), 2) << "a is no key any more; b and c stay without partners";
  for (const auto& key : set.GetKeys()) EXPECT_TRUE(set.GetPartners(key).isEmpty());
}

TEST_F(PairsTest, AnEventColoursTheChangedKeyFirstThenTheKeysThatHaveItAsPartner) {
  const auto set = MakeSet();
  struct Case {
    char changed;
    const char* expected;  // keys coloured, in order
  };
  // a is a key and c's partner; b only a partner; c only a key; d neither.
  for (const Case& c : {Case{'a', "ac"}, Case{'b', "ac"}, Case{'c', "c"}, Case{'d', ""}, Case{0, "ac"}}) {
    SCOPED_TRACE(c.changed);
    std::string got;
    for (const auto& key : set->KeysToColour(c.changed ? L(c.changed) : nullptr)) got += key.second->GetName().toStdString();
    EXPECT_EQ(got, c.expected);
  }

  // Through the computation: moving b colours a and c again, moving d nothing.
  contact.SetContactSource(set, true);
  EXPECT_TRUE(L('a')->GetComputeContacts());
  EXPECT_FALSE(L('b')->GetComputeContacts()) << "a partner only is not coloured";
  ASSERT_NE(Distances('a'), nullptr);
  EXPECT_NEAR(Min('a'), -2.0, 0.2);
  EXPECT_NEAR(Min('c'), -2.0, 0.2) << "c against a and b: the nearer one wins";
  const vtkMTimeType a0 = Stamp('a'), c0 = Stamp('c');
  Move('d', 120);
  EXPECT_EQ(Stamp('a'), a0);
  EXPECT_EQ(Stamp('c'), c0);
  Move('b', 30);
  EXPECT_GT(Stamp('a'), a0);
  EXPECT_GT(Stamp('c'), c0);
  EXPECT_EQ(Min('a'), contact.GetSearchRange()) << "b moved out of reach";
  EXPECT_EQ(Distances('b'), nullptr);
}

TEST_F(PairsTest, RemovingAnObjectDropsItBeforeTheColoursAreComputed) {
  contact.SetContactSource(MakeSet(), true);
  EXPECT_NEAR(Min('c'), -2.0, 0.2);
  const vtkMTimeType c0 = Stamp('c');
  auto& objects = runtime.document->GetObjects();
  objects.erase(objects.begin());  // a
  runtime.state->FireObjectsChanged(nullptr, kObjectDeleted, 1);
  for (const auto& key : contact.GetContactSource()->GetKeys()) {
    EXPECT_NE(key.first, 1);
    EXPECT_FALSE(contact.GetContactSource()->GetPartners(key).contains(1));
  }
  EXPECT_GT(Stamp('c'), c0) << "coloured again, now against b alone";
  EXPECT_NEAR(Min('c'), -2.0, 0.2);
}

TEST_F(PairsTest, BlockingAndTheSettingsEvents) {
  contact.SetContactSource(MakeSet(), false);
  EXPECT_FALSE(L('a')->GetComputeContacts());

  contact.SetBlocked(true);
  contact.SetEnabled(&listener, false);
  EXPECT_TRUE(contact.IsEnabled()) << "ignored while blocked";
  EXPECT_EQ(listener.events, 0);
  Move('b', 9);
  EXPECT_EQ(Distances('a'), nullptr) << "nothing computed while blocked";
  contact.SetBlocked(false);
  EXPECT_TRUE(L('a')->GetComputeContacts()) << "lifting the block colours the set";
  ASSERT_NE(Distances('a'), nullptr);

  // The current value fires nothing but still switches the set's objects.
  L('a')->SetComputeContacts(false);
  contact.SetEnabled(nullptr, true);
  EXPECT_EQ(listener.events, 0);
  EXPECT_TRUE(L('a')->GetComputeContacts());
  contact.SetEnabled(nullptr, false);
  EXPECT_EQ(listener.events, 1);
  EXPECT_FALSE(listener.enabled);
  EXPECT_FALSE(L('a')->GetComputeContacts());

  // Distance: the stored value does nothing; a new one fires even while off.
  contact.SetDistance(nullptr, 1.0f);
  EXPECT_EQ(listener.events, 1);
  contact.SetDistance(nullptr, 2.5f);
  EXPECT_EQ(listener.events, 2);
  EXPECT_EQ(listener.distance, 2.5f);
  EXPECT_EQ(contact.GetSearchRange(), 3.5f);
  contact.SetIntersectionsOnly(nullptr, true);
  EXPECT_EQ(listener.events, 3);
  EXPECT_TRUE(listener.option);
  // The sender hears nothing of its own change.
  contact.SetIntersectionsOnly(&listener, false);
  EXPECT_EQ(listener.events, 3);
}

TEST_F(PairsTest, HandingOverANewSetSwitchesTheOldSetsObjectsOff) {
  contact.SetContactSource(MakeSet(), true);
  EXPECT_TRUE(L('a')->GetComputeContacts());
  // The same objects in the new set: off first, and with recompute false they stay off.
  contact.SetContactSource(MakeSet(), false);
  EXPECT_FALSE(L('a')->GetComputeContacts());
  EXPECT_FALSE(L('c')->GetComputeContacts());
  contact.SetEnabled(nullptr, true);
  EXPECT_TRUE(L('c')->GetComputeContacts());

  // A set the step still holds is not switched off by the hand-over.
  auto kept = MakeSet();
  contact.SetContactSource(kept, true);
  contact.SetContactSource(nullptr, false);
  EXPECT_TRUE(L('a')->GetComputeContacts());
  kept.reset();
  EXPECT_FALSE(L('a')->GetComputeContacts());
}
