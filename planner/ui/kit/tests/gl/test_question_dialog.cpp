// The OK/Cancel question as it shows on a real X screen: the window dimmed by half, the dark band
// across its middle, the 620 x 300 box centred over it with the two buttons and their pictures.

#include "ChooserDialog.h"
#include "ConfirmDialog.h"
#include "MessageSink.h"
#include "TVLButton.h"
#include "TestSupport.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(QuestionDialogOnXvfb, DimsTheWindowBandsItsMiddleAndCentresTheBox) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::App();
  QWidget window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.setAttribute(Qt::WA_StyledBackground);
  window.setStyleSheet("QWidget { background-color: white; }");
  window.setGeometry(0, 0, 1000, 700);
  window.show();
  ASSERT_TRUE(vltest::ProcessUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
  vltest::Settle(10);

  // The test process answers questions through a sink; this one shows the dialog itself.
  vl::MessageSink sink = vl::SetMessageSink(vl::MessageSink());
  QImage shot;
  QRect box;
  vl::kit::SetChooserDialogHook([&](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [&, dialog] {
      vltest::ProcessUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); });
      vltest::Settle(20);
      box = dialog->frameGeometry();
      shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
      dialog->findChild<TVLButton*>("upperLeftBtn")->click();
    });
  });
  const int answer = ShowConfirmDialog(&window, "Delete", "Do you want to delete this object?", QMessageBox::Yes | QMessageBox::No);
  vl::kit::SetChooserDialogHook(nullptr);
  vl::SetMessageSink(std::move(sink));

  EXPECT_EQ(answer, QMessageBox::Yes);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(box, QRect(500 - 310, 350 - 150, 620, 300));
  // Above the band: white under 50 % black.  In the band beside the box: 92 % black over that.
  EXPECT_NEAR(QColor(shot.pixel(20, 20)).red(), 128, 3);
  EXPECT_NEAR(QColor(shot.pixel(20, 350)).red(), 10, 4);
  // The band is 296 pixels high, centred.
  EXPECT_NEAR(QColor(shot.pixel(20, 350 - 148 - 2)).red(), 128, 3);
  EXPECT_NEAR(QColor(shot.pixel(20, 350 - 148 + 2)).red(), 10, 4);
  // The title bar keeps the dark look over a window that styles every child white.
  EXPECT_LT(QColor(shot.pixel(box.x() + 500, box.y() + 19)).lightness(), 60);
  if (qEnvironmentVariableIsSet("VL_KEEP_SHOTS")) shot.save(qEnvironmentVariable("VL_KEEP_SHOTS") + "/question.png");
  // The layers are gone with the dialog.
  vltest::Settle(10);
  const QImage after = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  EXPECT_EQ(QColor(after.pixel(20, 20)), QColor(Qt::white));
}

}  // namespace
