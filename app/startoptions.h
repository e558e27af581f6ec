#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Options of tarn-configurator. Without any, the program behaves as the plain configurator.
//   --demo [MODEL]       an emulated device of MODEL (default 33) on a pseudo-terminal
//   --port PATH          offer PATH as a device port (adapters with other USB identities,
//   tarn-devsim)
//   --screenshots DIR    render every page of every model in both languages into DIR and quit
//   --verbose            debug lines on the terminal as well as in the run log
//   --production         the production page, for this run
//   --version, --help    print and quit, before any window (no display needed)
struct StartOptions
{
    static constexpr uint8_t kDefaultDemoModel = 33;

    bool demo = false;
    uint8_t model = kDefaultDemoModel;
    QString port;
    QString screenshotDir;
    bool verbose = false;
    bool production = false;
    QString error; // not empty when the arguments could not be understood

    static StartOptions parse(const QStringList& arguments);
    static QString usage();
    // "tarn-configurator 1.8.9".
    static QString versionText();
    // For --version and --help: the text to print and quit with status 0, before the application
    // object (which needs a display) is made.
    static std::optional<QString> answerWithoutWindow(int argc, char* argv[]);
};
