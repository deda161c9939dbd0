// The object tree's groups: unarranged objects under their kinds' names first, then one group per
// reconstruction with the headings it names.
#include "CADRuntimeFixture.h"
#include "DocumentTestObjects.h"
#include "xCADKinds.h"
#include "xReconstructionObjectsGroup.h"
#include "xUnarrangedObjectsGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A group as "heading:names;heading:names".
std::string Show(const xObjectsGroup& group) {
  std::string s;
  for (const auto& entry : group.GetEntries()) {
    s += (s.empty() ? "" : ";") + entry.name.toStdString() + ":";
    // Names under one heading run together without a separator, so "Bone 0Bone 1" stands for two
    // objects. Tags are left out and need their own check.
    for (const auto& held : entry.objects) s += held.first->GetName().toStdString();
  }
  return s;
}

// Each test gets its own runtime. The reference is initialised from it, so runtime must stay
// declared before doc.
struct ObjectGroups : ::testing::Test {
  xVisualObject* Add(const char* name, int kind) {
    auto object = std::make_shared<PlainObject>(name, kind, doc.NextObjectId());
    doc.GetObjects().push_back(object);
    // The pointer is borrowed: it stays valid because the document's list shares ownership after
    // the local pointer goes.
    return object.get();
  }
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
};

TEST_F(ObjectGroups, WithoutReconstructionsOneGroupByKindName) {
  EXPECT_TRUE(doc.GetObjectGroups().empty());
  Add("a", 0);
  Add("b", 2);
  Add("c", 47);
  Add("d", 26);
  Add("Bone 0", 45);
  Add("Tooth 3", 46);
  // Added after the tooth, yet expected beside Bone 0: objects are collected by heading, not by
  // runs of equal kinds.
  Add("Bone 1", 45);
  const auto groups = doc.GetObjectGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_NE(dynamic_cast<xUnarrangedObjectsGroup*>(groups[0].get()), nullptr);
  // Kinds without a display name still get a heading of their own (an empty one would pass in the
  // tree for the group above it), and the process-wide name table is left as it was.
  EXPECT_EQ(Show(*groups[0]), "Model:ac;Crown:b;Unspecified:d;Bone:Bone 0Bone 1;Tooth:Tooth 3")
      << "kinds 0 and 47 share a name";
  for (int kind : {26, 45, 46}) EXPECT_EQ(GetObjectKindNames().count(kind), 0u) << kind;
}

TEST_F(ObjectGroups, ReconstructionsHoldTheirObjects) {
  xVisualObject* a = Add("a", 0);
  xVisualObject* b = Add("b", 2);
  xVisualObject* c = Add("c", 2);
  xVisualObject* d = Add("d", 3);
  auto* first = doc.AddReconstruction(std::make_unique<NamingReconstruction>(
      xObjectsGroup::Entries{{"Imported", {{a, 7}}}, {"Created", {{b, 1}, {c, 1}}}}));
  auto* second =
      doc.AddReconstruction(std::make_unique<NamingReconstruction>(xObjectsGroup::Entries{{"Created", {{c, 1}}}}));

  // Three groups come from two reconstructions plus the unarranged one, which holds d because
  // neither reconstruction names it.
  auto groups = doc.GetObjectGroups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(Show(*groups[0]), "Crown Bottom:d") << "the unarranged group first";
  EXPECT_EQ(Show(*groups[1]), "Imported:a;Created:bc");
  EXPECT_EQ(Show(*groups[2]), "Created:c") << "named twice: in both, not unarranged";
  // Casting to a reference throws on a wrong type, so the test fails there instead of calling
  // through a null pointer.
  EXPECT_EQ(dynamic_cast<xReconstructionObjectsGroup&>(*groups[1]).GetReconstruction(), first);
  EXPECT_EQ(dynamic_cast<xReconstructionObjectsGroup&>(*groups[2]).GetReconstruction(), second);
  EXPECT_EQ(groups[1]->GetObjects("Imported"), (xObjectsGroup::Objects{{a, 7}})) << "tags pass through";
  EXPECT_TRUE(groups[1]->GetObjects("Other").empty());

  doc.DeleteObject(d, false);
  // Fetched again because the earlier list was built while d was still in the document. With d
  // gone, a, b and c are each named by a reconstruction, so index 0 is now a reconstruction's
  // group.
  groups = doc.GetObjectGroups();
  ASSERT_EQ(groups.size(), 2u) << "every object arranged: no empty unarranged group";
  EXPECT_NE(dynamic_cast<xReconstructionObjectsGroup*>(groups[0].get()), nullptr);
}

TEST(ObjectsGroup, AnObjectIsHeldOncePerGroup) {
  PlainObject a("a", 0, 1), b("b", 0, 2);
  xObjectsGroup group;
  // The first heading an object is added under wins. The second call for a is dropped along with
  // its tag 2, and b stays under Second although First already exists when it is offered there.
  group.AddObject("First", &a, 1);
  group.AddObject("Second", &a, 2);
  group.AddObject("Second", &b, 3);
  group.AddObject("First", &b, 4);
  EXPECT_EQ(Show(group), "First:a;Second:b");
  EXPECT_TRUE(group.Contains(&b));
}

}  // namespace
