/*
 * Builds a row that only reports presses and displays progress; the download or deletion itself is
 * left to whoever receives buttonPressed.
 */
#include "TSTLBaseWidgetRemoteRow.h"

#include "ResourcePaths.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

TSTLBaseWidgetRemoteRow::TSTLBaseWidgetRemoteRow(const QString& name, RemoteRowType type, QWidget* parent)
    : QWidget(parent), type_(type), name_(name) {
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(4, 2, 4, 2);
  progress_ = new QLabel(this);
  progress_->hide();
  button_ = new QToolButton(this);
  // The delete picture is the program's own trash can, drawn at the row's size.
  button_->setIcon(QIcon(ResourceVLFolder() + (type == RemoteRowDownload ? "download10px.png" : "delete.png")));
  button_->setStyleSheet("background-color : black; border : none;");
  button_->setIconSize(QSize(12, 12));
  button_->setFixedSize(12, 12);
  layout_->addStretch(0);
  layout_->addWidget(button_);
  layout_->addWidget(progress_);
  setStyleSheet("background-color : black; ");
  connect(button_, &QToolButton::clicked, this, [this] {
    // Disabled before the signal goes out, so a directly connected receiver already finds it off.
    // A delete button stays usable for another press.
    if (type_ == RemoteRowDownload) button_->setEnabled(false);
    emit buttonPressed(name_, type_);
  });
}

// Nothing here brings the button back afterwards. The percentage is rounded, so 0.427 shows "43%"
// and 0.996 shows "100%".
void TSTLBaseWidgetRemoteRow::SetProgress(float fraction) {
  button_->hide();
  progress_->show();
  progress_->setText(QString("%1%").arg(double(fraction) * 100, 0, 'f', 0));
}
