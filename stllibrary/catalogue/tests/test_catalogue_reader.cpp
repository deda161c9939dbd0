// The catalogue reader: typed reads with their results, and child readers that see exactly what a
// copy of the tag (CXml::CopyFrom) would hold, duplicate names merged.

#include "CXml.h"
#include "CXmlDeserializator.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>

using STLLibraryV2::CXmlDeserializator;

namespace {

void Load(CXmlDeserializator& reader, const std::string& text) {
  ASSERT_EQ(reader.Root().LoadFromData(QByteArray::fromStdString(text)), 0) << text;
}

TEST(CatalogueReader, NumberReadsLeaveTheTargetOnMissingTagsAndFailOnText) {
  CXmlDeserializator r;
  Load(r, "<I len=5>12abc</I><F len=4>2.5x</F><T len=3>abc</T><G len=36>00112233-4455-6677-8899-aabbccddeeff</G>"
          "<E len=0></E><P><C len=1>1</C></P>");
  int i = -7;
  float f = -7;
  double d = -7;
  EXPECT_EQ(r.ReadInt("I", i), 0);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(r.ReadFloat("F", f), 0);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_EQ(r.ReadDouble("F", d), 0);
  EXPECT_DOUBLE_EQ(d, 2.5);
  i = -7;
  EXPECT_EQ(r.ReadInt("T", i), -1);  // letters only
  EXPECT_EQ(r.ReadInt("E", i), -1);  // empty value
  EXPECT_EQ(r.ReadInt("P", i), -1);  // an inner tag has no value
  EXPECT_EQ(r.ReadInt("MISSING", i), 0);
  EXPECT_EQ(i, -7);
  std::string text = "kept";
  EXPECT_FALSE(r.ReadString("MISSING", text));
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(r.ReadString("T", text));
  EXPECT_EQ(text, "abc");
  TGuid guid = TGuid::Nil();
  EXPECT_TRUE(r.ReadGuid("G", guid));
  EXPECT_EQ(guid.ToText(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_FALSE(r.ReadGuid("P", guid));
  EXPECT_TRUE(r.Child("MISSING").ReadString("C", text) == false);
  EXPECT_TRUE(r.Child("T").ReadString("C", text) == false);  // a leaf has no children to read
  EXPECT_TRUE(r.Child("P").ReadInt("C", i) == 0 && i == 1);
}

// Reads of the names A, B, C and the child D of a reader, as one text.
std::string Readout(const CXmlDeserializator& r) {
  std::string out;
  for (const char* name : {"A", "B", "C"}) {
    std::string v = "-";
    r.ReadString(name, v);
    out += std::string(name) + "=" + v + " ";
  }
  const CXmlDeserializator d = r.Child("D");
  for (const char* name : {"X", "Y"}) {
    std::string v = "-";
    d.ReadString(name, v);
    out += std::string("D.") + name + "=" + v + " ";
  }
  return out;
}

TEST(CatalogueReader, ChildReadersSeeWhatACopyOfTheTagHolds) {
  const char* cases[] = {
      "<R><A len=1>1</A><B len=1>2</B></R>",
      // Two leaves of one name: the copy keeps the second value.
      "<R><A len=1>1</A><A len=1>2</A></R>",
      // Inner tags of one name merge their children; the later leaf wins inside too.
      "<R><D><X len=1>x</X></D><D><Y len=1>y</Y><X len=2>x2</X></D></R>",
      // A leaf after an inner tag of the same name replaces it, and an inner tag after a leaf starts afresh.
      "<R><C><X len=1>x</X></C><C len=1>c</C><D len=1>d</D><D><Y len=1>y</Y></D></R>",
      // Three inner tags of one name.
      "<R><D><X len=1>1</X></D><D><Y len=1>2</Y></D><D><X len=1>3</X></D></R>",
      // Deeper levels merge the same way.
      "<R><B><Q len=1>q</Q></B><D><X><Z len=1>1</Z></X></D><D><X><Z len=1>2</Z></X></D></R>",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    CXmlDeserializator reader;
    Load(reader, text);
    // The reference: the found tag copied into a fresh root, read with plain CXml calls.
    CXml copy;
    const CXml* found = reader.Root().FindTag("R");
    ASSERT_NE(found, nullptr);
    copy.CopyFrom(*found);
    std::string expected;
    for (const char* name : {"A", "B", "C"}) {
      const char* v = nullptr;
      expected += std::string(name) + "=" + (copy.GetRawData(name, v) == 0 ? v : "-") + " ";
    }
    for (const char* name : {"X", "Y"}) {
      const char* v = nullptr;
      expected += std::string("D.") + name + "=" + (copy.GetRawData((std::string("D::") + name).c_str(), v) == 0 ? v : "-") + " ";
    }
    EXPECT_EQ(Readout(reader.Child("R")), expected);
    // Deeper: D::X's leaf Z as a grandchild reader and as a copy of a copy.
    std::string z = "-";
    reader.Child("R").Child("D").Child("X").ReadString("Z", z);
    const char* v = nullptr;
    EXPECT_EQ(z, copy.GetRawData("D::X::Z", v) == 0 ? std::string(v) : "-");
  }
}

TEST(CatalogueReader, TheTopLevelReaderFindsTheFirstTagOfAName) {
  CXmlDeserializator r;
  Load(r, "<A len=1>1</A><A len=1>2</A>");
  std::string v;
  EXPECT_TRUE(r.ReadString("A", v));
  EXPECT_EQ(v, "1");
  EXPECT_EQ(r.NameCount(), 1u);
}

}  // namespace
