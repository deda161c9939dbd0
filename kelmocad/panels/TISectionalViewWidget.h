#pragma once
// TISectionalViewWidget: the shared core of the two sectional-view panels (the main window's
// TSectionalViewWidget and the CAD module's TCADSectionalViewWidget).  It builds the form
// "SectionalViewWidget" (title bar, "Add Clip Plane", "Remove All Planes", the list of plane rows)
// into its panel, attaches to one clipping-plane set at a time and keeps one TClippingPlaneWidget
// per plane of the set, in the set's order, asking the panel to resize to the list.
//
// Detaching empties the set: planes made while a panel was attached never outlive its
// attachment.  The core is the second base of a panel widget; a widget cannot derive from a second
// QObject, so the core's connections live on a context object of its own.
//
// @warning GUI thread only.

#include <QObject>

class QLabel;
class QVBoxLayout;
class QWidget;
class TClippingPlaneWidget;
class TVLButton;
class xClippingPlanes;

class TISectionalViewWidget {
 public:
  // The height of the panel without planes; each plane row adds kRowHeight and the layout
  // spacing between rows.
  static constexpr int kBaseHeight = 47;
  static constexpr int kRowHeight = 75;

  TISectionalViewWidget();
  virtual ~TISectionalViewWidget();
  TISectionalViewWidget(const TISectionalViewWidget&) = delete;
  TISectionalViewWidget& operator=(const TISectionalViewWidget&) = delete;

  // Builds the form with `host` as its widget (the panel, or its content frame).
  void BuildForm(QWidget* host);
  // Attaches to a set (null leaves the core detached).  Callers detach before attaching another.
  void SetClippingPlanes(xClippingPlanes* planes);
  // Removes the rows, empties the attached set and lets it go; without a set, only the rows.
  void DetachClippingPlanes();
  // One row per plane of the attached set, then the panel's height.
  void RebuildPlaneList();
  xClippingPlanes* GetClippingPlanes() const { return planes; }
  // The panel height for n rows (kBaseHeight while detached).
  int PanelHeightFor(int rows) const;

  // The form's widgets.
  TVLButton* GetAddButton() const { return btnAddClipPlanes; }
  TVLButton* GetRemoveAllButton() const { return btnRemoveAllPlanes; }
  TVLButton* GetMinMaxButton() const { return minMaxSectional; }
  TVLButton* GetCloseButton() const { return closeSectional; }
  QLabel* GetTitleLabel() const { return titleLabel; }
  QVBoxLayout* GetPlaneList() const { return lytClippingPlanes; }
  int GetRowCount() const;
  TClippingPlaneWidget* GetRow(int index) const;

 protected:
  // Implemented by the panel: its new height.
  virtual void SetPanelHeight(int height) = 0;

 private:
  void RemoveRows();

  // The receiver of the form's button connections and the set's observer key.
  QObject context;
  xClippingPlanes* planes = nullptr;
  QLabel* titleLabel = nullptr;
  TVLButton* minMaxSectional = nullptr;
  TVLButton* closeSectional = nullptr;
  TVLButton* btnAddClipPlanes = nullptr;
  TVLButton* btnRemoveAllPlanes = nullptr;
  QVBoxLayout* lytClippingPlanes = nullptr;
};
