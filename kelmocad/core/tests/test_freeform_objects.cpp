// A reconstruction reaches a freeform tool through an object's property bag: stored under
// "FreeformVisualObjects" as the registered type "xFreeformVisualObjects*", read back as the same
// reconstruction, which answers the objects the tool may edit.  Plain tool data reads nothing.
#include "DocumentTestObjects.h"
#include "xObject.h"
#include "xWidgetData.h"

#include <gtest/gtest.h>

#include <QMetaType>

namespace {

struct SculptingReconstruction : NamingReconstruction {
  SculptingReconstruction() : NamingReconstruction({}) {}
  ObjectList GetFreeformObjects() override { return objects; }
  ObjectList objects;
};

}  // namespace

TEST(FreeformVisualObjects, HandedThroughTheBagAsTheRegisteredType) {
  SculptingReconstruction reconstruction;
  PlainObject crown("crown", 1, 2);
  reconstruction.objects = {&crown};
  EXPECT_NE(QMetaType::type("xFreeformVisualObjects*"), int(QMetaType::UnknownType));

  xObject bag;
  xFreeformVisualObjects* handed = &reconstruction;
  bag.SetProperty("FreeformVisualObjects", QVariant::fromValue(handed));
  const QVariant value = bag.GetProperty("FreeformVisualObjects");
  EXPECT_EQ(value.userType(), QMetaType::type("xFreeformVisualObjects*"));
  xFreeformVisualObjects* read = value.value<xFreeformVisualObjects*>();
  ASSERT_EQ(read, handed);
  EXPECT_EQ(read->GetFreeformObjects(), (std::vector<xVisualObject*>{&crown}));
}

TEST(FreeformVisualObjects, PlainToolDataReadsNothingAndWritesNothing) {
  xWidgetData data;
  QDomDocument doc;
  QDomElement parent = doc.createElement("Tool");
  QDomElement element = doc.createElement("Anything");
  EXPECT_FALSE(data.ReadData(element, nullptr));
  EXPECT_EQ(data.WriteData(doc, parent, nullptr), parent);
  EXPECT_FALSE(parent.hasChildNodes());
}
