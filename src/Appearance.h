#pragma once

class QStyle;

// Makes the form look as it was drawn on every platform. Call once, after the
// application object exists and before the first window is created.
void InstallAppearance();

// Whether `style` already draws a group box's title on the frame line, as the
// form expects; elsewhere InstallAppearance draws it so.
bool StyleDrawsGroupBoxTitleOnFrame(const QStyle& style);
