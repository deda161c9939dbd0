#pragma once
// TSubseriesDialog: asks which sub-series of a series to load.  The table lists one sub-series a
// row (slice count, slice thickness, image comment, in the order the split formed them); the
// label beside it previews the middle image of the current row.  OK or a double click accepts
// with the current row in selectedRow; Cancel, Escape or closing the window rejects.
//
// Calling order: construct; set imageFolder; SetSubseries; SelectFirst; exec(); after an
// accepted run take the sub-series at selectedRow.  A middle image that does not open gives no
// preview (the label keeps its previous picture) and no message: the choice is still possible.
//
// @sa SubseriesInfo, GroupIntoSubseries, RenderDicomPreview

#include "SubseriesInfo.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;
class QWidget;

// The dialog's form, object names as the widgets carry them.
struct Ui_Dialog {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QWidget* widget = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QTableWidget* lw = nullptr;
  QLabel* img = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QSpacerItem* spacerItem = nullptr;
  QPushButton* b1 = nullptr;
  QPushButton* b2 = nullptr;

  void setupUi(QDialog* Dialog);
  void retranslateUi(QDialog* Dialog);
};

class TSubseriesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TSubseriesDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  // Fills the table, one row per sub-series in list order, and previews selectedRow.
  void SetSubseries(const SubseriesInfo* const* list, int count);
  void SetSubseries(const std::vector<SubseriesInfo>& list);
  // Selects row 0 and previews it.
  void SelectFirst();

  // The table's style: dark grey rows, light grey selection, white text, black header.
  static QString TableStyleSheet();

  const Ui_Dialog& Form() const { return ui; }

  int selectedRow = 0;      // row last made current; the caller reads it after an accepted run
  QStringList middleFiles;  // middle image file of each row
  QString imageFolder;      // folder of the series' files, set by the caller

 public slots:
  void okClicked();
  void cancelClicked();
  void selectionChanged();
  void itemDoubleClickedSlot(QTableWidgetItem* item);

 private:
  void ShowPreview();

  Ui_Dialog ui;
};
