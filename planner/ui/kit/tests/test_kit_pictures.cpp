// The button pictures the build renders beside bin/: every listed file is there, shows something,
// and the two pictures of a pair differ.

#include "ResourcePaths.h"
#include "TButton.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTextStream>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Picture {
  QString drawing;
  QString file;  // below the build folder
  int size = 0;
};

std::vector<Picture> ListedPictures() {
  std::vector<Picture> pictures;
  QFile list(QStringLiteral(VL_ICON_LIST));
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return pictures;
  QTextStream in(&list);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList f = line.split(' ', Qt::SkipEmptyParts);
    pictures.push_back({f.value(0), f.value(1), f.value(2).toInt()});
  }
  return pictures;
}

// Pixels at least as opaque as the alpha.
int OpaquePixels(const QImage& image, int alpha = 255) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) >= alpha ? 1 : 0;
  return count;
}

TEST(KitPictures, EveryListedPictureLiesBesideTheProgramAndShowsSomething) {
  vltest::App();
  const std::vector<Picture> pictures = ListedPictures();
  ASSERT_GE(pictures.size(), 60u);
  const QString buildFolder = ProgramFolder() + "../";
  QMap<QString, QImage> byFile;
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.file.toStdString());
    const QImage image(buildFolder + p.file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(p.size, p.size));
    EXPECT_GT(OpaquePixels(image), 0);
    EXPECT_GT(OpaquePixels(image, 128), p.size / 2);  // more than a stray pixel: a line at least
    byFile.insert(p.file, image);
  }
  // Pairs: <name>up/<name>down, <name>-up/<name>-down, <name>/<name>b.
  int pairs = 0;
  for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
    QString partner = it.key();
    if (partner.endsWith("up.png"))
      partner.replace(partner.size() - 6, 2, "down");
    else if (!partner.endsWith("b.png") && byFile.contains(partner.left(partner.size() - 4) + "b.png"))
      partner = partner.left(partner.size() - 4) + "b.png";
    else
      continue;
    if (!byFile.contains(partner)) continue;
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_NE(it.value(), byFile.value(partner));
    ++pairs;
  }
  EXPECT_GE(pairs, 28);

  // The main toolbar's way of loading: the application folder and a relative name.
  QWidget parent;
  TButton save(QCoreApplication::applicationDirPath() + "/../Resources/saveup.png",
               QCoreApplication::applicationDirPath() + "/../Resources/savedown.png", &parent);
  EXPECT_FALSE(save.icon().isNull());
  TButton close(&parent);
  close.SetIcon(QCoreApplication::applicationDirPath() + "/../Resources-VL/close-window.png", true);
  EXPECT_GT(OpaquePixels(close.icon().pixmap(25, 25).toImage(), 128), 10);
}

}  // namespace

namespace {

// Icon names as the panels give them: without a suffix the loader tries each image suffix; a
// missing picture leaves the button blank and says so in the log.
TEST(KitPictures, SuffixlessNamesAreFoundAndMissingOnesLoggedBlank) {
  vltest::App();
  TSimpleLogger* log = CreateGlobalLogger("icons-trace.txt");
  ASSERT_NE(log, nullptr);
  QWidget parent;
  const struct {
    const char* name;
    bool shows;
  } cases[] = {{"view-top", true},        {"view-top.png", true},        {"3D", true},
               {"/18px/bone18px.png", true}, {"/18px/measurethickness-18px", true},
               {"no-such-picture", false}, {"no-such-picture.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVLButton button(&parent);
    button.SetIcon(QString::fromLatin1(c.name), false);
    EXPECT_EQ(!button.icon().isNull(), c.shows);
    TVLButton stated(&parent);
    stated.SetIcons(QString::fromLatin1(c.name), QString::fromLatin1(c.name), QString(), QString(), QString());
    EXPECT_EQ(!stated.icon().pixmap(QSize(18, 18)).isNull(), c.shows);
  }
  QFile file(log->Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("Missing icon: " + ResourceVLFolder() + "no-such-picture.png"));
  EXPECT_TRUE(text.contains("Missing icon: " + ResourceVLFolder() + "no-such-picture"));
  EXPECT_FALSE(text.contains("view-top"));
}

}  // namespace
