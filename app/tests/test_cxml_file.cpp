// The CXml file form: byte-exact writing, what the reader accepts, damaged input, and saving
// that never destroys the old file.

#include "CXml.h"
#include "CXmlTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <random>
#include <string>
#include <sys/resource.h>

using cxmltest::Bytes;
using cxmltest::Dump;
using cxmltest::ReadFile;
using cxmltest::WriteFile;

namespace {

// A store and its file form, built by hand from the format: three blanks per level, CR LF,
// "len=" on leaves only, raw values, one zero byte at the end.
void BuildSample(CXml& store) {
  ASSERT_EQ(store.SetIntData("P::V", 3), 0);
  ASSERT_EQ(store.SetDoubleData("P::S::X", 1.25), 0);
  const char raw[] = "a<b>\0\r\nc";
  ASSERT_EQ(store.SetBinaryData("RAW", raw, 8), 0);
  ASSERT_EQ(store.SetBinaryData("EMPTY", "", 0), 0);
  ASSERT_EQ(store.SetStringData(QString::fromUtf8("NAME"), QString::fromUtf8("Zo\u00eb")), 0);
}

const std::string kSampleFile = Bytes(
    "<P>\r\n"
    "   <V len=1>3</V>\r\n"
    "   <S>\r\n"
    "      <X len=4>1.25</X>\r\n"
    "   </S>\r\n"
    "</P>\r\n"
    "<RAW len=8>a<b>\0\r\nc</RAW>\r\n"
    "<EMPTY len=0></EMPTY>\r\n"
    "<NAME len=4>Zo\xc3\xab</NAME>\r\n"
    "\0");

class CXmlFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir_;
};

TEST_F(CXmlFileTest, SavesTheExactFileFormAndReadsItBack) {
  CXml store;
  BuildSample(store);
  ASSERT_EQ(store.SaveToFile(Path("a.pr")), 1);
  EXPECT_EQ(ReadFile(Path("a.pr")), kSampleFile);
  // Patients' files: a new file is owner-only.
  EXPECT_EQ(QFile::permissions(Path("a.pr")) & (QFile::ReadOther | QFile::ReadGroup), 0);

  CXml loaded;
  ASSERT_EQ(loaded.LoadFromFile(Path("a.pr")), 0);
  int v = 0;
  double x = 0;
  QString name;
  const char* raw = nullptr;
  unsigned length = 0;
  EXPECT_EQ(loaded.GetIntData("P::V", v), 0);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(loaded.GetDoubleData("P::S::X", x), 0);
  EXPECT_EQ(x, 1.25);
  EXPECT_EQ(loaded.GetBinaryData("RAW", raw, length), 0);
  EXPECT_EQ(std::string(raw, length), std::string("a<b>\0\r\nc", 8));
  EXPECT_EQ(loaded.GetStringData(QString::fromUtf8("NAME"), name), 0);
  EXPECT_EQ(name, QString::fromUtf8("Zo\u00eb"));

  // Writing the loaded store again gives the same bytes, in memory and on disk.
  QByteArray again;
  ASSERT_EQ(loaded.SaveToData(again), 1);
  EXPECT_EQ(again.toStdString(), kSampleFile);
  ASSERT_EQ(loaded.SaveToFile(Path("a.pr")), 1);
  EXPECT_EQ(ReadFile(Path("a.pr")), kSampleFile);
}

// Big values go to the file apart from the tag lines, some through a staging buffer, depending on
// where the file position falls in its page against the value's buffer: whatever the tag lines
// before them, the file holds the same bytes as the store's form in memory.
TEST_F(CXmlFileTest, BigValuesAtEveryPositionInAPageWriteTheSameBytes) {
  std::string big(300 * 1000 + 7, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 131 + (i >> 9));
  for (int nameLength = 1; nameLength <= 90; ++nameLength) {
    SCOPED_TRACE(nameLength);
    CXml store;
    ASSERT_EQ(store.SetIntData("A", nameLength), 0);
    ASSERT_EQ(store.SetBinaryData(std::string(size_t(nameLength), 'N').c_str(), big.data(), int(big.size())), 0);
    ASSERT_EQ(store.SetBinaryData("SECOND", big.data() + nameLength, int(big.size()) - nameLength), 0);
    QByteArray expected;
    ASSERT_EQ(store.SaveToData(expected), 1);
    ASSERT_EQ(store.SaveToFile(Path("big.pr")), 1);
    ASSERT_EQ(ReadFile(Path("big.pr")), expected.toStdString());
  }
}

TEST_F(CXmlFileTest, EmptyStoreIsOneZeroByte) {
  CXml store;
  ASSERT_EQ(store.SaveToFile(Path("empty.pr")), 1);
  EXPECT_EQ(ReadFile(Path("empty.pr")), std::string(1, '\0'));
  store.SetIntData("A", 1);
  EXPECT_EQ(store.LoadFromFile(Path("empty.pr")), 0);
  EXPECT_EQ(Dump(store), "");
}

