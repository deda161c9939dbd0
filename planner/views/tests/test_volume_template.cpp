// Volume-rendering templates (".3dv"): the keys written and read back, the presenter's load and
// save, damaged files that must change nothing, and the default template at start.

#include "CXml.h"
#include "DataFolder.h"
#include "RenderWindowTestVolume.h"
#include "TPresenter3D.h"
#include "TViewServices.h"
#include "TVolumeTemplate.h"
#include "TestSupport.h"
#include "TransferPointMaker.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSize>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using vltest::Point;

// Values that only survive a text round trip with all 15 significant digits.
std::vector<TTransferPoint> AwkwardCurve() {
  // The digits in 0.333333333333333 and 0.999999999999999 are the test: a writer that kept six
  // would turn the second into 1, and ExpectSamePoints would report it because it compares without
  // tolerance.
  return {Point(-3024, 0.0, 0.1, 0.2, 0.3), Point(215, 0.333333333333333, 0.7, 0.123456789012345, 0.05),
          Point(1190, 0.98765432109876, 1.0, 0.999999999999999, 0.5), Point(3071, 1.0, 1.0, 1.0, 1.0)};
}

// Zero opacity up to 300, then a ramp that is full from 900 on. It has four points like
// AwkwardCurve but different values, so a test can tell whether a load replaced the curve or left
// it alone.
std::vector<TTransferPoint> PlainCurve() {
  return {Point(-1024, 0.0, 0.0, 0.0, 0.0), Point(300, 0.0, 0.0, 0.0, 0.0),
          Point(900, 1.0, 1.0, 1.0, 1.0), Point(3071, 1.0, 1.0, 1.0, 1.0)};
}

// Compares exactly, because a saved curve has to come back with the same doubles. The size check
// leaves this helper on a mismatch, which keeps the loop inside the shorter vector; the calling
// test still runs on.
void ExpectSamePoints(const std::vector<TTransferPoint>& a, const std::vector<TTransferPoint>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].intensity, b[i].intensity);
    EXPECT_EQ(a[i].alpha, b[i].alpha);
    EXPECT_EQ(a[i].red, b[i].red);
    EXPECT_EQ(a[i].green, b[i].green);
    EXPECT_EQ(a[i].blue, b[i].blue);
  }
}

// Depth-first names of the leaves, "A::B" form.
void LeafKeys(const CXml* node, const std::string& prefix, std::vector<std::string>& out) {
  // The starting node's own name stays out of the keys, so a call on the store yields "DATA::MIP"
  // with nothing before it. A node with a value ends the descent, and a node with neither value
  // nor children adds no key.
  for (const CXml* child = node->FirstChild(); child; child = child->NextSibling()) {
    const std::string key = prefix.empty() ? child->Name() : prefix + "::" + child->Name();
    if (child->HasValue()) {
      out.push_back(key);
    } else {
      LeafKeys(child, key, out);
    }
  }
}

class IconServices : public TViewServices {
 public:
  // Counts how often the presenter hands over a template picture. The tests read the counter to
  // tell a load or save that reached this step from one that stopped earlier.
  void ShowVolumeTemplateIcon(const QPixmap& pixmap) override {
    ++icons;
    lastIconSize = pixmap.size();
  }
  int icons = 0;
  QSize lastIconSize;  // a pixmap member would be made before the test's application
};

}  // namespace

