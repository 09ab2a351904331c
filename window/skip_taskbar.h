#pragma once

class QWidget;

// Asks the desktop to leave the window out of its taskbar and pager. Qt marks a
// tool window as a utility window, which most taskbars skip, but says nothing
// to those that list every window. Does nothing outside X11.
void SkipTaskbar(QWidget* window);
