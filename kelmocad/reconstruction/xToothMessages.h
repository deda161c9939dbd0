#pragma once
// xToothMessages: the warnings of one step's work on several teeth, gathered so that the user
// gets a single box for the step rather than one box per tooth.  Each warning is a line of its
// own that starts "Tooth NN: " (NN the tooth's FDI name), so a failure shared by several teeth
// still says which teeth it hit.
//
// @warning GUI thread only (Show opens a message box).

#include <QString>
#include <QStringList>

class xToothMessages {
 public:
  // A warning about tooth (its FDI name); without a name the line has no prefix.  Empty
  // messages are ignored.
  void Add(const QString& tooth, const QString& message);
  void Add(const QString& tooth, const QStringList& messages);
  bool IsEmpty() const { return lines.isEmpty(); }
  // The lines in the order they were added, one per line.
  QString Text() const { return lines.join(QLatin1Char('\n')); }
  // One warning box titled title holding Text(); nothing when no warning was added.
  void Show(const QString& title) const;

 private:
  QStringList lines;
};
