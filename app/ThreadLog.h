#pragma once
// Logging from worker threads.  The global logger lives on the GUI thread, which also replaces it
// (the browser's log, then the planner's), so an entry made on another thread is handed to the
// application's thread and written there, in order; without an application it is written at once.

#include <QString>

void GlobalLogFromAnyThread(const QString& text);
