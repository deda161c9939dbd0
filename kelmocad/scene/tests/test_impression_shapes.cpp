// A volume label's impression shapes: one "ImpressionShape" element per shape under the label's
// element, the transform read back bit for bit and the unit cylinder rebuilt from it; a shape
// without a transform is the unit cylinder at the origin; an unreadable "Transform" stops the
// read; records of earlier saves (a container "ImpressionShapes") still read.
#include "xLoadProject.h"
#include "xSaveProject.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// The caller keeps both doc and save, because the returned element is read after this returns, and
// reading it back needs the bytes of this same save from GetData.
QDomElement Written(xVolumeLabel& label, QDomDocument& doc, xSaveProject& save) {
  QDomElement root = doc.createElement("Varnolith");
  doc.appendChild(root);
  return label.WriteData(doc, root, &save);
}

xVolumeLabel* MakeLabel(xVolumeLabel& label) {
  const int dims[3] = {2, 2, 2};
  const double spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
  label.SetGrid(dims, spacing, origin);
  return &label;
}

// Passes on the reader's verdict only. Shapes read before a failure stay in read, so callers check
// the result and the shape count separately.
bool ReadBack(const QDomElement& element, const QByteArray& data, xVolumeLabel& read) {
  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(data);
  return xSerialize::ReadChildren(&read, element, &load, true);
}

// vtkMassProperties sums over triangles and expects a closed surface, so a mesh with open ends or
// larger polygons would not give its true volume here.
double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(ImpressionShapes, WrittenPerShapeAndRebuiltFromTheirTransforms) {
  xVolumeLabel plain("model", 20, 1);
  MakeLabel(plain);
  QDomDocument first;
  xSaveProject firstSave("/nowhere", "p", 3);
  EXPECT_TRUE(Written(plain, first, firstSave).firstChildElement("ImpressionShape").isNull());

  xVolumeLabel label("model", 20, 1);
  MakeLabel(label);
  // vtkTransform premultiplies by default, so a point is scaled first, then tilted, then moved.
  // The scaling therefore acts along the cylinder's own axes, and the centre ends up exactly at
  // the translation.
  auto moved = std::make_shared<xImpressionShape>();
  moved->GetTransform()->Translate(1.25, -2, 3);
  moved->GetTransform()->RotateX(30);
  moved->GetTransform()->Scale(2, 2, 4);  // radius 2, height 4
  label.ImpressionShapes() = {std::make_shared<xImpressionShape>(), moved};
  QDomDocument doc;
  xSaveProject save("/nowhere", "p", 3);
  const QDomElement element = Written(label, doc, save);
  ASSERT_EQ(element.elementsByTagName("ImpressionShape").count(), 2);
  // The first shape was never transformed, yet its identity matrix is written too. A missing link
  // in this chain yields a null element with an empty attribute, so the check below fails without
  // crashing.
  const QDomElement data = element.firstChildElement("ImpressionShape").firstChildElement("Transform").firstChildElement("Data");
  EXPECT_EQ(data.attribute("Size"), "16");

  xVolumeLabel read;
  ASSERT_TRUE(ReadBack(element, save.GetData(), read));
  ASSERT_EQ(read.ImpressionShapes().size(), 2u);
  // Compared without a tolerance: a matrix that had passed through rounded decimal text would fail
  // here.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(read.ImpressionShapes()[1]->GetTransform()->GetMatrix()->GetElement(i, j),
                moved->GetTransform()->GetMatrix()->GetElement(i, j));
  // The unit cylinder, then scaled: 100 segments give a polygon's area, not quite pi.
  const double unit = 100 / 2.0 * std::sin(2 * M_PI / 100);
  xPolyData* plainMesh = read.ImpressionShapes()[0]->GetMesh();
  ASSERT_GT(plainMesh->GetNumberOfPolys(), 0);
  // unit is about 3.13953 against pi's 3.14159, so the tolerance still tells the 100-sided prism
  // from a round cylinder.
  EXPECT_NEAR(Volume(plainMesh), unit, 1e-4);
  double bounds[6];
  plainMesh->GetBounds(bounds);
  // The axis runs along z and the height of 1 is centred on the origin.
  EXPECT_NEAR(bounds[4], -0.5, 1e-6);
  EXPECT_NEAR(bounds[5], 0.5, 1e-6);
  xPolyData* movedMesh = read.ImpressionShapes()[1]->GetMesh();
  // Rotation and translation keep the volume, so only the scaling counts: 2 * 2 * 4 = 16.
  EXPECT_NEAR(Volume(movedMesh), unit * 16, 1e-3);
  double centre[3];
  // GetCenter gives the middle of the bounding box, which is also the cylinder's centre however it
  // is tilted, because the body is symmetric about that point.
  movedMesh->GetCenter(centre);
  EXPECT_NEAR(centre[0], 1.25, 1e-5);
  EXPECT_NEAR(centre[1], -2, 1e-5);
  EXPECT_NEAR(centre[2], 3, 1e-5);
}

TEST(ImpressionShapes, MissingTransformUnreadableTransformAndEarlierContainer) {
  struct Case {
    const char* name;
    const char* xml;
    bool ok;
    // The number of shapes left in the label after the read, on failure too. With an unreadable
    // second shape the first is kept, the second dropped and the third not reached, which leaves
    // 1.
    size_t shapes;
  };
  // 16 doubles of the identity in Base64 would be 172 characters; "AAAA" decodes to 3 bytes.
  const Case cases[] = {
      {"no transform", "<VolumeLabel><ImpressionShape/></VolumeLabel>", true, 1},
      {"unknown children walked", "<VolumeLabel><ImpressionShape><Note><Deep/></Note></ImpressionShape></VolumeLabel>", true, 1},
      {"short matrix", "<VolumeLabel><ImpressionShape><Transform><Data Size=\"16\">AAAA</Data></Transform></ImpressionShape></VolumeLabel>", false, 0},
      {"unreadable second shape stops the read",
       "<VolumeLabel><ImpressionShape/><ImpressionShape><Transform><Data Size=\"16\">@@</Data></Transform></ImpressionShape><ImpressionShape/></VolumeLabel>",
       false, 1},
      {"earlier container", "<VolumeLabel><ImpressionShapes><ImpressionShape/><ImpressionShape/></ImpressionShapes></VolumeLabel>", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QString::fromLatin1(c.xml)));
    xVolumeLabel read;
    // The matrices in these cases stand inline in their Data elements, so the loader gets no
    // separate bytes.
    EXPECT_EQ(ReadBack(doc.documentElement(), QByteArray(), read), c.ok);
    // Fatal, because the lines below index the first shape.
    ASSERT_EQ(read.ImpressionShapes().size(), c.shapes);
    if (c.ok) {
      double bounds[6];
      read.ImpressionShapes()[0]->GetMesh()->GetBounds(bounds);
      EXPECT_NEAR(bounds[0], -1, 1e-6);
      EXPECT_NEAR(bounds[1], 1, 1e-6);
      EXPECT_NEAR(bounds[5] - bounds[4], 1, 1e-6);
    }
  }
}
