#pragma once

// Makes the form look as it was drawn on every platform. Call once, after the
// application object exists and before the first window is created.
void InstallAppearance();
