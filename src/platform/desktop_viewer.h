#pragma once
#include <QString>

// Hands a document to the desktop, which opens it with the viewer set for its
// type. False when the desktop has no program for the type (or no opener at
// all); what the viewer does once started is not seen.
bool open_with_desktop_viewer(const QString& path);