struct LoadCase {
  const char* what;
  std::string file;
  int result;
  std::string tree;  // Dump() of the store afterwards
};

std::vector<LoadCase> LoadCases() {
  return {
      {"empty file", "", 0, ""},
      {"only the zero byte", Bytes("\0"), 0, ""},
      {"an inner tag and no leaf", "<A>", 0, ""},
      {"value without a length", "<A>x</A>", 0, "A[x]"},
      {"bytes up to the closing tag belong to the value", "<A len=1>x  </A>", 0, "A[x  ]"},
      {"the length lets the value hold <", "<A len=3>a<b</A>", 0, "A[a<b]"},
      {"length swallows the closing tag, no leaf", "<A len=5>ab</A>", 0, ""},
      {"line ends and junk outside tags", "junk\n<P>\n<V len=1>3</V>\n</P>\njunk", 0, "P{V[3]}"},
      {"siblings of one name are both kept", "<A len=1>x</A>\r\n<A len=1>y</A>\r\n", 0, "A[x]A[y]"},
      {"the first tag keeps ::", "<A::B len=1>y</A::B>", 0, "A::B[y]"},
      {"a later tag is cut at ::", "<X len=1>x</X><A::B len=1>y</A>", 0, "X[x]A[y]"},
      {"<A/> opens a tag named A/", "<A/>x</A/>", 0, "A/[x]"},
      {"a trailing opening tag without value", "<A len=1>x</A><B>", 0, "A[x]B"},
      {"< without > ends the input", "<A len=1>x</A>\r\n<" + std::string(1100, 'z') + ">", 0, "A[x]"},
      {"a closing tag of exactly 1,024 bytes is read",
       "<" + std::string(1021, 'N') + ">v</" + std::string(1021, 'N') + ">", 0,
       std::string(1021, 'N') + "[v]"},
      {"a closing tag of 1,025 bytes ends the input",
       "<" + std::string(1022, 'N') + ">v</" + std::string(1022, 'N') + ">", 0, ""},
      // Damaged files: -1 and an empty store.
      {"length reaches the end", "<A len=6>ab</A>", -1, ""},
      {"huge length", "<A len=2147483647>x</A>", -1, ""},
      {"a negative length", "<A len=-1>x</A len=-1>", -1, ""},
      {"a negative length below the top", "<P><A len=-3>xyz</A></P>", -1, ""},
      {"closing name differs", "<A><B len=1>x</C></A>", -1, ""},
      {"inner closing name differs", "<A><B len=1>x</B></C>", -1, ""},
      {"closing tag with nothing open", "<A len=1>x</A></A>", -1, ""},
      {"closing tag first", "</A>", -1, ""},
      {"cut before the closing line", "<P>\r\n   <V len=1>3</V>\r\n", -1, ""},
  };
}

TEST_F(CXmlFileTest, LoadsWhatTheReaderAcceptsAndEmptiesOnDamage) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.what);
    WriteFile(Path("case.pr"), c.file);
    CXml store;
    store.SetIntData("OLD::VALUE", 1);
    EXPECT_EQ(store.LoadFromFile(Path("case.pr")), c.result);
    EXPECT_EQ(Dump(store), c.tree);
    CXml fromMemory;
    EXPECT_EQ(fromMemory.LoadFromData(QByteArray(c.file.data(), int(c.file.size()))), c.result);
    EXPECT_EQ(Dump(fromMemory), c.tree);
  }
}

TEST_F(CXmlFileTest, UnreadableFileLeavesTheStoreAsItWas) {
  CXml store;
  store.SetIntData("A", 1);
  EXPECT_EQ(store.LoadFromFile(Path("missing.pr")), -1);
  EXPECT_EQ(Dump(store), "A[1]");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  EXPECT_EQ(store.LoadFromFile(Path("folder")), -1);
  EXPECT_EQ(Dump(store), "A[1]");
}

// A store `levels` deep: L::L::...::L = "v".
std::string DeepKey(int levels) {
  std::string key = "L";
  for (int i = 1; i < levels; ++i) key += "::L";
  return key;
}

std::string DeepFile(int levels) {
  std::string file;
  for (int i = 1; i < levels; ++i) file += "<L>";
  file += "<L len=1>v</L>";
  for (int i = 1; i < levels; ++i) file += "</L>";
  return file;
}

