#pragma once

#include <QStringList>

// Names fixed for the whole program: the configuration file (relative, so it lives in the working
// directory), the version shown in the window title, and the configuration keys of the folders
// last used in the file dialogs.
inline constexpr char configFileName[] = "settings.cfg";
inline constexpr char appVersion[] = "1.8.9";

inline constexpr char firmwareDirKey[] = "firmwareDir";
inline constexpr char settingsDirKey[] = "settingsDir";
// False: settings are written without the review of what will change (experienced users).
inline constexpr char reviewBeforeWriteKey[] = "reviewBeforeWrite";
inline const QStringList directoryKeys = {QLatin1String(firmwareDirKey),
                                          QLatin1String(settingsDirKey)};
