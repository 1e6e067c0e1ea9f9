#pragma once
// The explorer's texts, written in Japanese and marked with QT_TRANSLATE_NOOP("Explorer",
// ...) where they are defined, in the user's language where they are shown.
#include <QCoreApplication>
#include <QString>

namespace lodra {

inline QString ExplorerText(const char* source) {
    return QCoreApplication::translate("Explorer", source);
}

}  // namespace lodra
