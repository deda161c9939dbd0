#pragma once
// The browser's toolbar as the rest of the browser uses it today: the project label that names
// the patient or project being looked at.  The label's text is also kept as
// "TOOLBAR_PROJECT_LABEL" in the data folder's patientinfo.xml, where the planner's report and the
// project hand-over read it.  The toolbar's buttons and menus come with the browser toolbar.

#include <QString>
#include <QWidget>

class QLabel;

class TVLMainToolbar : public QWidget {
  Q_OBJECT
 public:
  // `dataFolder` holds patientinfo.xml (the per-user data folder when empty).
  explicit TVLMainToolbar(QWidget* parent = nullptr, const QString& dataFolder = QString());

  // Shows the text and writes it to patientinfo.xml at once (other keys of the file stay).
  void SetProjectLabel(const QString& text);
  QString ProjectLabel() const;

 private:
  QString dataFolder_;
  QLabel* projectLabel_ = nullptr;
};
