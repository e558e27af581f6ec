#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

// Small helpers shared by the fuzz entries.
namespace FuzzSupport {

// The application object Qt's timers and widgets need, created once per process and kept; the
// program's log lines are silenced so that the fuzzer's own output stays readable.
template <typename App> App& application()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static App* app = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
        return new App(argc, argv);
    }();
    return *app;
}

// Reads the input front to back; past its end every read gives 0.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    quint64 u64()
    {
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return value;
    }
    QByteArray take(size_t count)
    {
        const size_t n = qMin(count, m_size - m_pos);
        const QByteArray bytes(reinterpret_cast<const char*>(m_data + m_pos), int(n));
        m_pos += n;
        return bytes;
    }
    QByteArray rest() { return take(m_size - m_pos); }
    bool atEnd() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace FuzzSupport
