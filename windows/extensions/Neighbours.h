#pragma once
// What the extension table window reads and sets in the rest of the program:
// the application object's table and saved window state, the main window's
// extension-table button, the shared list paintings, keys, screen and sounds.
#include "platform/files/FileItem.h"
#include "util/WindowRect.h"
#include "windows/extensions/ExtRules.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {
class Graphics;
}

namespace extensions::neighbours {

// The extension table: three columns of equal length.
struct Table {
    QStringList exts, types, creats;
};
Table CurrentTable();
void SetTable(const Table& t);
Table DefaultTable();
// App.VerifTexte: kinds "Ext" and "TypeCreat".
bool TextAccepted(const QString& text, const QString& kind);
// Whether the preferences file keeps the text as it is: bytes of a name that
// is not UTF-8 would come back changed.
bool KeptBySave(const QString& text);

// The window's state kept between two openings.
WindowRect SavedBounds();
void SetSavedBounds(const WindowRect& b);
QString SavedWidths();
void SetSavedWidths(const QString& widths);
int16_t SavedSortColumn();
void SetSavedSortColumn(int16_t column);
bool SavedSortAscending();
void SetSavedSortAscending(bool ascending);

// The start item of the file chooser and its filter (any file).
platform::FileItem LastChosenItem();
QString AnyFileFilter();

// Segment 0 of the main window's extension-table button mirrors the window.
void SetTableSegment(bool selected);

bool AltKeyDown();
bool ControlKeyDown();
QSize ScreenSize();
void PlayRemovedSound(); // does not wait

// The row bands and the drop frame the program's lists share.
bool PaintRowBackground(platform::Graphics& g, int64_t row);
void PaintDropFrame(platform::Graphics& g);

} // namespace extensions::neighbours
