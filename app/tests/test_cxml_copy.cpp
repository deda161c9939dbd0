// CXml: copies of subtrees into a fresh root (names merged per level), the parent of a node,
// float reads and loading by a UTF-8 path.

#include "CXml.h"
#include "CXmlTestUtil.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <string>

namespace {

using cxmltest::Dump;

// A wrong result is noted without ending the test, because gtest's ASSERT macros need a function
// that returns void.
const CXml& Loaded(CXml& store, const std::string& text) {
  EXPECT_EQ(store.LoadFromData(QByteArray::fromStdString(text)), 0) << text;
  return store;
}

TEST(CXmlCopy, CopiesMergeNodesOfOneNamePerLevel) {
  struct Case {
    const char* what;
    std::string source;  // the copied node is the store's tag R
    int result;
    std::string copy;
  };
  // The loader keeps both tags of one name, so the merging shown here is done by the copy. In the
  // third case the second B joins the first: X takes 3 in its old place and Y follows it, giving
  // B{X[3]Y[2]}.
  const Case cases[] = {
      {"a subtree", "<R><A len=1>1</A><B><C len=1>2</C></B></R>", 0, "A[1]B{C[2]}"},
      {"two leaves of one name keep the second value", "<R><A len=1>1</A><A len=1>2</A></R>", 0, "A[2]"},
      {"inner tags of one name merge", "<R><B><X len=1>1</X></B><B><Y len=1>2</Y><X len=1>3</X></B></R>", 0,
       "B{X[3]Y[2]}"},
      {"a leaf replaces an inner tag of its name", "<R><B><X len=1>1</X></B><B len=1>v</B></R>", 0, "B[v]"},
      {"an inner tag drops a leaf of its name", "<R><B len=1>v</B><B><X len=1>1</X></B></R>", 0, "B{X[1]}"},
      {"a leaf source gives its value to the root", "<R len=2>xy</R>", 0, "[xy]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CXml store;
    Loaded(store, c.source);
    CXml copy;
    // OLD stands in no expected dump, so CopyFrom has to drop what the target held before.
    copy.SetStringData("OLD", "gone");
    ASSERT_NE(store.FindTag("R"), nullptr);
    EXPECT_EQ(copy.CopyFrom(*store.FindTag("R")), c.result);
    std::string dump = Dump(copy);
    // Dump prints children only, so a value on the root itself needs this branch, as in the last
    // case.
    if (copy.HasValue()) dump = "[" + std::string(copy.Value(), size_t(copy.Length())) + "]";
    EXPECT_EQ(dump, c.copy);
  }
}

TEST(CXmlCopy, ALeafWithoutValueIsSkippedAndReported) {
  CXml source;
  source.SetStringData("R::A", "1");
  // A tag made by a path and never given a value.
  source.SetStringData("R::B::X", "x");
  // Without X, tag B has neither a child nor a value. The copy answers -1 for it, yet still takes
  // its sibling A.
  CXml::DeleteNode(source.FindTag("R::B::X"));
  CXml copy;
  EXPECT_EQ(copy.CopyFrom(*source.FindTag("R")), -1);
  EXPECT_EQ(Dump(copy), "A[1]");
}

TEST(CXmlCopy, DeepAndWideTreesCopyWhole) {
  // 256 enclosing tags: as deep as a readable store goes; 20,000 siblings of distinct names.
  std::string key = "R";
  for (int i = 0; i < 255; ++i) key += "::L";
  CXml source;
  source.SetStringData((key + "::V").c_str(), "deep");
  for (int i = 0; i < 20000; ++i) source.SetIntData(("R::N_" + std::to_string(i)).c_str(), i);
  CXml copy;
  ASSERT_EQ(copy.CopyFrom(*source.FindTag("R")), 0);
  const char* v = nullptr;
  // The copy's top level holds the children of R, not R itself, so the three characters "R::" are
  // cut from the key.
  ASSERT_EQ(copy.GetRawData((key.substr(3) + "::V").c_str(), v), 0);
  EXPECT_STREQ(v, "deep");
  int last = 0;
  EXPECT_EQ(copy.GetIntData("N_19999", last), 0);
  EXPECT_EQ(last, 19999);
}

TEST(CXmlCopy, ParentsFollowTheLinksBack) {
  CXml store;
  Loaded(store, "<P><A len=1>1</A><B len=1>2</B><C><D len=1>3</D></C></P>");
  CXml* p = store.FindTag("P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(store.GetParent(), nullptr);
  EXPECT_EQ(p->GetParent(), store.FirstChild()->GetParent());
  EXPECT_EQ(store.FindTag("P::A")->GetParent(), p);
  EXPECT_EQ(store.FindTag("P::B")->GetParent(), p);
  EXPECT_EQ(store.FindTag("P::C::D")->GetParent(), store.FindTag("P::C"));
}

TEST(CXmlCopy, FloatsReadAsGeneralNumbers) {
  CXml store;
  // Leading blanks are skipped and reading stops at the first character that cannot belong to the
  // number: 2.5x gives 2.5, while abc holds no number and fails.
  Loaded(store, "<A len=4>2.5x</A><B len=3>abc</B><C len=6>  1e-3</C>");
  float f = -1;
  EXPECT_EQ(store.GetFloatData("A", f), 0);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_EQ(store.GetFloatData("C", f), 0);
  EXPECT_FLOAT_EQ(f, 0.001f);
  // Set back to -1 so that the last check shows both failed reads left it alone.
  f = -1;
  EXPECT_EQ(store.GetFloatData("B", f), -1);
  EXPECT_EQ(store.GetFloatData("MISSING", f), -1);
  EXPECT_EQ(f, -1);
}

TEST(CXmlCopy, FilesLoadByUtf8Paths) {
  QTemporaryDir dir;
  // The accented letter makes the encoding count: the file is saved by QString and loaded by UTF-8
  // bytes, and both must name the same file.
  const QString path = dir.filePath(QString::fromUtf8("Bibliothèque.cxml"));
  CXml written;
  written.SetStringData("NAME", "x");
  ASSERT_EQ(written.SaveToFile(path), 1);
  CXml read;
  EXPECT_EQ(read.LoadFromFile(path.toUtf8().constData()), 0);
  EXPECT_EQ(Dump(read), "NAME[x]");
  EXPECT_EQ(read.LoadFromFile(""), -1);
  EXPECT_EQ(read.LoadFromFile(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(Dump(read), "NAME[x]");  // a failed open leaves the store as it was
}

}  // namespace
