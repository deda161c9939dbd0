// CXml: keys and the tree, typed values and their exact texts, scrambled values, embedded files
// and images.

#include "CXml.h"
#include "CXmlTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

using cxmltest::Bytes;
using cxmltest::Dump;
using cxmltest::ReadFile;
using cxmltest::WriteFile;

namespace {

// Reads without a key, so the tests see the exact bytes in the store, zeros included. An absent
// tag gives "<missing>", which keeps it apart from an empty value.
std::string Stored(const CXml& store, const char* key) {
  const char* data = nullptr;
  unsigned length = 0;
  if (store.GetBinaryData(key, data, length) != 0) return "<missing>";
  return std::string(data, length);
}

// ---- Keys and the tree --------------------------------------------------------------------------

TEST(CXmlTree, ValueAndChildrenReplaceEachOther) {
  CXml store;
  store.SetIntData("A::B", 1);
  // A tag holds either a value or children: giving A a value drops B, and setting A::B again below
  // drops the value 2.
  store.SetIntData("A", 2);
  EXPECT_EQ(Dump(store), "A[2]");
  store.SetIntData("A::B", 3);
  EXPECT_EQ(Dump(store), "A{B[3]}");
  EXPECT_FALSE(store.FindTag("A")->HasValue());
}

TEST(CXmlTree, KeyGrammar) {
  CXml store;
  store.SetIntData("::A::B", 1);
  EXPECT_EQ(store.FindTag("A::B"), store.FindTag("::A::B"));
  // A null key names the node the search starts from, here the root.
  EXPECT_EQ(store.FindTag(nullptr), &store);
  EXPECT_TRUE(store.HasTag(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(store.HasTag("A::C"));
  // B exists only below A. A key is followed from the root level by level, and deeper levels are
  // not searched for it.
  EXPECT_FALSE(store.HasTag("B"));

  // After the leading "::" is dropped, "::A" remains, which splits into an empty name and A.
  store.SetIntData("::::A", 2);  // a top-level tag with an empty name, A below it
  EXPECT_EQ(Dump(store), "A{B[1]}{A[2]}");
  int value = 0;
  EXPECT_EQ(store.GetIntData("::::A", value), 0);  // the leading "::" is dropped once only
  EXPECT_EQ(value, 2);

  CXml empty;
  EXPECT_EQ(empty.GetIntData("A", value), -1);
  EXPECT_EQ(empty.FindTag("A"), nullptr);
}

TEST(CXmlTree, DeleteNodeUnlinksFromAnyPlace) {
  CXml store;
  for (const char* key : {"L::A", "L::B", "L::C", "L::D"}) store.SetStringData(key, "x");
  CXml::DeleteNode(store.FindTag("L::B"));  // middle
  EXPECT_EQ(Dump(store), "L{A[x]C[x]D[x]}");
  CXml::DeleteNode(store.FindTag("L::A"));  // first child
  CXml::DeleteNode(store.FindTag("L::D"));  // last
  EXPECT_EQ(Dump(store), "L{C[x]}");
  // C is now both the first and the last child, so the new tag has to be linked behind it and not
  // behind the deleted D.
  store.SetStringData("L::E", "y");  // appending still works after the removals
  EXPECT_EQ(Dump(store), "L{C[x]E[y]}");
  CXml::DeleteNode(&store);  // a root is only cleared
  EXPECT_EQ(Dump(store), "");
}

TEST(CXmlTree, VeryDeepTreeIsFreedWithoutRecursion) {
  // The chain is 200,001 tags long. Freeing it with one nested call per level could exhaust the
  // stack, so the test passes by surviving the reset at its end; there is nothing else to check.
  std::string key = "N";
  for (int i = 0; i < 200000; ++i) key += "::N";
  auto store = std::make_unique<CXml>();
  store->SetIntData(key.c_str(), 1);
  store.reset();
}

// ---- Numbers ------------------------------------------------------------------------------------

TEST(CXmlValues, IntTexts) {
  // Reading stops at the first character that does not fit, so "12." gives 12. 2147483648 is one
  // above the int range and is refused, not clamped as in array reads.
  struct Case {
    const char* text;
    int result;
    int value;
  } cases[] = {
      {"12.", 0, 12}, {" 7", 0, 7}, {"-3", 0, -3}, {"+5x", 0, 5}, {"2147483647", 0, 2147483647},
      {"abc", -1, 77}, {"", -1, 77}, {"2147483648", -1, 77}, {"- 1", -1, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CXml store;
    store.SetStringData("V", c.text);
    // The 77 shows whether a failed read wrote to its output: it must still be there after each
    // -1.
    int value = 77;
    EXPECT_EQ(store.GetIntData("V", value), c.result);
    EXPECT_EQ(value, c.value);
  }
  CXml store;
  store.SetIntData("V", -42);
  EXPECT_EQ(Stored(store, "V"), "-42");
}

TEST(CXmlValues, DoubleTexts) {
  // Only the point is a decimal sign. In "1,5" the comma ends the number, so the result is 1 and
  // still counts as a success.
  struct Case {
    const char* text;
    int result;
    double value;
  } reads[] = {{"1,5", 0, 1.0}, {"1.5", 0, 1.5}, {" -0.25", 0, -0.25}, {"1e3", 0, 1000.0}, {"abc", -1, 77.0}};
  for (const Case& c : reads) {
    SCOPED_TRACE(c.text);
    CXml store;
    store.SetStringData("V", c.text);
    double value = 77.0;
    EXPECT_EQ(store.GetDoubleData("V", value), c.result);
    EXPECT_EQ(value, c.value);
  }
  // Single values are written with at most 15 significant digits, so 1/3 becomes fifteen threes
  // and does not read back exactly. Arrays use up to 17 digits for that purpose.
  struct Write {
    double value;
    const char* text;
  } writes[] = {{1.0, "1"},   {0.25, "0.25"}, {1e20, "1e+20"}, {0.1, "0.1"},
                {-2.5, "-2.5"}, {1.0 / 3, "0.333333333333333"}, {123456789012345678.0, "1.23456789012346e+17"}};
  for (const Write& w : writes) {
    SCOPED_TRACE(w.text);
    CXml store;
    store.SetDoubleData("V", w.value);
    EXPECT_EQ(Stored(store, "V"), w.text);
  }
}

TEST(CXmlValues, ArrayTexts) {
  // Each number is followed by a blank, the last one too. Whole numbers keep a point ("1."),
  // except 1e16, whose 17 digits fill the precision. 0.05 already takes an exponent while 0.1 does
  // not, so printf's %g would not give these texts.
  struct DoubleCase {
    std::vector<double> values;
    const char* text;
  } doubles[] = {
      {{0.5, 1.0}, "0.5 1. "},
      {{0.1}, "0.10000000000000001 "},
      {{1e20}, "1.e+20 "},
      {{0.05}, "5.0000000000000003e-02 "},
      {{0.0, -7.0}, "0. -7. "},
      {{1e16}, "10000000000000000 "},
      {{}, ""},
  };
  for (const DoubleCase& c : doubles) {
    SCOPED_TRACE(c.text);
    CXml store;
    store.SetDoubleArrayData("V", c.values.data(), int(c.values.size()));
    EXPECT_EQ(Stored(store, "V"), c.text);
  }
  // The smallest int is written as a difference because 2147483648 alone does not fit an int, and
  // the minus sign would be applied only afterwards.
  const int ints[] = {12, -3, 0, 2147483647, -2147483647 - 1};
  CXml store;
  store.SetIntArrayData("V", ints, 5);
  EXPECT_EQ(Stored(store, "V"), "12. -3. 0. 2147483647 -2147483648 ");
  int back[5] = {};
  EXPECT_EQ(store.GetIntArrayData("V", back, 5), 0);
  EXPECT_EQ(std::vector<int>(back, back + 5), std::vector<int>(ints, ints + 5));
}

TEST(CXmlValues, ArrayReading) {
  CXml store;
  // Split at the blanks this gives "1.", "2." and an empty third item. Asking for three numbers
  // therefore works, and asking for four fails.
  store.SetStringData("V", "1. 2. ");
  double d[4] = {9, 9, 9, 9};
  EXPECT_EQ(store.GetDoubleArrayData("V", d, 3), 0);  // the trailing blank yields a 0
  EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 2, 0}));
  EXPECT_EQ(store.GetDoubleArrayData("V", d, 4), -1);
  // Asking for fewer numbers than are stored is fine, even for none, but the tag has to exist: a
  // missing one gives -1 even for a count of 0.
  EXPECT_EQ(store.GetDoubleArrayData("V", d, 2), 0);
  EXPECT_EQ(store.GetDoubleArrayData("V", d, 0), 0);
  EXPECT_EQ(store.GetDoubleArrayData("MISSING", d, 0), -1);

  // The three blanks in a row count as one separator. 1e12 is clamped to the largest int and nan
  // becomes 0.
  store.SetStringData("I", "-2.7   3.9 1e12 nan");
  int i[4] = {};
  EXPECT_EQ(store.GetIntArrayData("I", i, 4), 0);  // truncated toward zero, clamped
  EXPECT_EQ(std::vector<int>(i, i + 4), (std::vector<int>{-2, 3, 2147483647, 0}));

  // 17 digits bring every double back exactly.
  const double exact[] = {1.0 / 3, 1e-300, -1e300, 5e-324, 0.1, 123456.789, -0.0};
  store.SetDoubleArrayData("D", exact, 7);
  double read[7] = {};
  EXPECT_EQ(store.GetDoubleArrayData("D", read, 7), 0);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(read[k], exact[k]) << k;
}

TEST(CXmlValues, NumbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma, built privately (the machine may have none installed).
  QTemporaryDir locales;
  QProcess localedef;
  localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
  if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
      localedef.exitCode() != 0) {
    GTEST_SKIP() << "localedef or the de_DE sources are not available";
  }
  // Copied into a string because the text that setlocale returns may be overwritten by its next
  // call.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // The C library looks in this folder for locales, so the one just built is found without being
  // installed.
  qputenv("LOCPATH", locales.path().toUtf8());
  const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  CXml store;
  double value = 0;
  const double array[] = {0.5, 2.25};
  double arrayBack[2] = {};
  // Nothing is asserted while the comma locale is active. An ASSERT that failed here would leave
  // the function before the locale and LOCPATH are put back, and later tests would run with them.
  if (switched) {
    store.SetDoubleData("D", 1.5);
    store.SetDoubleArrayData("A", array, 2);
    store.SetStringData("T", "2.75");
    store.GetDoubleData("T", value);
    store.GetDoubleArrayData("A", arrayBack, 2);
  }
  std::setlocale(LC_ALL, previous.c_str());
  qunsetenv("LOCPATH");
  ASSERT_TRUE(switched);
  EXPECT_EQ(Stored(store, "D"), "1.5");
  EXPECT_EQ(Stored(store, "A"), "0.5 2.25 ");
  EXPECT_EQ(value, 2.75);
  EXPECT_EQ(arrayBack[1], 2.25);
}

