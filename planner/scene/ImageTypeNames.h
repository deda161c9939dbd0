#pragma once
// The names under which a planning object stores the image types of its views in a project
// ("AXIAL", "CORONAL", "SAGITTAL", "3D", "CPR", "CROSS_SECTION", "STL_SURFACE" for 0-6).

#include <QString>

// The name of an image type 0-6; an empty text for any other value.
QString ImageTypeName(int imageType);

// The image type of a name.  Any other text shows the information message "Invalid image type"
// and gives 0.
int ImageTypeFromName(const QString& name);

// The same without a message: false (type untouched) for a text that names no image type.
bool FindImageType(const QString& name, int& imageType);
