// The main toolbar's screenshot of a planner window's 3D view: six times the view's size, read
// back by ImageMagick's identify; a file that cannot be written is reported, a cancelled question
// writes nothing.  The 3D-only tools find a 3D view here and keep their buttons down.

#include "../../../layout/tests/LayoutSwitchHost.h"

#include "GlobalSettings.h"
#include "TButton.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TViewToolbarDialogs.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using MainToolbarActionsGL = vltest::LayoutSwitchTest;

// "width height" of the picture as identify reads it; empty when it cannot.
QString Identify(const QString& path) {
  QProcess identify;
  identify.start("identify", {"-format", "%w %h", path});
  if (!identify.waitForFinished(30000) || identify.exitCode() != 0) return QString();
  return QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
}

// Answers the save question with `answer` while it lives, keeping what was proposed.
class SaveAnswer {
 public:
  explicit SaveAnswer(QString answer) {
    TViewToolbarDialogs dialogs;
    dialogs.askSaveFile = [this, answer](QWidget*, const QString& caption, const QString& proposed,
                                         const QString& filters, QString*) {
      this->caption = caption;
      this->proposed = proposed;
      this->filters = filters;
      return answer;
    };
    previous_ = SetViewToolbarDialogs(dialogs);
  }
  ~SaveAnswer() { SetViewToolbarDialogs(previous_); }
  QString caption, proposed, filters;

 private:
  TViewToolbarDialogs previous_;
};

TEST_F(MainToolbarActionsGL, ScreenshotIsSixTimesThe3DView) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  auto* threeD = dynamic_cast<TPresenterWindow3D*>(manager->Get3DPresenterWindow());
  ASSERT_NE(threeD, nullptr);
  ASSERT_NE(threeD->GetView3D(), nullptr);
  TMainToolbar* bar = frmmainform->mainToolbar;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteSettingString("MainSettings", "VL_FOLDER", dir.path());

  const QString path = dir.filePath("shot.png");
  {
    SaveAnswer answer(path);
    boxes.Clear();
    bar->takeScreenshot();
    EXPECT_EQ(answer.caption, "Save File");
    EXPECT_EQ(answer.proposed, dir.path() + "/untitled.png");
    EXPECT_EQ(answer.filters, "PNG image (*.png)");
    EXPECT_TRUE(boxes.Messages().empty());
  }
  int size[2] = {0, 0};
  threeD->GetView3D()->GetPresenter()->GetWindowSize(size);
  ASSERT_GT(size[0], 0);
  EXPECT_EQ(Identify(path), QString("%1 %2").arg(6 * size[0]).arg(6 * size[1]));

  // Cancelled: nothing written, nothing said.
  {
    SaveAnswer cancelled{QString()};
    QFile::remove(path);
    boxes.Clear();
    bar->takeScreenshot();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(boxes.Messages().empty());
  }
  // A folder that does not exist: the user is told, no file appears.
  {
    const QString missing = dir.filePath("missing/shot.png");
    SaveAnswer bad(missing);
    boxes.Clear();
    bar->takeScreenshot();
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(missing));
  }
}

TEST_F(MainToolbarActionsGL, ThreeDToolsKeepTheirButtonsWithA3DView) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  TMainToolbar* bar = frmmainform->mainToolbar;
  for (TButton* button : {bar->btnCropping, bar->btnCameraFly}) {
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(button->isChecked());
    button->click();
    EXPECT_FALSE(button->isChecked());
  }
}

}  // namespace
