/*
 * Encodes bytes as a QR symbol through libqrencode and copies its modules into a square grid
 * stored row by row.
 */
#include "qrcode.h"

#include <qrencode.h>

#include <memory>

QrCode QrCode::encode(const QByteArray& bytes)
{
    QrCode code;
    if (bytes.isEmpty())
        return code;
    // The deleter in the type makes QRcode_free run on every return.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> symbol(
        QRcode_encodeData(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                          0, QR_ECLEVEL_M),
        QRcode_free);
    if (!symbol)
        return code;
    code.m_width = symbol->width;
    code.m_modules.resize(code.m_width * code.m_width);
    // The lowest bit of each byte tells whether the module is dark.
    for (int i = 0; i < code.m_modules.size(); ++i)
        code.m_modules[i] = symbol->data[i] & 1;
    return code;
}
