// A volume label's impression shapes: written in "ImpressionShapes" only when there are any, each
// read back as a record of its own that is finished after its keys.
#include "xLoadProject.h"
#include "xSaveProject.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

namespace {

QDomElement Written(xVolumeLabel& label, QDomDocument& doc, xSaveProject& save) {
  QDomElement root = doc.createElement("Varnolith");
  doc.appendChild(root);
  return label.WriteData(doc, root, &save);
}

}  // namespace

TEST(ImpressionShapes, WrittenOnlyWhenPresentAndReadBack) {
  const int dims[3] = {2, 2, 2};
  const double spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
  xVolumeLabel plain("model", 20, 1);
  plain.SetGrid(dims, spacing, origin);
  QDomDocument first;
  xSaveProject firstSave("/nowhere", "p", 3);
  EXPECT_TRUE(Written(plain, first, firstSave).firstChildElement("ImpressionShapes").isNull());

  xVolumeLabel label("model", 20, 1);
  label.SetGrid(dims, spacing, origin);
  label.ImpressionShapes() = {std::make_shared<xImpressionShape>(), std::make_shared<xImpressionShape>()};
  QDomDocument doc;
  xSaveProject save("/nowhere", "p", 3);
  QDomElement element = Written(label, doc, save);
  const QDomElement shapes = element.firstChildElement("ImpressionShapes");
  ASSERT_FALSE(shapes.isNull());
  EXPECT_EQ(shapes.elementsByTagName("ImpressionShape").count(), 2);

  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(save.GetData());
  xVolumeLabel read;
  ASSERT_TRUE(xSerialize::ReadChildren(&read, element, &load, true));
  ASSERT_EQ(read.ImpressionShapes().size(), 2u);
  EXPECT_TRUE(read.ImpressionShapes()[0]->IsLinked());
  EXPECT_TRUE(read.ImpressionShapes()[1]->IsLinked());
}
