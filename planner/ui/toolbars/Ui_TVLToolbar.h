#pragma once
// Ui_TVLToolbar: the form of the two 88-pixel top bars: a left area (project label, logo text,
// version, window buttons, six mode buttons), a centre area (three buttons) and a right area (a
// square logo label).  The bars replace most of its texts.
//
// A plain form structure; the widgets belong to the bar through Qt parenthood.

class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TClickLabel;
class TVLButton;

struct Ui_TVLToolbar {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QWidget* pnlVLToolbar = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QWidget* leftToolbarWidget = nullptr;
  QHBoxLayout* horizontalLayout_5 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QLabel* patientLabel = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* vlLogoLabelLeft = nullptr;
  QLabel* versionLabel = nullptr;
  QWidget* windowCommandsPnl = nullptr;
  QHBoxLayout* horizontalLayout_57 = nullptr;
  QHBoxLayout* horizontalLayout_17 = nullptr;
  TVLButton* minimizeBtn = nullptr;
  TVLButton* restoreBtn = nullptr;
  TVLButton* closeWindowBtn = nullptr;
  QHBoxLayout* horizontalLayout_36 = nullptr;
  TVLButton* btnGroups = nullptr;
  TVLButton* btnAntagonist = nullptr;
  TVLButton* btnExpert = nullptr;
  TVLButton* btnMatching = nullptr;
  TVLButton* btnMeasuring = nullptr;
  TVLButton* btnMeshActions = nullptr;
  QWidget* centralToolbarWidget = nullptr;
  QHBoxLayout* horizontalLayout_4 = nullptr;
  QHBoxLayout* horizontalLayout_37 = nullptr;
  TVLButton* btnMore = nullptr;
  TVLButton* btnSave = nullptr;
  TVLButton* btnClose = nullptr;
  QWidget* rightToolbarWidget = nullptr;
  TClickLabel* vlLogoLabelRight = nullptr;

  void setupUi(QWidget* toolbar);
  void retranslateUi(QWidget* toolbar);
};
