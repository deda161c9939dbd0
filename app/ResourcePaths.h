#pragma once
// Where the program finds its read-only files, relative to the executable's folder:
// <bin>/../Resources/, <bin>/../Resources-VL/ and <bin>/../language/.  Every path ends in "/".
// Needs the application object (the executable's folder comes from it).

#include <QString>

QString ProgramFolder();
QString ResourceFolder();
QString ResourceVLFolder();
QString LanguageFolder();
