// What a server (and a typed login) puts into the unknown-server question: the host, the port,
// the key type and the fingerprint, made plain and set into the question; and the login text
// taken apart.
#include "fuzzsupport.h"
#include "hostkeyinfo.h"
#include "loginaddress.h"
#include "servertext.h"
#include "sftpdialog.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Plain text holds no control character (line breaks only where allowed) and is never longer
// than the limit and its ellipsis.
void checkPlain(const QString& text, bool lineBreaksAllowed)
{
    if (text.size() > ServerText::maxLength + 1)
        std::abort();
    for (const QChar c : text) {
        if (ServerText::isUnsafe(c) && !(lineBreaksAllowed && c == QLatin1Char('\n')))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::application<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Reader input(data, size);
    HostKeyInfo key;
    key.port = quint16(input.byte() << 8 | input.byte());
    // Fields are separated by 0xFF, which UTF-8 never contains.
    const QList<QByteArray> fields = input.rest().split(char(0xFF));
    key.host = QString::fromUtf8(fields.value(0));
    key.keyType = QString::fromUtf8(fields.value(1));
    key.fingerprint = QString::fromUtf8(fields.value(2));

    for (const QString& field : {key.host, key.keyType, key.fingerprint}) {
        checkPlain(ServerText::plain(field), false);
        checkPlain(ServerText::plain(field, ServerText::LineBreaks::Keep), true);
    }

    // The question keeps its own lines: nothing from the server adds one.
    static const int ownLineBreaks = SftpDialog::hostKeyQuestion(HostKeyInfo()).count('\n');
    const QString question = SftpDialog::hostKeyQuestion(key);
    if (question.count(QLatin1Char('\n')) != ownLineBreaks)
        std::abort();
    for (const QChar c : question) {
        if (ServerText::isUnsafe(c) && c != QLatin1Char('\n'))
            std::abort();
    }

    const LoginAddress address = LoginAddress::parse(key.host);
    if (address.valid && (address.host.isEmpty() || address.port == 0))
        std::abort();
    return 0;
}
