/*
 * Builds the dialog's widgets in code and keeps a filtered picture of one slice in step with the
 * controls. The slider and the two filter buttons all lead to UpdatePreview, which takes a slice
 * from the host, filters a copy through the functions of TFilterPreview.h and keeps the result in
 * preview; ScalePreview then fits it to the label. Voxels change only in Apply, which computes the
 * power again and runs the volume's own filter between the host's undo calls. filterKind and
 * filterPower are the state both paths share. The constructor needs BuildForm first, because it
 * fills and connects the widgets made there.
 */
#include "TFilterDialog.h"

#include "BusyCursor.h"
#include "ErrorReporting.h"
#include "ResourcePaths.h"
#include "TClickLabel.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TVolumeToolHost.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <exception>

namespace {

// Only marked for translation here; tr(kMemoryText) does the lookup at run time. The context
// string has to stay equal to the class name, or tr finds no translation.
const char* const kMemoryText = QT_TRANSLATE_NOOP(
    "TFilterDialog", "Not enough memory! Please save your work because program may become unstable.");

QFont TitleFont() {
  QFont font(QStringLiteral("Segoe UI Semibold"));
  font.setPointSize(11);
  return font;
}

}  // namespace

// A null host_ is replaced by a plain TVolumeToolHost, so the other methods call host without a
// null check.
TFilterDialog::TFilterDialog(std::unique_ptr<TVolumeToolHost> host_, QWidget* parent)
    : QDialog(parent), host(host_ ? std::move(host_) : std::make_unique<TVolumeToolHost>()),
      resourceFolder(ResourceVLFolder()) {
  BuildForm();
  setWindowTitle(tr("Filter Image"));

  // The slider is made here and not in BuildForm. Its range and start value are set before the
  // connect below, so this set-up cannot reach ComboChange.
  powerSlider = new TVLSettingsSlider(filterPowerPnl);
  powerSlider->setObjectName("powerSlider");
  powerSlider->SetLabelText(tr("Filter power"));
  powerSlider->setDoubleMode(false);
  powerSlider->setMinimum(0);
  powerSlider->setMaximum(100);
  powerSlider->setPageStep(5);
  powerSlider->setSingleStep(1);
  powerSlider->setValueSilently(0);
  filterPowerPnl->layout()->addWidget(powerSlider);

  // The icon name is appended to resourceFolder without a separator, so the folder string has to
  // end with one.
  const auto dress = [this](TVLButton* button, const char* icon, const QString& text) {
    button->setIcon(QIcon(resourceFolder + QLatin1String(icon)));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->ApplyStyle();
  };
  dress(btnApply, "ok.png", tr("Apply"));
  dress(btnClose, "cancel.png", tr("Close"));
  dress(medianFilterBtn, "quality-high.png", tr("Median filter (Noise reduction)"));
  dress(sharpenFilterBtn, "quality-high.png", tr("Sharpen filter"));
  img->setAlignment(Qt::AlignCenter);

  connect(btnApply, &QAbstractButton::clicked, this, &TFilterDialog::Apply);
  connect(btnClose, &QAbstractButton::clicked, this, &TFilterDialog::Close);
  connect(closeBtn, &TClickLabel::clicked, this, &TFilterDialog::Close);
  connect(medianFilterBtn, &QAbstractButton::clicked, this, &TFilterDialog::setMedianFilter);
  connect(sharpenFilterBtn, &QAbstractButton::clicked, this, &TFilterDialog::setSharpenFilter);
  connect(powerSlider, &TVLSettingsSlider::valueChanged, this, &TFilterDialog::ComboChange);

  // A frameless window has no system title bar; the row with label_3 and closeBtn stands in for
  // it.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  filterKind = FilterKind::Median;
  // Replaces the 658 x 611 given in BuildForm: position 259, 107 and size 650 x 600.
  setGeometry(259, 107, 650, 600);
  // Comes last because it reads the slider, filterKind and img. With the slider at 0 the first
  // picture is a median of power 2.0, a 2 x 2 kernel.
  UpdatePreview();
}

// Defined here because the header only forward-declares TVolumeToolHost, and unique_ptr needs the
// complete type to delete it.
TFilterDialog::~TFilterDialog() = default;

