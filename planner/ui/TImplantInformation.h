#pragma once
// TImplantInformation: the implant information window of the main window, hidden until asked.
//
// Built so far: the window and its slot; what it lists about the implant comes with the implant
// panel.

#include <QWidget>

class TImplantInformation : public QWidget {
  Q_OBJECT
 public:
  // A tool window of the main window.
  TImplantInformation(QWidget* mainWindow, int flag);

 public Q_SLOTS:
  void showImplantInfo();
};
