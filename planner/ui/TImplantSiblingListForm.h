#pragma once
// TImplantSiblingListForm: the implant preview's size chooser form "implantSiblingListFrm":
// "EDIT IMPLANT" over a white line, the orange "Change measurement" over an orange line, two
// columns (Diameter, Length) each with its up and down sort arrows over a tree of values, a white
// line, and Cancel and Apply at the right.
//
// A plain form structure: every widget belongs to the form widget through Qt parenthood.

class QLabel;
class QWidget;
class TClickLabel;
class TTreeWidget;
class TVLButton;

class TImplantSiblingListForm {
 public:
  QLabel* titleLabel = nullptr;
  QLabel* captionLabel = nullptr;
  QLabel* diameterLabel = nullptr;
  QLabel* lengthLabel = nullptr;
  TClickLabel* diameterUp = nullptr;
  TClickLabel* diameterDown = nullptr;
  TClickLabel* lenUp = nullptr;
  TClickLabel* lenDown = nullptr;
  TTreeWidget* diameterTree = nullptr;
  TTreeWidget* lengthTree = nullptr;
  TVLButton* cancelBtn = nullptr;
  TVLButton* applyBtn = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};