// Creates the widgets and nests the layouts from top to bottom: title row, image, filter buttons,
// slider panel, Close and Apply. Everything ends up owned by the dialog through Qt's parent links,
// so nothing is deleted by hand. Texts and icons of the four buttons follow in the constructor.
void TFilterDialog::BuildForm() {
  setObjectName("TFilterDialogClass");
  resize(658, 611);
  setStyleSheet(QStringLiteral("color: white; background: black;"));
  verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 10, 0, 10);

  auto* gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  gridLayout->setSpacing(0);
  auto* horizontalLayout_5 = new QHBoxLayout();
  horizontalLayout_5->setObjectName("horizontalLayout_5");
  horizontalLayout_5->setSpacing(0);
  horizontalLayout_5->setContentsMargins(5, 0, 5, 0);
  label_3 = new QLabel(tr("SPECIAL IMAGE FILTER"), this);
  label_3->setObjectName("label_3");
  label_3->setFont(TitleFont());
  closeBtn = new TClickLabel(this);
  closeBtn->setObjectName("closeBtn");
  closeBtn->setText(QStringLiteral("X"));
  closeBtn->setFont(TitleFont());
  // The fixed width leaves the rest of the row to label_3, which keeps the X at the right edge.
  closeBtn->setFixedWidth(25);
  closeBtn->setAlignment(Qt::AlignCenter);
  horizontalLayout_5->addWidget(label_3);
  horizontalLayout_5->addWidget(closeBtn);
  gridLayout->addLayout(horizontalLayout_5, 1, 0, 1, 2);
  label_5 = new QLabel(this);
  label_5->setObjectName("label_5");
  // An empty label one pixel high whose top border serves as a separator line; label further down
  // does the same.
  label_5->setFixedHeight(1);
  label_5->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  gridLayout->addWidget(label_5, 2, 0, 1, 2);
  verticalLayout->addLayout(gridLayout);

  auto* verticalLayout_2 = new QVBoxLayout();
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setSpacing(5);
  verticalLayout_2->setContentsMargins(10, 5, 10, 5);
  auto* lytImage = new QHBoxLayout();
  lytImage->setObjectName("lytImage");
  lytImage->setSpacing(6);
  img = new QLabel(this);
  img->setObjectName("img");
  // Expanding in height, so the image takes the spare room while the rows of fixed height keep
  // theirs.
  img->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // ScalePreview does the scaling. With scaled contents on, QLabel would stretch the picture and
  // lose its proportions.
  img->setScaledContents(false);
  lytImage->addWidget(img);
  verticalLayout_2->addLayout(lytImage);

  auto* verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setObjectName("verticalLayout_3");
  verticalLayout_3->setSpacing(0);
  label_2 = new QLabel(tr("Select filter"), this);
  label_2->setObjectName("label_2");
  label_2->setFont(QFont(QStringLiteral("Segoe UI Semibold")));
  auto* label = new QLabel(this);
  label->setObjectName("label");
  label->setFixedHeight(1);
  label->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  verticalLayout_3->addWidget(label_2);
  verticalLayout_3->addWidget(label);
  verticalLayout_2->addLayout(verticalLayout_3);

  auto* horizontalLayout_4 = new QHBoxLayout();
  horizontalLayout_4->setObjectName("horizontalLayout_4");
  horizontalLayout_4->setSpacing(5);
  medianFilterBtn = new TVLButton(this);
  medianFilterBtn->setObjectName("medianFilterBtn");
  sharpenFilterBtn = new TVLButton(this);
  sharpenFilterBtn->setObjectName("sharpenFilterBtn");
  buttonGroup = new QButtonGroup(this);
  buttonGroup->setObjectName("buttonGroup");
  buttonGroup->setExclusive(true);
  for (TVLButton* button : {medianFilterBtn, sharpenFilterBtn}) {
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(32);
    buttonGroup->addButton(button);
    horizontalLayout_4->addWidget(button);
  }
  verticalLayout_2->addLayout(horizontalLayout_4);
  verticalLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

  filterPowerPnl = new QWidget(this);
  filterPowerPnl->setObjectName("filterPowerPnl");
  filterPowerPnl->setFixedHeight(32);
  // Constructed on the panel, so this is the layout that filterPowerPnl->layout() returns when the
  // constructor adds the slider.
  auto* horizontalLayout_2 = new QHBoxLayout(filterPowerPnl);
  horizontalLayout_2->setObjectName("horizontalLayout_2");
  horizontalLayout_2->setSpacing(0);
  horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
  auto* horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setSpacing(6);
  horizontalLayout_2->addLayout(horizontalLayout);
  verticalLayout_2->addWidget(filterPowerPnl);

  auto* horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setObjectName("horizontalLayout_3");
  horizontalLayout_3->setSpacing(5);
  // The expanding spacer takes the free width and pushes both buttons to the right.
  horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  btnClose = new TVLButton(this);
  btnClose->setObjectName("btnClose");
  btnApply = new TVLButton(this);
  btnApply->setObjectName("btnApply");
  for (TVLButton* button : {btnClose, btnApply}) {
    button->setFixedSize(100, 32);
    button->setFont(QFont(QStringLiteral("Segoe UI Semibold")));
    horizontalLayout_3->addWidget(button);
  }
  verticalLayout_2->addLayout(horizontalLayout_3);
  verticalLayout->addLayout(verticalLayout_2);
}

