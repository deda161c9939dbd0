#pragma once
// TImplantPreview: the main window's implant size chooser: the company, implant and size texts
// of the implant it shows, a preview image and a clickable info area with its info label.
//
// Built so far: the texts and preview (SetPreview, SetImplantTexts), whether an implant is
// shown, the info area and label (both emit clicked()), HideInfo and RefreshInfo, and the implant
// it shows (ShowImplant), whose description fills the main form's company, implant and size
// labels.  The implant library that changes the implant's measurement does not exist yet: its
// slot notes that in the log.

#include <QWidget>

#include <QPointer>
#include <QStringList>

class QImage;
class QLabel;
class TClickLabel;
class TImplant;

class TImplantPreview : public QWidget {
  Q_OBJECT
 public:
  TImplantPreview(QWidget* parent, int flag);

  QString CompanyText() const { return company_; }
  QString ImplantText() const { return implant_; }
  QString SizeText() const { return size_; }
  bool HasImplant() const { return !implant_.isEmpty(); }
  // The implant shown: its company, name and size texts (an empty name shows none).
  void SetImplantTexts(const QString& company, const QString& implant, const QString& size);
  // The labels ShowImplant fills (any may be null).
  void SetTextLabels(QLabel* company, QLabel* implant, QLabel* size);
  // Shows the implant: its description's first three lines (company, model, size) become the
  // texts and fill the labels, which are cleared first.  Null forgets the implant and leaves the
  // labels.
  void ShowImplant(TImplant* implant);
  // The implant shown; null when none was shown or it is gone.
  TImplant* Implant() const;
  // The description of an implant: the manufacturer, the model and the size (the catalogue size
  // text, else diameter x length in millimetres from the mesh).
  static QStringList DescriptionOf(TImplant& implant);
  // An image and two texts in the preview panel.
  void SetPreview(const QImage& image, const QString& first, const QString& second);
  // The selected implant's picture, its information lines ("\n"-separated) and its name.
  void ShowPreview(const QImage& picture, const QString& text, const QString& name);
  // The same-manufacturer sizes ("size|file" entries) offered for the implant, and its size name.
  void SetSizeData(const QStringList& siblings, TImplant* implant, const QString& sizeName);
  QStringList Siblings() const { return siblings_; }
  QString SizeName() const { return sizeName_; }

  // The clickable info area and the info label inside it.
  TClickLabel* InfoArea() const { return infoArea_; }
  TClickLabel* InfoLabel() const { return infoLabel_; }
  void HideInfo();
  // Shows the info area with the current implant's texts (nothing inside without an implant).
  void RefreshInfo();

 public Q_SLOTS:
  void showChangeMeasurementDialog();

 private:
  QString company_, implant_, size_;
  QPointer<QObject> shown_;
  QStringList siblings_;
  QString sizeName_;
  QPointer<QLabel> companyLabel_, implantLabel_, sizeLabel_;
  QLabel* image_ = nullptr;
  QLabel* firstText_ = nullptr;
  QLabel* secondText_ = nullptr;
  TClickLabel* infoArea_ = nullptr;
  TClickLabel* infoLabel_ = nullptr;
};