// ---- Texts and colours ----------------------------------------------------------------------------

TEST(CXmlValues, StringsAreUtf8) {
  CXml store;
  const QString key = QString::fromUtf8("PATIENT::N\u00c4ME");
  const QString text = QString::fromUtf8("M\u00fcller \u6d4b\u8bd5");
  store.SetStringData(key, text);
  // The tag name is UTF-8 as well: the key given as a QString is found again by its plain bytes,
  // where Ä is c3 84.
  EXPECT_EQ(Stored(store, "PATIENT::N\xc3\x84ME"), text.toUtf8().toStdString());
  QString back;
  EXPECT_EQ(store.GetStringData(key, back), 0);
  EXPECT_EQ(back, text);

  store.SetBinaryData("Z", "ab\0cd", 5);
  EXPECT_EQ(store.GetStringData("Z", back), 0);
  EXPECT_EQ(back, "ab");  // up to the first zero byte
  back = "stale";
  EXPECT_EQ(store.GetStringData("MISSING", back), -1);
  // Unlike the number reads, which leave their output alone on failure, a failed text read clears
  // it to a null string.
  EXPECT_TRUE(back.isNull());
}

TEST(CXmlValues, ColourNeedsAllFourChannels) {
  CXml store;
  // The key ends in "::" so that the four channel tags land below C.
  store.SetColorData("C::", QColor(10, 20, 30, 40));
  EXPECT_EQ(Dump(store), "C{CLRED[10]CLGREEN[20]CLBLUE[30]CLALPHA[40]}");
  QColor colour;
  EXPECT_EQ(store.GetColorData("C::", colour), 0);
  EXPECT_EQ(colour, QColor(10, 20, 30, 40));
  CXml::DeleteNode(store.FindTag("C::CLALPHA"));
  // With alpha gone three channels could still be read, but the colour must not be filled in part.
  QColor untouched(Qt::green);
  EXPECT_EQ(store.GetColorData("C::", untouched), -1);
  EXPECT_EQ(untouched, QColor(Qt::green));
}

