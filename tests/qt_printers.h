#pragma once

#include <QString>

#include <ostream>

// Lets failed expectations show Qt strings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
