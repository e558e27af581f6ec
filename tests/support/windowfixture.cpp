#include "windowfixture.h"

#include "deviceexchanger.h"
#include "windowtimings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>

namespace {

std::unique_ptr<MainWindow> windowWithShortTimings(const QString& configPath)
{
    windowTimings().firstPageClick = 1;
    return std::make_unique<MainWindow>(new DeviceExchanger, configPath);
}

} // namespace

WindowFixture::WindowFixture()
    : mainWindow(windowWithShortTimings(configPath())), windowDriver(mainWindow.get())
{
    // The start-up click on the System page is animated: let it land before the test acts.
    QTest::qWait(20);
}

WindowFixture::~WindowFixture()
{
    mainWindow.reset();
    recorded.verifyAllSeen();
}

void WindowFixture::click(const QString& button)
{
    auto* widget = find<QAbstractButton>(button);
    QVERIFY2(widget, qPrintable(button));
    widget->click();
}

int WindowFixture::currentPage() const
{
    return find<QTabWidget>(QStringLiteral("tabWidget"))->currentIndex();
}

uint8_t WindowFixture::selectedModel() const
{
    return uint8_t(find<QComboBox>(QStringLiteral("DeviceModel"))->currentData().toInt());
}

QStringList WindowFixture::logged(ActivityLog::Outcome outcome) const
{
    QStringList texts;
    for (const ActivityLog::Entry& entry : mainWindow->activityLog()->entries()) {
        if (entry.outcome == outcome)
            texts << entry.text;
    }
    return texts;
}
