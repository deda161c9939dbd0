// The implant library dialog on screen: the entry's screw, implant, support and marker fill the
// middle of the preview view, which an entry without meshes leaves empty.  The dialog's picture
// is kept for a person to look at.
#include "ImplantLibraryFixture.h"
#include "PictureDifference.h"
#include "TImplantLibraryWidget.h"
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vtkGenericOpenGLRenderWindow.h>

#include <cmath>
#include <functional>

namespace {

QImage PreviewPicture(TImplantLibraryWidget& dialog) {
  dialog.GetPreview()->GetRenderWindow()->Render();
  vltest::Settle();
  return dialog.GetPreview()->grab().toImage();
}

}  // namespace

TEST(ImplantLibraryPreview, TheEntrysMeshesFillThePreviewAndAnEntryWithoutMeshesLeavesItEmpty) {
  vltest::App();
  implantlibrary::Library library;
  QWidget window;
  window.resize(1920, 1080);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, &window, 36), nullptr);
  const xImplantLibraryEntry wanted(*library.Find("Gamma", "Wide", "W 10"));
  TImplantLibraryWidget dialog(&window);
  double middle = 0, edge = 0;
  bool ran = false;
  implantlibrary::WhenDialogLoaded([&](TImplantLibraryWidget&) {
    ran = true;
    vltest::Settle();
    const QImage withMeshes = PreviewPicture(dialog);
    dialog.grab().save(vltest::TestOutputFolder("implant_library") + "/dialog_gamma_w10.png");
    dialog.GetList(0)->setCurrentRow(0);  // Alpha: entries without meshes
    const QImage without = PreviewPicture(dialog);
    const int w = withMeshes.width(), h = withMeshes.height();
    middle = PictureDifference(withMeshes, without, w / 2 - 10, h / 2 - 10, 20);
    edge = PictureDifference(withMeshes, without, 2, h / 2 - 10, 20);
    dialog.grab().save(vltest::TestOutputFolder("implant_library") + "/dialog_alpha.png");
    dialog.findChild<QPushButton*>("btnCancel")->click();
  });
  EXPECT_EQ(dialog.ChooseEntry(&wanted), nullptr);
  ASSERT_TRUE(ran);
  EXPECT_GT(middle, 20.0) << "the meshes stand in the middle of the view, and go with their entry";
  EXPECT_LT(edge, 2.0) << "the background stays as it was";
  xKelmoCAD::Instance().StopModule();
}
