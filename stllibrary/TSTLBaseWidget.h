#pragma once
// TSTLBaseWidget: the implant STL library dialog, which the study browser runs modally from its
// More menu ("Download Library").  So far only its frame: a title, a line saying that the library
// and its download are not available yet, and a Close button.  It will list the cloud's implant
// collections through the cloud client given at construction (null while there is none).
//
// Lives on the GUI thread.
//
// TSTLBaseWidget: the STL library dialog's frame, run by the browser's "Download Library": a
// notice that the library and its download are not available yet, and Close.

#include <QDialog>

class QLabel;
class QPushButton;

class TSTLBaseWidget : public QDialog {
  Q_OBJECT
 public:
  TSTLBaseWidget(QObject* cloudClient, QWidget* parent = nullptr);
  ~TSTLBaseWidget() override;

  QObject* CloudClient() const { return cloudClient_; }
  QLabel* NoticeLabel() const { return notice_; }
  QPushButton* CloseButton() const { return close_; }

 private:
  QObject* cloudClient_ = nullptr;
  QLabel* notice_ = nullptr;
  QPushButton* close_ = nullptr;
};