TEST(VolumeTemplate, WritesTheKeysInOrderAndReadsEveryFieldBack) {
  vltest::App();
  TVolumeTemplate saved;
  saved.mip = 1;
  saved.volumeOpacity = 0.654321098765432;
  saved.shading = 3;
  saved.points = AwkwardCurve();
  saved.thumbnail = QByteArray("BM\0\1\2\3 any bytes \xff", 20);
  CXml store;
  saved.Write(store);

  std::vector<std::string> keys;
  LeafKeys(&store, "", keys);
  std::vector<std::string> expected = {"DATA::MIP", "DATA::VOLUME_OPACITY", "DATA::SHADING",
                                       "DATA::POINT_COUNT"};
  // Four header keys, 4 x 5 point fields and the thumbnail make 25 keys. They are compared as a
  // vector, so a changed order fails just as a changed name does.
  for (int i = 0; i < 4; ++i) {
    for (const char* field : {"intensity", "alpha", "red", "green", "blue"}) {
      expected.push_back("DATA::POINT_" + std::to_string(i) + "::" + field);
    }
  }
  expected.push_back("THUMBNAIL::DATA");
  EXPECT_EQ(keys, expected);
  QString text;
  // Looks at the stored text itself, so lost digits show up here and not just after the trip
  // through the file.
  ASSERT_EQ(store.GetStringData("DATA::VOLUME_OPACITY", text), 0);
  EXPECT_EQ(text, "0.654321098765432");

  const QString path = vltest::DataFolder() + "roundtrip.3dv";
  // The success values differ: SaveToFile reports success as 1, LoadFromFile and GetStringData as
  // 0.
  ASSERT_EQ(store.SaveToFile(path), 1);
  CXml loaded;
  ASSERT_EQ(loaded.LoadFromFile(path), 0);
  TVolumeTemplate read;
  ASSERT_TRUE(read.Read(loaded));
  EXPECT_EQ(read.mip, 1);
  EXPECT_EQ(read.volumeOpacity, saved.volumeOpacity);
  EXPECT_EQ(read.shading, 3);
  EXPECT_EQ(read.thumbnail, saved.thumbnail);
  ExpectSamePoints(read.points, saved.points);
}

