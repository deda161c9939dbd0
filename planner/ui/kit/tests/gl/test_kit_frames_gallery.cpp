// The kit's frames on a real X screen (Xvfb 1920x1080x24): a tool box centred on a grey window
// holding a styled tree with a selected row, a tool box of collapsible pages, and the progress
// splash at 37 %.  The screen is taken by ImageMagick's `import`, not by Qt, and probed where the
// look is fixed: the orange frame of the selected row, the white line under the title, the
// centring, the pages' underlines and the splash's bar.
//
// The whole screen is probed, so the test runs itself again on an X screen of its own: windows of
// other tests sharing the caller's screen cannot cover the gallery.

#include "TProgressSplash.h"
#include "TStackedWidget.h"
#include "TTreeWidget.h"
#include "TVLStyleDialog.h"
#include "TVLToolBoxWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

namespace {

// Set in the run on the private screen.

const QColor kGrey(0x80, 0x80, 0x80);

// The whole X screen as `import` writes it; a null image when it cannot.
QImage TakeScreen(const QString& path) {
  QProcess import;
  import.start("import", {"-window", "root", path});
  if (!import.waitForFinished(20000) || import.exitStatus() != QProcess::NormalExit || import.exitCode() != 0) {
    return {};
  }
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb pixel, const QColor& colour, int tolerance = 8) {
  const QColor c(pixel);
  return std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
         std::abs(c.blue() - colour.blue()) <= tolerance;
}

// Pixels of a row segment [x0, x1) at y that pass the test.
int CountRow(const QImage& image, int y, int x0, int x1, const std::function<bool(QRgb)>& test) {
  int count = 0;
  for (int x = x0; x < x1; ++x) count += test(image.pixel(x, y)) ? 1 : 0;
  return count;
}

TEST(KitFramesGallery, FramesPagesAndSplashOnTheScreen) {
  vltest::App();
  if (!vltest::OnOwnXScreen()) return;
  QWidget window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.setStyleSheet("background-color: #808080;");
  window.setGeometry(0, 0, 1920, 1080);
  window.show();

  // A centred tool box with a tree, its second row selected.
  auto* box = new TVLToolBoxWidget(&window);
  box->SetTitle("PRESETS");
  auto* layout = new QVBoxLayout(box);
  auto* tree = new TTreeWidget(box);
  tree->setColumnCount(3);
  tree->setHeaderHidden(true);
  for (const QStringList& row : {QStringList{"Bone", "1500", "400"}, QStringList{"Soft tissue", "400", "40"},
                                 QStringList{"Enamel", "2000", "800"}}) {
    tree->addTopLevelItem(new QTreeWidgetItem(row));
  }
  TTreeWidget::ApplyTreeWidgetStyle(tree, nullptr);
  layout->addWidget(tree);
  box->ShowToolBox(400, 300, -1, -1);
  tree->setCurrentItem(tree->topLevelItem(1));

  // A second tool box with three pages, the first open.
  auto* pagesBox = new TVLToolBoxWidget(&window);
  pagesBox->SetTitle("GROUPS");
  auto* pagesLayout = new QVBoxLayout(pagesBox);
  auto* stack = new TStackedWidget(pagesBox);
  for (const char* name : {"Group 1", "Group 2", "Group 3"}) {
    auto* page = new QLabel(QString(name) + " objects");
    page->setMinimumHeight(60);
    stack->AddPage(name, page, true);
  }
  pagesLayout->addWidget(stack);
  pagesBox->ShowToolBox(300, 320, 60, 60);

  TProgressSplash splash("Saving image data");
  splash.show();
  splash.SetProgress(37);
  vltest::Settle(100);

  TVLStyleDialog* frame = box->GetFrame();
  ASSERT_EQ(frame->geometry(), QRect(760, 390, 400, 300));
  QTemporaryDir dir;
  const QImage screen = TakeScreen(dir.filePath("screen.png"));
  ASSERT_FALSE(screen.isNull()) << "import could not take the screen";
  ASSERT_EQ(screen.size(), QSize(1920, 1080));
  // VL_KIT_GALLERY_SHOT names a file that keeps the screen for a look by eye.
  if (qEnvironmentVariableIsSet("VL_KIT_GALLERY_SHOT")) screen.save(qEnvironmentVariable("VL_KIT_GALLERY_SHOT"));

  // Centred: grey just left of and above the frame, dark inside it.
  EXPECT_TRUE(Near(screen.pixel(758, 540), kGrey));
  EXPECT_TRUE(Near(screen.pixel(1000, 388), kGrey));
  EXPECT_LT(QColor(screen.pixel(770, 500)).value(), 60);
  EXPECT_LT(QColor(screen.pixel(1150, 680)).value(), 60);

  // The white line under the title runs across the frame.
  const QWidget* line = frame->findChild<QLabel*>("titleLine");
  ASSERT_NE(line, nullptr);
  const QPoint lineAt = line->mapToGlobal(QPoint(0, 0));
  EXPECT_GT(CountRow(screen, lineAt.y(), lineAt.x(), lineAt.x() + line->width(),
                     [](QRgb p) { return QColor(p).value() > 230; }),
            line->width() * 9 / 10);

  // The selected row wears the orange frame: its top edge is #FF8C3C, the other rows' are not.
  const QColor orange(0xFF, 0x8C, 0x3C);
  const auto orangeAlong = [&](int row) {
    const QRect r = tree->visualItemRect(tree->topLevelItem(row));
    const QPoint topLeft = tree->viewport()->mapToGlobal(r.topLeft());
    int best = 0;
    for (int dy = 0; dy < r.height(); ++dy) {
      best = std::max(best, CountRow(screen, topLeft.y() + dy, topLeft.x(), topLeft.x() + r.width(),
                                     [&](QRgb p) { return Near(p, orange, 4); }));
    }
    return best;
  };
  EXPECT_GT(orangeAlong(1), 60);
  EXPECT_EQ(orangeAlong(0), 0);
  EXPECT_EQ(orangeAlong(2), 0);

  // The pages: each title is underlined in white; only the first page is open.
  EXPECT_FALSE(stack->GetPage(0)->isHidden());
  EXPECT_TRUE(stack->GetPage(1)->isHidden());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QLabel* under = stack->GetTitle(i)->findChild<QLabel*>("underLine");
    const QPoint at = under->mapToGlobal(QPoint(0, under->height() - 1));
    EXPECT_GT(CountRow(screen, at.y(), at.x(), at.x() + under->width(), [](QRgb p) { return QColor(p).value() > 230; }),
              under->width() * 9 / 10);
  }

  // The splash: a 400 x 45 grey card whose blue bar fills 148 pixels, 37 % of its width.
  const QRect card = splash.geometry();
  ASSERT_EQ(card.size(), QSize(400, 45));
  const int barRow = card.y() + TProgressSplash::kBarTop + 1;
  EXPECT_EQ(CountRow(screen, barRow, card.x(), card.right() + 1, [](QRgb p) { return Near(p, Qt::blue, 30); }), 148);
  EXPECT_TRUE(Near(screen.pixel(card.x() + 300, barRow), QColor(Qt::gray), 12));
}

}  // namespace
