// The CAD dialogs' kit: the close button keeps a visible "X" where its picture is missing and
// rejects the dialog; the dimmer covers its parent while it lives, may go early, and leaves a
// layer its parent already took with it alone; a fixed-size dialog stands in the parent's middle
// by the parent's size only.
#include "CADDialogFrame.h"

#include "TestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CADDialogFrame, TheCloseButtonShowsItsPictureOrAPlainXAndRejects) {
  vltest::App();
  struct Case {
    QString picture;
    bool shipped;
  };
  for (const Case& c : {Case{vl::cad::DialogCloseIconPath(), true},
                        Case{vl::cad::ProgramPicture("/../Resources/32x32/no_such_picture.png"), false}}) {
    SCOPED_TRACE(c.picture.toStdString());
    QDialog dialog;
    const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogBody(&dialog, c.picture);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame.close->objectName(), "btnX");
    EXPECT_EQ(frame.title->objectName(), "label");
    EXPECT_EQ(frame.widget->objectName(), "widget");
    EXPECT_EQ(frame.column->objectName(), "verticalLayout_3");
    EXPECT_EQ(frame.body, nullptr) << "the grid is the import frame's";
    EXPECT_EQ(frame.close->icon().isNull(), !c.shipped);
    EXPECT_EQ(frame.close->text(), c.shipped ? QString() : QString("X"));
    const vl::cad::OkCancelRow row = vl::cad::BuildOkCancelRow(&dialog, "OK", "Cancel", c.picture);
    frame.column->addWidget(row.row);
    EXPECT_EQ(row.row->objectName(), "widget_3");
    EXPECT_EQ(row.ok->objectName(), "btnOk");
    EXPECT_EQ(row.cancel->objectName(), "btnCancel");
    EXPECT_TRUE(row.ok->isDefault());
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(frame.close), static_cast<QAbstractButton*>(row.cancel),
                                    static_cast<QAbstractButton*>(row.ok)}) {
      QTimer::singleShot(0, button, &QAbstractButton::click);
      EXPECT_EQ(dialog.exec(), button == row.ok ? QDialog::Accepted : QDialog::Rejected)
          << button->objectName().toStdString();
    }
  }
}

TEST(CADDialogFrame, TheDimmerCoversItsParentWhileItLives) {
  vltest::App();
  auto parent = std::make_unique<QWidget>();
  parent->resize(640, 480);
  auto* sibling = new QWidget(parent.get());
  sibling->show();
  {
    const vl::cad::CADDialogDimmer dimmer(parent.get());
    QWidget* layer = dimmer.GetLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->objectName(), "dialogDimLayer");
    EXPECT_EQ(layer->styleSheet(), "background-color: rgba(0, 0, 0, 50%)");
    EXPECT_EQ(layer->geometry(), parent->rect());
    EXPECT_TRUE(layer->isVisibleTo(parent.get()));
    EXPECT_EQ(parent->children().last(), layer) << "raised over its siblings";
  }
  EXPECT_EQ(parent->findChild<QWidget*>("dialogDimLayer"), nullptr) << "gone with the dimmer";

  {
    vl::cad::CADDialogDimmer early(parent.get());
    early.Hide();
    EXPECT_FALSE(early.GetLayer()->isVisibleTo(parent.get()));
    // The parent goes first and takes the layer with it: the dimmer must not delete it again.
    parent.reset();
    EXPECT_EQ(early.GetLayer(), nullptr);
  }
  const vl::cad::CADDialogDimmer none(nullptr);
  EXPECT_EQ(none.GetLayer(), nullptr);
}

TEST(CADDialogFrame, AFixedDialogStandsInTheParentsMiddleByItsSizeAlone) {
  vltest::App();
  QWidget parent;
  parent.move(300, 200);
  QDialog dialog(&parent);
  struct Case {
    QSize parentSize, size;
    QPoint corner;
  };
  for (const Case& c : {Case{{1000, 800}, {700, 600}, {150, 100}}, Case{{1000, 800}, {766, 600}, {117, 100}},
                        Case{{701, 601}, {766, 600}, {-32, 0}}}) {
    parent.resize(c.parentSize);
    vl::cad::PlaceInParentMiddle(dialog, parent, c.size);
    EXPECT_EQ(dialog.geometry(), QRect(c.corner, c.size));
  }
}

}  // namespace
