#pragma once
// TStatusInfo: the word-wrapped information label of the main toolbar, vertically centred and
// taking the room it gets.  It keeps two texts and a number for its owner.
//
// Lives on the GUI thread and belongs to its Qt parent.

#include <QLabel>
#include <QString>

class TStatusInfo : public QLabel {
  Q_OBJECT

 public:
  explicit TStatusInfo(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TStatusInfo() override;

  QString firstText;
  QString secondText;
  int number = 1;
};