TEST(VolumeTemplate, MissingKeysReadAsTheirDefaultsAndDamagedPointsAreRefused) {
  vltest::App();
  CXml store;
  store.SetIntData("DATA::POINT_COUNT", 0);
  TVolumeTemplate read;
  // Filled beforehand, so the empty vector expected below proves that Read replaces old points
  // when the count is 0. The missing opacity reads as 1.0, not as 0 like the two flags.
  read.points = PlainCurve();
  ASSERT_TRUE(read.Read(store));
  EXPECT_EQ(read.mip, 0);
  EXPECT_EQ(read.shading, 0);
  EXPECT_EQ(read.volumeOpacity, 1.0);
  EXPECT_TRUE(read.points.empty());
  EXPECT_TRUE(read.thumbnail.isEmpty());

  struct Case {
    const char* name;
    void (*damage)(CXml&);
  };
  // Each entry spoils one thing in a store written from PlainCurve. With four points written, a
  // count of 5 asks for DATA::POINT_4, which does not exist. The last entry is the largest 32-bit
  // int, which has to end in a refusal like the others.
  const Case cases[] = {
      {"a point missing", [](CXml& s) { s.SetIntData("DATA::POINT_COUNT", 5); }},
      {"a colour not a number", [](CXml& s) { s.SetStringData("DATA::POINT_1::green", "green"); }},
      {"an intensity missing",
       [](CXml& s) { CXml::DeleteNode(s.FindTag("DATA::POINT_2::intensity")); }},
      {"an absurd count", [](CXml& s) { s.SetIntData("DATA::POINT_COUNT", 2147483647); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVolumeTemplate good;
    good.points = PlainCurve();
    CXml damaged;
    good.Write(damaged);
    c.damage(damaged);
    // Starts with a full curve, because a refusal must also empty the output: a caller is not left
    // with old points or with half of the new ones.
    std::vector<TTransferPoint> points = PlainCurve();
    QString reason;
    EXPECT_FALSE(TVolumeTemplate::ReadPoints(damaged, points, &reason));
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(reason.isEmpty());
    // The toolbars' reader refuses it the same way.
    std::vector<TransferFunctionPoint> shared = PlainCurve();
    EXPECT_FALSE(ReadTransferFunctionPoints(damaged, shared));
    EXPECT_TRUE(shared.empty());
  }
}

TEST(VolumeTemplate, DefaultTemplatePrefersBones) {
  vltest::App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A folder that does not exist and one without templates give the same answer, an empty path.
  EXPECT_TRUE(FindDefaultVolumeTemplate(dir.path() + "/missing").isEmpty());
  EXPECT_TRUE(FindDefaultVolumeTemplate(dir.path()).isEmpty());
  // Makes the folders first, since opening a QFile for writing does not create them. The files
  // stay empty, so the search is shown to choose by name without needing valid content.
  auto touch = [&dir](const QString& name) {
    QDir().mkpath(QFileInfo(dir.path() + "/" + name).path());
    QFile f(dir.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  // The files add up in one folder, and each new one has to win over those before it: Default is
  // taken while alone, Soft Bones displaces it, and Bones displaces both.
  touch("CT/Dental/Default.3dv");
  EXPECT_TRUE(FindDefaultVolumeTemplate(dir.path()).endsWith("Default.3dv"));
  touch("CT/Dental/Soft Bones.3dv");
  EXPECT_TRUE(FindDefaultVolumeTemplate(dir.path()).endsWith("Soft Bones.3dv"));
  touch("CT/Dental/Bones.3dv");
  // The slash matters: "Soft Bones.3dv" also ends in "Bones.3dv" and would pass without it.
  EXPECT_TRUE(FindDefaultVolumeTemplate(dir.path()).endsWith("/Bones.3dv"));

  // Names in any case; the file comes back as the folder spells it.
  const struct {
    QStringList files;
    const char* expected;
  } cases[] = {{{"CT/A.3dv", "CT/bones_skin.3dv"}, "CT/bones_skin.3dv"},
               {{"CT/Dental/Teeth.3dv", "CT/Dental/BONES.3dv"}, "CT/Dental/BONES.3dv"},
               {{"CT/Dental/A bone.3dv", "CT/Dental/Skin.3dv"}, "CT/Dental/A bone.3dv"}};
  // Every case gets its own folder, so the files of one cannot win in the next. The first case has
  // "A.3dv" earlier in the alphabet, yet "bones_skin.3dv" is expected; the last shows that "bone"
  // without the s is enough.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    QTemporaryDir folder;
    for (const QString& name : c.files) {
      QDir().mkpath(QFileInfo(folder.path() + "/" + name).path());
      QFile f(folder.path() + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FindDefaultVolumeTemplate(folder.path()), folder.path() + "/" + c.expected);
  }
}

class PresenterTemplateTest : public ::testing::Test {
 protected:
  PresenterTemplateTest() {
    vltest::App();
    SetViewServices(&services);
    volume = vltest::RenderWindowVolume::Ball(8, 2.0);
    presenter = std::make_unique<TPresenter3D>(volume->Get());
    presenter->InitVolume();
  }
  ~PresenterTemplateTest() override {
    // The presenter goes first, while the services and the volume it was built on still exist. The
    // global pointer is cleared next, as the services object dies with the fixture.
    presenter.reset();
    SetViewServices(nullptr);
  }

  IconServices services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<TPresenter3D> presenter;
};

TEST_F(PresenterTemplateTest, SavedTemplateLoadsBackUnchanged) {
  presenter->SetMIP(1);
  presenter->SetShadingMode(2, nullptr);
  presenter->SetTransferFunction(AwkwardCurve());
  const QString path = vltest::DataFolder() + "saved.3dv";
  vltest::MessageRecorder messages;
  ASSERT_EQ(presenter->SaveVolumeTemplate(path), 1);
  EXPECT_EQ(services.icons, 1);
  EXPECT_EQ(services.lastIconSize.width(), TPresenter3D::kThumbnailWidth);

  // A second presenter on the same volume, given another curve before the load, so matching points
  // can come from the file alone.
  TPresenter3D other(volume->Get());
  other.InitVolume();
  other.SetTransferFunction(PlainCurve());
  ASSERT_TRUE(other.LoadVolumeTemplate(path));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(other.GetMIP(), 1);
  EXPECT_EQ(other.GetShadingMode(), 2);
  EXPECT_EQ(other.GetVolumeOpacity(), 1.0);
  EXPECT_EQ(other.GetTemplatePath(), path);
  ExpectSamePoints(other.GetTransferPoints(), AwkwardCurve());
  // One picture was shown by the save and one more by the load.
  EXPECT_EQ(services.icons, 2);

  CXml store;
  ASSERT_EQ(store.LoadFromFile(path), 0);
  EXPECT_EQ(TPresenter3D::LoadTemplateThumbnail(&store).width(), TPresenter3D::kThumbnailWidth);
}

TEST_F(PresenterTemplateTest, UnreadableOrTruncatedTemplateChangesNothing) {
  presenter->SetMIP(1);
  presenter->SetTransferFunction(AwkwardCurve());
  const QString good = vltest::DataFolder() + "good.3dv";
  {
    // A recorder of its own, gone at the end of the block, keeps messages of this preparing save
    // apart from those counted per case below.
    vltest::MessageRecorder quiet;
    ASSERT_EQ(presenter->SaveVolumeTemplate(good), 1);
  }
  presenter->SetMIP(0);
  presenter->SetShadingMode(1, nullptr);
  presenter->SetTransferFunction(PlainCurve());
  // Proves the uncut file loads and makes it the current template path. The settings are then
  // moved away from the saved ones again (MIP 0 against 1, shading 1, the other curve), so
  // anything taken over from a damaged file would show.
  ASSERT_TRUE(presenter->LoadVolumeTemplate(vltest::DataFolder() + "good.3dv"));
  presenter->SetMIP(0);
  presenter->SetShadingMode(1, nullptr);
  presenter->SetTransferFunction(PlainCurve());

  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  // The cuts are measured from this closing tag: half of this offset ends early in the file, the
  // offset itself ends just before the tag. The check below stops the test if the tag is not
  // there.
  const int dataEnd = bytes.indexOf("</DATA>");
  ASSERT_GT(dataEnd, 0);

  struct Case {
    QString name;
    QByteArray content;  // null: no file at all
  };
  // QByteArray() is null and QByteArray("") is empty but not null. The loop relies on that to tell
  // a missing file from one of zero bytes.
  std::vector<Case> cases = {
      {"missing.3dv", QByteArray()},
      {"empty.3dv", QByteArray("")},
      {"text.3dv", QByteArray("this is no template\r\n")},
      {"cut_in_data.3dv", bytes.left(dataEnd / 2)},
      {"cut_before_data_end.3dv", bytes.left(dataEnd)},
      {"cut_in_thumbnail.3dv", bytes.left(bytes.size() - 200)},
  };
  const int templatesBefore = services.icons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const QString path = vltest::DataFolder() + c.name;
    if (!c.content.isNull()) {
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.content);
    }
    // New for each case, so exactly one message is expected every time.
    vltest::MessageRecorder messages;
    EXPECT_FALSE(presenter->LoadVolumeTemplate(path));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].title, "Warning!");
    EXPECT_EQ(messages.Messages()[0].text, "Can not open template file:" + path);
    EXPECT_EQ(presenter->GetMIP(), 0);
    EXPECT_EQ(presenter->GetShadingMode(), 1);
    ExpectSamePoints(presenter->GetTransferPoints(), PlainCurve());
    EXPECT_EQ(presenter->GetTemplatePath(), good);
  }
  // A refused template must not reach the picture either, even when the cut lies in the thumbnail
  // and the data before it is whole.
  EXPECT_EQ(services.icons, templatesBefore);
}

