// The implant library folder: which sub-folders become systems (a "config.xml" in any case,
// names ending in "." skipped, files beside the folders ignored, descriptions that do not parse
// kept with empty names), the entry tree of a description (children inherit what they do not
// set, Dir included), matching an entry anywhere in the tree, and the setting's Windows paths.
#include "xImplantLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Three levels: the root, two types and one subtype. The root names no screw, so a value leaking
// up from a child would show. Regular names no implant body and must inherit body.stl, while
// Narrow replaces it with its own. ScrewFilename sits inside Grouping to check that unknown
// elements are searched too.
const char* kSystemA = R"(<ImplantLibrary>
  <Producer>Acme</Producer>
  <SystemName>Fixture</SystemName>
  <DisplayInformation>Fixture system</DisplayInformation>
  <ImplantFilename>body.stl</ImplantFilename>
  <Keyword>fx</Keyword>
  <AxisOcclusal><x>0</x><y>0</y><z>1</z></AxisOcclusal>
  <ImplantTypeConfig>
    <DisplayInformation>Regular</DisplayInformation>
    <Grouping><ScrewFilename>screw-r.stl</ScrewFilename></Grouping>
    <ImplantSubtypeConfig>
      <DisplayInformation>Regular 4.1 x 10</DisplayInformation>
      <LibraryIdentifier>VQ41-10</LibraryIdentifier>
      <IsWithInterface>true</IsWithInterface>
    </ImplantSubtypeConfig>
  </ImplantTypeConfig>
  <ImplantTypeConfig>
    <DisplayInformation>Narrow</DisplayInformation>
    <ImplantFilename>narrow.stl</ImplantFilename>
  </ImplantTypeConfig>
</ImplantLibrary>)";

// The ASSERT leaves only this helper, so a failed open is reported but the calling test goes on.
// The file is closed when it goes out of scope, which puts the text on disk before a library reads
// the folder.
void Write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// Both values go into the XML unescaped, so they must not contain markup characters.
QString SystemXml(const char* producer, const char* name) {
  return QString("<Root><Producer>%1</Producer><SystemName>%2</SystemName></Root>").arg(producer, name);
}

}  // namespace

TEST(ImplantLibrary, SystemFoldersFoundAsTheFolderHoldsThem) {
  QTemporaryDir dir;
  const QString root = dir.path();
  Write(root + "/A/config.xml", kSystemA);
  Write(root + "/B/CONFIG.XML", SystemXml("Other", "Twin").toUtf8());
  Write(root + "/C/Config.Xml", SystemXml("Third", "Twin").toUtf8());
  Write(root + "/Dotted./config.xml", SystemXml("Skipped", "Dot").toUtf8());
  Write(root + "/NoConfig/readme.txt", "nothing here");
  Write(root + "/Broken/config.xml", "this is <not xml");
  Write(root + "/config.xml", SystemXml("Loose", "File").toUtf8());

  const xImplantLibrary library(root);
  std::vector<QString> folders, producers, names;
  for (const auto& system : library.GetSystems()) {
    folders.push_back(system->GetFolderName());
    producers.push_back(system->GetProducer());
    names.push_back(system->GetSystemName());
  }
  // The order is by folder name, not by creation: Broken was written after C but comes before it.
  // B and C share the system name Twin and both stay, so the name is no unique key.
  EXPECT_EQ(folders, (std::vector<QString>{"A", "B", "Broken", "C"}));
  EXPECT_EQ(producers, (std::vector<QString>{"Acme", "Other", "", "Third"}));
  EXPECT_EQ(names, (std::vector<QString>{"Fixture", "Twin", "", "Twin"}));
  // The name is kept in the spelling found on disk, so the file can be opened again where case
  // matters.
  EXPECT_EQ(library.GetSystems()[1]->GetFileName(), "CONFIG.XML");
  // Broken has a root entry as well, so code that takes the first entry of a listed system finds
  // one.
  for (const auto& system : library.GetSystems()) EXPECT_EQ(system->GetEntries().size(), 1u);

  // The last path comes from a temporary QTemporaryDir, so it names an empty folder or, once that
  // object is gone, no folder at all. Both must give an empty list, as must the null string.
  for (const QString& path : {root + "/missing", QString(), QTemporaryDir().path()}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_TRUE(xImplantLibrary(path).GetSystems().empty());
  }
}

