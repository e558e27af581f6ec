#pragma once

class QApplication;

// The whole tarn-configurator program on an application object that main() made: options, style,
// the demo device, then the window or the screenshot run. Returns the exit status.
int runConfigurator(QApplication& app);
