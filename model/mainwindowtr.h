#pragma once

#include <QCoreApplication>

// Texts the window shows are translated in the "MainWindow" context, also where the code that
// builds them lives outside the window class (model tables, flows, panels). This is the one
// helper for that context: MainWindowTr::tr(text).
struct MainWindowTr
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
