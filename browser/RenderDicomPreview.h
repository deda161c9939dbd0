#pragma once
// RenderDicomPreview: draws one DICOM image record, as OpenDicomFile filled it (values after the
// modality rescale), into the grey picture of the browser's preview and of the sub-series dialog.
//
// The window is the file's: width W and centre C, 4000 and 1000 where the file gives 0, so a
// CBCT without a window shows -1000 and below black and 3000 and above white.  With
// low = int(C - W / 2) and high = int(C + W / 2) a value v becomes grey 0 below low, 255 above
// high, else int((v - low) * 255 / W), limited to 0..255 (a narrow fractional window could
// otherwise overshoot through the truncation of low and high).
//
// 16-bit records are read as signed values, 8-bit ones as unsigned bytes; the picture becomes a
// new Columns x Rows RGB32 image, opaque grey.  A record without pixel data (a multi-frame file)
// gives a black picture of that size.  Any other bit depth, or a record without a size, leaves
// `image` as it was.
//
// @sa OpenDicomFile, TSubseriesDialog

struct ImageDicomData;
class QImage;
class QString;

void RenderDicomPreview(const ImageDicomData& data, QImage& image);

// The grey level of one value under a window (the rule above, W and C already defaulted).
int DicomPreviewGrey(double value, double windowCenter, double windowWidth);

// Opens a DICOM file and draws one of its images: the only image of a single-frame file, frame
// `frame` (counted from 0) of a multi-frame one.  The one preview path of the browser's series
// preview and of the sub-series dialog.  False, with the reader's reason in error, when the file
// does not open, the frame does not exist or cannot be decoded; image is then left as it was.
// No file stays open afterwards.
bool LoadDicomPreview(const QString& path, int frame, QImage& image, QString& error);
