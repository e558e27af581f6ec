#pragma once

class QApplication;

// The look of the configurator: the "Fusion" style, a white palette with blue highlights and
// links, and the embedded condensed font registered for the widgets that ask for it.
void applyAppStyle(QApplication& app);
