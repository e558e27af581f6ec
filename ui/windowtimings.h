#pragma once

// Intervals of the main window, in milliseconds. The shipped program uses these values; tests may
// scale them down through windowTimings() before they create a MainWindow.
struct WindowTimings
{
    int statePoll = 2000;     // state request while a device is connected
    int portsRefresh = 1000;  // port list refresh while no device is connected
    int firstPageClick = 100; // animated click that opens the System page after start-up
};

WindowTimings& windowTimings();
