#pragma once
// TSTLBaseWidgetRemoteRow: the widget of one collection row on the browser library dialog's
// manufacturer level: a small button that downloads a collection the cloud offers or deletes one
// the local library holds, and, once a download reports progress, its percentage instead of the
// button.  A download button disables itself when pressed, so a second press is impossible.

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

enum RemoteRowType { RemoteRowDownload = 0, RemoteRowDelete = 1 };

class TSTLBaseWidgetRemoteRow : public QWidget {
  Q_OBJECT
 public:
  TSTLBaseWidgetRemoteRow(const QString& name, RemoteRowType type, QWidget* parent = nullptr);

  // Shows "<fraction x 100, rounded>%" in place of the button.
  void SetProgress(float fraction);

  QString Name() const { return name_; }
  RemoteRowType Type() const { return type_; }
  QToolButton* Button() const { return button_; }
  QLabel* ProgressLabel() const { return progress_; }

 signals:
  void buttonPressed(QString name, RemoteRowType type);

 private:
  QHBoxLayout* layout_ = nullptr;
  QLabel* progress_ = nullptr;
  QToolButton* button_ = nullptr;
  RemoteRowType type_;
  QString name_;
};
