/*
 * Drives a DeviceExchanger against one known port. connectTo installs a port lister that reports
 * only that path, with the device's vendor and product IDs. It starts the search, waits for
 * DeviceConnected, then waits for the link's queue to drain. The destructor disconnects and resets
 * the lister.
 */
#include "exchangersession.h"

#include "portdiscovery.h"
#include "settingsimage.h"

#include <QElapsedTimer>

namespace {
constexpr int kConnectTimeoutMs = 5000;
} // namespace

ExchangerSession::ExchangerSession() = default;

ExchangerSession::~ExchangerSession()
{
    disconnect();
    setPortLister({});
}

bool ExchangerSession::connectTo(const QString& path, uint8_t model)
{
    PortCandidate port;
    port.portName = path;
    port.systemLocation = path;
    port.hasUsbIdentity = true;
    port.vendorId = kDeviceVendorId;
    port.productId = kDeviceProductId;
    setPortLister([port] { return QList<PortCandidate>{port}; });
    // As after choosing the model in the window: the water-meter model is searched on the port
    // the user picked, every other one by its USB identity.
    currentDeviceType = model;
    // If SearchDevice returns false, the attempt ends at once, without any waiting.
    if (!m_link.SearchDevice(model == WQ ? path : QString()))
        return false;
    if (waitFor(&DeviceExchanger::DeviceConnected, kConnectTimeoutMs) < 0)
        return false;
    // Returns true only once no request is pending and the command timer is idle; each stage has
    // its own budget of kConnectTimeoutMs.
    return waitUntilQuiet(kConnectTimeoutMs);
}

void ExchangerSession::disconnect()
{
    if (m_link.isPortOpen())
        m_link.Disconnect();
}

bool ExchangerSession::waitUntilQuiet(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_link.pendingRequests().isEmpty() || m_link.isCommandTimerActive()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Polls in 1 ms slices so signals and timers keep being delivered.
        spin(1);
    }
    return true;
}

void ExchangerSession::spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
