#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Removes secrets from log lines before they are written anywhere: every known secret value (in
// clear and as the hexadecimal bytes packet dumps show) and the value after a password-like key
// ("password: x", "pwd=x"). Values once known stay masked for the rest of the run, so a password
// that was changed or hidden again is still masked where an older line would have shown it.
// Lines may come from any thread; the source of secret values is asked only on its own thread.
class LogMasker
{
public:
    static constexpr char kMask[] = "********";
    // Shorter values are too common in ordinary text to be masked everywhere; the key rule still
    // catches them where they are named.
    static constexpr int kMinimumSecretLength = 3;

    using SecretSource = std::function<QStringList()>;

    // The source is asked at most once in `refreshMs`: a chatty device logs many lines a second.
    explicit LogMasker(int refreshMs = 250) : refreshMs(refreshMs) {}

    // `source` is called on the thread that sets it, before masking a line logged on that thread.
    void setSecretSource(SecretSource source);
    void addSecret(const QString& value);

    QString mask(const QString& line);

    // The value after a password-like key, masked; the rest of the text as it was.
    static QString maskNamedSecrets(const QString& text);

private:
    void refresh();

    QMutex mutex;
    QSet<QString> secrets;
    QStringList ordered; // longest first, so a secret inside a longer one does not leave a part
    SecretSource source;
    const void* sourceThread = nullptr;
    const int refreshMs;
    QElapsedTimer sinceRefresh;
};
