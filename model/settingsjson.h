#pragma once

#include <QString>

// The current settings image as a compact JSON document (keys in byte order), for the JSON
// dialog and the command-line tool. Reads only the image and the model byte.
QString getCurrentSettingsJson();
