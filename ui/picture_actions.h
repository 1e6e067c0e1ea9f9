#pragma once
// What the window does with its picture besides showing it, by key: Ctrl+C copies it as the
// copy button does (Ctrl+Shift+C as vectors, as a Shift click), Ctrl+S saves it to a file,
// Ctrl+P prints it. The row box keeps its own Ctrl+C while it has the focus.
#include <QObject>
#include <QString>
#include <optional>

#include "render/picture_files.h"

class QMenu;
class QPrinter;
class Tform1;

namespace lodra {

class PictureActions : public QObject {
  public:
    explicit PictureActions(Tform1* form);
    // The same actions at the top of the picture's menu.
    void AddTo(QMenu* menu);

    // Asks for a file, then saves there.
    void SaveAs();
    // Saves where the dialog said: in the format the name's extension gives, or else in the
    // chosen filter's, its extension added; a failure is named in a message box.
    void SaveTo(const QString& path, const QString& filter);
    // Saves in `format`, or in the one the name's extension gives; returns what went wrong,
    // or an empty text. An existing file is replaced whole or not at all.
    QString Save(const QString& path, std::optional<PictureFormat> format = std::nullopt);
    // Asks for a printer (a PDF file where none is installed), then prints.
    void Print();
    // The vector picture fitted to the printer's page, centred.
    void PrintOn(QPrinter& printer);

  private:
    Tform1* form_;
};

}  // namespace lodra
