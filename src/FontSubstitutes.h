#pragma once

// The form is drawn in Tahoma. Where Tahoma is missing (most Linux desktops)
// Qt would fall back to a wider face and cut captions short, so name faces of
// close width for it. Call before the first widget is created.
void InstallFontSubstitutes();
