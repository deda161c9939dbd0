/*
 * Darkens a dialog's parent with a half-transparent child widget for the lifetime of an object,
 * and supplies a style sheet for the dialogs.
 */
#include "CADDialogDimmer.h"

#include "TToolWidget.h"

#include <QCoreApplication>

// The size is read once, so the layer does not follow a later resize of the parent. A child added
// to a visible parent stays hidden until show().
CADDialogDimmer::CADDialogDimmer(QWidget* parent) {
  if (!parent) return;
  layer = new QWidget(parent);
  layer->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%)"));
  layer->setGeometry(0, 0, parent->width(), parent->height());
  layer->show();
  layer->raise();
}

// The QPointer turns null if the parent has already deleted its child, and deleting null does
// nothing, so the layer is not freed twice.
CADDialogDimmer::~CADDialogDimmer() { delete layer.data(); }

void CADDialogDimmer::Hide() {
  if (layer) layer->hide();
}

// The rules follow the tool panels' sheet, so they win where both are equally specific. Set the
// dynamic properties before the sheet is applied, or the widget needs polishing again.
QString CADDialogStyleSheet() {
  return ToolPanelStyleSheet(QCoreApplication::applicationDirPath()) +
         QStringLiteral(
             "QWidget[mainWidget=true]{ background-color: #1e1e1e; color: #ffffff; border: 1px solid #ff8c3c; }"
             "QWidget[mainWidget=true] QLabel{ color: #ffffff; border: none; }"
             "QLabel[dialogTitleLabel=true]{ color: #ff8c3c; font-weight: bold; font-size: 14px; }"
             "QLabel[line=true]{ border-bottom: 1px solid #ff8c3c; max-height: 1px; }"
             "QFrame[borderBottom=true]{ border-bottom: 1px solid #ff8c3c; }"
             "QComboBox, QLineEdit{ background-color: #000000; color: #ffffff; border: 1px solid #ff8c3c; "
             "min-height: 20px; padding-left: 4px; }"
             "QComboBox QAbstractItemView{ background-color: #000000; color: #ffffff; "
             "selection-background-color: #464646; }"
             "QPushButton[okCancelButton=true], QToolButton[upperButton=true]{ background-color: #2d2d2d; "
             "color: #ffffff; border: 1px solid #ff8c3c; min-height: 30px; padding: 0 12px; }"
             "QToolButton{ color: #ffffff; }"
             "QToolButton[closeXButton=true]{ background: transparent; border: none; }"
             "QCheckBox{ color: #ffffff; }"
             "QCheckBox:disabled{ color: #8c8c8c; }");
}
