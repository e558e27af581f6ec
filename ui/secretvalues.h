#pragma once

#include <QStringList>

class QWidget;

// The secrets the window holds at this moment, for masking them out of logs and reports: the
// values of the secret settings in the settings image, the built-in file-server password, and
// the text of every password entry (an entry in password mode, or one marked by markSecretInputs
// even while its eye button shows it).
QStringList currentSecretValues();

// Marks the password entries under `root` (those in password mode now) as secret, so they stay
// secret when the user shows their text.
void markSecretInputs(QWidget* root);
