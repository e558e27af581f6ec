#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Options of tarn-configurator. Without any, the program behaves as the plain configurator.
//   --demo [MODEL]       an emulated device of MODEL (default 33) on a pseudo-terminal
//   --port PATH          offer PATH as a device port (adapters with other USB identities,
//   tarn-devsim)
//   --screenshots DIR    render every page of every model in both languages into DIR and quit
struct StartOptions
{
    static constexpr uint8_t kDefaultDemoModel = 33;

    bool demo = false;
    uint8_t model = kDefaultDemoModel;
    QString port;
    QString screenshotDir;
    QString error; // not empty when the arguments could not be understood

    static StartOptions parse(const QStringList& arguments);
    static QString usage();
};
