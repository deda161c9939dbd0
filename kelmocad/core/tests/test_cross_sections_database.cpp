// The bar cross-section library in a temporary folder, with a stand-in section that stores one
// number and draws a plain picture: the meta-data pair and one pair per entry, safe file names,
// thumbnails kept or absent, rename and remove, and the refusals that keep another entry's files
// whole (clashing file names, a half rename, a failed delete, a failed load, a folder that cannot
// be made).

#include "xCrossSection.h"
#include "xCrossSectionsDatabase.h"
#include "xLoadProject.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A section that is one number ("Value") and draws a 40 x 20 picture of the background.
class FakeSection : public xCrossSection {
 public:
  float Value = 0.0f;
  bool drawable = true;

  void EvaluateOutline(double u, float point[3]) const override {
    point[0] = float(u) * Value;
    point[1] = point[2] = 0.0f;
  }
  bool RenderThumbnail(QImage& image, int, int, const QColor& background, double) const override {
    if (!drawable) return false;
    image = QImage(40, 20, QImage::Format_RGB32);
    image.fill(background);
    return true;
  }
  bool ReadData(const QDomElement& element, xLoadProject* project) override {
    if (element.tagName() == QLatin1String("Value")) return ReadValues(element, &Value, 1, 4);
    return ReadChildren(this, element, project, false);
  }
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject*) override {
    QDomElement element = document.createElement(QStringLiteral("ParametricCrossSection"));
    if (parent.isNull())
      document.appendChild(element);
    else
      parent.appendChild(element);
    WriteArray32(document, element, QStringLiteral("Value"), &Value, 1);
    return element;
  }
};

FakeSection Section(float value) {
  FakeSection s;
  s.Value = value;
  return s;
}

class CrossSectionsDatabase : public ::testing::Test {
 protected:
  QTemporaryDir root;
  QString Folder() const { return QDir::cleanPath(root.path() + "/cross_sections"); }
  bool Exists(const QString& file) const { return QFile::exists(Folder() + "/" + file); }
  QStringList Files() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }
  float Loaded(const xCrossSectionsDatabase& db, const QString& name) const {
    const auto section = db.LoadCrossSection<FakeSection>(name);
    return section ? section->Value : -1.0f;
  }
};

}  // namespace

TEST_F(CrossSectionsDatabase, EntriesArePairsListedInTheMetaData) {
  xCrossSectionsDatabase db(root.path() + "/");
  EXPECT_EQ(db.GetFolder(), Folder());
  EXPECT_FALSE(db.Load()) << "no meta-data yet";
  EXPECT_TRUE(db.GetEntries().empty());
  EXPECT_TRUE(db.CanChange());

  FakeSection a = Section(1.5f), b = Section(2.5f);
  ASSERT_TRUE(db.AddCrossSection("Dolder <wide>", a));
  ASSERT_TRUE(db.AddCrossSection("Round", b));
  EXPECT_FALSE(db.AddCrossSection("Round", a)) << "a name is there once";
  EXPECT_FALSE(db.AddCrossSection("", a));
  EXPECT_EQ(Files(), (QStringList{"Dolder _wide_.csbd", "Dolder _wide_.cspr", "Round.csbd", "Round.cspr",
                                  "meta_data.csbd", "meta_data.cspr"}));

  xCrossSectionsDatabase again(root.path() + "/");
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.GetEntries().size(), 2u);
  EXPECT_EQ(again.GetEntries()[0]->Name, "Dolder <wide>") << "the name as typed";
  EXPECT_EQ(again.GetEntries()[0]->FileName, "Dolder _wide_");
  EXPECT_EQ(again.GetEntries()[1]->Thumbnail.size(), QSize(40, 20));
  EXPECT_EQ(again.GetEntries()[1]->Thumbnail.pixelColor(3, 3), QColor(41, 110, 179));
  EXPECT_FLOAT_EQ(Loaded(again, "Round"), 2.5f);
  EXPECT_FLOAT_EQ(Loaded(again, "Dolder <wide>"), 1.5f);
  EXPECT_EQ(again.LoadCrossSection<FakeSection>("None"), nullptr);

  // The meta-data's own form.
  QFile meta(Folder() + "/meta_data.cspr");
  ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(&meta));
  EXPECT_EQ(doc.documentElement().tagName(), "CrossSectionsDatabase");
  EXPECT_FALSE(doc.documentElement().attribute("Timestamp").isEmpty());
  const QDomElement thumbnail = doc.elementsByTagName("Thumbnail").at(0).toElement();
  EXPECT_EQ(thumbnail.attribute("Size"), "1");
  EXPECT_GT(thumbnail.attribute("ByteCount").toInt(), 0);
}

