// The window icon.
#pragma once

#include <QIcon>

// The icon in its five sizes (16, 24, 32, 48 and 256 pixels), from the
// program's resources. Empty when they are missing.
QIcon ApplicationIcon();
