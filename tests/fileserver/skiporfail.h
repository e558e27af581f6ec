#pragma once

#include <QtTest>

// A test that cannot run here (not root, no sshd) must not pass for one that ran: it fails, unless
// the caller allows skipping explicitly with TARN_ALLOW_SKIP=1.
#define TARN_SKIP_OR_FAIL(reason)                                                                  \
    do {                                                                                           \
        const QString why = (reason);                                                              \
        if (qEnvironmentVariable("TARN_ALLOW_SKIP") == QLatin1String("1"))                         \
            QSKIP(qPrintable(why));                                                                \
        QFAIL(qPrintable(why + QStringLiteral(" (TARN_ALLOW_SKIP=1 lets it skip)")));              \
    } while (false)
