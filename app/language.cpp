#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <algorithm>

namespace lodra {

namespace {

// Built into the program as resources (translations/translations.cmake).
const char* const kDirectory = ":/translations";
const char* const kName = "lodra";
// What a user reads whose languages have no translation.
const char* const kFallback = "lodra_en";
// The language the texts are written in, whose translation is empty.
const char* const kSource = "ja";

// Qt gives C and POSIX as "C".
bool NamesNoLanguage(const QLocale& locale) {
    const QStringList languages = locale.uiLanguages();
    return std::ranges::all_of(languages, [](const QString& l) { return l == u"C"; });
}

}  // namespace

Translations::Translations(const QLocale& locale) {
    // The first of the user's languages with a translation; Japanese has an empty one, so
    // that "ja:en" keeps the texts as written.
    bool loaded = program_.load(locale, kName, "_", kDirectory);
    if (!loaded && !NamesNoLanguage(locale)) loaded = program_.load(kFallback, kDirectory);
    language_ = loaded ? program_.language() : QString(kSource);
    if (loaded) QCoreApplication::installTranslator(&program_);
    if (qt_.load("qtbase_" + language_, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
}

Translations::~Translations() {
    QCoreApplication::removeTranslator(&qt_);
    QCoreApplication::removeTranslator(&program_);
}

}  // namespace lodra
