#pragma once
// The extension table window: the table of extensions with their type and
// creator codes, edited in a list that is a working copy; Ok checks every
// row and every conflicting pair before the list becomes the table. Always
// shown modally, closed only by its own buttons.
#include "platform/files/FileItem.h"
#include "util/ToolWindow.h"
#include "windows/extensions/ExtRules.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class DrawingCanvas;
class DropItems;
class Form;
class Graphics;
class MultiColumnList;
class PushButton;
class TextLabel;
} // namespace platform

class WinExt : public ToolWindow {
public:
    WinExt();
    ~WinExt() override;

    // The window's one instance, made (built, opened, shown) on first use.
    static WinExt* Instance();

    // The list's column widths as designed.
    QString DefLargeColListTabExt;

    // Controls.
    platform::MultiColumnList* ListBoxTabExt() const { return listBoxTabExt_; }
    platform::PushButton* PushButtValFerme() const { return pushButtValFerme_; }
    platform::PushButton* PushButtAnnuler() const { return pushButtAnnuler_; }
    platform::DrawingCanvas* CanvDrag() const { return canvDrag_; }
    platform::PushButton* PushButtAddExt() const { return pushButtAddExt_; }
    platform::PushButton* PushButtDelExt() const { return pushButtDelExt_; }
    platform::PushButton* PushButtDefTab() const { return pushButtDefTab_; }

    // Handlers.
    void ListBoxTabExt_Opening(platform::MultiColumnList& list);
    void ListBoxTabExt_DropObject(platform::MultiColumnList& list, const platform::DropItems& items,
                                  int64_t action);
    bool ListBoxTabExt_PaintCellBackground(platform::MultiColumnList& list, platform::Graphics& g,
                                           int64_t row, int64_t column);
    bool ListBoxTabExt_DragEnter(platform::MultiColumnList& list, const platform::DropItems& items,
                                 int64_t action);
    void ListBoxTabExt_DragExit(platform::MultiColumnList& list, const platform::DropItems& items,
                                int64_t action);
    void PushButtValFerme_Pressed(platform::PushButton& button);
    void PushButtAnnuler_Pressed(platform::PushButton& button);
    void CanvDrag_Paint(platform::DrawingCanvas& canvas, platform::Graphics& g,
                        const std::vector<QRect>& areas);
    void PushButtAddExt_Pressed(platform::PushButton& button);
    void PushButtDelExt_Pressed(platform::PushButton& button);
    void PushButtDefTab_Pressed(platform::PushButton& button);

    // Window events.
    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;

    // Fills the list from three columns (as many rows as the shortest) and
    // applies the saved sort.
    void AfficherTabExt(const QStringList& exts, const QStringList& types, const QStringList& creats);
    // The list's rows, in their order, become the extension table.
    void ReCreerTabExt();
    // Adds a row for the item, asking for a file when none is given; its
    // extension cell opens for editing.
    void AddLigne(const platform::FileItem& item);
    // Shows the drop frame over the rectangle; a negative size hides it.
    void AffCanvDrag(int32_t left, int32_t top, int32_t width, int32_t height);
    // The first row above row that conflicts with the given cells, -1 for none.
    int32_t VerifCombi(const QString& ext, const QString& type, const QString& creat, int32_t row);
    static QString MonFormat3(const QStringList& items, int32_t width, const QString& separator);
    static bool Proposition(const QString& ext1, const QString& type1, const QString& creat1,
                            const QString& ext2, const QString& type2, const QString& creat2);

private:
    void Layout() override;
    void CreateControls() override;
    void BindHandlers() override;
    void OpenControls() override;
    extensions::ExtRow RowAt(int32_t row) const;
    // The rows as they stand, for the conflict search; made again after a removal.
    void Snapshot();
    void RemoveRow(int32_t row);

    platform::MultiColumnList* listBoxTabExt_ = nullptr;
    platform::PushButton* pushButtValFerme_ = nullptr;
    platform::PushButton* pushButtAnnuler_ = nullptr;
    platform::DrawingCanvas* canvDrag_ = nullptr;
    platform::PushButton* pushButtAddExt_ = nullptr;
    platform::PushButton* pushButtDelExt_ = nullptr;
    platform::PushButton* pushButtDefTab_ = nullptr;

    // During the Ok run: the rows and their conflict index.
    std::vector<extensions::ExtRow> rows_;
    std::unique_ptr<extensions::ConflictFinder> finder_;
};