TEST(CXmlValues, ImagesAreStoredAsBmp) {
  // Qt allows a QPixmap only once a GUI application object exists, so this call comes first.
  vltest::App();
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::black);
  // The one coloured pixel sits in the last column of the last row, so an image stored upside down
  // or mirrored would fail the check below.
  image.setPixel(2, 1, qRgb(200, 100, 50));
  CXml store;
  store.SetImageData("SHOT", image);
  EXPECT_EQ(Stored(store, "SHOT").substr(0, 2), "BM");
  QPixmap pixmap;
  EXPECT_EQ(store.GetPixmapData("SHOT", pixmap), 0);
  ASSERT_EQ(pixmap.size(), QSize(3, 2));
  EXPECT_EQ(pixmap.toImage().pixel(2, 1), qRgb(200, 100, 50));
  QPixmap none;
  EXPECT_EQ(store.GetPixmapData("MISSING", none), -1);
  EXPECT_TRUE(none.isNull());
}

// ---- Scrambled values -------------------------------------------------------------------------------

TEST(CXmlScrambledValues, ScrambleFollowsTheKeyStream) {
  // Zero bytes show the added amounts: with key "ab" they are 97, 98, 99, 100, 101.
  CXml store;
  const char zeros[5] = {};
  store.SetBinaryData("S", zeros, 5, "ab");
  // 0 + 97 is 'a' and 0 + 101 is 'e'. The amounts keep rising once the two key bytes are used up;
  // a plainly repeated key would give "ababa".
  EXPECT_EQ(Stored(store, "S"), "abcde");
  EXPECT_EQ(std::string(zeros, 5), std::string(5, '\0'));  // the caller's bytes stay
}

