// A visual object of a kind with no keys of its own, saved and opened by the document's project
// writer and reader: its element holds every shared key in the order saved projects have them,
// and the object comes back whole with its actor brought up to it.  An object without an element
// name is not saved, and keys inside an unknown container element are still read.

#include "CADRuntimeFixture.h"
#include "DocumentTestObjects.h"

#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xDocumentProject.h"
#include "xLoadProject.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

namespace {

// The smallest object that can be saved: it adds an element name and no keys, so what its element
// holds comes from the base class alone.
struct KeysOnlyObject : xVisualObject {
  using xVisualObject::xVisualObject;
  KeysOnlyObject() = default;
  void TakeMesh(vtkPolyData* source) { mesh->DeepCopy(source); }

 protected:
  // The same name serves as the tag in the project file and as the key of the registered maker. If
  // they differ, the reader has no way from the element to this type.
  QString ProjectElementName() const override { return QStringLiteral("KeysOnlyObject"); }
};

// A failed ASSERT here leaves only this helper, not the calling test, which goes on with its next
// check.
void ExpectSameMatrix(vtkTransform* a, vtkTransform* b) {
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(a->GetMatrix()->GetElement(i, j), b->GetMatrix()->GetElement(i, j));
}

TEST(VisualObjectProject, AnObjectWithoutKeysOfItsOwnComesBackWhole) {
  vltest::App();
  // Must come before the project is loaded, because the reader builds the object through the maker
  // and then fills it from the element.
  RegisterVisualObjectMaker(QStringLiteral("KeysOnlyObject"), [] { return std::make_shared<KeysOnlyObject>(); });
  CADRuntimeFixture runtime;
  xDocument& document = *runtime.document;
  // The name ends in a letter outside ASCII, given as UTF-8 bytes, so it also checks that the text
  // encoding survives saving and opening.
  auto object = std::make_shared<KeysOnlyObject>(QString::fromUtf8("Stift 36 \xc3\xa4"), 22, 7, false, 1);
  object->TakeMesh(vltest::SphereMesh(8, 6, 2.0));
  object->SetColor({0.1f, 0.2f, 0.3f, 0.5f});
  object->SetOpacity(0.4);
  object->SetVisible(false);
  object->SetPickable(false);
  object->SetLocked(true);
  object->SetComputeContacts(true);
  object->SetRenderOverlay(true);
  object->SetMaxilla(true);
  object->SetPontic(true);
  object->SetRepresentation(kRepresentationEdges);
  object->SetRetention(0.25);
  vtkNew<vtkTransform> placement;
  // A turn together with a shift makes the inverse more than a shift with the signs changed, so a
  // mix-up of Transform and TransformInv cannot pass unnoticed.
  placement->Translate(1, -2, 3);
  placement->RotateZ(30);
  object->SetTransform(placement->GetMatrix());
  vtkNew<vtkTransform> exported;
  exported->Translate(0, 0, -5);
  object->SetExportTransform(exported);
  const double dir[3] = {0, 1, 0}, at[3] = {4, 5, 6};
  object->SetUndercutDir(dir);
  object->SetUndercutOrigin(at);
  document.GetObjects().push_back(object);
  // Saved by nobody: no element name.
  document.GetObjects().push_back(std::make_shared<PlainObject>("scratch", 0, 8));

  QTemporaryDir folder;
  document.SetMode(3);
  ASSERT_TRUE(document.SaveProject(folder.path(), "case"));

  // The file is parsed here as plain XML before the reader touches it, so a mistake that writer
  // and reader share, such as a wrong key name, still shows.
  QFile file(folder.filePath("case.vnpr"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(&file));
  const QDomElement list = doc.documentElement().firstChildElement("VisualObjects");
  QStringList objects;
  for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) objects << e.tagName();
  // Two objects were in the document, but only the one with an element name has an element.
  EXPECT_EQ(objects, QStringList({"KeysOnlyObject"}));
  QStringList keys;
  for (QDomElement e = list.firstChildElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    keys << e.tagName();
  // The lists are compared in order, so a key that is added, dropped or moved in the writer fails
  // here even if the reader would cope with it.
  EXPECT_EQ(keys, QStringList({"Type", "Id", "Name", "Render", "Color", "Opacity", "Visible", "Pickable", "Locked",
                               "ComputeContacts", "RenderOverlay", "Maxilla", "Pontic", "Transform", "TransformInv",
                               "ExportTransform", "UndercutDir", "UndercutOrigin", "Retention", "Mesh",
                               "Representation"}));

  ASSERT_TRUE(document.LoadProject(folder.path(), "case"));
  // Loading replaces the document's objects instead of adding to them. The unsaved scratch object
  // is gone, and the saved one is there once.
  ASSERT_EQ(document.GetObjects().size(), 1u);
  auto* read = dynamic_cast<KeysOnlyObject*>(document.GetObjects().front().get());
  ASSERT_NE(read, nullptr);
  // The test still holds the original, so it stays alive for the comparisons below. A different
  // address proves that the values were read from the file and are not those of the old object.
  ASSERT_NE(read, object.get());
  EXPECT_EQ(read->GetKind(), 22);
  EXPECT_EQ(read->GetId(), 7);
  EXPECT_EQ(read->GetName(), object->GetName());
  EXPECT_EQ(read->GetRenderMask(), 1);
  // Three components are compared here; the opacity is a key of its own and is checked separately.
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(read->GetColor()[size_t(c)], object->GetColor()[size_t(c)]);
  EXPECT_DOUBLE_EQ(read->GetOpacity(), 0.4);
  EXPECT_FALSE(read->IsVisible());
  EXPECT_FALSE(read->IsPickable());
  EXPECT_TRUE(read->IsLocked());
  EXPECT_TRUE(read->GetComputeContacts());
  EXPECT_TRUE(read->IsRenderOverlay());
  EXPECT_TRUE(read->IsMaxilla());
  EXPECT_TRUE(read->IsPontic());
  EXPECT_EQ(read->GetRepresentation(), object->GetRepresentation());
  EXPECT_DOUBLE_EQ(read->GetRetention(), 0.25);
  ExpectSameMatrix(read->GetTransform(), object->GetTransform());
  ExpectSameMatrix(read->GetTransformInv(), object->GetTransformInv());
  ExpectSameMatrix(read->GetExportTransform(), object->GetExportTransform());
  double readDir[3];
  read->GetUndercutDir(readDir);
  EXPECT_DOUBLE_EQ(readDir[1], 1.0);
  // The origin is handed out as a pointer that can be null, so this is asserted before its third
  // value is read.
  ASSERT_NE(read->GetUndercutOrigin(), nullptr);
  EXPECT_DOUBLE_EQ(read->GetUndercutOrigin()[2], 6.0);
  EXPECT_EQ(read->GetNumberOfPoints(), object->GetNumberOfPoints());
  EXPECT_EQ(read->GetMesh()->GetNumberOfCells(), object->GetMesh()->GetNumberOfCells());
  // The link-up after reading brought the actor up to the members.
  EXPECT_DOUBLE_EQ(read->GetActor()->GetProperty()->GetOpacity(), 0.4);
  EXPECT_FALSE(read->GetActor()->GetVisibility());
  EXPECT_FALSE(read->GetActor()->GetPickable());
  // The actor must share the object's transform itself, not an equal copy, so that a later change
  // to the transform also moves the actor.
  EXPECT_EQ(read->GetActor()->GetUserTransform(), read->GetTransform());
}

// The reader goes down into the Extra element, which it does not know, and applies the keys inside
// as if they stood directly under the object. An unknown element without content is passed over
// and does not make the reading fail.
TEST(VisualObjectProject, KeysInAnUnknownContainerAreReadAndBadKeysFail) {
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QByteArray("<KeysOnlyObject><Extra><Type Size=\"1\">FgAAAA==</Type>"
                                        "<Name>Bridge</Name><Unknown/></Extra></KeysOnlyObject>")));
  // No project exists at this path. The keys used here carry their values in the XML itself, so
  // reading them needs no file.
  xLoadProject project("/nowhere", "p", 3);
  KeysOnlyObject object;
  EXPECT_TRUE(object.ReadChildren(doc.documentElement(), &project));
  EXPECT_EQ(object.GetKind(), 22);
  EXPECT_EQ(object.GetName(), "Bridge");

  // New content replaces the old tree, so the document element has to be fetched again. A value of
  // the wrong length makes the whole read return false, so a damaged key is reported to the caller
  // and not passed over like an unknown one.
  ASSERT_TRUE(doc.setContent(QByteArray("<KeysOnlyObject><Opacity Size=\"1\">AAA=</Opacity></KeysOnlyObject>")));
  EXPECT_FALSE(object.ReadChildren(doc.documentElement(), &project)) << "an opacity of two bytes";
}

}  // namespace