TEST_F(CrossSectionsDatabase, AnEntryWithoutPictureAndForeignElementsRead) {
  xCrossSectionsDatabase db(root.path());
  FakeSection plain = Section(4.0f);
  plain.drawable = false;
  ASSERT_TRUE(db.AddCrossSection("Plain", plain)) << "stored without a picture";
  EXPECT_TRUE(db.GetEntries()[0]->Thumbnail.isNull());

  // Wrap the entry into an unknown element and add an entry naming a file outside the folder.
  QFile meta(Folder() + "/meta_data.cspr");
  ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
  QString xml = QString::fromUtf8(meta.readAll());
  meta.close();
  xml.replace("<CrossSectionEntry>", "<Group><CrossSectionEntry>").replace("</CrossSectionEntry>",
                                                                         "</CrossSectionEntry></Group>");
  xml.replace("</CrossSectionsDatabase>",
              "<CrossSectionEntry><Name>Evil</Name><FileName>../../escape</FileName></CrossSectionEntry>"
              "</CrossSectionsDatabase>");
  ASSERT_TRUE(meta.open(QIODevice::WriteOnly | QIODevice::Truncate));
  meta.write(xml.toUtf8());
  meta.close();

  ASSERT_TRUE(db.Load());
  ASSERT_EQ(db.GetEntries().size(), 1u) << "the entry naming a path is passed over";
  EXPECT_EQ(db.GetEntries()[0]->Name, "Plain");
  EXPECT_TRUE(db.GetEntries()[0]->Thumbnail.isNull());
  ASSERT_TRUE(db.Save());
  ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
  EXPECT_FALSE(meta.readAll().contains("Thumbnail")) << "saved again without one";
}

TEST_F(CrossSectionsDatabase, RenameAndRemoveMoveTheWholePair) {
  xCrossSectionsDatabase db(root.path());
  FakeSection a = Section(1.0f), b = Section(2.0f);
  ASSERT_TRUE(db.AddCrossSection("A", a));
  ASSERT_TRUE(db.AddCrossSection("B", b));
  ASSERT_TRUE(db.RenameCrossSection("A", "A:1"));
  EXPECT_TRUE(Exists("A_1.cspr") && Exists("A_1.csbd"));
  EXPECT_FALSE(Exists("A.cspr") || Exists("A.csbd"));
  EXPECT_FLOAT_EQ(Loaded(db, "A:1"), 1.0f);
  // Another spelling of the same file name keeps the files.
  ASSERT_TRUE(db.RenameCrossSection("A:1", "A?1"));
  EXPECT_FLOAT_EQ(Loaded(db, "A?1"), 1.0f);
  EXPECT_FALSE(db.RenameCrossSection("Missing", "C"));

  const QStringList before = Files();
  EXPECT_FALSE(db.RemoveCrossSection("Missing"));
  EXPECT_EQ(Files(), before);
  ASSERT_TRUE(db.RemoveCrossSection("A?1"));
  EXPECT_FALSE(Exists("A_1.cspr") || Exists("A_1.csbd"));
  xCrossSectionsDatabase again(root.path());
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.GetEntries().size(), 1u);
  EXPECT_EQ(again.GetEntries()[0]->Name, "B");
}

TEST_F(CrossSectionsDatabase, NamesThatWouldShareAPairAreRefused) {
  xCrossSectionsDatabase db(root.path());
  FakeSection a = Section(1.0f), b = Section(2.0f), c = Section(3.0f);
  ASSERT_TRUE(db.AddCrossSection("a/b", a));
  EXPECT_FALSE(db.AddCrossSection("a:b", b)) << "same file name a_b";
  EXPECT_FALSE(db.AddCrossSection("meta_data", b)) << "the listing's own pair";
  ASSERT_TRUE(db.AddCrossSection("c", c));
  EXPECT_FALSE(db.RenameCrossSection("c", "a?b")) << "would land on a/b's files";
  EXPECT_FALSE(db.RenameCrossSection("c", "a/b")) << "a name in use";
  // A pair nobody lists is not overwritten either.
  QFile stray(Folder() + "/stray.cspr");
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.close();
  EXPECT_FALSE(db.AddCrossSection("stray", b));
  EXPECT_FLOAT_EQ(Loaded(db, "a/b"), 1.0f);
  EXPECT_FLOAT_EQ(Loaded(db, "c"), 3.0f);
}

