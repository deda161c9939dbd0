// The tools' argument bag and the point element: values set and read back by name, invalid values
// reading as absent, the owned attachment deleted with the bag, and a float triple written with
// six significant digits and read back from its x, y, z children in any order.

#include "xObject.h"
#include "xProjectElements.h"
#include "xVectorEntry.h"

#include <gtest/gtest.h>

#include <QDomDocument>

// Exercises the bag and the point element in memory, with no state shared between the three tests.
// Lookups that should fail start from a known number, so an output written by mistake shows up as
// a changed value. The attachment test watches a destructor through a flag that lives outside the
// bag's scope. The element test compares written text first, then reads small XML snippets over a
// target filled with nines.
TEST(ObjectBag, NamedValuesReadBackAndInvalidOnesCountAsAbsent) {
  xObject bag({{"Reconstruction", QVariant(7)}, {"ObjectType", QVariant(QStringLiteral("Crown"))}});
  EXPECT_TRUE(bag.HasProperty("Reconstruction"));
  EXPECT_EQ(bag.GetProperty("ObjectType").toString(), QStringLiteral("Crown"));

  QVariant out(42);
  EXPECT_TRUE(bag.TryGetProperty("Reconstruction", out));
  EXPECT_EQ(out.toInt(), 7);

  bag.SetProperty("Label", QVariant());
  // The successful lookup left 7 here, so 42 is put back before testing that a failed one writes
  // nothing.
  out = QVariant(42);
  EXPECT_FALSE(bag.HasProperty("Label"));
  EXPECT_FALSE(bag.TryGetProperty("Label", out));
  EXPECT_EQ(out.toInt(), 42) << "untouched when absent";
  EXPECT_FALSE(bag.TryGetProperty("Missing", out));
  EXPECT_FALSE(bag.GetProperty("Missing").isValid());
}

TEST(ObjectBag, OwnsItsAttachment) {
  struct Probe : xObject::Attachment {
    explicit Probe(bool& gone) : gone(gone) {}
    ~Probe() override { gone = true; }
    bool& gone;
  };
  bool gone = false;
  {
    // The inner scope destroys the bag before the flag is read; the flag is declared outside
    // because the probe writes to it while being destroyed.
    xObject bag;
    EXPECT_EQ(bag.GetAttachment(), nullptr);
    bag.SetAttachment(std::make_unique<Probe>(gone));
    EXPECT_NE(bag.GetAttachment(), nullptr);
  }
  EXPECT_TRUE(gone);
}

TEST(PointElement, WritesSixDigitsAndReadsChildrenInAnyOrder) {
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  const QDomElement written = WriteVec3Element(doc, root, "AxisOcclusal", {1.f, 0.5f, 0.0000001f});
  EXPECT_EQ(written.firstChildElement("x").text(), "1");
  EXPECT_EQ(written.firstChildElement("y").text(), "0.5");
  EXPECT_EQ(written.firstChildElement("z").text(), "1e-07");
  EXPECT_EQ(written.firstChildElement().tagName(), "x") << "x, y, z in that order";

  struct Case {
    const char* what;
    const char* xml;
    float expected[3];
  };
  // A component whose child is missing keeps its 9, while text that is no number writes 0. In the
  // nested case y is found inside W and x beside it, but no z exists, hence 1, 2, 9.
  const Case cases[] = {
      {"x y z", "<A><x>1</x><y>2</y><z>3</z></A>", {1, 2, 3}},
      {"z y x", "<A><z>3</z><y>2</y><x>1</x></A>", {1, 2, 3}},
      {"another child descended into", "<A><W><y>2</y></W><x>1</x></A>", {1, 2, 9}},
      {"bad text reads 0", "<A><x>one</x></A>", {0, 9, 9}},
      {"no children", "<A/>", {9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDomDocument in;
    ASSERT_TRUE(in.setContent(QByteArray(c.xml)));
    float target[3] = {9, 9, 9};
    auto entry = MakeVectorEntry(target);
    // True is expected even without children or with bad text, so the result does not tell whether
    // a component was set.
    EXPECT_TRUE(entry->ReadChildren(entry.get(), in.documentElement(), nullptr, false));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(target[k], c.expected[k]) << k;
  }
}