TEST(CXmlScrambledValues, KeyedReadsDoNotUnscrambleTheStore) {
  QTemporaryDir dir;
  const QString path = dir.filePath("credentials");
  // The zero byte shows that the length decides where the value ends, and the bytes above 127 make
  // the sums pass 255, so the arithmetic has to wrap.
  const std::string secret = Bytes("pass\xe9word\0\xff");
  const char* key = "k\xc3\xa4y";  // bytes above 127 in the key
  CXml store;
  store.SetBinaryData("LOGIN::PASSWORD", secret.data(), int(secret.size()), key);
  const std::string scrambled = Stored(store, "LOGIN::PASSWORD");
  EXPECT_NE(scrambled, secret);

  // If the first read unscrambled the stored bytes in place, the second would take the key off
  // twice and return something else.
  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read);
    const char* data = nullptr;
    unsigned length = 0;
    ASSERT_EQ(store.GetBinaryData("LOGIN::PASSWORD", data, length, key), 0);
    EXPECT_EQ(std::string(data, length), secret);
  }
  EXPECT_EQ(Stored(store, "LOGIN::PASSWORD"), scrambled);

  ASSERT_EQ(store.SaveToFile(path), 1);
  EXPECT_EQ(ReadFile(path).find("pass"), std::string::npos);
  CXml loaded;
  ASSERT_EQ(loaded.LoadFromFile(path), 0);
  const char* data = nullptr;
  unsigned length = 0;
  // Goes through the QString form of the key as well, on a store that has been through a file.
  ASSERT_EQ(loaded.GetBinaryData(QString("LOGIN::PASSWORD"), data, length, key), 0);
  EXPECT_EQ(std::string(data, length), secret);
}