TEST(ImplantLibrary, EntryTreeInheritsAndMatchesAnywhere) {
  QTemporaryDir dir;
  Write(dir.path() + "/A/config.xml", kSystemA);
  const xImplantLibrary library(dir.path());
  ASSERT_EQ(library.GetSystems().size(), 1u);
  const xImplantSystem& system = *library.GetSystems()[0];
  // These references point into objects the library owns, so the library has to outlive them. The
  // size is asserted before each index for the same reason a bad parse must stop the test here.
  const xImplantLibraryEntry& root = *system.GetEntries()[0];
  EXPECT_EQ(root.GetLevel(), 0);
  EXPECT_EQ(root.GetDir(), dir.path() + "/A");
  EXPECT_EQ(root.GetAxisOcclusal()[2], 1.0f);
  ASSERT_EQ(root.GetChildren().size(), 2u);
  const xImplantLibraryEntry& regular = *root.GetChildren()[0];
  EXPECT_EQ(regular.GetLevel(), 1);
  EXPECT_EQ(regular.GetDisplayInformation(), "Regular");
  EXPECT_EQ(regular.GetScrewFilename(), "screw-r.stl") << "read through an element that is no key";
  EXPECT_EQ(regular.GetImplantFilename(), "body.stl") << "inherited";
  EXPECT_EQ(regular.GetKeyword(), "fx");
  ASSERT_EQ(regular.GetChildren().size(), 1u);
  const xImplantLibraryEntry& sub = *regular.GetChildren()[0];
  EXPECT_EQ(sub.GetLevel(), 2);
  EXPECT_EQ(sub.GetDir(), dir.path() + "/A");
  EXPECT_EQ(sub.GetScrewFilename(), "screw-r.stl");
  EXPECT_EQ(sub.GetLibraryIdentifier(), "VQ41-10");
  EXPECT_TRUE(sub.IsWithInterface());
  EXPECT_FALSE(regular.IsWithInterface());
  EXPECT_EQ(root.GetChildren()[1]->GetImplantFilename(), "narrow.stl");
  EXPECT_TRUE(root.GetChildren()[1]->GetChildren().empty()) << "a child starts without its parent's children";
  EXPECT_EQ(root.GetScrewFilename(), "") << "a child's keys stay in the child";

  // A stored copy of the sub-type (as a marker registration keeps one) is found from the root.
  const xImplantLibraryEntry stored(sub);
  // Copying an entry raises its level by one, so stored is at level 3 where sub is at 2. It is
  // still found, so matching must not take the level into account.
  EXPECT_TRUE(system.Contains(&stored));
  EXPECT_TRUE(root.Matches(&stored));
  EXPECT_FALSE(root.GetChildren()[1]->Matches(&stored));
  EXPECT_FALSE(system.Contains(nullptr));
  EXPECT_FALSE(root.Matches(nullptr));
  // This entry knows only its folder; the other strings are empty and differ from those of Regular
  // and its subtype.
  const xImplantLibraryEntry stranger(dir.path());
  EXPECT_FALSE(regular.Matches(&stranger));
}

TEST(ImplantLibrary, WindowsPathsCountAsUnset) {
  struct Case {
    const char* path;
    bool windows;
  };
  // What counts is how the path starts: a letter followed by a colon, with or without more behind
  // it, or two backslashes. In "/data/a:b/" the colon comes too late to be a drive, and the empty
  // path is not a Windows one.
  const Case cases[] = {
      {"C:\\Program Files\\Implants\\", true}, {"d:/implants", true},      {"\\\\server\\share", true},
      {"Z:", true},                           {"/opt/implants/", false},  {"implants_database", false},
      {"/data/a:b/", false},                  {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(xImplantLibrary::IsWindowsPath(QString::fromUtf8(c.path)), c.windows);
  }
}
