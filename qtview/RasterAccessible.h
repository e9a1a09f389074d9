#pragma once
// Screen readers on owner-drawn windows: a window that draws a quantity (a strip chart) is
// read as a chart with its caption for a name and its newest value, which is announced as
// it changes.

#include <QWidget>

#include "framework/Messages.h"

namespace qtview {

// Makes Qt ask here for the accessible interface of raster widgets; once per process.
void InstallRasterAccessibility();
// Tells a screen reader that the window's value may have changed.
void AnnounceRasterValue(QWidget* widget, HWND window);

}  // namespace qtview