TEST_F(CXmlFileTest, NestingLimits) {
  CXml deep;
  deep.SetStringData(DeepKey(256).c_str(), "v");
  ASSERT_EQ(deep.SaveToFile(Path("deep.pr")), 1);
  CXml loaded;
  ASSERT_EQ(loaded.LoadFromFile(Path("deep.pr")), 0);
  EXPECT_EQ(Dump(loaded), Dump(deep));
  QByteArray again;
  ASSERT_EQ(loaded.SaveToData(again), 1);
  EXPECT_EQ(again.toStdString(), ReadFile(Path("deep.pr")));

  // One level more cannot be written readably: refused, the old file stays.
  CXml tooDeep;
  tooDeep.SetStringData(DeepKey(257).c_str(), "v");
  EXPECT_EQ(tooDeep.SaveToFile(Path("deep.pr")), -1);
  EXPECT_EQ(ReadFile(Path("deep.pr")), again.toStdString());

  // The reader takes 257 levels and refuses 258.
  CXml read;
  EXPECT_EQ(read.LoadFromData(QByteArray::fromStdString(DeepFile(257))), 0);
  EXPECT_TRUE(read.HasTag(DeepKey(257).c_str()));
  EXPECT_EQ(read.LoadFromData(QByteArray::fromStdString(DeepFile(258))), -1);
  EXPECT_EQ(Dump(read), "");
}

TEST_F(CXmlFileTest, RefusesNamesTheReaderWouldTakeApart) {
  const std::string names[] = {"A>B", "A len=5", std::string(1020, 'N')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    CXml store;
    store.SetIntData(name.c_str(), 1);
    QByteArray bytes;
    EXPECT_EQ(store.SaveToData(bytes), -1);
    EXPECT_TRUE(bytes.isEmpty());
  }
}

TEST_F(CXmlFileTest, DamagedAndRandomInputNeverCrashes) {
  // Every prefix and many mutations of a valid file, and plain random bytes: whatever the result,
  // a failed load leaves an empty store.  (The sanitizer build catches overreads here.)
  std::mt19937 random(7);
  std::vector<std::string> inputs;
  for (size_t n = 0; n <= kSampleFile.size(); ++n) inputs.push_back(kSampleFile.substr(0, n));
  for (int i = 0; i < 300; ++i) {
    std::string mutated = kSampleFile;
    for (int k = 0; k < 3; ++k) mutated[random() % mutated.size()] = char(random() % 256);
    inputs.push_back(mutated);
  }
  for (int i = 0; i < 20; ++i) {
    std::string noise(size_t(random() % 4096), '\0');
    for (char& b : noise) b = char(random() % 256);
    inputs.push_back(noise);
  }
  for (const std::string& input : inputs) {
    CXml store;
    const int result = store.LoadFromData(QByteArray(input.data(), int(input.size())));
    ASSERT_TRUE(result == 0 || result == -1);
    if (result == -1) {
      ASSERT_EQ(Dump(store), "");
    }
  }
}

// ---- Saving never destroys the old file ---------------------------------------------------------

class CXmlSaveTest : public CXmlFileTest {
 protected:
  void SetUp() override {
    target_ = Path("project.pr");
    WriteFile(target_, "old contents");
    store_.SetIntData("A", 1);
    const std::string big(256 * 1024, 'x');
    store_.SetBinaryData("BIG", big.data(), int(big.size()));
  }
  void ExpectOldFileAlone() {
    EXPECT_EQ(ReadFile(target_), "old contents");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"project.pr"});
  }
  QString target_;
  CXml store_;
};

TEST_F(CXmlSaveTest, FailedWriteLeavesTheOldFile) {
  // The file size limit makes the kernel refuse writes past 64 KiB, as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 64 * 1024;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = store_.SaveToFile(target_);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, -1);
  ExpectOldFileAlone();
}

TEST_F(CXmlSaveTest, ReadOnlyTargetIsNotReplaced) {
  ASSERT_TRUE(QFile::setPermissions(target_, QFile::ReadOwner | QFile::ReadUser));
  EXPECT_EQ(store_.SaveToFile(target_), 0);
  ExpectOldFileAlone();
}

TEST_F(CXmlSaveTest, UnwritableStoreLeavesTheOldFile) {
  store_.SetIntData("BAD>NAME", 1);
  EXPECT_EQ(store_.SaveToFile(target_), -1);
  ExpectOldFileAlone();
}

TEST_F(CXmlSaveTest, SavingThroughALinkReplacesWhatItPointsAt) {
  ASSERT_TRUE(QFile::link(target_, Path("link.pr")));
  ASSERT_EQ(store_.SaveToFile(Path("link.pr")), 1);
  EXPECT_TRUE(QFileInfo(Path("link.pr")).isSymLink());
  EXPECT_EQ(ReadFile(target_).substr(0, 10), "<A len=1>1");
}

TEST_F(CXmlSaveTest, MissingFolderCannotBeOpened) {
  EXPECT_EQ(store_.SaveToFile(Path("no/such/folder/project.pr")), 0);
  ExpectOldFileAlone();
}

}  // namespace