void TFilterDialog::UpdatePreview() {
  TPreviewSlice slice;
  // Without a slice the old preview and filterPower stay as they are.
  if (!host->GetPreviewSlice(slice)) {
    CatchException(tr("Please select MPR layout to use filtering."));
    return;
  }
  try {
    // The same slider position means different things per filter: 50 gives power 5.0 for the
    // median (a 5 x 5 kernel) and factor 1.0 for sharpening.
    filterPower = FilterPower(filterKind, static_cast<int>(powerSlider->value()));
    const std::vector<short> filtered = FilterSlice(slice.pixels, slice.width, slice.height, filterKind, filterPower);
    // preview keeps the slice's full resolution, so each resize scales from the original and not
    // from an already scaled picture.
    preview = QPixmap::fromImage(SliceToGrey(filtered, slice.width, slice.height, slice.windowLow, slice.windowHigh));
    img->setPixmap(preview);
    // Without an explicit minimum the label would ask for at least its pixmap's size, and the
    // window could not be made smaller than the last scaled picture.
    img->setMinimumSize(10, 10);
    ScalePreview();
  } catch (const std::exception& error) {
    // If filtering throws, the earlier picture stays in preview although filterPower already has
    // the new value.
    CatchException(tr(kMemoryText), &error);
  }
}

void TFilterDialog::ScalePreview() {
  // preview is null until a slice has been filtered, and a resize can come before that.
  if (preview.isNull()) return;
  // Fits the picture inside the label: a 512 x 512 slice in a 630 x 400 label becomes 400 x 400.
  img->setPixmap(preview.scaled(img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Only refits the kept picture; the filter does not run again while the window is being resized.
void TFilterDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ScalePreview();
}

// The argument is not needed, since UpdatePreview reads the slider itself.
void TFilterDialog::ComboChange(int /*value*/) { UpdatePreview(); }

void TFilterDialog::setMedianFilter() {
  filterKind = FilterKind::Median;
  UpdatePreview();
}

void TFilterDialog::setSharpenFilter() {
  filterKind = FilterKind::Sharpen;
  UpdatePreview();
}

void TFilterDialog::Close() { reject(); }

// Runs the filter on the host's whole volume and accepts; without a volume it ends like Close.
void TFilterDialog::Apply() {
  TRawData* volume = host->GetVolume();
  if (!volume) {
    reject();
    return;
  }
  {
    // The inner block ends the cursor object's life before accept() is called.
    const BusyCursor wait(Qt::BusyCursor);
    // Without a preview the power was never taken from the slider: take it now.
    filterPower = FilterPower(filterKind, static_cast<int>(powerSlider->value()));
    GlobalLog(QStringLiteral("Image filtering: kind %1, power %2").arg(int(filterKind)).arg(filterPower));
    // The undo step has to be opened before the filter overwrites voxels. The returned step number
    // is handed back to EndVolumeUndo to close that same step.
    const int step = host->StartVolumeUndo(tr("Image Filtering"));
    if (filterKind == FilterKind::Median) {
      // Uses the same rounding to a kernel edge as the preview: slider 20 gives power 3.2 and edge
      // 3. Sharpening takes the power directly as its factor.
      volume->MedianFilter(MedianKernelEdge(filterPower));
    } else {
      volume->SharpenFilter(filterPower);
    }
    host->RefreshVolumeViews(0);
    host->EndVolumeUndo(step);
  }
  accept();
}