TEST_F(PresenterTemplateTest, TemplateWithoutPointsStillAppliesItsFlags) {
  presenter->SetTransferFunction(PlainCurve());
  CXml store;
  store.SetIntData("DATA::MIP", 1);
  store.SetIntData("DATA::SHADING", 3);
  store.SetIntData("DATA::POINT_COUNT", 0);
  const QString path = vltest::DataFolder() + "no_points.3dv";
  ASSERT_EQ(store.SaveToFile(path), 1);
  vltest::MessageRecorder messages;
  ASSERT_TRUE(presenter->LoadVolumeTemplate(path));
  EXPECT_EQ(presenter->GetMIP(), 1);
  EXPECT_EQ(presenter->GetShadingMode(), 3);
  // A count of 0 means the file brings no curve: the flags are applied and the current points
  // stay.
  ExpectSamePoints(presenter->GetTransferPoints(), PlainCurve());
  EXPECT_EQ(presenter->GetOpacityAt(-1000), 1.0);  // maximum intensity: every value opaque
  EXPECT_EQ(services.icons, 0);  // no thumbnail in the file

  // MIP off again: the kept points' own opacity comes back.
  store.SetIntData("DATA::MIP", 0);
  ASSERT_EQ(store.SaveToFile(path), 1);
  ASSERT_TRUE(presenter->LoadVolumeTemplate(path));
  EXPECT_EQ(presenter->GetOpacityAt(-1000), 0.0);
  // 2000 lies between the points at 900 and 3071, both fully opaque, and -1000 between those at
  // -1024 and 300, both at zero.
  EXPECT_EQ(presenter->GetOpacityAt(2000), 1.0);
}

