#pragma once

// The string table: a program registers its own strings at start; ids it does not define fall
// back to the framework's standard texts (menu prompts, indicators, file and save messages).

#include "framework/Afx.h"

#include <QString>

#include <initializer_list>
#include <utility>

class CStringTable {
public:
    // Adds (or replaces) the program's own strings.
    static void Register(std::initializer_list<std::pair<UINT, const char *>> strings);
    static void Register(UINT id, const QString &text);
    // Forgets the program's strings (tests that register their own tables).
    static void Clear();

    // The program's string, else the framework's standard one; empty when neither exists.
    static QString Load(UINT id);
    static bool Has(UINT id);
    // The framework's own text for an id, ignoring the program's table.
    static QString Standard(UINT id);
};

// MFC-style helpers.
bool AfxLoadString(UINT id, QString &text);
QString AfxLoadString(UINT id);
// Loads string `id` and replaces "%1" with `arg`.
void AfxFormatString1(QString &result, UINT id, const QString &arg);
QString AfxFormatString1(UINT id, const QString &arg);
// Field `index` (0-based) of a "\n"-separated resource string; empty when there are fewer fields.
QString AfxExtractSubString(const QString &full, int index, QChar separator = QLatin1Char('\n'));
