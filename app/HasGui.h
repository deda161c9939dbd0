#pragma once
// Whether this process runs with widgets: a QApplication, not the QCoreApplication of a batch
// run or a test.  Windows, cursors and boxes are only made when it answers true.

bool HasGui();
