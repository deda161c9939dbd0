// The main window's keys, resize and close.

#include "TfrmMainForm.h"

#include "MessageSink.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TRawData.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QResizeEvent>

void TfrmMainForm::keyPressEvent(QKeyEvent* event) {
  // The arrows and A, D, E, Q, S, W move through the views, which take them themselves; no key
  // goes on to the base class.
  switch (event->key()) {
    case Qt::Key_Escape:
      Undo();
      break;
    case Qt::Key_Z:
      if (event->modifiers() & Qt::ControlModifier) Undo();
      break;
    case Qt::Key_Y:
      Redo();
      break;
    default:
      break;
  }
  event->ignore();
}

void TfrmMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  arrangingWindows = true;
  if (firstShown) ArrangeForNewSize();
  arrangingWindows = false;
}

void TfrmMainForm::closeEvent(QCloseEvent* event) {
  if (tLayoutManager && !tLayoutManager->AskToSaveCADProjectBeforeClose()) {
    event->ignore();
    return;
  }
  if (!IsProjectModified()) {
    event->accept();
    return;
  }
  vl::MessageRequest question;
  question.kind = vl::MessageKind::Warning;
  question.parent = this;
  question.title = tr("Save Project?");
  question.text = tr("Do you want to save the changes into Project file?");
  question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  question.defaultButton = QMessageBox::Cancel;
  switch (vl::ShowMessage(question)) {
    case QMessageBox::Yes:
      // Work that could not be saved keeps the window open.
      if (SaveProjectFile()) {
        event->accept();
      } else {
        event->ignore();
      }
      break;
    case QMessageBox::No:
      event->accept();
      break;
    default:
      event->ignore();
      break;
  }
}
