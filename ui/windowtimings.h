#pragma once

// Intervals of the main window, in milliseconds. The shipped program uses these values; tests may
// scale them down through windowTimings() before they create a MainWindow.
struct WindowTimings
{
    int statePoll = 2000;       // state request while a device is connected
    int portsRefresh = 1000;    // port list refresh while no device is connected
    int firstPageClick = 100;   // animated click that opens the System page after start-up
    int firmwareRestart = 3000; // a device starting its new firmware, before it is looked for
    int firmwareReconnectRetry = 1000; // between searches for it after that
    int firmwareReconnectAttempts = 15;
};

WindowTimings& windowTimings();
