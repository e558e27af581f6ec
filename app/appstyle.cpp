/*
 * Sets the application-wide look: the Fusion style, and a palette built from the current one with
 * white windows and one blue for links and selection. It then makes a window icon from four sizes
 * and loads the embedded font from its data.
 */
#include "appstyle.h"

#include "tarnresources.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>
#include <QStyleFactory>

void applyAppStyle(QApplication& app)
{
    qDebug() << QStyleFactory::keys();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette = QApplication::palette();
    const QColor blue(42, 130, 218);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Link, blue);
    palette.setColor(QPalette::Highlight, blue);
    app.setPalette(palette);

    // Called before the ":/" icon files and the font path below are read.
    initTarnResources();
    QIcon icon;
    // One icon holds all four sizes, so the platform can pick the nearest one for each use.
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/app/tarn-configurator-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    QFile font(QString::fromLatin1(kEmbeddedFontPath));
    // If the font cannot be opened, nothing is registered and the widgets keep their fonts.
    if (font.open(QIODevice::ReadOnly)) {
        const int id = QFontDatabase::addApplicationFontFromData(font.readAll());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        qDebug() << "readed font:" << families.value(0);
    }
}
