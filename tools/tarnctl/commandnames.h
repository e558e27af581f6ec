#pragma once

#include <QList>
#include <QString>
#include <cstdint>

struct CommandName
{
    uint8_t code;
    const char* name;
    const char* description;
};

// Every device command code with the name the command line accepts for it.
const QList<CommandName>& commandNames();

// Parses a decimal code, a name from the table or an SI_CMD_ enumerator name; -1 when unknown.
int parseCommand(const QString& text);
