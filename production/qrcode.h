#pragma once

#include <QByteArray>
#include <QVector>

// A QR code symbol made by libqrencode: a square of dark and light modules.
class QrCode
{
public:
    // Encodes the bytes (8-bit mode, error correction level M, the smallest version that holds
    // them); an empty symbol when they do not fit any version.
    static QrCode encode(const QByteArray& bytes);

    bool isNull() const { return m_width == 0; }
    int width() const { return m_width; } // modules per side, without the quiet zone
    bool dark(int x, int y) const { return m_modules.at(y * m_width + x); }

    // Light modules a reader needs around the symbol.
    static constexpr int kQuietZone = 4;

private:
    int m_width = 0;
    QVector<bool> m_modules;
};