// ---- Embedded files -------------------------------------------------------------------------------

class CXmlEmbeddedFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir_;
  vltest::MessageRecorder messages_;
};

TEST_F(CXmlEmbeddedFileTest, RoundTripReplacesTheTarget) {
  std::string content(1000, '\0');
  // Because 7 is odd, the first 256 bytes take every value once, including zero, '<' and line
  // ends, so the stream must be kept by its length.
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7);
  WriteFile(Path("source.stl"), content);
  CXml store;
  ASSERT_EQ(store.SetFileData("MODEL", Path("source.stl")), 0);
  QString name;
  int size = 0;
  EXPECT_EQ(store.GetStringData("MODEL::FileName", name), 0);
  // The name is stored with its full path, just as it was passed in.
  EXPECT_EQ(name, Path("source.stl"));
  EXPECT_EQ(store.GetIntData("MODEL::FileSize", size), 0);
  EXPECT_EQ(size, 1000);

  ASSERT_EQ(store.SaveToFile(Path("p.pr")), 1);
  CXml loaded;
  ASSERT_EQ(loaded.LoadFromFile(Path("p.pr")), 0);
  WriteFile(Path("target.stl"), std::string(5000, 'o'));  // longer than the stream
  EXPECT_EQ(loaded.GetFileData("MODEL", Path("target.stl")), 0);
  EXPECT_EQ(ReadFile(Path("target.stl")), content);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(CXmlEmbeddedFileTest, Failures) {
  CXml store;
  EXPECT_EQ(store.SetFileData("MODEL", Path("missing.stl")), -1);
  ASSERT_EQ(messages_.Messages().size(), 2u);
  EXPECT_EQ(messages_.Messages()[0].text, "SetFileData Error - can not open file:" + Path("missing.stl") + "! MODEL");
  EXPECT_EQ(messages_.Messages()[1].text, "File does not exist in SetFileData: " + Path("missing.stl"));
  // The failed open comes before anything is stored, so not even an empty MODEL tag remains.
  EXPECT_FALSE(store.HasTag("MODEL"));

  messages_.Clear();
  EXPECT_EQ(store.GetFileData("MODEL", Path("out.stl")), -1);  // nothing embedded: no file, no message
  EXPECT_FALSE(QFile::exists(Path("out.stl")));
  EXPECT_TRUE(messages_.Messages().empty());

  WriteFile(Path("empty.stl"), "");
  // An empty source is reported but still returns 0 and leaves an empty FileStream tag; Stored
  // would give "<missing>" if there were none.
  EXPECT_EQ(store.SetFileData("MODEL", Path("empty.stl")), 0);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "Wrong file size: MODEL");
  EXPECT_EQ(Stored(store, "MODEL::FileStream"), "");

  messages_.Clear();
  // MODEL now holds the empty stream from the step before, so this call gets as far as opening the
  // target. It therefore reports twice, where the earlier call without an embedded file stayed
  // silent.
  const QString target = Path("no/folder/out.stl");
  EXPECT_EQ(store.GetFileData("MODEL", target), -1);
  ASSERT_EQ(messages_.Messages().size(), 2u);
  EXPECT_EQ(messages_.Messages()[0].text, "GetFileData Error - write file open error " + target);
  EXPECT_EQ(messages_.Messages()[1].text, "GetFileData Error - file write error.");
}

}  // namespace
