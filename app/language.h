#pragma once
// The language of the window's texts. They are written in Japanese, which a user whose
// languages put Japanese first sees, and so does a locale that names no language (C,
// POSIX); every other user reads the English translation. Qt's own texts (dialog buttons,
// the edit box's menu) follow in the same language where Qt has a translation for it.
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace lodra {

// Installed while it lives; texts made before it keep the language they were made in.
class Translations {
  public:
    explicit Translations(const QLocale& locale);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // "ja" or "en".
    QString Language() const { return language_; }

  private:
    QTranslator program_;
    QTranslator qt_;
    QString language_;
};

}  // namespace lodra
