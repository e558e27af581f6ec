#pragma once

class QApplication;

// The look of the configurator: the "Fusion" style, a white palette with blue highlights and
// links, the embedded condensed font registered for the widgets that ask for it, and the
// program's icon for its windows.
void applyAppStyle(QApplication& app);
