#pragma once
// TSelectActiveReconstructionWidget: the frameless chooser of one of the document's
// reconstructions, titled "Select Active Reconstruction" or, in delete mode, "Delete
// Reconstruction".  Its combo lists the reconstructions by name in document order (the active
// one's name preselected, the first of equal names winning); beside it the chosen one's teeth
// (a disabled chart) and its teeth library, "Unknown teeth library" for a GUID the registry
// does not know.
//
// SelectReconstruction dims the parent (the main window) and runs the dialog at 766 x 600 in
// the middle of the parent's size.  Accepted: the chosen reconstruction.  Rejected: null in
// delete mode; in select mode the active one, so that the selection stays.
//
// @warning GUI thread only; runs a nested event loop.

#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class TSelectTeethWidget;
class xReconstruction;

class TSelectActiveReconstructionWidget : public QDialog {
  Q_OBJECT

 public:
  TSelectActiveReconstructionWidget(QWidget* parent, bool deleteMode, Qt::WindowFlags flags = {});
  ~TSelectActiveReconstructionWidget() override;

  xReconstruction* SelectReconstruction();

  // The name of the library of that GUID, or "Unknown teeth library".
  static QString TeethLibraryName(const QString& guid);

  QComboBox* GetReconstructionBox() const { return combo; }
  QLabel* GetTeethLibraryLabel() const { return libraryLabel; }
  TSelectTeethWidget* GetTeethWidget() const { return teeth; }
  QLabel* GetTitleLabel() const { return title; }

 private:
  void LoadSelected();
  xReconstruction* CurrentReconstruction() const;

  bool deleteMode = false;
  QLabel* title = nullptr;
  QComboBox* combo = nullptr;
  QFrame* libraryFrame = nullptr;
  QLabel* libraryLabel = nullptr;
  TSelectTeethWidget* teeth = nullptr;
};