TEST_F(PresenterTemplateTest, SaveIntoAMissingFolderFails) {
  vltest::MessageRecorder messages;
  const QString path = vltest::DataFolder() + "no/such/folder/t.3dv";
  // Saving does not create folders. It returns 0, gives one message and leaves no file behind.
  EXPECT_EQ(presenter->SaveVolumeTemplate(path), 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Can not save template file:" + path);
  EXPECT_FALSE(QFile::exists(path));
}

TEST(PresenterDefaultTemplate, WithoutTemplatesTheBuiltInRampAndAWarning) {
  vltest::App();
  auto volume = vltest::RenderWindowVolume::Ball(8, 2.0);
  const QString folder = AppDataFolder() + "3D_Templates";
  // Templates left in the data folder by an earlier run would be found and hide the fallback.
  QDir(folder).removeRecursively();
  {
    TPresenter3D presenter(volume->Get());
    vltest::MessageRecorder messages;
    // With false no volume is made and no message is given; the single message counted below
    // belongs to the second call.
    presenter.InitVolumeTemplates(false);
    EXPECT_EQ(presenter.GetVolume(), nullptr);
    presenter.InitVolumeTemplates(true);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Can not find volume templates!");
    const std::vector<TTransferPoint> ramp = {Point(-1024, 0, 0, 0, 0), Point(100, 0, 0, 0, 0),
                                              Point(800, 1, 1, 1, 1), Point(3071, 1, 1, 1, 1)};
    ExpectSamePoints(presenter.GetTransferPoints(), ramp);
    EXPECT_TRUE(presenter.GetTemplatePath().isEmpty());
  }
  // With a Bones template below the data folder's template folder: that one, silently.
  ASSERT_TRUE(QDir().mkpath(folder + "/CT/Dental"));
  TVolumeTemplate bones;
  bones.shading = 1;
  bones.points = AwkwardCurve();
  CXml store;
  bones.Write(store);
  ASSERT_EQ(store.SaveToFile(folder + "/CT/Dental/Bones.3dv"), 1);
  TPresenter3D presenter(volume->Get());
  vltest::MessageRecorder messages;
  presenter.InitVolumeTemplates(true);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(presenter.GetTemplatePath(), folder + "/CT/Dental/Bones.3dv");
  ExpectSamePoints(presenter.GetTransferPoints(), AwkwardCurve());
  // Removed again so that tests running later in the same data folder do not find this template.
  QDir(folder).removeRecursively();
}