TEST_F(CrossSectionsDatabase, FailuresHalfWayLeaveEveryEntryWhole) {
  xCrossSectionsDatabase db(root.path());
  FakeSection a = Section(1.0f), b = Section(2.0f);
  ASSERT_TRUE(db.AddCrossSection("A", a));
  ASSERT_TRUE(db.AddCrossSection("B", b));

  // The data file of A is gone: its rename stops after the XML file, which goes back.
  ASSERT_TRUE(QFile::rename(Folder() + "/A.csbd", Folder() + "/A.keep"));
  EXPECT_FALSE(db.RenameCrossSection("A", "Z"));
  EXPECT_TRUE(Exists("A.cspr"));
  EXPECT_FALSE(Exists("Z.cspr"));
  EXPECT_EQ(db.GetEntries()[0]->Name, "A");
  ASSERT_TRUE(QFile::rename(Folder() + "/A.keep", Folder() + "/A.csbd"));

  // A file that cannot be deleted (a folder in its place): the entry stays listed.
  ASSERT_TRUE(QFile::remove(Folder() + "/B.csbd"));
  ASSERT_TRUE(QDir(Folder()).mkpath("B.csbd/inside"));
  EXPECT_FALSE(db.RemoveCrossSection("B"));
  EXPECT_TRUE(db.Contains("B"));
  xCrossSectionsDatabase reread(root.path());
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetEntries().size(), 2u);
}

TEST_F(CrossSectionsDatabase, AfterAFailedLoadNothingIsSaved) {
  {
    xCrossSectionsDatabase db(root.path());
    FakeSection a = Section(1.0f), b = Section(2.0f);
    ASSERT_TRUE(db.AddCrossSection("A", a));
    ASSERT_TRUE(db.AddCrossSection("B", b));
  }
  // The thumbnails' data file is cut short: the first picture no longer reads.
  QFile data(Folder() + "/meta_data.csbd");
  ASSERT_TRUE(data.resize(4));
  QFile meta(Folder() + "/meta_data.cspr");
  ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
  const QByteArray listing = meta.readAll();
  meta.close();

  xCrossSectionsDatabase db(root.path());
  EXPECT_FALSE(db.Load());
  EXPECT_FALSE(db.CanChange());
  FakeSection c = Section(3.0f);
  EXPECT_FALSE(db.AddCrossSection("C", c));
  EXPECT_FALSE(db.RemoveCrossSection("A"));
  EXPECT_FALSE(db.Save());
  ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
  EXPECT_EQ(meta.readAll(), listing) << "the listing of both entries is untouched";
  meta.close();
  EXPECT_TRUE(Exists("A.cspr") && Exists("B.cspr"));
  EXPECT_FALSE(Exists("C.cspr"));

  // Nor before a load while a listing exists.
  xCrossSectionsDatabase unread(root.path());
  EXPECT_FALSE(unread.CanChange());
  EXPECT_FALSE(unread.AddCrossSection("C", c));

  // Not XML at all: the same.
  ASSERT_TRUE(meta.open(QIODevice::WriteOnly | QIODevice::Truncate));
  meta.write("not xml <");
  meta.close();
  EXPECT_FALSE(db.Load());
  EXPECT_TRUE(db.GetEntries().empty());
  EXPECT_FALSE(db.Save());
}

TEST_F(CrossSectionsDatabase, AFolderThatCannotBeMadeRefusesEveryChange) {
  // A file where the library's folder would be (permissions do not stop the tests' root user).
  QFile blocker(Folder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  xCrossSectionsDatabase db(root.path());
  EXPECT_FALSE(db.Load());
  FakeSection a = Section(1.0f);
  EXPECT_FALSE(db.AddCrossSection("A", a));
  EXPECT_TRUE(db.GetEntries().empty());
  EXPECT_FALSE(db.Save());
}
