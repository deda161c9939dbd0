#pragma once
// The image captures of the view bars (the panes' image toolbars and the 3D pane's drawing-page
// bar) share these steps:
//  - SaveCaptureToChosenFile: the Save dialog, proposing "untitled.<format>" in the folder of the
//    last capture (Capture_Image_Folder, the Desktop at first) with the format last chosen
//    (ImageFormat); the chosen filter is remembered even when the dialog is cancelled; the folder
//    only when the picture was written there.
//  - HandCaptureToHostProgram: the picture as a BMP in a private temporary folder (not a fixed
//    name in the shared temporary folder, which another run or user could have put in place),
//    handed to the host program, gone once the host returns.
// A picture that cannot be written is reported with the file's name, never dropped silently.
//
// `grab` gives the picture to save (a null image when there is none).
//
// @warning GUI thread only.
//
// @sa TImageToolbar, T2DMeasurementToolbar, TViewServices::HandCaptureToHost

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

using CaptureGrab = std::function<QImage()>;

// Saves the picture under the file (the format from its suffix when null); false, after a message
// naming the file, when there is no picture or it cannot be written.
bool SaveCapturePicture(const QImage& image, const QString& fileName, const char* format = nullptr);

// bmpFirst lists the BMP filter first and makes "bmp" the first-time format; else PNG.  True when
// a file was written.
bool SaveCaptureToChosenFile(QWidget* parent, bool bmpFirst, const CaptureGrab& grab);

enum class HostCapture { Handed, NoHost, Failed };
HostCapture HandCaptureToHostProgram(const CaptureGrab& grab);
